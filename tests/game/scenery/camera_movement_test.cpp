// The follow camera: easing, framing an engaged enemy, zoom, look-ahead, the two shakes, the
// level music and the choice of screen at level start.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/player/player_movement.h"
#include "game/scenery/camera_movement.h"
#include "game/ui/transition_controller.h"
#include "game/ui/ui_manager.h"
#include "tests/game/ui/world_fixture.h"

using engine::Vec3;
using game::CameraMovement;

namespace {

class FollowCamera : public ::testing::Test {
protected:
    // The single step after the load lets the components start, so the tests begin with a camera
    // that already has its size and its target.
    void SetUp() override {
        world_fixture::resetStatics();
        ASSERT_TRUE(s.load("Camera"));
        s.step();
        cam = s.component<CameraMovement>("Camera");
        camera = s.component<engine::Camera>("Camera");
        player = s.find("Player");
        enemy = s.find("Enemy");
        pm = s.component<game::PlayerMovement>("Player");
        ASSERT_TRUE(cam && camera && player && enemy && pm);
    }
    void TearDown() override { world_fixture::resetStatics(); }

    /// Holds the player's input at `h` the way the d-pad does, so the keyboard stays out of it.
    void hold(float h) {
        // Stays true after hold(0) as well: standing still is an axis of 0 here, not a released
        // pad.
        pm->pressed = true;
        pm->h_axis = h;
    }
    Vec3 at() const { return cam->transform().position(); }

    testing_support::Scenario s{world_fixture::options()};
    CameraMovement* cam = nullptr;
    engine::Camera* camera = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* enemy = nullptr;
    game::PlayerMovement* pm = nullptr;
};

// One row of the zoom table: the enemy's signed offset from the player along x, and the view size
// expected for it.
struct ZoomCase {
    float apart;
    float zoom;
};
void PrintTo(const ZoomCase& c, std::ostream* os) { *os << "enemy " << c.apart << " away: size " << c.zoom; }
class EnemyZoom : public FollowCamera, public ::testing::WithParamInterface<ZoomCase> {};

}  // namespace

TEST_F(FollowCamera, StartTakesTheSizeAndThePlayer) {
    EXPECT_FLOAT_EQ(cam->startCamSize, 5.0f);
    EXPECT_EQ(cam->followTarget.get(), player);
    EXPECT_EQ(cam->player.get(), player);
}

// The zoom target is right after one step, while the camera's own size only eases towards it,
// hence the exact check first and the tolerant one after six seconds.
TEST_P(EnemyZoom, HalfTheDistanceClampedToTheFramingBounds) {
    player->transform().setPosition({-3, 0, 0});
    enemy->transform().setPosition({-3 + GetParam().apart, 0, 0});
    cam->setEnemy(enemy);
    s.step();
    EXPECT_FLOAT_EQ(cam->camSize, GetParam().zoom);
    s.runFor(6.0f);
    EXPECT_NEAR(camera->size, GetParam().zoom, 0.01f) << "the view eases onto it";
}

// Half of 10 is 5, inside the bounds; half of 20 is 10, cut to 7; half of 4 is 2, raised to 4. The
// -12 puts the enemy on the left and still gives 6, so the distance counts without its sign.
INSTANTIATE_TEST_SUITE_P(Distances, EnemyZoom,
                         ::testing::Values(ZoomCase{10, 5}, ZoomCase{20, 7}, ZoomCase{4, 4}, ZoomCase{-12, 6}));

// Running adds 2 to the size of 5 only where the camera eases, so camSize must stay at 5. Turning
// round keeps the view at 7, which shows that the axis counts by its size and not its sign.
TEST_F(FollowCamera, RunningWidensTheViewByTwoAndStandingBringsItBack) {
    hold(1);
    s.runFor(6.0f);
    EXPECT_NEAR(camera->size, 7.0f, 0.01f);
    EXPECT_FLOAT_EQ(cam->camSize, 5.0f) << "the widening is not part of the zoom target";
    hold(-1);
    s.runFor(1.0f);
    EXPECT_NEAR(camera->size, 7.0f, 0.01f) << "either direction";
    hold(0);
    s.runFor(6.0f);
    EXPECT_NEAR(camera->size, 5.0f, 0.01f);
}

