/*
 * Builds an AnimatorController from a parsed JSON value and answers the name lookups and condition
 * tests that work on it. parse reads parameters first, then states, the default state and
 * transitions, because the later parts name the earlier ones and those names are turned into
 * indices as they are read. The read functions append an item to the controller only once it has
 * passed their checks, and report problems through the shared JsonReader, whose error count
 * decides whether reading goes on. A controller is returned only when the reader has not failed.
 */
#include "engine/anim/animator_controller.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/content/json_reader.h"
#include "engine/reflect/field_codec.h"

namespace engine {

using nlohmann::json;

namespace {

using Scope = JsonReader::Scope;

// Reserved word for a transition's "from". readState refuses it as a state name, so it can't mean
// two things.
constexpr const char* kAny = "Any";

struct TestName {
    const char* name;
    ConditionTest test;
};
constexpr TestName kTests[] = {
    {"Greater", ConditionTest::Greater},   {"Less", ConditionTest::Less}, {"Equals", ConditionTest::Equals},
    {"NotEqual", ConditionTest::NotEqual}, {"True", ConditionTest::True}, {"False", ConditionTest::False},
    {"Set", ConditionTest::Set},
};

// Tells whether `test` makes sense for `kind`. TransitionCondition::holds relies on this check: it
// reads `number` for a numeric test on anything but an Int, so a Greater on a Bool would compare a
// member that the Bool's value was never decoded into.
bool fits(ConditionTest test, ParameterKind kind) {
    switch (test) {
        case ConditionTest::Greater:
        case ConditionTest::Less:
        case ConditionTest::Equals:
        case ConditionTest::NotEqual: return kind == ParameterKind::Float || kind == ParameterKind::Int;
        case ConditionTest::True:
        case ConditionTest::False: return kind == ParameterKind::Bool;
        case ConditionTest::Set: return kind == ParameterKind::Trigger;
    }
    return false;
}

// Lists the tests for error messages. Keep it in step with fits, or a message will offer a test
// that is then refused.
const char* testsFor(ParameterKind kind) {
    switch (kind) {
        case ParameterKind::Float:
        case ParameterKind::Int: return "Greater, Less, Equals or NotEqual";
        case ParameterKind::Bool: return "True or False";
        case ParameterKind::Trigger: return "Set";
    }
    return "";
}

// Reads a value of `kind` (a default or a threshold).
bool readValue(const json& j, ParameterKind kind, ParameterValue& out, JsonReader& ctx) {
    // The kind picks the member that is filled, and holds later reads the same one. A trigger
    // shares `flag` with a bool, so its default may be true, which makes it start out set.
    switch (kind) {
        case ParameterKind::Float: return codec::decode(j, out.number, ctx);
        case ParameterKind::Int: return codec::decode(j, out.whole, ctx);
        case ParameterKind::Bool:
        case ParameterKind::Trigger: return codec::decode(j, out.flag, ctx);
    }
    return false;
}

// Reads a required, non-empty string. Callers simply return on false and add no message of their
// own. A missing key is reported at the entry itself; the scope for the key is opened only once
// the key is known to exist.
bool readName(const json& entry, const char* key, std::string& out, JsonReader& ctx) {
    if (!entry.contains(key)) {
        ctx.missingKey(key);
        return false;
    }
    Scope at(ctx, key);
    if (!codec::decode(entry[key], out, ctx)) return false;
    if (out.empty()) {
        ctx.error(std::string("the ") + key + " is empty");
        return false;
    }
    return true;
}

// Conditions refer to a parameter by its position in c.parameters, so the order of the list in the
// JSON becomes the numbering.
void readParameter(const json& j, AnimatorController& c, JsonReader& ctx) {
    if (!j.is_object()) {
        codec::expected(ctx, "a parameter {\"name\", \"kind\", \"default\"}", j);
        return;
    }
    ctx.refuseUnknownKeys(j, {"name", "kind", "default"}, "a parameter");
    AnimatorParameter p;
    if (!readName(j, "name", p.name, ctx)) return;
    // Searches only the parameters read so far, so of two with the same name the first is kept and
    // the second is reported.
    if (c.parameterIndex(p.name) >= 0) {
        Scope at(ctx, "name");
        ctx.error("a second parameter named '" + p.name + "'");
        return;
    }
    bool known = false;
    ctx.required(j, "kind", [&](const json& v) {
        known = ctx.readChoice(v, "kind",
                               {{"float", ParameterKind::Float},
                                {"int", ParameterKind::Int},
                                {"bool", ParameterKind::Bool},
                                {"trigger", ParameterKind::Trigger}},
                               p.kind);
    });
    // The default can't be read without the kind, which decides how it is decoded.
    if (!known) return;
    if (j.contains("default")) {
        Scope at(ctx, "default");
        if (!readValue(j["default"], p.kind, p.initial, ctx)) return;
    }
    c.parameters.push_back(std::move(p));
}

void readState(const json& j, AnimatorController& c, JsonReader& ctx, const ClipSource& clips) {
    if (!j.is_object()) {
        codec::expected(ctx, "a state {\"name\", \"clip\", \"speed\"}", j);
        return;
    }
    ctx.refuseUnknownKeys(j, {"name", "clip", "speed"}, "a state");
    AnimatorState s;
    if (!readName(j, "name", s.name, ctx)) return;
    {
        // The inner block ends this scope before "speed" and "clip" are read, so their errors are
        // not placed under "name".
        Scope at(ctx, "name");
        if (s.name == kAny) {
            ctx.error("'Any' names every state in transitions; a state cannot take that name");
            return;
        }
        if (c.stateIndex(s.name) >= 0) {
            ctx.error("a second state named '" + s.name + "'");
            return;
        }
    }
    if (j.contains("speed")) {
        Scope at(ctx, "speed");
        if (!codec::decode(j["speed"], s.speed, ctx)) return;
    }
    std::string clipPath;
    if (!readName(j, "clip", clipPath, ctx)) return;
    // Opened after readName, which opens and closes its own scope for "clip"; opening it earlier
    // would nest the key twice.
    Scope at(ctx, "clip");
    std::string why;
    // The source also receives the error list. When it returns no clip, an empty `why` is taken to
    // mean that the clip's own errors are listed already. An error is added here in both cases,
    // and parse counts on that to notice that a state is missing.
    s.clip = clips(clipPath, why, ctx.errors());
    if (!s.clip) {
        ctx.error(why.empty() ? "the clip '" + clipPath + "' has errors (listed with its file)"
                              : "no clip at '" + clipPath + "': " + why);
        return;
    }
    c.states.push_back(std::move(s));
}

// Parameters must have been read before this runs, since the name is resolved to an index at once.
// The condition joins `t` only if all of it is valid.
void readCondition(const json& j, AnimatorTransition& t, const AnimatorController& c, JsonReader& ctx) {
    if (!j.is_object()) {
        codec::expected(ctx, "a condition {\"parameter\", \"test\", \"value\"}", j);
        return;
    }
    ctx.refuseUnknownKeys(j, {"parameter", "test", "value"}, "a condition");
    TransitionCondition cond;
    std::string name;
    if (!readName(j, "parameter", name, ctx)) return;
    cond.parameter = c.parameterIndex(name);
    if (cond.parameter < 0) {
        Scope at(ctx, "parameter");
        ctx.error("no parameter named '" + name + "' (parameters are listed in \"parameters\")");
        return;
    }
    const ParameterKind kind = c.parameters[static_cast<std::size_t>(cond.parameter)].kind;
    if (j.contains("test")) {
        Scope at(ctx, "test");
        std::string test;
        if (!codec::decode(j["test"], test, ctx)) return;
        bool known = false;
        for (const auto& n : kTests)
            if (test == n.name) {
                cond.test = n.test;
                known = true;
            }
        // `known` has to be tested too: after a misspelt test, cond.test still holds its initial
        // value, which might fit the kind. A "Greater" on a bool is known but does not fit, so the
        // message offers "True or False".
        if (!known || !fits(cond.test, kind)) {
            ctx.error("'" + test + "' is not a test of the " + parameterKindName(kind) + " '" + name + "' (" +
                      testsFor(kind) + ")");
            return;
        }
    } else if (kind != ParameterKind::Trigger) {
        // Only a trigger may leave the test out; cond.test then keeps its initial value.
        ctx.missingKey(
            "test", std::string("the ") + parameterKindName(kind) + " '" + name + "' is tested with " + testsFor(kind));
        return;
    }
    const bool numeric = kind == ParameterKind::Float || kind == ParameterKind::Int;
    if (numeric) {
        if (!j.contains("value")) {
            ctx.missingKey("value", "a " + std::string(parameterKindName(kind)) + " condition compares with one");
            return;
        }
        Scope at(ctx, "value");
        // Decoded by the parameter's kind, so an int condition fills threshold.whole and a float
        // condition threshold.number.
        if (!readValue(j["value"], kind, cond.threshold, ctx)) return;
    } else if (j.contains("value")) {
        Scope at(ctx, "value");
        ctx.error(std::string("a ") + parameterKindName(kind) + " condition takes no \"value\"; its test says it all");
        return;
    }
    t.conditions.push_back(cond);
}

// Returns the state's index, AnimatorTransition::kAny where that is allowed, or -2 after a
// failure. -2 must never be used as an index; readTransition returns on new errors before it gets
// that far.
int readStateName(const json& j, const char* key, const AnimatorController& c, JsonReader& ctx, bool anyAllowed) {
    std::string name;
    if (!readName(j, key, name, ctx)) return -2;
    if (anyAllowed && name == kAny) return AnimatorTransition::kAny;
    const int index = c.stateIndex(name);
    if (index < 0) {
        Scope at(ctx, key);
        ctx.error("no state named '" + name + "'" + (anyAllowed ? " (nor is it \"Any\")" : ""));
        return -2;
    }
    return index;
}

void readTransition(const json& j, AnimatorController& c, JsonReader& ctx) {
    if (!j.is_object()) {
        codec::expected(ctx, "a transition {\"from\", \"to\", \"conditions\", \"hasExitTime\", \"exitTime\"}", j);
        return;
    }
    ctx.refuseUnknownKeys(j, {"from", "to", "conditions", "hasExitTime", "exitTime", "canReenter"}, "a transition");
    // Later fields are still read after an error, so one pass can report several. Comparing counts
    // shows whether this transition added any: with 2 errors before and a bad "to", the count is 3
    // and the transition is dropped.
    const std::size_t before = ctx.errors().size();
    AnimatorTransition t;
    t.from = readStateName(j, "from", c, ctx, true);
    t.to = readStateName(j, "to", c, ctx, false);
    if (j.contains("conditions")) {
        Scope at(ctx, "conditions");
        const json& list = j["conditions"];
        if (!list.is_array()) codec::expected(ctx, "a list of conditions", list);
        else
            for (std::size_t i = 0; i < list.size(); ++i) {
                Scope item(ctx, i);
                readCondition(list[i], t, c, ctx);
            }
    }
    if (j.contains("hasExitTime")) {
        Scope at(ctx, "hasExitTime");
        codec::decode(j["hasExitTime"], t.hasExitTime, ctx);
    }
    if (j.contains("exitTime")) {
        Scope at(ctx, "exitTime");
        // Needs hasExitTime to have been read already. The negated comparison also refuses NaN,
        // which `exitTime < 0` would let through; 1.5 passes, -0.1 does not.
        if (!t.hasExitTime) ctx.error("an exitTime counts only with \"hasExitTime\": true");
        else if (codec::decode(j["exitTime"], t.exitTime, ctx) && !(t.exitTime >= 0.0f))
            ctx.error("the exit time is a fraction of the clip, 0 or more");
    }
    if (j.contains("canReenter")) {
        Scope at(ctx, "canReenter");
        if (codec::decode(j["canReenter"], t.canReenter, ctx) && t.from != AnimatorTransition::kAny)
            ctx.error(
                "canReenter is for transitions from \"Any\"; a state's own transition to itself always restarts it");
    }
    if (ctx.errors().size() != before) return;
    if (t.conditions.empty() && !t.hasExitTime) {
        // At the empty list when there is one, so the place shows what is missing.
        std::optional<Scope> at;
        // The optional keeps the scope open past this `if`, until the error below is reported.
        if (j.contains("conditions")) at.emplace(ctx, "conditions");
        ctx.error("a transition needs conditions, an exit time or both; without either it would be taken every frame");
        return;
    }
    // Taken before the push, so it is the position the transition is about to get: with two stored
    // already, the new one is 2. Indices stay valid when the vector grows, where pointers would
    // not.
    const int index = static_cast<int>(c.transitions.size());
    if (t.from == AnimatorTransition::kAny) c.anyTransitions.push_back(index);
    else c.states[static_cast<std::size_t>(t.from)].transitions.push_back(index);
    c.transitions.push_back(std::move(t));
}

}  // namespace

const char* parameterKindName(ParameterKind kind) {
    switch (kind) {
        case ParameterKind::Float: return "float";
        case ParameterKind::Int: return "int";
        case ParameterKind::Bool: return "bool";
        case ParameterKind::Trigger: return "trigger";
    }
    return "?";
}

// Compares ints as ints and floats exactly, without a tolerance. For an Int parameter at 3,
// Greater with threshold 2 holds; at 2 it does not. A trigger is only read here, not reset.
bool TransitionCondition::holds(const ParameterValue& v, ParameterKind kind) const {
    const bool whole = kind == ParameterKind::Int;
    switch (test) {
        case ConditionTest::Greater: return whole ? v.whole > threshold.whole : v.number > threshold.number;
        case ConditionTest::Less: return whole ? v.whole < threshold.whole : v.number < threshold.number;
        case ConditionTest::Equals: return whole ? v.whole == threshold.whole : v.number == threshold.number;
        case ConditionTest::NotEqual: return whole ? v.whole != threshold.whole : v.number != threshold.number;
        case ConditionTest::True:
        case ConditionTest::Set: return v.flag;
        case ConditionTest::False: return !v.flag;
    }
    return false;
}

// Exact, case-sensitive search; -1 when nothing matches. Also used while parsing, to find
// duplicates.
int AnimatorController::parameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Returns the first match; readState refuses duplicates, so a parsed controller has no second one.
int AnimatorController::stateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::parse(const json& root, std::string path, JsonReader& ctx,
                                                              const ClipSource& clips) {
    if (!root.is_object()) {
        codec::expected(ctx, "a controller {\"parameters\", \"states\", \"defaultState\", \"transitions\"}", root);
        return nullptr;
    }
    ctx.refuseUnknownKeys(root, {"parameters", "states", "defaultState", "transitions"}, "a controller");
    auto c = std::make_shared<AnimatorController>();
    c->path = std::move(path);
    c->file = ctx.file();
    const auto eachItem = [&](const char* list, const auto& read) {
        ctx.member(root, list, [&](const json& items) {
            ctx.eachElement(items, "a list", [&](std::size_t, const json& item) { read(item); });
        });
    };
    eachItem("parameters", [&](const json& j) { readParameter(j, *c, ctx); });
    // Counted after the parameters, so that an error in a parameter alone does not stop the states
    // and transitions from being checked.
    const std::size_t beforeStates = ctx.errors().size();
    eachItem("states", [&](const json& j) { readState(j, *c, ctx, clips); });
    // Only for a list that gave no states and no errors. If the sole state was broken, its own
    // error is enough.
    if (c->states.empty() && ctx.errors().size() == beforeStates) {
        ctx.error("a controller needs at least one state in \"states\"");
        return nullptr;
    }
    // Names below refer to states; with a state missing they would report errors that are not there.
    if (ctx.errors().size() != beforeStates) return nullptr;
    std::string defaultName;
    // A bad default state does not return here, so errors in the transitions are still reported in
    // the same run.
    if (readName(root, "defaultState", defaultName, ctx)) {
        c->defaultState = c->stateIndex(defaultName);
        if (c->defaultState < 0) {
            Scope at(ctx, "defaultState");
            ctx.error("no state named '" + defaultName + "'");
        }
    }
    eachItem("transitions", [&](const json& j) { readTransition(j, *c, ctx); });
    // Catches what did not return earlier: errors in parameters, the default state and
    // transitions.
    if (ctx.failed()) return nullptr;
    return c;
}

}  // namespace engine
