/*
 * Decodes image files into textures and cuts textures into named library sprites. A file passes
 * through an SDL surface of one fixed pixel layout before its rows are copied. addSpriteGrid()
 * only works out the cells and hands them to addSprites(), so both ways of cutting share the same
 * checks, and all sprites cut from one texture share it instead of copying pixels.
 */
#include "engine/render/texture_loader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/render/sprite_library.h"

namespace engine {

TexturePtr loadTexture(const std::filesystem::path& file) {
    const std::string name = file.string();
    SDL_Surface* loaded = IMG_Load(name.c_str());
    if (!loaded) {
        log::error("cannot read the image '" + name + "': " + IMG_GetError());
        return nullptr;
    }
    // One known layout, so the rows copy straight into the texture's 0xAARRGGBB words.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    // The conversion made a surface of its own, so the decoded one is released here, before the
    // failure check, and neither path leaks it.
    SDL_FreeSurface(loaded);
    if (!argb) {
        log::error("cannot convert the image '" + name + "': " + SDL_GetError());
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(argb->w, argb->h, name);
    auto& pixels = texture->mutablePixels();
    SDL_LockSurface(argb);
    const auto* bytes = static_cast<const unsigned char*>(argb->pixels);
    // Copied row by row because a surface's pitch may exceed its width in bytes: at 3 pixels wide,
    // 12 bytes are copied and the next row starts a whole pitch further on.
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(&pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->w)],
                    bytes + static_cast<std::ptrdiff_t>(y) * argb->pitch, static_cast<std::size_t>(argb->w) * 4);
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    // The copy went around setPixel(), so the version is raised by hand.
    texture->apply();
    return texture;
}

int addSprites(SpriteLibrary& library, const TexturePtr& texture, const std::vector<SpriteCut>& cuts) {
    if (!texture) {
        log::error("cannot cut sprites from a missing texture");
        return 0;
    }
    int added = 0;
    for (const SpriteCut& cut : cuts) {
        const PixelRect& r = cut.rect;
        // Touching the far edge is allowed: in a texture 64 wide, x 48 with width 16 ends at 64
        // and fits, while x 49 is refused. A refused cut does not stop the ones after it.
        if (cut.name.empty() || r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 ||
            r.x + r.width > texture->width() || r.y + r.height > texture->height()) {
            log::error("the sprite '" + cut.name + "' (" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " +
                       std::to_string(r.width) + " x " + std::to_string(r.height) + ") does not fit in '" +
                       texture->name() + "' (" + std::to_string(texture->width()) + " x " +
                       std::to_string(texture->height()) + ") or has no name");
            continue;
        }
        library.add(makeSprite(texture, r, cut.pivot, cut.pixelsPerUnit, cut.name));
        ++added;
    }
    return added;
}

int addSpriteGrid(SpriteLibrary& library, const TexturePtr& texture, std::string_view prefix, int cellWidth,
                  int cellHeight, Vec2 pivot, float pixelsPerUnit) {
    if (!texture || cellWidth <= 0 || cellHeight <= 0) {
        log::error("cannot cut '" + std::string(prefix) + "': no texture or an empty cell size");
        return 0;
    }
    std::vector<SpriteCut> cuts;
    // Whole-number division drops the partial cells: 100 pixels in cells of 32 give 3 columns and
    // leave 4 pixels unused. With 3 columns, row 1 and column 2 get index 5. A texture smaller
    // than one cell gives no cuts and a result of 0.
    const int columns = texture->width() / cellWidth, rows = texture->height() / cellHeight;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col)
            cuts.push_back({std::string(prefix) + "_" + std::to_string(row * columns + col),
                            {col * cellWidth, row * cellHeight, cellWidth, cellHeight},
                            pivot,
                            pixelsPerUnit});
    return addSprites(library, texture, cuts);
}

}  // namespace engine
