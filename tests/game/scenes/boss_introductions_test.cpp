// Boss introductions on a small arena (tests/fixtures/intro): the player walked in with the HUD
// hidden, each boss's entrance, the music cross-fade, the fight opening, a second entry, and
// bosses without an HP bar. Trigger contacts, the HUD's fingers and the audio clocks are real.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/hud/hud_layout.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/bosses/boss_2.h"
#include "game/enemies/enemy_0.h"
#include "game/enemies/enemy_place.h"
#include "game/player/player_movement.h"
#include "game/rewind/rewind_controller.h"
#include "game/scenery/camera_movement.h"
#include "game/scenes/boss_place.h"
#include "game/scenes/level1.h"
#include "game/scenes/level3.h"
#include "tests/game/scenes/intro_fixture.h"
#include "tests/game/ui/world_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/probe.h"

using engine::GameObject;
using intro_fixture::kDt;
using intro_fixture::kSecond;

namespace {

// One row per introduction. The type number picks the sequence "bossShowing_<type>", and the paths
// are looked up in the loaded scene, so a renamed object there breaks the row.
struct IntroCase {
    int bossType;
    const char* boss;
    float walkTo;       ///< Where the walk-in ends: the arena's x (10) or the boss's.
    const char* hpBar;  ///< Path of the boss's HP bar.
};
// GoogleTest finds this overload through the namespace of its argument and uses it to print the
// parameter when a test fails; without it the struct would be shown as raw bytes.
void PrintTo(const IntroCase& c, std::ostream* os) { *os << "bossShowing_" << c.bossType; }

// Types 1, 2 and 3 walk the player to the boss's own x (16 or 14), while 76, 4 and 5 stop at the
// arena's x of 10. Boss 2 keeps its bar under its body, hence the longer path.
const IntroCase kIntroductions[] = {
    {76, "Boss", 10.0f, "Boss/HPBar"}, {1, "Boss", 16.0f, "Boss/HPBar"}, {2, "Boss2", 14.0f, "Boss2/Body/Panel"},
    {3, "Boss", 16.0f, "Boss/HPBar"},  {4, "Boss", 10.0f, "Boss/HPBar"}, {5, "Boss", 10.0f, "Boss/HPBar"},
};

// Shared steps of the tests: stage() loads the scene and chooses the introduction, then
// enterArena() walks the player into the trigger. Progress is read from outside, through the names
// of running sequences, the first gate and the d-pad. The accessors look their object up again at
// every call, so they need a loaded scene.
class Introduction : public intro_fixture::IntroScene {
protected:
    /// Loads the arena with the introduction `bossType` of the boss `boss`.
    void stage(int bossType, const char* boss) {
        // Loading comes first because the arena and the boss exist from then on. The type and
        // target are set after the load's single frame and before the player reaches the trigger,
        // where the introduction reads them.
        load("Intro");
        arena().bossType = static_cast<std::uint8_t>(bossType);
        arena().target = s.find(boss);
        // The boss of 76 walks in on its own feet.
        if (bossType == 76) at("Boss").getComponent<engine::Rigidbody2D>()->setSimulated(true);
    }
    /// Walks the player right on the keyboard until the arena starts an introduction (or, for a
    /// boss without an HP bar, opens the fight).
    void enterArena(int bossType) {
        // Right stays held until the introduction or the fight starts, for at most 300 frames (5
        // s). The key is then let go, so any later movement comes from the walk-in and not from
        // the keyboard. A failed ASSERT leaves this helper but not the test that called it.
        s.hold(engine::Key::Right);
        ASSERT_TRUE(
            s.runUntil([&] { return running("bossShowing_" + std::to_string(bossType)) || fightOpen(); }, 5 * kSecond));
        s.release(engine::Key::Right);
    }
    bool running(const std::string& name) { return place().isSequenceRunning(name); }
    // An active GateA stands for the open fight. The gates are the blockers that close the arena,
    // so they are off until then.
    bool fightOpen() { return at("GateA").activeSelf(); }
    bool hudShown() { return at("Interface/HUD/DPad").activeSelf(); }

