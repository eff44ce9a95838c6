// The pause panel, the return to the menu, the death screen and the level title.

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/hud/hud_image.h"
#include "engine/hud/hud_text.h"
#include "game/audio/audio_manager.h"
#include "game/player/player_movement.h"
#include "game/ui/transition_controller.h"
#include "game/ui/ui_manager.h"
#include "tests/game/ui/world_fixture.h"

using game::UIManager;
using world_fixture::at;
using world_fixture::childrenNamed;

namespace {

// Takes the UIManager through pausing, leaving for the menu, dying and showing a level title, and
// reads the results from object flags, the time scale, the settings and the active scene. The
// longer sequences are sampled with runFor on either side of each expected change. Coming through
// the menu provides the transition cover, while loading a scene directly leaves it out. Scene
// objects are looked up on each call, because a load replaces them.
class HudScreens : public ::testing::Test {
protected:
    void SetUp() override { world_fixture::resetStatics(); }
    void TearDown() override { world_fixture::resetStatics(); }

    /// Loads `scene` after the menu, so that the transition cover exists as in the game.
    void loadFromMenu(std::string_view scene) {
        ASSERT_TRUE(s.load("Menu"));
        s.step();
        ASSERT_TRUE(game::TransitionController::Instance);
        ASSERT_TRUE(s.load(scene));
        // The audio manager belongs to the scene just loaded, so the clips can only be set now. No
        // step has run yet, so they are in place before the scene's first frame.
        giveClips();
    }
    void giveClips() {
        auto* am = s.world().findObjectOfType<game::AudioManager>();
        ASSERT_NE(am, nullptr);
        am->DeathSnares = {world_fixture::clip("DeathSnares/0", 0.5)};
        am->PlayerDeath = world_fixture::clip("PlayerDeath", 0.5);
        am->HPPoint = world_fixture::clip("HPPoint", 0.5);
        am->StartTom = world_fixture::clip("StartTom", 0.5);
    }
    UIManager& ui() { return *s.component<UIManager>("Interface/HUD"); }
    engine::GameObject& audio() { return *s.find("Audio"); }
    // Needs a living transition controller, so call it only in tests that came through the menu.
    engine::GameObject& cover() { return *game::TransitionController::Instance->AnimatedTransition; }

    testing_support::Scenario s{world_fixture::options()};
};

}  // namespace

TEST_F(HudScreens, PauseFreezesTimeHidesTheHudAndResumeBringsItBack) {
    ASSERT_TRUE(s.load("Hud"));
    s.step();
    auto* pm = s.component<game::PlayerMovement>("Player");
    // Puts a hold on the player, so that the pause has one to release.
    ui().leftDPadEvent(true);

    ui().Pause(true);
    EXPECT_TRUE(at(s.world(), "Interface/PausePanel").activeSelf());
    EXPECT_FALSE(ui().isActive());
    EXPECT_FALSE(pm->pressed) << "the pause lets go of the d-pad";
    EXPECT_TRUE(at(s.world(), "Interface/Circle").getComponent<engine::Animator>()->getBool("Anim"));
    EXPECT_EQ(s.time().timeScale(), 0.0f);
    EXPECT_TRUE(UIManager::IsPaused);
    // Read after the pause, so ten frames at time scale 0 must leave it exactly equal.
    const double frozen = s.time().time();
    s.step(10);
    EXPECT_EQ(s.time().time(), frozen) << "scaled time stands still";

    ui().Pause(false);
    EXPECT_FALSE(at(s.world(), "Interface/PausePanel").activeSelf());
    for (const engine::Transform* c : ui().transform().children()) EXPECT_TRUE(c->gameObject().activeSelf());
    EXPECT_FALSE(at(s.world(), "Interface/Circle").getComponent<engine::Animator>()->getBool("Anim"));
    EXPECT_EQ(s.time().timeScale(), 1.0f);
    EXPECT_FALSE(UIManager::IsPaused);
}

TEST_F(HudScreens, GoToMenuWhilePausedWaitsRealSecondsAndResetsTheTimeScale) {
    loadFromMenu("Hud");
    s.step();
    // Remembered before the load, to tell the surviving controller from the copy the menu brings.
    game::TransitionController* kept = game::TransitionController::Instance.get();
    ui().Pause(true);
    ui().GoToMenu();
    EXPECT_TRUE(cover().activeSelf());
    EXPECT_TRUE(cover().getComponent<engine::Animator>()->getBool("Showing"));

    // The time scale is 0, so a wait in scaled time would never end. The samples at 1.3 s and 1.5
    // s enclose the 1.4 s wait.
    s.runFor(1.3f);
    EXPECT_EQ(s.engine().activeSceneName(), "Hud") << "the cover gets AnimTimer (1.4 s) first";
    s.runFor(0.2f);
    EXPECT_EQ(s.engine().activeSceneName(), "Menu");
    EXPECT_EQ(s.time().timeScale(), 1.0f);

    // The menu's copy removes itself during this step; before it, two would be counted.
    s.step();
    EXPECT_EQ(game::TransitionController::Instance.get(), kept) << "the menu's own copy gave way";
    EXPECT_EQ(world_fixture::objectsNamed(s.world(), "Transition"), 1);
    EXPECT_TRUE(cover().activeSelf()) << "the surviving cover is still showing";
}

