/*
 * Drives a pickup whose trigger may sit on a child object while the body belongs to the parent.
 * start finds that body and launches the hop sequence, which has no end of its own. Touching is
 * handled apart from it: onTriggerEnter gives the point, plays the effect and destroys the root.
 */
#include "game/player/hp_point_controller.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/audio/audio_manager.h"
#include "game/player/player_hp_manager.h"

namespace game {

using engine::Ref;
using engine::Sequence;

engine::GameObject& HPPointController::pickup() const {
    engine::Transform* parent = transform().parent();
    return parent ? parent->gameObject() : gameObject();
}

void HPPointController::start() {
    _rb = pickup().getComponent<engine::Rigidbody2D>();
    startSequence(flying(), "flying");
}

Sequence HPPointController::flying() {
    float timer = 0.0f;
    float limit = random().range(1.0f, 3.0f);
    for (;;) {
        timer += time().deltaTime();
        if (timer > limit) {
            limit = random().range(1.0f, 3.0f);
            timer = 0.0f;
            // The hop adds to the present velocity, so a falling pickup rises less: falling at 5
            // with a draw of 8, it leaves upward at 3.
            _rb->setVelocity(_rb->velocity() + engine::Vec2{0.0f, random().range(4.0f, 12.0f)});
        }
        co_await engine::nextFrame();
    }
}

void HPPointController::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // The player's body and its hurt area may both touch in one step: a pickup gives one point.
    if (pickup().isDestroying()) return;
    const Ref<PlayerHPManager> hp = world().findObjectOfType<PlayerHPManager>();
    if (hp->HP > PlayerHPManager::kMaxHP - 1) return;  // left lying at full health
    AudioManager::SpawnSound(engine(), "hpPoint");
    hp->addHP();
    if (engine::GameObject* effect = engine().instantiate(DeathEffectPrefab, transform().position())) {
        // An effect without a particle system gets a delay of 0, so it does not stay behind in the
        // scene.
        const auto* particles = effect->getComponent<engine::ParticleSystem>();
        engine().destroy(*effect, particles ? particles->duration : 0.0f);
    }
    // Destroying the root is also what lets the isDestroying check above turn away a second touch.
    engine().destroy(pickup());
}

void HPPointController::reflect(engine::TypeBuilder<HPPointController>& t) {
    t.field("DeathEffectPrefab", &HPPointController::DeathEffectPrefab).sequence("flying", &HPPointController::flying);
}

}  // namespace game
