#pragma once
// The engine: owns the world, the clock, the random source, input, sequences, the component
// registry, the content library and the settings store, and runs one frame at a time.
//
// The main loop is a function that runs exactly one frame (runFrame); the desktop loop, the
// headless runner, tests and the browser's animation-frame callback all call it. Nothing here
// blocks waiting for the next frame.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/content/content_error.h"
#include "engine/content/content_library.h"
#include "engine/content/template_ref.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/settings_store.h"
#include "engine/core/system.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/reflect/registry.h"
#include "engine/script/scheduler.h"

namespace engine {

struct EngineConfig {
    std::filesystem::path contentDir;   ///< The content folder (project.json, scenes/, resources/).
    std::filesystem::path settingsDir;  ///< Folder of the settings store; empty: the user's data folder.
    /// Folder of the built art and sound caches; empty: the user's data folder (userDataDir).
    /// Test runs share one, so that each fresh settings folder does not draw every atlas again.
    std::filesystem::path cacheDir;
    std::string appName = "game";  ///< Names the user's data folder.
    std::uint64_t seed = 1;        ///< Seed of the random source.
};

/// Registers component types; the engine calls it once, before it reads the project. The engine
/// itself knows no component type: engine/platform/engine_types.h adds its own subsystems' types.
using RegisterTypes = std::function<void(TypeRegistry&)>;

class Engine {
public:
    /// Registers `registerTypes`' components, then reads the project file.
    /// Problems with the project file are in startupErrors().
    Engine(EngineConfig config, const RegisterTypes& registerTypes = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    World& world() { return *world_; }
    const World& world() const { return *world_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    Scheduler& scheduler() { return scheduler_; }
    TypeRegistry& registry() { return registry_; }
    ContentLibrary& content() { return content_; }
    SettingsStore& settings() { return settings_; }
    const ProjectSettings& project() const { return content_.project(); }
    const ContentErrors& startupErrors() const { return startupErrors_; }
    const EngineConfig& config() const { return config_; }
    /// The folder of the player's files: the settings store and the art and sound caches
    /// (config().settingsDir, or the user's data folder for the app when that is empty).
    std::filesystem::path userDataDir() const;
    /// Where the art and sound caches go: config().cacheDir, or userDataDir() when that is empty.
    std::filesystem::path cacheDir() const;
    /// The window or offscreen surface; the render system keeps it current.
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }

    /// The engine's one instance of a service type (an asset library, a TrackedSet, ...), made
    /// on first use from `T(Engine&)` or `T()`. Lives until the engine goes, after the objects.
    template <class T>
    T& service() {
        auto it = services_.find(typeid(T));
        if (it == services_.end()) {
            std::shared_ptr<void> made;
            if constexpr (std::is_constructible_v<T, Engine&>) made = std::make_shared<T>(*this);
            else made = std::make_shared<T>();
            it = services_.emplace(typeid(T), std::move(made)).first;
        }
        return *static_cast<T*>(it->second.get());
    }
    /// The service if it was ever made, else nullptr.
    template <class T>
    T* findService() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    /// Adds a platform service; it takes part in frames from the next one on.
    System& addSystem(std::unique_ptr<System> system);
    template <class T>
    T* findSystem() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Scenes.
    /// Requests a scene by name; it loads at the end of this frame (the last request wins).
    void loadScene(std::string_view name);
    /// Requests a scene by build index; an index outside the scene list is logged and ignored.
    void loadScene(int buildIndex);
    /// Loads a scene at once (start-up and tests). On errors the current scene stays and the
    /// errors are appended to `errors` (and logged when `errors` is null). Returns success.
    bool loadSceneNow(std::string_view name, ContentErrors* errors = nullptr);
    const std::string& activeSceneName() const { return activeScene_; }
    /// Position of the active scene in the project's scene list, or -1 when none is loaded.
    int activeSceneBuildIndex() const;
    const std::vector<std::string>& sceneList() const { return content_.project().scenes; }
    /// Called by every scene load once the old scene is gone (objects kept across loads stay) and
    /// before the new scene's objects are built, with the scene's name and what it needs
    /// (ContentLibrary::needsOf its file): a layer above brings in what the scene needs of its
    /// kind and lets go of what only the scene before needed (engine/art/scene_art.h does so with
    /// the atlases of its sprites). Hooks run in the order they were added, for the engine's life.
    using SceneNeedsHook = std::function<void(std::string_view scene, const ResourceNeeds& needs)>;
    void addSceneNeedsHook(SceneNeedsHook hook) { sceneNeedsHooks_.push_back(std::move(hook)); }

    // Objects.
    /// Instantiates the template at `resourcePath` at a world position and rotation (degrees),
    /// named after the template plus "(Clone)". Returns nullptr (logged once) when there is none.
    GameObject* instantiate(std::string_view resourcePath, Vec3 position, float rotation = 0.0f,
                            Transform* parent = nullptr);
    GameObject* instantiate(const TemplateRef& tpl, Vec3 position, float rotation = 0.0f, Transform* parent = nullptr);
    /// A copy of `original` with its children, built again from the active scene's file as that
    /// made them, at a world position and rotation (degrees) under `parent`, named after the
    /// original plus "(Clone)"; it starts active or not as the file has the original. References
    /// to objects inside the copied tree reach the copies; references to other objects of the
    /// scene reach them as they are found now by their path of names, and come out empty where
    /// that object is gone, renamed or moved. Fields changed at run time are not carried: the copy
    /// has the file's values. Returns nullptr, without a report, when `original` is not an object
    /// of the scene file (one made at run time from a template): the caller says what it needed.
    GameObject* instantiateCopy(const GameObject& original, Vec3 position, float rotation = 0.0f,
                                Transform* parent = nullptr);
    /// Destroys an object or a component at the end of the frame, or after `delay` scaled seconds.
    void destroy(Object& target, float delay = 0.0f) { world_->destroy(target, delay); }
    void keepAcrossLoads(GameObject& object) { world_->keepAcrossLoads(object); }

    /// Runs exactly one frame covering `realDelta` seconds of wall time.
    void runFrame(float realDelta);

    /// The app lost focus or went to the background (true), or came back (false): tells every
    /// system (sound pauses) and saves the settings store at once, since the app may be killed.
    void setApplicationPaused(bool paused);
    bool applicationPaused() const { return appPaused_; }
    /// Calls `onChange(paused)` at every later change made by setApplicationPaused, after the
    /// systems have heard of it, while `owner` is active and enabled; the call is guarded like a
    /// hook of `owner` ("applicationPaused"). It lasts until `owner` is destroyed (nothing needs
    /// undoing then) or removeApplicationPauseListeners(owner); add it once, in Start.
    void addApplicationPauseListener(Component& owner, std::function<void(bool paused)> onChange);
    void removeApplicationPauseListeners(const Component& owner);

    /// Asks the loop to stop after this frame.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    /// The world's state as JSON: scene, clock, random state, and every object with its pose and
    /// its components' fields. Two runs with the same seed and deltas give the same dump.
    nlohmann::json dumpState() const;
    /// FNV-1a hash of dumpState().
    std::uint64_t stateHash() const;

private:
    void applyPendingLoad();

    EngineConfig config_;
    TypeRegistry registry_;
    Time time_;
    Random random_;
    Input input_;
    ContentLibrary content_;
    SettingsStore settings_;
    ContentErrors startupErrors_;
    Screen screen_;
    Scheduler scheduler_{time_};
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::unique_ptr<System>> systems_;
    std::unique_ptr<World> world_;  ///< Last: its objects go first, while every service still exists.
    std::optional<std::string> pendingScene_;
    std::vector<SceneNeedsHook> sceneNeedsHooks_;
    std::string activeScene_;
    double fixedAccumulator_ = 0.0;
    bool quitRequested_ = false;
    bool appPaused_ = false;
    struct PauseListener {
        Ref<Component> owner;
        std::function<void(bool)> onChange;
        std::uint64_t id = 0;
    };
    std::vector<PauseListener> pauseListeners_;
    std::uint64_t nextPauseListener_ = 1;
};

}  // namespace engine