    game::EnemyPlace& arena() { return *s.component<game::EnemyPlace>("Arena"); }
    game::BossPlace& place() { return *s.component<game::BossPlace>("Arena"); }
    game::PlayerMovement& pm() { return *s.component<game::PlayerMovement>("Player"); }
    float playerX() { return s.find("Player")->transform().position().x; }
    engine::AudioSource& song(const char* name) {
        return *at(std::string("Songs/") + name + "Music").getComponent<engine::AudioSource>();
    }
};

// Runs the tests below once for every row of kIntroductions.
class EachIntroduction : public Introduction, public ::testing::WithParamInterface<IntroCase> {};

}  // namespace

TEST_P(EachIntroduction, WalksThePlayerInWithTheHudAndHpBarHiddenThenOpensTheFight) {
    const IntroCase& c = GetParam();
    stage(c.bossType, c.boss);
    enterArena(c.bossType);
    // The introduction has started but the player has not arrived: HUD and bar are already hidden,
    // and the script itself holds the movement input to the right.
    EXPECT_FALSE(hudShown());
    EXPECT_FALSE(at(c.hpBar).activeSelf());
    EXPECT_TRUE(pm().pressed);
    EXPECT_EQ(pm().h_axis, 1.0f);

    // The walk holds until the player reaches its mark, and no longer.
    float lastX = playerX();
    // The mark is checked while the input is still pressed, so the walk has to end in the very
    // frame that reaches it. lastX keeps the position before the last step: for a mark of 10 it
    // must be below 10 while the final x is 10 or more.
    while (pm().pressed) {
        ASSERT_LT(playerX(), c.walkTo) << "still walked beyond the mark";
        ASSERT_FALSE(hudShown());
        lastX = playerX();
        s.step();
    }
    EXPECT_GE(playerX(), c.walkTo);
    EXPECT_LT(lastX, c.walkTo);
    EXPECT_FALSE(fightOpen());

    // A minute of frames is a generous upper bound; the entrances differ in length and are timed
    // in their own tests further down.
    ASSERT_TRUE(s.runUntil([&] { return fightOpen(); }, 60 * kSecond));
    EXPECT_TRUE(hudShown());
    EXPECT_TRUE(at(c.hpBar).activeSelf());
    GameObject& boss = *s.find(c.boss);
    // Boss 2 is driven by a component of its own, the others by Enemy_0. Whichever it is must be
    // switched on by the time the fight opens.
    if (c.bossType == 2) EXPECT_TRUE(boss.getComponent<game::Boss_2>()->enabled());
    else EXPECT_TRUE(boss.getComponent<game::Enemy_0>()->enabled());
    EXPECT_TRUE(arena().hasPlayer);
    EXPECT_EQ(s.world().findObjectOfType<game::CameraMovement>()->enemyTarget.get(), &boss);
    EXPECT_FALSE(pm().pressed);
    // The blockers in their array's order (GateB first), not the scene's.
    const std::vector<std::string> gates{"GateB.onEnable", "GateA.onEnable"};
    // Comparing the whole journal, cleared in SetUp, checks the order and also that neither gate
    // was enabled twice and no other probe reported anything.
    EXPECT_EQ(testing_support::Probe::journal(), gates);
    // The sequence opens the gates before it ends, so it gets one more frame. "bossShowing_20" is
    // the second half of boss 2's introduction and has to be over as well.
    s.step();
    EXPECT_FALSE(running("bossShowing_" + std::to_string(c.bossType)));
    EXPECT_FALSE(running("bossShowing_20"));
}

