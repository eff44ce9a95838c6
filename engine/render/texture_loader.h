#pragma once
// Pictures from files: PNG (or any format SDL_image reads) into textures, and sprites cut from
// them into the sprite library. Works without a window, so tests and tools can use it.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {

class SpriteLibrary;

/// Reads an image into a new texture named after the file path; nullptr (the reason logged)
/// when the file cannot be read or decoded.
TexturePtr loadTexture(const std::filesystem::path& file);

/// One sprite to cut from a texture.
struct SpriteCut {
    std::string name;        ///< Library name, "player/idle_0".
    PixelRect rect;          ///< Texture pixels, origin at the top left.
    Vec2 pivot{0.5f, 0.5f};  ///< Fraction of the size from the bottom left.
    float pixelsPerUnit = 100.0f;
};

/// Adds a sprite of `texture` for every cut (replacing sprites of the same name). A cut with an
/// empty name or a rectangle not wholly inside the texture is refused and logged. Returns the
/// number added.
int addSprites(SpriteLibrary& library, const TexturePtr& texture, const std::vector<SpriteCut>& cuts);

/// Cuts `texture` into cells of `cellWidth` x `cellHeight` pixels, row by row from the top left,
/// named `prefix` + "_" + index ("player/run_0", "player/run_1", ...); a partial last row or
/// column is left out. Returns the number added.
int addSpriteGrid(SpriteLibrary& library, const TexturePtr& texture, std::string_view prefix, int cellWidth,
                  int cellHeight, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

}  // namespace engine
