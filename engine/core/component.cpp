/*
 * Connects a component to its surroundings: services are reached through the owner's world and its
 * engine, and sequences and delayed calls are handed to the scheduler with this component as their
 * owner. Calls by name go through the registered type, convert the argument to the declared kind
 * and run under guarded, so an exception ends in reportFault and not in the caller. Nearly all of
 * it needs owner_ to be set, so it cannot be used in a constructor.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }
Engine& Component::engine() const { return owner_->world().engine(); }

std::string Component::typeName() const {
    if (type_) return type_->name;
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter; if
    // demangling fails, the raw name is returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(*this).name());
}

// Goes through the world and does not just set the flag, because the switch also has to bring
// onEnable or onDisable with it.
void Component::setEnabled(bool on) { world().setEnabled(*this, on); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy() && !destroyed_; }

SequenceId Component::startSequence(Sequence sequence, std::string name) {
    return engine().scheduler().start(*this, std::move(sequence), std::move(name));
}

SequenceId Component::startSequence(std::string_view name, const Arg& arg) {
    // An unregistered type has no sequences to find, so it gets 0 like an unknown name, without a
    // log entry.
    const SequenceInfo* info = type_ ? type_->sequence(name) : nullptr;
    if (!info) return 0;
    Arg converted;
    if (!convertArg(arg, info->arg, converted)) {
        log::once("sequence-arg:" + typeName() + ":" + std::string(name), log::Level::Warning,
                  typeName() + "." + std::string(name) + " takes " + argKindName(info->arg) + ", not " +
                      argKindName(kindOf(arg)));
        return 0;
    }
    Sequence s;
    // Building the sequence runs the component's own code, which may throw; then nothing is
    // started and 0 is returned.
    if (!guarded(*this, "sequence " + std::string(name), [&] { s = info->make(*this, converted); })) return 0;
    return startSequence(std::move(s), std::string(name));
}

void Component::stopSequence(std::string_view name) { engine().scheduler().stop(*this, name); }
void Component::stopSequence(SequenceId id) {
    // Only this component's own sequences: an id from elsewhere is not ours to end.
    for (const SequenceRun* r : runs_)
        if (r->id == id) {
            // Return right after stopping: the scheduler maintains runs_, so the loop must not go
            // on over a list that may have changed.
            engine().scheduler().stop(id);
            return;
        }
}
void Component::stopAllSequences() { engine().scheduler().stopAll(*this); }
bool Component::isSequenceRunning(std::string_view name) const { return engine().scheduler().isRunning(*this, name); }

void Component::invoke(std::string method, float delay) {
    engine().scheduler().invoke(*this, std::move(method), delay);
}
void Component::cancelInvoke(std::string_view method) { engine().scheduler().cancelInvoke(*this, method); }
void Component::cancelAllInvokes() { engine().scheduler().cancelAllInvokes(*this); }
bool Component::isInvoking(std::string_view method) const { return engine().scheduler().isInvoking(*this, method); }

// A method wins over a sequence of the same name, and a method whose argument does not convert
// returns false without trying the sequence.
bool Component::callByName(std::string_view name, const Arg& arg) {
    if (type_) {
        if (const MethodInfo* m = type_->method(name)) {
            Arg converted;
            if (convertArg(arg, m->arg, converted)) {
                // True means the method was called, even if an exception cut it short.
                guarded(*this, name, [&] { m->call(*this, converted); });
                return true;
            }
            log::once("method-arg:" + typeName() + ":" + std::string(name), log::Level::Warning,
                      typeName() + "." + std::string(name) + " takes " + argKindName(m->arg) + ", not " +
                          argKindName(kindOf(arg)));
            return false;
        }
        if (type_->sequence(name)) return startSequence(name, arg) != 0;
    }
    log::once("no-method:" + typeName() + ":" + std::string(name), log::Level::Warning,
              typeName() + " on '" + owner_->name() + "' has no method or sequence named '" + std::string(name) + "'");
    return false;
}

const Time& Component::time() const { return engine().time(); }
Time& Component::mutableTime() const { return engine().time(); }
Random& Component::random() const { return engine().random(); }
const Input& Component::input() const { return engine().input(); }

void Component::reportFault(std::string_view hook, std::string_view what) const {
    const std::string who = typeName() + "." + std::string(hook);
    // The key holds the type, hook and message but not the object, so a hundred objects failing
    // alike give one entry, which names the path of the first.
    log::once("fault:" + who + ":" + std::string(what), log::Level::Error,
              who + " on '" + owner_->path() + "': " + std::string(what));
}

}  // namespace engine