TEST_F(HudScreens, DeathScreenSilencesTheSceneAndPlaysOnlyItsOwnSounds) {
    ASSERT_TRUE(s.load("Hud"));
    giveClips();
    s.step();
    engine::GameObject& music = s.world().createObject("Music");
    auto& source = music.addComponent<engine::AudioSource>();
    source.clip = world_fixture::clip("Music", 10.0);
    source.play();
    // Any value other than 1 will do, so that the reset by the death screen shows. Time then runs
    // at full speed although IsPaused is true: the flag and the time scale are separate here.
    s.time().setTimeScale(0.5f);

    ui().StartDeathScreen();
    EXPECT_EQ(s.time().timeScale(), 1.0f);
    EXPECT_TRUE(at(s.world(), "Player/DeathMark").activeSelf());
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(childrenNamed(audio(), "deathSnare"), 1);
    EXPECT_EQ(childrenNamed(audio(), "playerDeath"), 1);
    EXPECT_TRUE(UIManager::IsPaused);
    EXPECT_FALSE(ui().isActive());

    // giveClips has supplied this clip, so a count of 0 cannot come from a missing one.
    game::AudioManager::SpawnSound(s.engine(), "hpPoint");
    EXPECT_EQ(childrenNamed(audio(), "hpPoint"), 0) << "no other one-shot sound during the death screen";
}

namespace {
struct DeathCase {
    const char* name;
    bool fromMenu;  ///< A transition cover exists (the game always has one after the menu).
};
void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }
class HudDeath : public HudScreens, public ::testing::WithParamInterface<DeathCase> {};
}  // namespace

// The samples fall at 1.9, 2.5, 3.5, 5.0, 6.7 and 8.1 s. The pose lasts until 2 s, the image fades
// in until 3, holds until 4 and fades out until 6; Death is stored by 6.7 s and the level is
// loaded again by 8.1 s.
TEST_P(HudDeath, FadesTheDeathImageStoresDeathAndReloadsTheLevel) {
    if (GetParam().fromMenu) {
        loadFromMenu("Hud");
    } else {
        ASSERT_TRUE(s.load("Hud"));
        giveClips();
    }
    s.step();
    // The reference turns false once its object is destroyed. That is the sign of the reload,
    // since the active scene is named "Hud" both before and after it.
    engine::Ref<engine::GameObject> oldPlayer = s.find("Player");
    engine::Ref<engine::GameObject> glyph = ui().Hieroglyps.at(6);
    const auto alpha = [&] { return glyph->getComponent<engine::HudImage>()->color.a; };
    ui().StartDeathScreen();

    s.runFor(1.9f);
    EXPECT_FALSE(glyph->activeSelf()) << "two seconds of the death pose first";
    s.runFor(0.6f);
    ASSERT_TRUE(glyph->activeSelf());
    EXPECT_GT(alpha(), 0.3f);
    EXPECT_LT(alpha(), 0.7f) << "fading in over one second";
    s.runFor(1.0f);
    EXPECT_GE(alpha(), 1.0f) << "held for a second";
    s.runFor(1.5f);
    EXPECT_GT(alpha(), 0.3f);
    EXPECT_LT(alpha(), 0.7f) << "fading out over two seconds";
    EXPECT_EQ(s.settings().getInt("Death"), 0);

    s.runFor(1.7f);
    EXPECT_EQ(s.settings().getInt("Death"), 1);
    EXPECT_TRUE(oldPlayer) << "the reload waits for the transition";
    if (GetParam().fromMenu) {
        EXPECT_TRUE(cover().getComponent<engine::Animator>()->getBool("Showing"));
    }

    s.runFor(1.4f);
    EXPECT_FALSE(oldPlayer) << "the level was loaded again";
    EXPECT_NE(s.find("Player"), nullptr);
    EXPECT_EQ(s.engine().activeSceneName(), "Hud");
    EXPECT_EQ(s.settings().getInt("Death"), 1) << "for the next level start to find";
}

