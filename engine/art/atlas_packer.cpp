#include "engine/art/atlas_packer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine::art {

namespace {

int powerOfTwoAtLeast(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

struct Shelf {
    int y = 0, height = 0, x = 0;
};

}  // namespace

std::optional<PackedPages> packRects(const std::vector<PackedPages::Size>& sizes, int maxPage, int padding,
                                     std::string* why) {
    PackedPages out;
    out.rects.resize(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const auto& s = sizes[i];
        if (s.width < 1 || s.height < 1 || s.width + 2 * padding > maxPage || s.height + 2 * padding > maxPage) {
            if (why)
                *why = "a sprite of " + std::to_string(s.width) + " x " + std::to_string(s.height) +
                       " pixels does not fit on a page of " + std::to_string(maxPage) + " x " + std::to_string(maxPage) +
                       " with " + std::to_string(padding) + " pixel of border";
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

    std::size_t next = 0;
    while (next < order.size()) {
        // A page about as wide as the square that would hold what is left, so small atlases get
        // small pages and big ones fill their pages.
        double area = 0;
        int widest = 0;
        for (std::size_t k = next; k < order.size(); ++k) {
            const auto& s = sizes[order[k]];
            area += static_cast<double>(s.width + padding) * (s.height + padding);
            widest = std::max(widest, s.width + 2 * padding);
        }
        const int side = static_cast<int>(std::ceil(std::sqrt(area))) + padding;
        const int pageWidth = std::min(maxPage, powerOfTwoAtLeast(std::max(widest, side)));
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

}  // namespace engine::art