// With the player at (4, 1) the camera settles at y 1 + 3 = 4. With the enemy at (10, 0) the
// midpoint is (7, 0.5), so it settles at (7, 3.5). getCenterPoint gives the midpoint without the 3
// units, which only targetPos includes.
TEST_F(FollowCamera, LooksThreeUnitsAboveThePlayerOrTheMidpoint) {
    player->transform().setPosition({4, 1, 0});
    s.runFor(6.0f);
    EXPECT_NEAR(at().x, 4.0f, 0.01f);
    EXPECT_NEAR(at().y, 4.0f, 0.01f);
    EXPECT_EQ(at().z, -10.0f) << "the camera keeps its depth";

    cam->setEnemy(enemy);  // at (10, 0)
    EXPECT_EQ(cam->getCenterPoint(), engine::Vec2(7, 0.5f));
    s.runFor(6.0f);
    EXPECT_NEAR(at().x, 7.0f, 0.01f);
    EXPECT_NEAR(at().y, 3.5f, 0.01f);
    EXPECT_EQ(cam->targetPos, Vec3(7, 3.5f, -10));
}

// One frame covers 4/60, a fifteenth, of the remaining gap on each axis. The player's y of -3 plus
// the 3 units of look-ahead makes the target height 0, which is the 0 in the second check.
TEST_F(FollowCamera, EasesByMoveSpeedTimesDelta) {
    player->transform().setPosition({6, -3, 0});
    const Vec3 from = at();
    s.step();
    const float f = 4.0f / 60.0f;
    EXPECT_NEAR(at().x, from.x + (6 - from.x) * f, 1e-4f);
    EXPECT_NEAR(at().y, from.y + (0 - from.y) * f, 1e-4f);
}

// The factor is clamped to 1, so one step lands exactly on the target: y is 2 + 3 = 5, and the
// size is 5 + 2 = 7 because the player is running.
TEST_F(FollowCamera, ADeltaPastOneOverMoveSpeedSnapsOntoTheTarget) {
    cam->moveSpeed = 200;  // x 1/60 is 3.3: a lerp factor past 1
    hold(1);
    player->transform().setPosition({-8, 2, 0});
    s.step();
    EXPECT_EQ(at(), Vec3(-8, 5, -10)) << "no overshoot";
    EXPECT_FLOAT_EQ(camera->size, 7.0f);
}

// Moving the player, running and engaging an enemy would each change the view on their own, so all
// three are set at once against the flag.
TEST_F(FollowCamera, NotFollowingNeitherMovesNorZooms) {
    cam->IsDontFollow = true;
    const Vec3 from = at();
    player->transform().setPosition({9, 9, 0});
    hold(1);
    cam->setEnemy(enemy);
    s.runFor(1.0f);
    EXPECT_EQ(at(), from);
    EXPECT_FLOAT_EQ(camera->size, 5.0f);
}

// The lookup uses up a whole frame: the first step only restores the target, and the second is the
// first to move the camera.
TEST_F(FollowCamera, ALostFollowTargetIsTheNamedPlayerAgainNextFrame) {
    cam->followTarget.reset();
    const Vec3 from = at();
    player->transform().setPosition({9, 9, 0});
    s.step();
    EXPECT_EQ(at(), from) << "the frame that finds the target does not move";
    EXPECT_EQ(cam->followTarget.get(), player);
    s.step();
    EXPECT_NE(at(), from);
}

TEST_F(FollowCamera, ASmoothShakePushesForATenthOfASecondThenFollowingPullsBack) {
    s.runFor(6.0f);
    const Vec3 rest = at();
    cam->setEnemy(enemy);  // would zoom to 5 and move, were it not shaking
    cam->shake({1, -1}, true);
    EXPECT_TRUE(cam->shaking);
    const float sizeBefore = camera->size;
    s.step(2);
    const Vec3 before = at();
    // The push target is worked out anew each frame from where the camera stands, not from where
    // the shake began. That is why the position is read just before this step and not before the
    // shake.
    s.step();
    EXPECT_EQ(cam->lerpTo, before + Vec3(1, -1, 0)) << "towards its own position plus the power";
    EXPECT_GT(at().x, rest.x);
    EXPECT_LT(at().y, rest.y);
    EXPECT_EQ(camera->size, sizeBefore) << "no zoom during the push";
    // With the three frames already stepped this comes to about 0.15 seconds, past the shake's
    // tenth of a second.
    s.runFor(0.1f);
    EXPECT_FALSE(cam->shaking);
    EXPECT_EQ(cam->lerpTo, Vec3());
    // Without the enemy the camera frames the player alone again, so it can return to the resting
    // place noted at the start.
    cam->setEnemy(nullptr);
    s.runFor(6.0f);
    EXPECT_NEAR(at().x, rest.x, 0.01f);
    EXPECT_NEAR(at().y, rest.y, 0.01f);
}

