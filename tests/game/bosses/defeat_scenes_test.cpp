// The scripted defeats of bosses 2 and 3 on the scenes of tests/fixtures/defeat: boss 2 rocks while
// its part shakes and falls out of sight to falling sounds, then level "3"; boss 3's doubles stage
// a slow-motion strike behind a flash, then level "4". A scene without a prop ends the event.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/hud/hud_image.h"
#include "engine/render/sprite_renderer.h"
#include "game/bosses/boss2_hp_manager.h"
#include "game/bosses/boss_2.h"
#include "game/bosses/boss_data.h"
#include "game/game_statics.h"
#include "game/rewind/rewind_controller.h"
#include "tests/game/ui/world_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/scenario.h"

using engine::GameObject;

namespace {

// Frames of 1/64 s, a binary fraction, so that the waits of the scenes land on whole frames.
constexpr float kFrame = 1.0f / 64.0f;
constexpr int kPerSecond = 64;
// The cover's AnimTimer in the fixture.
constexpr double kAnimTimer = 1.0;

testing_support::Scenario::Options options() {
    testing_support::Scenario::Options o;
    o.content = TEST_FIXTURES_DIR "/defeat";
    o.dt = kFrame;
    o.platformSystems = true;
    return o;
}

class DefeatScene : public ::testing::Test {
protected:
    DefeatScene() : s(options()) {
        game::resetStatics();
        s.time().setFixedDeltaTime(kFrame);
    }
    void TearDown() override { game::resetStatics(); }

    /// Loads `scene` and runs its first frame, so that every component has started.
    void load(const char* scene) {
        ASSERT_TRUE(s.load(scene));
        s.step();
    }
    GameObject& object(std::string_view path) { return world_fixture::at(s.world(), path); }
    game::BossData& director(std::string_view boss) { return *s.component<game::BossData>(boss); }
    engine::Animator& animator(std::string_view name) { return *object(name).getComponent<engine::Animator>(); }
    bool coverShown() { return s.find("Cover/Screen") != nullptr; }
    bool in(std::string_view scene) { return s.engine().activeSceneName() == scene; }

