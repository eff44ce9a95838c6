#pragma once
// The "physics" section of content/project.json: gravity and the layer pairs that never touch.
//
//     "physics": {
//       "gravity": [0, -9.81],                          // world units per second squared
//       "ignore": [["Player", "Enemy"], ["Enemy", "Enemy"]]
//     }
//
// Every pair of layers collides unless it is listed under "ignore"; a pair is symmetric, and a
// layer may be paired with itself. Both keys are optional; other keys are errors.

#include <array>
#include <cstdint>
#include <string>

#include "engine/content/content_error.h"
#include "engine/core/math.h"

namespace engine {

struct ProjectSettings;

struct PhysicsSettings {
    /// World units (metres) per second squared.
    Vec2 gravity{0.0f, -9.81f};
    /// Bit j of row i is set when layers i and j collide; kept symmetric.
    std::array<std::uint32_t, 32> collides;

    PhysicsSettings() { collides.fill(0xFFFFFFFFu); }

    /// Whether layers `a` and `b` (0..31) touch; layers outside that range never do.
    bool layersCollide(int a, int b) const {
        return a >= 0 && a < 32 && b >= 0 && b < 32 && ((collides[static_cast<std::size_t>(a)] >> b) & 1u);
    }
    /// Sets both directions of the pair; layers outside 0..31 are ignored.
    void setLayersCollide(int a, int b, bool collide);

    /// Reads `project.raw["physics"]`. Mistakes are appended to `errors` with `file` and the JSON
    /// pointer; whatever is in error keeps its default.
    static PhysicsSettings read(const ProjectSettings& project, const std::string& file, ContentErrors& errors);
};

}  // namespace engine
