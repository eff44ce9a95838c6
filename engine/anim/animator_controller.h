#pragma once
// An animator controller: the state machine an Animator runs. Read from
// content/animations/<path>.controller.json:
//
//     {
//       "parameters": [
//         { "name": "MoveDir", "kind": "float", "default": 0 },   // float | int | bool | trigger
//         { "name": "Grounded", "kind": "bool", "default": true },
//         { "name": "Jump", "kind": "trigger" }
//       ],
//       "states": [
//         { "name": "Idle", "clip": "Player/Idle" },
//         { "name": "Run", "clip": "Player/Run", "speed": 1.2 },        // speed: default 1
//         { "name": "Land", "clip": "Player/Land" }
//       ],
//       "defaultState": "Idle",
//       "transitions": [
//         { "from": "Idle", "to": "Run", "conditions": [ { "parameter": "MoveDir", "test": "Greater", "value": 0.1 } ]
//         }, { "from": "Land", "to": "Idle", "hasExitTime": true, "exitTime": 1 }, { "from": "Any", "to": "Jump",
//         "conditions": [ { "parameter": "Jump", "test": "Set" } ], "canReenter": false }
//       ]
//     }
//
// Condition tests: Greater, Less, Equals, NotEqual (float and int, with "value"), True, False
// (bool), Set (trigger; the test may be left out). Floats compare exactly.
// A transition is taken when all its conditions hold and, with "hasExitTime", once the state has
// played "exitTime" (a fraction of its clip; default 1) — for a looping clip each time a pass
// reaches that fraction, for a clip that ends at any time from then on. Each frame the "Any"
// transitions are tried first, then the current state's, in file order; the first that holds is
// taken, at once (no blending), and consumes the triggers it tests. An "Any" transition skips its
// own target state unless "canReenter" is true. A transition needs conditions, an exit time or both.

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/content/content_error.h"

namespace engine {

class JsonReader;

enum class ParameterKind { Float, Int, Bool, Trigger };

/// "float", "int", "bool" or "trigger".
const char* parameterKindName(ParameterKind kind);

/// The value of one parameter; only the member of its kind is used (bool for triggers).
struct ParameterValue {
    float number = 0.0f;
    int whole = 0;
    bool flag = false;
};

struct AnimatorParameter {
    std::string name;
    ParameterKind kind = ParameterKind::Float;
    ParameterValue initial;
};

enum class ConditionTest { Greater, Less, Equals, NotEqual, True, False, Set };

struct TransitionCondition {
    int parameter = 0;  ///< Index into the controller's parameters.
    ConditionTest test = ConditionTest::Set;
    ParameterValue threshold;

    bool holds(const ParameterValue& value, ParameterKind kind) const;
};

struct AnimatorTransition {
    static constexpr int kAny = -1;  ///< `from` of an "Any" transition.
    int from = kAny;                 ///< State index, or kAny.
    int to = 0;                      ///< State index.
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;    ///< Fraction of the clip.
    bool canReenter = false;  ///< "Any" only: may restart its target while in it.
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;            ///< Multiplies the animator's speed; negative plays backwards.
    std::vector<int> transitions;  ///< Indexes of the transitions from this state, in file order.
};

/// Where a controller gets its clips. Returns nullptr on failure: with `why` set when the path
/// itself is the problem, with the clip file's own errors appended to `errors` otherwise.
using ClipSource =
    std::function<std::shared_ptr<const AnimationClip>(std::string_view path, std::string& why, ContentErrors& errors)>;

struct AnimatorController {
    std::string path;  ///< "Player/Player".
    std::string file;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    int defaultState = 0;
    std::vector<AnimatorTransition> transitions;
    std::vector<int> anyTransitions;  ///< Indexes of the "Any" transitions, in file order.

    /// Index of a parameter or state by exact name, or -1.
    int parameterIndex(std::string_view name) const;
    int stateIndex(std::string_view name) const;

    /// Reads a controller file's JSON, loading its clips through `clips`; errors go to `ctx`.
    static std::shared_ptr<AnimatorController> parse(const nlohmann::json& root, std::string path, JsonReader& ctx,
                                                     const ClipSource& clips);
};

}  // namespace engine
