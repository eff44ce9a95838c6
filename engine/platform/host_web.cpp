// The browser host. The page's animation frames drive the engine's one-frame loop; page events
// (tab hidden, page closed) pause it; saved files are copied to IndexedDB by web/storage.js,
// which the build adds to the page's script. The exported host_* functions let the page, and
// the browser test, read what the game is doing without reaching into its memory.

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/hud/hud_layout.h"
#include "engine/platform/host_loop.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {

struct WebHost {
    Engine* engine = nullptr;
    HostLoop loop;
    bool finished = false;
    std::uint64_t frames = 0;
    std::vector<double> frameMs;  // what each frame cost, for host_frame_stats
    std::string reply;            // the last query's answer; valid until the next query
};

WebHost& host() {
    static WebHost h;
    return h;
}

// The JavaScript below is not C++: the formatter would break it ("===" becomes "== =").
// clang-format off
// The page keeps Module.safeInset ([left, top, right, bottom] in canvas pixels) current on every
// resize and turn; the CSS env() values behind it are only readable from the page.
EM_JS(int, jsSafeInset, (int edge), {
    var inset = Module['safeInset'];
    return inset ? (inset[edge] | 0) : 0;
});

EM_JS(void, jsWatchPage, (), {
    var report = function(hidden) { _host_page_hidden(hidden ? 1 : 0); };
    document.addEventListener('visibilitychange', function() { report(document.hidden); });
    window.addEventListener('pagehide', function() { report(true); });
    window.addEventListener('pageshow', function() { report(document.hidden); });
    // Browsers keep audio suspended until a gesture that counts as one (a touch's end, not its start).
    var resume = function() {
        if (typeof AL === 'undefined' || !AL.contexts) return;
        for (var id in AL.contexts) {
            var c = AL.contexts[id];
            if (c && c.audioCtx && c.audioCtx.state === 'suspended') c.audioCtx.resume();
        }
    };
    ['touchend', 'pointerup', 'keydown', 'click'].forEach(function(type) { document.addEventListener(type, resume, true); });
});

EM_JS(void, jsFirstFrame, (const char* title), {
    Module['firstFrameMs'] = performance.now();
    console.log(UTF8ToString(title) + ': first frame ' + performance.now().toFixed(1) + ' ms after the page started');
    if (Module['onFirstFrame']) Module['onFirstFrame']();
});

EM_JS(void, jsFinished, (const char* title, int code), {
    Module['exitCode'] = code;
    console.log(UTF8ToString(title) + ': finished with exit code ' + code);
});
// clang-format on

void updateSafeInset(Engine& engine) {
    if (RenderSystem* render = engine.findSystem<RenderSystem>())
        render->setSafeInset({jsSafeInset(0), jsSafeInset(1), jsSafeInset(2), jsSafeInset(3)});
}

void step() {
    WebHost& h = host();
    if (h.finished) return;
    // A run nobody watches need not wait for the display between frames.
    if (h.frames == 0 && h.loop.unwatched) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    updateSafeInset(*h.engine);
    const double begin = emscripten_get_now();
    const bool more = h.loop.frame();
    if (more) {
        h.frameMs.push_back(emscripten_get_now() - begin);
        if (++h.frames == 1) jsFirstFrame(h.engine->project().title.c_str());
        return;
    }
    h.finished = true;
    emscripten_cancel_main_loop();
    const std::string title = h.engine->project().title;  // read before finish, which may end the engine
    const int code = h.loop.finish ? h.loop.finish() : 0;
    jsFinished(title.c_str(), code);
}

const char* answer(const nlohmann::json& j) {
    host().reply = j.dump();
    return host().reply.c_str();
}

}  // namespace

int runHostLoop(Engine& engine, HostLoop loop) {
    WebHost& h = host();
    h.engine = &engine;
    h.loop = std::move(loop);
    jsWatchPage();
    // Returns to the caller, and main() to the page, at once. Simulating an endless loop instead
    // would throw through main(), and with C++ exceptions on each frame it passes gives its stack
    // back on the way: the engine on it would be overwritten by the first animation frame.
    emscripten_set_main_loop(step, 0, 0);
    return 0;
}

bool hostCanQuit() { return false; }

}  // namespace engine

using engine::host;

extern "C" {

/// Called by the page when the tab is hidden or shown (or the page is left): the same pause a
/// desktop window's lost focus gives, which also saves the settings.
EMSCRIPTEN_KEEPALIVE void host_page_hidden(int hidden) {
    if (host().engine && !host().finished) host().engine->setApplicationPaused(hidden != 0);
}

/// The running game as JSON: {"scene", "frame", "paused", "found", "x", "y"} where x and y are the
/// world position (units, y up) of the first active object tagged `tag`. The text lives until the
/// next host_* query.
EMSCRIPTEN_KEEPALIVE const char* host_state(const char* tag) {
    nlohmann::json j;
    engine::Engine* e = host().engine;
    j["running"] = e && !host().finished;
    if (!e) return engine::answer(j);
    j["scene"] = e->activeSceneName();
    j["frame"] = host().frames;
    j["paused"] = e->applicationPaused();
    const engine::GameObject* o = tag ? e->world().findWithTag(tag) : nullptr;
    j["found"] = o != nullptr;
    if (o) {
        const engine::Vec3 p = o->transform().position();
        j["x"] = p.x;
        j["y"] = p.y;
    }
    return engine::answer(j);
}

/// Where the active HUD object named `name` is, as JSON {"found", "x", "y", "w", "h"} in canvas
/// pixels with the origin at the top left. The text lives until the next host_* query.
EMSCRIPTEN_KEEPALIVE const char* host_hud_rect(const char* name) {
    nlohmann::json j;
    engine::Engine* e = host().engine;
    const engine::GameObject* o = e && name ? e->world().find(name) : nullptr;
    const auto placed = o ? engine::placeOnScreen(*o, e->screen()) : std::nullopt;
    j["found"] = placed.has_value();
    if (placed) {
        j["x"] = placed->rect.x;
        j["y"] = placed->rect.y;
        j["w"] = placed->rect.width;
        j["h"] = placed->rect.height;
    }
    return engine::answer(j);
}

/// What the frames so far cost in the browser, as JSON {"frames", "median", "p99", "max"} in
/// milliseconds (the engine's work per frame, not the time between animation frames).
EMSCRIPTEN_KEEPALIVE const char* host_frame_stats() {
    std::vector<double> ms = host().frameMs;
    nlohmann::json j;
    j["frames"] = ms.size();
    if (!ms.empty()) {
        std::sort(ms.begin(), ms.end());
        const auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))]; };
        j["median"] = at(0.5);
        j["p99"] = at(0.99);
        j["max"] = ms.back();
    }
    return engine::answer(j);
}

}  // extern "C"
