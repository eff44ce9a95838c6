/*
 * Owns the running game: it sets up content, world, systems and scheduler, and drives them one
 * frame at a time through runFrame. A frame takes input, runs fixed steps, then starts, updates,
 * sequences, animation, late updates and rendering, and handles destroyed objects and scene
 * changes last. loadScene just records a request, while loadSceneNow swaps the scene at once.
 * Objects come from blueprints that the content store supplies, and dumpState and stateHash turn
 * the whole state into something that can be compared.
 */
#include "engine/core/engine.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/content/instantiate.h"
#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/core/user_data.h"
#include "engine/reflect/field_codec.h"

namespace engine {

namespace {
// At most this many physics steps per frame; after a long stall the rest is dropped rather
// than spent catching up, which would make the next frame longer still.
constexpr int kMaxFixedSteps = 8;
}  // namespace

std::filesystem::path Engine::userDataDir() const {
    return config_.settingsDir.empty() ? defaultUserDataDir(config_.appName) : config_.settingsDir;
}

std::filesystem::path Engine::cacheDir() const { return config_.cacheDir.empty() ? userDataDir() : config_.cacheDir; }

// Content, random numbers and settings all read config_, so it has to be initialised before them.
// Project errors do not stop construction; they are collected in startupErrors_.
Engine::Engine(EngineConfig config, const RegisterTypes& registerTypes)
    : config_(std::move(config)),
      random_(config_.seed),
      content_(config_.contentDir, registry_),
      settings_(userDataDir()) {
    if (registerTypes) registerTypes(registry_);
    content_.loadProject(startupErrors_);
    world_ = std::make_unique<World>(*this);
}

Engine::~Engine() {
    // Objects first: their onDestroy may still call on the systems and the scheduler.
    world_->clearAll();
    scheduler_.clear();
    systems_.clear();
    services_.clear();
}

System& Engine::addSystem(std::unique_ptr<System> system) {
    systems_.push_back(std::move(system));
    return *systems_.back();
}

void Engine::setApplicationPaused(bool paused) {
    // Repeated reports of the same state are dropped, so systems and listeners hear changes only.
    if (paused == appPaused_) return;
    appPaused_ = paused;
    // Saved before anything else hears of the pause, as some platforms end a paused application
    // without further notice.
    if (paused) settings_.save();
    for (auto& s : systems_) s->applicationPaused(*this, paused);
    // A copy: a listener may add or remove listeners (a pause switches objects off and on); one
    // removed meanwhile is not called, one added meanwhile hears the next change.
    const std::vector<PauseListener> listeners = pauseListeners_;
    for (const PauseListener& l : listeners) {
        // Looked up by id in the live list, since an earlier listener may have removed this one or
        // shifted its position.
        const bool listed = std::any_of(pauseListeners_.begin(), pauseListeners_.end(),
                                        [&](const PauseListener& p) { return p.id == l.id; });
        Component* owner = l.owner.get();
        // Listeners of disabled or inactive components miss the change; it is not delivered later.
        if (!listed || !owner || !owner->isActiveAndEnabled()) continue;
        Component::guarded(*owner, "applicationPaused", [&] { l.onChange(paused); });
    }
    // Entries of freed owners are swept after the loop, and again whenever a listener is added or
    // removed.
    std::erase_if(pauseListeners_, [](const PauseListener& l) { return !l.owner; });
}

void Engine::addApplicationPauseListener(Component& owner, std::function<void(bool paused)> onChange) {
    std::erase_if(pauseListeners_, [](const PauseListener& l) { return !l.owner; });
    // The running id tells apart several listeners of one owner; removal by owner drops them all
    // together.
    pauseListeners_.push_back({Ref<Component>(owner), std::move(onChange), nextPauseListener_++});
}

void Engine::removeApplicationPauseListeners(const Component& owner) {
    std::erase_if(pauseListeners_, [&](const PauseListener& l) { return !l.owner || l.owner.get() == &owner; });
}

// ---- scenes -------------------------------------------------------------------------------

void Engine::loadScene(std::string_view name) { pendingScene_ = std::string(name); }

// The index is turned into a name right away; one out of range is logged and leaves an earlier
// pending request as it was.
void Engine::loadScene(int buildIndex) {
    const auto& scenes = sceneList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) {
        log::error("no scene with build index " + std::to_string(buildIndex) + " (the project has " +
                   std::to_string(scenes.size()) + ")");
        return;
    }
    loadScene(scenes[static_cast<std::size_t>(buildIndex)]);
}

int Engine::activeSceneBuildIndex() const { return activeScene_.empty() ? -1 : project().buildIndex(activeScene_); }

// Everything that can be refused is checked before the old scene is cleared, so after a false
// result the current scene is still running. Errors go to the caller's list if there is one,
// otherwise to the log.
bool Engine::loadSceneNow(std::string_view name, ContentErrors* errors) {
    ContentErrors found;
    std::shared_ptr<const Blueprint> bp;
    if (project().buildIndex(name) < 0) {
        found.push_back({(content_.root() / "project.json").string(), "/scenes",
                         "the scene '" + std::string(name) + "' is not in the scene list"});
    } else {
        bp = content_.scene(name, found);
    }
    if (!bp) {
        if (errors) errors->insert(errors->end(), found.begin(), found.end());
        else
            for (const auto& e : found) log::error(e.toString());
        return false;
    }
    world_->clearScene();
    activeScene_ = std::string(name);
    // After the old scene is gone, so that what only it used can be let go before the new
    // scene's resources come in.
    if (!sceneNeedsHooks_.empty()) {
        const ResourceNeeds needs = content_.needsOf(*bp);
        for (const auto& hook : sceneNeedsHooks_) hook(activeScene_, needs);
    }
    instantiateBlueprint(*world_, *bp, {});
    // Systems are told last, when the objects of the new scene already exist.
    for (auto& s : systems_) s->sceneLoaded(*this);
    return true;
}

