#include "engine/physics/convex_pieces.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float turn(Vec2 o, Vec2 a, Vec2 b) { return cross(a - o, b - o); }

/// Drops repeated points and points where the outline goes straight on, until none is left.
void simplify(std::vector<Vec2>& p, float weld, float flat) {
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            const Vec2 prev = p[(i + p.size() - 1) % p.size()];
            const Vec2 next = p[(i + 1) % p.size()];
            const Vec2 d = next - p[i];
            const bool repeated = std::fabs(d.x) <= weld && std::fabs(d.y) <= weld;
            const float len = (p[i] - prev).length() * d.length();
            // Straight on, or a spike folding back on itself: either way the point adds no area.
            const bool straight = len > 0.0f && std::fabs(turn(prev, p[i], next)) <= flat * len;
            if (repeated || straight) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                --i;
            }
        }
    }
}

bool convex(const std::vector<Vec2>& p, float flat) {
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        if (turn(a, b, c) < -flat * (b - a).length() * (c - b).length()) return false;
    }
    return true;
}

bool inTriangle(Vec2 q, Vec2 a, Vec2 b, Vec2 c) {
    return turn(a, b, q) >= 0.0f && turn(b, c, q) >= 0.0f && turn(c, a, q) >= 0.0f;
}

using Piece = std::vector<int>;

std::vector<Piece> earClip(const std::vector<Vec2>& p) {
    std::vector<Piece> triangles;
    std::vector<int> ring(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) ring[i] = static_cast<int>(i);
    while (ring.size() > 3) {
        bool clipped = false;
        const std::size_t m = ring.size();
        for (std::size_t k = 0; k < m && !clipped; ++k) {
            const int i0 = ring[(k + m - 1) % m], i1 = ring[k], i2 = ring[(k + 1) % m];
            const Vec2 a = p[static_cast<std::size_t>(i0)], b = p[static_cast<std::size_t>(i1)],
                       c = p[static_cast<std::size_t>(i2)];
            if (turn(a, b, c) <= 0.0f) continue;  // a reflex corner is no ear
            bool empty = true;
            for (int j : ring) {
                const Vec2 q = p[static_cast<std::size_t>(j)];
                if (j == i0 || j == i1 || j == i2 || q == a || q == b || q == c) continue;
                if (inTriangle(q, a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            triangles.push_back({i0, i1, i2});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
            clipped = true;
        }
        if (!clipped) return triangles;  // the outline crosses itself
    }
    if (turn(p[static_cast<std::size_t>(ring[0])], p[static_cast<std::size_t>(ring[1])],
             p[static_cast<std::size_t>(ring[2])]) > 0.0f)
        triangles.push_back(ring);
    return triangles;
}

/// Joins two counter-clockwise pieces along an edge u->v of `a` that `b` has as v->u, or returns
/// an empty piece when they share no edge.
Piece joined(const Piece& a, const Piece& b) {
    const std::size_t na = a.size(), nb = b.size();
    for (std::size_t i = 0; i < na; ++i) {
        const int u = a[i], v = a[(i + 1) % na];
        for (std::size_t j = 0; j < nb; ++j) {
            if (b[j] != v || b[(j + 1) % nb] != u) continue;
            Piece out;
            for (std::size_t k = 0; k < na; ++k) out.push_back(a[(i + 1 + k) % na]);  // v ... u
            for (std::size_t k = 2; k < nb; ++k) out.push_back(b[(j + k) % nb]);      // after u, before v
            return out;
        }
    }
    return {};
}

}  // namespace

float signedArea2(const std::vector<Vec2>& polygon) {
    float area = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) area += cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    return area;
}

std::vector<std::vector<Vec2>> convexPieces(std::vector<Vec2> outline, int maxVertices) {
    maxVertices = std::max(3, maxVertices);
    float extent = 0.0f;
    for (const Vec2& q : outline) extent = std::max({extent, std::fabs(q.x), std::fabs(q.y)});
    // Tolerances relative to the outline's size, so that the same shape splits the same at any scale.
    const float weld = 1e-6f * std::max(1.0f, extent);
    constexpr float kFlat = 1e-6f;  // sine of the smallest angle counted as a corner
    simplify(outline, weld, kFlat);
    if (outline.size() < 3) return {};
    const float area = signedArea2(outline);
    if (std::fabs(area) <= weld * weld) return {};
    if (area < 0.0f) std::reverse(outline.begin(), outline.end());
    if (convex(outline, kFlat) && static_cast<int>(outline.size()) <= maxVertices) return {outline};

    std::vector<Piece> pieces = earClip(outline);
    auto toPoints = [&](const Piece& piece) {
        std::vector<Vec2> pts;
        for (int i : piece) pts.push_back(outline[static_cast<std::size_t>(i)]);
        return pts;
    };
    // Merge neighbours while the union stays convex and small: fewer pieces, fewer inner seams
    // for bodies to catch on.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < pieces.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                if (static_cast<int>(pieces[i].size() + pieces[j].size()) - 2 > maxVertices) continue;
                Piece both = joined(pieces[i], pieces[j]);
                if (both.empty() || !convex(toPoints(both), kFlat)) continue;
                pieces[i] = std::move(both);
                pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
    }
    std::vector<std::vector<Vec2>> out;
    for (const Piece& piece : pieces) out.push_back(toPoints(piece));
    return out;
}

}  // namespace engine