    testing_support::Scenario s;
};

// ---- boss 2 -----------------------------------------------------------------------------------

/// What boss 2's defeat did, frame by frame, from the last hit to the load of level "3".
struct Boss2Run {
    double defeat = 0;              ///< Scaled time of the last hit.
    double fallen = -1;             ///< Scaled time the part was first seen at or below local y -30.
    double cover = -1;              ///< Scaled time the cover was first seen.
    double loaded = -1;             ///< Scaled time of the frame that loaded level "3".
    std::vector<double> sounds;     ///< Scaled times falling sounds started.
    float startX = 0;               ///< The part's world x at the defeat.
    float widestJolt = 0;           ///< The part's greatest distance sideways from startX.
    int jolts = 0;                  ///< Times the part moved away from startX.
    double longestJolt = 0;         ///< Scaled seconds of the longest time away.
    float highest = 0, lowest = 0;  ///< The boss's rotation's extremes, degrees.
    bool stillAfterFall = true;     ///< Neither the boss nor the part's x moved between the fall and the load.
    struct {
        bool started = false, brainAwake = true, shaking = false, rotating = false;
        int icons = -1;  ///< Left in the HP row.
    } halted;            ///< Right after the last hit.
};

class Boss2Defeat : public DefeatScene {
protected:
    /// Loads the boss, gives it its last two hits at `timeScale` and records until level "3".
    Boss2Run defeat(float timeScale, float partY = 0.0f) {
        load("Boss2");
        object("Ruins/Arm").transform().setLocalPosition({0, partY, 0});
        s.time().setTimeScale(timeScale);
        auto& health = *s.component<game::Boss2HPManager>("Colossus");
        health.damageHP();
        s.runFor(0.25f);  // past the hit flash
        Boss2Run run;
        run.defeat = s.time().time();
        run.startX = object("Ruins/Arm").transform().position().x;
        health.damageHP();
        sample(run);
        const game::BossData& boss = director("Colossus");
        run.halted.started = boss.started;
        run.halted.brainAwake = s.component<game::Boss_2>("Colossus")->enabled();
        run.halted.shaking = boss.isSequenceRunning("Shaking");
        run.halted.rotating = boss.isSequenceRunning("Rotation");
        run.halted.icons = 0;
        for (const engine::Transform* icon : object("HPRow").transform().children())
            if (!icon->gameObject().isDestroying()) ++run.halted.icons;
        double awaySince = -1;
        float rotationAtFall = 0, xAtFall = 0;
        for (int frame = 0; frame < 90 * kPerSecond; ++frame) {
            s.step();
            const double now = s.time().time();
            if (in("3")) {
                run.loaded = now;
                break;
            }
            const engine::Transform& part = object("Ruins/Arm").transform();
            const float rotation = object("Colossus").transform().rotation();
            const float x = part.position().x;
            sample(run);
            if (run.cover < 0 && coverShown()) run.cover = now;
            if (run.fallen >= 0) {
                run.stillAfterFall = run.stillAfterFall && rotation == rotationAtFall && x == xAtFall;
                continue;
            }
            run.highest = std::max(run.highest, rotation);
            run.lowest = std::min(run.lowest, rotation);
            run.widestJolt = std::max(run.widestJolt, std::fabs(x - run.startX));
            if (x != run.startX && awaySince < 0) {
                awaySince = now;
                ++run.jolts;
            } else if (x == run.startX && awaySince >= 0) {
                run.longestJolt = std::max(run.longestJolt, now - awaySince);
                awaySince = -1;
            }
            if (part.localPosition().y <= -30.0f) {
                run.fallen = now;
                rotationAtFall = rotation;
                xAtFall = x;
            }
        }
        return run;
    }

private:
    /// Notes the falling sounds that started since the last look (each plays for 10 s).
    void sample(Boss2Run& run) {
        const int playing = world_fixture::childrenNamed(object("Audio"), "boss5CutsceneFalling");
        while (static_cast<int>(run.sounds.size()) < playing) run.sounds.push_back(s.time().time());
    }
};

TEST_F(Boss2Defeat, ThePartFallsForAboutFifteenScaledSecondsThenTheCoverAndLevel3) {
    // At half speed: the fall and the cover's wait both count scaled time.
    const float scale = 0.5f;
    const Boss2Run run = defeat(scale);
    EXPECT_TRUE(run.halted.started);
    EXPECT_FALSE(run.halted.brainAwake) << "the brain is put to sleep";
    EXPECT_EQ(run.halted.icons, 0) << "the row is emptied, its last icon too";
    EXPECT_TRUE(run.halted.shaking);
    EXPECT_TRUE(run.halted.rotating);
    ASSERT_GE(run.fallen, 0) << "the part never passed -30";
    EXPECT_NEAR(run.fallen - run.defeat, 15.0, 5.0) << "2 units a scaled second, give or take the jolts";
    ASSERT_GE(run.cover, 0);
    EXPECT_NEAR(run.cover, run.fallen, scale * kFrame + 1e-6) << "the cover comes as soon as the part is gone";
    ASSERT_GE(run.loaded, 0) << "level 3 never loaded";
    EXPECT_GE(run.loaded - run.cover, kAnimTimer - 1e-6) << "AnimTimer scaled seconds behind the cover";
    EXPECT_LE(run.loaded - run.cover, kAnimTimer + scale * kFrame + 1e-6);
    EXPECT_EQ(s.settings().getString("LastLevel"), "3");
    EXPECT_EQ(s.time().timeScale(), 1.0f) << "the hand-over puts the time scale back";
}

TEST_F(Boss2Defeat, TheBossRocksAboutNineDegreesAndThePartsJoltsAreTakenBackSideways) {
    const Boss2Run run = defeat(1.0f);
    ASSERT_GE(run.fallen, 0);
    // A quaternion z of 0.08 is 9.18 degrees; the last step of 10/64 degrees may pass it.
    EXPECT_NEAR(run.highest, 9.2f, 0.2f);
    EXPECT_NEAR(run.lowest, -9.2f, 0.2f);
    EXPECT_GT(run.widestJolt, 0.2f);
    EXPECT_LE(run.widestJolt, 1.0f);
    // One jolt every 0.4 s, each taken back after 0.2 s.
    const double fall = run.fallen - run.defeat;
    EXPECT_NEAR(run.jolts, fall / 0.4, 2.0);
    EXPECT_NEAR(run.longestJolt, 0.2, kFrame + 1e-6);
    EXPECT_TRUE(run.stillAfterFall) << "the rocking and the jolts stop once the part is gone";
}

TEST_F(Boss2Defeat, FiveFallingSoundsTheFirstAtOnceTheOthersOneToTwoSecondsApart) {
    const Boss2Run run = defeat(1.0f);
    ASSERT_EQ(run.sounds.size(), 5u);
    EXPECT_EQ(run.sounds[0], run.defeat) << "the first falling sound comes with the last hit";
    for (std::size_t i = 1; i < run.sounds.size(); ++i) {
        const double gap = run.sounds[i] - run.sounds[i - 1];
        EXPECT_GE(gap, 1.0 - 1e-6) << "sound " << i;
        EXPECT_LE(gap, 2.0 + kFrame + 1e-6) << "sound " << i;
    }
}

TEST_F(Boss2Defeat, SoundsNotYetPlayedWhenTheLevelChangesAreNeverPlayed) {
    // A part already near the bottom: the level changes about two seconds after the defeat.
    const Boss2Run run = defeat(1.0f, -29.0f);
    ASSERT_GE(run.loaded, 0);
    ASSERT_LT(run.sounds.size(), 5u) << "the fixture must change the level before the last sound";
    s.runFor(10.0f);
    EXPECT_EQ(world_fixture::childrenNamed(object("Audio"), "boss5CutsceneFalling"), 0)
        << "level 3's own catalogue plays nothing left over from boss 2";
}

// ---- boss 3 -----------------------------------------------------------------------------------

class Boss3Defeat : public DefeatScene {
protected:
    /// Loads boss 3's scene with the player facing `facing`, lets the rewind record a second and
    /// defeats the boss.
    void defeat(float facing) {
        load("Boss3");
        animator("Player").setFloat("MoveDir", facing);
        s.runFor(1.0f);
        director("Mirror").callStageTransition();
    }
    engine::HudImage& flash() { return *object("Interface/Flash").getComponent<engine::HudImage>(); }
};

struct FacingCase {
    float facing;
};
void PrintTo(const FacingCase& c, std::ostream* os) { *os << (c.facing > 0 ? "facing right" : "facing left"); }
class Boss3Doubles : public Boss3Defeat, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(Boss3Doubles, FaceEachOtherWhereThePlayerStandsAndTheFightIsFrozen) {
    const float p = GetParam().facing;
    load("Boss3");
    s.runFor(0.5f);
    ASSERT_GT(s.component<game::RewindController>("Rewind")->rewindTime, 0.4f) << "the rewind records";
    animator("Player").setFloat("MoveDir", p);
    director("Mirror").callStageTransition();