TEST_P(EachIntroduction, AWalkTargetAlreadyBehindThePlayerSkipsTheWalk) {
    const IntroCase& c = GetParam();
    stage(c.bossType, c.boss);
    // The player stands in the arena at 11, right of its x (10) and of a boss moved to 10.5.
    GameObject& boss = *s.find(c.boss);
    // Rows that walk to the arena's x need no change, since 11 is already past 10. For the rest
    // the boss is brought to 10.5, which puts its mark behind the player too.
    if (c.walkTo != 10.0f) boss.transform().setPosition({10.5f, boss.transform().position().y, 0});
    at("Player").transform().setPosition({11, 0, 0});
    // The player is placed inside the trigger without walking, so three frames are enough for the
    // contact to start the sequence.
    ASSERT_TRUE(s.runUntil([&] { return running("bossShowing_" + std::to_string(c.bossType)); }, 3));
    s.step();
    EXPECT_FALSE(pm().pressed) << "the wait ended on its first test";
    // The limit is two frames at 5 units a second, about 0.17 units, so x must stay below roughly
    // 11.17.
    EXPECT_LT(playerX(), 11.0f + 2 * 5.0f * kDt) << "no more than the frame of the test";
    EXPECT_TRUE(s.runUntil([&] { return fightOpen(); }, 60 * kSecond));
}

TEST_P(EachIntroduction, WithTheMusicSwitchedOffLeavesTheSongsAlone) {
    const IntroCase& c = GetParam();
    // A value of 1 means the music is off. It is stored before the scene loads, so that everything
    // reading it from the first frame on sees the same setting.
    s.settings().setInt("Music", 1);
    stage(c.bossType, c.boss);
    enterArena(c.bossType);
    ASSERT_TRUE(s.runUntil([&] { return fightOpen(); }, 60 * kSecond));
    // Two more seconds give a fade that starts late the time to show itself. The volumes compared
    // are the ones authored in the scene, 0.8 and 0.6.
    s.runFor(2.0f);
    EXPECT_FLOAT_EQ(song("Level").volume, 0.8f);
    EXPECT_FLOAT_EQ(song("Boss").volume, 0.6f);
    EXPECT_FALSE(song("Boss").isPlaying());
}

TEST_P(EachIntroduction, ABossWithoutAnHpBarIsReportedOnceAndItsFightStillOpens) {
    const IntroCase& c = GetParam();
    testing_support::LogCapture log;
    stage(c.bossType, "NoBar");
    // Added switched off, so that finding it enabled at the end proves the opening fight did it.
    // For the other types the object's own Enemy_0 is checked.
    if (c.bossType == 2) at("NoBar").addComponent<game::Boss_2>().setEnabled(false);
    enterArena(c.bossType);
    // enterArena() also returns when a sequence is running, so this line makes sure it was the
    // fight that opened, without any introduction before it.
    ASSERT_TRUE(fightOpen()) << log.all();
    s.step();
    // Counted after a further frame, which would catch a report repeated on every frame.
    EXPECT_EQ(log.count("'NoBar' has no HP bar"), 1) << log.all();
    EXPECT_FALSE(running("bossShowing_" + std::to_string(c.bossType)));
    EXPECT_TRUE(hudShown());
    EXPECT_FALSE(pm().pressed);
    EXPECT_TRUE(fightOpen());
    if (c.bossType == 2) EXPECT_TRUE(at("NoBar").getComponent<game::Boss_2>()->enabled());
    else EXPECT_TRUE(at("NoBar").getComponent<game::Enemy_0>()->enabled());
    // The player can walk on.
    const float x = playerX();
    // Proves the input was handed back: a player still held by the introduction, or stuck against
    // something, would not cover half a unit in ten frames.
    s.hold(engine::Key::Right);
    s.step(10);
    EXPECT_GT(playerX(), x + 0.5f);
}

// The boss type becomes the test's suffix, for example "/76", so a single introduction can be
// filtered by number. These suffixes have to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Bosses, EachIntroduction, ::testing::ValuesIn(kIntroductions),
                         [](const auto& info) { return std::to_string(info.param.bossType); });

// ---- each boss's own entrance ------------------------------------------------------------

