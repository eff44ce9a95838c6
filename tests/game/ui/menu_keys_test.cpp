// The title screen and the pause panel with keys alone, as a keyboard or a controller plays them
// (a controller's d-pad and A arrive as the arrows and Enter): the round from New Game into level
// "0", the pause panel's Menu button and Continue back in; and Enter, the controller's A, jumping
// in play without jumping out of the panel that it closes.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/hud/hud_button.h"
#include "engine/hud/hud_navigation.h"
#include "game/ui/transition_controller.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_run.h"
#include "tests/game/ui/world_fixture.h"

namespace {

using engine::Key;
using game::TransitionController;
using game::UIManager;
using game_run::kSecond;

class Keys : public game_run::GameRun {
protected:
    /// The key down for a frame and up again.
    void press(Key key) {
        s.hold(key);
        s.step();
        s.release(key);
        s.step();
    }
    /// The name of the button the navigation on `screen` has the focus on, or "" while hidden.
    std::string focusOn(std::string_view screen) {
        const engine::HudButton* b = at(screen).getComponent<engine::HudNavigation>()->focused();
        return b ? b->gameObject().name() : "";
    }
    /// The paths of the buttons under `screen` whose focus is shown.
    std::vector<std::string> focusShown(std::string_view screen) {
        std::vector<std::string> out;
        const auto walk = [&](const auto& self, engine::GameObject& object) -> void {
            if (engine::Transform* mark = object.transform().find("Focus");
                mark && mark->gameObject().activeInHierarchy())
                out.push_back(object.path());
            for (engine::Transform* child : object.transform().children()) self(self, child->gameObject());
        };
        walk(walk, at(screen));
        return out;
    }
    bool coverUp() { return TransitionController::Instance->AnimatedTransition->activeSelf(); }
    float playerY() { return at("Player").transform().position().y; }
};

TEST_F(Keys, AloneTheyStartANewGameLeaveThroughThePausePanelAndContinue) {
    ASSERT_TRUE(s.load("Menu"));
    s.step();
    ASSERT_TRUE(s.runUntil([&] { return !coverUp(); }, 3 * kSecond));
    EXPECT_FALSE(at("Canvas/Continue").activeSelf());
    EXPECT_EQ(focusShown("Canvas"), std::vector<std::string>{}) << "no focus before a key";

    press(Key::Down);
    EXPECT_EQ(focusOn("Canvas"), "NewGame") << "Continue is hidden: the focus starts below its place";
    EXPECT_EQ(focusShown("Canvas"), std::vector<std::string>{"Canvas/NewGame"});
    s.hold(Key::Enter);
    s.step();
    EXPECT_EQ(world_fixture::childrenNamed(at("AudioManager"), "click"), 1) << "the press clicks as a thumb does";
    s.release(Key::Enter);
    ASSERT_TRUE(s.runUntil([&] { return s.engine().activeSceneName() == "0"; }, 2 * kSecond));
    EXPECT_EQ(s.settings().getString("LastLevel"), "0");

    ASSERT_TRUE(s.runUntil([&] { return !coverUp(); }, 10 * kSecond)) << "the title lifts the cover";
    press(Key::Escape);
    ASSERT_TRUE(UIManager::IsPaused);
    EXPECT_EQ(focusShown("Screens/PausePanel"), std::vector<std::string>{}) << "no focus before a key";
    press(Key::Down);
    EXPECT_EQ(focusOn("Screens/PausePanel"), "Resume");
    press(Key::Down);
    EXPECT_EQ(focusOn("Screens/PausePanel"), "Menu");
    EXPECT_EQ(focusShown("Screens/PausePanel"), std::vector<std::string>{"Screens/PausePanel/Panel/Menu"});
    press(Key::Enter);
    ASSERT_TRUE(s.runUntil([&] { return s.engine().activeSceneName() == "Menu"; }, 2 * kSecond));
    s.step();

    ASSERT_TRUE(at("Canvas/Continue").activeSelf()) << "the started game is offered";
    ASSERT_TRUE(s.runUntil([&] { return !coverUp(); }, 3 * kSecond));
    press(Key::Up);
    EXPECT_EQ(focusOn("Canvas"), "Continue");
    press(Key::Enter);
    ASSERT_TRUE(s.runUntil([&] { return s.engine().activeSceneName() == "0"; }, 2 * kSecond));
}

TEST_F(Keys, EnterJumpsInPlayAndClosesThePausePanelWithoutAJump) {
    s.settings().setInt("Music", 1);
    ASSERT_TRUE(s.load("0"));
    s.step();
    const float groundY = playerY();
    s.hold(Key::Enter);
    s.runFor(0.3f);
    s.release(Key::Enter);
    s.step();
    EXPECT_GT(playerY(), groundY + 1.0f) << "Enter (a controller's A) jumps as Up does";
    s.runFor(1.5f);
    ASSERT_NEAR(playerY(), groundY, 0.05f);

    press(Key::Escape);
    ASSERT_TRUE(UIManager::IsPaused);
    s.hold(Key::Enter);  // no focus shown yet: Enter shows it on Resume and presses that at once
    s.runFor(0.3f);
    EXPECT_EQ(focusOn("Screens/PausePanel"), "Resume");
    EXPECT_TRUE(UIManager::IsPaused) << "Resume waits for the key to lift, as for a finger";
    EXPECT_NEAR(playerY(), groundY, 0.05f) << "no jump under the panel";
    s.release(Key::Enter);
    s.step();
    EXPECT_FALSE(UIManager::IsPaused);
    s.runFor(0.3f);
    EXPECT_NEAR(playerY(), groundY, 0.05f) << "the key that resumed is not a jump";
}

// The first key on the title screen starts: Enter, Space or a controller's A presses the default
// button at once (New Game, or Continue where there is a game to continue), also when it is let go
// again before the frame that reads it.
struct TitleCase {
    const char* name;
    Key key;
    bool withinAFrame;
    const char* lastLevel;  ///< A started game to continue, or nullptr on a fresh install.
    const char* focus;
    const char* scene;  ///< What the press loads.
};
void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class TitleKeys : public Keys, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleKeys, OneKeyPressesTheDefaultButton) {
    const TitleCase& c = GetParam();
    if (c.lastLevel) {
        s.settings().setInt("Started", 1);
        s.settings().setString("LastLevel", c.lastLevel);
    }
    ASSERT_TRUE(s.load("Menu"));
    s.step();
    ASSERT_TRUE(s.runUntil([&] { return !coverUp(); }, 3 * kSecond));
    if (c.withinAFrame) {
        s.tap(c.key);
        s.step();
    } else {
        press(c.key);
    }
    EXPECT_EQ(focusOn("Canvas"), c.focus) << "the focus shows where the key pressed";
    ASSERT_TRUE(s.runUntil([&] { return s.engine().activeSceneName() == c.scene; }, 2 * kSecond))
        << "one key was enough";
}

