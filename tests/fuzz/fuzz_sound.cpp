// Sound definitions on hostile bytes: the text read as a definition file, each sound's length
// computed as the clip cache sizes its buffer, and the short sounds synthesized for real (long
// ones would make a run slow without reaching more code).

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/sound_definition.h"
#include "engine/audio/synth.h"
#include "engine/content/json_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr double kMaxRenderedSamples = 4096;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = "sounds/Fuzz.json";
    engine::ContentErrors errors;
    nlohmann::json root;
    if (!engine::parseJson(fuzz::text(data, size), file, root, errors)) {
        fuzz::requireReported(false, errors);
        return 0;
    }
    const std::vector<engine::synth::NamedSound> sounds = engine::synth::readSoundFile(root, file, errors);
    fuzz::requireReported(true, errors);
    for (const engine::synth::NamedSound& named : sounds) {
        const engine::synth::SoundDefinition& sound = named.sound;
        const double seconds = sound.renderedLength();
        fuzz::require(std::isfinite(seconds) && seconds >= 0.0, "a sound lasts a finite time");
        if (seconds * sound.sampleRate > kMaxRenderedSamples) continue;
        const std::vector<float> samples = engine::synth::render(sound);
        for (float s : samples)
            fuzz::require(std::isfinite(s) && std::fabs(s) <= engine::synth::kCeiling + 1e-6,
                          "samples stay under the ceiling");
    }
    return 0;
}