TEST_F(Introduction, Boss76WalksInUnderItsOwnBrainAndTheFightOpensOnceItIsWithinThreeUnits) {
    stage(76, "Boss");
    enterArena(76);
    ASSERT_TRUE(s.runUntil([&] { return !pm().pressed; }, 5 * kSecond));
    // The fight opens when the boss is within 3 units of the player. With the player stopped at
    // about 10 that is x = 13, and the boss must then be between 12.9 and 13: close enough, but
    // not a frame's walk further than needed.
    const float stopX = playerX() + 3.0f;
    EXPECT_TRUE(at("Boss").getComponent<game::Enemy_0>()->enabled()) << "woken before the fight opens";
    EXPECT_FALSE(fightOpen());
    ASSERT_TRUE(s.runUntil([&] { return fightOpen(); }, 10 * kSecond));
    EXPECT_LE(at("Boss").transform().position().x, stopX);
    EXPECT_GT(at("Boss").transform().position().x, stopX - 0.1f) << "it opened as soon as the boss arrived";
    EXPECT_LT(at("Boss").transform().position().x, 16.0f) << "walked in towards its home, the arena";
}

TEST_F(Introduction, Boss1StopsTheSkyEventRestoresTheSkyAndHopsInFrontOfThePlayer) {
    stage(1, "Boss");
    auto& sky = *s.component<game::Level1>("Sky_Block");
    // The sky script's loop has to be running before the introduction can stop it, and it starts
    // with the frame after the component is enabled.
    sky.setEnabled(true);
    s.step();
    ASSERT_TRUE(sky.isSequenceRunning("levelEvent"));
    enterArena(1);
    // The two sequences swap at the start of the introduction, so the darkening and the recovery
    // do not both write the sky's colour.
    EXPECT_FALSE(sky.isSequenceRunning("levelEvent"));
    EXPECT_TRUE(sky.isSequenceRunning("returnColor"));

    ASSERT_TRUE(s.runUntil([&] { return !pm().pressed; }, 5 * kSecond));
    // The boss appears 3 s after the walk ends; the extra half second lands after the teleport and
    // before the hop has moved it.
    s.runFor(3.0f + 0.5f);
    const float appearedAt = at("Boss").transform().position().x;
    EXPECT_NEAR(appearedAt, playerX(), 0.01f) << "teleported to the player";
    // The hop: first about 4.3 units back to the left, then across to about 3 units right of
    // where it appeared (2.8 with very small frame deltas).
    float leftmost = appearedAt;
    // Only the lowest x reveals the backward part of the hop, because the boss ends up to the
    // right of where it appeared. The limit of 60 s counts from the scenario's start and turns a
    // stuck introduction into a failure.
    while (!fightOpen()) {
        s.step();
        leftmost = std::min(leftmost, at("Boss").transform().position().x);
        ASSERT_LT(s.time().time(), 60.0) << "the fight never opened";
    }
    EXPECT_NEAR(leftmost - appearedAt, -4.25f, 0.2f);
    EXPECT_NEAR(at("Boss").transform().position().x - appearedAt, 3.0f, 0.3f);
    const auto& sprite = *at("Boss").getComponent<engine::SpriteRenderer>();
    EXPECT_EQ(sprite.sortingLayer, "Player");
    EXPECT_EQ(sprite.sortingOrder, 1);
    // The sky got its blue and green back, and its two children with it.
    const engine::Color c = at("Sky_Block").getComponent<engine::SpriteRenderer>()->color;
    EXPECT_GE(c.b, 1.0f);
    // Blue gains 1/4.4 a second and the loop stops once it reaches 1, so it may overshoot by a
    // single frame's gain, about 0.004.
    EXPECT_LT(c.b, 1.0f + kDt / 4.4f + 1e-5f) << "and stopped there";
    EXPECT_EQ(at("Sky_Block/Sky0").getComponent<engine::SpriteRenderer>()->color, c);
    EXPECT_EQ(at("Sky_Block/Sky1").getComponent<engine::SpriteRenderer>()->color, c);
}