void Engine::applyPendingLoad() {
    if (!pendingScene_) return;
    const std::string name = std::move(*pendingScene_);
    // Cleared before loading, so that a loadScene call made during the load is kept for the next
    // frame's end; clearing afterwards would wipe it out.
    pendingScene_.reset();
    loadSceneNow(name);
}

// ---- objects ------------------------------------------------------------------------------

GameObject* Engine::instantiate(std::string_view resourcePath, Vec3 position, float rotation, Transform* parent) {
    ContentErrors errors;
    auto bp = content_.getTemplate(resourcePath, errors);
    if (!bp) {
        std::string text = "cannot instantiate '" + std::string(resourcePath) + "'";
        for (const auto& e : errors) text += "\n  " + e.toString();
        // Logged once per resource path, so a spawner that fails in every frame does not flood the
        // log.
        log::once("instantiate:" + std::string(resourcePath), log::Level::Error, text);
        return nullptr;
    }
    auto roots = instantiateBlueprint(*world_, *bp, {parent, position, rotation, "(Clone)"});
    // A template may have several roots; the caller gets the first, and the others exist as well.
    return roots.empty() ? nullptr : roots.front();
}

// Works from the active scene's blueprint: original serves to find its node there, and the subtree
// is built from that node. An object with no node in this blueprint gives nullptr.
GameObject* Engine::instantiateCopy(const GameObject& original, Vec3 position, float rotation, Transform* parent) {
    if (activeScene_.empty()) return nullptr;
    ContentErrors errors;
    auto bp = content_.scene(activeScene_, errors);
    const int node = bp ? blueprintNodeOf(*world_, *bp, original) : -1;
    if (node < 0) return nullptr;
    return instantiateSubtree(*world_, *bp, node, blueprintObjects(*world_, *bp),
                              {parent, position, rotation, "(Clone)"});
}

GameObject* Engine::instantiate(const TemplateRef& tpl, Vec3 position, float rotation, Transform* parent) {
    if (tpl.empty()) {
        log::once("instantiate-empty", log::Level::Error, "cannot instantiate an unset template reference");
        return nullptr;
    }
    return instantiate(tpl.path, position, rotation, parent);
}

// ---- the frame ----------------------------------------------------------------------------

void Engine::runFrame(float realDelta) {
    // Time and input move on before any system or component reads them, so the whole frame works
    // with one set of values.
    time_.beginFrame(realDelta);
    input_.beginFrame();
    for (auto& s : systems_) s->input(*this);

    const float step = time_.fixedDeltaTime();
    // Time left over is carried to the next frame: with a step of 0.02, a frame of 0.05 runs two
    // steps and keeps 0.01.
    fixedAccumulator_ += time_.deltaTime();
    int steps = 0;
    // The small tolerance keeps a frame of exactly one step from being counted as none.
    while (fixedAccumulator_ + 1e-7 >= step && steps < kMaxFixedSteps) {
        for (auto& s : systems_) s->fixedStep(*this, step);
        fixedAccumulator_ -= step;
        ++steps;
    }
    // With the same step, a frame of 0.2 runs eight steps worth 0.16 and the other 0.04 is
    // discarded here.
    if (steps == kMaxFixedSteps) fixedAccumulator_ = 0.0;

    // Starts come before updates, so a component's start has run by its first update.
    world_->runStarts();
    world_->runUpdates();
    scheduler_.runFrame();
    // Animation comes between sequences and late updates, so lateUpdate sees the animated values
    // and can still adjust them before rendering.
    for (auto& s : systems_) s->animate(*this);
    world_->runLateUpdates();
    for (auto& s : systems_) s->afterLateUpdate(*this);
    for (auto& s : systems_) s->render(*this);
    scheduler_.runEndOfFrame();
    // Destroyed objects are dealt with once no hook of this frame is left to run, and the scene
    // change follows, so neither happens in the middle of an update.
    world_->processDestroys();
    applyPendingLoad();
}

// ---- state --------------------------------------------------------------------------------

nlohmann::json Engine::dumpState() const {
    using nlohmann::json;
    json objects = json::array();
    for (const auto& go : world_->objects()) {
        const Transform& t = go->transform();
        json comps = json::array();
        for (const auto& c : go->components()) {
            json fields = json::object();
            // Components of unregistered types appear with their name and enabled flag but with no
            // fields, so changes inside them do not show in the dump or the hash.
            if (const TypeInfo* type = c->typeInfo())
                for (const auto& f : type->fields) fields[f.name] = f.encode(*c);
            comps.push_back({{"type", c->typeName()}, {"enabled", c->enabled()}, {"fields", std::move(fields)}});
        }
        objects.push_back({{"path", go->path()},
                           {"tag", go->tag()},
                           {"layer", go->layer()},
                           {"active", go->activeSelf()},
                           {"position", codec::encode(t.localPosition())},
                           {"rotation", t.localRotation()},
                           {"scale", codec::encode(t.localScale())},
                           {"components", std::move(comps)}});
    }
    return {{"scene", activeScene_},          {"frame", time_.frameCount()}, {"time", time_.time()},
            {"timeScale", time_.timeScale()}, {"random", random_.state()},   {"sequences", scheduler_.runningCount()},
            {"objects", std::move(objects)}};
}

// JSON objects keep their keys sorted, so the text does not depend on the order in which fields
// were added. Objects and components are listed in their stored order, though, and frame count,
// time and random state count too, so equal hashes call for runs at the same point.
std::uint64_t Engine::stateHash() const {
    const std::string text = dumpState().dump();
    return fnv1a64(text.data(), text.size());
}

}  // namespace engine
