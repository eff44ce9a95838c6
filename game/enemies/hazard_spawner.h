#pragma once
// What the two ground-wave spawners share: the spawner slides along x at `ms` units a second and,
// every `frequency` seconds (strictly more), drops a copy of `prefab` onto the ground straight
// below it (0.3 under the surface that a ray of at most 20 units down meets on the layers named
// in `masks`, or 0.3 under itself over a deeper pit), removing each hazard after its animator's
// current state; when `amount` drops are made it removes itself. Attack_41 and Attack_52 differ
// only in what they do around a drop, which they say through the two hooks.

#include <string>
#include <vector>

#include "engine/content/template_ref.h"
#include "engine/core/component.h"
#include "engine/physics/physics_types.h"
#include "engine/reflect/registry.h"
#include "engine/script/sequence.h"

namespace game {

class HazardSpawner : public engine::Component {
public:
    /// How far down the ray looks for the ground.
    static constexpr float kRayLength = 20.0f;
    /// How far under the ground's surface a hazard is placed.
    static constexpr float kBelowGround = 0.3f;

    engine::TemplateRef prefab;      ///< The hazard dropped at each step; it carries an animator.
    float ms = 0.0f;                 ///< Horizontal speed, world units per second.
    float frequency = 0.0f;          ///< Seconds between drops.
    int dir = 1;                     ///< +1 moves toward +x, -1 toward -x.
    int amount = 0;                  ///< Drops still to make; counts down to 0.
    std::vector<std::string> masks;  ///< Physics layers that count as ground.

    /// Moves and drops until `amount` is used up, one pass a frame, then destroys the spawner.
    engine::Sequence spawn();

protected:
    /// Before the ray of each drop.
    virtual void beforeDrop() {}
    /// Right after `hazard` is made, before its lifetime is read; `startAmount` is `amount` as
    /// the sequence found it, and `amount` is already counted down for this drop.
    virtual void dropped(engine::GameObject& hazard, int startAmount) {
        (void)hazard;
        (void)startAmount;
    }

    /// Registers the shared fields and the sequence on a spawner type.
    template <class T>
    static void reflectShared(engine::TypeBuilder<T>& t);

private:
    engine::LayerMask groundMask() const;
    void drop(engine::LayerMask ground, int startAmount);
};

namespace hazard_spawner_detail {
/// Checks at load that every name in `masks` is a physics layer of the project.
struct LayerNames {
    static engine::FieldSetter<std::vector<std::string>> compile(const nlohmann::json& j, engine::CompileContext& ctx);
};
/// Checks at load that `dir` is +1 or -1.
struct Direction {
    static engine::FieldSetter<int> compile(const nlohmann::json& j, engine::CompileContext& ctx);
};
}  // namespace hazard_spawner_detail

template <class T>
void HazardSpawner::reflectShared(engine::TypeBuilder<T>& t) {
    t.field("prefab", &HazardSpawner::prefab)
        .field("ms", &HazardSpawner::ms)
        .field("frequency", &HazardSpawner::frequency)
        .template fieldWith<hazard_spawner_detail::Direction>("dir", &HazardSpawner::dir)
        .field("amount", &HazardSpawner::amount)
        .template fieldWith<hazard_spawner_detail::LayerNames>("masks", &HazardSpawner::masks)
        .sequence("spawn", &HazardSpawner::spawn);
}

}  // namespace game
