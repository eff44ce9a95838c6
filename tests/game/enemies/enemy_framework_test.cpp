// Enemies and their arenas: the shared record's start, the arena that tells the camera whom to
// frame, boss arenas, kill zones and timed removal. Trigger contacts come from the real physics.

#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/engine.h"
#include "engine/physics/physics_system.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_place.h"
#include "game/scenery/camera_movement.h"
#include "game/scenes/boss_place.h"
#include "game/ui/ui_manager.h"
#include "tests/game/ui/world_fixture.h"

using engine::Vec3;
using game::EnemyData;
using game::EnemyPlace;

namespace {

// Each test gets its own freshly loaded Arena scene with one frame already run, so the enemies'
// starts have filled their records and claimed their arenas before a test body reads them.
class Arenas : public ::testing::Test {
protected:
    void SetUp() override {
        world_fixture::resetStatics();
        // Added before the load so that it already runs in the first step; the contacts that
        // walkTo waits for come from it.
        s.engine().addSystem(std::make_unique<engine::PhysicsSystem>(s.engine()));
        ASSERT_TRUE(s.load("Arena"));
        s.step();
        cam = s.world().findObjectOfType<game::CameraMovement>();
        player = s.find("Player");
        // A fatal failure in SetUp makes gtest skip the test body, which is why the tests use cam
        // and player without checking them again.
        ASSERT_TRUE(cam && player);
    }
    void TearDown() override { world_fixture::resetStatics(); }

    /// Puts the player at `x` and lets the physics report what it now touches.
    void walkTo(float x) {
        // The player is set down at x, not moved there, so nothing in between is touched: going
        // from 0 to 60 does not pass through the arena around 20.
        player->transform().setPosition({x, 0, 0});
        s.step(2);
    }
    EnemyPlace& arena(std::string_view name) { return *s.component<EnemyPlace>(name); }
    testing_support::Scenario s{world_fixture::options()};
    game::CameraMovement* cam = nullptr;
    engine::GameObject* player = nullptr;
};

struct HomeCase {
    const char* enemy;
    int startX;
};
void PrintTo(const HomeCase& c, std::ostream* os) { *os << c.enemy; }
class EnemyHome : public Arenas, public ::testing::WithParamInterface<HomeCase> {};

}  // namespace

// The negative case tells truncation from rounding down: -3.7 must give -3, where a floor would
// give -4. Likewise 3.7 must give 3, not 4.
TEST_P(EnemyHome, IsTheArenasXOrItsOwnTruncatedTowardZero) {
    EXPECT_EQ(s.component<EnemyData>(GetParam().enemy)->startX, GetParam().startX);
}

INSTANTIATE_TEST_SUITE_P(Enemies, EnemyHome,
                         ::testing::Values(HomeCase{"Loner", -3},    // no arena, at x = -3.7
                                           HomeCase{"Homebody", 3},  // arena at 3.7, itself at 40
                                           HomeCase{"Wolf", 20}),    // arena at 20.6
                         [](const auto& info) { return std::string(info.param.enemy); });

TEST_F(Arenas, StartFillsTheRecord) {
    const EnemyData& loner = *s.component<EnemyData>("Loner");
    EXPECT_EQ(loner.player.get(), player);
    EXPECT_EQ(loner._t, &s.find("Loner")->transform());
    EXPECT_TRUE(loner._a);
    EXPECT_TRUE(loner._rb);
    EXPECT_FALSE(s.component<EnemyData>("Wolf")->_a) << "no animator, no reference";

    // Wolf's delay may fall anywhere from 1 to 3, so its bounds are checked; Crow's must be
    // exactly 2.
    const float wolf = s.component<EnemyData>("Wolf")->timeToAttack;
    EXPECT_GE(wolf, 1.0f);
    EXPECT_LE(wolf, 3.0f);
    EXPECT_EQ(s.component<EnemyData>("Crow")->timeToAttack, 2.0f);
}

