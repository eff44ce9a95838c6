// The fights of level "0" on the game's own content, with the systems of a headless run: its two
// arenas wake their enemies when the player walks in and let them go home when he leaves, the
// enemies' attack clips strike on the side they face, and a brute falls to the player's combos
// played on the keyboard.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_hp_manager.h"
#include "game/enemies/enemy_place.h"
#include "game/player/player_hp_manager.h"
#include "game/scenery/camera_movement.h"
#include "tests/game/game_run.h"

namespace {

using engine::GameObject;
using engine::Key;
using game_run::kSecond;

class Level0Fights : public game_run::GameRun {
protected:
    void SetUp() override { reload(); }
    /// Level "0" afresh, as a new run of it starts.
    void reload() {
        GameRun::TearDown();
        GameRun::SetUp();
        ASSERT_TRUE(s.load("0"));
        s.step();
    }

    float x(std::string_view name) { return at(name).transform().position().x; }
    engine::Animator& animator(std::string_view name) { return *at(name).getComponent<engine::Animator>(); }
    game::EnemyHPManager& health(std::string_view enemy) {
        return *at(std::string(enemy) + "/Hit").getComponent<game::EnemyHPManager>();
    }
    game::EnemyPlace& arena(std::string_view name) { return *at(name).getComponent<game::EnemyPlace>(); }
    game::CameraMovement& camera() { return *s.world().findObjectOfType<game::CameraMovement>(); }

