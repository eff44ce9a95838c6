#include "tests/support/scenario.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/art/scene_art.h"
#include "engine/platform/engine_types.h"
#include "engine/platform/platform_systems.h"
#include "engine/platform/sdl_input_system.h"
#include "engine/reflect/type_info.h"
#include "game/register.h"

namespace testing_support {

// The test's hands: key changes and pointer events wait here for the next frame's input phase,
// ahead of every other system.
class Scenario::HarnessInput : public engine::System {
public:
    std::vector<std::pair<engine::Key, bool>> keys;
    std::vector<engine::PointerEvent> pointers;
    void input(engine::Engine& e) override {
        for (const auto& [key, held] : keys) e.input().setHeld(key, held);
        for (const auto& p : pointers) e.input().addPointerEvent(p);
        keys.clear();
        pointers.clear();
    }
};

Scenario::Scenario() : Scenario(Options{}) {}

Scenario::Scenario(Options options) : options_(std::move(options)) {
    engine::EngineConfig config;
    config.contentDir = options_.content;
    config.settingsDir = settingsDir_.path();
    config.cacheDir = options_.cache;
    config.seed = options_.seed;
    const bool gameComponents = options_.gameComponents;
    const engine::RegisterTypes extra = options_.extraComponents;
    engine_ = std::make_unique<engine::Engine>(config, engine::withEngineTypes([&](engine::TypeRegistry& r) {
                                                   if (gameComponents) game::registerComponents(r);
                                                   if (extra) extra(r);
                                               }));
    for (const auto& e : engine_->startupErrors()) ADD_FAILURE() << e.toString();
    input_ = static_cast<HarnessInput*>(&engine_->addSystem(std::make_unique<HarnessInput>()));
    if (options_.platformSystems || options_.liveInput) {
        // The systems of a headless run: offscreen drawing, no sound device.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
    }
    if (options_.liveInput) {
        engine_->addSystem(std::make_unique<engine::SdlInputSystem>());
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // nothing left over from an earlier test
    }
    if (options_.platformSystems) {
        engine::RunOptions run;
        run.headless = true;
        engine::addPlatformSystems(*engine_, run);
    }
    // The content's art, if it has any, as a run holds it: the shared atlases, then each scene's
    // at its load. Drawn once per process and kept, so that every scenario does not draw it again.
    engine::ContentErrors art;
    if (!engine::loadSceneArt(*engine_, art, true)) ADD_FAILURE() << engine::toString(art);
}

Scenario::~Scenario() = default;

void Scenario::hold(engine::Key key) { input_->keys.emplace_back(key, true); }
void Scenario::release(engine::Key key) { input_->keys.emplace_back(key, false); }
void Scenario::tap(engine::Key key) {
    hold(key);
    release(key);
}
void Scenario::touch(engine::PointerEvent::Kind kind, int pointer, engine::Vec2 at) {
    input_->pointers.push_back({kind, pointer, at});
}

bool Scenario::load(std::string_view scene) {
    engine::ContentErrors errors;
    const bool ok = engine_->loadSceneNow(scene, &errors);
    if (!ok) ADD_FAILURE() << "scene '" << scene << "' did not load:\n" << engine::toString(errors);
    return ok;
}

void Scenario::step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->runFrame(options_.dt);
}

bool Scenario::runUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        step();
    }
    return condition();
}

void Scenario::runFor(float seconds) { step(static_cast<int>(std::lround(seconds / options_.dt))); }

bool Scenario::call(std::string_view objectName, std::string_view componentType, std::string_view method,
                    const engine::Arg& arg) {
    engine::GameObject* go = find(objectName);
    if (!go) return false;
    for (const auto& c : go->components())
        if (c->typeName() == componentType) return c->callByName(method, arg);
    return false;
}

}  // namespace testing_support
