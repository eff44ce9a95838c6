// The title screen on the game's own content, touched where a player's thumb lands: what it offers
// for the saved progress, the switches, New Game and Continue behind the cover (also with a lost
// level, and with the game killed half-way through New Game's save); the pause that a
// lost focus brings; and the whole round from the menu into level "0", a death, the pause panel
// and back, with the settings keys checked at every step.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/settings_store.h"
#include "engine/hud/hud_image.h"
#include "engine/hud/hud_layout.h"
#include "engine/hud/hud_text.h"
#include "game/player/player_movement.h"
#include "game/ui/menu.h"
#include "game/ui/transition_controller.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_run.h"
#include "tests/game/ui/world_fixture.h"
#include "tests/support/scenario.h"

namespace {

using engine::Key;
using engine::PointerEvent;
using game::Menu;
using game::TransitionController;
using game::UIManager;

using game_run::kSecond;

/// The game's content on a 1280 x 720 screen, as replays see it.
class GameRun : public game_run::GameRun {
protected:
    // Dereferences the controller and its cover without a check, so a scene that brings a
    // controller must have been loaded. The lookup is made anew on each call, which matters
    // because tests load several scenes.
    engine::GameObject& cover() { return *TransitionController::Instance->AnimatedTransition; }
    float coverAlpha() { return cover().getComponent<engine::HudImage>()->color.a; }
    // Searches the current world on each call, so after a reload it yields the new HUD. The result
    // is dereferenced unchecked: use it only in a level, once loaded.
    UIManager& ui() { return *s.world().findObjectOfType<UIManager>(); }
};

/// The menu scene, opened on the settings a test has stored first.
class MenuScreen : public GameRun {
protected:
    // Can be called repeatedly: it loads the scene again and refreshes `menu`, whose old value
    // must not be used after another load. A failed assertion here returns from this function
    // only, and the test body carries on.
    void open() {
        ASSERT_TRUE(s.load("Menu"));
        s.step();
        menu = s.component<Menu>("Canvas");
        ASSERT_NE(menu, nullptr);
    }
    engine::AudioSource& music() { return *s.component<engine::AudioSource>("Music"); }
    // The switches show their state by opacity, 1.0 for on and 0.4 for off, so this is how tests
    // read what the player sees.
    float alphaOf(std::string_view path) { return at(path).getComponent<engine::HudImage>()->color.a; }
    // Counts the click objects that exist at this moment, not the clicks made so far. A test that
    // expects none must first let an earlier click run out.
    int clicks() { return world_fixture::childrenNamed(at("AudioManager"), "click"); }

