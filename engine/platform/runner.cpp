#include "engine/platform/runner.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <thread>
#include <vector>

#include "engine/content/checker.h"
#include "engine/core/log.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

void printFrameStats(std::vector<double> ms) {
    if (ms.empty()) {
        std::printf("frame-stats: no frames\n");
        return;
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * static_cast<double>(ms.size())))]; };
    std::printf("frame-stats: frames %zu, median %.3f ms, p99 %.3f ms, max %.3f ms\n", ms.size(), at(0.5), at(0.99),
                ms.back());
}

int checkOnly(Engine& engine) {
    const CheckSummary s = checkContent(engine.content());
    for (const auto& e : s.errors) std::fprintf(stderr, "%s\n", e.toString().c_str());
    std::printf("checked %d scenes and %d templates: %zu error%s\n", s.scenes, s.templates, s.errors.size(),
                s.errors.size() == 1 ? "" : "s");
    return s.errors.empty() ? 0 : 1;
}

}  // namespace

int runGame(const RunOptions& options, const GameSetup& setup) {
    EngineConfig config;
    config.contentDir = options.contentDir.empty() ? setup.contentDir : options.contentDir;
    config.settingsDir = options.settingsDir;
    config.seed = options.seed;
    config.appName = setup.appName;
    Engine engine(config, setup.registerTypes);

    if (options.checkContent) return checkOnly(engine);
    for (const auto& e : engine.startupErrors()) log::error(e.toString());
    if (!engine.startupErrors().empty()) return 1;

    const std::string first = options.scene ? *options.scene : engine.sceneList().front();
    if (!engine.loadSceneNow(first)) return 1;

    std::vector<double> frameMs;
    std::uint64_t frame = 0;
    auto last = Clock::now();
    while (!engine.quitRequested() && (!options.frames || frame < *options.frames)) {
        const auto begin = Clock::now();
        float delta = options.dt;
        if (!options.headless) {
            delta = std::chrono::duration<float>(begin - last).count();
            last = begin;
        }
        engine.runFrame(delta);
        ++frame;
        const auto end = Clock::now();
        if (options.frameStats) frameMs.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
        // The desktop loop paces itself to the target frame rate; headless runs go flat out.
        if (!options.headless && engine.time().targetFrameRate() > 0) {
            const auto budget = std::chrono::duration<double>(1.0 / engine.time().targetFrameRate());
            std::this_thread::sleep_until(begin + std::chrono::duration_cast<Clock::duration>(budget));
        }
    }

    if (options.frameStats) printFrameStats(std::move(frameMs));
    if (options.stateHash) std::printf("state-hash: %016" PRIx64 "\n", engine.stateHash());
    std::fflush(stdout);
    return 0;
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