INSTANTIATE_TEST_SUITE_P(Cover, HudDeath,
                         ::testing::Values(DeathCase{"AfterTheMenu", true}, DeathCase{"WithoutCover", false}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
/// Level "1" after the menu, as a new game reaches it: the camera's start shows the level title.
class LevelTitle : public HudScreens {
protected:
    // The base's SetUp must come first, because its reset of the statics would otherwise hit the
    // controller that the menu load has just registered.
    void SetUp() override {
        HudScreens::SetUp();
        loadFromMenu("1");
    }
    engine::GameObject& caption() { return *ui().ACTText; }
    engine::GameObject& glyph() { return *ui().Hieroglyps.at(1); }
};
}  // namespace

// The samples fall at 1.9, 2.1, 4.1, 6.1, 7.2, 9.4 and 9.6 s after the load. The caption comes at
// about 2 s and the hieroglyph at about 4; by 6.1 s the caption and the cover are fading.
TEST_F(LevelTitle, CaptionThenHieroglyphThenBothFadeWithTheCover) {
    game::TransitionController::Instance->ShowTransition();
    s.runFor(1.9f);
    EXPECT_FALSE(caption().activeSelf());
    s.runFor(0.2f);
    ASSERT_TRUE(caption().activeSelf());
    EXPECT_EQ(caption().getComponent<engine::HudText>()->text, "ACT 1") << "level \"1\" has build index 2";
    EXPECT_EQ(childrenNamed(audio(), "startTom"), 1);
    EXPECT_FALSE(glyph().activeSelf());

    s.runFor(2.0f);
    ASSERT_TRUE(glyph().activeSelf());
    // Relies on the half-second clip from giveClips: a drum started at about 2 s is gone by 4.1 s.
    // A clip longer than the two seconds between the drums would make this 2.
    EXPECT_EQ(childrenNamed(audio(), "startTom"), 1) << "the first drum has ended, the second plays";
    EXPECT_GT(glyph().transform().localScale().x, 1.0f) << "the hieroglyph grows";
    EXPECT_FALSE(game::TransitionController::Instance->isSequenceRunning("Fading"));

    s.runFor(2.0f);
    EXPECT_TRUE(game::TransitionController::Instance->isSequenceRunning("Fading"))
        << "the cover fades with the caption";
    EXPECT_LT(caption().getComponent<engine::HudText>()->color.a, 1.0f);

    s.runFor(1.1f);
    EXPECT_FALSE(caption().activeSelf());
    EXPECT_EQ(caption().getComponent<engine::HudText>()->color, engine::Color::white()) << "reset for next time";
    EXPECT_TRUE(glyph().activeSelf()) << "the hieroglyph stays a second longer";

    s.runFor(2.2f);
    EXPECT_FALSE(glyph().activeSelf());
    EXPECT_EQ(glyph().transform().localScale(), engine::Vec3(1, 1, 1)) << "its growth is undone";
    EXPECT_EQ(glyph().getComponent<engine::HudImage>()->color, engine::Color::white());
    s.runFor(0.2f);
    EXPECT_FALSE(ui().HieroglypScaleStopping);
}

TEST_F(LevelTitle, APauseDuringTheTitleHidesItAndResumeBringsItBackWhereItWas) {
    // The caption and glyph sort over the cover, which sorts over the pause panel.
    game::TransitionController::Instance->ShowTransition();
    // Late enough for both caption and hieroglyph to be on, and before the fade that starts at
    // about 6 s.
    s.runFor(4.2f);
    ASSERT_TRUE(caption().activeSelf());
    ASSERT_TRUE(glyph().activeSelf());
    const float alpha = caption().getComponent<engine::HudText>()->color.a;

    ui().Pause(true);
    // A second of real time passes while paused; the caption's alpha must come out of it
    // unchanged.
    s.runFor(1.0f);
    EXPECT_FALSE(caption().activeSelf()) << "ACT 1 would be drawn across the pause panel";
    EXPECT_FALSE(glyph().activeSelf());
    // Caption and hieroglyph are already hidden here. If this call noted their state anew, the
    // resume would leave them off.
    ui().Pause(true);  // a second pause request changes nothing
    ui().Pause(false);
    EXPECT_TRUE(caption().activeSelf());
    EXPECT_TRUE(glyph().activeSelf());
    EXPECT_EQ(caption().getComponent<engine::HudText>()->color.a, alpha) << "the title goes on where it was";
    // Glyph 1 is the one on show. The others guard against a resume that switches on the whole
    // list.
    for (int i = 0; i < 7; ++i) {
        if (i == 1) continue;
        EXPECT_FALSE(ui().Hieroglyps.at(i)->activeSelf()) << "glyph " << i << " was never shown";
    }

    // The title has run 4.2 s of about 9.6, so 6 s more cover the remaining 5.4.
    s.runFor(6.0f);
    EXPECT_FALSE(caption().activeSelf()) << "and ends as usual";
    EXPECT_FALSE(glyph().activeSelf());
}

TEST_F(LevelTitle, DontShowHSkipsTitleAndLeavesTheCover) {
    // Set after the load but before the first step, since the camera's start is what begins the
    // title.
    ui().dontShowH = true;
    game::TransitionController::Instance->ShowTransition();
    // Nine samples a second apart span the time in which the caption and then the hieroglyph would
    // otherwise be on screen, as well as the fade of the cover.
    for (int i = 0; i < 9; ++i) {
        s.runFor(1.0f);
        EXPECT_FALSE(caption().activeSelf());
        for (const auto& g : ui().Hieroglyps) EXPECT_FALSE(g->activeSelf());
    }
    EXPECT_TRUE(cover().activeSelf()) << "nothing faded the cover away";
    EXPECT_EQ(childrenNamed(audio(), "startTom"), 0);
}
