#include "engine/art/atlas_packer.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace engine::art {

namespace {

// Page widths tried, apart: finer steps find little more, as sprites are far wider than this.
constexpr int kWidthStep = 8;

struct Shelf {
    int y = 0, height = 0, x = 0;
};

// Every sprite, in `order`, on shelves of pages `pageWidth` wide: a sprite goes on the first shelf
// it fits, else on a new shelf, else on a new page.
PackedPages shelve(const std::vector<PackedPages::Size>& sizes, const std::vector<std::size_t>& order, int pageWidth,
                   int maxPage, int padding) {
    PackedPages out;
    out.rects.resize(sizes.size());
    std::size_t next = 0;
    while (next < order.size()) {
        const int page = static_cast<int>(out.pages.size());
        std::vector<Shelf> shelves;
        int used = padding, usedWidth = 0;
        for (; next < order.size(); ++next) {
            const std::size_t i = order[next];
            const auto& s = sizes[i];
            Shelf* fit = nullptr;
            for (Shelf& shelf : shelves)
                if (s.height <= shelf.height && shelf.x + s.width + padding <= pageWidth) {
                    fit = &shelf;
                    break;
                }
            if (!fit) {
                if (used + s.height + padding > maxPage) break;  // the page is full
                shelves.push_back({used, s.height, padding});
                used += s.height + padding;
                fit = &shelves.back();
            }
            out.rects[i] = {page, {fit->x, fit->y, s.width, s.height}};
            fit->x += s.width + padding;
            usedWidth = std::max(usedWidth, fit->x);
        }
        out.pages.push_back({usedWidth, used});
    }
    return out;
}

std::int64_t pixels(const PackedPages& p) {
    std::int64_t n = 0;
    for (const auto& page : p.pages) n += static_cast<std::int64_t>(page.width) * page.height;
    return n;
}

}  // namespace

std::optional<PackedPages> packRects(const std::vector<PackedPages::Size>& sizes, int maxPage, int padding,
                                     std::string* why) {
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const auto& s = sizes[i];
        if (s.width < 1 || s.height < 1 || s.width + 2 * padding > maxPage || s.height + 2 * padding > maxPage) {
            if (why)
                *why = "a sprite of " + std::to_string(s.width) + " x " + std::to_string(s.height) +
                       " pixels does not fit on a page of " + std::to_string(maxPage) + " x " +
                       std::to_string(maxPage) + " with " + std::to_string(padding) + " pixel of border";
            return std::nullopt;
        }
    }
    // Tallest first keeps shelves full; the index breaks ties so the order never depends on the sort.
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
        if (sizes[a].width != sizes[b].width) return sizes[a].width > sizes[b].width;
        return a < b;
    });

    // How well shelves fill depends on the page's width against the sprites' widths (trimmed
    // frames all differ), and no one width suits every atlas: every width from the widest sprite
    // up is tried, and the packing with the fewest pages (each page is a texture switch when
    // drawing), then the fewest pixels, wins. Packing runs only when an atlas is built, not on a
    // start from the cache.
    int widest = 1;
    for (const auto& s : sizes) widest = std::max(widest, s.width + 2 * padding);
    PackedPages best = shelve(sizes, order, widest, maxPage, padding);
    for (int width = widest + kWidthStep;; width += kWidthStep) {
        width = std::min(width, maxPage);
        PackedPages p = shelve(sizes, order, width, maxPage, padding);
        if (p.pages.size() < best.pages.size() || (p.pages.size() == best.pages.size() && pixels(p) < pixels(best)))
            best = std::move(p);
        if (width == maxPage) break;
    }
    return best;
}

}  // namespace engine::art
