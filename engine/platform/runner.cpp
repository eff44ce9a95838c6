#include "engine/platform/runner.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/art/contact_sheet.h"
#include "engine/art/scene_art.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/wav_file.h"
#include "engine/core/log.h"
#include "engine/core/platform_hooks.h"
#include "engine/platform/content_check.h"
#include "engine/platform/engine_types.h"
#include "engine/platform/host_loop.h"
#include "engine/platform/input_recorder.h"
#include "engine/platform/platform_systems.h"
#include "engine/platform/replay_checks.h"
#include "engine/platform/replay_file.h"
#include "engine/platform/replay_player.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// The value below which the share `q` of the sorted values lies.
template <class T>
T quantile(const std::vector<T>& sorted, double q) {
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * static_cast<double>(sorted.size())))];
}

// Two lines: what the frames cost, then how many draw calls they made (none without a renderer).
// The draw calls have a line of their own, after the costs, so that readers of the first line
// (tools/soak.sh, the browser test) keep reading the figures they read.
void printFrameStats(std::vector<double> ms, std::vector<int> drawCalls) {
    if (ms.empty()) {
        std::printf("frame-stats: no frames\n");
        return;
    }
    std::sort(ms.begin(), ms.end());
    // The mean too: a browser's clock ticks in 0.1 ms steps, which a median of fast frames lands on.
    double sum = 0.0;
    for (const double m : ms) sum += m;
    std::printf("frame-stats: frames %zu, median %.3f ms, p99 %.3f ms, max %.3f ms, mean %.3f ms\n", ms.size(),
                quantile(ms, 0.5), quantile(ms, 0.99), ms.back(), sum / static_cast<double>(ms.size()));
    if (drawCalls.empty()) {
        std::printf("draw-calls: no renderer\n");
        return;
    }
    std::sort(drawCalls.begin(), drawCalls.end());
    std::printf("draw-calls: per frame median %d, p99 %d, max %d\n", quantile(drawCalls, 0.5),
                quantile(drawCalls, 0.99), drawCalls.back());
}

std::string floatText(float v) {
    char buf[32];
    const auto written = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, written.ptr);
}

bool hasPointerEvents(const Replay& r) {
    return std::any_of(r.keyframes.begin(), r.keyframes.end(),
                       [](const Replay::Keyframe& k) { return !k.input.pointers.empty(); });
}

// A replay decides the seed, the first scene, the delta and the length of its run; the command
// line may repeat them but not contradict them, since the run would then not be the recorded one.
// The screen is the replay's too where it has touches, which are that screen's pixels; keys are
// the same on any screen, so a replay of keys alone may be watched at any --window.
std::string replayConflict(const RunOptions& o, const Replay& r) {
    const auto say = [&](const std::string& given, const std::string& inFile) {
        return given + " disagrees with the replay " + r.file + ", which has " + inFile +
               "; leave the option out or make the two agree";
    };
    if (o.scene && *o.scene != r.header.scene) return say("--scene " + *o.scene, "scene " + r.header.scene);
    if (o.seedGiven && o.seed != r.header.seed)
        return say("--seed " + std::to_string(o.seed), "seed " + std::to_string(r.header.seed));
    if (o.dtGiven && o.dt != r.header.dt) return say("--dt " + floatText(o.dt), "dt " + floatText(r.header.dt));
    if (o.frames && *o.frames != r.frames)
        return say("--frames " + std::to_string(*o.frames), std::to_string(r.frames) + " frames");
    const WindowSize recorded = r.header.window.value_or(kDefaultWindow);
    if (o.window && *o.window != recorded && hasPointerEvents(r))
        return say("--window " + windowSizeText(*o.window), "touches made on a screen of " + windowSizeText(recorded));
    return {};
}

int checkOnly(Engine& engine) {
    const CheckSummary s = checkAllContent(engine.content());
    for (const auto& e : s.errors) std::fprintf(stderr, "%s\n", e.toString().c_str());
    std::printf("checked %d scenes and %d templates: %zu error%s\n", s.scenes, s.templates, s.errors.size(),
                s.errors.size() == 1 ? "" : "s");
    return s.errors.empty() ? 0 : 1;
}

