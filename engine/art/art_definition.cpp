/*
 * Turns the JSON definition of an atlas into rigs, animations and still sprites, and lists the
 * pictures to draw from them. Text goes through parseAtlas to readAtlas, where one AtlasReader
 * takes the file-wide defaults and the palette first, then the rigs, then the animations and
 * sprites that refer to rigs by index. Faults are added to a shared error list, with nested Scopes
 * naming the place; a rig, animation or sprite during whose reading an error was added is left out
 * while reading goes on, so one run reports as much as it can. A name that failed where it was
 * defined is remembered, so its uses add no further errors. Afterwards frameJobs samples the
 * animations into one pose per frame, and spriteNames gives the matching names in the same order.
 */
#include "engine/art/art_definition.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <system_error>

#include "engine/content/json_file.h"
#include "engine/content/json_reader.h"
#include "engine/reflect/field_codec.h"

namespace engine::art {

namespace fs = std::filesystem;
using nlohmann::json;
using Scope = JsonReader::Scope;

// ---------------------------------------------------------------------------------------------
// The model's own small rules.

Pose Rig::rest() const {
    // Bones start from the default BonePose and vars from their rest values. The lists follow the
    // order of the rig's own lists, and apply() indexes them by position without a check, so a
    // pose fits the rig it was made from and no other.
    Pose p;
    p.bones.resize(bones.size());
    p.vars = varRest;
    return p;
}

// A linear search that gives -1 for an unknown name. readBones calls it while the list is still
// growing, so at that point it finds just the bones listed earlier.
int Rig::boneIndex(std::string_view n) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == n) return static_cast<int>(i);
    return -1;
}

// Rounds to the nearest pixel, halves upwards for positive sizes: 1.5 units at 33 pixels per unit
// is 49.5, so 50 pixels. A tiny size can round to 0, which canvasFits refuses.
int Canvas::pixelWidth() const { return static_cast<int>(std::lround(size.x * pixelsPerUnit)); }
int Canvas::pixelHeight() const { return static_cast<int>(std::lround(size.y * pixelsPerUnit)); }

// A loop leaves out the frame at its end, since that would show the start again; an animation that
// plays once has frames at both ends. With a length of 1 and 4 frames, a loop is sampled at 0,
// 0.25, 0.5 and 0.75, the other at 0, 1/3, 2/3 and 1.
float Animation::frameTime(int index) const {
    // Also keeps the division by frames - 1 below from dividing by zero.
    if (frames <= 1) return 0.0f;
    const float step = loop ? length / static_cast<float>(frames) : length / static_cast<float>(frames - 1);
    return step * static_cast<float>(index);
}

namespace {

// Maps the share of time passed between two keys to the share of the way between their poses. At u
// = 0.25, Linear gives 0.25, Smooth 0.156, In 0.0625 and Out 0.4375.
float eased(Ease e, float u) {
    u = clamp01(u);
    switch (e) {
        case Ease::Linear: return u;
        case Ease::Smooth: return u * u * (3.0f - 2.0f * u);
        case Ease::In: return u * u;
        case Ease::Out: return 1.0f - (1.0f - u) * (1.0f - u);
        // The earlier pose holds for the whole stretch; the jump comes when sample() moves on to
        // the next pair of keys.
        case Ease::Step: return 0.0f;
    }
    return u;
}

// Mixes two poses, from `a` at u = 0 to `b` at u = 1. The result starts as a copy of `a`, so
// whatever the loops do not write, z above all, stays as in `a`. The lists are matched by index,
// so both poses should come from the same rig.
Pose blend(const Pose& a, const Pose& b, float u) {
    Pose out = a;
    for (std::size_t i = 0; i < out.bones.size() && i < b.bones.size(); ++i) {
        BonePose& o = out.bones[i];
        // The turned angle is not brought back into a fixed range: from 170 to -170 the difference
        // of -340 becomes 20, so halfway is 180 and the end is 190, which points the same way as
        // -170.
        const BonePose& q = b.bones[i];
        // Turns take the shorter way round: a limb swinging from 170 to -170 degrees moves 20, not
        // 340. A turn of more than half a circle between two keys needs a key in between.
        o.angle = a.bones[i].angle + std::remainder(q.angle - a.bones[i].angle, 360.0f) * u;
        o.offset = a.bones[i].offset + (q.offset - a.bones[i].offset) * u;
        o.scale = a.bones[i].scale + (q.scale - a.bones[i].scale) * u;
        o.alpha = a.bones[i].alpha + (q.alpha - a.bones[i].alpha) * u;
        // z orders parts: it holds until the next key rather than passing through other orders.
    }
    for (std::size_t i = 0; i < out.vars.size() && i < b.vars.size(); ++i)
        out.vars[i] = a.vars[i] + (b.vars[i] - a.vars[i]) * u;
    return out;
}

}  // namespace

// Finds the two keys around `time` and blends them with the ease of the earlier one. After the
// last key a loop blends back to the first pose, while an animation that plays once holds its last
// pose.
Pose Animation::sample(float time) const {
    if (keys.empty()) return {};
    // A first key later than 0 is held from the start, in a loop as well: the way back to it ends
    // at `length`, not at the key's own time in the next round.
    if (time <= keys.front().time) return keys.front().pose;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const PoseKey& k = keys[i];
        const PoseKey& next = keys[i + 1];
        // Earlier pairs have been passed, so k.time <= time here. The divisor is above 0 because
        // readAnimation accepts only strictly rising key times; two keys at one time would break
        // this.
        if (time < next.time) return blend(k.pose, next.pose, eased(k.ease, (time - k.time) / (next.time - k.time)));
    }
    const PoseKey& last = keys.back();
    // A last key placed right at the end leaves no time to blend back, and the division below
    // would be by zero, so its pose is held.
    if (!loop || length <= last.time) return last.pose;
    // The stretch from the last key to the end leads back to the first pose. With a length of 1
    // and the last key at 0.75, time 0.875 is halfway back.
    return blend(last.pose, keys.front().pose, eased(last.ease, (time - last.time) / (length - last.time)));
}

// One job per picture: the still sprites first, then the frames of the animations in turn. A job
// holds a pointer into atlas.rigs, so the atlas must outlive the jobs, and its rigs must not be
// added to, removed or moved meanwhile.
std::vector<FrameJob> frameJobs(const AtlasDefinition& atlas) {
    std::vector<FrameJob> jobs;
    for (const StaticSprite& s : atlas.sprites)
        jobs.push_back(
            {atlas.name + "/" + s.name, &atlas.rigs[static_cast<std::size_t>(s.rig)], s.pose, s.canvas, s.trim});
    // Poses are sampled here, so a job carries a finished pose and no time. An animation "hit" of
    // 3 frames in the atlas "fx" gives "fx/hit_0", "fx/hit_1" and "fx/hit_2".
    for (const Animation& a : atlas.animations)
        for (int i = 0; i < a.frames; ++i)
            jobs.push_back({atlas.name + "/" + a.name + "_" + std::to_string(i),
                            &atlas.rigs[static_cast<std::size_t>(a.rig)], a.sample(a.frameTime(i)), a.canvas, a.trim});
    return jobs;
}

