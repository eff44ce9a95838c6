#pragma once
// The game's art as readable definitions. No picture file is drawn by hand: every sprite is made
// from shapes, and a character is a rig of bones whose shapes follow the bones, so an animation is
// a list of poses over time rather than a stack of drawn frames. The rasterizer (art_render.h)
// turns a posed rig into pixels, the packer puts them on texture pages, and ArtLibrary
// (art_library.h) keeps the result in a cache between runs.
//
// One file per atlas: content/art/<atlas>.json (a subfolder gives "<folder>/<atlas>"). JSON with
// comments, like all content; unknown keys are errors. Coordinates are world units with y up and
// the sprite's pivot at (0, 0); angles are degrees, counter-clockwise.
//
//   {
//     "palette": { "ink": "#0c0d14", "glow": "#9fe8ffcc" },      // names for colours
//     "fps": 10,                                                 // default frame rate of animations
//     "canvas": { "size": [3, 2.6], "pixelsPerUnit": 128, "pivot": [0.5, 0] },
//     "rigs": {
//       "hero": {
//         "bones": [ { "name": "hips", "at": [0, 0.95] },
//                    { "name": "thigh", "parent": "hips", "at": [0.03, 0.95], "length": 0.43, "angle": -90 } ],
//         "vars": { "reach": 0 },
//         "parts": [ { "type": "limb", "bone": "thigh", "width": [0.13, 0.1], "fill": "ink", "z": 10 } ],
//         "poses": { "stand": { "bones": { "thigh": 12 } },
//                    "step":  { "base": "stand", "bones": { "thigh": { "angle": -20, "offset": [0, 0.02] } } } } } },
//     "animations": {
//       "run": { "rig": "hero", "length": 0.6, "loop": true, "ease": "smooth",
//                "keys": [ [0, "stand"], [0.3, "step"], [0.45, { "base": "step", "bones": { "thigh": 5 } }, "linear"] ]
//                } },
//     "sprites": {
//       "pose":  { "rig": "hero", "pose": "step" },
//       "pause": { "canvas": { "size": [1, 1], "pivot": [0.5, 0.5] },
//                  "shapes": [ { "type": "rect", "at": [-0.2, 0], "size": [0.16, 0.6], "corner": 0.04 } ] } }
//   }
//
// Sprite names. A static sprite is "<atlas>/<name>" ("hud/jump"). An animation is sampled into
// frames named "<atlas>/<animation>_<index>" from 0 ("player/run_3"): "frames" of them, or
// round(length x fps) when only a rate is given; a looping animation's frames are at
// i x length / frames (its end wraps to its start), another's at i x length / (frames - 1) and one
// more frame is added when the count comes from a rate, so that its last frame is its last key.
//
// Canvas: "size" in world units, "pixelsPerUnit", "pivot" (a fraction of the size from the bottom
// left, as sprites have it). The atlas's canvas is the default; an animation's or a sprite's
// "canvas" replaces the keys it names. Pixel sizes are rounded, 1 to 2046 each way.
//
// Bones: "name", "parent" (a bone listed earlier; none for a root), "at" (the joint, where the
// bone turns, in the rig's rest coordinates: all bones and parts are placed as the figure stands
// at rest), "length" and "angle" (the bone's tip at rest, length units from the joint in that
// direction; a limb part without end points runs from the joint to the tip).
// Vars: named numbers with their rest values; a part's "alpha" and the numbers of its shape (not
// its "z" or gradient) may be written "$name" and are then set by the poses (strike arcs sweep by
// animating their angles).
// Parts: drawn in order of "z" (then as listed); each is a shape on a bone ("bone", default the
// first), with "name" (for messages), "fill" (a palette name or "#RRGGBB[AA]", default white),
// "alpha" (0..1), "gradient", and "blend": "over" (default) or "erase" (cuts the shape out of what
// is drawn before it in the same sprite). Points are [x, y] in rest coordinates, or [x, y, "bone"]
// to follow another bone than the part's (a cloak's hem follows the cloak's last bone); a shape
// placed by a centre ("at") moves with the bone its centre names.
//   circle    "at", "radius"
//   ellipse   "at", "radius" (a number or [rx, ry]), "rotation"
//   rect      "at" (the centre), "size" [w, h], "corner" (radius of the rounded corners), "rotation"
//   polygon   "points" (3 or more), "smooth" (a closed curve through the points instead of straight sides)
//   limb      "from", "to" (default: the bone's joint and tip), "width" (a number or [at from, at to]):
//             a segment with round ends that tapers, for arms, legs and capsules
//   curve     "points" (3: quadratic, 4: cubic Bezier), "width" (a number or [at start, at end]):
//             a stroked curve, tapering when the widths differ (0 ends in a point)
//   arc       "at", "radius", "angles" [from, to], "width", "taper" (0..1, default 1): a band inside
//             the circle of "radius" from one angle to the other, "width" thick in the middle and
//             (1 - taper) x width at the ends: a crescent, for strike arcs
// Gradients: { "type": "linear", "from": [x, y], "to": [x, y], "stops": [[0, "ink"], [1, "#ffffff00"]] }
// or { "type": "radial", "at": [x, y], "radius": r, "stops": [...] }, in the part's bone's rest
// coordinates; stop positions rise from 0 to 1. The gradient replaces "fill"; "alpha" still applies.
//
// Poses: "bones" maps bone names to an angle, or to { "angle", "offset" [x, y], "scale" (a number
// or [sx, sy]), "alpha", "z" }: the bone turns by "angle" about its joint from its rest direction,
// moves by "offset" (in its parent's axes, which turn with the parent), scales its part of the
// figure about its joint, fades it (children included) and adds "z" to the draw order of its parts
// and its children's. "vars" sets vars.
// "base" names a pose of the same rig to start from; otherwise a pose starts from rest.
// Animations: "rig", "length" (seconds), "fps" or "frames", "loop", "ease" and "keys": [time, pose]
// or [time, pose, ease], times rising from 0 up to the length, a pose by name or written in place.
// Between keys every number is interpolated with the ease of the earlier key: "linear",
// "smooth" (slow at both ends), "in" (slow start), "out" (slow end) or "step" (holds); z holds;
// bones turn the shorter way round (more than half a turn between two keys needs a key between).
// After the last key a looping animation moves to its first pose at the length; another holds.
// Static sprites: "rig" with "pose" (a name or a pose in place; default rest), or "shapes" (parts
// without a rig), and "canvas".
//
// Trimming: "trim": true at the top of the file crops every sprite of the atlas to its visible
// pixels (alpha above 0) and a transparent pixel round them, so that empty canvas takes no
// texture memory. The sprite's pivot moves with the crop: a trimmed sprite covers the same world
// pixels as its whole canvas would, mirrored or not, only its rectangle is smaller (a sprite with
// nothing visible keeps one transparent pixel at its pivot). An animation or a sprite may say
// "trim": false (or true) for itself. Leave it off for atlases whose sprites are stretched to a
// rectangle (HUD images, the screen cover): the stretch would take the crop for the whole picture.
//
// Sharing: a run holds only the atlases its scene names (scene_art.h). "shared": true at the top of
// the file keeps an atlas loaded in every scene instead: the player's, the HUD's, the effects'
// that code spawns, the screens'.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"
#include "engine/core/math.h"

