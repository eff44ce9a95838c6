#pragma once
// An animation clip: what a character looks like over a stretch of time. Read from
// content/animations/<path>.clip.json, written by hand or by the art pipeline:
//
//     // Player/Run: six frames, the scarf swinging behind.
//     {
//       "length": 0.6,                      // seconds, above 0
//       "loop": true,                       // default false: a clip that ends holds its last pose
//       "tracks": [
//         { "property": "sprite", "keys": [[0, "player/run_0"], [0.1, "player/run_1"]] },
//         { "target": "Scarf", "property": "rotation", "keys": [[0, -10], [0.3, 10], [0.6, -10]] },
//         { "target": "Scarf", "property": "position", "keys": [[0, [0, 0.2]], [0.3, [0.1, 0.25]]] },
//         { "target": "Dust", "property": "active", "keys": [[0, false], [0.2, true]] }
//       ],
//       "events": [ { "time": 0.3, "method": "footstep", "arg": 1 } ]
//     }
//
// A track animates one property of the animator's object ("target" absent, "" or ".") or of a
// descendant by relative path ("Arm/Hand"). Keys are [time, value] with times rising from 0 to
// the length. Properties:
//   sprite    sprite name or null, on the target's SpriteRenderer          step
//             (or, on a HUD object without one, its HudImage)
//   color     colour ("#RRGGBB", [r, g, b, a]), on its SpriteRenderer      linear
//             (or HudImage)
//   position  local position [x, y] (z untouched) or [x, y, z]             linear
//   scale     local scale [x, y] (z untouched) or [x, y, z]                linear
//   rotation  local rotation, degrees about z                              linear
//   active    the target's active flag (a descendant only)                  step
// Before its first key a track holds the first value, after its last key the last value.
// Events call a method (or start a sequence) by name on the animator's object's components,
// with an optional string, int or float argument, once each time the clip plays past them.

#include <array>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/reflect/arg.h"

namespace engine {

class JsonReader;

enum class ClipProperty { Sprite, Color, Position, Scale, Rotation, Active };

struct ClipTrack {
    std::string target;  ///< Relative path from the animator's object; empty for the object itself.
    ClipProperty property = ClipProperty::Sprite;
    std::vector<float> times;  ///< Seconds, strictly rising.
    /// Per key: position/scale x, y, z; colour r, g, b, a; rotation in [0]; active as 0 or 1 in [0].
    std::vector<std::array<float, 4>> values;
    std::vector<std::string> sprites;  ///< Per key for sprite tracks; "" clears the sprite.
    bool keepZ = false;                ///< Position/scale keys gave [x, y]: z is left as it is.

    /// The key in force at `t` seconds for step properties (the last key at or before t).
    std::size_t stepKey(float t) const;
    /// The value at `t` seconds for linear properties.
    std::array<float, 4> sample(float t) const;
};

struct AnimationEvent {
    float time = 0.0f;  ///< Seconds from the start of the clip, 0..length.
    std::string method;
    Arg arg;
    std::size_t index = 0;  ///< Position in the file's "events", for messages.
};

struct AnimationClip {
    std::string path;     ///< "Player/Run".
    std::string file;     ///< The file it was read from, for messages.
    float length = 1.0f;  ///< Seconds, above 0.
    bool loop = false;
    std::vector<ClipTrack> tracks;
    std::vector<AnimationEvent> events;  ///< Sorted by time; equal times keep the file's order.

    /// Reads a clip file's JSON; errors go to `ctx`. Returns nullptr when anything is wrong.
    static std::shared_ptr<AnimationClip> parse(const nlohmann::json& root, std::string path, JsonReader& ctx);
};

}  // namespace engine