// Walks the atlas as frameJobs does but samples nothing, so name i here belongs to job i there. A
// change to the order or the naming in one has to be made in the other too.
std::vector<std::string> spriteNames(const AtlasDefinition& atlas) {
    std::vector<std::string> names;
    for (const StaticSprite& s : atlas.sprites) names.push_back(atlas.name + "/" + s.name);
    for (const Animation& a : atlas.animations)
        for (int i = 0; i < a.frames; ++i) names.push_back(atlas.name + "/" + a.name + "_" + std::to_string(i));
    return names;
}

// ---------------------------------------------------------------------------------------------
// Reading.

namespace {

constexpr int kMaxCanvasPixels = 2046;  // a page is at most 2048 with a pixel of border each side
// Holds for a written "frames" and for a count worked out from length and rate. At 4 frames a
// second, 60 seconds give 240 frames as a loop, which passes, and 241 when played once, which is
// refused.
constexpr int kMaxFrames = 240;

// What a pose says about one bone; what it leaves out comes from its base.
struct BoneChange {
    // Optional, so that a written 0 can be told from a value left out: the first overwrites the
    // base, the second keeps it.
    std::optional<float> angle, alpha, z;
    std::optional<Vec2> offset, scale;
};

// A pose as written, before its base is looked up. Bones and vars are already indices into one
// rig, so the changes can be applied only to poses of that rig. An empty `base` means the rig's
// rest pose.
struct PoseChanges {
    std::string base;
    std::vector<std::pair<int, BoneChange>> bones;
    std::vector<std::pair<int, float>> vars;
};

// Reads one atlas. Its members hold what the file sets for all entries (palette, rate, canvas,
// trim) and the names that failed, so a reader serves one file; a second read would start with the
// leftovers of the first.
class AtlasReader {
public:
    explicit AtlasReader(JsonReader& ctx) : ctx_(ctx) {}

    // The order of the sections matters: parts look colours up in the palette, entries copy the
    // defaults, and animations and sprites need the finished rigs. The order of the keys in the
    // file plays no part.
    AtlasDefinition read(const json& root, std::string name) {
        AtlasDefinition atlas;
        atlas.name = std::move(name);
        atlas.file = ctx_.file();
        // A root of the wrong kind still gives an atlas with its name and file set, just without
        // content.
        if (!root.is_object()) {
            codec::expected(ctx_, "an object with \"rigs\", \"animations\" and \"sprites\"", root);
            return atlas;
        }
        ctx_.refuseUnknownKeys(root, {"palette", "fps", "canvas", "trim", "shared", "rigs", "animations", "sprites"},
                               "an atlas");
        if (auto it = root.find("palette"); it != root.end()) readPalette(*it);
        if (auto it = root.find("shared"); it != root.end()) {
            Scope at(ctx_, "shared");
            codec::decode(*it, atlas.shared, ctx_);
        }
        readTrim(root, trim_);
        atlas.trim = trim_;
        if (auto it = root.find("fps"); it != root.end()) {
            Scope at(ctx_, "fps");
            float fps = 0;
            if (codec::decode(*it, fps, ctx_)) {
                // After a rate out of range fps_ stays 0, which readAnimation takes as no rate
                // given.
                if (fps > 0 && fps <= 120) fps_ = fps;
                else ctx_.error("a frame rate is above 0 and at most 120 frames a second");
            }
        }
        if (auto it = root.find("canvas"); it != root.end()) {
            Scope at(ctx_, "canvas");
            // With `true` the pixel size is not checked yet: an atlas may give just a
            // "pixelsPerUnit" and leave the "size" to its entries.
            readCanvas(*it, canvas_, true);
        }
        if (auto it = root.find("rigs"); it != root.end()) {
            Scope at(ctx_, "rigs");
            if (!it->is_object()) codec::expected(ctx_, "an object of rigs by name", *it);
            else
                for (const auto& [key, value] : it->items()) {
                    Scope in(ctx_, key);
                    Rig rig;
                    rig.name = key;
                    // A rig that fails is not added, but its name is kept so that rigRef stays
                    // silent about the animations and sprites that use it. Rigs come in the sorted
                    // order of their names, as json objects iterate, not in the order of the file.
                    if (readRig(value, rig)) atlas.rigs.push_back(std::move(rig));
                    else brokenRigs_.insert(key);
                }
        }
        if (auto it = root.find("animations"); it != root.end()) {
            Scope at(ctx_, "animations");
            if (!it->is_object()) codec::expected(ctx_, "an object of animations by name", *it);
            else
                for (const auto& [key, value] : it->items()) {
                    Scope in(ctx_, key);
                    if (!checkEntryName(key)) continue;
                    Animation a;
                    a.name = key;
                    // The animation stores its rig as an index into atlas.rigs, so from here on
                    // rigs may be appended but not removed or reordered.
                    if (readAnimation(value, a, atlas.rigs)) atlas.animations.push_back(std::move(a));
                }
        }
        if (auto it = root.find("sprites"); it != root.end()) {
            Scope at(ctx_, "sprites");
            if (!it->is_object()) codec::expected(ctx_, "an object of sprites by name", *it);
            else
                for (const auto& [key, value] : it->items()) {
                    Scope in(ctx_, key);
                    if (!checkEntryName(key)) continue;
                    StaticSprite s;
                    s.name = key;
                    // The rigs are passed to be changed: a sprite made of "shapes" appends a rig
                    // of its own. Appending leaves the indices stored by earlier entries valid.
                    if (readSprite(value, s, atlas.rigs)) atlas.sprites.push_back(std::move(s));
                }
        }
        // Needs both lists complete, as a sprite is compared with the frames of all animations.
        checkNameClashes(atlas);
        return atlas;
    }

private:
    // --- names -------------------------------------------------------------------------------

    bool checkEntryName(const std::string& key) {
        // frameJobs joins the atlas's name and the entry's with '/', so a slash inside an entry's
        // name would blur where one ends and the other begins.
        const bool ok = !key.empty() && key.find('/') == std::string::npos;
        if (!ok) ctx_.error("a sprite or animation name is not empty and has no '/'");
        return ok;
    }

    // "fx/hit_1" could be a sprite "hit_1" and frame 1 of an animation "hit": one name, two pictures.
    void checkNameClashes(AtlasDefinition& atlas) {
        // The names as they will be drawn, without the atlas's prefix, which is the same for all
        // of them.
        std::set<std::string> frames;
        for (const Animation& a : atlas.animations)
            for (int i = 0; i < a.frames; ++i) frames.insert(a.name + "_" + std::to_string(i));
        // In a clash the sprite goes and the animation stays. If the sprite was drawn from shapes,
        // its rig remains in atlas.rigs, which keeps the indices of the other entries right.
        std::erase_if(atlas.sprites, [&](const StaticSprite& s) {
            if (!frames.contains(s.name)) return false;
            Scope in(ctx_, "sprites");
            Scope at(ctx_, s.name);
            ctx_.error("the sprite '" + s.name + "' has the name of an animation's frame");
            return true;
        });
        std::set<std::string> seen;
        for (auto it = atlas.animations.begin(); it != atlas.animations.end();) {
            bool clash = false;
            for (int i = 0; i < it->frames && !clash; ++i) clash = seen.contains(it->name + "_" + std::to_string(i));
            for (int i = 0; i < it->frames; ++i) seen.insert(it->name + "_" + std::to_string(i));
            if (clash) {
                Scope in(ctx_, "animations");
                Scope at(ctx_, it->name);
                ctx_.error("the frames of the animation '" + it->name +
                           "' have the names of another animation's frames");
                it = atlas.animations.erase(it);
            } else {
                ++it;
            }
        }
    }

