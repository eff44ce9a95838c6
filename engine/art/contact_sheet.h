#pragma once
// Review sheets of the art: `game --contact-sheet DIR` writes a picture of every sprite so that
// anyone can look at the art without running the game.
//
//   DIR/<atlas>.png               the atlas's static sprites side by side
//   DIR/<atlas>_<animation>.png   the animation's frames in order, left to right
//   DIR/index.json                every sheet with its sprites' names, cells and frame counts
//
// An atlas in a subfolder ("enemies/witch") writes "enemies_witch.png". Cells sit on a dusk sky
// (the silhouettes are dark and the HUD icons white, and both must read against it), framed
// where the sprite's canvas ends, with the pivot marked and the sprite's name below. A cell is
// always the whole canvas: a trimmed sprite is drawn at its place on it, so an animation's frames
// do not jump about from cell to cell and a sheet looks the same trimmed or not. In the index, a
// cell's "x", "y", "width", "height" and "pivot" are its canvas's; a trimmed sprite's cell adds
// "trimmed": { "x", "y", "width", "height" }, the part of the canvas the sprite keeps, in pixels
// from the canvas's top left.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/art/built_atlas.h"

namespace engine {

class Engine;
class HudFonts;

namespace art {

/// Writes the sheets of `atlases` into `folder` (made when missing). Labels are drawn when
/// `fonts` is given and can render; the index names every cell either way. False with the
/// reason in `error` when a file cannot be written.
bool writeContactSheets(const std::vector<BuiltAtlas>& atlases, const std::filesystem::path& folder, HudFonts* fonts,
                        std::string& error);

/// What `game --contact-sheet DIR` does: loads the art of the engine's content through the art
/// cache and writes its sheets. Returns the exit code: 0, or 1 when a definition has mistakes
/// (printed; the sheets are still written) or a sheet cannot be written.
int runContactSheet(Engine& engine, const std::filesystem::path& folder);

}  // namespace art

}  // namespace engine
