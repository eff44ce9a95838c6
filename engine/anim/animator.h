#pragma once
// Runs an animator controller on its object: keeps the parameters game code sets, switches states
// on the controller's transitions, shows the current clip's sprites and poses on the object and
// its descendants, and fires the clip's events. The AnimationSystem advances it once per frame,
// after Update and the sequences.
//
//     animator->setFloat("MoveDir", dir);
//     animator->setTrigger("Jump");
//     co_await seconds(animator->currentStateLength());
//
// Each frame the current state plays on, then one transition at most is taken: the new state
// shows its first pose in that frame, and its clip (with the events at its start) plays from the
// next frame. A transition taken at an exit time inside the frame cuts the frame there: later
// events of the state that was left do not fire.
//
// Switching the component off holds its sprite, state and time; switching its object off and on
// again starts over from the default state with the parameters at their defaults.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/reflect/registry.h"
#include "engine/render/sprite.h"

namespace engine {

/// The kind of need (engine/content/resource_needs.h) an Animator's controller field reports:
/// the controller's path ("Player/Player"), whose clips name the sprites it shows.
inline constexpr std::string_view kControllerNeed = "controller";

class HudImage;
class SpriteRenderer;

class Animator : public Component {
public:
    std::string controller;     ///< Path of the controller ("Player/Player"); empty: nothing plays.
    float speed = 1.0f;         ///< Multiplies every state's speed; 0 holds the pose, negative plays backwards.
    bool unscaledTime = false;  ///< Runs on real time, also while the time scale is 0 (menus, the transition cover).
    /// A float parameter whose sign turns the object's sprite: below 0 it is mirrored (flipX), 0 or
    /// above it is drawn as made. One set of clips then serves both facings. Empty: not used.
    std::string facingParameter;

    // Parameters, by exact name. An unknown name or a call for another kind of parameter is
    // logged once and changes nothing; getters then answer 0 or false.
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInt(std::string_view name, int value);
    int getInt(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    /// Sets a trigger; it stays set until a transition that tests it is taken, or resetTrigger.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool getTrigger(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    // The current state. Valid from instantiation on, before the first frame.
    /// Name of the current state, or "" without a controller.
    const std::string& currentStateName() const;
    bool isInState(std::string_view state) const;
    /// Seconds into the current state over its clip's length: 0 at the start, 1 at the end of the
    /// first pass, 2.5 halfway through the third pass of a looping clip; past 1 once a clip that
    /// ends has ended.
    float normalizedTime() const;
    /// Seconds one pass of the current state takes at the current speeds:
    /// clip length / |speed x state speed|; infinite at speed 0, 0 without a controller.
    float currentStateLength() const;
    /// Enters `state` from its start, unless it is the current state, which plays on.
    void play(std::string_view state);
    /// Enters `state` (again) at `normalizedTime` (a position in its clip, whichever way it plays).
    void play(std::string_view state, float normalizedTime);

    // The controller.
    /// Loads the controller at `path` and starts it from its default state.
    void setController(std::string_view path);
    /// Runs `shared` (another animator's controllerAsset(), say) from its default state; the
    /// controller is shared, the parameters and state are this animator's own.
    void setController(std::shared_ptr<const AnimatorController> shared);
    /// The loaded controller, or nullptr when there is none or it failed to load.
    std::shared_ptr<const AnimatorController> controllerAsset() const;

    /// Plays `seconds` of the frame's time (before the speeds): transitions, events, then the pose.
    /// Called by the AnimationSystem for every enabled animator.
    void advance(float seconds);

    void onEnable() override;
    void onDisable() override;

    static void reflect(TypeBuilder<Animator>& t);

private:
    struct TrackBinding {
        Ref<GameObject> object;
        Ref<SpriteRenderer> renderer;
        Ref<HudImage> image;             ///< A HUD target's picture, when it has no renderer.
        std::vector<SpritePtr> sprites;  ///< Per key of a sprite track.
    };
    struct ClipBinding {
        const AnimationClip* clip = nullptr;
        std::vector<TrackBinding> tracks;  ///< Per track of the clip.
    };
    /// What the animator is doing. Mutable because it is bound lazily: an animator on an object
    /// that was never active answers questions about its state too.
    struct Runtime {
        std::shared_ptr<const AnimatorController> controller;
        std::string boundPath;  ///< The `controller` path `controller` was loaded for.
        bool bound = false;
        std::vector<ParameterValue> values;  ///< Per controller parameter.
        int state = -1;
        double position = 0.0;         ///< Seconds into the clip, not wrapped: a loop's passes add up.
        double played = 0.0;           ///< Seconds of clip played since the state was entered, either way.
        std::uint64_t generation = 0;  ///< Counts state entries, so events can tell the state changed.
        std::vector<ClipBinding> bindings;
    };

    void bindIfNeeded() const;
    void restart() const;
    void enterState(int state, const float* normalizedTime = nullptr) const;
    const AnimatorState* state() const;
    /// Index of the state `name`, or -1 after logging once.
    int stateIndex(std::string_view name) const;
    /// The value of parameter `name` if it is of kind `kind`; logs once and returns nullptr otherwise.
    ParameterValue* parameter(std::string_view name, ParameterKind kind, const char* call) const;
    int chooseTransition(double fromPlayed, double toPlayed, double& cutPlayed) const;
    /// Fires the events of `clip` between two positions in playing order; false when an event
    /// changed the state or stopped the animator, which ends this frame's work.
    bool fireEvents(const AnimationClip& clip, double from, double to);
    bool fireEvent(const AnimationClip& clip, const AnimationEvent& event);
    ClipBinding& bindingFor(const AnimationClip& clip);
    void applyPose();
    std::string describe() const;

    mutable Runtime rt_;
    bool restartOnEnable_ = false;
};

}  // namespace engine