    // --- values ------------------------------------------------------------------------------

    void readPalette(const json& j) {
        Scope at(ctx_, "palette");
        if (!j.is_object()) {
            codec::expected(ctx_, "an object of colours by name", j);
            return;
        }
        for (const auto& [key, value] : j.items()) {
            Scope in(ctx_, key);
            // The first characters are taken: colour() hands a string with '#' to the colour
            // decoder without looking in the palette, and '$' marks a var where numbers are read.
            // An empty name is refused first, so key[0] exists.
            if (key.empty() || key[0] == '#' || key[0] == '$') {
                ctx_.error("a palette name does not start with '#' or '$'");
                continue;
            }
            Color c;
            // A colour that does not decode is remembered as broken, so that a part using it does
            // not add "no colour" to the error already given here.
            if (codec::decode(value, c, ctx_)) palette_[key] = c;
            else brokenColours_.insert(key);
        }
    }

    // Takes a palette name or a colour as the decoder reads it. Strings that start with '#', empty
    // strings and values that are not strings go to the decoder. On false `out` may be left as it
    // was, and there may be no new error, namely when the name is a broken palette entry.
    bool colour(const json& j, Color& out) {
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            if (!s.empty() && s[0] != '#') {
                if (auto it = palette_.find(s); it != palette_.end()) {
                    out = it->second;
                    return true;
                }
                // Silent for a name already reported in the palette; callers that count errors
                // will not notice this case.
                if (!brokenColours_.contains(s)) ctx_.error("no colour '" + s + "' in the palette");
                return false;
            }
        }
        return codec::decode(j, out, ctx_);
    }

    bool number(const json& j, float& out) { return codec::decode(j, out, ctx_); }

    // An entry's or the file's "trim"; `out` keeps what it had when there is none or it is not a bool.
    void readTrim(const json& entry, bool& out) {
        if (auto it = entry.find("trim"); it != entry.end()) {
            Scope at(ctx_, "trim");
            bool v = false;
            if (codec::decode(*it, v, ctx_)) out = v;
        }
    }

    bool vec2(const json& j, Vec2& out) { return codec::decode(j, out, ctx_); }

    // A number or [a, b]: the same value at both ends when only one is given.
    bool pair(const json& j, Number& a, Number& b, const Rig* rig) {
        // Both ends are read even when the first fails, so that one run reports both. The inner
        // block closes the Scope of element 0 before that of element 1 opens; otherwise the second
        // error would be placed inside the first element.
        if (j.is_array() && j.size() == 2) {
            bool ok = true;
            {
                Scope at(ctx_, std::size_t{0});
                ok = number(j[0], a, rig) && ok;
            }
            Scope at(ctx_, std::size_t{1});
            return number(j[1], b, rig) && ok;
        }
        // A list of another length is refused here, where the message can name both accepted
        // forms.
        if (j.is_array()) {
            codec::expected(ctx_, "a number or [a, b]", j);
            return false;
        }
        if (!number(j, a, rig)) return false;
        // Copies the var's index along with the value, so a single "$w" ties both ends to the same
        // var.
        b = a;
        return true;
    }

