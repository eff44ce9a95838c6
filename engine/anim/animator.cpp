/*
 * Plays a controller's states on one object: advance() moves the clock, picks a transition, fires
 * the events passed on the way, enters the new state and poses the object. Two clocks run side by
 * side: `position` is signed and gives the place in the clip, while `played` only grows within a
 * state and is what exit times are measured against. What rt_ holds belongs to the controller
 * bound last, so bindIfNeeded() runs before it is read, and a change of controller resets
 * parameters, bindings and state together. `generation` counts states entered, which reveals that
 * an event has switched the state.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/animation_library.h"
#include "engine/content/json_reader.h"
#include "engine/content/resource_path.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/tracked_set.h"
#include "engine/hud/hud_image.h"
#include "engine/reflect/field_codec.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

namespace {

// Rounding of frame deltas summed over many frames stays below this (seconds): a key, an event or
// an exit time reached "exactly" by n frames of delta is reached in the n-th frame, not the next.
constexpr double kTolerance = 1e-6;
// One frame plays at most this many passes of a looping clip; more means a speed gone wrong,
// and the passes before are dropped rather than firing thousands of events.
constexpr long long kMaxPassesPerFrame = 64;

/// A controller path in a scene or template, checked to name an existing controller file.
struct ControllerPath {
    // Runs while a scene or template is compiled and returns the setter that later fills the
    // field, so a wrong path is reported at its place in the file. An empty setter means the value
    // was refused; null or an empty string means no controller.
    static FieldSetter<std::string> compile(const nlohmann::json& j, CompileContext& ctx) {
        if (j.is_null()) return [](std::string& out, const InstanceContext&, int) { out.clear(); };
        std::string path;
        if (!codec::decode(j, path, ctx)) return {};
        if (!path.empty()) {
            std::string why;
            if (const auto root = ctx.contentRoot(); !root.empty()) {
                const auto file = AnimationLibrary::fileFor(root, path, AnimationLibrary::kControllerExtension, &why);
                std::error_code ec;
                if (file && !std::filesystem::is_regular_file(*file, ec)) why = "there is no file " + file->string();
            } else if (auto problem = checkResourcePath(path)) {
                why = *problem;
            }
            if (!why.empty()) {
                ctx.error("no animator controller at '" + path + "': " + why);
                return {};
            }
            ctx.needs(kControllerNeed, path);
        }
        return [path](std::string& out, const InstanceContext&, int) { out = path; };
    }
};

// Where a looping clip is at `position`; a hair before a pass's end counts as the next pass's
// start, as it does for the events.
double wrapped(double position, double length) {
    // fmod keeps the sign of its first argument: a 0.6 s clip played back to -0.2 gives -0.2, and
    // adding the length gives 0.4.
    double t = std::fmod(position, length);
    if (t < 0) t += length;
    return length - t <= kTolerance ? 0.0 : t;
}

}  // namespace

// ---- binding ------------------------------------------------------------------------------

std::string Animator::describe() const { return "Animator on '" + gameObject().path() + "'"; }

void Animator::bindIfNeeded() const {
    if (rt_.bound && rt_.boundPath == controller) return;
    // Set before loading, so a controller that fails to load is left alone until the path changes
    // or setController() is called, not tried again each frame.
    rt_.bound = true;
    rt_.boundPath = controller;
    rt_.controller.reset();
    if (!controller.empty()) {
        ContentErrors errors;
        rt_.controller = engine().service<AnimationLibrary>().controller(controller, errors);
        if (!rt_.controller) {
            std::string text = describe() + " cannot load the controller '" + controller + "'";
            for (const auto& e : errors) text += "\n  " + e.toString();
            log::once("anim-controller:" + controller, log::Level::Error, text);
        }
    }
    restart();
}

// Puts the bound controller back to its beginning. `values` follows the order of the controller's
// parameters, so one index fits both lists. Bindings are dropped because they are found by clip
// address, and after a change of controller that address may belong to another clip. Without a
// controller the state stays -1, which the other methods take as nothing to play.
void Animator::restart() const {
    rt_.values.clear();
    rt_.bindings.clear();
    rt_.state = -1;
    if (!rt_.controller) return;
    for (const auto& p : rt_.controller->parameters) rt_.values.push_back(p.initial);
    enterState(rt_.controller->defaultState);
}

void Animator::enterState(int index, const float* normalizedTime) const {
    const AnimatorState& st = rt_.controller->states[static_cast<std::size_t>(index)];
    const double length = st.clip->length;
    rt_.state = index;
    ++rt_.generation;
    const bool backwards = speed * st.speed < 0.0f;
    if (normalizedTime) {
        rt_.position = static_cast<double>(*normalizedTime) * length;
        // The part skipped over counts as played: in a 0.6 s clip, a normalized time of 0.25 gives
        // position 0.15 and 0.15 played forwards, but 0.45 played backwards.
        rt_.played = std::max(0.0, backwards ? length - rt_.position : rt_.position);
    } else {
        // Played backwards, a state starts from the end of its clip, so the clip plays through.
        rt_.position = backwards ? length : 0.0;
        rt_.played = 0.0;
    }
}

const AnimatorState* Animator::state() const {
    bindIfNeeded();
    if (rt_.state < 0) return nullptr;
    return &rt_.controller->states[static_cast<std::size_t>(rt_.state)];
}

void Animator::setController(std::string_view path) {
    controller = std::string(path);
    // Cleared so that even the same path is looked up again and starts over.
    rt_.bound = false;
    bindIfNeeded();
    applyPose();
}

// The controller need not come from the library. Marking it bound under its own path keeps
// bindIfNeeded() from replacing it with the file of that name.
void Animator::setController(std::shared_ptr<const AnimatorController> shared) {
    controller = shared ? shared->path : std::string();
    rt_.controller = std::move(shared);
    rt_.bound = true;
    rt_.boundPath = controller;
    restart();
    applyPose();
}

std::shared_ptr<const AnimatorController> Animator::controllerAsset() const {
    bindIfNeeded();
    return rt_.controller;
}

void Animator::onEnable() {
    engine().service<TrackedSet<Animator>>().add(this);
    bindIfNeeded();
    // An animator switched off by itself resumes where it was; one whose object went inactive
    // starts over, with its parameters back at their initial values.
    if (restartOnEnable_) restart();
    restartOnEnable_ = false;
    applyPose();
}

void Animator::onDisable() {
    engine().service<TrackedSet<Animator>>().remove(this);
    // The object went off (not just this component): it starts over when it comes back.
    if (!gameObject().activeInHierarchy()) restartOnEnable_ = true;
}

// ---- parameters ---------------------------------------------------------------------------

ParameterValue* Animator::parameter(std::string_view name, ParameterKind kind, const char* call) const {
    // Shared by the setters and getters: null means the name is missing or of another kind, and
    // that was logged. The pointer leads into rt_.values and holds until the next restart().
    bindIfNeeded();
    const AnimatorController* c = rt_.controller.get();
    const int index = c ? c->parameterIndex(name) : -1;
    if (index < 0) {
        const std::string key = "anim-param:" + controller + ":" + std::string(name);
        if (c)
            log::once(
                key, log::Level::Warning,
                describe() + ": the controller '" + controller + "' has no parameter '" + std::string(name) + "'");
        else
            log::once(key, log::Level::Warning,
                      describe() + " has no controller, so no parameter '" + std::string(name) + "'");
        return nullptr;
    }
    const AnimatorParameter& p = c->parameters[static_cast<std::size_t>(index)];
    if (p.kind != kind) {
        log::once("anim-kind:" + controller + ":" + std::string(name) + ":" + call, log::Level::Warning,
                  describe() + ": '" + p.name + "' of '" + controller + "' is a " + parameterKindName(p.kind) + "; " +
                      call + " leaves it as it is");
        return nullptr;
    }
    return &rt_.values[static_cast<std::size_t>(index)];
}

void Animator::setFloat(std::string_view name, float value) {
    if (auto* v = parameter(name, ParameterKind::Float, "setFloat")) v->number = value;
}
float Animator::getFloat(std::string_view name) const {
    const auto* v = parameter(name, ParameterKind::Float, "getFloat");
    return v ? v->number : 0.0f;
}
void Animator::setInt(std::string_view name, int value) {
    if (auto* v = parameter(name, ParameterKind::Int, "setInt")) v->whole = value;
}
int Animator::getInt(std::string_view name) const {
    const auto* v = parameter(name, ParameterKind::Int, "getInt");
    return v ? v->whole : 0;
}
void Animator::setBool(std::string_view name, bool value) {
    if (auto* v = parameter(name, ParameterKind::Bool, "setBool")) v->flag = value;
}
bool Animator::getBool(std::string_view name) const {
    const auto* v = parameter(name, ParameterKind::Bool, "getBool");
    return v && v->flag;
}
void Animator::setTrigger(std::string_view name) {
    // Stays set until a transition that tests it is taken, resetTrigger() clears it or the
    // animator restarts, so it is not lost when no transition is ready yet.
    if (auto* v = parameter(name, ParameterKind::Trigger, "setTrigger")) v->flag = true;
}
void Animator::resetTrigger(std::string_view name) {
    if (auto* v = parameter(name, ParameterKind::Trigger, "resetTrigger")) v->flag = false;
}
bool Animator::getTrigger(std::string_view name) const {
    const auto* v = parameter(name, ParameterKind::Trigger, "getTrigger");
    return v && v->flag;
}
bool Animator::hasParameter(std::string_view name) const {
    bindIfNeeded();
    return rt_.controller && rt_.controller->parameterIndex(name) >= 0;
}

// ---- state --------------------------------------------------------------------------------

const std::string& Animator::currentStateName() const {
    static const std::string none;
    const AnimatorState* st = state();
    return st ? st->name : none;
}

bool Animator::isInState(std::string_view name) const {
    const AnimatorState* st = state();
    return st && st->name == name;
}

float Animator::normalizedTime() const {
    const AnimatorState* st = state();
    // Not wrapped: 0.9 s into a looping 0.6 s clip gives 1.5, and a clip that has ended goes on
    // past 1. Playing backwards can take it below 0.
    return st ? static_cast<float>(rt_.position / st->clip->length) : 0.0f;
}

float Animator::currentStateLength() const {
    const AnimatorState* st = state();
    if (!st) return 0.0f;
    // Both speeds multiply: a 0.6 s clip at speed 2 with a state speed of 1.5 lasts 0.2 s. At
    // speed 0 it never ends, hence infinity.
    const float rate = std::fabs(speed * st->speed);
    return rate > 0.0f ? st->clip->length / rate : std::numeric_limits<float>::infinity();
}

int Animator::stateIndex(std::string_view name) const {
    bindIfNeeded();
    const int index = rt_.controller ? rt_.controller->stateIndex(name) : -1;
    if (index < 0)
        log::once("anim-state:" + controller + ":" + std::string(name), log::Level::Warning,
                  describe() + ": " +
                      (rt_.controller ? "the controller '" + controller + "' has" : "no controller, so") +
                      " no state '" + std::string(name) + "' to play");
    return index;
}

void Animator::play(std::string_view name) {
    const int index = stateIndex(name);
    // Asking for the state already playing changes nothing, so a script may call this every frame
    // without holding the clip on its first pose. The overload with a time does enter it again.
    if (index < 0 || index == rt_.state) return;
    enterState(index);
    applyPose();
}

void Animator::play(std::string_view name, float normalizedTime) {
    const int index = stateIndex(name);
    if (index < 0) return;
    enterState(index, &normalizedTime);
    applyPose();
}

// ---- one frame ----------------------------------------------------------------------------

int Animator::chooseTransition(double fromPlayed, double toPlayed, double& cutPlayed) const {
    // Picks the transition for this frame without changing the animator: -1 for none, else an
    // index into `transitions`, with `cutPlayed` set to the played time at which the state is
    // left. Transitions from any state are tried before the state's own, and in each list the
    // first that holds wins.
    const AnimatorController& c = *rt_.controller;
    const AnimatorState& st = c.states[static_cast<std::size_t>(rt_.state)];
    const double length = st.clip->length;
    // Exit times are fractions of the clip, so played time and tolerance become fractions too.
    // They are not wrapped: 1.5 is halfway through the second pass.
    const double lo = fromPlayed / length, hi = toPlayed / length, tol = kTolerance / length;

    const auto exitReached = [&](double exit, double& cut) {
        if (hi + tol < exit) return false;
        if (!st.clip->loop) {
            // Reached before this frame: the frame plays on to its end first.
            cut = lo + tol >= exit ? toPlayed : exit * length;
            return true;
        }
        // A loop leaves at the first pass that reaches the exit fraction in this frame.
        const double pass = fromPlayed > 0.0 ? std::max(0.0, std::floor(lo + tol - exit) + 1.0) : 0.0;
        // With exit 0.5, a 0.6 s loop and a frame from 0.55 to 0.95, `lo` is about 0.92, so
        // floor(0.42) + 1 gives pass 1: the exit lies at 1.5 and the cut at 0.9 s. A state just
        // entered begins with pass 0, which lets an exit time of 0 leave in its first frame.
        const double at = exit + pass;
        if (at > hi + tol) return false;
        cut = std::min(at * length, toPlayed);
        return true;
    };
    const auto holds = [&](int index, double& cut) {
        const AnimatorTransition& t = c.transitions[static_cast<std::size_t>(index)];
        // Otherwise a transition from any state whose conditions go on holding would enter its own
        // target again each frame.
        if (t.from == AnimatorTransition::kAny && t.to == rt_.state && !t.canReenter) return false;
        for (const auto& cond : t.conditions) {
            const auto p = static_cast<std::size_t>(cond.parameter);
            // All conditions must hold. With none at all the exit time alone decides, and without
            // an exit time the transition is ready at once.
            if (!cond.holds(rt_.values[p], c.parameters[p].kind)) return false;
        }
        if (!t.hasExitTime) {
            cut = toPlayed;
            return true;
        }
        return exitReached(t.exitTime, cut);
    };
    for (int i : c.anyTransitions)
        if (holds(i, cutPlayed)) return i;
    for (int i : st.transitions)
        if (holds(i, cutPlayed)) return i;
    return -1;
}

// The transition is chosen before the events fire, so a parameter set by an event cannot alter
// this frame's choice.
void Animator::advance(float seconds) {
    bindIfNeeded();
    if (rt_.state < 0) return;
    // An event may switch this animator to another controller; the clip being played stays alive.
    const std::shared_ptr<const AnimatorController> playing = rt_.controller;
    const AnimatorState& st = rt_.controller->states[static_cast<std::size_t>(rt_.state)];
    const AnimationClip& clip = *st.clip;
    const double length = clip.length;
    const double d = static_cast<double>(seconds) * speed * st.speed;
    // A clip that ends waits at its end; turning round there plays it back at once.
    if (!clip.loop) {
        // Held at 1.0, a 0.6 s clip first returns to 0.6, so a step of -0.1 shows 0.5 now instead
        // of after 0.4 s of waiting.
        if (d > 0 && rt_.position < 0) rt_.position = 0;
        else if (d < 0 && rt_.position > length) rt_.position = length;
    }
    const double fromPos = rt_.position, fromPlayed = rt_.played;
    rt_.position += d;
    // Grows in both directions, so an exit time of 1 means one full pass backwards as well.
    rt_.played += std::fabs(d);

    double cutPlayed = rt_.played;
    const int taken = chooseTransition(fromPlayed, rt_.played, cutPlayed);
    // Leaving mid-frame, the events after the exit point belong to a pass that never plays.
    const double toPos = taken >= 0 ? fromPos + (d < 0 ? -1.0 : 1.0) * (cutPlayed - fromPlayed) : rt_.position;
    // False means an event entered a state or switched the animator off. The choice in `taken` was
    // made for the old state and must not be applied on top of that.
    if (!fireEvents(clip, fromPos, toPos)) return;
    if (taken >= 0) {
        const AnimatorTransition& t = rt_.controller->transitions[static_cast<std::size_t>(taken)];
        // Only the triggers tested by the taken transition are used up; other triggers stay set
        // for later.
        for (const auto& cond : t.conditions)
            if (rt_.controller->parameters[static_cast<std::size_t>(cond.parameter)].kind == ParameterKind::Trigger)
                rt_.values[static_cast<std::size_t>(cond.parameter)].flag = false;
        // What is left of the frame is not carried over: the new state is entered at its start and
        // moves at the next advance.
        enterState(t.to);
    }
    applyPose();
}

// Fires the events between two positions in the order they are passed, and returns false as soon
// as one has entered a state or stopped this animator. Positions are not wrapped, so one frame may
// cover several passes.
bool Animator::fireEvents(const AnimationClip& clip, double from, double to) {
    if (clip.events.empty()) return true;
    const double length = clip.length;
    // Comparing state indices would not do, since play() with a time can enter the same state
    // again.
    const std::uint64_t generation = rt_.generation;
    const auto fire = [&](const AnimationEvent& e) {
        return fireEvent(clip, e) && rt_.generation == generation && isActiveAndEnabled();
    };
    // Passes are numbered by position: pass k covers k x length to (k + 1) x length. A position
    // on a boundary belongs to the pass being entered, so the event at a pass's start fires when
    // that pass is played, never in the frame that only reaches it.
    const bool forward = to >= from;
    long long first, last;
    if (forward) {
        // For a 0.6 s clip from 0.5 to 0.7, `first` is 0 and `last` is 1. Ending at exactly 0.6,
        // `last` is 0, and the next pass waits for the next frame.
        first = static_cast<long long>(std::floor((from + kTolerance) / length));
        last = static_cast<long long>(std::ceil((to - kTolerance) / length)) - 1;
    } else {
        // Backwards, from 0.1 to -0.1 runs from pass 0 to pass -1, and a start on the boundary at
        // 0.6 belongs to pass 0.
        first = static_cast<long long>(std::ceil((from - kTolerance) / length)) - 1;
        last = static_cast<long long>(std::floor((to + kTolerance) / length));
    }
    if (!clip.loop) {
        // A clip that ends has pass 0 alone. Beyond it the range turns empty: from 0.6 to 0.7
        // gives `first` 1 and `last` 0, so nothing fires.
        first = forward ? std::max(first, 0LL) : std::min(first, 0LL);
        last = forward ? std::min(last, 0LL) : std::max(last, 0LL);
    }
    const long long passes = forward ? last - first + 1 : first - last + 1;
    if (passes <= 0) return true;
    if (passes > kMaxPassesPerFrame) {
        log::once("anim-passes:" + clip.path, log::Level::Warning,
                  describe() + " played " + std::to_string(passes) + " passes of '" + clip.path +
                      "' in one frame; only the events of the last " + std::to_string(kMaxPassesPerFrame) + " fire");
        first = forward ? last - kMaxPassesPerFrame + 1 : last + kMaxPassesPerFrame - 1;
    }
    if (forward) {
        for (long long k = first; k <= last; ++k) {
            const double start = static_cast<double>(k) * length;
            // The frame's stretch measured from this pass's start: from 0.5 to 0.7 it is 0.5 to
            // 0.6 in pass 0 and -0.1 to 0.1 in pass 1.
            const double a = from - start, b = std::min(to - start, length);
            const bool fromStart = a <= kTolerance;
            for (const AnimationEvent& e : clip.events) {
                const double t = e.time;
                // Open at `a` and closed at `b`, so an event met at the end of one frame does not
                // fire again at the start of the next. A pass's own start is the exception, since
                // the frame that only reached it left the event at 0 unfired.
                if ((fromStart || t > a + kTolerance) && t <= b + kTolerance && !fire(e)) return false;
            }
        }
    } else {
        for (long long k = first; k >= last; --k) {
            const double start = static_cast<double>(k) * length;
            const double a = std::min(from - start, length), b = std::max(to - start, 0.0);
            const bool fromEnd = a >= length - kTolerance;
            for (auto it = clip.events.rbegin(); it != clip.events.rend(); ++it) {
                const double t = it->time;
                // The mirror image: from just below `a` down to and including `b`, with the clip's
                // end included when the pass is entered there.
                if ((fromEnd || t < a - kTolerance) && t >= b - kTolerance && !fire(*it)) return false;
            }
        }
    }
    return true;
}

bool Animator::fireEvent(const AnimationClip& clip, const AnimationEvent& e) {
    // Gathered first: a called method may add or remove components of this object.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : gameObject().components()) {
        const TypeInfo* type = c->typeInfo();
        if (type && (type->method(e.method) || type->sequence(e.method))) receivers.emplace_back(c.get());
    }
    if (receivers.empty()) {
        log::once("anim-event:" + clip.path + ":" + formatNumber(e.time) + ":" + e.method, log::Level::Warning,
                  "animation event '" + e.method + "' at " + formatNumber(e.time) + " s of the clip '" + clip.path +
                      "' on '" + gameObject().path() + "': no component there has a method or sequence of that name");
        return true;
    }
    // Each reference is read just before its call, which skips a receiver destroyed by an earlier
    // one.
    for (const auto& r : receivers)
        if (Component* c = r.get()) c->callByName(e.method, e.arg);
    return true;
}

// ---- the pose -----------------------------------------------------------------------------

Animator::ClipBinding& Animator::bindingFor(const AnimationClip& clip) {
    // Targets are looked up when the clip is first posed and then kept, which spares a search by
    // path in each frame. A child added later is not picked up until restart() drops the bindings.
    for (auto& b : rt_.bindings)
        if (b.clip == &clip) return b;
    ClipBinding b;
    b.clip = &clip;
    SpriteLibrary& sprites = engine().service<SpriteLibrary>();
    for (const ClipTrack& track : clip.tracks) {
        TrackBinding tb;
        Transform* target = track.target.empty() ? &transform() : transform().find(track.target);
        if (!target) {
            log::once("anim-target:" + clip.path + ":" + track.target + ":" + gameObject().path(), log::Level::Warning,
                      "the clip '" + clip.path + "' animates '" + track.target + "', which '" + gameObject().path() +
                          "' does not have");
        } else {
            tb.object = &target->gameObject();
            if (track.property == ClipProperty::Sprite || track.property == ClipProperty::Color) {
                tb.renderer = target->gameObject().getComponent<SpriteRenderer>();
                // HUD pictures animate the same way: the transition cover, a pulsing emblem.
                if (!tb.renderer) tb.image = target->gameObject().getComponent<HudImage>();
                if (!tb.renderer && !tb.image)
                    log::once("anim-renderer:" + clip.path + ":" + target->gameObject().path(), log::Level::Warning,
                              "the clip '" + clip.path + "' animates the sprite of '" + target->gameObject().path() +
                                  "', which has no SpriteRenderer or HudImage");
            }
            // One entry for each key, null for "" and for a name that cannot be resolved, so that
            // stepKey()'s index fits this list too.
            for (const std::string& name : track.sprites) {
                SpritePtr s = name.empty() ? nullptr : sprites.resolve(name);
                if (!s && !name.empty())
                    log::once("sprite:" + name, log::Level::Error,
                              "no sprite named '" + name + "' (in the clip '" + clip.path + "')");
                tb.sprites.push_back(std::move(s));
            }
        }
        // Added even without a target, because applyPose() pairs tracks and bindings by index.
        b.tracks.push_back(std::move(tb));
    }
    rt_.bindings.push_back(std::move(b));
    return rt_.bindings.back();
}

void Animator::applyPose() {
    bindIfNeeded();
    if (rt_.state < 0) return;
    // Done ahead of the return for clips without tracks, so those face the right way too. A value
    // of 0, like a missing parameter, leaves the sprite unflipped.
    if (!facingParameter.empty())
        if (auto* r = gameObject().getComponent<SpriteRenderer>()) r->flipX = getFloat(facingParameter) < 0.0f;
    const AnimationClip& clip = *rt_.controller->states[static_cast<std::size_t>(rt_.state)].clip;
    if (clip.tracks.empty()) return;
    const double length = clip.length;
    // Position 1.0 in a 0.6 s clip shows the pose at 0.4 when it loops, and the last pose, at 0.6,
    // when it does not.
    const float t =
        static_cast<float>(clip.loop ? wrapped(rt_.position, length) : std::clamp(rt_.position, 0.0, length));
    ClipBinding& binding = bindingFor(clip);
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const ClipTrack& track = clip.tracks[i];
        TrackBinding& tb = binding.tracks[i];
        GameObject* go = tb.object.get();
        // The target was not found at binding or has been destroyed since. In the first case
        // `tb.sprites` is empty and must not be indexed.
        if (!go) continue;
        Transform& tf = go->transform();
        switch (track.property) {
            case ClipProperty::Sprite:
                if (SpriteRenderer* r = tb.renderer.get()) r->sprite = tb.sprites[track.stepKey(t)];
                else if (HudImage* image = tb.image.get()) image->sprite = tb.sprites[track.stepKey(t)];
                break;
            case ClipProperty::Color: {
                const auto v = track.sample(t);
                if (SpriteRenderer* r = tb.renderer.get()) r->color = {v[0], v[1], v[2], v[3]};
                else if (HudImage* image = tb.image.get()) image->color = {v[0], v[1], v[2], v[3]};
                break;
            }
            case ClipProperty::Position: {
                const auto v = track.sample(t);
                // With [x, y] keys the z is read back from the transform, so a depth set by other
                // code survives.
                tf.setLocalPosition({v[0], v[1], track.keepZ ? tf.localPosition().z : v[2]});
                break;
            }
            case ClipProperty::Scale: {
                const auto v = track.sample(t);
                tf.setLocalScale({v[0], v[1], track.keepZ ? tf.localScale().z : v[2]});
                break;
            }
            case ClipProperty::Rotation: tf.setLocalRotation(track.sample(t)[0]); break;
            case ClipProperty::Active: go->setActive(track.values[track.stepKey(t)][0] > 0.5f); break;
        }
    }
}

void Animator::reflect(TypeBuilder<Animator>& t) {
    // ControllerPath checks the path while a file is compiled. `play` is overloaded, so the cast
    // below picks the version without a time.
    t.fieldWith<ControllerPath>("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .field("unscaledTime", &Animator::unscaledTime)
        .field("facingParameter", &Animator::facingParameter)
        .method("play", static_cast<void (Animator::*)(std::string_view)>(&Animator::play))
        .method("setTrigger", &Animator::setTrigger)
        .method("resetTrigger", &Animator::resetTrigger);
}

}  // namespace engine
