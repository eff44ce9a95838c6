#pragma once
// The archer's arrow: flies straight along x, bursts on a player who is neither gliding nor dead
// (both let it pass through), and is gone 4 seconds after it was loosed whatever it met. It hurts
// nobody itself: the player's hurt area reads its tag ("EnemyAttack") and isPlayerCantAttack.

#include "engine/content/template_ref.h"
#include "engine/core/component.h"
#include "engine/reflect/registry.h"

namespace engine {
class Collider;
}

namespace game {

class Arrow : public engine::Component {
public:
    /// Seconds from start to removal.
    static constexpr float kLifetime = 4.0f;
    /// The burst appears this far above the arrow: about the middle of the player it hit.
    static constexpr float kBurstHeight = 2.4f;

    float ms = 0.0f;                        ///< Speed, world units per second.
    int dir = 0;                            ///< +1 flies toward -x, -1 toward +x.
    engine::TemplateRef DeathEffectPrefab;  ///< The burst on impact, removed after its particles' duration.
    bool isPlayerCantAttack = false;        ///< The hit disarms the player instead of hurting.

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void reflect(engine::TypeBuilder<Arrow>& t);
};

}  // namespace game
