#pragma once
// A row of icons that shows a count (HP, defence points): one child object per point, in the HUD
// (by HudRect) or in the world (by sprite).

#include "engine/content/template_ref.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {
class Engine;
}

namespace game {

/// Adds one `icon` as the row's last child.
void addIcon(engine::Engine& engine, const engine::TemplateRef& icon, engine::GameObject& row);
/// Destroys every icon of the row.
void destroyChildren(engine::Engine& engine, const engine::Transform& row);
/// Destroys the first `count` icons of a row that are not already going: an icon goes only at
/// the end of the frame, and two removals in one frame must take two icons, or the row would
/// show a point that is gone.
void destroyFirstIcons(engine::Engine& engine, const engine::Transform& row, int count);
/// Puts the icons that stay (not those being destroyed) side by side, centred on the row, each
/// one icon wide: HUD icons by their rect, world icons by their sprite.
void centreRow(const engine::Transform& row);

}  // namespace game
