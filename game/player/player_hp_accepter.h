#pragma once
// The player's hurt trigger area: which strikes count and what they cost, the short hurt freeze,
// the marker that certain arrows put on the player, and the rewind objects.

#include "engine/content/template_ref.h"
#include "engine/core/component.h"
#include "engine/reflect/registry.h"

namespace engine {
class Collider;
}

namespace game {

class PlayerHPAccepter : public engine::Component {
public:
    /// Scaled seconds the player is frozen and immune after a grounded hit.
    static constexpr float kFreezeSeconds = 0.25f;

    engine::TemplateRef playerCantAttackPrefab;  ///< The PlayerCantAttack marker.
    bool isAttacked = false;                     ///< The hurt freeze runs; strikes are ignored.

    void onTriggerEnter(engine::Collider& other) override;

    /// The hurt freeze.
    engine::Sequence Attacked();

    /// Whether `object` carries an arrow whose isPlayerCantAttack flag is set.
    static bool carriesCantAttackArrow(const engine::GameObject& object);

    static void reflect(engine::TypeBuilder<PlayerHPAccepter>& t);

private:
    void hurtReaction();
    /// Takes `points` from the player's HP row, when it is there.
    void removeHP(int points);
};

}  // namespace game
