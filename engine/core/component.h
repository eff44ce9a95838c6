#pragma once
// The base of every behaviour. A component lives on one scene object; the engine calls its
// lifecycle hooks (all optional) in the frame order described in docs/design.md.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/arg.h"
#include "engine/script/scheduler.h"
#include "engine/script/sequence.h"

namespace engine {

class Collider;
class Engine;
class GameObject;
class Input;
class Random;
class Time;
class Transform;
class World;
struct TypeInfo;

/// Bit flags of the hooks a component type overrides, so the engine visits only those.
enum HookBits : std::uint8_t { kHookUpdate = 1, kHookLateUpdate = 2 };

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    Engine& engine() const;

    /// The registered type of this component, or nullptr for a type that was never registered.
    const TypeInfo* typeInfo() const { return type_; }
    /// The registered name of the type ("PlayerMovement"), or a compiler name when unregistered.
    std::string typeName() const;

    bool enabled() const { return enabled_; }
    /// Switching a component off calls onDisable and stops its Update; its sequences keep running.
    void setEnabled(bool on);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // Lifecycle hooks. Start runs once, at the first frame after the component became active and
    // enabled, before its first Update; it never runs inside instantiation, so fields set right
    // after instantiating are seen by it.
    virtual void start() {}
    virtual void update() {}
    /// After every component's Update and the frame's sequences and animation.
    virtual void lateUpdate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    /// Once, just before the component is freed (at the end of the frame it was destroyed in).
    virtual void onDestroy() {}
    /// Another collider entered or left a trigger area of this object (reported by the physics).
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    /// A sprite of this object came into or went out of the camera's view.
    virtual void onBecameVisible() {}
    virtual void onBecameInvisible() {}

    // Sequences, owned by this component.
    /// Starts `sequence` now (it runs until its first wait) under an optional `name`.
    SequenceId startSequence(Sequence sequence, std::string name = {});
    /// Starts the registered sequence `name` of this component's type. A name with no sequence
    /// starts nothing and returns 0.
    SequenceId startSequence(std::string_view name, const Arg& arg = {});
    void stopSequence(std::string_view name);
    void stopSequence(SequenceId id);
    void stopAllSequences();
    bool isSequenceRunning(std::string_view name) const;

    // Delayed calls by name.
    /// Calls the registered method `method` after `delay` seconds of scaled time.
    void invoke(std::string method, float delay);
    void cancelInvoke(std::string_view method);
    void cancelAllInvokes();
    bool isInvoking(std::string_view method) const;

    /// Calls the registered method `name` with `arg` now, or starts the registered sequence of that
    /// name. Returns false (and logs once) when the type has neither.
    bool callByName(std::string_view name, const Arg& arg = {});

    // Shortcuts to the engine services that nearly every behaviour needs.
    const Time& time() const;
    Time& mutableTime() const;
    Random& random() const;
    const Input& input() const;

    /// Runs `body` as the hook `hook` of `component`: a MissingReference or any other exception
    /// thrown inside ends the hook, is logged once per component type, hook and message, and
    /// does not reach the caller. Returns false when the hook was cut short.
    template <class F>
    static bool guarded(Component& component, std::string_view hook, F&& body) {
        try {
            body();
            return true;
        } catch (const std::exception& e) {
            component.reportFault(hook, e.what());
        } catch (...) {
            component.reportFault(hook, "unknown exception");
        }
        return false;
    }
    void reportFault(std::string_view hook, std::string_view what) const;

private:
    friend class GameObject;
    friend class World;
    friend class Scheduler;

    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    std::vector<SequenceRun*> runs_;  ///< Maintained by the scheduler.
    int delayedCalls_ = 0;            ///< Maintained by the scheduler.
    std::uint8_t hooks_ = 0;
    bool enabled_ = true;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledNotified_ = false;  ///< onEnable has run and onDisable has not since.
    bool destroyQueued_ = false;
    bool destroyed_ = false;  ///< onDestroy has run; the component is about to be freed.
};

/// Which hooks a component type overrides, found from the types of its member pointers.
template <class T>
constexpr std::uint8_t hookBitsOf() {
    std::uint8_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) bits |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) bits |= kHookLateUpdate;
    return bits;
}

}  // namespace engine
