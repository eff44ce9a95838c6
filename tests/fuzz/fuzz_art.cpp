// Art definitions on hostile bytes: the text read as an atlas file, its sprite names listed as the
// content check lists them, every frame posed as the atlas builder poses it, and the frames whose
// canvas is small drawn for real (big canvases would make each run slow without reaching more code).

#include <cstddef>
#include <string>
#include <vector>

#include "engine/art/art_definition.h"
#include "engine/art/art_render.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr int kMaxDrawnPixels = 32 * 32;
constexpr int kMaxDrawnFrames = 8;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::ContentErrors errors;
    const engine::art::AtlasDefinition atlas =
        engine::art::parseAtlas(std::string(fuzz::text(data, size)), "fuzz", "art/fuzz.json", errors);
    fuzz::requireReported(true, errors);

    // Scenes are checked against these names before any sprite is drawn: they must be the sprites made.
    const std::vector<std::string> names = engine::art::spriteNames(atlas);
    const std::vector<engine::art::FrameJob> jobs = engine::art::frameJobs(atlas);
    fuzz::require(names.size() == jobs.size(), "one sprite name per frame drawn");
    int drawn = 0;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const engine::art::FrameJob& job = jobs[i];
        fuzz::require(names[i] == job.name, "sprite names come in the order the frames are drawn");
        fuzz::require(
            job.pose.bones.size() == job.rig->bones.size() && job.pose.vars.size() == job.rig->varNames.size(),
            "a pose sets every bone and every var of its rig");
        const int w = job.canvas.pixelWidth(), h = job.canvas.pixelHeight();
        fuzz::require(w >= 1 && h >= 1 && w <= 2046 && h <= 2046, "a canvas is 1 to 2046 pixels each way");
        if (drawn < kMaxDrawnFrames && w * h <= kMaxDrawnPixels) {
            ++drawn;
            const auto pixels = engine::art::drawSprite(*job.rig, job.pose, job.canvas);
            fuzz::require(pixels.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h),
                          "a drawn sprite fills its canvas");
        }
    }
    return 0;
}