INSTANTIATE_TEST_SUITE_P(
    TitleScreen, TitleKeys,
    ::testing::Values(TitleCase{"EnterOnAFreshInstall", Key::Enter, false, nullptr, "NewGame", "0"},
                      TitleCase{"SpaceOnAFreshInstall", Key::Space, false, nullptr, "NewGame", "0"},
                      TitleCase{"EnterTappedWithinAFrame", Key::Enter, true, nullptr, "NewGame", "0"},
                      TitleCase{"EnterWithAGameToContinue", Key::Enter, false, "1", "Continue", "1"},
                      TitleCase{"SpaceTappedWithinAFrameWithAGameToContinue", Key::Space, true, "1", "Continue", "1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keys, DownThenEnterWithinOneFrameOnThePausePanelPressesMenu) {
    s.settings().setInt("Music", 1);
    ASSERT_TRUE(s.load("0"));
    s.step();
    press(Key::Escape);
    ASSERT_TRUE(UIManager::IsPaused);
    press(Key::Down);
    ASSERT_EQ(focusOn("Screens/PausePanel"), "Resume");
    s.tap(Key::Down);
    s.tap(Key::Enter);
    s.step();
    EXPECT_EQ(focusOn("Screens/PausePanel"), "Menu") << "the focus moved first";
    ASSERT_TRUE(s.runUntil([&] { return s.engine().activeSceneName() == "Menu"; }, 2 * kSecond))
        << "then Enter pressed the button it moved to";
}

}  // namespace
