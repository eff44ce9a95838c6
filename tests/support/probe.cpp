/*
 * Records what the engine does to a component, so that tests can compare hook order, field values
 * and calls by name. The hooks go through note() into one journal shared by all probes, while
 * waitThenSay and the methods called by name write to the probe's own received list. reflect()
 * ties the names used in content to the members.
 */
#include "tests/support/probe.h"

namespace testing_support {

std::vector<std::string>& Probe::journal() {
    // Lives as long as the process, so entries carry over between scenes and tests until a caller
    // clears the list through this reference.
    static std::vector<std::string> j;
    return j;
}

void Probe::note(const char* hook) { journal().push_back(gameObject().name() + "." + hook); }

void Probe::start() {
    // Keeps the starting value apart from later changes: with count 3 here, add(2) makes count 5
    // and leaves this at 3.
    countSeenAtStart = count;
    note("start");
}
void Probe::update() {
    ++updates;
    note("update");
}
void Probe::lateUpdate() { note("lateUpdate"); }
void Probe::onEnable() { note("onEnable"); }
void Probe::onDisable() { note("onDisable"); }
void Probe::onDestroy() { note("onDestroy"); }

engine::Sequence Probe::ticking() {
    for (;;) {
        ++count;
        co_await engine::nextFrame();
    }
}

engine::Sequence Probe::waitThenSay(float s) {
    co_await engine::seconds(s);
    received.push_back("waited");
}

void Probe::reflect(engine::TypeBuilder<Probe>& t) {
    t.field("flag", &Probe::flag)
        .field("count", &Probe::count)
        .field("small", &Probe::small)
        .field("speed", &Probe::speed)
        .field("label", &Probe::label)
        .field("size", &Probe::size)
        .field("offset", &Probe::offset)
        .field("tint", &Probe::tint)
        .field("target", &Probe::target)
        .field("buddy", &Probe::buddy)
        .field("spawn", &Probe::spawn)
        .field("numbers", &Probe::numbers)
        .field("targets", &Probe::targets)
        .field("onClick", &Probe::onClick)
        .method("ping", &Probe::ping)
        .method("say", &Probe::say)
        .method("add", &Probe::add)
        .method("setSpeed", &Probe::setSpeed)
        .method("setFlag", &Probe::setFlag)
        .sequence("ticking", &Probe::ticking)
        .sequence("waitThenSay", &Probe::waitThenSay);
}

void SpecialProbe::reflect(engine::TypeBuilder<SpecialProbe>& t) {
    t.base<Probe>().field("extra", &SpecialProbe::extra);
}

void registerProbes(engine::TypeRegistry& registry) {
    registry.add<Probe>("Probe");
    registry.add<SpecialProbe>("SpecialProbe");
}

}  // namespace testing_support
