#include "engine/physics/physics_settings.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/content/project_settings.h"

namespace engine {

void PhysicsSettings::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    auto set = [&](int row, int column) {
        auto& bits = collides[static_cast<std::size_t>(row)];
        if (collide) bits |= 1u << column;
        else bits &= ~(1u << column);
    };
    set(a, b);
    set(b, a);
}

PhysicsSettings PhysicsSettings::read(const ProjectSettings& project, const std::string& file,
                                      ContentErrors& errors) {
    PhysicsSettings out;
    if (!project.raw.is_object() || !project.raw.contains("physics")) return out;
    const nlohmann::json& section = project.raw["physics"];
    if (!section.is_object()) {
        errors.push_back({file, "/physics", "expected an object with \"gravity\" and \"ignore\""});
        return out;
    }
    for (const auto& [key, value] : section.items())
        if (key != "gravity" && key != "ignore")
            errors.push_back({file, "/physics/" + key, "unknown key '" + key + "' (\"gravity\" or \"ignore\")"});

    if (section.contains("gravity")) {
        const auto& g = section["gravity"];
        const bool ok = g.is_array() && g.size() == 2 && g[0].is_number() && g[1].is_number() &&
                        std::isfinite(g[0].get<double>()) && std::isfinite(g[1].get<double>());
        if (ok) out.gravity = {g[0].get<float>(), g[1].get<float>()};
        else errors.push_back({file, "/physics/gravity", "expected [x, y], two numbers"});
    }

    if (section.contains("ignore")) {
        const auto& pairs = section["ignore"];
        if (!pairs.is_array()) {
            errors.push_back({file, "/physics/ignore", "expected a list of layer pairs such as [\"Player\", \"Enemy\"]"});
            return out;
        }
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const std::string place = "/physics/ignore/" + std::to_string(i);
            const auto& pair = pairs[i];
            if (!pair.is_array() || pair.size() != 2) {
                errors.push_back({file, place, "expected a pair of layer names"});
                continue;
            }
            int layer[2] = {-1, -1};
            for (std::size_t k = 0; k < 2; ++k) {
                const std::string at = place + "/" + std::to_string(k);
                if (!pair[k].is_string()) {
                    errors.push_back({file, at, "expected a layer name"});
                    continue;
                }
                const std::string name = pair[k].get<std::string>();
                layer[k] = project.layerIndex(name);
                if (layer[k] < 0) errors.push_back({file, at, "unknown layer '" + name + "' (layers are listed in \"layers\")"});
            }
            if (layer[0] >= 0 && layer[1] >= 0) out.setLayersCollide(layer[0], layer[1], false);
        }
    }
    return out;
}

}  // namespace engine
