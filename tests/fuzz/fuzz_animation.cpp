// Animation files on hostile bytes: the same text read as a clip and as a controller (whose clips
// come from the real content folder), then every track of a clip sampled at the times an animator
// asks for, before the start, inside, at the end and past it.

#include <algorithm>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_library.h"
#include "engine/anim/animator_controller.h"
#include "engine/content/json_file.h"
#include "engine/content/json_reader.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Set once in LLVMFuzzerInitialize and shared by every run. It is not deleted, and since this
// pointer still reaches it, a leak checker does not count it as lost.
engine::AnimationLibrary* library = nullptr;

// What Animator reads of a track at `t`: a sprite or a switch by the key in force, the other
// properties by interpolation.
void sampleTrack(const engine::ClipTrack& track, float t) {
    using engine::ClipProperty;
    // Sprite tracks keep their key values in sprites and the others in values, so the index from
    // stepKey is checked against the list that belongs to the property.
    if (track.property == ClipProperty::Sprite) {
        const std::size_t key = track.stepKey(t);
        fuzz::require(key < track.sprites.size(), "a sprite track has a sprite for every key");
    } else if (track.property == ClipProperty::Active) {
        fuzz::require(track.stepKey(t) < track.values.size(), "an active track has a value for every key");
    } else {
        // Storing to a volatile keeps the result in use, so that the optimizer cannot drop the
        // sampling as dead work.
        volatile float sink = track.sample(t)[0];
        (void)sink;
    }
}

// Checks the key lists before any sampling, so that a malformed track shows up as the promise it
// breaks rather than as a crash inside stepKey or sample.
void checkClip(const engine::AnimationClip& clip) {
    fuzz::require(clip.length > 0.0f, "a clip lasts longer than 0 s");
    for (const engine::ClipTrack& track : clip.tracks) {
        fuzz::require(!track.times.empty(), "a track has keys");
        // Equal neighbours pass: times of 0, 0.5 and 0.5 count as rising.
        fuzz::require(std::is_sorted(track.times.begin(), track.times.end()), "key times rise");
        const std::size_t keys =
            track.property == engine::ClipProperty::Sprite ? track.sprites.size() : track.values.size();
        fuzz::require(keys == track.times.size(), "a track has one value per key time");
        // For a clip of 2 s these are -1, 0, 0.74, 2 and 4.
        for (float t : {-1.0f, 0.0f, clip.length * 0.37f, clip.length, clip.length * 2.0f}) sampleTrack(track, t);
    }
    for (const engine::AnimationEvent& e : clip.events)
        fuzz::require(e.time >= 0.0f && e.time <= clip.length, "events lie inside the clip");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    library = new engine::AnimationLibrary(fuzz::contentDir());
    return 0;
}

// A broken promise aborts inside require(), so the return value carries no verdict; 0 also lets
// libFuzzer keep rejected input in its corpus.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::ContentErrors errors;
    nlohmann::json root;
    if (!engine::parseJson(fuzz::text(data, size), "Fuzz.clip.json", root, errors)) {
        fuzz::requireReported(false, errors);
        return 0;
    }
    {
        // Each reading has its own error list. With a shared one, an error from the clip would
        // satisfy requireReported for a controller that failed silently.
        engine::ContentErrors clipErrors;
        engine::JsonReader reader("Fuzz.clip.json", clipErrors);
        const auto clip = engine::AnimationClip::parse(root, "Fuzz/Clip", reader);
        fuzz::requireReported(clip != nullptr, clipErrors);
        if (clip) checkClip(*clip);
    }
    {
        engine::ContentErrors controllerErrors;
        engine::JsonReader reader("Fuzz.controller.json", controllerErrors);
        const engine::ClipSource clips = [](std::string_view path, std::string&, engine::ContentErrors& clipErrors) {
            return library->clip(path, clipErrors);
        };
        const auto controller = engine::AnimatorController::parse(root, "Fuzz/Controller", reader, clips);
        fuzz::requireReported(controller != nullptr, controllerErrors);
        if (controller) {
            // The count is signed so that a negative index fails the comparisons below instead of
            // wrapping to a large unsigned number.
            const int states = static_cast<int>(controller->states.size());
            fuzz::require(states > 0 && controller->defaultState >= 0 && controller->defaultState < states,
                          "a controller starts in one of its states");
            // kAny is the one value of from allowed outside the state indices; to must be a real
            // state.
            for (const engine::AnimatorTransition& t : controller->transitions)
                fuzz::require(t.to >= 0 && t.to < states &&
                                  (t.from == engine::AnimatorTransition::kAny || (t.from >= 0 && t.from < states)),
                              "transitions join states of the controller");
            for (const engine::AnimatorState& s : controller->states)
                if (s.clip) checkClip(*s.clip);
        }
    }
    return 0;
}
