/*
 * Tests a replay's expectations against the running engine and words the ones that fail. Each
 * expectation gets an Outcome that records whether it is settled (done), whether it held, and what
 * was found instead. prepare checks component and field names against the registry, sceneLoaded
 * collects scene names, and observe settles what it can in each frame. finish settles the rest and
 * builds the messages, so it needs the engine's world still in its final state.
 */
#include "engine/platform/replay_checks.h"

#include <algorithm>
#include <charconv>

#include "engine/core/engine.h"
#include "engine/reflect/type_info.h"

namespace engine {

namespace {

using Kind = Expectation::Kind;
using When = Expectation::When;
using Op = Expectation::Op;

// Active objects by World::find (a name anywhere, or a path from a root); inactive ones by their
// full path or, for a plain name, by name, so that "exists and is inactive" can be checked.
GameObject* findObject(const World& world, const std::string& path) {
    if (GameObject* go = world.find(path)) return go;
    const bool plainName = path.find('/') == std::string::npos;
    // For example, "Door" finds an inactive object at "Room/Door" by its name, but "Hall/Door"
    // matches only that exact path. The first match wins.
    for (const auto& go : world.objects())
        if (go->path() == path || (plainName && go->name() == path)) return go.get();
    return nullptr;
}

// Dumping as JSON also escapes quotes and control characters inside the name.
std::string inQuotes(const std::string& s) { return nlohmann::json(s).dump(); }

// Positions are floats: their shortest decimal ("2.9999983"), not the double's 17 digits.
std::string numberText(double v) {
    // The shortest form of a float takes far fewer than 32 characters, so the result needs no
    // error check. to_chars writes no terminating null, hence the end pointer.
    char buf[32];
    const auto written = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v));
    return std::string(buf, written.ptr);
}

}  // namespace

ReplayChecks::ReplayChecks(const Replay& replay) : file_(replay.file), end_(replay.frames) {
    for (const auto& e : replay.expectations) {
        Outcome o;
        o.expect = e;
        outcomes_.push_back(std::move(o));
    }
}

// Goes on after a bad name, so one call reports them all. Only Field expectations name a
// component, and the outcomes are left untouched.
bool ReplayChecks::prepare(const TypeRegistry& registry, ContentErrors& errors) const {
    bool ok = true;
    const std::string line = "line ";
    for (const auto& o : outcomes_) {
        if (o.expect.kind != Kind::Field) continue;
        const TypeInfo* type = registry.find(o.expect.component);
        if (!type) {
            errors.push_back(
                {file_, line + std::to_string(o.expect.line), "no component type " + inQuotes(o.expect.component)});
            ok = false;
        } else if (!type->field(o.expect.field)) {
            std::string names;
            for (const auto& f : type->fields) names += (names.empty() ? "" : ", ") + f.name;
            errors.push_back({file_, line + std::to_string(o.expect.line),
                              o.expect.component + " has no field " + inQuotes(o.expect.field) +
                                  (names.empty() ? " (it has none)" : " (it has " + names + ")")});
            ok = false;
        }
    }
    return ok;
}

void ReplayChecks::sceneLoaded(Engine& engine) {
    // Keeps each name once, in order of first loading, however often a scene is loaded again.
    if (std::find(scenesSeen_.begin(), scenesSeen_.end(), engine.activeSceneName()) == scenesSeen_.end())
        scenesSeen_.push_back(engine.activeSceneName());
}

