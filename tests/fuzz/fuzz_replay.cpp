// Replay files on hostile bytes: the text parsed as a replay, then the input of its first frames,
// of the frames where its lines change something and of its last frame read as the player feeds
// them to the game, and every expected outcome described as a failed replay reports it.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/replay_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr std::size_t kMaxFramesRead = 64;

void readFrame(const engine::Replay& replay, std::uint64_t frame) {
    const engine::FrameInput input = replay.inputAt(frame);
    fuzz::require(input.held < (1ul << static_cast<unsigned>(engine::Key::Count)), "held keys are known keys");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::ContentErrors errors;
    const std::optional<engine::Replay> replay = engine::parseReplay(fuzz::text(data, size), "fuzz.replay", errors);
    fuzz::requireReported(replay.has_value(), errors);
    if (!replay) return 0;

    std::size_t read = 0;
    for (std::uint64_t frame = 1; frame <= replay->frames && read < kMaxFramesRead / 2; ++frame, ++read)
        readFrame(*replay, frame);
    for (const engine::Replay::Keyframe& k : replay->keyframes) {
        if (read++ >= kMaxFramesRead) break;
        readFrame(*replay, k.frame);
    }
    for (const engine::Replay::Hold& h : replay->holds) {
        if (read++ >= kMaxFramesRead) break;
        readFrame(*replay, h.from);
        readFrame(*replay, h.from + h.frames);
    }
    readFrame(*replay, replay->frames);
    for (const engine::Expectation& e : replay->expectations) (void)e.describe();

    // What a recorder writes must read back as the same run, or a recording would replay differently.
    std::string text = engine::replayHeaderLine(replay->header) + "\n";
    for (const engine::Replay::Keyframe& k : replay->keyframes)
        text += engine::replayFrameLine(k.frame, k.input) + "\n";
    text += engine::replayEndLine(replay->frames) + "\n";
    engine::ContentErrors againErrors;
    const std::optional<engine::Replay> again = engine::parseReplay(text, "recorded.replay", againErrors);
    fuzz::require(again.has_value(), "the lines a recorder writes read back");
    fuzz::require(again->header.scene == replay->header.scene && again->header.seed == replay->header.seed &&
                      again->header.dt == replay->header.dt && again->frames == replay->frames,
                  "a recorded header and length read back as written");
    fuzz::require(again->keyframes.size() == replay->keyframes.size(), "every recorded frame line reads back");
    for (std::size_t i = 0; i < again->keyframes.size(); ++i)
        fuzz::require(again->keyframes[i].frame == replay->keyframes[i].frame &&
                          again->keyframes[i].input == replay->keyframes[i].input,
                      "a recorded frame's input reads back as written");
    return 0;
}
