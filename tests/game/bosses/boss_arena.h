#pragma once
// A boss's arena on its own: the game's content with a fixture scene added to it (a copy of the
// content folder made once per test suite, so the scene meets the real templates, clips and art,
// and the fixture's own clips and templates where it brings them), played headless with the
// systems of a run on a 1280 x 720 screen. Each boss's suite names its scene and its boss
// (Boss0Arena, Boss1Arena, Boss2Arena).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "game/bosses/boss_data.h"
#include "game/enemies/enemy_hp_manager.h"
#include "game/player/player_hp_manager.h"
#include "tests/support/content_with_scene.h"
#include "tests/support/scenario.h"

namespace boss_arena {

inline constexpr float kDt = 1.0f / 60.0f;
inline constexpr int kSecond = 60;

/// One of a boss's blows, dealt to a player standing in front of him on the side he faces.
struct BlowCase {
    const char* trigger;
    float facing;        ///< "MoveDir" he is given; the player stands on that side.
    float gap;           ///< How far in front of him the player stands.
    const char* strike;  ///< The strike object the clip must create.
    const char* tag;
    int cost;     ///< HP points the player loses to it.
    float lunge;  ///< How far the blow carries him the way he faces, at least.
};

/// How a careful player meets a melee boss's blows: from how far he steps out of a wind-up's
/// reach (and for how many frames), and whether he gets a cut in as the boss only begins one.
struct Caution {
    float stepOutTo = 6.0f;
    int stepOutFrames = 30;
    bool cutAsHeLifts = false;
};

class BossArena : public ::testing::Test {
protected:
    /// `boss`: the boss's object in the scene (boss 0's and boss 1's child "Hit" holds his
    /// health). `framesPerSecond`: the frames a second of the suite's steps; `physicsEachFrame`:
    /// whether the physics steps once a frame, at the frame's delta, instead of at its own rate.
    explicit BossArena(std::string boss, int framesPerSecond = kSecond, bool physicsEachFrame = false)
        : boss_(std::move(boss)), framesPerSecond_(framesPerSecond), physicsEachFrame_(physicsEachFrame) {}

    /// Makes the suite's content: the game's with `fixtureScene` (under tests/fixtures) added,
    /// and each of `fixtureFolders` (under tests/fixtures, such as "boss2/animations") laid over
    /// the content's folder of its name, its files replacing theirs.
    static void makeContent(std::string_view fixtureScene, std::initializer_list<std::string_view> fixtureFolders = {});
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    /// The arena scene afresh; its components start at the next step. `seed`: the run's random
    /// numbers (the bosses' choice of attack among them).
    void load(std::uint64_t seed = 1);

    /// An object by path from its root, active or not; a test failure when missing.
    engine::GameObject& at(std::string_view path);
    float x(std::string_view name) { return at(name).transform().position().x; }
    engine::Animator& animator(std::string_view name) { return *at(name).getComponent<engine::Animator>(); }
    std::string state(std::string_view name) { return animator(name).currentStateName(); }
    game::EnemyHPManager& health() { return *at(boss_ + "/Hit").getComponent<game::EnemyHPManager>(); }
    game::BossData& director() { return *at(boss_).getComponent<game::BossData>(); }
    game::PlayerHPManager& playerHealth() { return *at("HUD/Stats/Bars/HP").getComponent<game::PlayerHPManager>(); }

    /// Puts the player on the ground at `where` and lets the physics report what he now touches.
    void putPlayerAt(float where);
    /// Holds `key` for `frames` frames, then lets it go for one.
    void press(engine::Key key, int frames);
    bool waitFor(const std::function<bool()>& condition, float seconds);
    /// Sets the blow's trigger on the boss, awake at `start` and facing the player at full HP,
    /// and checks it: a wind-up of more than half a second, its strike in front of him with its
    /// tag on "EnemyStrike", the player in reach hit once at its cost, a lunge of at least the
    /// case's and less than `slack` more, and the boss back in "Idle".
    void expectBlow(const BlowCase& c, float start, float slack);

    /// Whether the boss is in one of his attacks (a wind-up or its blow).
    bool winding() { return state(boss_).rfind("Attack_", 0) == 0; }
    /// A careful player's plan against a boss on the common melee brain, played until `done`
    /// holds or `seconds` have passed: wait at a distance; when he winds up a blow close by (under
    /// 3 units), glide through him; a little farther off, step out of its reach; otherwise face him
    /// and strike, the special combo while his defence stands, the simple one after. Counts glides.
    /// `dodge`: a boss's own danger the plan also meets (his missiles), called each turn of the
    /// plan first; it returns whether it took the turn.
    bool fight(const Caution& caution, const std::function<bool()>& done, float seconds, int* glides = nullptr,
               const std::function<bool()>& dodge = {});
    /// A careless player's plan: stand in front of him and strike, whatever he does.
    bool slug(const std::function<bool()>& done, float seconds);

    std::unique_ptr<testing_support::Scenario> s;

private:
    bool idle() { return state("Player") == "Idle"; }
    /// Turns the player towards the boss when he faces away.
    void face(float me, float him);
    void strikeOnce();

    std::string boss_;
    int framesPerSecond_;
    bool physicsEachFrame_;
    static testing_support::ContentWithScene* content_;  ///< The content with the arena scene.
};

}  // namespace boss_arena