namespace engine::art {

/// Bump whenever a change to the reading, posing, rasterizing or packing changes any pixel or
/// rectangle: it keys the art cache.
inline constexpr int kRasterizerVersion = 3;

/// The folder of the definitions inside the content folder.
inline constexpr const char* kArtFolder = "art";

/// A number of a part: a constant, or the value of a rig var (var >= 0) that poses set.
struct Number {
    float value = 0.0f;
    int var = -1;
    float eval(const std::vector<float>& vars) const {
        return var >= 0 && static_cast<std::size_t>(var) < vars.size() ? vars[static_cast<std::size_t>(var)] : value;
    }
};

/// A point in rest coordinates that follows `bone` (-1: the bone of the part it belongs to).
struct Point {
    Number x, y;
    int bone = -1;
};

struct ColorStop {
    float at = 0.0f;  ///< 0..1 along the gradient.
    Color color;      ///< Straight (not premultiplied) alpha.
};

enum class GradientType { None, Linear, Radial };

struct Gradient {
    GradientType type = GradientType::None;
    Vec2 from, to;        ///< Linear: the line of 0 to 1. Radial: `from` is the centre.
    float radius = 0.0f;  ///< Radial only, world units.
    std::vector<ColorStop> stops;
};

enum class ShapeType { Circle, Ellipse, Rect, Polygon, Limb, Curve, Arc };
enum class Blend { Over, Erase };

/// One shape on one bone. Which members count depends on the type (see the format above).
struct Part {
    ShapeType type = ShapeType::Circle;
    std::string name;
    int bone = 0;
    float z = 0.0f;
    Color fill = Color::white();
    Number alpha{1.0f};
    Gradient gradient;
    Blend blend = Blend::Over;