// Tells whether the expectation holds at this moment and leaves the reason in o.found for finish
// to print. Settling the outcome is left to the callers.
bool ReplayChecks::test(Engine& engine, Outcome& o) {
    const Expectation& e = o.expect;
    if (e.kind == Kind::Scene) {
        // Looks at the collected names, not the active scene, so a scene that was loaded and left
        // between two observed frames still counts.
        if (e.when == When::AnyFrame) {
            std::string seen;
            for (const auto& s : scenesSeen_) seen += (seen.empty() ? "" : ", ") + inQuotes(s);
            o.found = scenesSeen_.empty() ? "no scene loaded" : "the scenes loaded were " + seen;
            return std::find(scenesSeen_.begin(), scenesSeen_.end(), e.scene) != scenesSeen_.end();
        }
        o.found = "the active scene was " + inQuotes(engine.activeSceneName());
        return engine.activeSceneName() == e.scene;
    }

    // The expected value's JSON type picks the getter: text is read with getString, a number such
    // as 3 with getInt.
    if (e.kind == Kind::Setting) {
        // An unwritten key reads "" or 0, as the game reads it.
        const nlohmann::json stored = e.value.is_string() ? nlohmann::json(engine.settings().getString(e.key))
                                                          : nlohmann::json(engine.settings().getInt(e.key));
        o.found = "it was " + stored.dump();
        return compareJson(stored, e.op, e.value);
    }

    GameObject* go = findObject(engine.world(), e.object);
    if (!go) {
        // A position sampled in an earlier frame tells more than the object's absence now, so that
        // text is kept.
        if (!(e.kind == Kind::Position && o.extreme)) o.found = "there was no such object";
        return false;
    }
    switch (e.kind) {
        case Kind::Position: {
            const Vec3 p = go->transform().position();
            const double v = e.axis == 0 ? p.x : p.y;
            const bool up = e.op == Op::Gt || e.op == Op::Ge, down = e.op == Op::Lt || e.op == Op::Le;
            // Keeps the closest miss: the largest value for > and >=, the smallest for < and <=,
            // and the latest for other operators. Expecting x > 5 over the values 2, 4, 3 leaves
            // 4, reported as "its highest x was 4". The comparison itself uses the current value.
            if (!o.extreme || (up && v > *o.extreme) || (down && v < *o.extreme) || (!up && !down)) o.extreme = v;
            const char* axis = e.axis == 0 ? "x" : "y";
            if (e.when == When::AnyFrame && up)
                o.found = std::string("its highest ") + axis + " was " + numberText(*o.extreme);
            else if (e.when == When::AnyFrame && down)
                o.found = std::string("its lowest ") + axis + " was " + numberText(*o.extreme);
            else o.found = std::string(axis) + " was " + numberText(v);
            return compareJson(nlohmann::json(static_cast<float>(v)), e.op, e.value);
        }
        case Kind::Object:
            o.found = go->activeInHierarchy() ? "it was active" : "it was inactive";
            return go->activeInHierarchy() == e.active;
        case Kind::Field: {
            const TypeInfo* type = engine.registry().find(e.component);
            for (const auto& c : go->components()) {
                // isA lets a component of a derived type stand in for the named one. The first
                // match that has the field decides, so a second such component is not looked at.
                if (!type || !c->typeInfo() || !c->typeInfo()->isA(type->type)) continue;
                const FieldInfo* field = c->typeInfo()->field(e.field);
                if (!field) break;
                const nlohmann::json value = field->encode(*c);
                o.found = "it was " + value.dump();
                return compareJson(value, e.op, e.value);
            }
            o.found = "it had no " + e.component;
            return false;
        }
        case Kind::Scene:
        case Kind::Setting: break;
    }
    return false;
}

void ReplayChecks::observe(Engine& engine) {
    const std::uint64_t frame = engine.time().frameCount();
    for (auto& o : outcomes_) {
        if (o.done) continue;
        // An any-frame expectation settles only when it holds; a miss leaves it open for the next
        // frame. One tied to a frame settles at that frame either way. Others wait for finish.
        if (o.expect.when == When::AnyFrame) {
            o.held = test(engine, o);
            o.done = o.held;
        } else if (o.expect.when == When::AtFrame && o.expect.frame == frame) {
            o.held = test(engine, o);
            o.done = true;
        }
    }
}

// An empty result means that everything held and the run reached the replay's end.
std::vector<std::string> ReplayChecks::finish(Engine& engine) {
    std::vector<std::string> failed;
    // The outcomes of a run cut short say nothing of the replay as written: it ends where it says.
    if (const std::uint64_t last = engine.time().frameCount(); last < end_) {
        const std::string stopped = engine.quitRequested() ? "the game quit" : "the run stopped";
        failed.push_back(file_ + ": " + stopped + " at frame " + std::to_string(last) +
                         ", before the replay's end at frame " + std::to_string(end_));
    }
    for (auto& o : outcomes_) {
        // A frame-bound outcome still open here never met its frame, so it fails untested. The
        // others are tested against the final state, which gives an any-frame expectation one last
        // chance.
        if (!o.done) {
            if (o.expect.when == When::AtFrame) {
                o.held = false;
                o.found = "the run ended after frame " + std::to_string(engine.time().frameCount());
            } else {
                o.held = test(engine, o);
            }
            o.done = true;
        }
        if (!o.held)
            failed.push_back(file_ + ": line " + std::to_string(o.expect.line) + ": expected " + o.expect.describe() +
                             "; " + o.found);
    }
    return failed;
}

}  // namespace engine
