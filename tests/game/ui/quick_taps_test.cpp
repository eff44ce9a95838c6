// No press is lost: level "0" played through SDL's own event queue (as a desktop window gets its
// keyboard, controller and touch screen), where a key, a button or a finger that goes down and up
// between two frames acts exactly as one held for a frame, at 60, 30 and 10 frames a second. And
// what a press does shows in the very frame it arrived before.

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/hud/hud_button.h"
#include "engine/hud/hud_layout.h"
#include "engine/physics/rigidbody2d.h"
#include "game/player/player_combat.h"
#include "game/player/player_movement.h"
#include "game/ui/ui_manager.h"
#include "tests/game/player/player_fixture.h"
#include "tests/game/ui/world_fixture.h"
#include "tests/support/scenario.h"

namespace {

using engine::Key;
using testing_support::Scenario;

constexpr int kWidth = 1280, kHeight = 720;

SDL_Event keyEvent(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    return e;
}

/// A key's down and up.
std::pair<SDL_Event, SDL_Event> key(SDL_Scancode code) {
    return {keyEvent(SDL_KEYDOWN, code), keyEvent(SDL_KEYUP, code)};
}

SDL_Event padEvent(Uint32 type, int button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = 11;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

SDL_Event fingerEvent(Uint32 type, engine::Vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 5;
    e.tfinger.x = at.x / kWidth;
    e.tfinger.y = at.y / kHeight;
    return e;
}

/// A controller button's down and up.
std::pair<SDL_Event, SDL_Event> pad(int button) {
    return {padEvent(SDL_CONTROLLERBUTTONDOWN, button), padEvent(SDL_CONTROLLERBUTTONUP, button)};
}

void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

/// Level "0" with live SDL input at a given frame rate. One engine serves every case of a frame
/// rate: each starts from the level loaded afresh and settled on the ground.
class LiveLevel {
public:
    explicit LiveLevel(int fps) {
        player_fixture::resetStatics();
        Scenario::Options o;
        o.dt = 1.0f / static_cast<float>(fps);
        o.platformSystems = true;
        o.liveInput = true;
        s = std::make_unique<Scenario>(o);
        engine::Screen& screen = s->engine().screen();
        screen.width = kWidth;
        screen.height = kHeight;
        screen.safeArea = {0, 0, kWidth, kHeight};
    }
    ~LiveLevel() { player_fixture::resetStatics(); }

    /// The level as a player finds it, standing; false when it did not load.
    bool reload() {
        player_fixture::resetStatics();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        s->time().setTimeScale(1.0f);  // the last case may have paused
        if (!s->load("0")) return false;
        s->runFor(0.5f);
        return true;
    }

    engine::GameObject& player() { return world_fixture::at(s->world(), "Player"); }
    game::PlayerMovement& movement() { return *player().getComponent<game::PlayerMovement>(); }
    game::PlayerCombat& combat() { return *player().getComponent<game::PlayerCombat>(); }
    engine::Animator& animator() { return *player().getComponent<engine::Animator>(); }
    float speedX() { return player().getComponent<engine::Rigidbody2D>()->velocity().x; }
    engine::Vec2 centreOf(const char* path) {
        const auto placed = engine::placeOnScreen(world_fixture::at(s->world(), path), s->engine().screen());
        EXPECT_TRUE(placed && placed->visible()) << path << " is not on the screen";
        return placed ? engine::Vec2{placed->rect.x + placed->rect.width / 2, placed->rect.y + placed->rect.height / 2}
                      : engine::Vec2{};
    }

    std::unique_ptr<Scenario> s;
};

/// What the game does on a press, seen right after a frame.
using Effect = std::function<bool(LiveLevel&)>;

bool runsLeft(LiveLevel& l) { return l.speedX() < 0.0f; }
bool runsRight(LiveLevel& l) { return l.speedX() > 0.0f; }
bool jumps(LiveLevel& l) { return !l.movement().canJump && l.animator().getBool("Gliding") == false; }
bool glides(LiveLevel& l) { return l.animator().getBool("Gliding"); }
bool strikes(LiveLevel& l) { return l.combat().simpleAttackEventStarted; }
bool strikesSpecial(LiveLevel& l) { return l.combat().specialAttackEventStarted; }
bool pauses(LiveLevel&) { return game::UIManager::IsPaused; }

struct Press {
    const char* name;
    std::pair<SDL_Event, SDL_Event> downUp;
    Key key;  ///< The key the game reads.
    Effect effect;
};

const Press kPresses[] = {
    {"Left", key(SDL_SCANCODE_LEFT), Key::Left, runsLeft},
    {"Right", key(SDL_SCANCODE_RIGHT), Key::Right, runsRight},
    {"Up", key(SDL_SCANCODE_UP), Key::Up, jumps},
    {"Return", key(SDL_SCANCODE_RETURN), Key::Enter, jumps},
    {"Down", key(SDL_SCANCODE_DOWN), Key::Down, glides},
    {"Space", key(SDL_SCANCODE_SPACE), Key::Space, strikes},
    {"Backspace", key(SDL_SCANCODE_BACKSPACE), Key::Backspace, strikesSpecial},
    {"Escape", key(SDL_SCANCODE_ESCAPE), Key::Escape, pauses},
    {"PadLeft", pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT), Key::Left, runsLeft},
    {"PadRight", pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), Key::Right, runsRight},
    {"PadA", pad(SDL_CONTROLLER_BUTTON_A), Key::Enter, jumps},
    {"PadB", pad(SDL_CONTROLLER_BUTTON_B), Key::Down, glides},
    {"PadX", pad(SDL_CONTROLLER_BUTTON_X), Key::Space, strikes},
    {"PadY", pad(SDL_CONTROLLER_BUTTON_Y), Key::Backspace, strikesSpecial},
    {"PadStart", pad(SDL_CONTROLLER_BUTTON_START), Key::Escape, pauses},
};

