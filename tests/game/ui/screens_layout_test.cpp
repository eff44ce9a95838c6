// The level's HUD and the title screen on the game's own content, laid out on every screen shape
// from a 4:3 tablet to a 21:9 phone: the controls keep to their corners and clear of each other
// and of the middle of the play, the title's logotype clear of the switches, and the HP row and
// the stamina bar big enough to read on a phone held in landscape. Also the click of the pause
// panel's buttons, heard although the game is paused.

#include <gtest/gtest.h>

#include <algorithm>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/hud/hud_button.h"
#include "engine/hud/hud_layout.h"
#include "game/player/player_hp_manager.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_run.h"
#include "tests/game/ui/world_fixture.h"

namespace {

using engine::PointerEvent;
using engine::Rect;
using game::UIManager;

struct ScreenCase {
    const char* name;
    int width, height;
};

// 4:3 to 21:9, with the phone of the browser test (844 x 390, about 19.5:9).
const ScreenCase kScreens[] = {
    {"4:3 tablet", 1024, 768}, {"3:2", 1440, 960},          {"16:10", 1280, 800},
    {"16:9", 1280, 720},       {"phone 844x390", 844, 390}, {"21:9", 2520, 1080},
};

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The round buttons' drawn discs (the circles inscribed in their square rects) meet.
bool discsMeet(const Rect& a, const Rect& b) {
    const float dx = (a.x + a.width / 2) - (b.x + b.width / 2), dy = (a.y + a.height / 2) - (b.y + b.height / 2);
    const float reach = std::min(a.width, a.height) / 2 + std::min(b.width, b.height) / 2;
    return dx * dx + dy * dy < reach * reach;
}

bool inside(const Rect& r, float width, float height) {
    constexpr float eps = 0.01f;
    return r.x >= -eps && r.y >= -eps && r.x + r.width <= width + eps && r.y + r.height <= height + eps;
}

class ScreensLayout : public game_run::GameRun {
protected:
    void use(const ScreenCase& c) {
        engine::Screen& screen = s.engine().screen();
        screen.width = c.width;
        screen.height = c.height;
        screen.safeArea = {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
    }
    Rect rectOf(std::string_view path) {
        const auto placed = engine::placeOnScreen(at(path), s.engine().screen());
        EXPECT_TRUE(placed.has_value()) << path;
        return placed ? placed->rect : Rect{};
    }
    /// Where a thumb presses the button at `path`: its rect and the padding round it.
    Rect hitOf(std::string_view path) {
        const auto placed = engine::placeOnScreen(at(path), s.engine().screen());
        EXPECT_TRUE(placed.has_value()) << path;
        if (!placed) return {};
        return at(path).getComponent<engine::HudButton>()->hitArea(placed->rect, placed->axisScale);
    }
};

}  // namespace

TEST_F(ScreensLayout, TheLevelHudKeepsToItsCornersOnEveryShape) {
    ASSERT_TRUE(s.load("0"));
    s.step();
    const std::vector<std::string> left = {"HUD/DPad/Left", "HUD/DPad/Right"};
    const std::vector<std::string> right = {"HUD/Jump", "HUD/AttackSimpleSlot/AttackSimple",
                                            "HUD/AttackSpecialSlot/AttackSpecial", "HUD/GlideSlot/Glide"};
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(c.name);
        use(c);
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        std::vector<std::string> controls = left;
        controls.insert(controls.end(), right.begin(), right.end());
        controls.push_back("HUD/Pause");
        for (const std::string& p : controls) EXPECT_TRUE(inside(rectOf(p), w, h)) << p << " leaves the screen";
        EXPECT_TRUE(inside(rectOf("HUD/Stats"), w, h));
        // The thumbs' controls stay in the lower corners: the d-pad within the left third, the
        // action arc within the right third, none reaching above 40% of the height from the
        // bottom by more than the 16:9 layout does, which is the tallest.
        for (const std::string& p : left) EXPECT_LE(rectOf(p).x + rectOf(p).width, w * 0.34f) << p;
        for (const std::string& p : right) {
            EXPECT_GE(rectOf(p).x, w * 0.66f) << p << " reaches into the middle";
            EXPECT_GE(rectOf(p).y, h * 0.47f) << p << " climbs into the play";
        }
        // No two buttons drawn over each other (their paddings, for thumbs, may meet); the arc's
        // buttons are discs in square rects whose corners may cross.
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(discsMeet(rectOf(controls[i]), rectOf(controls[j])))
                    << controls[i] << " / " << controls[j];
        // The stats clear of the pause button and of the d-pad.
        EXPECT_FALSE(overlap(rectOf("HUD/Stats"), hitOf("HUD/Pause")));
        EXPECT_FALSE(overlap(rectOf("HUD/Stats"), hitOf("HUD/DPad/Left")));
    }
}

