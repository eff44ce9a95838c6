/*
 * Builds a strike's template path from its id and reports ids whose template cannot be found.
 */
#include "game/animation_events/strike_template.h"

#include <variant>

namespace game {

// The id "00_L" gives "Prefabs/FX/Swings/Attack_00_L".
std::string strikeTemplate(std::string_view id) { return "Prefabs/FX/Swings/Attack_" + std::string(id); }

bool StrikeArg::check(const engine::Arg& arg, engine::ArgContext& ctx) {
    const std::string path = strikeTemplate(std::get<std::string>(arg));
    std::string why;
    if (ctx.templateExists(path, why)) return true;
    ctx.error("createSwing places the template '" + path + "', which cannot be found: " + why);
    return false;
}

}  // namespace game