    // Reads a plain number or "$name", a var of the rig. A var is stored as its index in varNames
    // together with its rest value. With a null `rig` no var is known, so "$name" is reported.
    bool number(const json& j, Number& out, const Rig* rig) {
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            // A lone "$" names no var and falls through to the error about the expected kind of
            // value.
            if (s.size() > 1 && s[0] == '$') {
                const std::string var = s.substr(1);
                if (rig)
                    for (std::size_t i = 0; i < rig->varNames.size(); ++i)
                        if (rig->varNames[i] == var) {
                            out.var = static_cast<int>(i);
                            out.value = rig->varRest[i];
                            return true;
                        }
                ctx_.error("no var '" + var + "' (vars are declared in the rig's \"vars\")");
                return false;
            }
        }
        if (!j.is_number()) {
            codec::expected(ctx_, "a number or \"$var\"", j);
            return false;
        }
        // An index of -1 marks a plain number; both fields are set, so nothing of an earlier value
        // is left.
        out = {j.get<float>(), -1};
        return true;
    }

    // Reads [x, y] with an optional bone. With two elements out.bone keeps the value it came with,
    // so the caller's default stands.
    bool point(const json& j, Point& out, const Rig& rig) {
        if (!j.is_array() || j.size() < 2 || j.size() > 3) {
            codec::expected(ctx_, "a point [x, y] or [x, y, \"bone\"]", j);
            return false;
        }
        bool ok = true;
        for (std::size_t i = 0; i < 2; ++i) {
            Scope at(ctx_, i);
            // Calling number() before `&& ok` makes sure that y is read, and its errors reported,
            // when x has failed.
            ok = number(j[i], i == 0 ? out.x : out.y, &rig) && ok;
        }
        if (j.size() == 3) {
            Scope at(ctx_, std::size_t{2});
            out.bone = boneRef(j[2], rig);
            ok = out.bone >= 0 && ok;
        }
        return ok;
    }

    // Gives the index of the named bone, or -1 once an error has been added, be it for a value
    // that is not a string or for an unknown name. Callers may go on reading, but must not use -1
    // as an index.
    int boneRef(const json& j, const Rig& rig) {
        std::string name;
        if (!codec::decode(j, name, ctx_)) return -1;
        const int b = rig.boneIndex(name);
        if (b < 0) ctx_.error("no bone '" + name + "' in the rig '" + rig.name + "'");
        return b;
    }

    bool ease(const json& j, Ease& out) {
        return ctx_.readChoice(j, "ease",
                               {{"linear", Ease::Linear},
                                {"smooth", Ease::Smooth},
                                {"in", Ease::In},
                                {"out", Ease::Out},
                                {"step", Ease::Step}},
                               out);
    }

    // Changes just the keys that are written, so `c` has to come in holding the defaults. For an
    // atlas with 32 pixels per unit, an entry that gives only a "size" keeps the 32.
    bool readCanvas(const json& j, Canvas& c, bool atlasLevel) {
        if (!j.is_object()) {
            codec::expected(ctx_, "a canvas { \"size\", \"pixelsPerUnit\", \"pivot\" }", j);
            return false;
        }
        // The number of errors before and after tells whether something failed in here, including
        // in calls whose result is not looked at. The same pattern decides success in the readers
        // of rigs, parts, poses, animations and sprites.
        const std::size_t before = ctx_.errors().size();
        ctx_.refuseUnknownKeys(j, {"size", "pixelsPerUnit", "pivot"}, "a canvas");
        if (auto it = j.find("size"); it != j.end()) {
            Scope at(ctx_, "size");
            if (vec2(*it, c.size) && !(c.size.x > 0 && c.size.y > 0)) ctx_.error("a canvas size is above 0 both ways");
        }
        if (auto it = j.find("pixelsPerUnit"); it != j.end()) {
            Scope at(ctx_, "pixelsPerUnit");
            if (number(*it, c.pixelsPerUnit) && !(c.pixelsPerUnit > 0 && c.pixelsPerUnit <= 1024))
                ctx_.error("pixels per unit are above 0 and at most 1024");
        }
        if (auto it = j.find("pivot"); it != j.end()) {
            Scope at(ctx_, "pivot");
            vec2(*it, c.pivot);
        }
        // Leaves before the pixel size is worked out from numbers that have just been refused.
        if (ctx_.errors().size() != before) return false;
        // The atlas's canvas is only a default, which each entry may still change; the final
        // sizes are checked where they are used.
        return atlasLevel || canvasFits(c);
    }

    // Checks the rounded size in pixels, not the size in units. At 32 pixels per unit, 0.01 units
    // round to 0 pixels and 64 units make 2048, over the limit of 2046; both are refused.
    bool canvasFits(const Canvas& c) {
        const int w = c.pixelWidth(), h = c.pixelHeight();
        if (w >= 1 && h >= 1 && w <= kMaxCanvasPixels && h <= kMaxCanvasPixels) return true;
        ctx_.error("the canvas is " + std::to_string(w) + " x " + std::to_string(h) + " pixels; sprites are 1 to " +
                   std::to_string(kMaxCanvasPixels) + " pixels each way");
        return false;
    }

    // Starts from the atlas's canvas and lets the entry change parts of it. An entry without a
    // canvas is checked as well, since the atlas's own was accepted without a look at its pixel
    // size.
    bool entryCanvas(const json& entry, Canvas& out) {
        out = canvas_;
        if (auto it = entry.find("canvas"); it != entry.end()) {
            Scope at(ctx_, "canvas");
            return readCanvas(*it, out, false);
        }
        return canvasFits(out);
    }

    // --- rigs --------------------------------------------------------------------------------

    bool readRig(const json& j, Rig& rig) {
        // Reads bones and vars first, then the parts and poses that look them up. With a single
        // error anywhere the result is false and the caller drops the whole rig, so a finished rig
        // has no parts or poses missing.
        if (!j.is_object()) {
            codec::expected(ctx_, "a rig { \"bones\", \"parts\", \"poses\" }", j);
            return false;
        }
        const std::size_t before = ctx_.errors().size();
        ctx_.refuseUnknownKeys(j, {"bones", "vars", "parts", "poses"}, "a rig");
        if (auto it = j.find("bones"); it != j.end()) {
            Scope at(ctx_, "bones");
            readBones(*it, rig);
        } else {
            ctx_.missingKey("bones");
        }
        if (auto it = j.find("vars"); it != j.end()) {
            Scope at(ctx_, "vars");
            if (!it->is_object()) codec::expected(ctx_, "an object of vars with their rest values", *it);
            else
                for (const auto& [key, value] : it->items()) {
                    Scope in(ctx_, key);
                    float v = 0;
                    if (!number(value, v)) continue;
                    // The two lists run in parallel, name i with rest value i, so a var whose
                    // value fails is left out of both.
                    rig.varNames.push_back(key);
                    rig.varRest.push_back(v);
                }
        }
        if (ctx_.errors().size() != before) return false;  // parts and poses name the bones and vars
        if (auto it = j.find("parts"); it != j.end()) {
            Scope at(ctx_, "parts");
            readParts(*it, rig);
        }
        if (auto it = j.find("poses"); it != j.end()) {
            Scope at(ctx_, "poses");
            readPoses(*it, rig);
        }
        return ctx_.errors().size() == before;
    }

    void readBones(const json& j, Rig& rig) {
        // An empty list is refused, so a rig that gets as far as its parts has at least one bone;
        // readPart counts on that for limbs.
        if (!j.is_array() || j.empty()) {
            codec::expected(ctx_, "a list of bones", j);
            return;
        }
        for (std::size_t i = 0; i < j.size(); ++i) {
            Scope in(ctx_, i);
            const json& b = j[i];
            if (!b.is_object()) {
                codec::expected(ctx_, "a bone { \"name\", \"parent\", \"at\", \"length\", \"angle\" }", b);
                continue;
            }
            ctx_.refuseUnknownKeys(b, {"name", "parent", "at", "length", "angle"}, "a bone");
            Bone bone;
            if (auto it = b.find("name"); it == b.end()) ctx_.missingKey("name");
            else {
                Scope at(ctx_, "name");
                if (codec::decode(*it, bone.name, ctx_)) {
                    if (bone.name.empty()) ctx_.error("a bone's name is not empty");
                    else if (rig.boneIndex(bone.name) >= 0) ctx_.error("a second bone named '" + bone.name + "'");
                }
            }
            if (auto it = b.find("parent"); it != b.end()) {
                Scope at(ctx_, "parent");
                std::string parent;
                if (codec::decode(*it, parent, ctx_)) {
                    // Only bones already read are found, so a parent's index is lower than its
                    // child's. That rules out circles, and a bone naming itself, without a
                    // separate check.
                    bone.parent = rig.boneIndex(parent);
                    if (bone.parent < 0)
                        ctx_.error("no bone '" + parent + "' above this one (a parent is listed before its children)");
                }
            }
            if (auto it = b.find("at"); it != b.end()) {
                Scope at(ctx_, "at");
                vec2(*it, bone.at);
            }
            if (auto it = b.find("length"); it != b.end()) {
                Scope at(ctx_, "length");
                number(*it, bone.length);
            }
            if (auto it = b.find("angle"); it != b.end()) {
                Scope at(ctx_, "angle");
                number(*it, bone.angle);
            }
            // A bone with a fault is added all the same, so that children naming it as their
            // parent get no error of their own. The rig is dropped later by its error count.
            rig.bones.push_back(std::move(bone));
        }
    }

    void readParts(const json& j, Rig& rig) {
        if (!j.is_array()) {
            codec::expected(ctx_, "a list of parts", j);
            return;
        }
        for (std::size_t i = 0; i < j.size(); ++i) {
            Scope in(ctx_, i);
            Part p;
            if (readPart(j[i], p, rig)) rig.parts.push_back(std::move(p));
        }
    }

    // The type is read first, as it decides which keys are allowed and which are required; without
    // a known type nothing else is looked at. After that reading goes on past faults, and the
    // error count decides at the end.
    bool readPart(const json& j, Part& p, const Rig& rig) {
        if (!ctx_.isObject(j, "a shape { \"type\", ... }")) return false;
        bool known = false;
        ctx_.required(
            j, "type",
            [&](const json& t) {
                known = ctx_.readChoice(t, "shape type",
                                        {{"circle", ShapeType::Circle},
                                         {"ellipse", ShapeType::Ellipse},
                                         {"rect", ShapeType::Rect},
                                         {"polygon", ShapeType::Polygon},
                                         {"limb", ShapeType::Limb},
                                         {"curve", ShapeType::Curve},
                                         {"arc", ShapeType::Arc}},
                                        p.type);
            },
            "circle, ellipse, rect, polygon, limb, curve or arc");
        if (!known) return false;
        const std::size_t before = ctx_.errors().size();
        // A key that belongs to another shape, such as "corner" on a circle, is reported instead
        // of having no effect.
        switch (p.type) {
            case ShapeType::Circle: refuse(j, {"at", "radius"}, "a circle"); break;
            case ShapeType::Ellipse: refuse(j, {"at", "radius", "rotation"}, "an ellipse"); break;
            case ShapeType::Rect: refuse(j, {"at", "size", "corner", "rotation"}, "a rect"); break;
            case ShapeType::Polygon: refuse(j, {"points", "smooth"}, "a polygon"); break;
            case ShapeType::Limb: refuse(j, {"from", "to", "width"}, "a limb"); break;
            case ShapeType::Curve: refuse(j, {"points", "width"}, "a curve"); break;
            case ShapeType::Arc: refuse(j, {"at", "radius", "angles", "width", "taper"}, "an arc"); break;
        }
        if (auto it = j.find("name"); it != j.end()) {
            Scope at(ctx_, "name");
            codec::decode(*it, p.name, ctx_);
        }
        if (auto it = j.find("bone"); it != j.end()) {
            Scope at(ctx_, "bone");
            p.bone = boneRef(*it, rig);
        }
        if (auto it = j.find("z"); it != j.end()) {
            Scope at(ctx_, "z");
            // A plain number: unlike alpha or the radius, z cannot follow a var.
            number(*it, p.z);
        }
        if (auto it = j.find("fill"); it != j.end()) {
            Scope at(ctx_, "fill");
            colour(*it, p.fill);
        }
        if (auto it = j.find("alpha"); it != j.end()) {
            Scope at(ctx_, "alpha");
            number(*it, p.alpha, &rig);
        }
        if (auto it = j.find("gradient"); it != j.end()) {
            Scope at(ctx_, "gradient");
            readGradient(*it, p.gradient);
        }
        ctx_.member(j, "blend", [&](const json& v) {
            ctx_.readChoice(v, "blend", {{"over", Blend::Over}, {"erase", Blend::Erase}}, p.blend);
        });

        // `need` reports a key that is not there, `optional` passes over it. Both run the given
        // reader on the value when the key exists.
        const auto need = [&](const char* key, auto&& read) { ctx_.required(j, key, read); };
        const auto optional = [&](const char* key, auto&& read) { ctx_.member(j, key, read); };
        const auto atPoint = [&](const json& v) { point(v, p.at, rig); };
        const auto radius = [&](const json& v) { number(v, p.radius, &rig); };
        const auto rotation = [&](const json& v) { number(v, p.rotation, &rig); };
        const auto widths = [&](const json& v) { pair(v, p.widthFrom, p.widthTo, &rig); };
        switch (p.type) {
            case ShapeType::Circle:
                need("at", atPoint);
                need("radius", radius);
                break;
            case ShapeType::Ellipse:
                need("at", atPoint);
                // One number makes both radii the same; [a, b] sets them apart.
                need("radius", [&](const json& v) { pair(v, p.radius, p.radiusY, &rig); });
                optional("rotation", rotation);
                break;
            case ShapeType::Rect:
                need("at", atPoint);
                // pair() would also take a single number and use it both ways, so the list of two
                // is asked for here first.
                need("size", [&](const json& v) {
                    if (!v.is_array() || v.size() != 2) codec::expected(ctx_, "a size [w, h]", v);
                    else pair(v, p.sizeX, p.sizeY, &rig);
                });
                optional("corner", [&](const json& v) { number(v, p.corner, &rig); });
                optional("rotation", rotation);
                break;
            case ShapeType::Polygon:
                need("points", [&](const json& v) { points(v, p.points, rig, 3, 256, "a list of 3 or more points"); });
                optional("smooth", [&](const json& v) { codec::decode(v, p.smooth, ctx_); });
                break;
            case ShapeType::Limb: {
                // p.bone is -1 when its name was just refused. The first bone then stands in, so
                // that the remaining keys can still be read and reported; the part itself is
                // refused at the end.
                const Bone& bone = rig.bones[static_cast<std::size_t>(std::max(0, p.bone))];
                // Without "from" and "to" a limb runs from its bone's `at` to its tip. Both ends
                // are in place before the keys are read, so giving one of them leaves the other at
                // this default.
                p.points = {{{bone.at.x}, {bone.at.y}, -1}, {{bone.tip().x}, {bone.tip().y}, -1}};
                optional("from", [&](const json& v) { point(v, p.points[0], rig); });
                optional("to", [&](const json& v) { point(v, p.points[1], rig); });
                need("width", widths);
                break;
            }
            case ShapeType::Curve:
                need("points", [&](const json& v) { points(v, p.points, rig, 3, 4, "3 or 4 control points"); });
                need("width", widths);
                break;
            case ShapeType::Arc:
                need("at", atPoint);
                need("radius", radius);
                // As with a rect's size, a single number would pass pair() and give an arc with
                // equal ends, so two are required.
                need("angles", [&](const json& v) {
                    if (!v.is_array() || v.size() != 2) codec::expected(ctx_, "angles [from, to] in degrees", v);
                    else pair(v, p.angleFrom, p.angleTo, &rig);
                });
                need("width", [&](const json& v) { number(v, p.width, &rig); });
                optional("taper", [&](const json& v) { number(v, p.taper, &rig); });
                break;
        }
        return ctx_.errors().size() == before;
    }

    // The keys every shape has, then those of its type.
    void refuse(const json& j, std::initializer_list<std::string_view> own, std::string_view what) {
        std::vector<std::string_view> known = {"type", "name", "bone", "z", "fill", "alpha", "gradient", "blend"};
        known.insert(known.end(), own.begin(), own.end());
        ctx_.refuseUnknownKeys(j, known, what);
    }

    void points(const json& j, std::vector<Point>& out, const Rig& rig, std::size_t least, std::size_t most,
                const char* what) {
        // The length is checked before anything is stored: a curve takes 3 or 4 points, a polygon
        // 3 to 256.
        if (!j.is_array() || j.size() < least || j.size() > most) {
            codec::expected(ctx_, what, j);
            return;
        }
        // Sized up front so that the points are read in place. One that fails still takes up its
        // slot, but its error gets the part refused.
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            Scope at(ctx_, i);
            point(j[i], out[i], rig);
        }
    }

    // As with shapes, the type comes first and decides which other keys are allowed. Positions and
    // radius are plain numbers here; vars are not accepted.
    void readGradient(const json& j, Gradient& g) {
        if (!j.is_object()) {
            codec::expected(ctx_, "a gradient { \"type\": \"linear\" or \"radial\", ... }", j);
            return;
        }
        bool known = false;
        ctx_.required(
            j, "type",
            [&](const json& t) {
                known = ctx_.readChoice(t, "gradient type",
                                        {{"linear", GradientType::Linear}, {"radial", GradientType::Radial}}, g.type);
            },
            "linear or radial");
        if (!known) return;
        if (g.type == GradientType::Linear)
            ctx_.refuseUnknownKeys(j, {"type", "from", "to", "stops"}, "a linear gradient");
        else ctx_.refuseUnknownKeys(j, {"type", "at", "radius", "stops"}, "a radial gradient");
        const auto need = [&](const char* key, auto&& read) { ctx_.required(j, key, read); };
        if (g.type == GradientType::Linear) {
            need("from", [&](const json& v) { vec2(v, g.from); });
            need("to", [&](const json& v) {
                // Compares with "from", which therefore has to be read first. With both ends at
                // one point the gradient would have no direction.
                if (vec2(v, g.to) && g.to == g.from) ctx_.error("a linear gradient's ends are different points");
            });
        } else {
            // A radial gradient keeps its centre in `from`, the field that holds the start of a
            // linear one.
            need("at", [&](const json& v) { vec2(v, g.from); });
            need("radius", [&](const json& v) {
                if (number(v, g.radius) && !(g.radius > 0)) ctx_.error("a gradient's radius is above 0");
            });
        }
        need("stops", [&](const json& v) {
            if (!v.is_array() || v.size() < 2)
                return codec::expected(ctx_, "a list of 2 or more stops [at, colour]", v);
            for (std::size_t i = 0; i < v.size(); ++i) {
                Scope at(ctx_, i);
                const json& s = v[i];
                if (!s.is_array() || s.size() != 2) {
                    codec::expected(ctx_, "a stop [at, colour]", s);
                    continue;
                }
                ColorStop stop;
                bool ok;
                {
                    Scope in(ctx_, std::size_t{0});
                    ok = number(s[0], stop.at);
                    // Compared with the last stop that was accepted, so one bad position does not
                    // spoil those after it. Equal positions pass, which allows a sudden change of
                    // colour: 0, 0.5, 0.5, 1 is fine, while in 0, 0.6, 0.4 the last is refused.
                    if (ok && (stop.at < 0 || stop.at > 1 || (!g.stops.empty() && stop.at < g.stops.back().at))) {
                        ctx_.error("stop positions rise from 0 to 1");
                        ok = false;
                    }
                }
                Scope in(ctx_, std::size_t{1});
                // The colour is read before `ok` is asked, so its errors show even when the
                // position was wrong.
                if (colour(s[1], stop.color) && ok) g.stops.push_back(stop);
            }
        });
    }

    // --- poses -------------------------------------------------------------------------------

    bool readPoseChanges(const json& j, PoseChanges& changes, const Rig& rig) {
        // Turns the names of bones and vars into indices of `rig` but leaves the base as a name;
        // looking it up is left to readPoses and poseValue, which know whether the other poses are
        // finished.
        if (!j.is_object()) {
            codec::expected(ctx_, "a pose { \"base\", \"bones\", \"vars\" }", j);
            return false;
        }
        const std::size_t before = ctx_.errors().size();
        ctx_.refuseUnknownKeys(j, {"base", "bones", "vars"}, "a pose");
        if (auto it = j.find("base"); it != j.end()) {
            Scope at(ctx_, "base");
            codec::decode(*it, changes.base, ctx_);
        }
        if (auto it = j.find("bones"); it != j.end()) {
            Scope at(ctx_, "bones");
            if (!it->is_object()) codec::expected(ctx_, "an object of bones by name", *it);
            else
                for (const auto& [key, value] : it->items()) {
                    Scope in(ctx_, key);
                    const int b = rig.boneIndex(key);
                    if (b < 0) {
                        ctx_.error("no bone '" + key + "' in the rig '" + rig.name + "'");
                        continue;
                    }
                    BoneChange bs;
                    if (readBoneChange(value, bs)) changes.bones.emplace_back(b, bs);
                }
        }
        if (auto it = j.find("vars"); it != j.end()) {
            Scope at(ctx_, "vars");
            if (!it->is_object()) codec::expected(ctx_, "an object of var values by name", *it);
            else
                for (const auto& [key, value] : it->items()) {
                    Scope in(ctx_, key);
                    // The position in varNames is also the position in a pose's vars, as Rig::rest
                    // copies varRest as it stands.
                    const auto found = std::find(rig.varNames.begin(), rig.varNames.end(), key);
                    if (found == rig.varNames.end()) {
                        ctx_.error("no var '" + key + "' in the rig '" + rig.name + "'");
                        continue;
                    }
                    float v = 0;
                    if (number(value, v)) changes.vars.emplace_back(static_cast<int>(found - rig.varNames.begin()), v);
                }
        }
        return ctx_.errors().size() == before;
    }

    bool readBoneChange(const json& j, BoneChange& bs) {
        // A bare number is short for an angle, so "arm": 30 means the same as "arm": { "angle": 30
        // }.
        if (j.is_number()) {
            bs.angle = j.get<float>();
            return true;
        }
        if (!j.is_object()) {
            codec::expected(ctx_, "an angle or { \"angle\", \"offset\", \"scale\", \"alpha\", \"z\" }", j);
            return false;
        }
        const std::size_t before = ctx_.errors().size();
        ctx_.refuseUnknownKeys(j, {"angle", "offset", "scale", "alpha", "z"}, "a bone's pose");
        // Fills the optional only when the key is there and decodes; otherwise it stays empty and
        // the base's value will show through.
        const auto scalar = [&](const char* key, std::optional<float>& out) {
            if (auto it = j.find(key); it != j.end()) {
                Scope at(ctx_, key);
                float v = 0;
                if (number(*it, v)) out = v;
            }
        };
        scalar("angle", bs.angle);
        scalar("alpha", bs.alpha);
        scalar("z", bs.z);
        if (auto it = j.find("offset"); it != j.end()) {
            Scope at(ctx_, "offset");
            Vec2 v;
            if (vec2(*it, v)) bs.offset = v;
        }
        if (auto it = j.find("scale"); it != j.end()) {
            Scope at(ctx_, "scale");
            Vec2 v;
            // One number scales both ways alike. A list that fails has been reported by vec2, so
            // the last branch speaks up only for values that are neither a number nor a list.
            if (it->is_number()) bs.scale = Vec2{it->get<float>(), it->get<float>()};
            else if (it->is_array() && vec2(*it, v)) bs.scale = v;
            else if (!it->is_array()) codec::expected(ctx_, "a scale s or [sx, sy]", *it);
        }
        return ctx_.errors().size() == before;
    }

    // Written values replace those of the base and are not added to it: an angle of 10 over a base
    // of 30 gives 10. The indices come from readPoseChanges, so `pose` must have been made for the
    // same rig.
    static void apply(const PoseChanges& changes, Pose& pose) {
        for (const auto& [b, s] : changes.bones) {
            BonePose& bp = pose.bones[static_cast<std::size_t>(b)];
            if (s.angle) bp.angle = *s.angle;
            if (s.offset) bp.offset = *s.offset;
            if (s.scale) bp.scale = *s.scale;
            if (s.alpha) bp.alpha = *s.alpha;
            if (s.z) bp.z = *s.z;
        }
        for (const auto& [v, value] : changes.vars) pose.vars[static_cast<std::size_t>(v)] = value;
    }

    // Works in two passes: all poses are read as changes first, then each is resolved on top of
    // its base and stored complete in rig.poses.
    void readPoses(const json& j, Rig& rig) {
        if (!j.is_object()) {
            codec::expected(ctx_, "an object of poses by name", j);
            return;
        }
        std::map<std::string, PoseChanges, std::less<>> written;
        for (const auto& [key, value] : j.items()) {
            Scope in(ctx_, key);
            PoseChanges changes;
            // Poses that fail here are missing from `written`; the set of broken ones lets a pose
            // built on them fail without a second message. The newline keeps the rig's name and
            // the pose's apart in the key.
            if (readPoseChanges(value, changes, rig)) written.emplace(key, std::move(changes));
            else brokenPoses_.insert(rig.name + "\n" + key);
        }
        // Bases may be listed in any order; a pose is resolved after the pose it builds on. A pose
        // that fails is remembered, so a circle of bases is reported once, at the pose where it closes.
        std::set<std::string> resolving, failed;
        const auto baseError = [&](const std::string& pose, const std::string& message) {
            Scope in(ctx_, pose);
            Scope at(ctx_, "base");
            ctx_.error(message);
        };
        // Resolves a pose after its base, calling itself for the base. Results are kept in
        // rig.poses or in `failed`, so a base shared by several poses is worked out once. Callers
        // pass only names found in `written`, which at() below relies on.
        std::function<bool(const std::string&)> resolve = [&](const std::string& name) -> bool {
            if (rig.poses.contains(name)) return true;
            if (failed.contains(name)) return false;
            const PoseChanges& changes = written.at(name);
            Pose pose = rig.rest();
            if (!changes.base.empty()) {
                bool ok = false;
                if (!written.contains(changes.base)) {
                    if (!brokenPoses_.contains(rig.name + "\n" + changes.base))
                        baseError(name, "no pose '" + changes.base + "' in the rig '" + rig.name + "'");
                } else if (!resolving.insert(name).second) {
                    // The name is already being resolved further up, so the bases form a circle.
                    // With a on b and b on a: a starts, asks for b, b asks for a again, and the
                    // error lands on a; both then count as failed.
                    baseError(name, "the pose '" + name + "' builds on itself through its bases");
                } else {
                    ok = resolve(changes.base);
                    resolving.erase(name);
                }
                if (!ok) {
                    failed.insert(name);
                    return false;
                }
                // A copy, so the changes of this pose do not reach its base.
                pose = rig.poses.at(changes.base);
            }
            apply(changes, pose);
            rig.poses.emplace(name, std::move(pose));
            return true;
        };
        // Poses are tried whether or not another one has already resolved them as its base; that
        // second call returns at once.
        for (const auto& [name, changes] : written)
            if (!resolve(name)) brokenPoses_.insert(rig.name + "\n" + name);
    }

    // A pose by name or written in place; `pose` is complete afterwards.
    bool poseValue(const json& j, const Rig& rig, Pose& pose) {
        // The named poses are complete by now, so a name needs one copy and no walk through bases.
        if (j.is_string()) {
            const std::string name = j.get<std::string>();
            if (auto it = rig.poses.find(name); it != rig.poses.end()) {
                pose = it->second;
                return true;
            }
            if (!brokenPoses_.contains(rig.name + "\n" + name))
                ctx_.error("no pose '" + name + "' in the rig '" + rig.name + "'");
            return false;
        }
        PoseChanges changes;
        if (!readPoseChanges(j, changes, rig)) return false;
        // Begins at the rig's rest pose, or below at the named base, so bones and vars that are
        // not mentioned have a defined value.
        pose = rig.rest();
        if (!changes.base.empty()) {
            Scope at(ctx_, "base");
            auto it = rig.poses.find(changes.base);
            if (it == rig.poses.end()) {
                if (!brokenPoses_.contains(rig.name + "\n" + changes.base))
                    ctx_.error("no pose '" + changes.base + "' in the rig '" + rig.name + "'");
                return false;
            }
            pose = it->second;
        }
        apply(changes, pose);
        return true;
    }

    // Gives the index of the entry's rig, or -1. For a rig that was itself refused, -1 comes
    // without a new error, so callers have to test the index as well as the error count.
    int rigRef(const json& entry, const std::vector<Rig>& rigs) {
        const auto it = entry.find("rig");
        if (it == entry.end()) {
            ctx_.missingKey("rig");
            return -1;
        }
        Scope at(ctx_, "rig");
        std::string name;
        if (!codec::decode(*it, name, ctx_)) return -1;
        for (std::size_t i = 0; i < rigs.size(); ++i)
            if (rigs[i].name == name) return static_cast<int>(i);
        if (!brokenRigs_.contains(name)) ctx_.error("no rig '" + name + "' in this atlas");
        return -1;
    }

    // --- animations and sprites ----------------------------------------------------------------

    bool readAnimation(const json& j, Animation& a, const std::vector<Rig>& rigs) {
        if (!j.is_object()) {
            codec::expected(ctx_, "an animation { \"rig\", \"length\", \"keys\", ... }", j);
            return false;
        }
        // From here on faults do not stop the reading until the rig and the length are needed for
        // the keys.
        const std::size_t before = ctx_.errors().size();
        ctx_.refuseUnknownKeys(j, {"rig", "length", "fps", "frames", "loop", "ease", "keys", "canvas", "trim"},
                               "an animation");
        a.trim = trim_;
        readTrim(j, a.trim);
        a.rig = rigRef(j, rigs);
        // The result can be passed over: a canvas that is refused adds an error, and the count
        // below catches it.
        entryCanvas(j, a.canvas);
        if (auto it = j.find("length"); it == j.end()) ctx_.missingKey("length", "seconds");
        else {
            Scope at(ctx_, "length");
            if (number(*it, a.length) && !(a.length > 0 && a.length <= 60))
                ctx_.error("an animation's length is above 0 and at most 60 seconds");
        }
        if (auto it = j.find("loop"); it != j.end()) {
            Scope at(ctx_, "loop");
            codec::decode(*it, a.loop, ctx_);
        }
        Ease defaultEase = Ease::Linear;
        if (auto it = j.find("ease"); it != j.end()) {
            Scope at(ctx_, "ease");
            ease(*it, defaultEase);
        }
        // Starts as the atlas's rate, which is 0 when there is none; the animation's own "fps"
        // takes its place.
        float fps = fps_;
        if (auto it = j.find("fps"); it != j.end()) {
            Scope at(ctx_, "fps");
            if (number(*it, fps) && !(fps > 0 && fps <= 120)) {
                ctx_.error("a frame rate is above 0 and at most 120 frames a second");
                // Keeps a frame count from being worked out with the refused rate. The branch for
                // a missing rate stays silent too, since the key is there.
                fps = 0;
            }
        }
        // A written "frames" wins over any rate. The frames are then spread over the length by
        // frameTime.
        if (auto it = j.find("frames"); it != j.end()) {
            Scope at(ctx_, "frames");
            if (codec::decode(*it, a.frames, ctx_) && (a.frames < 1 || a.frames > kMaxFrames))
                ctx_.error("an animation has 1 to " + std::to_string(kMaxFrames) + " frames");
        } else if (fps > 0) {
            // Counts the steps and adds the closing frame when there is no loop. Half a second at
            // 12 a second is 6 steps: 6 frames as a loop, 7 played once, in both cases 1/12 second
            // apart in frameTime. The lower bound gives a very short animation at least one step.
            a.frames = std::max(1, static_cast<int>(std::lround(a.length * fps))) + (a.loop ? 0 : 1);
            if (a.frames > kMaxFrames)
                ctx_.error("length x fps gives " + std::to_string(a.frames) + " frames; an animation has at most " +
                           std::to_string(kMaxFrames));
        } else if (j.find("fps") == j.end()) {
            ctx_.error("an animation needs \"fps\" or \"frames\" (or the atlas an \"fps\")");
        }
        // The rig is tested on its own because a broken one adds no error here. The keys need it
        // for their poses, and the length as their upper limit.
        if (a.rig < 0 || ctx_.errors().size() != before) return false;
        const Rig& rig = rigs[static_cast<std::size_t>(a.rig)];
        const auto keys = j.find("keys");
        if (keys == j.end()) {
            ctx_.missingKey("keys", "[time, pose] pairs");
            return false;
        }
        Scope at(ctx_, "keys");
        if (!keys->is_array() || keys->empty()) {
            codec::expected(ctx_, "a list of keys [time, pose]", *keys);
            return false;
        }
        for (std::size_t i = 0; i < keys->size(); ++i) {
            Scope in(ctx_, i);
            const json& k = (*keys)[i];
            if (!k.is_array() || k.size() < 2 || k.size() > 3) {
                codec::expected(ctx_, "a key [time, pose] or [time, pose, ease]", k);
                continue;
            }
            PoseKey key;
            // A key's ease shapes the way from it to the next key, or, for the last key of a loop,
            // back to the first.
            key.ease = defaultEase;
            {
                Scope t(ctx_, std::size_t{0});
                if (!number(k[0], key.time)) continue;
                const float earliest = a.keys.empty() ? 0.0f : a.keys.back().time;
                // The first key may lie at 0 or later; the others must come strictly after the
                // last one accepted, which sample() needs for its divisions. With a length of 1,
                // times 0, 5, 0.5 report only the 5, since the 0.5 is compared with 0.
                const bool rising = a.keys.empty() ? key.time >= 0.0f : key.time > earliest;
                if (!rising || key.time > a.length) {
                    ctx_.error("key times rise from 0 and stay within the length (" + formatNumber(a.length) + " s)");
                    continue;
                }
            }
            bool ok;
            {
                Scope p(ctx_, std::size_t{1});
                ok = poseValue(k[1], rig, key.pose);
            }
            if (k.size() == 3) {
                Scope e(ctx_, std::size_t{2});
                // ease() runs even if the pose has failed, so both faults of a key are reported
                // together.
                ok = ease(k[2], key.ease) && ok;
            }
            if (ok) a.keys.push_back(std::move(key));
        }
        return ctx_.errors().size() == before;
    }

    // Takes one of two forms, a rig with an optional pose or a list of shapes, and brings the
    // second into the first, so that later code meets just a rig and a pose.
    bool readSprite(const json& j, StaticSprite& s, std::vector<Rig>& rigs) {
        if (!j.is_object()) {
            codec::expected(ctx_, "a sprite { \"rig\", \"pose\" } or { \"shapes\" }", j);
            return false;
        }
        const std::size_t before = ctx_.errors().size();
        ctx_.refuseUnknownKeys(j, {"rig", "pose", "shapes", "canvas", "trim"}, "a sprite");
        s.trim = trim_;
        readTrim(j, s.trim);
        entryCanvas(j, s.canvas);
        const auto shapes = j.find("shapes");
        if (shapes != j.end()) {
            if (j.contains("rig") || j.contains("pose")) {
                ctx_.error("a sprite has either \"shapes\" or a \"rig\" with a \"pose\"");
                return false;
            }
            // A sprite drawn from shapes alone is a rig of one bone at the pivot.
            Rig rig;
            // Appears in error messages, such as the one for a part that names an unknown bone.
            rig.name = "sprite " + s.name;
            rig.bones.push_back({"root", -1, {}, 0.0f, 0.0f});
            {
                Scope at(ctx_, "shapes");
                readParts(*shapes, rig);
            }
            // Leaves before the rig is appended, so a refused sprite adds nothing to the atlas.
            if (ctx_.errors().size() != before) return false;
            s.pose = rig.rest();
            // The index the rig is about to get. An index and not a pointer, as appending may move
            // the rigs in memory.
            s.rig = static_cast<int>(rigs.size());
            rigs.push_back(std::move(rig));
            return true;
        }
        s.rig = rigRef(j, rigs);
        // The rig may be a broken one, for which no error was added, so the count at the end would
        // not catch it.
        if (s.rig < 0) return false;
        const Rig& rig = rigs[static_cast<std::size_t>(s.rig)];
        // The sprite's pose if no "pose" is written.
        s.pose = rig.rest();
        if (auto it = j.find("pose"); it != j.end()) {
            Scope at(ctx_, "pose");
            poseValue(*it, rig, s.pose);
        }
        return ctx_.errors().size() == before;
    }

    // Borrowed, so it has to outlive the reader. It holds the current place in the file and the
    // error list.
    JsonReader& ctx_;
    std::map<std::string, Color, std::less<>> palette_;
    std::set<std::string, std::less<>> brokenColours_;  ///< Reported where defined, not again where used.
    // Rigs that were read and refused, so that rigRef can tell them from names that do not exist.
    std::set<std::string, std::less<>> brokenRigs_;
    std::set<std::string, std::less<>> brokenPoses_;  ///< "rig\npose".
    // 0 stands for no rate, in which case an animation has to bring "fps" or "frames" itself.
    float fps_ = 0.0f;
    // Copied into an entry before the entry's own canvas is read; its size in pixels is checked
    // there, not when it is set.
    Canvas canvas_;
    bool trim_ = false;
};

}  // namespace

