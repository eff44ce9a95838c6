#pragma once
// The receiver of a character's animation events (player, enemies, bosses): effects, strikes,
// sounds, lunges, teleports and after-images ("shades") of its sprite.

#include <string>

#include "engine/content/template_ref.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class Events : public engine::Component {
public:
    engine::Ref<engine::GameObject> point;  ///< Where spawn places its effect.
    engine::TemplateRef prefab;             ///< The effect of spawn.
    engine::TemplateRef PrefabLeaves;       ///< The effect of spawn while standing in leaves.
    bool isPlayer = false;                  ///< Only the player's spawn shakes the camera.
    bool IsLeaves = false;                  ///< Inside a trigger area tagged "Leaves_0".
    bool glide = false;                     ///< An animation-driven lunge is under way (from move to setGlideFalse).

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    // Animation events.
    void spawn();
    void SpawnSound(std::string value);
    /// Places "Prefabs/FX/Swings/Attack_" + id 0.6 units in front of the character.
    void createSwing(std::string id);
    /// "direction_force", e.g. "-1_12": sets glide and pushes the body by (direction x force, 0).
    void move(std::string parameters);
    void setGlideFalse();
    void Boss4_Teleport();
    void move_0();
    void createShade();

    /// Four dark shades that chase the owner; PlayerMovement starts it when a glide begins.
    engine::Sequence glideShading();
    /// Six shades left along the path, fading one after another.
    engine::Sequence glideShading_0();
    /// A trail of dimmed shades for 0.4 scaled seconds, each gone 0.2 s after it appears.
    engine::Sequence shading();
    engine::Sequence move_0Event();

    // One shade each; `obj` is a shade made by this receiver.
    /// Slides `obj` along x at 20 units per second for length x 0.04 seconds.
    engine::Sequence Move(engine::Ref<engine::GameObject> obj, float length);
    /// Waits startTimer x 0.2 s, fades `obj` out at one alpha unit per second and destroys it.
    engine::Sequence destrShading(engine::Ref<engine::GameObject> obj, float startTimer);
    /// Waits startTimer x 0.1 s, then pulls `obj` onto the owner and destroys it on arrival.
    engine::Sequence moveToPlayer(engine::Ref<engine::GameObject> obj, float startTimer);

    static void reflect(engine::TypeBuilder<Events>& t);

private:
    engine::SpriteRenderer& ownSprite() const;
    float moveDir() const;
    /// A run-time object "Shade" at the owner's position with one SpriteRenderer copying the
    /// owner's sprite, material and sorting layer.
    engine::GameObject& makeShade(const engine::SpriteRenderer& from, bool copyFlip, int orderOffset);
};

}  // namespace game