    /// Puts the player on the ground at `where` and lets the physics report what he now touches.
    void putPlayerAt(float where) {
        at("Player").transform().setPosition({where, 0.02f, 0});
        s.step(2);
    }
    void press(Key key, int frames) {
        s.hold(key);
        s.step(frames);
        s.release(key);
        s.step();
    }
    bool waitFor(const std::function<bool()>& condition, float seconds) {
        return s.runUntil(condition, static_cast<int>(seconds * kSecond));
    }
};

// ---- arenas ---------------------------------------------------------------------------------------

struct ArenaCase {
    const char* arena;
    std::vector<const char*> enemies;
    float inside;   ///< Where the player stands in the arena, left of its enemies.
    float outside;  ///< Where he waits before and after, on flat ground left of the arena.
};

// The tables below run inside one test each, the scene loaded afresh per case: every test
// process draws the game's art before its first frame, which costs more than all the cases.
TEST_F(Level0Fights, ArenasWakeTheirEnemiesWhileThePlayerIsInsideAndSendThemHomeWhenHeLeaves) {
    const ArenaCase cases[] = {{"Arena 1", {"Melee(1)", "Melee(2)"}, 37.0f, 30.0f},
                               {"Arena 2", {"Melee(3)", "Witch(1)"}, 109.0f, 103.0f}};
    for (const ArenaCase& c : cases) {
        SCOPED_TRACE(c.arena);
        ASSERT_NO_FATAL_FAILURE(reload());
        const float home = at(c.arena).transform().position().x;
        putPlayerAt(c.outside);
        s.step(kSecond);
        EXPECT_FALSE(arena(c.arena).hasPlayer);
        EXPECT_FALSE(camera().enemyTarget);
        for (const char* enemy : c.enemies) {
            // Each enemy belongs to the arena and waits at its middle.
            EXPECT_EQ(at(enemy).getComponent<game::EnemyData>()->place.get(), &at(c.arena)) << enemy;
            EXPECT_LE(std::abs(x(enemy) - home), 1.0f) << enemy;
        }

        putPlayerAt(c.inside);
        EXPECT_TRUE(arena(c.arena).hasPlayer);
        GameObject* framed = camera().enemyTarget.get();
        ASSERT_NE(framed, nullptr) << "the camera frames one of the arena's enemies";
        EXPECT_EQ(framed, arena(c.arena).target.get());
        std::vector<float> before;
        for (const char* enemy : c.enemies) before.push_back(x(enemy));
        s.step(kSecond / 2);
        for (std::size_t i = 0; i < c.enemies.size(); ++i)
            EXPECT_LT(x(c.enemies[i]), before[i] - 0.5f) << c.enemies[i] << " comes for the player";

        putPlayerAt(c.outside);
        EXPECT_FALSE(arena(c.arena).hasPlayer);
        EXPECT_FALSE(camera().enemyTarget);
        EXPECT_TRUE(waitFor(
            [&] {
                for (const char* enemy : c.enemies)
                    if (std::abs(x(enemy) - home) > 1.0f) return false;
                return true;
            },
            6.0f))
            << "the enemies walk back to the arena's middle";
    }
}

// ---- the enemies' attacks ------------------------------------------------------------------------

struct AttackCase {
    const char* enemy;
    const char* trigger;
    float facing;        ///< "MoveDir" of the brute; the witch faces the player, put on that side.
    const char* strike;  ///< The strike object the clip must create.
    float lunge;         ///< How far the attack carries the enemy the way it faces, at least.
};

TEST_F(Level0Fights, EnemyAttacksStrikeOnTheSideTheEnemyFaces) {
    const AttackCase cases[] = {
        {"Melee(1)", "Attack_0", 1, "Attack_E00_R(Clone)", 0},
        {"Melee(1)", "Attack_0", -1, "Attack_E00_L(Clone)", 0},
        {"Melee(1)", "Attack_1", 1, "Attack_E01_R(Clone)", 0},
        {"Melee(1)", "Attack_1", -1, "Attack_E01_L(Clone)", 0},
        {"Melee(1)", "Attack_2", 1, "Attack_E02_R(Clone)", 2.2f},
        {"Melee(1)", "Attack_2", -1, "Attack_E02_L(Clone)", 2.2f},
        {"Witch(1)", "Attack_0", 1, "Attack_W00_R(Clone)", 0},
        {"Witch(1)", "Attack_0", -1, "Attack_W00_L(Clone)", 0},
        {"Witch(1)", "Attack_1", 1, "Attack_W01_R(Clone)", 0},
        {"Witch(1)", "Attack_1", -1, "Attack_W01_L(Clone)", 0},
    };
    for (const AttackCase& c : cases) {
        SCOPED_TRACE(std::string(c.enemy) + " " + c.trigger + (c.facing > 0 ? " right" : " left"));
        ASSERT_NO_FATAL_FAILURE(reload());
        // With the player outside every arena the brains leave a standing enemy's facing alone,
        // except the witch's, who always watches the player.
        putPlayerAt(c.facing > 0 ? 130.0f : 0.0f);
        const float start = x(c.enemy);
        animator(c.enemy).setFloat("MoveDir", c.facing);
        animator(c.enemy).setTrigger(c.trigger);

        float farthest = 0.0f;
        const auto track = [&] { farthest = std::max(farthest, (x(c.enemy) - start) * c.facing); };
        GameObject* strike = nullptr;
        ASSERT_TRUE(waitFor(
            [&] {
                track();
                return (strike = s.find(c.strike)) != nullptr;
            },
            1.5f))
            << c.strike << " is never made";
        EXPECT_TRUE(strike->compareTag("EnemyAttack"));
        EXPECT_EQ(strike->layer(), s.engine().project().layerIndex("EnemyStrike"));
        EXPECT_GT((strike->transform().position().x - x(c.enemy)) * c.facing, 0.3f) << "in front of the enemy";

        EXPECT_TRUE(waitFor(
            [&] {
                track();
                return !s.find(c.strike);
            },
            1.0f))
            << "a strike lasts only its animation";
        EXPECT_GE(farthest, c.lunge);
        EXPECT_LT(farthest, c.lunge + 1.0f);
    }
}

// ---- a fight -------------------------------------------------------------------------------------

TEST_F(Level0Fights, ABruteFallsToTheSpecialComboThenSimpleCombosOnTheKeyboard) {
    // The player walks into Arena 1 and waits for the brutes, then steps up to them.
    putPlayerAt(37.0f);
    s.step(2 * kSecond);
    s.hold(Key::Right);
    ASSERT_TRUE(waitFor([&] { return x("Melee(1)") - x("Player") < 1.3f; }, 2.0f));
    s.release(Key::Right);
    s.step();

    // The special combo breaks defence points, each with its effect and the enemy's shadow.
    const int defence = health("Melee(1)").DefPoints;
    ASSERT_GT(defence, 0);
    press(Key::Backspace, 30);
    ASSERT_TRUE(waitFor([&] { return health("Melee(1)").DefPoints < defence; }, 1.0f));
    EXPECT_NE(s.find("Attack_10_R_Effect(Clone)"), nullptr);
    EXPECT_NE(s.find("Shade"), nullptr);

    // Simple combos, each started once the last one has handed control back, facing whichever
    // brute is nearer (a charge can carry one behind the player), until one of them falls.
    const auto fallen = [&] { return !s.find("Melee(1)") || !s.find("Melee(2)"); };
    for (int round = 0; round < 12 && !fallen(); ++round) {
        waitFor([&] { return animator("Player").currentStateName() == "Idle" || fallen(); }, 3.0f);
        if (fallen()) break;
        const float me = x("Player");
        const float nearest =
            std::abs(x("Melee(1)") - me) < std::abs(x("Melee(2)") - me) ? x("Melee(1)") : x("Melee(2)");
        const bool facingLeft = animator("Player").getFloat("MoveDir") < 0;
        if ((nearest < me) != facingLeft) press(nearest < me ? Key::Left : Key::Right, 1);
        press(Key::Space, 20);
    }
    ASSERT_TRUE(fallen()) << "twelve combos and no brute fell";
    EXPECT_GT(s.component<game::PlayerHPManager>("HUD/Stats/Bars/HP")->HP, 0);

    // He left his remains, and the HP points he throws for the player.
    const char* dead = s.find("Melee(1)") ? "Melee(2)" : "Melee(1)";
    GameObject* remains = s.find(std::string(dead) + " Remains");
    ASSERT_NE(remains, nullptr);
    EXPECT_TRUE(waitFor([&] { return animator(std::string(dead) + " Remains").currentStateName() == "Remains"; }, 2.5f))
        << "the remains fall and then lie as a heap";
    EXPECT_NE(s.find("HPPoint(Clone)"), nullptr);
}

}  // namespace
