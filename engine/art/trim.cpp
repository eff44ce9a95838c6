#include "engine/art/trim.h"

#include <algorithm>
#include <cmath>

namespace engine::art {

namespace {

// The pivot along one axis after the crop keeps `kept` of `whole` pixels starting `from` pixels
// after the canvas's start on that axis (from the left, or from the bottom). In double, so the
// pivot's place in pixels survives the division as closely as a float holds it.
float movedPivot(float pivot, int whole, int from, int kept) {
    if (from == 0 && kept == whole) return pivot;
    return static_cast<float>((static_cast<double>(pivot) * whole - from) / kept);
}

}  // namespace

TrimmedFrame trimFrame(const std::vector<std::uint32_t>& argb, int width, int height, Vec2 pivot) {
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = argb.data() + static_cast<std::ptrdiff_t>(y) * width;
        int first = 0;
        while (first < width && (row[first] >> 24) == 0) ++first;
        if (first == width) continue;
        int last = width - 1;
        while ((row[last] >> 24) == 0) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    PixelRect r;
    if (right < 0) {
        // Nothing shows: one transparent pixel where the pivot is, so the sprite stays where its
        // object is (its bounds, for culling and visibility, shrink to that point).
        const auto under = [](float at, int size) {
            return std::clamp(static_cast<int>(std::floor(at * static_cast<float>(size))), 0, size - 1);
        };
        r = {under(pivot.x, width), under(1.0f - pivot.y, height), 1, 1};
    } else {
        r.x = std::max(left - 1, 0);
        r.y = std::max(top - 1, 0);
        r.width = std::min(right + 2, width) - r.x;
        r.height = std::min(bottom + 2, height) - r.y;
    }
    return {r,
            {movedPivot(pivot.x, width, r.x, r.width), movedPivot(pivot.y, height, height - r.y - r.height, r.height)}};
}

std::vector<std::uint32_t> cropPixels(const std::vector<std::uint32_t>& argb, int width, const PixelRect& rect) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height));
    for (int y = 0; y < rect.height; ++y)
        std::copy_n(argb.begin() + static_cast<std::ptrdiff_t>(rect.y + y) * width + rect.x, rect.width,
                    out.begin() + static_cast<std::ptrdiff_t>(y) * rect.width);
    return out;
}

}  // namespace engine::art
