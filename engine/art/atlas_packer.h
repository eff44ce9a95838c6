#pragma once
// Placing sprites on texture pages: shelves of sprites, tallest first, with transparent pixels
// between sprites and around the page's edge so that a sampler reading past a sprite's border
// never picks up its neighbour. Pages are compact, as large as what they hold: textures are
// point-filtered without mipmaps, which every GPU takes at any size, and the player's frames would
// leave a third of a power-of-two page empty. The page width is the one, of those tried, that
// needs the fewest pages and then the fewest pixels.

#include <optional>
#include <string>
#include <vector>

#include "engine/render/sprite.h"

namespace engine::art {

struct PackedRect {
    int page = 0;
    PixelRect rect;  ///< Where the sprite goes, padding not included.
};

struct PackedPages {
    std::vector<PackedRect> rects;  ///< One per size given, in the same order.
    struct Size {
        int width = 0, height = 0;
    };
    std::vector<Size> pages;
};

/// Places sprites of the given sizes (pixels, each at least 1 x 1) on pages of at most
/// `maxPage` x `maxPage` pixels with `padding` pixels around each. Nothing, with the reason in
/// `why`, when a sprite cannot fit on an empty page.
std::optional<PackedPages> packRects(const std::vector<PackedPages::Size>& sizes, int maxPage, int padding,
                                     std::string* why = nullptr);

}  // namespace engine::art