    Point at;                     ///< circle, ellipse, rect, arc: the centre.
    Number radius, radiusY;       ///< circle, arc: radius; ellipse: radius and radiusY.
    Number sizeX, sizeY, corner;  ///< rect.
    Number rotation;              ///< ellipse, rect: degrees.
    std::vector<Point> points;    ///< polygon; curve (3 or 4); limb (from, to).
    bool smooth = false;          ///< polygon.
    Number widthFrom, widthTo;    ///< limb, curve: full widths at the two ends.
    Number angleFrom, angleTo;    ///< arc: degrees.
    Number width, taper{1.0f};    ///< arc.
};

struct Bone {
    std::string name;
    int parent = -1;      ///< Index of a bone listed earlier, or -1 for a root.
    Vec2 at;              ///< The joint, in rest coordinates.
    float length = 0.0f;  ///< With angle, the tip at rest.
    float angle = 0.0f;   ///< Degrees.
    Vec2 tip() const { return at + Vec2{std::cos(angle * kDegToRad), std::sin(angle * kDegToRad)} * length; }
};

/// How one bone differs from rest in a pose.
struct BonePose {
    float angle = 0.0f;  ///< Degrees, about the joint.
    Vec2 offset;         ///< World units, in the parent's axes (turning with the parent).
    Vec2 scale{1.0f, 1.0f};
    float alpha = 1.0f;
    float z = 0.0f;
};

/// A complete pose: every bone and every var of its rig.
struct Pose {
    std::vector<BonePose> bones;
    std::vector<float> vars;
};

struct Rig {
    std::string name;
    std::vector<Bone> bones;
    std::vector<std::string> varNames;
    std::vector<float> varRest;
    std::vector<Part> parts;
    std::map<std::string, Pose, std::less<>> poses;

    /// Every bone at rest and every var at its rest value.
    Pose rest() const;
    int boneIndex(std::string_view name) const;
};

struct Canvas {
    Vec2 size{1.0f, 1.0f};  ///< World units.
    float pixelsPerUnit = 100.0f;
    Vec2 pivot{0.5f, 0.5f};
    int pixelWidth() const;
    int pixelHeight() const;
};

enum class Ease { Linear, Smooth, In, Out, Step };

struct PoseKey {
    float time = 0.0f;  ///< Seconds.
    Pose pose;
    Ease ease = Ease::Linear;
};

struct Animation {
    std::string name;
    int rig = 0;
    float length = 1.0f;
    int frames = 1;
    bool loop = false;
    std::vector<PoseKey> keys;
    Canvas canvas;
    bool trim = false;  ///< Frames cropped to their visible pixels.

    /// Seconds from the start of the animation to frame `index`.
    float frameTime(int index) const;
    /// The pose at `time` seconds.
    Pose sample(float time) const;
};

struct StaticSprite {
    std::string name;
    int rig = 0;
    Pose pose;
    Canvas canvas;
    bool trim = false;  ///< Cropped to its visible pixels.
};

/// One atlas file, read. Entries with mistakes are left out of it.
struct AtlasDefinition {
    std::string name;     ///< "player": the first part of its sprites' names.
    std::string file;     ///< For messages.
    bool trim = false;    ///< The file's "trim": what its entries do unless they say otherwise.
    bool shared = false;  ///< The file's "shared": loaded for every scene (scene_art.h).
    std::vector<Rig> rigs;
    std::vector<Animation> animations;
    std::vector<StaticSprite> sprites;
};

/// One sprite to draw: a rig in a pose on a canvas.
struct FrameJob {
    std::string name;  ///< "player/run_3".
    const Rig* rig = nullptr;
    Pose pose;
    Canvas canvas;
    bool trim = false;  ///< Packed as its visible pixels only (trim.h).
};

/// Every sprite of `atlas` in a fixed order (static sprites by name, then each animation's frames),
/// with the rig, pose and canvas to draw it from. Points into `atlas`, which must outlive the jobs.
std::vector<FrameJob> frameJobs(const AtlasDefinition& atlas);

/// The sprite names `atlas` produces, in the order of frameJobs, without posing anything.
std::vector<std::string> spriteNames(const AtlasDefinition& atlas);

/// Reads a parsed atlas file. Mistakes go to `errors` with `file` and a JSON pointer, and the
/// entries they are in are left out.
AtlasDefinition readAtlas(const nlohmann::json& root, std::string atlasName, const std::string& file,
                          ContentErrors& errors);

/// Reads the text of an atlas file (syntax errors with line and column), then as readAtlas.
AtlasDefinition parseAtlas(const std::string& text, std::string atlasName, const std::string& file,
                           ContentErrors& errors);

/// An atlas file found in the art folder.
struct AtlasFile {
    std::string atlas;  ///< Its path below art/ without ".json": "player", "enemies/witch".
    std::filesystem::path path;
};

/// The atlas files below `contentDir`/art, sorted by atlas name; no art folder gives none. Files
/// there that are not ".json" are appended to `strays` when it is given.
std::vector<AtlasFile> findAtlasFiles(const std::filesystem::path& contentDir,
                                      std::vector<std::filesystem::path>* strays = nullptr);

}  // namespace engine::art