    Menu* menu = nullptr;
};

// ---- opening -------------------------------------------------------------------------------

struct OpeningCase {
    // Becomes part of the test's name, so GoogleTest needs it unique within the suite and free of
    // spaces and punctuation.
    const char* name;
    std::optional<int> started;  ///< "Started", or never written.
    int sound, music;            ///< "Sound" and "Music" (0: on).
    bool continueShown;
};
// GoogleTest finds this by argument-dependent lookup and prints the name on a failure instead of
// the struct's raw bytes, so it must stay in the namespace of its type.
void PrintTo(const OpeningCase& c, std::ostream* os) { *os << c.name; }
class MenuOpening : public MenuScreen, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(MenuOpening, OffersContinueOnlyForAStartedGameAndShowsTheSwitches) {
    const OpeningCase& c = GetParam();
    // The key is left out for a fresh install rather than stored as 0, because a missing key and a
    // finished game's 0 are separate cases that must both hide Continue.
    if (c.started) s.settings().setInt("Started", *c.started);
    // Stored in each case, so a level to return to is not enough by itself: only "Started" decides
    // whether Continue shows.
    s.settings().setString("LastLevel", "2");
    s.settings().setInt("Sound", c.sound);
    s.settings().setInt("Music", c.music);
    open();
    EXPECT_EQ(at("Canvas/Continue").activeSelf(), c.continueShown);
    // The stored value is inverted against its name: 1 means off. GameStartedSoundOff stores
    // Sound=1 and Music=0, so the sound switch must read 0.4 and the music switch 1.0.
    EXPECT_FLOAT_EQ(alphaOf("Canvas/SoundSwitch"), c.sound == 1 ? 0.4f : 1.0f);
    EXPECT_FLOAT_EQ(alphaOf("Canvas/MusicSwitch"), c.music == 1 ? 0.4f : 1.0f);
    EXPECT_EQ(music().isPlaying(), c.music == 0) << "the menu music plays only when the music is on";
}

// Sound and music are switched off in different cases, so a menu that mixed up the two keys would
// fail both of them.
INSTANTIATE_TEST_SUITE_P(Settings, MenuOpening,
                         ::testing::Values(OpeningCase{"FreshInstall", std::nullopt, 0, 0, false},
                                           OpeningCase{"GameStartedSoundOff", 1, 1, 0, true},
                                           OpeningCase{"GameFinished", 0, 0, 0, false},
                                           OpeningCase{"GameStartedMusicOff", 1, 0, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- New Game and Continue -------------------------------------------------------------------

struct SwitchCase {
    const char* name;
    // 0 is on and 1 is off, as the settings store them.
    int sound, music;
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
class MenuNewGame : public MenuScreen, public ::testing::WithParamInterface<SwitchCase> {};

// The stored progress differs from what New Game must leave: "Started" goes from 0 to 1 and
// "LastLevel" from "3" to "0". A tap that did nothing would therefore fail here.
TEST_P(MenuNewGame, KeepsTheSwitchesAndWipesEveryOtherKey) {
    s.settings().setInt("Sound", GetParam().sound);
    s.settings().setInt("Music", GetParam().music);
    s.settings().setInt("Started", 0);
    s.settings().setString("LastLevel", "3");
    s.settings().setInt("Death", 1);
    s.settings().setInt("Tutorial", 4);
    open();
    tap("Canvas/NewGame");
    EXPECT_EQ(s.settings().getInt("Sound"), GetParam().sound);
    EXPECT_EQ(s.settings().getInt("Music"), GetParam().music);
    EXPECT_EQ(s.settings().getInt("Started"), 1);
    EXPECT_EQ(s.settings().getString("LastLevel"), "0");
    // Tests for presence instead of a value, so a key merely reset to some number would not pass
    // as wiped.
    EXPECT_FALSE(s.settings().hasKey("Death"));
    EXPECT_FALSE(s.settings().hasKey("Tutorial"));
}

// The four combinations of two switches, so that neither value can be kept only by matching a
// default or the other switch.
INSTANTIATE_TEST_SUITE_P(Switches, MenuNewGame,
                         ::testing::Values(SwitchCase{"BothOn", 0, 0}, SwitchCase{"SoundOff", 1, 0},
                                           SwitchCase{"MusicOff", 0, 1}, SwitchCase{"BothOff", 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LoadCase {
    const char* name;
    const char* button;
    // The name of the scene that must be active once the cover has done its work.
    const char* loads;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
class MenuLoads : public MenuScreen, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(MenuLoads, BehindACoverThatStaysOpaqueUntilTheLoad) {
    s.settings().setInt("Started", 1);
    s.settings().setString("LastLevel", "2");
    open();
    // Kept only to compare addresses after the load, which shows whether the same controller
    // survived the change of scene.
    TransitionController* kept = TransitionController::Instance.get();
    ASSERT_NE(kept, nullptr);
    // Half a second in, the menu's start is still fading the hidden cover; the tap must not let
    // that fade thin the cover or switch it off.
    s.runFor(0.5f);
    // Taken before the tap, as the starting point of the music's fade.
    const float volume = music().volume;
    tap(GetParam().button);
    int frames = 0;
    float lastVolume = volume;
    bool stillPlaying = true;
    // The frame limit ends the loop if no scene comes; the check of the scene name after it then
    // reports the failure.
    while (s.engine().activeSceneName() == "Menu" && frames < 2 * kSecond) {
        ASSERT_TRUE(cover().activeSelf()) << "frame " << frames;
        ASSERT_FLOAT_EQ(coverAlpha(), 1.0f) << "frame " << frames;
        // Sampled before the step, because the step that changes the scene takes the menu's Music
        // object with it. After the loop these hold the values from the last frame of the menu.
        lastVolume = music().volume;
        stillPlaying = music().isPlaying();
        s.step();
        ++frames;
    }
    EXPECT_EQ(s.engine().activeSceneName(), GetParam().loads);
    // The wait is turned into frames by kSecond, the number of frames in a second, and two frames
    // of slack are allowed either way.
    EXPECT_NEAR(frames + 1, 1.4f * kSecond, 2) << "the load waits AnimTimer (1.4 s) from the tap";
    // Guards the next check: music that was silent from the beginning would satisfy it without any
    // fade. At one unit a second, 1.4 s takes off 1.4, so even a full volume of 1.0 reaches zero
    // before the load.
    ASSERT_GT(volume, 0.5f);
    EXPECT_LE(lastVolume, 0.0f) << "the menu music fades out by one unit a second";
    EXPECT_FALSE(stillPlaying);

    // Gives the new scene a frame to start its own objects before checking that the menu's
    // controller is still the one in use.
    s.step();
    EXPECT_EQ(TransitionController::Instance.get(), kept);
    s.runFor(1.0f);
    EXPECT_TRUE(cover().activeSelf()) << "the cover stays up in the new scene until someone fades it";
}

// With "LastLevel" stored as "2", New Game must load "0" and Continue "2", so swapped buttons or
// an ignored key would show.
INSTANTIATE_TEST_SUITE_P(Buttons, MenuLoads,
                         ::testing::Values(LoadCase{"NewGame", "Canvas/NewGame", "0"},
                                           LoadCase{"Continue", "Canvas/Continue", "2"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LostLevelCase {
    const char* name;
    std::optional<std::string> lastLevel;  ///< "LastLevel", or never written.
};
void PrintTo(const LostLevelCase& c, std::ostream* os) { *os << c.name; }
class ContinueWithoutALevel : public MenuScreen, public ::testing::WithParamInterface<LostLevelCase> {};

TEST_P(ContinueWithoutALevel, StartsTheFirstLevelInsteadOfStayingOnABlackScreen) {
    s.settings().setInt("Started", 1);
    // Skipped when the case has no value, so that Continue meets a key that does not exist.
    if (GetParam().lastLevel) s.settings().setString("LastLevel", *GetParam().lastLevel);
    open();
    // "Started" alone makes Continue available, so the player really can press it with no usable
    // level stored.
    ASSERT_TRUE(at("Canvas/Continue").activeSelf());
    tap("Canvas/Continue");
    // Two seconds leave room for the 1.4 s the cover waits before the load.
    ASSERT_TRUE(s.runUntil([&] { return s.engine().activeSceneName() != "Menu"; }, 2 * kSecond))
        << "the cover went up and no scene came";
    EXPECT_EQ(s.engine().activeSceneName(), "0");
}

INSTANTIATE_TEST_SUITE_P(Stored, ContinueWithoutALevel,
                         ::testing::Values(LostLevelCase{"NeverWritten", std::nullopt}, LostLevelCase{"Empty", ""},
                                           LostLevelCase{"NoSuchScene", "9"},
                                           LostLevelCase{"NameFromElsewhere", "caves_2"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a kill during New Game ----------------------------------------------------------------

/// The progress keys as a reopened store finds them in `dir` ("-" for a key that is not there).
std::string progressIn(const std::filesystem::path& dir) {
    // A second store opened on the same folder reads what reached the disk, as a restarted game
    // would, and not the values the running store holds in memory.
    const engine::SettingsStore keys(dir);
    std::string out;
    // The fixed order lets the result be compared as one string with kUnderWay and kNewGame.
    for (const char* key : {"Started", "Sound", "Music", "Death", "Tutorial"})
        out += std::string(key) + "=" + (keys.hasKey(key) ? std::to_string(keys.getInt(key)) : "-") + " ";
    return out + "LastLevel=" + (keys.hasKey("LastLevel") ? keys.getString("LastLevel") : "-");
}

// The two whole states differ in Death, Tutorial and LastLevel, so a mixture matches neither:
// "Death=- Tutorial=4 LastLevel=3", for example, is a half-wiped game. Sound=1 stands in both
// because New Game keeps the switches.
const char* const kUnderWay = "Started=1 Sound=1 Music=0 Death=1 Tutorial=4 LastLevel=3";
const char* const kNewGame = "Started=1 Sound=1 Music=0 Death=- Tutorial=- LastLevel=0";

struct KillCase {
    const char* name;
    // The point within one save at which the store stops, as if the process had died there.
    engine::SettingsStore::SaveStep step;
};
void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }
class NewGameKilled : public MenuScreen, public ::testing::WithParamInterface<KillCase> {};

TEST_P(NewGameKilled, AfterAnyStepOfAnyWriteLeavesTheWholeOldGameOrTheWholeNewOne) {
    engine::SettingsStore& keys = s.settings();
    // New Game once made five writes; the game dies after this step of the first, second, ... one.
    for (int nth = 1; nth <= 5; ++nth) {
        SCOPED_TRACE("killed in write " + std::to_string(nth));
        // Must come before the old game is stored, or the death point of the previous round could
        // still cut that save short.
        keys.setDeathPointForTesting(std::nullopt);  // the game started again
        // Rebuilds the same old game for each round. The wipe comes first so that nothing from the
        // previous New Game remains.
        ASSERT_TRUE(keys.update([](engine::SettingsStore& k) {
            k.deleteAll();
            k.setInt("Started", 1);
            k.setInt("Sound", 1);
            k.setInt("Music", 0);
            k.setInt("Death", 1);
            k.setInt("Tutorial", 4);
            k.setString("LastLevel", "3");
        }));
        // Confirms that the old game is on disk before the kill, so finding it afterwards means it
        // was preserved.
        ASSERT_EQ(progressIn(s.settingsDir()), kUnderWay);
        open();
        // The cover is carried from scene to scene, so from the second round on it is still up
        // from the previous tap and has to go before the button can be pressed.
        ASSERT_TRUE(s.runUntil([&] { return !cover().activeSelf(); }, 3 * kSecond)) << "the last press's cover lifts";
        // Armed only now, after the setup's own save, so that the count of writes begins with New
        // Game. If New Game makes fewer than `nth` writes, the point is not reached and the new
        // game is what should be found.
        keys.setDeathPointForTesting(GetParam().step, nth);
        tap("Canvas/NewGame");
        // Reads the running store's memory, which takes the new value even when the disk does not.
        // Without this, a tap that missed would pass as a preserved old game.
        ASSERT_EQ(keys.getString("LastLevel"), "0") << "New Game was pressed";
        const std::string after = progressIn(s.settingsDir());
        EXPECT_TRUE(after == kUnderWay || after == kNewGame) << after;
        // Only here is the outcome fixed: once the first write has its final name, the old game is
        // no longer an acceptable result. At the other points either whole state will do.
        if (nth == 1 && GetParam().step == engine::SettingsStore::SaveStep::FinalRenamed) {
            EXPECT_EQ(after, kNewGame) << "the first write to land holds the whole new game";
        }
    }
}

using Step = engine::SettingsStore::SaveStep;
// Six steps in up to five writes make thirty points at which the game can die.
INSTANTIATE_TEST_SUITE_P(EveryStep, NewGameKilled,
                         ::testing::Values(KillCase{"TempHalfWritten", Step::TempHalfWritten},
                                           KillCase{"TempWritten", Step::TempWritten},
                                           KillCase{"TempSynced", Step::TempSynced},
                                           KillCase{"BackupRotated", Step::BackupRotated},
                                           KillCase{"BeforeFinalRename", Step::BeforeFinalRename},
                                           KillCase{"FinalRenamed", Step::FinalRenamed}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- switches, clicks, Quit ---------------------------------------------------------------

TEST_F(MenuScreen, TheMusicSwitchTwiceComesBackToTheStartAndRestartsTheMusic) {
    open();
    // Lets the clip get well past its beginning, so a restart can be told from a resume: resumed
    // music would read about 1 s, restarted music less than 0.1 s.
    s.runFor(1.0f);
    ASSERT_GT(music().time(), 0.9f);
    tap("Canvas/MusicSwitch");
    EXPECT_EQ(s.settings().getInt("Music"), 1);
    EXPECT_FLOAT_EQ(alphaOf("Canvas/MusicSwitch"), 0.4f);
    EXPECT_FALSE(music().isPlaying());
    tap("Canvas/MusicSwitch");
    EXPECT_EQ(s.settings().getInt("Music"), 0);
    EXPECT_FLOAT_EQ(alphaOf("Canvas/MusicSwitch"), 1.0f);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_LT(music().time(), 0.1f) << "from the start of the clip";
}

TEST_F(MenuScreen, ButtonsClickWhileTheSoundIsOnAlsoAfterAPausedLevel) {
    // The flag is static and so outlasts the level that set it. It is set before the menu opens,
    // to show that the buttons click all the same.
    UIManager::IsPaused = true;  // as the pause panel's Menu button leaves it
    open();
    // The clicks heard right after the thumb lands on `path`; the switch flips when it lifts.
    const auto press = [&](std::string_view path) {
        auto placed = engine::placeOnScreen(at(path), s.engine().screen());
        // Matches neither expected count, so a button without a place on the screen fails both
        // checks, including the one that expects silence.
        if (!placed) return -1;
        const engine::Vec2 centre{placed->rect.x + placed->rect.width / 2, placed->rect.y + placed->rect.height / 2};
        s.touch(PointerEvent::Kind::Down, 1, centre);
        s.step();
        // Counted between landing and lifting, so the click is tied to the landing and to the
        // setting as it stood before the switch flipped.
        const int heard = clicks();
        s.touch(PointerEvent::Kind::Up, 1, centre);
        s.step();
        return heard;
    };
    EXPECT_EQ(press("Canvas/SoundSwitch"), 1) << "the thumb landing clicks";
    EXPECT_EQ(s.settings().getInt("Sound"), 1);
    EXPECT_FLOAT_EQ(alphaOf("Canvas/SoundSwitch"), 0.4f);
    // Lets the first click's object disappear; otherwise it would be counted again in the second
    // press.
    s.runFor(1.0f);
    // The thumb lands while Sound is still 1, so nothing is heard, and only the lift turns the
    // sound back on. The second press is therefore silent although it ends with the sound on.
    EXPECT_EQ(press("Canvas/SoundSwitch"), 0) << "no click while the sound is off";
    EXPECT_EQ(s.settings().getInt("Sound"), 0);
    EXPECT_FLOAT_EQ(alphaOf("Canvas/SoundSwitch"), 1.0f);
}

TEST_F(MenuScreen, QuitEndsTheRunAndLLLoadsItsSceneAtOnce) {
    open();
    menu->LL("2");
    // A single frame is enough, unlike the buttons, which wait 1.4 s behind the cover.
    s.step();
    EXPECT_EQ(s.engine().activeSceneName(), "2");
    // Scene "2" is active now, so the menu is loaded again to reach its Quit button.
    open();
    EXPECT_FALSE(s.engine().quitRequested());
    tap("Canvas/Quit");
    EXPECT_TRUE(s.engine().quitRequested());
}

// ---- the pause a lost focus brings ----------------------------------------------------------

/// Level "0" on its own: the level's cover is the one in use and it is hidden.
class FocusLoss : public GameRun {
protected:
    void SetUp() override {
        GameRun::SetUp();
        s.settings().setInt("Music", 1);
        ASSERT_TRUE(s.load("0"));
        s.step();
    }
    bool panelOpen() { return ui().PausePanel->activeSelf(); }
    // Runs a frame in each state, so that the game handles both the loss and the return. What
    // tests check afterwards is what remains once the focus is back.
    void loseFocus() {
        s.engine().setApplicationPaused(true);
        s.step();
        s.engine().setApplicationPaused(false);
        s.step();
    }
};

TEST_F(FocusLoss, DuringPlayPausesAndStaysPausedUntilThePlayerResumes) {
    // Keeps the player running, so the focus is lost in the middle of live play.
    s.hold(Key::Right);
    s.runFor(0.5f);
    loseFocus();
    EXPECT_TRUE(UIManager::IsPaused);
    EXPECT_TRUE(panelOpen());
    EXPECT_EQ(s.time().timeScale(), 0.0f);
    EXPECT_FALSE(ui().isActive());
    s.runFor(2.0f);
    EXPECT_TRUE(UIManager::IsPaused) << "coming back does not resume by itself";
    // Let go before resuming, so that the player does not run on when time starts again.
    s.release(Key::Right);
    ui().Pause(false);
    s.step();
    EXPECT_FALSE(UIManager::IsPaused);
    EXPECT_EQ(s.time().timeScale(), 1.0f);

    // A reloaded level's HUD pauses in its turn; the one destroyed with the old scene is not asked.
    ASSERT_TRUE(s.load("0"));
    s.step();
    // The static pause flag was cleared by the resume above, so a pause seen now must come from
    // the reloaded level's HUD.
    loseFocus();
    EXPECT_TRUE(panelOpen());
    EXPECT_TRUE(UIManager::IsPaused);
}

struct NotLiveCase {
    const char* name;
    // Brings the running level into the state in which the focus is then lost.
    std::function<void(UIManager&)> enter;
    bool panel;  ///< The pause panel is open afterwards (it was opened before).
};
void PrintTo(const NotLiveCase& c, std::ostream* os) { *os << c.name; }
class FocusLossOutsidePlay : public FocusLoss, public ::testing::WithParamInterface<NotLiveCase> {};

TEST_P(FocusLossOutsidePlay, LeavesTheScreenAsItWas) {
    GetParam().enter(ui());
    s.step();
    // Taken after the state has settled, and compared later instead of a fixed number, because the
    // cases need not share a time scale or HUD state.
    const float scale = s.time().timeScale();
    const bool hud = ui().isActive();
    loseFocus();
    EXPECT_EQ(panelOpen(), GetParam().panel);
    EXPECT_EQ(s.time().timeScale(), scale);
    EXPECT_EQ(ui().isActive(), hud);
    // A focus loss remembered while the panel was open would pause the game again after the
    // resume, so a second of play must pass without a pause.
    if (GetParam().panel) {
        ui().Pause(false);
        s.runFor(1.0f);
        EXPECT_FALSE(UIManager::IsPaused) << "nothing pauses again behind the player's back";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FocusLossOutsidePlay,
    ::testing::Values(NotLiveCase{"DeathScreen", [](UIManager& ui) { ui.StartDeathScreen(); }, false},
                      NotLiveCase{"ScriptedScene", [](UIManager& ui) { ui.SetAllUI(false); }, false},
                      NotLiveCase{"AlreadyPaused", [](UIManager& ui) { ui.Pause(true); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameRun, FocusLostUnderTheCoverPausesOnceTheCoverHasGone) {
    s.settings().setInt("Music", 1);
    ASSERT_TRUE(s.load("Menu"));
    s.step();
    // Raises the cover in the menu, from where it is carried into level "0". Loading the level
    // alone would start it with the cover hidden.
    TransitionController::Instance->ShowTransition();
    ASSERT_TRUE(s.load("0"));
    s.step();
    s.engine().setApplicationPaused(true);
    s.step();
    EXPECT_FALSE(UIManager::IsPaused) << "a panel under the cover could be neither seen nor touched";
    EXPECT_EQ(s.time().timeScale(), 1.0f);
    // The focus is back long before the cover lifts, so the pause expected below can come only
    // from a loss that the game remembered.
    s.engine().setApplicationPaused(false);
    ASSERT_TRUE(s.runUntil([&] { return !cover().activeSelf(); }, 10 * kSecond)) << "the title fades the cover";
    // One more frame lets the HUD act on the cover having gone.
    s.step();
    EXPECT_TRUE(UIManager::IsPaused);
    EXPECT_TRUE(ui().PausePanel->activeSelf());
    EXPECT_EQ(s.time().timeScale(), 0.0f);
}

// ---- the whole round -----------------------------------------------------------------------

/// What tests/replays/menu_flow.replay plays, with the settings keys that a replay cannot read.
TEST_F(GameRun, NewGameDeathPauseMenuAndContinueKeepTheProgressKeys) {
    // The live store stays the same throughout the scene changes, so this reference is valid for
    // the whole round.
    engine::SettingsStore& keys = s.settings();
    keys.setInt("Sound", 1);  // a switch the player set earlier, which New Game keeps
    ASSERT_TRUE(s.load("Menu"));
    s.step();
    EXPECT_FALSE(at("Canvas/Continue").activeSelf()) << "nothing to continue yet";

    tap("Canvas/NewGame");
    EXPECT_EQ(keys.getInt("Started"), 1);
    EXPECT_EQ(keys.getString("LastLevel"), "0");
    EXPECT_EQ(keys.getInt("Sound"), 1);
    ASSERT_TRUE(s.runUntil([&] { return s.engine().activeSceneName() == "0"; }, 2 * kSecond));
    s.step();
    EXPECT_EQ(world_fixture::objectsNamed(s.world(), "Transition"), 1) << "the level's copy of the cover gave way";

    // The title, then a run to the first gap.
    ASSERT_TRUE(s.runUntil([&] { return at("Screens/Title").activeSelf(); }, 3 * kSecond)) << "ACT 0 is shown";
    EXPECT_EQ(at("Screens/Title").getComponent<engine::HudText>()->text, "ACT 0");
    // On the black of the cover, in its own place above the glyph.
    const auto title = engine::placeOnScreen(at("Screens/Title"), s.engine().screen());
    const auto covered = engine::placeOnScreen(cover(), s.engine().screen());
    ASSERT_TRUE(title && covered);
    EXPECT_TRUE(cover().activeSelf());
    EXPECT_GT(title->canvas->sortingOrder, covered->canvas->sortingOrder);
    // The title is 1200 units wide on a layout 1080 high; on this 720-pixel screen that is 1200 *
    // 720 / 1080 = 800 pixels.
    EXPECT_NEAR(title->rect.width, 1200.0f * 720.0f / 1080.0f, 1.0f);
    // Screen y grows downwards, so the title's lower edge must lie above 360, the middle of 720.
    EXPECT_LT(title->rect.y + title->rect.height, 360.0f) << "in the upper half of the screen";
    ASSERT_TRUE(s.runUntil([&] { return !cover().activeSelf(); }, 8 * kSecond)) << "the title lifts the cover";
    s.hold(Key::Right);
    // Nobody presses pause here: the flag serves as the sign that the player has died.
    ASSERT_TRUE(s.runUntil([&] { return UIManager::IsPaused; }, 20 * kSecond)) << "the run ends in the first gap";
    s.release(Key::Right);
    // The reload keeps the scene name "0", so the name cannot reveal it. This reference turns
    // false when the old player is destroyed, which can.
    const engine::Ref<engine::GameObject> dying = s.find("Player");
    ASSERT_TRUE(s.runUntil([&] { return keys.getInt("Death") == 1; }, 8 * kSecond));
    EXPECT_TRUE(dying) << "the key is stored before the reload";
    // Both conditions are needed: the old player has to be gone and a new one found, or the wait
    // could end on the dying one.
    ASSERT_TRUE(s.runUntil([&] { return !dying && s.find("Player"); }, 3 * kSecond));
    s.step();
    EXPECT_EQ(keys.getInt("Death"), 0) << "the reloaded level took the flag";
    EXPECT_EQ(keys.getString("LastLevel"), "0") << "dying keeps the progress";
    EXPECT_FALSE(ui().isSequenceRunning("HieroglyphShowingEvent")) << "no title after a death";

    // Pause with Escape once the cover has lifted, and leave through the panel's Menu button.
    ASSERT_TRUE(s.runUntil([&] { return !cover().activeSelf(); }, 3 * kSecond));
    // Held for one frame and released before the next, which makes a single press.
    s.hold(Key::Escape);
    s.step();
    s.release(Key::Escape);
    s.step();
    ASSERT_TRUE(UIManager::IsPaused);
    tap("Screens/PausePanel/Panel/Menu");
    ASSERT_TRUE(s.runUntil([&] { return s.engine().activeSceneName() == "Menu"; }, 2 * kSecond));
    s.step();
    // The level was left while paused, so its time scale of 0 must not follow the player into the
    // menu.
    EXPECT_EQ(s.time().timeScale(), 1.0f);
    EXPECT_TRUE(at("Canvas/Continue").activeSelf());
    EXPECT_EQ(keys.getInt("Started"), 1);
    EXPECT_EQ(keys.getString("LastLevel"), "0");
    EXPECT_EQ(keys.getInt("Sound"), 1);

    // Continue once the returning cover has faded: level "0" again, with its title.
    ASSERT_TRUE(s.runUntil([&] { return !cover().activeSelf(); }, 3 * kSecond));
    tap("Canvas/Continue");
    ASSERT_TRUE(s.runUntil([&] { return s.engine().activeSceneName() == "0"; }, 2 * kSecond));
    // The title is back because the death flag was used up by the earlier reload; only a level
    // entered after a death goes without it.
    ASSERT_TRUE(s.runUntil([&] { return at("Screens/Title").activeSelf(); }, 3 * kSecond));
    EXPECT_EQ(keys.getInt("Death"), 0);
    EXPECT_EQ(keys.getString("LastLevel"), "0");
}

}  // namespace