std::string fpsName(const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "fps"; }

class QuickTaps : public ::testing::TestWithParam<int> {};

}  // namespace

// Every key and button the game reads, let go before the frame that reads it (a tap quicker than
// a frame) or only after it (a tap of one frame): the game sees it held and pressed in that frame
// and does what it does, and sees it let go in the next.
TEST_P(QuickTaps, ActInTheFrameTheyArriveBeforeAndAreLetGoInTheNext) {
    LiveLevel level(GetParam());
    const engine::Input& in = level.s->engine().input();
    for (const Press& press : kPresses) {
        for (const bool withinFrame : {true, false}) {
            SCOPED_TRACE(::testing::Message() << press.name << (withinFrame ? ", within a frame" : ", one frame"));
            ASSERT_TRUE(level.reload());
            ASSERT_FALSE(press.effect(level)) << "the player already did it before the press";
            push(press.downUp.first);
            if (withinFrame) push(press.downUp.second);
            level.s->step();
            EXPECT_TRUE(in.isHeld(press.key));
            EXPECT_TRUE(in.wasPressed(press.key));
            EXPECT_TRUE(press.effect(level)) << "the press did nothing in its frame";

            if (!withinFrame) push(press.downUp.second);
            level.s->step();
            EXPECT_FALSE(in.isHeld(press.key)) << "a tap is held for one frame only";
            EXPECT_TRUE(in.wasReleased(press.key));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, QuickTaps, ::testing::Values(60, 30, 10), fpsName);

namespace {

struct Touch {
    const char* button;  ///< Its path in the level.
    bool onDown;         ///< It acts as the finger lands (the d-pad); the others act on their click.
    Effect effect;
};

const Touch kTouches[] = {
    {"HUD/DPad/Left", true, runsLeft},
    {"HUD/DPad/Right", true, runsRight},
    {"HUD/Jump", false, jumps},
    {"HUD/AttackSimpleSlot/AttackSimple", false, strikes},
    {"HUD/AttackSpecialSlot/AttackSpecial", false, strikesSpecial},
    {"HUD/GlideSlot/Glide", false, glides},
    {"HUD/Pause", false, pauses},
};

class QuickTouches : public ::testing::TestWithParam<int> {};

}  // namespace

// A finger on each HUD button of the level that lands and lifts between two frames acts in the
// frame after, as the d-pad does for a finger that lands and the other buttons for one that lifts;
// its button is let go by the next frame.
TEST_P(QuickTouches, ActInTheFrameTheyArriveBefore) {
    LiveLevel level(GetParam());
    for (const Touch& touch : kTouches) {
        for (const bool withinFrame : {true, false}) {
            SCOPED_TRACE(::testing::Message() << touch.button << (withinFrame ? ", within a frame" : ", one frame"));
            ASSERT_TRUE(level.reload());
            level.s->call("HUD", "UIManager", "SetActiveAttackButtons");
            level.s->call("HUD", "UIManager", "SetActiveGlidingButton");
            ASSERT_FALSE(touch.effect(level));
            const engine::Vec2 at = level.centreOf(touch.button);

            push(fingerEvent(SDL_FINGERDOWN, at));
            if (withinFrame) push(fingerEvent(SDL_FINGERUP, at));
            level.s->step();
            if (!withinFrame && !touch.onDown) {
                EXPECT_FALSE(touch.effect(level)) << "a button that clicks waits for the lift";
                push(fingerEvent(SDL_FINGERUP, at));
                level.s->step();
                EXPECT_TRUE(touch.effect(level)) << "the lift did nothing in its frame";
            } else {
                EXPECT_TRUE(touch.effect(level)) << "the touch did nothing in its frame";
                if (!withinFrame) push(fingerEvent(SDL_FINGERUP, at));
                level.s->step();
            }
            const auto* button = world_fixture::at(level.s->world(), touch.button).getComponent<engine::HudButton>();
            EXPECT_FALSE(button->isPressed()) << "let go in the frame after";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, QuickTouches, ::testing::Values(60, 30, 10), fpsName);

// The d-pad reads as a hold: a finger that lands and lifts between two frames runs the player for
// exactly one frame, as long a run as a finger held for one frame gives.
TEST(QuickTouch, OnTheDPadRunsForOneFrameAsAOneFrameTouchDoes) {
    float moved[2] = {};
    LiveLevel level(30);
    for (const bool withinFrame : {false, true}) {
        SCOPED_TRACE(withinFrame ? "within a frame" : "one frame");
        ASSERT_TRUE(level.reload());
        const engine::Vec2 at = level.centreOf("HUD/DPad/Right");
        const float startX = level.player().transform().position().x;
        push(fingerEvent(SDL_FINGERDOWN, at));
        if (withinFrame) push(fingerEvent(SDL_FINGERUP, at));
        level.s->step();
        if (!withinFrame) push(fingerEvent(SDL_FINGERUP, at));
        level.s->runFor(1.0f);
        EXPECT_EQ(level.speedX(), 0.0f) << "the run stopped";
        moved[withinFrame] = level.player().transform().position().x - startX;
    }
    EXPECT_GT(moved[0], 0.0f);
    EXPECT_FLOAT_EQ(moved[1], moved[0]);
}

// From the event to what it does, counted in frames: a key pressed just before a frame moves the
// player, or changes its animation, in that very frame (one frame run, no frame of delay).
TEST(InputLatency, APressActsInTheFirstFrameAfterIt) {
    const struct {
        const char* name;
        SDL_Scancode key;
        std::function<bool(LiveLevel&, const std::string& stateBefore)> acted;
    } cases[] = {
        {"Right: the body's velocity", SDL_SCANCODE_RIGHT,
         [](LiveLevel& l, const std::string&) { return runsRight(l); }},
        {"Up: the animator's state", SDL_SCANCODE_UP,
         [](LiveLevel& l, const std::string& before) { return l.animator().currentStateName() != before; }},
        {"Space: the animator's state", SDL_SCANCODE_SPACE,
         [](LiveLevel& l, const std::string& before) { return l.animator().currentStateName() != before; }},
    };
    for (const int fps : {60, 30, 10}) {
        LiveLevel level(fps);
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << " at " << fps << " fps");
            ASSERT_TRUE(level.reload());
            const std::string before = level.animator().currentStateName();
            push(keyEvent(SDL_KEYDOWN, c.key));
            int frames = 0;
            while (frames < 10 && !c.acted(level, before)) {
                level.s->step();
                ++frames;
            }
            EXPECT_EQ(frames, 1) << "frames run from the event until the player changed";
            push(keyEvent(SDL_KEYUP, c.key));  // the next case starts with nothing held
            level.s->step();
        }
    }
}