TEST_F(Introduction, Boss3SwitchesTheSkyAndRecorderOffDescendsBesideThePlayerAndFallsFreely) {
    stage(3, "Boss");
    ASSERT_NE(game::RewindController::Instance(), nullptr);
    // Sky script and recorder are both on beforehand, which makes their being off afterwards the
    // work of the introduction.
    s.component<game::Level3>("Sky_Block")->setEnabled(true);
    s.step();
    enterArena(3);
    EXPECT_FALSE(s.component<game::Level3>("Sky_Block")->enabled());
    EXPECT_FALSE(s.component<game::RewindController>("Rewind")->enabled());
    // Switching the recorder off also withdraws the shared instance, so code that asks for it
    // finds null during this fight.
    EXPECT_EQ(game::RewindController::Instance(), nullptr);

    ASSERT_TRUE(s.runUntil([&] { return fightOpen(); }, 10 * kSecond));
    const engine::Vec3 p = at("Boss").transform().position();
    EXPECT_NEAR(p.x, playerX() + 4.0f, 0.01f);
    EXPECT_NEAR(p.y, -14.9f, 0.3f) << "1 s of descent at 14.9 units a second";
    // A dynamic, simulated body is what lets physics take over from the scripted descent.
    const auto& body = *at("Boss").getComponent<engine::Rigidbody2D>();
    EXPECT_EQ(body.bodyType(), engine::BodyType::Dynamic);
    EXPECT_TRUE(body.simulated());
}

TEST_F(Introduction, Boss5sBodyTurnsDynamicWhenTheFightOpens) {
    stage(5, "Boss");
    enterArena(5);
    // The body type is read in the first frame in which the gate is seen active, so the change may
    // not lag behind the opening.
    ASSERT_TRUE(s.runUntil([&] { return fightOpen(); }, 10 * kSecond));
    EXPECT_EQ(at("Boss").getComponent<engine::Rigidbody2D>()->bodyType(), engine::BodyType::Dynamic);
}

TEST_F(Introduction, Boss2ResetsTheArenasScaleAndHandsOverToItsSecondHalf) {
    stage(2, "Boss2");
    enterArena(2);
    EXPECT_EQ(at("Arena").transform().localScale(), engine::Vec3(1, 1, 1));
    ASSERT_TRUE(s.runUntil([&] { return !pm().pressed; }, 5 * kSecond));
    // Brackets the 3 s wait after the walk: at 2.9 s the second half has not begun, at 3.1 s it is
    // running and the first half has ended.
    s.runFor(2.9f);
    EXPECT_FALSE(running("bossShowing_20"));
    s.runFor(0.2f);
    EXPECT_TRUE(running("bossShowing_20"));
    EXPECT_FALSE(running("bossShowing_2"));
}

// ---- the music ---------------------------------------------------------------------------

struct FadeCase {
    // The rate is in volume units per second. It differs per boss, and the test derives both its
    // first-frame limit and its waiting time from it.
    int bossType;
    float growingPerSecond;
};
void PrintTo(const FadeCase& c, std::ostream* os) { *os << "bossShowing_" << c.bossType; }
class MusicFade : public Introduction, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(MusicFade, TheLevelSongFadesOutAndTheBossSongGrowsToItsAuthoredVolume) {
    const FadeCase& c = GetParam();
    stage(c.bossType, c.bossType == 2 ? "Boss2" : "Boss");
    // The level's song is started by hand so that there is something to fade. The boss's song
    // begins when that fade is over, which is why its start is the moment to read both volumes.
    song("Level").play();
    enterArena(c.bossType);
    ASSERT_TRUE(s.runUntil([&] { return song("Boss").isPlaying(); }, 60 * kSecond));
    EXPECT_LE(song("Level").volume, 0.0f);
    EXPECT_TRUE(song("Level").isPlaying()) << "faded, not stopped";
    EXPECT_LE(song("Boss").volume, c.growingPerSecond * kDt + 1e-5f) << "from 0";
    // Time to climb from 0 to 0.6 plus a margin: 6.1 s at 0.1 a second, 1.6 s at 0.4. The exact
    // comparison afterwards requires the fade to settle on the authored value instead of stopping
    // near it.
    s.runFor(0.6f / c.growingPerSecond + 0.1f);
    EXPECT_EQ(song("Boss").volume, 0.6f) << "at its authored volume, not past it";
    EXPECT_FALSE(running("StartSound"));
}

// At 100 a second one frame would add about 1.67, more than the whole 0.6, so boss 4's song
// reaches full volume in a single step and tests the clamp hardest.
INSTANTIATE_TEST_SUITE_P(Bosses, MusicFade,
                         ::testing::Values(FadeCase{76, 0.5f}, FadeCase{1, 0.1f}, FadeCase{3, 0.4f},
                                           FadeCase{4, 100.0f}, FadeCase{5, 0.4f}, FadeCase{2, 0.4f}),
                         [](const auto& info) { return std::to_string(info.param.bossType); });