// Faults end up in `errors` and do not stop the call, so the atlas returned may lack entries; look
// at `errors` to know whether it is complete.
AtlasDefinition readAtlas(const json& root, std::string atlasName, const std::string& file, ContentErrors& errors) {
    JsonReader ctx(file, errors);
    return AtlasReader(ctx).read(root, std::move(atlasName));
}

AtlasDefinition parseAtlas(const std::string& text, std::string atlasName, const std::string& file,
                           ContentErrors& errors) {
    json root;
    // Text that is no JSON gives an atlas with name and file alone, as a root that is not an
    // object does.
    if (!parseJson(text, file, root, errors)) {
        AtlasDefinition none;
        none.name = std::move(atlasName);
        none.file = file;
        return none;
    }
    return readAtlas(root, std::move(atlasName), file, errors);
}

// Lists the .json files below the art folder, sorted by atlas name. Other regular files go to
// `strays`, which may be null when the caller does not want them.
std::vector<AtlasFile> findAtlasFiles(const fs::path& contentDir, std::vector<fs::path>* strays) {
    std::vector<AtlasFile> out;
    const fs::path folder = contentDir / kArtFolder;
    // With an error code a missing folder gives an empty list and not an exception; an error on
    // the way ends the walk with what was found so far.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (it->path().extension() != ".json") {
            if (strays) strays->push_back(it->path());
            continue;
        }
        // The path below the art folder, with '/' on each platform, becomes the atlas's name:
        // "ui/icons.json" gives "ui/icons". The 5 characters cut off next are ".json", which the
        // check of the extension has made certain.
        std::string rel = it->path().lexically_relative(folder).generic_string();
        rel.resize(rel.size() - 5);
        out.push_back({rel, it->path()});
    }
    // A directory is walked in no set order; sorting makes the result the same from run to run and
    // from machine to machine.
    std::sort(out.begin(), out.end(), [](const AtlasFile& a, const AtlasFile& b) { return a.atlas < b.atlas; });
    if (strays) std::sort(strays->begin(), strays->end());
    return out;
}

}  // namespace engine::art
