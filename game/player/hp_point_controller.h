#pragma once
// An HP-point pickup: hops around at random and gives the player a point when touched, unless
// the player already has the most points.

#include "engine/content/template_ref.h"
#include "engine/core/component.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/reflect/registry.h"

namespace engine {
class Collider;
}

namespace game {

class HPPointController : public engine::Component {
public:
    engine::TemplateRef DeathEffectPrefab;  ///< Particle effect played where the pickup is taken.

    /// Takes the parent's body (the pickup's root) and starts hopping.
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    /// Every 1 to 3 scaled seconds, a hop of 4 to 12 units per second upwards.
    engine::Sequence flying();

    static void reflect(engine::TypeBuilder<HPPointController>& t);

private:
    /// The pickup's root: the parent, which carries the body (this object on a bare root).
    engine::GameObject& pickup() const;

    engine::Ref<engine::Rigidbody2D> _rb;
};

}  // namespace game