TEST_F(Introduction, ABossSongAuthoredSilentEndsItsFadeAtOnce) {
    stage(76, "Boss");
    // Set before the introduction reads the authored volume. The target is then 0, and the fade
    // has to end instead of waiting for a volume above it.
    song("Boss").volume = 0.0f;
    enterArena(76);
    ASSERT_TRUE(s.runUntil([&] { return song("Boss").isPlaying(); }, 5 * kSecond));
    s.step();
    EXPECT_FALSE(running("StartSound"));
    EXPECT_EQ(song("Boss").volume, 0.0f);
}

// ---- entering again and a held d-pad -------------------------------------------------------

TEST_F(Introduction, EnteringAgainDuringOrAfterTheIntroductionStartsNothingNew) {
    stage(4, "Boss");
    enterArena(4);
    ASSERT_TRUE(s.runUntil([&] { return !pm().pressed; }, 5 * kSecond));
    // Out of the arena and back in while the boss is still rising.
    at("Player").transform().setPosition({0, 0, 0});
    // Two frames let the physics report the contact's end, and after the next move its new
    // beginning; without them the arena would not notice that the player had left.
    s.step(2);
    at("Player").transform().setPosition({10, 0, 0});
    s.step(2);
    EXPECT_FALSE(pm().pressed) << "no second walk-in";
    ASSERT_TRUE(s.runUntil([&] { return fightOpen(); }, 10 * kSecond));
    EXPECT_TRUE(hudShown());

    // And once the fight is on.
    at("Player").transform().setPosition({0, 0, 0});
    s.step(2);
    at("Player").transform().setPosition({10, 0, 0});
    s.step(2);
    // The fight's state is checked as a whole, since a restarted introduction would hide HUD and
    // bar again and take over the input.
    EXPECT_FALSE(running("bossShowing_4"));
    EXPECT_TRUE(hudShown());
    EXPECT_FALSE(pm().pressed);
    EXPECT_TRUE(at("Boss/HPBar").activeSelf());
}

TEST_F(Introduction, AFingerStillOnTheDPadWhenTheHudHidesDoesNotStopTheWalkIn) {
    stage(76, "Boss");
    auto placed = engine::placeOnScreen(at("Interface/HUD/DPad/Right"), s.engine().screen());
    ASSERT_TRUE(placed.has_value());
    // The finger goes to the centre of the button's rectangle as laid out on the current screen,
    // so the test does not depend on pixel positions.
    const engine::Vec2 right{placed->rect.x + placed->rect.width / 2, placed->rect.y + placed->rect.height / 2};
    s.touch(engine::PointerEvent::Kind::Down, 1, right);
    ASSERT_TRUE(s.runUntil([&] { return running("bossShowing_76"); }, 5 * kSecond)) << "walked in with the d-pad";
    // The hidden button lets go of the finger; the walk goes on all the same.
    ASSERT_TRUE(s.runUntil([&] { return playerX() >= 10.0f; }, 3 * kSecond));
    // Lifting the finger after its button was hidden must not disturb the introduction either, so
    // the fight still has to open with the input released.
    s.touch(engine::PointerEvent::Kind::Up, 1, right);
    ASSERT_TRUE(s.runUntil([&] { return fightOpen(); }, 10 * kSecond));
    EXPECT_FALSE(pm().pressed);
    EXPECT_TRUE(hudShown());
}

// ---- boss 2: the minion, the falling body, the rise and the rocks --------------------------

namespace {

class Boss2Introduction : public Introduction {
protected:
    // Stages boss 2 before the test body runs, so a test can move the minion or the boss and then
    // call enterArena().
    void SetUp() override {
        Introduction::SetUp();
        stage(2, "Boss2");
    }
    GameObject& small() { return at("Flock/SmallEnemy"); }
    bool shaking() { return s.world().findObjectOfType<game::CameraMovement>()->isSequenceRunning("shakeEvent"); }
};

// Both effects hang on the distance the minion has to cover, so one flag covers the camera push
// and the call.
struct MinionCase {
    const char* name;
    float startX;  ///< Where the minion starts; the player stops at about 14.
    bool pushesAndCalls;
};
void PrintTo(const MinionCase& c, std::ostream* os) { *os << c.name; }
class Minion : public Boss2Introduction, public ::testing::WithParamInterface<MinionCase> {};

}  // namespace

