/*
 * Turns the JSON of an animation clip into an AnimationClip and looks up a track's keys at a given
 * time. parse reads the length first, because every key and event time is checked against it, then
 * the tracks and the events. Mistakes are reported to the JsonReader while reading goes on, so one
 * pass can report several, and a clip is returned only if there were none. An accepted track has
 * at least one key and strictly rising times with one value each, which stepKey and sample rely on
 * when they search the times.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/content/json_reader.h"
#include "engine/reflect/field_codec.h"

namespace engine {

using nlohmann::json;

namespace {

// Key lookups forgive this much rounding of accumulated frame deltas, in seconds.
constexpr float kKeyTolerance = 1e-6f;

using Scope = JsonReader::Scope;

// The property decides how every key's value is read, so readTrack gives the track up when this
// returns false.
bool readProperty(const json& j, ClipProperty& out, JsonReader& ctx) {
    return ctx.readChoice(j, "property",
                          {{"sprite", ClipProperty::Sprite},
                           {"color", ClipProperty::Color},
                           {"position", ClipProperty::Position},
                           {"scale", ClipProperty::Scale},
                           {"rotation", ClipProperty::Rotation},
                           {"active", ClipProperty::Active}},
                          out);
}

// "", "." or a relative path of names: the same paths Transform::find walks.
bool readTarget(const json& j, std::string& out, JsonReader& ctx) {
    if (!codec::decode(j, out, ctx)) return false;
    // From here on the empty string is the one spelling of the animator's own object, which
    // readTrack tests for.
    if (out == ".") out.clear();
    if (out.empty()) return true;
    std::size_t start = 0;
    for (;;) {
        // Takes one name per turn: "Arm/Hand" gives "Arm", then "Hand". A leading, trailing or
        // doubled slash gives an empty part, so "Arm/" is refused on its second turn.
        const std::size_t slash = out.find('/', start);
        const std::string part = out.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") {
            ctx.error("a target is a path of child names below the animator's object, such as \"Arm/Hand\"; '" + out +
                      "' is not");
            return false;
        }
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

// One key's value into the track; `first` tells whether this key sets the track's shape.
bool readValue(const json& j, ClipTrack& track, bool first, JsonReader& ctx) {
    std::array<float, 4> v{0, 0, 0, 0};
    switch (track.property) {
        case ClipProperty::Sprite: {
            // Null still adds an entry, an empty name, so that sprites keeps one entry per key.
            if (j.is_null()) track.sprites.emplace_back();
            else {
                std::string name;
                if (!codec::decode(j, name, ctx)) return false;
                if (name.empty()) {
                    ctx.error("a sprite key names a sprite, or is null to clear it");
                    return false;
                }
                track.sprites.push_back(std::move(name));
            }
            break;
        }
        case ClipProperty::Color: {
            Color c;
            if (!codec::decode(j, c, ctx)) return false;
            v = {c.r, c.g, c.b, c.a};
            break;
        }
        case ClipProperty::Position:
        case ClipProperty::Scale: {
            Vec3 p;
            if (!codec::decode(j, p, ctx)) return false;
            // The size of the JSON list is looked at because a decoded Vec3 no longer shows
            // whether z was given. The first key settles it for the track: after [1, 2], a key [1,
            // 2, 3] is refused.
            const bool twoD = j.size() == 2;
            if (first) track.keepZ = twoD;
            else if (twoD != track.keepZ) {
                ctx.error("every key of a track gives the same number of values ([x, y] or [x, y, z])");
                return false;
            }
            v = {p.x, p.y, p.z, 0};
            break;
        }
        case ClipProperty::Rotation:
            if (!codec::decode(j, v[0], ctx)) return false;
            break;
        case ClipProperty::Active: {
            bool on = false;
            if (!codec::decode(j, on, ctx)) return false;
            // Switches share the float storage of the other properties, as 1 or 0 in the first
            // slot.
            v[0] = on ? 1.0f : 0.0f;
            break;
        }
    }
    // Reached by sprite keys too, with four zeros, so values matches times in length for every
    // property. A refused value returns earlier and adds nothing.
    track.values.push_back(v);
    return true;
}

bool readTime(const json& j, float length, float& out, JsonReader& ctx) {
    if (!codec::decode(j, out, ctx)) return false;
    // Both ends are allowed: a clip of length 2 takes keys at 0 and at 2. Written as a negation so
    // that NaN is refused as well.
    if (!(out >= 0.0f && out <= length)) {
        ctx.error("the time " + j.dump() + " is outside the clip (0 to its length " + formatNumber(length) + ")");
        return false;
    }
    return true;
}

// Adds the track to the clip only if all of it is good. A bad target or key clears ok but the
// remaining keys are still checked; a missing property or key list ends the reading, as nothing
// further can be judged.
void readTrack(const json& j, float length, AnimationClip& clip, JsonReader& ctx) {
    if (!j.is_object()) {
        codec::expected(ctx, "a track {\"target\", \"property\", \"keys\"}", j);
        return;
    }
    ctx.refuseUnknownKeys(j, {"target", "property", "keys"}, "a track");
    ClipTrack track;
    bool ok = true;
    if (j.contains("target")) {
        Scope at(ctx, "target");
        ok = readTarget(j["target"], track.target, ctx);
    }
    bool known = false;
    if (!ctx.required(j, "property", [&](const json& v) { known = readProperty(v, track.property, ctx); }) || !known)
        return;
    // ok is tested first so that a target already reported as bad does not get a second error.
    if (ok && track.property == ClipProperty::Active && track.target.empty()) {
        Scope at(ctx, "target");
        ctx.error("an active track switches a descendant; switching the animator's own object off would stop it");
        ok = false;
    }
    if (!j.contains("keys")) {
        ctx.missingKey("keys", "[[time, value], ...]");
        return;
    }
    Scope keysAt(ctx, "keys");
    const json& keys = j["keys"];
    if (!keys.is_array() || keys.empty()) {
        codec::expected(ctx, "a list of at least one [time, value]", keys);
        return;
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Scope at(ctx, i);
        const json& key = keys[i];
        if (!key.is_array() || key.size() != 2) {
            codec::expected(ctx, "a key [time, value]", key);
            ok = false;
            continue;
        }
        float t = 0;
        {
            // This scope closes with its block, before the one for the value opens, so an error in
            // the value is placed at index 1 of the key and not inside index 0.
            Scope timeAt(ctx, std::size_t{0});
            if (!readTime(key[0], length, t, ctx)) {
                ok = false;
                continue;
            }
            // Equal times are refused too, since sample divides by the gap between neighbours. The
            // comparison is with the last accepted key: in 0, 0.5, 0.3, 0.4 both 0.3 and 0.4 are
            // reported against 0.5.
            if (!track.times.empty() && !(t > track.times.back())) {
                ctx.error("key times must rise: " + key[0].dump() + " does not come after " +
                          formatNumber(track.times.back()));
                ok = false;
                continue;
            }
        }
        Scope valueAt(ctx, std::size_t{1});
        // No accepted time yet means this key sets the track's shape; if the first key was
        // refused, the next one takes that part.
        if (!readValue(key[1], track, track.times.empty(), ctx)) {
            ok = false;
            continue;
        }
        // Stored only once the value is accepted, which keeps times and values in step.
        track.times.push_back(t);
    }
    if (ok) clip.tracks.push_back(std::move(track));
}

void readEvent(const json& j, std::size_t index, float length, AnimationClip& clip, JsonReader& ctx) {
    if (!ctx.isObject(j, "an event {\"time\": SECONDS, \"method\": NAME, \"arg\": VALUE}")) return;
    ctx.refuseUnknownKeys(j, {"time", "method", "arg"}, "an event");
    AnimationEvent e;
    // The place in the JSON list, kept because parse later sorts the events by time.
    e.index = index;
    bool timed = false, named = false;
    ctx.required(
        j, "time", [&](const json& v) { timed = readTime(v, length, e.time, ctx); }, "seconds");
    ctx.required(j, "method", [&](const json& v) {
        named = codec::decode(v, e.method, ctx);
        if (named && e.method.empty()) {
            ctx.error("an event names the method to call");
            named = false;
        }
    });
    bool ok = timed && named;
    if (j.contains("arg")) {
        Scope at(ctx, "arg");
        const json& a = j["arg"];
        // Lists, objects, booleans and null are refused here, before decoding. Without an "arg"
        // the event keeps its default one.
        if (!a.is_string() && !a.is_number()) {
            codec::expected(ctx, "a string, a whole number or a decimal number", a);
            ok = false;
        } else if (!codec::decode(a, e.arg, ctx)) {
            ok = false;
        }
    }
    if (ok) clip.events.push_back(std::move(e));
}

}  // namespace

// Index of the last key at or before t, for values that switch instead of blending. With keys at
// 0, 0.5 and 1, a t of 0.4999995 already gives key 1, because the tolerance makes up for rounding.
// Before the first key it gives 0.
std::size_t ClipTrack::stepKey(float t) const {
    const auto it = std::upper_bound(times.begin(), times.end(), t + kKeyTolerance);
    return it == times.begin() ? 0 : static_cast<std::size_t>(it - times.begin()) - 1;
}

// Blends the two keys around t, and holds the first value before the first key and the last from
// the last key on. Keys of 10 at 1 s and 20 at 3 s give 12.5 at 1.5 s, as f is 0.25. The track
// must have a key, or front() has nothing to return.
std::array<float, 4> ClipTrack::sample(float t) const {
    const auto it = std::upper_bound(times.begin(), times.end(), t);
    if (it == times.begin()) return values.front();
    if (it == times.end()) return values.back();
    const std::size_t hi = static_cast<std::size_t>(it - times.begin());
    const std::size_t lo = hi - 1;
    const float f = (t - times[lo]) / (times[hi] - times[lo]);
    std::array<float, 4> out{};
    for (std::size_t c = 0; c < out.size(); ++c) out[c] = lerp(values[lo][c], values[hi][c], f);
    return out;
}

std::shared_ptr<AnimationClip> AnimationClip::parse(const json& root, std::string path, JsonReader& ctx) {
    if (!ctx.isObject(root, "a clip {\"length\", \"loop\", \"tracks\", \"events\"}")) return nullptr;
    ctx.refuseUnknownKeys(root, {"length", "loop", "tracks", "events"}, "a clip");
    auto clip = std::make_shared<AnimationClip>();
    clip->path = std::move(path);
    clip->file = ctx.file();
    if (!root.contains("length")) {
        ctx.missingKey("length", "seconds");
        return nullptr;
    }
    {
        Scope at(ctx, "length");
        if (!codec::decode(root["length"], clip->length, ctx)) return nullptr;
        if (!(clip->length > 0.0f) || !std::isfinite(clip->length)) {
            ctx.error("the length is in seconds and above 0");
            return nullptr;
        }
    }
    if (root.contains("loop")) {
        Scope at(ctx, "loop");
        // The result is not tested, since a wrong loop value does not hinder the rest; the check
        // of ctx.failed() below catches it.
        codec::decode(root["loop"], clip->loop, ctx);
    }
    ctx.member(root, "tracks", [&](const json& list) {
        ctx.eachElement(list, "a list of tracks",
                        [&](std::size_t, const json& j) { readTrack(j, clip->length, *clip, ctx); });
    });
    ctx.member(root, "events", [&](const json& list) {
        ctx.eachElement(list, "a list of events",
                        [&](std::size_t i, const json& j) { readEvent(j, i, clip->length, *clip, ctx); });
    });
    // Stable, so events at the same time stay in the order they were written: times 0.5, 0.2, 0.5
    // end up as indices 1, 0, 2.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    // Bad tracks and events were merely left out above, so this test is what stops a partial clip
    // from being returned.
    if (ctx.failed()) return nullptr;
    return clip;
}

}  // namespace engine
