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
    /// The home of an arena's enemies: its x, truncated toward zero.
    float home(std::string_view arena) { return std::trunc(x(arena)); }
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

struct Engaged {
    const char* enemy;
    const char* arena;  ///< His own arena: his home, and what frames him.
};

struct ArenaCase {
    const char* name;
    std::vector<Engaged> enemies;  ///< Those one fight wakes.
    const char* framed;            ///< The enemy the camera frames in that fight.
    float inside;                  ///< Where the player stands in the fight.
    float outside;                 ///< Where he waits before and after, on flat ground out of every arena.
};

// The tables below run inside one test each, the scene loaded afresh per case: every test
// process draws the game's art before its first frame, which costs more than all the cases.
TEST_F(Level0Fights, ArenasWakeTheirEnemiesWhileThePlayerIsInsideAndSendThemHomeWhenHeLeaves) {
    // Arena 1's brutes one at a time, each in an area of his own; Arena 2's brute and witch
    // together, from the two sides of a player who has dropped between them.
    const ArenaCase cases[] = {
        {"Arena 1, first brute", {{"Melee(1)", "Arena 1a"}}, "Melee(1)", 34.5f, 30.0f},
        {"Arena 1, second brute", {{"Melee(2)", "Arena 1b"}}, "Melee(2)", 45.5f, 44.0f},
        {"Arena 2", {{"Melee(3)", "Arena 2a"}, {"Witch(1)", "Arena 2b"}}, "Witch(1)", 106.0f, 128.0f}};
    for (const ArenaCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(reload());
        putPlayerAt(c.outside);
        s.step(kSecond);
        EXPECT_FALSE(camera().enemyTarget);
        for (const Engaged& e : c.enemies) {
            // Each enemy belongs to his arena and waits at its x, his home (truncated toward zero).
            EXPECT_FALSE(arena(e.arena).hasPlayer) << e.arena;
            EXPECT_EQ(at(e.enemy).getComponent<game::EnemyData>()->place.get(), &at(e.arena)) << e.enemy;
            EXPECT_LE(std::abs(x(e.enemy) - home(e.arena)), 1.0f) << e.enemy;
        }

        putPlayerAt(c.inside);
        for (const Engaged& e : c.enemies) EXPECT_TRUE(arena(e.arena).hasPlayer) << e.arena;
        EXPECT_EQ(camera().enemyTarget.get(), &at(c.framed)) << "the camera frames " << c.framed;
        std::vector<float> before;
        for (const Engaged& e : c.enemies) before.push_back(std::abs(x(e.enemy) - x("Player")));
        s.step(kSecond / 2);
        for (std::size_t i = 0; i < c.enemies.size(); ++i)
            EXPECT_LT(std::abs(x(c.enemies[i].enemy) - x("Player")), before[i] - 0.5f)
                << c.enemies[i].enemy << " comes for the player";

        putPlayerAt(c.outside);
        for (const Engaged& e : c.enemies) EXPECT_FALSE(arena(e.arena).hasPlayer) << e.arena;
        EXPECT_FALSE(camera().enemyTarget);
        EXPECT_TRUE(waitFor(
            [&] {
                for (const Engaged& e : c.enemies)
                    if (std::abs(x(e.enemy) - home(e.arena)) > 1.0f) return false;
                return true;
            },
            10.0f))
            << "the enemies walk back home";
    }
}

TEST_F(Level0Fights, ArenaTwosEnemiesComeFromBothSidesOfAPlayerWhoDropsOffTheLedgeAndKeepApart) {
    // From the ledge's top, running off its far end.
    at("Player").transform().setPosition({98.0f, 3.22f, 0});
    s.step(2);
    s.hold(Key::Right);
    ASSERT_TRUE(waitFor([&] { return x("Player") > 103.0f && at("Player").transform().position().y < 0.1f; }, 2.0f));
    s.release(Key::Right);
    EXPECT_TRUE(arena("Arena 2a").hasPlayer);
    EXPECT_TRUE(arena("Arena 2b").hasPlayer);
    EXPECT_EQ(camera().enemyTarget.get(), &at("Witch(1)"));

    // They wake on the two sides of the player (the brute behind him, within reach), and for the
    // next seconds of the fight, while the witch walks over, they never meet on one spot (the
    // brute's charge may carry him past the player, but not onto the witch): their rows of
    // points, about 0.4 units a point and 2 units for the brute's five, never run into each other.
    EXPECT_LT(x("Melee(3)"), x("Player"));
    EXPECT_LT(x("Player") - x("Melee(3)"), 3.0f);
    EXPECT_GT(x("Witch(1)"), x("Player"));
    const float witchAway = x("Witch(1)") - x("Player");
    float closest = 1e9f;
    for (int frame = 0; frame < 4 * kSecond; ++frame) {
        s.step();
        closest = std::min(closest, std::abs(x("Witch(1)") - x("Melee(3)")));
    }
    EXPECT_GT(closest, 2.5f);
    EXPECT_LT(x("Witch(1)") - x("Player"), witchAway - 5.0f) << "the witch walks over";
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
