#include "engine/art/art_render.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine::art {

namespace {

constexpr float kTwoPi = 2.0f * kPi;
constexpr float kTolerance = 0.1f;  // pixels a flattened curve may stray from the true one
constexpr int kMaxSegments = 512;

// Segments for an arc of `sweep` radians and `radius` pixels so that no chord strays further
// than the tolerance.
int segmentsFor(float radius, float sweep) {
    if (!(radius > kTolerance)) return 3;
    const float step = 2.0f * std::acos(1.0f - kTolerance / radius);
    const float n = std::ceil(std::fabs(sweep) / std::max(step, 1e-3f));
    return std::clamp(static_cast<int>(n), 3, kMaxSegments);
}

// Corners a little outside the curve, by the factor that gives each slice of the polygon the
// area of its slice of the disc: sides cut in as much as corners stick out, so a disc's coverage
// adds up to pi r^2 instead of falling short of it.
float areaFactor(float step) {
    step = std::fabs(step);
    return step > 1e-4f ? std::sqrt(step / std::sin(step)) : 1.0f;
}

// Full turns use a multiple of four segments, so that a circle is the same on its left and right,
// top and bottom.
int fullTurnSegments(float radius) { return (segmentsFor(radius, kTwoPi) + 3) / 4 * 4; }

float scaleOf(const Affine2& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

float signedArea(const Contour& c) {
    double s = 0;
    for (std::size_t i = 0, n = c.size(); i < n; ++i) {
        const Vec2 p = c[i], q = c[(i + 1) % n];
        s += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return static_cast<float>(s * 0.5);
}

// Every outline the same way round, so that overlapping pieces of one part add up to their union.
void orient(Contour& c) {
    if (signedArea(c) < 0) std::reverse(c.begin(), c.end());
}

// `pixelsPerUnit` converts the radius to pixels for the segment count, when the points are laid
// out in canvas units and only mapped to pixels afterwards.
void arcPoints(Contour& out, Vec2 centre, float radius, float from, float to, float pixelsPerUnit = 1.0f) {
    const int n = segmentsFor(radius * pixelsPerUnit, to - from);
    const float r = radius * areaFactor((to - from) / static_cast<float>(n));
    for (int i = 0; i <= n; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(n);
        out.push_back(centre + Vec2{std::cos(a), std::sin(a)} * r);
    }
}

// The hull of two discs: a segment with round ends that tapers from `ra` at `a` to `rb` at `b`.
Contour capsule(Vec2 a, float ra, Vec2 b, float rb) {
    Contour c;
    ra = std::max(ra, 0.0f);
    rb = std::max(rb, 0.0f);
    const Vec2 ab = b - a;
    const float d = ab.length();
    if (d + std::min(ra, rb) <= std::max(ra, rb) + 1e-4f) {
        const Vec2 centre = ra >= rb ? a : b;
        const float r = std::max(ra, rb);
        const int n = fullTurnSegments(r);
        const float k = r * areaFactor(kTwoPi / static_cast<float>(n));
        for (int i = 0; i < n; ++i) {
            const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(n);
            c.push_back(centre + Vec2{std::cos(a), std::sin(a)} * k);
        }
        return c;
    }
    const float theta = std::atan2(ab.y, ab.x);
    const float phi = std::acos(std::clamp((ra - rb) / d, -1.0f, 1.0f));
    if (rb > 0) arcPoints(c, b, rb, theta - phi, theta + phi);
    else c.push_back(b);
    if (ra > 0) arcPoints(c, a, ra, theta + phi, theta + kTwoPi - phi);
    else c.push_back(a);
    return c;
}

Vec2 mix(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

// A closed curve through every point (centripetal Catmull-Rom: no loops or cusps where points bunch up).
Contour smoothThrough(const Contour& pts) {
    Contour out;
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 p0 = pts[(i + n - 1) % n], p1 = pts[i], p2 = pts[(i + 1) % n], p3 = pts[(i + 2) % n];
        const auto knot = [](Vec2 a, Vec2 b) { return std::max(std::sqrt((b - a).length()), 1e-3f); };
        const float t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
        const int steps = std::clamp(static_cast<int>(std::ceil((p2 - p1).length() / 2.0f)), 2, 48);
        for (int s = 0; s < steps; ++s) {
            const float t = t1 + (t2 - t1) * static_cast<float>(s) / static_cast<float>(steps);
            const Vec2 a1 = mix(p0, p1, (t - t0) / (t1 - t0));
            const Vec2 a2 = mix(p1, p2, (t - t1) / (t2 - t1));
            const Vec2 a3 = mix(p2, p3, (t - t2) / (t3 - t2));
            const Vec2 b1 = mix(a1, a2, (t - t0) / (t2 - t0));
            const Vec2 b2 = mix(a2, a3, (t - t1) / (t3 - t1));
            out.push_back(mix(b1, b2, (t - t1) / (t2 - t1)));
        }
    }
    return out;
}

Vec2 bezier(const std::vector<Vec2>& c, float t) {
    const float u = 1.0f - t;
    if (c.size() == 3) return c[0] * (u * u) + c[1] * (2 * u * t) + c[2] * (t * t);
    return c[0] * (u * u * u) + c[1] * (3 * u * u * t) + c[2] * (3 * u * t * t) + c[3] * (t * t * t);
}

}  // namespace

std::vector<Affine2> poseBones(const Rig& rig, const Pose& pose) {
    std::vector<Affine2> world(rig.bones.size());
    for (std::size_t i = 0; i < rig.bones.size(); ++i) {
        const Bone& bone = rig.bones[i];
        const BonePose bp = i < pose.bones.size() ? pose.bones[i] : BonePose{};
        // Each bone turns and scales about its joint; a child's joint sits where the parent's
        // rest coordinates put it and moves with the parent.
        const Vec2 parentJoint = bone.parent >= 0 ? rig.bones[static_cast<std::size_t>(bone.parent)].at : Vec2{};
        const Affine2 local = Affine2::trs(bone.at - parentJoint + bp.offset, bp.angle, bp.scale);
        world[i] = bone.parent >= 0 ? world[static_cast<std::size_t>(bone.parent)] * local : local;
    }
    // From "about the joint" to "from rest coordinates", once every child has been composed.
    for (std::size_t i = 0; i < rig.bones.size(); ++i)
        world[i] = world[i] * Affine2::trs(Vec2{} - rig.bones[i].at, 0.0f, {1.0f, 1.0f});
    return world;
}

Affine2 canvasTransform(const Canvas& canvas) {
    const float w = static_cast<float>(canvas.pixelWidth()), h = static_cast<float>(canvas.pixelHeight());
    const float ppu = canvas.pixelsPerUnit;
    return {ppu, 0.0f, 0.0f, -ppu, canvas.pivot.x * w, (1.0f - canvas.pivot.y) * h};
}

std::vector<Contour> partOutline(const Part& part, const std::vector<Affine2>& toPixels,
                                 const std::vector<float>& vars) {
    std::vector<Contour> out;
    if (toPixels.empty()) return out;
    const auto matrixOf = [&](int bone) -> const Affine2& {
        const std::size_t b = static_cast<std::size_t>(bone < 0 ? part.bone : bone);
        return toPixels[std::min(b, toPixels.size() - 1)];
    };
    const float scale = scaleOf(matrixOf(-1));
    const auto map = [&](const Point& p) { return matrixOf(p.bone).apply({p.x.eval(vars), p.y.eval(vars)}); };
    // Shapes placed by a centre move with the bone the centre names (the part's bone by default).
    const Affine2& cm = matrixOf(part.at.bone);
    const auto centred = [&](Contour pts) {
        for (Vec2& p : pts) p = cm.apply(p);
        orient(pts);
        out.push_back(std::move(pts));
    };
    const Vec2 at{part.at.x.eval(vars), part.at.y.eval(vars)};
    switch (part.type) {
        case ShapeType::Circle:
        case ShapeType::Ellipse: {
            const float rx = std::fabs(part.radius.eval(vars));
            const float ry = part.type == ShapeType::Circle ? rx : std::fabs(part.radiusY.eval(vars));
            const float rot = part.rotation.eval(vars) * kDegToRad;
            const int n = fullTurnSegments(std::max(rx, ry) * scale);
            const float k = areaFactor(kTwoPi / static_cast<float>(n));
            Contour pts;
            for (int i = 0; i < n; ++i) {
                const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(n);
                const Vec2 e{std::cos(a) * rx * k, std::sin(a) * ry * k};
                pts.push_back(
                    at + Vec2{e.x * std::cos(rot) - e.y * std::sin(rot), e.x * std::sin(rot) + e.y * std::cos(rot)});
            }
            centred(std::move(pts));
            break;
        }
        case ShapeType::Rect: {
            const float hw = std::fabs(part.sizeX.eval(vars)) * 0.5f, hh = std::fabs(part.sizeY.eval(vars)) * 0.5f;
            const float r = std::clamp(part.corner.eval(vars), 0.0f, std::min(hw, hh));
            const float rot = part.rotation.eval(vars) * kDegToRad;
            Contour pts;
            const Vec2 corners[4] = {{hw - r, hh - r}, {-hw + r, hh - r}, {-hw + r, -hh + r}, {hw - r, -hh + r}};
            for (int k = 0; k < 4; ++k) {
                if (r > 0)
                    arcPoints(pts, corners[k], r, kPi * 0.5f * static_cast<float>(k),
                              kPi * 0.5f * static_cast<float>(k + 1), scale);
                else pts.push_back(corners[k]);
            }
            for (Vec2& p : pts)
                p = at + Vec2{p.x * std::cos(rot) - p.y * std::sin(rot), p.x * std::sin(rot) + p.y * std::cos(rot)};
            centred(std::move(pts));
            break;
        }
        case ShapeType::Polygon: {
            Contour pts;
            for (const Point& p : part.points) pts.push_back(map(p));
            if (part.smooth) pts = smoothThrough(pts);
            orient(pts);
            out.push_back(std::move(pts));
            break;
        }
        case ShapeType::Limb: {
            if (part.points.size() < 2) break;
            out.push_back(capsule(map(part.points[0]), std::fabs(part.widthFrom.eval(vars)) * 0.5f * scale,
                                  map(part.points[1]), std::fabs(part.widthTo.eval(vars)) * 0.5f * scale));
            orient(out.back());
            break;
        }
        case ShapeType::Curve: {
            std::vector<Vec2> c;
            for (const Point& p : part.points) c.push_back(map(p));
            float polygon = 0;
            for (std::size_t i = 0; i + 1 < c.size(); ++i) polygon += (c[i + 1] - c[i]).length();
            const int n = std::clamp(static_cast<int>(std::ceil(polygon / 3.0f)), 4, 160);
            const float w0 = std::fabs(part.widthFrom.eval(vars)) * 0.5f * scale;
            const float w1 = std::fabs(part.widthTo.eval(vars)) * 0.5f * scale;
            Vec2 prev = bezier(c, 0.0f);
            float prevR = w0;
            for (int i = 1; i <= n; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(n);
                const Vec2 p = bezier(c, t);
                const float r = w0 + (w1 - w0) * t;
                out.push_back(capsule(prev, prevR, p, r));
                orient(out.back());
                prev = p;
                prevR = r;
            }
            break;
        }
        case ShapeType::Arc: {
            const float radius = std::fabs(part.radius.eval(vars));
            const float a0 = part.angleFrom.eval(vars) * kDegToRad, a1 = part.angleTo.eval(vars) * kDegToRad;
            const float width = std::clamp(part.width.eval(vars), 0.0f, radius);
            const float taper = clamp01(part.taper.eval(vars));
            if (a0 == a1 || width <= 0) break;
            const int n = segmentsFor(radius * scale, a1 - a0);
            const float k = areaFactor((a1 - a0) / static_cast<float>(n));
            Contour pts;
            for (int i = 0; i <= n; ++i) {
                const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
                pts.push_back(at + Vec2{std::cos(a), std::sin(a)} * (radius * k));
            }
            for (int i = n; i >= 0; --i) {
                const float u = static_cast<float>(i) / static_cast<float>(n);
                const float a = a0 + (a1 - a0) * u;
                const float w = width * (1.0f - taper + taper * std::sin(kPi * u));
                pts.push_back(at + Vec2{std::cos(a), std::sin(a)} * ((radius - w) * k));
            }
            centred(std::move(pts));
            break;
        }
    }
    return out;
}

namespace {

Premul premulLerp(const Premul& a, const Premul& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The gradient's colour at a point in the part's rest coordinates; stops blend premultiplied, so
// a fade to transparent does not pass through a dark fringe.
Premul gradientAt(const Gradient& g, Vec2 p) {
    float t = 0;
    if (g.type == GradientType::Linear) {
        const Vec2 d = g.to - g.from;
        t = ((p.x - g.from.x) * d.x + (p.y - g.from.y) * d.y) / d.lengthSquared();
    } else {
        t = (p - g.from).length() / g.radius;
    }
    t = clamp01(t);
    const auto& s = g.stops;
    if (t <= s.front().at) return premultiply(s.front().color);
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
        if (t <= s[i + 1].at) {
            const float span = s[i + 1].at - s[i].at;
            const float u = span > 0 ? (t - s[i].at) / span : 1.0f;
            return premulLerp(premultiply(s[i].color), premultiply(s[i + 1].color), u);
        }
    return premultiply(s.back().color);
}

}  // namespace

std::vector<std::uint32_t> drawSprite(const Rig& rig, const Pose& pose, const Canvas& canvas) {
    const int w = canvas.pixelWidth(), h = canvas.pixelHeight();
    Picture picture(w, h);
    const Affine2 toCanvas = canvasTransform(canvas);
    std::vector<Affine2> toPixels = poseBones(rig, pose);
    for (Affine2& m : toPixels) m = toCanvas * m;

    // Fading and reordering pass down the hierarchy: an arm moved behind the body takes its hand.
    std::vector<float> alpha(rig.bones.size(), 1.0f), z(rig.bones.size(), 0.0f);
    for (std::size_t i = 0; i < rig.bones.size(); ++i) {
        const BonePose bp = i < pose.bones.size() ? pose.bones[i] : BonePose{};
        const int parent = rig.bones[i].parent;
        alpha[i] = bp.alpha * (parent >= 0 ? alpha[static_cast<std::size_t>(parent)] : 1.0f);
        z[i] = bp.z + (parent >= 0 ? z[static_cast<std::size_t>(parent)] : 0.0f);
    }
    std::vector<std::size_t> order(rig.parts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto depth = [&](std::size_t i) {
        const Part& p = rig.parts[i];
        return p.z + z[static_cast<std::size_t>(p.bone)];
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return depth(a) < depth(b); });

    for (std::size_t index : order) {
        const Part& part = rig.parts[index];
        const float a = clamp01(part.alpha.eval(pose.vars)) * alpha[static_cast<std::size_t>(part.bone)];
        if (a <= 0.0f) continue;
        const Coverage coverage = rasterize(partOutline(part, toPixels, pose.vars), w, h);
        if (coverage.values.empty()) continue;
        if (part.blend == Blend::Erase) {
            picture.erase(coverage, a);
        } else if (part.gradient.type != GradientType::None && part.gradient.stops.size() >= 2) {
            const Affine2 back = toPixels[static_cast<std::size_t>(part.bone)].inverse();
            picture.paint(
                coverage,
                [&](float x, float y) {
                    return gradientAt(part.gradient, back.apply({x, y}));
                },
                a);
        } else {
            picture.paint(coverage, part.fill, a);
        }
    }
    return picture.argb();
}

}  // namespace engine::art
