/*
 * Places the player and boss, steps the world and tallies sounds for the boss tests; soundsHeard
 * counts only what watchSounds noted since the last load.
 */
#include "tests/game/bosses/boss2_arena.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "game/scenery/camera_movement.h"

namespace boss2_arena {

void Boss2Arena::load(std::uint64_t seed) {
    heard_.clear();
    BossArena::load();
    // A fatal assertion inside the base load returns only from that function, so the failure is
    // checked here before the scene is used.
    if (HasFatalFailure()) return;
    s->step();
    // EnemyData's start drew the first pause; tests bring the attacks near when they want them.
    data().timeToAttack = 1e6f;
    // Reseeded after the first step, so draws made at start do not shift the seeded sequence.
    s->engine().random().reseed(seed);
}

void Boss2Arena::standApart(float d) {
    at("Player").transform().setPosition({0.0f, 0.02f, 0.0f});
    at("Boss2").transform().setPosition({-d, -4.0f, 0.0f});
    s->step(2);
    // The brain may have drifted him during the two steps, so he is put back.
    at("Boss2").transform().setPosition({-d, -4.0f, 0.0f});
    brain().sinTimer = 0.0f;
}

void Boss2Arena::holdCamera() { at("Camera").getComponent<game::CameraMovement>()->IsDontFollow = true; }

void Boss2Arena::run(float seconds, const std::function<void()>& each) {
    // Part frames are dropped: 0.99 seconds gives 63 frames.
    const int frames = static_cast<int>(seconds * kSecond);
    for (int i = 0; i < frames; ++i) {
        s->step();
        each();
    }
}

void Boss2Arena::watchSounds() {
    for (const engine::Transform* child : at("AudioManager").transform().children()) {
        const engine::GameObject& sound = child->gameObject();
        const std::pair<std::string, engine::Handle> entry{sound.name(), sound.handle()};
        // Name and handle together identify a sound, so one lasting many frames counts once.
        if (std::find(heard_.begin(), heard_.end(), entry) == heard_.end()) heard_.push_back(entry);
    }
}

int Boss2Arena::soundsHeard(std::string_view name) const {
    return static_cast<int>(
        std::count_if(heard_.begin(), heard_.end(), [&](const auto& e) { return e.first == name; }));
}

}  // namespace boss2_arena
