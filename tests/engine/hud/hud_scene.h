#pragma once
// A headless engine on the HUD fixture content with a HudSystem, a stand-in for the platform's
// input system that feeds queued pointer events into each frame, and a chosen screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/hud/hud_layout.h"
#include "engine/hud/hud_system.h"
#include "tests/support/probe.h"
#include "tests/support/scenario.h"

namespace hud_test {

/// A screen of `w` x `h` pixels; the safe area is the whole screen unless given.
inline engine::Screen screen(int w, int h, engine::ScreenRect safe = {}) {
    engine::Screen s;
    s.width = w;
    s.height = h;
    s.safeArea = safe.width > 0 ? safe : engine::ScreenRect{0, 0, static_cast<float>(w), static_cast<float>(h)};
    return s;
}

/// Writes the queued events into the frame's input, as the platform's input system does.
class PointerFeed : public engine::System {
public:
    std::vector<engine::PointerEvent> queued;
    void input(engine::Engine& e) override {
        for (const auto& ev : queued) e.input().addPointerEvent(ev);
        queued.clear();
    }
};

inline testing_support::Scenario::Options fixtureOptions() {
    testing_support::Scenario::Options o;
    o.content = TEST_FIXTURES_DIR "/hud";
    o.gameComponents = false;
    o.extraComponents = testing_support::registerProbes;
    return o;
}

class HudScene {
public:
    explicit HudScene(std::string_view scene, engine::Screen sc = screen(1920, 1080)) {
        s.engine().screen() = sc;
        feed = static_cast<PointerFeed*>(&s.engine().addSystem(std::make_unique<PointerFeed>()));
        hud = static_cast<engine::HudSystem*>(&s.engine().addSystem(std::make_unique<engine::HudSystem>(s.engine())));
        loaded = s.load(scene);
    }

    /// Queues one pointer event for the next frame.
    void queue(engine::PointerEvent::Kind kind, int pointer, engine::Vec2 at) {
        feed->queued.push_back({kind, pointer, at});
    }
    /// Queues one event and runs the frame that delivers it.
    void send(engine::PointerEvent::Kind kind, int pointer, engine::Vec2 at) {
        queue(kind, pointer, at);
        s.step();
    }

    /// What the buttons told the "Game" object's Probe so far ("left down", ...).
    std::vector<std::string> heard() const {
        std::vector<std::string> out;
        if (auto* p = s.component<testing_support::Probe>("Game"))
            for (const auto& r : p->received) out.push_back(r.starts_with("say ") ? r.substr(4) : r);
        return out;
    }

    template <class T>
    T* get(std::string_view path) const {
        return s.component<T>(path);
    }
    engine::GameObject& object(std::string_view path) const {
        engine::GameObject* go = s.find(path);
        if (!go) throw std::runtime_error("no object " + std::string(path));
        return *go;
    }
    /// The object's screen rect now; fails the test when it is under no canvas.
    engine::Rect rectOf(std::string_view path) {
        auto placed = engine::placeOnScreen(object(path), s.engine().screen());
        EXPECT_TRUE(placed.has_value()) << path << " is under no canvas";
        return placed ? placed->rect : engine::Rect{};
    }
    static engine::Vec2 centre(const engine::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

    testing_support::Scenario s{fixtureOptions()};
    PointerFeed* feed = nullptr;
    engine::HudSystem* hud = nullptr;
    bool loaded = false;
};

}  // namespace hud_test