// --export-sound: the clip that a sound name of the game selects (or the clip of that name)
// written as a WAV file, to be listened to outside the game.
int exportOnly(Engine& engine, const RunOptions& o, const GameSetup& setup) {
    const std::string& name = *o.exportSound;
    const std::string selected = setup.soundClip ? setup.soundClip(name, engine.random()) : std::string();
    const std::string clipName = selected.empty() ? name : selected;
    ClipLibrary& clips = engine.service<ClipLibrary>();
    const ClipPtr clip = clips.find(clipName);
    if (!clip) {
        for (const auto& e : clips.errors()) std::fprintf(stderr, "%s\n", e.toString().c_str());
        if (selected.empty()) std::fprintf(stderr, "no sound or clip named '%s'\n", name.c_str());
        else
            std::fprintf(stderr, "the sound '%s' selects the clip '%s', which is not defined\n", name.c_str(),
                         clipName.c_str());
        return 1;
    }
    if (!writeWav(*clip, o.exportFile)) {
        std::fprintf(stderr, "cannot write %s\n", o.exportFile.string().c_str());
        return 1;
    }
    std::printf("%s: %.3f s at %d Hz, peak %.3f, written to %s\n", clip->name().c_str(), clip->length(),
                clip->sampleRate(), static_cast<double>(clip->peak()), o.exportFile.string().c_str());
    return 0;
}

// What the frames use, owned by the loop's functions: a browser's host returns at once and runs
// the frames later from the page, after runGame's stack is gone.
struct Session {
    Session(const RunOptions& o, const EngineConfig& config, const RegisterTypes& types)
        : options(o), engine(config, withEngineTypes(types)) {}
    RunOptions options;
    Engine engine;
    ReplayChecks* checks = nullptr;
    InputRecorder* recorder = nullptr;
    const PlatformHooks* hooks = nullptr;
    const RenderSystem* render = nullptr;  ///< Counts each frame's draw calls; none when nothing draws.
    bool fixedDelta = false;
    std::vector<double> frameMs;
    std::vector<int> drawCalls;
    std::uint64_t frame = 0;
    Clock::time_point last;
};

}  // namespace

