// The quick-time prompt of the game's own content (Prefabs/UI/QuickTimePrompt) as a player meets
// it in a level on a phone held in landscape, notch and home bar included: with the HUD hidden
// for the finish it still shows, big, inside the safe area and under the right thumb, and a
// finger, Enter or Space presses it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/hud/hud_button.h"
#include "engine/hud/hud_layout.h"
#include "game/bosses/boss_data.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_run.h"

namespace {

using engine::Key;
using engine::PointerEvent;

class QuickTimePrompt : public game_run::GameRun {
protected:
    QuickTimePrompt() : GameRun(844, 390) {}
    void SetUp() override {
        GameRun::SetUp();
        // The notch and the rounded corners on the sides, the home bar at the bottom.
        s.engine().screen().safeArea = {47, 0, 750, 369};
        ASSERT_TRUE(s.load("0"));
        s.step();
        boss = &s.world().createObject("Finisher").addComponent<game::BossData>();
        prompt = s.engine().instantiate("Prefabs/UI/QuickTimePrompt", {});
        ASSERT_NE(prompt, nullptr);
        prompt->setName("Prompt");
        at("Prompt/Button").getComponent<engine::HudButton>()->onClick = {boss, "setPress", {}};
        // As a finish has it: the HUD hidden, then the prompt shown.
        ui().SetAllUI(false);
        prompt->setActive(true);
        s.step();
    }
    game::UIManager& ui() { return *s.component<game::UIManager>("HUD"); }
    engine::Rect rectOf(std::string_view path) {
        auto placed = engine::placeOnScreen(at(path), s.engine().screen());
        EXPECT_TRUE(placed.has_value()) << path;
        return placed ? placed->rect : engine::Rect{};
    }

    game::BossData* boss = nullptr;
    engine::GameObject* prompt = nullptr;
};

TEST_F(QuickTimePrompt, ShowsWhileTheHudIsHiddenBigInsideTheSafeAreaUnderTheRightThumb) {
    EXPECT_FALSE(ui().isActive());
    EXPECT_TRUE(prompt->activeInHierarchy()) << "SetAllUI leaves it alone";
    const engine::Rect r = rectOf("Prompt/Button");
    const engine::ScreenRect safe = s.engine().screen().safeArea;
    EXPECT_GE(r.x, safe.x);
    EXPECT_GE(r.y, safe.y);
    EXPECT_LE(r.x + r.width, safe.x + safe.width);
    EXPECT_LE(r.y + r.height, safe.y + safe.height);
    // At least a fifth of the screen's height (about 2 cm on a phone) on each side.
    EXPECT_GE(r.width, 390 / 5.0f);
    EXPECT_GE(r.height, 390 / 5.0f);
    // On the right thumb's side and low: it covers where jump and the simple attack rest.
    ui().SetAllUI(true);
    s.step();
    for (const char* control : {"HUD/Jump", "HUD/AttackSimpleSlot/AttackSimple"}) {
        const engine::Rect c = rectOf(control);
        const float cx = c.x + c.width / 2, cy = c.y + c.height / 2;
        const bool under = cx > r.x && cx < r.x + r.width && cy > r.y - r.height / 2 && cy < r.y + r.height * 1.5f;
        EXPECT_TRUE(under) << control << " at " << cx << ", " << cy << "; prompt " << r.x << ", " << r.y << " "
                           << r.width << " x " << r.height;
    }
}

TEST_F(QuickTimePrompt, AFingerEnterOrSpacePressesItWithTheHudHidden) {
    const engine::Rect r = rectOf("Prompt/Button");
    const engine::Vec2 middle{r.x + r.width / 2, r.y + r.height / 2};
    struct Case {
        const char* name;
        std::function<void()> press;
    };
    const Case cases[] = {
        {"finger",
         [&] {
             s.touch(PointerEvent::Kind::Down, 1, middle);
             s.step();
             s.touch(PointerEvent::Kind::Up, 1, middle);
         }},
        {"Enter (a controller's A)", [&] { s.tap(Key::Enter); }},
        {"Space (a controller's X)", [&] { s.tap(Key::Space); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boss->pressed = false;
        c.press();
        s.step(3);
        EXPECT_TRUE(boss->pressed);
        EXPECT_FALSE(ui().isActive()) << "the HUD's keys did not bring it back";
    }
}

TEST_F(QuickTimePrompt, HiddenItTakesNoPress) {
    prompt->setActive(false);
    s.step();
    s.tap(Key::Enter);
    s.tap(Key::Space);
    s.step(3);
    EXPECT_FALSE(boss->pressed);
}

}  // namespace