// Wolf and Crow share ArenaA, and each start overwrites the arena's target, so the order of starts
// decides whom the camera frames. Entering hands that target to the camera and leaving takes it
// away again.
TEST_F(Arenas, TheLastEnemyToStartOwnsTheArenaAndTheCameraFramesIt) {
    EXPECT_EQ(arena("ArenaA").target.get(), s.find("Crow")) << "Crow starts after Wolf";
    walkTo(20);
    EXPECT_TRUE(arena("ArenaA").hasPlayer);
    EXPECT_EQ(cam->enemyTarget.get(), s.find("Crow"));
    walkTo(0);
    EXPECT_FALSE(arena("ArenaA").hasPlayer);
    EXPECT_FALSE(cam->enemyTarget);
}

TEST_F(Arenas, OnlyThePlayerCounts) {
    // The same spot walkTo(20) uses to enter ArenaA, so the contact is real and it is the object
    // that must be turned down.
    s.find("Faller")->transform().setPosition({20, 0, 0});
    s.step(2);
    EXPECT_FALSE(arena("ArenaA").hasPlayer);
    EXPECT_FALSE(cam->enemyTarget);
}

// Entering a boss arena just starts the sequence; hasPlayer and the camera's target stay unset
// until the introduction sets them. Leaving must clear both, whoever set them.
TEST_F(Arenas, ABossArenaStartsItsIntroductionOnEveryEntryAndOnlyLeavingClears) {
    game::BossPlace* stager = s.find("BossArena")->getComponent<game::BossPlace>();
    ASSERT_NE(stager, nullptr);
    walkTo(60);
    EXPECT_TRUE(stager->isSequenceRunning("bossShowing_2"));
    EXPECT_FALSE(arena("BossArena").hasPlayer) << "the introduction sets it, not the arena";
    EXPECT_FALSE(cam->enemyTarget);

    // As the introduction would.
    arena("BossArena").hasPlayer = true;
    cam->setEnemy(s.find("Boss"));
    walkTo(0);
    EXPECT_FALSE(arena("BossArena").hasPlayer);
    EXPECT_FALSE(cam->enemyTarget);

    // Without this stop the first run could still be going, and the last check would pass even if
    // the second entry started nothing.
    stager->stopSequence("bossShowing_2");
    walkTo(60);
    EXPECT_TRUE(stager->isSequenceRunning("bossShowing_2")) << "started again";
}

TEST_F(Arenas, ABossNumberWithoutAnIntroductionStartsNothing) {
    // Changed after the arena's start, so the number has to be read when the player enters.
    arena("BossArena").bossType = 5;
    walkTo(60);
    EXPECT_FALSE(s.find("BossArena")->getComponent<game::BossPlace>()->isSequenceRunning("bossShowing_2"));
    EXPECT_FALSE(arena("BossArena").hasPlayer);
}

// The Refs turn false once their object is destroyed, where plain pointers would dangle after the
// fall.
TEST_F(Arenas, AKillZoneRemovesEnemiesAndGivesThePlayerTheDeathScreen) {
    engine::Ref<engine::GameObject> faller = s.find("Faller");
    engine::Ref<engine::GameObject> bystander = s.find("Bystander");
    s.runFor(1.5f);
    EXPECT_FALSE(faller) << "an enemy that falls in is destroyed";
    EXPECT_TRUE(bystander) << "other objects fall through";

    auto* ui = s.world().findObjectOfType<game::UIManager>();
    // Checked after the other two have fallen, to show that neither of them brought up the death
    // screen.
    EXPECT_FALSE(ui->isSequenceRunning("DeathScreenEvent"));
    player->transform().setPosition({-20, -10, 0});
    s.step(2);
    EXPECT_TRUE(ui->isSequenceRunning("DeathScreenEvent"));
    EXPECT_TRUE(game::UIManager::IsPaused);
}

TEST_F(Arenas, DestroyOverLifetimeRemovesItsObjectAfterItsTimer) {
    engine::Ref<engine::GameObject> spark = s.find("Spark");
    // The two runs bracket the timer: Spark is still there after 0.45 s and gone after 0.55 s, on
    // top of the one frame SetUp has run.
    s.runFor(0.45f);
    EXPECT_TRUE(spark);
    s.runFor(0.1f);
    EXPECT_FALSE(spark);
}
