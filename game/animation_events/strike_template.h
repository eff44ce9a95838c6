#pragma once
// The strike templates that animation events place by id ("00_L" -> "Prefabs/FX/Swings/Attack_00_L"),
// and the content check of such an id.

#include <string>
#include <string_view>

#include "engine/reflect/arg.h"

namespace game {

/// The strike that createSwing places for `id`.
std::string strikeTemplate(std::string_view id);

/// createSwing's id must name a strike template, or the strike would silently not appear.
struct StrikeArg {
    static bool check(const engine::Arg& arg, engine::ArgContext& ctx);
};

}  // namespace game