int runGame(const RunOptions& given, const GameSetup& setup) {
    RunOptions options = given;
    std::optional<Replay> replay;
    if (!options.replay.empty()) {
        if (!options.headless) {
            std::fprintf(stderr, "--replay runs without a window: add --headless\n");
            return 2;
        }
        ContentErrors errors;
        replay = readReplay(options.replay, errors);
        if (!replay) {
            for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.toString().c_str());
            return 1;
        }
        if (const std::string conflict = replayConflict(options, *replay); !conflict.empty()) {
            std::fprintf(stderr, "%s\n", conflict.c_str());
            return 2;
        }
        std::error_code ec;
        if (!options.record.empty() && std::filesystem::equivalent(options.record, options.replay, ec)) {
            std::fprintf(stderr, "--record would overwrite the replay it plays (%s)\n",
                         options.replay.string().c_str());
            return 2;
        }
        options.scene = replay->header.scene;
        options.seed = replay->header.seed;
        options.dt = replay->header.dt;
        options.frames = replay->frames;
        if (!options.window) options.window = replay->header.window;
    }

    EngineConfig config;
    config.contentDir = options.contentDir.empty() ? setup.contentDir : options.contentDir;
    config.settingsDir = options.settingsDir;
    config.cacheDir = options.cacheDir;
    config.seed = options.seed;
    config.appName = setup.appName;
    const auto session = std::make_shared<Session>(options, config, setup.registerTypes);
    Engine& engine = session->engine;

    if (options.checkContent) return checkOnly(engine);
    if (!options.contactSheet.empty()) return art::runContactSheet(engine, options.contactSheet);
    if (options.exportSound) return exportOnly(engine, options, setup);
    for (const auto& e : engine.startupErrors()) log::error(e.toString());
    if (!engine.startupErrors().empty()) return 1;

    const std::string first = options.scene ? *options.scene : engine.sceneList().front();

    // Systems first, so that the first scene's load reaches them like every later one.
    ReplayChecks* checks = nullptr;
    if (replay) {
        auto made = std::make_unique<ReplayChecks>(*replay);
        ContentErrors errors;
        if (!made->prepare(engine.registry(), errors)) {
            for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.toString().c_str());
            return 1;
        }
        engine.addSystem(std::make_unique<ReplayPlayer>(std::move(*replay)));
        checks = static_cast<ReplayChecks*>(&engine.addSystem(std::move(made)));
    }
    addPlatformSystems(engine, options);
    InputRecorder* recorder = nullptr;
    if (!options.record.empty()) {
        auto made = std::make_unique<InputRecorder>(
            options.record, ReplayHeader{kReplayFormatVersion, first, options.seed, options.dt, options.window});
        if (!made->ok()) return 1;  // the recorder said why
        recorder = static_cast<InputRecorder*>(&engine.addSystem(std::move(made)));
    }
    const PlatformHooks* hooks = engine.findService<PlatformHooks>();
    if (!options.screenshot.empty() && !(hooks && hooks->screenshot)) {
        std::fprintf(stderr, "--screenshot needs a render system\n");
        return 1;
    }

    // The shared art is drawn (or read from its cache) before the first scene, and each scene's
    // own at its load, before its objects are built with their sprites.
    if (ContentErrors art; !loadSceneArt(engine, art)) {
        for (const auto& e : art) log::error(e.toString());
        return 1;
    }
    if (!engine.loadSceneNow(first)) return 1;
    if (checks) checks->observe(engine);

    // A recording is played back with one fixed delta, so it is made with that delta too.
    session->fixedDelta = options.headless || recorder;
    session->checks = checks;
    session->recorder = recorder;
    session->hooks = hooks;
    if (const RenderSystem* render = engine.findSystem<RenderSystem>(); render && render->ready())
        session->render = render;
    session->last = Clock::now();
    HostLoop loop;
    loop.unwatched = options.headless;
    loop.frame = [session] {
        Session& s = *session;
        if (s.engine.quitRequested() || (s.options.frames && s.frame >= *s.options.frames)) return false;
        const auto begin = Clock::now();
        float delta = s.options.dt;
        if (!s.fixedDelta) {
            delta = std::chrono::duration<float>(begin - s.last).count();
            s.last = begin;
        }
        s.engine.runFrame(delta);
        ++s.frame;
        if (s.checks) s.checks->observe(s.engine);
        const auto end = Clock::now();
        if (s.options.frameStats) {
            s.frameMs.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
            if (s.render) s.drawCalls.push_back(s.render->drawCalls());
        }
        return true;
    };
    // The desktop loop paces itself to the target frame rate; headless runs go flat out.
    loop.frameBudget = [session] {
        const int rate = session->engine.time().targetFrameRate();
        return !session->options.headless && rate > 0 ? 1.0 / rate : 0.0;
    };
    loop.finish = [session] {
        Session& s = *session;
        int code = 0;
        if (s.recorder && !s.recorder->finish()) code = 1;  // the recorder said why
        if (s.checks) {
            const auto failed = s.checks->finish(s.engine);
            for (const auto& f : failed) std::fprintf(stderr, "%s\n", f.c_str());
            if (!failed.empty()) code = 1;
            else
                std::printf("replay %s: %" PRIu64 " frames, every expected outcome held\n",
                            s.options.replay.string().c_str(), s.frame);
        }
        if (!s.options.screenshot.empty() && !s.hooks->screenshot(s.options.screenshot)) {
            std::fprintf(stderr, "cannot write the screenshot %s\n", s.options.screenshot.string().c_str());
            code = 1;
        }
        if (s.options.frameStats) printFrameStats(std::move(s.frameMs), std::move(s.drawCalls));
        if (s.options.stateHash) std::printf("state-hash: %016" PRIx64 "\n", s.engine.stateHash());
        std::fflush(stdout);
        std::fflush(stderr);
        return code;
    };
    return runHostLoop(engine, std::move(loop));
}

int runMain(int argc, const char* const* argv, const GameSetup& setup) {
    const std::string program = argc > 0 ? argv[0] : "game";
    std::string error;
    const auto options = parseCommandLine(argc - 1, argv + 1, error);
    if (!options) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), error.c_str(), usage(program).c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", usage(program).c_str());
        return 0;
    }
    return runGame(*options, setup);
}

}  // namespace engine
