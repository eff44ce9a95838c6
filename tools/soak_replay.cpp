// soak-replay SCENE FRAMES SEED: writes to stdout a replay of FRAMES frames of random input
// starting in SCENE: held keys that change every few frames, taps, axes, and up to three fingers
// that touch, slide, lift or are cancelled anywhere on a 1280 x 720 screen. tools/soak.sh plays
// these through every scene under the sanitizers. The lines are the recorder's own.
// soak-replay --scenes [CONTENT_DIR]: prints the scenes of the project file, one per line.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "engine/content/project_settings.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/platform/replay_file.h"

namespace {

constexpr int kMaxFingers = 3;
constexpr float kScreenWidth = 1280.0f;
constexpr float kScreenHeight = 720.0f;

struct KeyOdds {
    engine::Key key;
    float chance;  ///< Of being held after a change of the held keys.
};

// Running one way is common (Left and Right together would stand still), attacking and jumping
// less, gliding, confirming and a tutorial mark's lesson (Interact) rare; Escape pauses the level,
// so it is rare enough that most of a run is played rather than paused.
constexpr float kRightChance = 0.45f;
constexpr float kLeftChance = 0.3f;
constexpr KeyOdds kKeyOdds[] = {
    {engine::Key::Up, 0.2f},         {engine::Key::Down, 0.12f},  {engine::Key::Space, 0.2f},
    {engine::Key::Backspace, 0.12f}, {engine::Key::Enter, 0.04f}, {engine::Key::Escape, 0.004f},
    {engine::Key::Interact, 0.02f},
};
/// Taps are of the keys before Escape (Left to Backspace), so that a tap never pauses.
constexpr int kTapKeys = static_cast<int>(engine::Key::Escape);

unsigned long bit(engine::Key k) { return 1ul << static_cast<unsigned>(k); }

class InputGenerator {
public:
    explicit InputGenerator(std::uint64_t seed) : random_(seed) {}

    /// The input of the next frame.
    engine::FrameInput next() {
        engine::FrameInput in;
        if (--framesToChange_ <= 0) changeHeld();
        in.held = held_;
        // A tap: one key for this frame only, on top of what is held.
        if (random_.value() < 0.03f) in.held |= bit(static_cast<engine::Key>(random_.range(0, kTapKeys)));
        in.axes = axes_;
        moveFingers(in);
        return in;
    }

private:
    void changeHeld() {
        framesToChange_ = random_.range(1, 90);
        held_ = 0;
        const float way = random_.value();
        if (way < kRightChance) held_ |= bit(engine::Key::Right);
        else if (way < kRightChance + kLeftChance) held_ |= bit(engine::Key::Left);
        for (const KeyOdds& k : kKeyOdds)
            if (random_.value() < k.chance) held_ |= bit(k.key);
        axes_.clear();
        if (random_.value() < 0.1f) axes_["Horizontal"] = random_.range(-1.0f, 1.0f);
        if (random_.value() < 0.1f) axes_["Vertical"] = random_.range(-1.0f, 1.0f);
    }

    void moveFingers(engine::FrameInput& in) {
        using Kind = engine::PointerEvent::Kind;
        for (auto it = fingers_.begin(); it != fingers_.end();) {
            const float roll = random_.value();
            engine::Vec2& at = it->second;
            if (roll < 0.04f || roll > 0.995f) {
                in.pointers.push_back({roll < 0.04f ? Kind::Up : Kind::Cancel, it->first, at});
                it = fingers_.erase(it);
                continue;
            }
            if (roll < 0.3f) {
                at.x = clampTo(at.x + random_.range(-40.0f, 40.0f), kScreenWidth);
                at.y = clampTo(at.y + random_.range(-40.0f, 40.0f), kScreenHeight);
                in.pointers.push_back({Kind::Move, it->first, at});
            }
            ++it;
        }
        if (static_cast<int>(fingers_.size()) < kMaxFingers && random_.value() < 0.02f) {
            const engine::Vec2 at{random_.range(0.0f, kScreenWidth), random_.range(0.0f, kScreenHeight)};
            fingers_[nextFinger_] = at;
            in.pointers.push_back({Kind::Down, nextFinger_++, at});
        }
    }

    static float clampTo(float v, float size) { return v < 0.0f ? 0.0f : (v > size ? size : v); }

    engine::Random random_;
    int framesToChange_ = 0;
    unsigned long held_ = 0;
    std::map<std::string, float, std::less<>> axes_;
    std::map<int, engine::Vec2> fingers_;
    int nextFinger_ = 0;
};

int printScenes(const char* contentDir) {
    engine::ProjectSettings project;
    engine::ContentErrors errors;
    if (!engine::ProjectSettings::load(std::filesystem::path(contentDir) / "project.json", project, errors)) {
        std::fprintf(stderr, "%s\n", engine::toString(errors).c_str());
        return 1;
    }
    for (const std::string& scene : project.scenes) std::printf("%s\n", scene.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--scenes") return printScenes(argc > 2 ? argv[2] : GAME_CONTENT_DIR);
    if (argc != 4) {
        std::fprintf(stderr, "usage: soak-replay SCENE FRAMES SEED | soak-replay --scenes [CONTENT_DIR]\n");
        return 2;
    }
    const std::uint64_t frames = std::strtoull(argv[2], nullptr, 10);
    const std::uint64_t seed = std::strtoull(argv[3], nullptr, 10);
    if (frames == 0) {
        std::fprintf(stderr, "soak-replay: FRAMES must be a whole number above 0\n");
        return 2;
    }
    engine::ReplayHeader header;
    header.scene = argv[1];
    header.seed = seed;
    std::printf("%s\n", engine::replayHeaderLine(header).c_str());

    InputGenerator input(seed);
    engine::FrameInput last;
    for (std::uint64_t frame = 1; frame <= frames; ++frame) {
        const engine::FrameInput in = input.next();
        // As the recorder does: a line when the input changes or fingers move.
        if (frame == 1 || !(in == last) || !in.pointers.empty())
            std::printf("%s\n", engine::replayFrameLine(frame, in).c_str());
        last = in;
        last.pointers.clear();
    }
    std::printf("%s\n", engine::replayEndLine(frames).c_str());
    return 0;
}
