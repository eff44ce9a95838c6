// The rewind on the real player, HUD, camera and brute: what a playback brings back, how it ends,
// what the recorder keeps and when a touch of "Rewind" starts nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/hud/hud_image.h"
#include "engine/hud/hud_slider.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_hp_manager.h"
#include "game/enemies/enemy_place.h"
#include "game/player/player_hp_accepter.h"
#include "tests/game/rewind/rewind_fixture.h"

namespace {

using engine::Vec3;
using game::RewindController;
using rewind_fixture::kDt;

constexpr int kSecond = 60;

// Most playback tests share one course: record with StartRec, change the world while frames pass,
// call StartRewind and step until IsRewind turns false. The playback runs from the newest snapshot
// to the oldest, one a frame, so it lasts about as long as the recording did. The helpers follow
// component pointers without a check, so the objects they read have to be in place.
class RewindPlayback : public rewind_fixture::Rewind {
protected:
    engine::Animator& playerAnimator() { return *player->getComponent<engine::Animator>(); }
    float cameraSize() { return camera->getComponent<engine::Camera>()->size; }
    float bar() { return stamina->stamSlider->value(); }
    game::EnemyHPManager& brute(engine::GameObject& enemy) {
        return *enemy.transform().find("Hit")->gameObject().getComponent<game::EnemyHPManager>();
    }
    static int icons(const engine::GameObject& row) {
        int n = 0;
        // Children marked for destruction can still hang under the row, so a point that was just
        // taken away is left out of the count.
        for (const engine::Transform* icon : row.transform().children())
            if (!icon->gameObject().isDestroying()) ++n;
        return n;
    }
};

TEST_F(RewindPlayback, BringsThePlayerHisStaminaAndTheCameraBackToTheOldestSnapshot) {
    s->runFor(3.0f);  // the camera settles on the standing player
    const Vec3 startPlayer = player->transform().position();
    const Vec3 startCamera = camera->transform().position();
    const float startSize = cameraSize();
    ASSERT_FLOAT_EQ(bar(), 3.0f);

    recorder->StartRec();
    // Five frames of standing come first, so the oldest snapshot holds the idle pose and the
    // position that the end of the playback is checked against. The whole recording is about 5 +
    // 60 + 3 + 2 = 70 frames, which leaves some 40 to play after the first 30.
    s->step(5);
    s->hold(engine::Key::Right);
    s->runFor(1.0f);
    stamina->useSkill_0();
    s->step(3);
    s->release(engine::Key::Right);
    s->step(2);
    ASSERT_GT(player->transform().position().x - startPlayer.x, 3.0f) << "the player ran";
    ASSERT_GT(camera->transform().position().x - startCamera.x, 1.0f) << "the camera followed";
    ASSERT_GT(cameraSize() - startSize, 0.1f) << "and widened for the run";
    ASSERT_LT(bar(), 2.5f);

    recorder->StartRewind();
    EXPECT_EQ(s->time().timeScale(), 0.0f);
    EXPECT_FALSE(playerAnimator().enabled()) << "the playback sets the sprites";
    EXPECT_TRUE(at("RewindScreen").activeSelf());
    s->step(30);
    EXPECT_TRUE(RewindController::IsRewind()) << "a second and more recorded plays for as long";
    EXPECT_GT(player->transform().position().x, startPlayer.x + 0.5f) << "half a second back, still on the way";
    ASSERT_TRUE(playOut());

    EXPECT_NEAR(player->transform().position().x, startPlayer.x, 1e-3f);
    EXPECT_NEAR(player->transform().position().y, startPlayer.y, 1e-3f);
    EXPECT_NEAR(camera->transform().position().x, startCamera.x, 1e-3f);
    EXPECT_NEAR(camera->transform().position().y, startCamera.y, 1e-3f);
    EXPECT_NEAR(cameraSize(), startSize, 1e-3f);
    EXPECT_FLOAT_EQ(bar(), 3.0f);
    EXPECT_EQ(player->getComponent<engine::SpriteRenderer>()->sprite->name, "player/idle_0")
        << "he stood still when the history began";
    EXPECT_EQ(s->time().timeScale(), 1.0f);
    EXPECT_TRUE(playerAnimator().enabled());
    EXPECT_FALSE(at("RewindScreen").activeSelf());
    EXPECT_TRUE(ui->isActive()) << "the HUD comes back with the world";
    EXPECT_FALSE(recorder->isRecord) << "recording waits to be switched on again";
    for (const game::RecordObject& r : recorder->objs) EXPECT_EQ(r.getCount(), 0);
}

struct HealthCase {
    const char* name;
    int change;  ///< Points gained (+) or lost (-) inside the history.
};
void PrintTo(const HealthCase& c, std::ostream* os) { *os << c.name; }
class RewindHealth : public RewindPlayback, public ::testing::WithParamInterface<HealthCase> {};

// The count and the row must move together, one point at a time. With a change of 3 the playback
// goes 8, 7, 6, 5; with -2 it goes 3, 4, 5. Frames in which the count stands still are allowed.
TEST_P(RewindHealth, MovesOnePointAFrameWithTheRow) {
    const int change = GetParam().change;
    ASSERT_EQ(hp->HP, 5);
    recorder->StartRec();
    s->step(10);
    if (change > 0)
        for (int i = 0; i < change; ++i) hp->addHP();
    else hp->RemoveHPInstantly(-change);
    s->step(5);
    ASSERT_EQ(hp->HP, 5 + change);

    recorder->StartRewind();
    std::vector<int> seen;
    // The cap lets a rewind that does not end fail at the check after the loop instead of hanging
    // the run. Only 15 frames were recorded, so 100 leaves ample room.
    while (RewindController::IsRewind() && seen.size() < 100) {
        s->step();
        seen.push_back(hp->HP);
        ASSERT_EQ(rowPoints(), hp->HP) << "the row follows the count at frame " << seen.size();
    }
    ASSERT_FALSE(RewindController::IsRewind());
    EXPECT_EQ(hp->HP, 5);
    int steps = 0;
    int last = 5 + change;
    for (int v : seen) {
        EXPECT_LE(std::abs(v - last), 1) << "one point a frame";
        // Adds one for each frame that changed the count. Together with the limit of one point a
        // frame and the end at 5, a total equal to the change shows that the count went straight
        // there and not back and forth.
        steps += v != last;
        last = v;
    }
    EXPECT_EQ(steps, std::abs(change));
    EXPECT_TRUE(ui->isActive());
}

INSTANTIATE_TEST_SUITE_P(Points, RewindHealth,
                         ::testing::Values(HealthCase{"PickupsTakenBack", 3}, HealthCase{"HitsUndone", -2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LowHealthCase {
    const char* name;
    int recorded;  ///< HP while the history begins.
    int now;       ///< HP when the rewind starts.
    bool blinks;   ///< The low-health blink runs once the HUD is back.
};
void PrintTo(const LowHealthCase& c, std::ostream* os) { *os << c.name; }
class RewindLowHealth : public RewindPlayback, public ::testing::WithParamInterface<LowHealthCase> {};

// The row is hidden while the playback moves its points, where its blink and its fade back cannot
// run: once the HUD is back the row must look as its count says.
TEST_P(RewindLowHealth, TheRowLooksAsItsCountSaysWhenTheHudIsBack) {
    const LowHealthCase& c = GetParam();
    // BackToOnePoint takes 4 points off, records at 1 and rises to 2; BackFromOnePoint takes 3
    // off, records at 2 and drops to 1. This first loss comes before StartRec, so the oldest
    // snapshot holds the recorded value.
    hp->RemoveHPInstantly(5 - c.recorded);
    recorder->StartRec();
    s->step(10);
    if (c.now < c.recorded) hp->removeHP(1);  // a hit: at one point the row starts to blink
    else hp->addHP();
    s->step(15);
    ASSERT_EQ(hp->HP, c.now);
    ASSERT_EQ(hp->isSequenceRunning("HPBlincking"), c.now == 1);

    recorder->StartRewind();
    ASSERT_TRUE(playOut());
    ASSERT_EQ(hp->HP, c.recorded);
    EXPECT_EQ(hp->isSequenceRunning("HPBlincking"), c.blinks);
    // A blinking row is not expected to settle at full opacity, so the alpha is checked only in
    // the other case, after 1.5 s for the fade.
    if (c.blinks) return;
    s->runFor(1.5f);
    for (const engine::Transform* point : hp->panel->transform().children())
        EXPECT_FLOAT_EQ(point->gameObject().getComponent<engine::HudImage>()->color.a, 1.0f) << "faded back";
}

INSTANTIATE_TEST_SUITE_P(Rows, RewindLowHealth,
                         ::testing::Values(LowHealthCase{"BackToOnePoint", 1, 2, true},
                                           LowHealthCase{"BackFromOnePoint", 2, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EnemyCase {
    const char* name;
    const char* rename;  ///< The brute's name when registered; "" keeps his template's.
    bool comesBack;
};
void PrintTo(const EnemyCase& c, std::ostream* os) { *os << c.name; }
class RewindEnemy : public RewindPlayback, public ::testing::WithParamInterface<EnemyCase> {};

TEST_P(RewindEnemy, KilledInsideTheHistoryComesBackFromHisTemplateWithHisArenaAndHealth) {
    const EnemyCase& c = GetParam();
    engine::GameObject& melee = at("Melee");
    if (*c.rename) {
        // Registered again under a name no template has.
        recorder->objs.pop_back();
        // The record just removed was the last one, so this counts on the brute being registered
        // last. He is renamed before Add, so that the new record is made for an object already
        // called "Ghost".
        melee.setName(c.rename);
        recorder->Add(melee, 2);
    }
    // This reference dies with the brute, so it must not be used once he is killed below; the
    // checks at the end fetch the manager again from the clone.
    game::EnemyHPManager& health = brute(melee);
    ASSERT_EQ(health.getHP(), 5);
    ASSERT_EQ(health.getDefPoints(), 2);
    recorder->StartRec();
    s->step(10);
    health.damageDef();
    health.damageDef();
    s->runFor(0.2f);
    health.damageHP();  // both defence points broken: one point
    s->step(10);
    ASSERT_EQ(health.getHP(), 4);
    ASSERT_EQ(health.getDefPoints(), 0);
    // One point is left so that the next hit kills. His last snapshots therefore hold broken
    // defence and lost health, which the playback has to undo.
    health.setHP(1);
    health.damageHP();
    s->step(10);
    ASSERT_EQ(count(c.rename[0] ? c.rename : "Melee"), 0) << "killed";
    ASSERT_GT(pickups(), 0) << "his pickups fly";

    recorder->StartRewind();
    // Starts above any real count and keeps the fewest defence icons seen on the clone. A clone
    // that kept both points throughout would leave it at 2; passing through the broken state
    // brings it to 0.
    int lowestDef = 99;
    for (int frame = 0; RewindController::IsRewind() && frame < 10 * kSecond; ++frame) {
        s->step();
        if (engine::GameObject* back = s->find("Melee(Clone)"))
            lowestDef = std::min(lowestDef, icons(*brute(*back).DefPanel));
    }
    ASSERT_FALSE(RewindController::IsRewind());
    // These checks hold for both cases: an enemy that cannot be made again neither stops the
    // rewind nor leaves his pickups behind.
    EXPECT_EQ(pickups(), 0) << "the pickups thrown inside the history go";
    EXPECT_EQ(s->time().timeScale(), 1.0f);
    engine::GameObject* back = s->find("Melee(Clone)");
    if (!c.comesBack) {
        EXPECT_EQ(back, nullptr);
        return;
    }
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(lowestDef, 0) << "his defence went the way it was broken";
    game::EnemyHPManager& again = brute(*back);
    // The icons and the numbers are separate state, so both are checked: 5 health and 2 defence,
    // as when recording began.
    EXPECT_EQ(icons(*again.HPPanel), 5);
    EXPECT_EQ(icons(*again.DefPanel), 2);
    EXPECT_EQ(again.HPPoints, 5);
    EXPECT_EQ(again.DefPoints, 2);
    EXPECT_NEAR(back->transform().position().x, 25.0f, 0.05f);
    EXPECT_EQ(back->getComponent<game::EnemyData>()->place.get(), &at("Arena"));
    EXPECT_EQ(at("Arena").getComponent<game::EnemyPlace>()->target.get(), back) << "bound to his arena again";
    EXPECT_TRUE(back->getComponent<engine::Animator>()->enabled());
    const game::RecordObject* record = recordOf(*back);
    ASSERT_NE(record, nullptr) << "he registered himself again";
    EXPECT_FALSE(record->toDestr);
    EXPECT_EQ(record->objName, "Melee");
}

INSTANTIATE_TEST_SUITE_P(Templates, RewindEnemy,
                         ::testing::Values(EnemyCase{"FromHisTemplate", "", true},
                                           EnemyCase{"WithoutATemplate", "Ghost", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ShortLivedCase {
    const char* name;
    const char* path;
    const char* clone;   ///< "" for an HP pickup, counted apart from the HUD's points of that name.
    bool beforeHistory;  ///< Made before recording began.
    bool stays;
};
void PrintTo(const ShortLivedCase& c, std::ostream* os) { *os << c.name; }
class RewindShortLived : public RewindPlayback, public ::testing::WithParamInterface<ShortLivedCase> {};

// What decides is whether the object was there when the history began. One made ten frames after
// StartRec is gone once the playback has passed its oldest snapshot; the pickup made two frames
// before StartRec is left lying.
TEST_P(RewindShortLived, GoesAtItsOldestSnapshotOnlyWhenMadeInsideTheHistory) {
    const ShortLivedCase& c = GetParam();
    // A failed ASSERT in a lambda leaves only the lambda, so the test would go on; the count of
    // made() below stops it then.
    const auto make = [&] { ASSERT_NE(s->engine().instantiate(c.path, Vec3(-3, 0.5f, 0)), nullptr); };
    if (c.beforeHistory) {
        make();
        s->step(2);
    }
    recorder->StartRec();
    s->step(10);
    if (!c.beforeHistory) make();
    s->runFor(1.0f);
    const auto made = [&] { return *c.clone ? count(c.clone) : pickups(); };
    ASSERT_EQ(made(), 1);
    ASSERT_EQ(recorder->objs.size(), 4u) << "it registered";

    recorder->StartRewind();
    ASSERT_TRUE(playOut());
    EXPECT_EQ(made(), c.stays ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Objects, RewindShortLived,
    ::testing::Values(ShortLivedCase{"MarkerMadeInside", "Prefabs/Player/PlayerCantAttack", "PlayerCantAttack(Clone)",
                                     false, false},
                      ShortLivedCase{"PickupThrownInside", "Prefabs/Other/HPPoint", "", false, false},
                      ShortLivedCase{"PickupLyingBefore", "Prefabs/Other/HPPoint", "", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewindPlayback, WithAnEmptyHistoryEndsOnItsFirstPassAndGivesTheHudBack) {
    // StartRec was not called, so there is no snapshot to play. The first pass still has to do the
    // whole ending: time, animators, overlay and HUD.
    ASSERT_EQ(recorder->rewindTime, 0.0f);
    recorder->StartRewind();
    ASSERT_FALSE(ui->isActive());
    s->step();
    EXPECT_FALSE(RewindController::IsRewind());
    EXPECT_EQ(s->time().timeScale(), 1.0f);
    EXPECT_TRUE(playerAnimator().enabled());
    EXPECT_TRUE(at("Melee").getComponent<engine::Animator>()->enabled());
    EXPECT_FALSE(at("RewindScreen").activeSelf());
    EXPECT_TRUE(ui->isActive()) << "nothing else would show the controls again";
}

TEST_F(RewindPlayback, StoppedWhileNoRewindPlaysLeavesTheHudAsItIs) {
    recorder->StartRec();
    s->step(10);
    // The end of a real rewind shows the HUD again, but none is playing here, so StopRewind must
    // leave it hidden. It still drops the ten recorded frames.
    ui->SetAllUI(false);  // a scene event hid it
    recorder->StopRewind();
    EXPECT_FALSE(ui->isActive());
    EXPECT_EQ(recorder->rewindTime, 0.0f);
    EXPECT_EQ(recordOf(*player)->getCount(), 0) << "the history is dropped";
}

// Moving 0.01 a frame makes the position a clock. The history is dropped at 10 s, frame 600, when
// x is start + 6.0, and the last 30 of the 630 frames form a new one. The playback therefore takes
// about 30 frames and ends near 6.0, with two frames of slack for where the drop falls.
TEST_F(RewindPlayback, PlaysOnlyWhatCameAfterTheTenSecondDrop) {
    recorder->StartRec();
    const Vec3 start = player->transform().position();
    const int frames = static_cast<int>(10.5f * kSecond);
    for (int i = 1; i <= frames; ++i) {
        player->transform().setPosition(start + Vec3(0.01f * static_cast<float>(i), 0, 0));
        s->step();
    }
    EXPECT_NEAR(recorder->rewindTime, 0.5f, 2 * kDt);
    EXPECT_NEAR(recordOf(*player)->getCount(), kSecond / 2, 2);

    recorder->StartRewind();
    int played = 0;
    while (RewindController::IsRewind() && played < 2 * kSecond) {
        s->step();
        ++played;
    }
    EXPECT_NEAR(played, kSecond / 2, 2) << "half a second of history";
    EXPECT_NEAR(player->transform().position().x, start.x + 6.0f, 0.05f) << "back to the drop, not to the start";
}

TEST_F(RewindPlayback, RecordsNothingWhileThePauseHolds) {
    recorder->StartRec();
    s->step(10);
    const float time = recorder->rewindTime;
    const int snapshots = recordOf(*player)->getCount();
    game::UIManager::IsPaused = true;
    s->step(30);
    EXPECT_EQ(recorder->rewindTime, time);
    EXPECT_EQ(recordOf(*player)->getCount(), snapshots);
    // The flag is static and does not go away with the fixture, so it is set back before the end;
    // the one frame that follows adds one snapshot.
    game::UIManager::IsPaused = false;
    s->step();
    EXPECT_EQ(recordOf(*player)->getCount(), snapshots + 1);
}

struct MissingCase {
    const char* name;
    std::function<void(RewindPlayback&)> breakScene;
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }
// The cases are written outside the class, where the fixture's protected members are out of reach,
// so public wrappers open them. MissingCase has to be defined first and so knows only
// RewindPlayback; the cast down is valid because the test passes itself, a RewindMissing.
class RewindMissing : public RewindPlayback, public ::testing::WithParamInterface<MissingCase> {
public:
    game::EnemyHPManager& bruteHealth() { return brute(at("Melee")); }
    void destroy(std::string_view name) { s->world().destroy(at(name)); }
};

TEST_P(RewindMissing, LeavesTheRestRecordedAndPlayedBack) {
    GetParam().breakScene(*this);
    s->step();
    const Vec3 start = player->transform().position();
    recorder->StartRec();
    s->step(20);
    // The shift of 2 units comes halfway through the 40 frames, so the newest snapshots lie at +2
    // and the oldest at the start. Getting back there shows that the player's history still plays
    // with a part of the scene gone.
    player->transform().setPosition(start + Vec3(2, 0, 0));
    s->step(20);
    EXPECT_EQ(recordOf(*player)->getCount(), 40);
    recorder->StartRewind();
    ASSERT_TRUE(playOut(120));
    EXPECT_NEAR(player->transform().position().x, start.x, 1e-3f);
    EXPECT_EQ(s->time().timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, RewindMissing,
    ::testing::Values(
        MissingCase{"AnEnemyWithoutHisRows",
                    [](RewindPlayback& t) { static_cast<RewindMissing&>(t).bruteHealth().HPPanel.reset(); }},
        MissingCase{"NoHud", [](RewindPlayback& t) { static_cast<RewindMissing&>(t).destroy("HUD"); }},
        MissingCase{"NoOverlay", [](RewindPlayback& t) { static_cast<RewindMissing&>(t).destroy("RewindScreen"); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct StopCase {
    const char* name;
    bool duringRewind;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
class RewindStopUpdate : public RewindPlayback, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RewindStopUpdate, EndsTheRecorderAndLeavesTheWorldRunningWithItsHud) {
    recorder->StartRec();
    s->step(30);
    if (GetParam().duringRewind) {
        recorder->StartRewind();
        s->step(3);
        // Thirty frames were recorded and three played, so the rewind is still under way when
        // StopUpdate comes.
        ASSERT_TRUE(RewindController::IsRewind());
    }
    recorder->StopUpdate();
    s->step();
    EXPECT_FALSE(RewindController::IsRewind());
    EXPECT_EQ(s->time().timeScale(), 1.0f);
    EXPECT_TRUE(ui->isActive());
    EXPECT_FALSE(at("RewindScreen").activeSelf());

    // Nothing is recorded from now on, whatever switches recording on.
    recorder->StartRec();
    // Taken after StartRec, so that only what the 20 frames add would count, not what the switch
    // itself does.
    const float time = recorder->rewindTime;
    const int snapshots = recordOf(*player)->getCount();
    s->step(20);
    EXPECT_EQ(recorder->rewindTime, time);
    EXPECT_EQ(recordOf(*player)->getCount(), snapshots);
}

INSTANTIATE_TEST_SUITE_P(When, RewindStopUpdate,
                         ::testing::Values(StopCase{"WhileRecording", false}, StopCase{"DuringARewind", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TouchCase {
    const char* name;
    std::function<void(RewindPlayback&)> before;
    bool starts;
};
void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }
class RewindTouch : public RewindPlayback, public ::testing::WithParamInterface<TouchCase> {
public:
    engine::Animator& animatorOfPlayer() { return playerAnimator(); }
    game::PlayerHPAccepter& accepter() { return *player->getComponent<game::PlayerHPAccepter>(); }
};

// The player's state is set before the sand appears at his feet, so it is already in force at the
// first touch. Thirty recorded frames cannot play out in two, so IsRewind is still true in the
// case that starts.
TEST_P(RewindTouch, TheSandStartsARewindOnlyForAPlayerOpenToIt) {
    recorder->StartRec();
    s->step(30);
    GetParam().before(*this);
    ASSERT_NE(s->engine().instantiate("Prefabs/Other/RewindSand", player->transform().position() - Vec3(0, 0.5f, 0)),
              nullptr);
    s->step(2);
    EXPECT_EQ(RewindController::IsRewind(), GetParam().starts);
    EXPECT_EQ(s->time().timeScale() == 0.0f, GetParam().starts);
}

// Each refusing case changes one thing from the first, so a failing name points to the condition
// that no longer holds the rewind back.
INSTANTIATE_TEST_SUITE_P(
    Players, RewindTouch,
    ::testing::Values(
        TouchCase{"Standing", [](RewindPlayback&) {}, true},
        TouchCase{"Gliding",
                  [](RewindPlayback& t) { static_cast<RewindTouch&>(t).animatorOfPlayer().setBool("Gliding", true); },
                  false},
        TouchCase{"Dead",
                  [](RewindPlayback& t) { static_cast<RewindTouch&>(t).animatorOfPlayer().setBool("Death", true); },
                  false},
        TouchCase{"InTheHurtFreeze",
                  [](RewindPlayback& t) { static_cast<RewindTouch&>(t).accepter().isAttacked = true; }, false},
        TouchCase{"WithTheRecorderDisabled", [](RewindPlayback&) { RewindController::Instance()->setEnabled(false); },
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
