#pragma once
// The scenario harness: a real engine on real content, headless, with a temporary settings
// folder. Load a scene, hold keys, call methods by name, step frames or run until a condition,
// and read the state.
//
//     Scenario s;                       // the game's content and components
//     ASSERT_TRUE(s.load("0"));
//     s.hold(engine::Key::Right);
//     ASSERT_TRUE(s.runUntil([&] { return s.find("Player")->transform().position().x > 5; }, 600));

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/engine.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

class Scenario {
public:
    struct Options {
        std::filesystem::path content = GAME_CONTENT_DIR;
        std::uint64_t seed = 1;
        float dt = 1.0f / 60.0f;
        bool gameComponents = true;             ///< Register the game's components.
        engine::RegisterTypes extraComponents;  ///< Test-only component types.
        bool platformSystems = false;           ///< Add the systems of a headless run (physics, drawing, ...).
        /// Add SDL's live input system ahead of every other (as a windowed run has it), so that
        /// events given to SDL_PushEvent reach the game as a player's keys and fingers would.
        bool liveInput = false;
        /// The built art and sound caches: one folder for every test of the build, so that a
        /// fresh settings folder does not draw every atlas again (under the sanitizers a level
        /// took 30 s to draw and 3 s to read). Empty: in the settings folder, as a player has them.
        std::filesystem::path cache = TEST_CACHE_DIR;
    };

    Scenario();
    explicit Scenario(Options options);
    ~Scenario();

    engine::Engine& engine() { return *engine_; }
    engine::World& world() { return engine_->world(); }
    engine::Time& time() { return engine_->time(); }
    engine::SettingsStore& settings() { return engine_->settings(); }
    const std::filesystem::path& settingsDir() const { return settingsDir_.path(); }

    /// Loads a scene at once; a failure is reported as a test failure with the content errors.
    bool load(std::string_view scene);
    /// Runs `frames` frames of the fixed delta.
    void step(int frames = 1);
    /// Steps until `condition` holds (tested before each frame) or `maxFrames` have run.
    bool runUntil(const std::function<bool()>& condition, int maxFrames);
    /// Runs frames covering `seconds` of real time.
    void runFor(float seconds);

    /// Presses or lets go of a key, or moves a finger, in the next frame's input phase, as the
    /// platform would: so the game sees the press as new in that frame (`wasPressed`), and the
    /// HUD sees the finger before it lays out its buttons.
    void hold(engine::Key key);
    void release(engine::Key key);
    /// Presses the key and lets go of it again before the next frame, a tap quicker than a frame.
    void tap(engine::Key key);
    void touch(engine::PointerEvent::Kind kind, int pointer, engine::Vec2 at);
    void setAxis(std::string_view name, float value) { engine_->input().setAxis(name, value); }

    engine::GameObject* find(std::string_view name) const { return engine_->world().find(name); }
    /// The first component of type T on the object named `objectName`, or nullptr.
    template <class T>
    T* component(std::string_view objectName) const {
        engine::GameObject* go = find(objectName);
        return go ? go->getComponent<T>() : nullptr;
    }
    /// Calls a method (or starts a sequence) by name on the object's component of that type.
    bool call(std::string_view objectName, std::string_view componentType, std::string_view method,
              const engine::Arg& arg = {});

private:
    class HarnessInput;

    Options options_;
    TempDir settingsDir_;
    std::unique_ptr<engine::Engine> engine_;
    HarnessInput* input_ = nullptr;
};

}  // namespace testing_support
