#pragma once
// Boss 2 of plain shapes on the game's content (tests/fixtures/boss2; see boss_arena.h): the
// fixture's clips, controllers and templates laid over the content's, stepped at 64 frames a
// second with the physics in step. The brain starts awake; its attack timer is far off until a
// test brings it near.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/bosses/boss2_hp_manager.h"
#include "game/bosses/boss_2.h"
#include "game/enemies/enemy_data.h"
#include "tests/game/bosses/boss_arena.h"
#include "tests/support/log_capture.h"

namespace boss2_arena {

inline constexpr float kDt = 1.0f / 64.0f;
inline constexpr int kSecond = 64;

class Boss2Arena : public boss_arena::BossArena {
protected:
    Boss2Arena() : BossArena("Boss2", kSecond, true) {}
    static void SetUpTestSuite() {
        makeContent("boss2/scenes/Boss2Arena.json", {"boss2/animations", "boss2/resources"});
    }
    void SetUp() override { load(); }

    /// The arena afresh, with the random source seeded by `seed`; its components have started.
    void load(std::uint64_t seed = 1);

    game::Boss_2& brain() { return *at("Boss2").getComponent<game::Boss_2>(); }
    game::EnemyData& data() { return *at("Boss2").getComponent<game::EnemyData>(); }
    /// Boss 2 keeps his health on himself.
    game::Boss2HPManager& health() { return *at("Boss2").getComponent<game::Boss2HPManager>(); }

    /// Puts the player at x on the ground and the boss `d` units to the left of him (d = player x -
    /// boss x), at its resting height, its bob from the start.
    void standApart(float d);
    /// The camera held still, so that each jolt shows as a move of its own.
    void holdCamera();
    /// Steps one frame at a time for `seconds`, calling `each` after every frame.
    void run(float seconds, const std::function<void()>& each);

    /// Sounds named `name` that started during the frames watched by `watchSounds`.
    int soundsHeard(std::string_view name) const;
    /// Call after every frame to take note of the sounds that started in it.
    void watchSounds();

    testing_support::LogCapture log;

private:
    std::vector<std::pair<std::string, engine::Handle>> heard_;
};

}  // namespace boss2_arena