// The offset is applied inside the call, so it is checked before any step. No shaking state is
// set, and ordinary following then eases the offset away.
TEST_F(FollowCamera, ASharpShakeJumpsAtOnceAndEasesBack) {
    s.runFor(6.0f);
    const Vec3 rest = at();
    cam->shake({0.1f, -0.05f}, false);
    EXPECT_NEAR(at().x, rest.x + 0.1f, 1e-5f);
    EXPECT_NEAR(at().y, rest.y - 0.05f, 1e-5f);
    EXPECT_FALSE(cam->shaking);
    s.runFor(6.0f);
    EXPECT_NEAR(at().x, rest.x, 0.01f);
}

namespace {
// The setting runs against intuition: 0 is on and 1 is off.
struct MusicCase {
    const char* name;
    int music;
    bool plays;
};
void PrintTo(const MusicCase& c, std::ostream* os) { *os << c.name; }
class LevelMusic : public ::testing::TestWithParam<MusicCase> {};
}  // namespace

// The checks at 3.9 and 4.1 seconds bracket the four-second delay. The setting is written before
// the load so that it is in place when the level starts.
TEST_P(LevelMusic, StartsFourSecondsInWhenMusicIsOn) {
    world_fixture::resetStatics();
    testing_support::Scenario s{world_fixture::options()};
    s.settings().setInt("Music", GetParam().music);
    ASSERT_TRUE(s.load("Camera"));
    auto* song = world_fixture::at(s.world(), "Songs/Level").getComponent<engine::AudioSource>();
    // At 60 seconds the clip cannot run out before the last check.
    song->clip = world_fixture::clip("Level", 60.0);
    s.runFor(3.9f);
    EXPECT_FALSE(song->isPlaying());
    s.runFor(0.2f);
    EXPECT_EQ(song->isPlaying(), GetParam().plays);
    world_fixture::resetStatics();
}

INSTANTIATE_TEST_SUITE_P(Switch, LevelMusic, ::testing::Values(MusicCase{"On", 0, true}, MusicCase{"Off", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
/// A level reached from the menu, as in the game, with the cover showing.
class LevelStart : public ::testing::Test {
protected:
    // The menu comes first because the tests need a TransitionController instance before a level
    // is loaded. The cover is then up when the level starts, as its fade expects.
    void SetUp() override {
        world_fixture::resetStatics();
        ASSERT_TRUE(s.load("Menu"));
        s.step();
        game::TransitionController::Instance->ShowTransition();
    }
    void TearDown() override { world_fixture::resetStatics(); }
    // Looked up afresh on each call, since the tests load a level more than once and a kept
    // pointer could belong to the previous one.
    game::UIManager& ui() { return *s.world().findObjectOfType<game::UIManager>(); }

    testing_support::Scenario s{world_fixture::options()};
};
}  // namespace

// The first load finds Death at 1, so it fades in, clears the key and the pause, and skips the
// title. The second load depends on that cleared key: nothing here sets it again, and the title
// sequence runs.
TEST_F(LevelStart, AfterADeathFadesInResetsTheKeyAndTheNextLoadShowsTheTitle) {
    s.settings().setInt("Death", 1);
    game::UIManager::IsPaused = true;  // as the death screen left it
    ASSERT_TRUE(s.load("0"));
    s.step();
    EXPECT_EQ(s.settings().getInt("Death"), 0);
    EXPECT_FALSE(game::UIManager::IsPaused);
    EXPECT_TRUE(game::TransitionController::Instance->isSequenceRunning("Fading"));
    EXPECT_FALSE(ui().isSequenceRunning("HieroglyphShowingEvent"));
    // Longer than the 2.1 seconds after which the title is up in the second half, so an inactive
    // text here means it was skipped and not merely late.
    s.runFor(2.5f);
    EXPECT_FALSE(ui().ACTText->activeSelf());

    ASSERT_TRUE(s.load("0"));
    s.step();
    EXPECT_TRUE(ui().isSequenceRunning("HieroglyphShowingEvent"));
    s.runFor(2.1f);
    EXPECT_TRUE(ui().ACTText->activeSelf());
}
