/*
 * Turns closed outlines into per-pixel coverage and composites colours through that coverage onto
 * a picture. Rasterizing sweeps sample lines down the shape, finds the filled spans by nonzero
 * winding and adds up the exact horizontal length of each span in each pixel, so edges are smooth.
 * The coverage holds just the shape's bounding rectangle, in picture coordinates, and can be used
 * to paint or to erase. The picture stays premultiplied while layers build up, and the order of
 * calls matters, since each one works on what is already there. Conversion to straight alpha comes
 * at the end, on export.
 */
#include "engine/art/rasterizer.h"

#include <algorithm>
#include <cmath>

namespace engine::art {

// Takes picture coordinates; a pixel outside the stored rectangle counts as uncovered.
float Coverage::at(int px, int py) const {
    if (px < x || py < y || px >= x + width || py >= y + height) return 0.0f;
    return values[static_cast<std::size_t>(py - y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(px - x)];
}

namespace {

// One non-horizontal side of a contour, turned so that it runs down the picture; `dir` keeps the
// way it was drawn, which winding needs.
struct Edge {
    double x0, y0, x1, y1;  ///< y0 < y1.
    int dir;                ///< +1 downwards, -1 upwards.
};

// Where a sample line meets an edge, with x measured from the coverage rectangle's left side.
struct Crossing {
    double x;
    int dir;
};

// Adds `weight` x the length of [xa, xb) inside each pixel of a row: the partial pixels at the
// ends directly, the whole ones between through a running sum (`ramp`), so long spans cost O(1).
void addSpan(double xa, double xb, float weight, int width, std::vector<float>& row, std::vector<float>& ramp) {
    // Clamping keeps the indices in range and drops parts of the shape to the left or right of the
    // rectangle.
    xa = std::clamp(xa, 0.0, static_cast<double>(width));
    xb = std::clamp(xb, 0.0, static_cast<double>(width));
    if (xb <= xa) return;
    const int ia = static_cast<int>(std::floor(xa));
    const int ib = static_cast<int>(std::floor(xb));
    // Both ends in one pixel: only the width between them counts, and the ramp is not needed.
    if (ia == ib) {
        row[static_cast<std::size_t>(ia)] += static_cast<float>(xb - xa) * weight;
        return;
    }
    // A span from 1.25 to 4.5 adds 0.75 of the weight to pixel 1 and 0.5 to pixel 4; the ramp goes
    // up at 2 and down at 4, giving pixels 2 and 3 the full weight. With neighbouring end pixels,
    // the two ramp steps cancel.
    row[static_cast<std::size_t>(ia)] += static_cast<float>(ia + 1 - xa) * weight;
    ramp[static_cast<std::size_t>(ia + 1)] += weight;
    ramp[static_cast<std::size_t>(ib)] -= weight;
    // A span reaching the right border has ib equal to width, where no pixel is left to fill. The
    // ramp step above may still land there, which is why the buffers are longer than the row.
    if (ib < width) row[static_cast<std::size_t>(ib)] += static_cast<float>(xb - ib) * weight;
}

}  // namespace

// Coordinates are pixels with y down, and each contour is closed from its last point back to its
// first. Nothing to fill, or a shape wholly outside the picture, gives back the coverage as
// constructed.
Coverage rasterize(const std::vector<Contour>& contours, int width, int height) {
    Coverage out;
    std::vector<Edge> edges;
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
    for (const Contour& c : contours) {
        const std::size_t n = c.size();
        if (n < 3) continue;
        for (std::size_t i = 0; i < n; ++i) {
            const Vec2 p = c[i], q = c[(i + 1) % n];
            // A non-finite point is kept out of the bounds, which are cast to int below, and both
            // sides that meet at it are dropped.
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
            minX = std::min(minX, static_cast<double>(p.x));
            maxX = std::max(maxX, static_cast<double>(p.x));
            minY = std::min(minY, static_cast<double>(p.y));
            maxY = std::max(maxY, static_cast<double>(p.y));
            // A level side has no height to interpolate over and would divide by zero later. Its
            // start has already widened the bounds, and its end does so as the next side's start.
            if (p.y == q.y || !std::isfinite(q.x) || !std::isfinite(q.y)) continue;
            if (p.y < q.y) edges.push_back({p.x, p.y, q.x, q.y, 1});
            else edges.push_back({q.x, q.y, p.x, p.y, -1});
        }
    }
    if (edges.empty()) return out;
    // The bounds are cut to the picture. With x from 2.3 to 5.6 in a picture 100 wide, x0 is 2 and
    // x1 is 7, so columns 2 to 6 are stored.
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(width, static_cast<int>(std::ceil(maxX)) + 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(height, static_cast<int>(std::ceil(maxY)) + 1);
    if (x1 <= x0 || y1 <= y0) return out;
    out.x = x0;
    out.y = y0;
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.values.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0.0f);

    // With edges ordered by their top, `next` only has to move forward as the sample lines
    // descend.
    std::sort(edges.begin(), edges.end(),
              [](const Edge& a, const Edge& b) { return a.y0 != b.y0 ? a.y0 < b.y0 : a.x0 < b.x0; });
    std::vector<std::size_t> active;
    std::size_t next = 0;
    std::vector<Crossing> crossings;
    // Spans are found in picture x and kept relative to the rectangle's left edge.
    std::vector<float> row(static_cast<std::size_t>(out.width) + 2), ramp(static_cast<std::size_t>(out.width) + 2);
    // A pixel covered on every sample line of its row adds up to 1.
    const float weight = 1.0f / kSubSamples;
    for (int py = y0; py < y1; ++py) {
        std::fill(row.begin(), row.end(), 0.0f);
        std::fill(ramp.begin(), ramp.end(), 0.0f);
        for (int s = 0; s < kSubSamples; ++s) {
            // Lines run through the middle of equal strips: if there were 4 of them, row 10 would
            // be sampled at 10.125, 10.375, 10.625 and 10.875.
            const double ys = py + (s + 0.5) / kSubSamples;
            while (next < edges.size() && edges[next].y0 <= ys) active.push_back(next++);
            // An edge counts from its top up to but not including its bottom, so where two edges
            // join end to end exactly on a sample line, the crossing is counted once.
            std::erase_if(active, [&](std::size_t e) { return edges[e].y1 <= ys; });
            crossings.clear();
            for (std::size_t e : active) {
                const Edge& ed = edges[e];
                if (ys < ed.y0) continue;
                const double t = (ys - ed.y0) / (ed.y1 - ed.y0);
                crossings.push_back({ed.x0 + (ed.x1 - ed.x0) * t - x0, ed.dir});
            }
            std::sort(crossings.begin(), crossings.end(),
                      [](const Crossing& a, const Crossing& b) { return a.x != b.x ? a.x < b.x : a.dir < b.dir; });
            // A span opens when the winding leaves zero and closes when it returns. Directions +1,
            // +1, -1, -1 at 2, 4, 6 and 8 fill 2 to 8 as one; +1, -1, +1, -1 leave a hole from 4
            // to 6. Overlaps wound the same way are therefore not counted twice.
            int winding = 0;
            double start = 0;
            for (const Crossing& c : crossings) {
                const int before = winding;
                winding += c.dir;
                if (before == 0 && winding != 0) start = c.x;
                else if (before != 0 && winding == 0) addSpan(start, c.x, weight, out.width, row, ramp);
            }
        }
        float running = 0.0f;
        float* dst = &out.values[static_cast<std::size_t>(py - y0) * static_cast<std::size_t>(out.width)];
        for (int ix = 0; ix < out.width; ++ix) {
            // The sum starts afresh on each row and turns the ramp's steps into the weight of the
            // whole pixels; the clamp absorbs rounding.
            running += ramp[static_cast<std::size_t>(ix)];
            dst[ix] = std::clamp(row[static_cast<std::size_t>(ix)] + running, 0.0f, 1.0f);
        }
    }
    return out;
}

// Channels are clamped before scaling, so none of them ends up above the alpha.
Premul premultiply(Color c) {
    const float a = clamp01(c.a);
    return {clamp01(c.r) * a, clamp01(c.g) * a, clamp01(c.b) * a, a};
}

// The pixel store is sized from the clamped members, so both must be declared before it in the
// class.
Picture::Picture(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}

// Source-over in premultiplied form; `colour` must return premultiplied values. It is called at
// pixel centres in picture coordinates, and only for covered pixels inside the picture.
void Picture::paint(const Coverage& coverage, const std::function<Premul(float, float)>& colour, float alpha) {
    alpha = clamp01(alpha);
    if (alpha <= 0.0f) return;
    for (int j = 0; j < coverage.height; ++j) {
        const int py = coverage.y + j;
        if (py < 0 || py >= height_) continue;
        for (int i = 0; i < coverage.width; ++i) {
            const int px = coverage.x + i;
            const float c = coverage.values[static_cast<std::size_t>(j) * static_cast<std::size_t>(coverage.width) +
                                            static_cast<std::size_t>(i)];
            if (c <= 0.0f || px < 0 || px >= width_) continue;
            const Premul src = colour(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f);
            // Coverage and alpha scale the source together: an opaque colour at coverage 0.5 and
            // alpha 0.5 contributes a quarter and keeps 0.75 of what was there.
            const float k = c * alpha;
            Premul& d =
                pixels_[static_cast<std::size_t>(py) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(px)];
            const float keep = 1.0f - src.a * k;
            d.r = src.r * k + d.r * keep;
            d.g = src.g * k + d.g * keep;
            d.b = src.b * k + d.b * keep;
            d.a = src.a * k + d.a * keep;
        }
    }
}

// A flat colour is premultiplied once, and the function handed on ignores the position.
void Picture::paint(const Coverage& coverage, Color colour, float alpha) {
    const Premul p = premultiply(colour);
    paint(
        coverage, [p](float, float) { return p; }, alpha);
}

// Fades what has been painted so far; later layers are unaffected. All four channels shrink by the
// same factor, so what remains keeps its hue.
void Picture::erase(const Coverage& coverage, float alpha) {
    alpha = clamp01(alpha);
    for (int j = 0; j < coverage.height; ++j) {
        const int py = coverage.y + j;
        if (py < 0 || py >= height_) continue;
        for (int i = 0; i < coverage.width; ++i) {
            const int px = coverage.x + i;
            if (px < 0 || px >= width_) continue;
            const float keep =
                1.0f - alpha * coverage.values[static_cast<std::size_t>(j) * static_cast<std::size_t>(coverage.width) +
                                               static_cast<std::size_t>(i)];
            Premul& d =
                pixels_[static_cast<std::size_t>(py) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(px)];
            d.r *= keep;
            d.g *= keep;
            d.b *= keep;
            d.a *= keep;
        }
    }
}

Premul Picture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

std::vector<std::uint32_t> Picture::argb() const {
    std::vector<std::uint32_t> out(pixels_.size(), 0u);
    const auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Premul& p = pixels_[i];
        const std::uint32_t a = byte(p.a);
        // Alpha that rounds to zero leaves the pixel fully zero, and this also keeps the division
        // below away from zero.
        if (a == 0) continue;
        // Back to straight alpha for the textures; the premultiplied value over the true alpha
        // (not the rounded byte) keeps edge pixels their exact colour.
        const float inv = 1.0f / p.a;
        // Premultiplied red 0.25 at alpha 0.5 comes back as 0.5, stored as 128.
        out[i] = a << 24 | byte(p.r * inv) << 16 | byte(p.g * inv) << 8 | byte(p.b * inv);
    }
    return out;
}

}  // namespace engine::art