// The most points the row can hold (10) fit in the stats' rect, and on the phone a heart and the
// stamina bar are big enough to make out at arm's length.
TEST_F(ScreensLayout, HealthAndStaminaReadOnAPhone) {
    ASSERT_TRUE(s.load("0"));
    s.step();
    use({"phone", 844, 390});
    auto* hp = s.world().findObjectOfType<game::PlayerHPManager>();
    ASSERT_NE(hp, nullptr);
    while (hp->HP < game::PlayerHPManager::kMaxHP) hp->addHP();
    s.step();
    const engine::Transform& row = hp->panel->transform();
    ASSERT_EQ(row.childCount(), game::PlayerHPManager::kMaxHP);
    const Rect stats = rectOf("HUD/Stats");
    for (const engine::Transform* point : row.children()) {
        const auto placed = engine::placeOnScreen(point->gameObject(), s.engine().screen());
        ASSERT_TRUE(placed.has_value());
        EXPECT_GE(placed->rect.height, 26.0f) << "a heart of at least 26 pixels";
        EXPECT_LE(placed->rect.x + placed->rect.width, stats.x + stats.width + 0.01f) << "the tenth point fits";
    }
    const Rect first = engine::placeOnScreen(row.child(0).gameObject(), s.engine().screen())->rect;
    const Rect bar = rectOf("HUD/Stats/Bars/Stamina");
    EXPECT_GE(bar.height, 14.0f);
    EXPECT_GE(bar.width, 140.0f);
    EXPECT_GE(bar.y, first.y + first.height) << "the bar under the hearts";
    EXPECT_FALSE(overlap(rectOf("HUD/Stats/Bars/StaminaIcon"), bar));
}

TEST_F(ScreensLayout, TheTitleScreenKeepsItsLogotypeClearOnEveryShape) {
    s.settings().setInt("Started", 1);  // Continue shown: the fullest column
    ASSERT_TRUE(s.load("Menu"));
    s.step();
    ASSERT_TRUE(at("Canvas/Continue").activeSelf());
    const char* const buttons[] = {"Canvas/Continue", "Canvas/NewGame", "Canvas/Quit", "Canvas/SoundSwitch",
                                   "Canvas/MusicSwitch"};
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(c.name);
        use(c);
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        const Rect logo = rectOf("Canvas/Logo");
        EXPECT_TRUE(inside(logo, w, h));
        for (const char* b : buttons) {
            EXPECT_TRUE(inside(rectOf(b), w, h)) << b;
            EXPECT_FALSE(overlap(logo, hitOf(b))) << b << " runs into the logotype";
        }
        // A clear gap between the logotype and the switches: at least a switch's own padding.
        const Rect sound = rectOf("Canvas/SoundSwitch");
        EXPECT_GE(sound.x - (logo.x + logo.width), sound.width * 0.5f);
        for (std::size_t i = 0; i < std::size(buttons); ++i)
            for (std::size_t j = i + 1; j < std::size(buttons); ++j)
                EXPECT_FALSE(overlap(rectOf(buttons[i]), rectOf(buttons[j]))) << buttons[i] << " / " << buttons[j];
    }
}

// ---- the pause panel's click ------------------------------------------------------------------

struct ClickCase {
    const char* name;
    const char* button;
    int sound;  ///< "Sound": 0 on, 1 off.
    int clicks;
};
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class PausePanelClick : public game_run::GameRun, public ::testing::WithParamInterface<ClickCase> {};

// The thumb landing on a button of the open panel clicks at once, while the game is still paused
// (the game's other sounds are not heard then), and the button then does its work as before.
TEST_P(PausePanelClick, TheThumbLandingClicksWhileTheGameIsPaused) {
    const ClickCase& c = GetParam();
    s.settings().setInt("Sound", c.sound);
    ASSERT_TRUE(s.load("0"));
    s.step();
    UIManager* ui = s.world().findObjectOfType<UIManager>();
    ui->Pause(true);
    s.step();
    ASSERT_TRUE(UIManager::IsPaused);
    const int before = world_fixture::childrenNamed(at("AudioManager"), "click");
    const engine::Vec2 centre = centreOf(c.button);
    s.touch(PointerEvent::Kind::Down, 1, centre);
    s.step();
    EXPECT_TRUE(UIManager::IsPaused) << "pressed, not yet let go";
    EXPECT_EQ(world_fixture::childrenNamed(at("AudioManager"), "click") - before, c.clicks);
    s.touch(PointerEvent::Kind::Up, 1, centre);
    s.step();
    if (std::string_view(c.button).ends_with("Resume")) {
        EXPECT_FALSE(UIManager::IsPaused) << "Resume still resumes";
    } else {
        EXPECT_TRUE(ui->isSequenceRunning("LoadMenuEvent")) << "Menu still leaves for the menu";
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, PausePanelClick,
                         ::testing::Values(ClickCase{"Resume", "Screens/PausePanel/Panel/Resume", 0, 1},
                                           ClickCase{"Menu", "Screens/PausePanel/Panel/Menu", 0, 1},
                                           ClickCase{"ResumeWithTheSoundOff", "Screens/PausePanel/Panel/Resume", 1, 0},
                                           ClickCase{"MenuWithTheSoundOff", "Screens/PausePanel/Panel/Menu", 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });
