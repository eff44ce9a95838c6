/*
 * Builds the physics settings from the project's JSON and edits the layer collision table. Reading
 * starts from the defaults and overwrites only what passes its checks, so one bad entry does not
 * cost the others. Ignored pairs go through the same setter that code uses at run time, which
 * keeps the table symmetric.
 */
#include "engine/physics/physics_settings.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/content/json_reader.h"
#include "engine/content/project_settings.h"
#include "engine/reflect/field_codec.h"

namespace engine {

void PhysicsSettings::setLayersCollide(int a, int b, bool collide) {
    // Must come before the lambda runs: an index outside 0..31 would overrun the array and make
    // the shift undefined.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    auto set = [&](int row, int column) {
        auto& bits = collides[static_cast<std::size_t>(row)];
        if (collide) bits |= 1u << column;
        else bits &= ~(1u << column);
    };
    set(a, b);
    set(b, a);
}

PhysicsSettings PhysicsSettings::read(const ProjectSettings& project, const std::string& file, ContentErrors& errors) {
    PhysicsSettings out;
    if (!project.raw.is_object()) return out;
    JsonReader r(file, errors);
    r.member(project.raw, "physics", [&](const nlohmann::json& section) {
        if (!r.isObject(section, "an object with \"gravity\" and \"ignore\"")) return;
        r.refuseUnknownKeys(section, {"gravity", "ignore"}, "the physics settings");
        r.member(section, "gravity", [&](const nlohmann::json& g) {
            Vec2 gravity;
            if (!codec::decode(g, gravity, r)) return;
            // Gravity is taken whole or not at all: one infinite component leaves both at their
            // defaults.
            if (std::isfinite(gravity.x) && std::isfinite(gravity.y)) out.gravity = gravity;
            else r.expected("[x, y] in world units per second squared", g);
        });
        r.member(section, "ignore", [&](const nlohmann::json& pairs) {
            r.eachElement(pairs, "a list of layer pairs such as [\"Player\", \"Enemy\"]",
                          [&](std::size_t, const nlohmann::json& pair) {
                              if (!pair.is_array() || pair.size() != 2) {
                                  r.expected("a pair of layer names", pair);
                                  return;
                              }
                              // -1 marks a name that did not resolve. Both names are looked at
                              // even if the first is bad, and the pair is applied only when
                              // neither is still negative.
                              int layer[2] = {-1, -1};
                              for (std::size_t k = 0; k < 2; ++k) {
                                  JsonReader::Scope at(r, k);
                                  if (!pair[k].is_string()) {
                                      r.expected("a layer name", pair[k]);
                                      continue;
                                  }
                                  const std::string name = pair[k].get<std::string>();
                                  layer[k] = project.layerIndex(name);
                                  if (layer[k] < 0)
                                      r.error("unknown layer '" + name + "' (layers are listed in \"layers\")");
                              }
                              if (layer[0] >= 0 && layer[1] >= 0) out.setLayersCollide(layer[0], layer[1], false);
                          });
        });
    });
    return out;
}

}  // namespace engine