TEST_P(Minion, ApproachesUntilOverThePlayerPushingTheCameraAndCallingOnlyOnALongFlight) {
    const MinionCase& c = GetParam();
    small().transform().setPosition({c.startX, 2, 0});
    enterArena(2);
    ASSERT_TRUE(s.runUntil([&] { return running("bossShowing_20"); }, 10 * kSecond));
    bool shook = false;
    int calls = 0;
    // The "Fly" trigger marks the end of the approach. The shake can finish before that, so it is
    // latched frame by frame, and the highest number of calls is kept.
    while (!small().getComponent<engine::Animator>()->getTrigger("Fly")) {
        shook = shook || shaking();
        calls = std::max(calls, playing("smallBoss2Attack"));
        s.step();
        ASSERT_LT(s.time().time(), 60.0) << "the minion never got there";
    }
    EXPECT_LE(small().transform().position().x, playerX());
    EXPECT_EQ(shook, c.pushesAndCalls);
    EXPECT_EQ(calls, c.pushesAndCalls ? 1 : 0);
    // It dips and flies off, gone before the body falls; it calls no more.
    const float y = small().transform().position().y;
    // After 2.1 s the minion is below the height where it arrived; it then climbs more than 20
    // units above it and is switched off.
    s.runFor(2.1f);
    EXPECT_LT(small().transform().position().y, y);
    ASSERT_TRUE(s.runUntil([&] { return !small().activeSelf(); }, 5 * kSecond));
    EXPECT_GT(small().transform().position().y, y + 20.0f);
    EXPECT_TRUE(running("RocksEvent"));
    ASSERT_TRUE(s.runUntil([&] { return fightOpen(); }, 20 * kSecond));
    // Sound clips here last a minute, so a finished call would still be counted. An unchanged
    // number therefore means no second call.
    EXPECT_EQ(playing("smallBoss2Attack"), c.pushesAndCalls ? 1 : 0);
}