    const engine::Vec3 at = object("Player").transform().position();
    const engine::Transform& boss = object("BossDouble").transform();
    const engine::Transform& player = object("PlayerDouble").transform();
    EXPECT_EQ(boss.position(), at + engine::Vec3(8 * p, 0, 0)) << "eight units ahead of the player";
    EXPECT_EQ(boss.localScale(), engine::Vec3(-p, 1, 0)) << "turned towards the player";
    EXPECT_EQ(player.position(), at);
    EXPECT_EQ(animator("PlayerDouble").getFloat("MoveDir"), p);
    EXPECT_TRUE(animator("PlayerDouble").getBool("IsMoving"));
    EXPECT_TRUE(object("Backdrop").activeSelf());
    EXPECT_FALSE(object("Interface/HUD/Controls").activeSelf()) << "the HUD is hidden";
    EXPECT_FALSE(object("RewindScreen").activeSelf()) << "the rewind is stopped";
    EXPECT_EQ(s.component<game::RewindController>("Rewind")->rewindTime, 0.0f);
    EXPECT_TRUE(director("Mirror").started);

    s.runFor(0.1f);
    s.step();
    EXPECT_FALSE(animator("PlayerDouble").getBool("IsMoving")) << "the double stops after 0.1 s";
}

INSTANTIATE_TEST_SUITE_P(Facing, Boss3Doubles, ::testing::Values(FacingCase{1.0f}, FacingCase{-1.0f}));

TEST_F(Boss3Defeat, FlashThenTheStrikeInSlowMotionThenLevel4) {
    defeat(1.0f);
    // Real times of each moment, from the defeat.
    const double start = s.time().unscaledTime();
    double white = -1, death = -1, slow = -1, strike = -1, normal = -1, cover = -1, loaded = -1;
    double gameTimeSlow = 0;  ///< Scaled seconds that passed at time scale 0.4 before the strike.
    bool startedUntilDeath = true, slowAtStrike = false;
    engine::Color flashed;  ///< The flash image's last colour.
    for (int frame = 0; frame < 30 * kPerSecond; ++frame) {
        const double scaledBefore = s.time().time();
        const bool slowFrame = s.time().timeScale() == 0.4f;
        s.step();
        const double now = s.time().unscaledTime() - start;
        if (in("4")) {
            loaded = now;
            break;
        }
        flashed = flash().color;
        const bool dead = animator("BossDouble").getTrigger("Death");
        if (white < 0 && flashed.r >= 1.0f) white = now;
        if (death < 0 && dead) death = now;
        if (!dead) startedUntilDeath = startedUntilDeath && director("Mirror").started;
        if (death >= 0 && death == now) {
            EXPECT_FALSE(director("Mirror").started) << "cleared with the boss's death";
        }
        if (slow < 0 && s.time().timeScale() == 0.4f) slow = now;
        if (slowFrame && strike < 0) gameTimeSlow += s.time().time() - scaledBefore;
        if (strike < 0 && animator("PlayerDouble").getTrigger("Attack_00")) {
            strike = now;
            slowAtStrike = s.time().timeScale() == 0.4f;
        }
        if (strike >= 0 && normal < 0 && s.time().timeScale() == 1.0f) normal = now;
        if (cover < 0 && coverShown()) cover = now;
    }
    const double eps = kFrame + 1e-6;
    // 0.1 s, then 1 s, then the flash, one real second from black to white.
    ASSERT_GE(white, 0) << "the flash never turned white";
    EXPECT_NEAR(white, 2.1, 2 * eps);
    EXPECT_EQ(flashed.r, flashed.g);
    EXPECT_EQ(flashed.r, flashed.b);
    EXPECT_GE(flashed.a, 1.0f) << "opaque";
    EXPECT_NEAR(death, white, eps) << "the boss's double dies as the flash is white";
    EXPECT_TRUE(startedUntilDeath) << "the director stays busy up to the death";
    ASSERT_GE(slow, 0);
    EXPECT_NEAR(slow - death, 2.2, eps);
    ASSERT_GE(strike, 0) << "the player's double never struck";
    EXPECT_NEAR(strike - slow, 1.6, eps) << "1.6 real seconds of slow motion before the strike";
    EXPECT_TRUE(slowAtStrike);
    EXPECT_NEAR(gameTimeSlow, 0.64, 0.4 * eps) << "1.6 real seconds at 0.4 are 0.64 s of game time";
    ASSERT_GE(normal, 0);
    EXPECT_NEAR(normal - strike, 2.0, eps);
    ASSERT_GE(cover, 0);
    EXPECT_NEAR(cover - normal, 4.0, eps);
    ASSERT_GE(loaded, 0) << "level 4 never loaded";
    EXPECT_NEAR(loaded - cover, kAnimTimer, eps);
    EXPECT_EQ(s.settings().getString("LastLevel"), "4");
    EXPECT_EQ(s.time().timeScale(), 1.0f);
}

TEST_F(Boss3Defeat, TheHudImageMirrorsTheDoublesSpriteUntilTheDoubleIsHidden) {
    defeat(1.0f);
    s.runFor(0.1f);
    s.step();
    ASSERT_TRUE(director("Mirror").isSequenceRunning("setPlayerSprites"));
    auto& sprite = *object("PlayerDouble").getComponent<engine::SpriteRenderer>();
    auto& image = *object("PlayerDouble").getComponent<engine::HudImage>();
    const engine::SpritePtr a = world_fixture::sprite("A"), b = world_fixture::sprite("B");
    struct Step {
        engine::SpritePtr set;
        bool shown;
        engine::SpritePtr seen;
    };
    const Step steps[] = {
        {a, true, a},        // a frame is copied
        {nullptr, true, a},  // no frame: the last one stays
        {b, true, b},        // the next frame
        {a, false, b},       // the double is hidden: the copying ends
        {a, true, b},        // and does not come back with it
    };
    for (const Step& step : steps) {
        sprite.sprite = step.set;
        object("PlayerDouble").setActive(step.shown);
        s.step();
        EXPECT_EQ(image.sprite, step.seen)
            << (step.set ? step.set->name : "no sprite") << (step.shown ? "" : ", hidden");
    }
    EXPECT_FALSE(director("Mirror").isSequenceRunning("setPlayerSprites"));
}

// ---- a scene without a prop -------------------------------------------------------------------

struct MissingProp {
    const char* scene;
    const char* boss;
    std::size_t keep;  ///< Props left in `other`: the event needs the one after.
    const char* event;
};
void PrintTo(const MissingProp& c, std::ostream* os) { *os << c.event << " with " << c.keep << " props"; }
class DefeatWithoutProp : public DefeatScene, public ::testing::WithParamInterface<MissingProp> {};

TEST_P(DefeatWithoutProp, LogsOneLineNamingTheBossAndEnds) {
    const MissingProp& c = GetParam();
    load(c.scene);
    director(c.boss).other.resize(c.keep);
    testing_support::LogCapture log;
    director(c.boss).callStageTransition();
    s.runFor(20.0f);
    EXPECT_EQ(log.count("other["), 1) << log.all();
    EXPECT_EQ(log.count(std::string("'") + c.boss + "'"), 1) << log.all();
    EXPECT_EQ(log.count(c.event), 1) << log.all();
    EXPECT_FALSE(director(c.boss).isSequenceRunning(c.event));
    EXPECT_TRUE(in(c.scene)) << "no hand-over";
    EXPECT_FALSE(coverShown());
}

INSTANTIATE_TEST_SUITE_P(Props, DefeatWithoutProp,
                         ::testing::Values(MissingProp{"Boss2", "Colossus", 1, "stageEvent_20"},
                                           MissingProp{"Boss3", "Mirror", 0, "stageEvent_30"},
                                           MissingProp{"Boss3", "Mirror", 3, "stageEvent_30"}));

}  // namespace