// With the player at about 14, the starts give flights of some 16 units, none at all and some 6
// units. Only the first is long enough for the push and the call.
INSTANTIATE_TEST_SUITE_P(Boss2, Minion,
                         ::testing::Values(MinionCase{"FromFarRight", 30.0f, true},
                                           MinionCase{"AlreadyOverThePlayer", 0.0f, false},
                                           MinionCase{"ShortFlight", 20.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Boss2Introduction, TheFallingBodyIsHeardExactlyOnceOnTheFirstFrameBelowZero) {
    // Puts the minion left of the player already, which keeps its approach short.
    small().transform().setPosition({0, 2, 0});
    enterArena(2);
    GameObject& big = at("Flock/Big");
    float before = big.transform().position().y;
    int heardBelow = 0, heardAbove = 0;
    // Each turn looks at the state before stepping, so `before` is the height one frame earlier.
    // The sound must exist in the frame where the height goes from 0 or more to below 0; a frame
    // late, heardBelow would stay 0.
    while (!place().IsRocksDown) {
        const int falling = playing("boss2Falling");
        const float y = big.transform().position().y;
        if (falling > 0 && y >= 0.0f) ++heardAbove;
        if (falling > 0 && before >= 0.0f && y < 0.0f) ++heardBelow;
        ASSERT_LE(falling, 1);
        before = y;
        s.step();
        ASSERT_LT(s.time().time(), 60.0) << "the rocks never came down";
    }
    EXPECT_EQ(heardBelow, 1) << "heard on the frame it passed y = 0";
    EXPECT_EQ(heardAbove, 0);
    // The rocks are told to fall once the body is 50 units down.
    EXPECT_LE(big.transform().position().y, -50.0f);
    ASSERT_TRUE(s.runUntil([&] { return fightOpen(); }, 10 * kSecond));
    EXPECT_EQ(playing("boss2Falling"), 1);
}

struct RiseCase {
    // Start heights on both sides of the limit of -4, and on it. The times include the 1 s of
    // rising where there is one: 4 s against 3 s.
    float startY;
    bool rises;
    float secondsToFight;  ///< From the rocks' landing.
};
void PrintTo(const RiseCase& c, std::ostream* os) { *os << "from y " << c.startY; }
class Boss2Rise : public Boss2Introduction, public ::testing::WithParamInterface<RiseCase> {};

TEST_P(Boss2Rise, RisesTowardsMinusFourForASecondAtMostThenTheFightOpensTwoSecondsLater) {
    const RiseCase& c = GetParam();
    // Boss 2's x of 14 is also the player's mark, so it is kept while the height changes.
    at("Boss2").transform().setPosition({14, c.startY, 0});
    small().transform().setPosition({0, 2, 0});
    enterArena(2);
    ASSERT_TRUE(s.runUntil([&] { return place().IsRocksDown; }, 60 * kSecond));
    const double landed = s.time().time();
    ASSERT_TRUE(s.runUntil([&] { return fightOpen(); }, 10 * kSecond));
    EXPECT_NEAR(s.time().time() - landed, c.secondsToFight, 3 * kDt);
    const engine::Vec3 p = at("Boss2").transform().position();
    if (c.rises) {
        // From -10 the boss has to climb past -7 within its second and still be short of -4, so
        // the time ends the rise here and not the height.
        EXPECT_GT(p.y, c.startY + 3.0f);
        EXPECT_LT(p.y, -4.0f);
        EXPECT_NEAR(p.x, 10.0f, 2.0f) << "towards the arena's x";
    } else {
        // An exact comparison: a boss at or above -4 is not moved at all, not even sideways.
        EXPECT_EQ(p, engine::Vec3(14, c.startY, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Boss2, Boss2Rise,
                         ::testing::Values(RiseCase{-10.0f, true, 4.0f}, RiseCase{-4.0f, false, 3.0f},
                                           RiseCase{-3.0f, false, 3.0f}));

TEST_F(Boss2Introduction, RocksRiseByTheirIndexUntilTheBodyLandsThenFallAndGoAfterFiveSeconds) {
    // Started directly, without player or minion, so the test decides when the body lands.
    place().startSequence("RocksEvent");
    s.step(30);
    GameObject& rocks = at("RocksCutscene");
    const auto y = [&](int i) { return rocks.transform().child(i).position().y; };
    EXPECT_EQ(y(0), 0.0f) << "rock 0 stays in place";
    // Rock i rises at 4 * i units a second. After 30 frames (0.5 s) rock 1 is near 2, rock 2 near
    // 4 and rock 3 near 6, give or take a frame.
    EXPECT_NEAR(y(1), 4.0f * 30 * kDt, 4.0f * kDt + 1e-4f);
    for (int i = 2; i < 4; ++i) EXPECT_NEAR(y(i), i * y(1), 1e-3f) << "rock " << i;

    place().IsRocksDown = true;
    s.step(30);
    // One more frame of rising is allowed for before the fall: about 2.07 - 10 = -7.93 for rock 1,
    // within one frame's fall of 0.33.
    EXPECT_NEAR(y(1), 4.0f * 31 * kDt - 20.0f * 30 * kDt, 20.0f * kDt + 1e-4f) << "falling at 20 a second";
    for (int i = 2; i < 4; ++i) EXPECT_NEAR(y(i), i * y(1), 1e-2f) << "rock " << i;
    // Half a second has passed since the landing, so this stops three frames short of 5 s; the
    // five steps below then cross the limit.
    s.runFor(5.0f - 30 * kDt - 3 * kDt);
    EXPECT_EQ(world_fixture::childrenNamed(rocks, "Rock3"), 1) << "still there just before 5 s";
    s.step(5);
    EXPECT_EQ(rocks.transform().childCount(), 0) << "all gone 5 s after the landing";
    EXPECT_FALSE(running("RocksEvent"));
}
