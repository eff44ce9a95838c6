// A jump held down through a landing waits out the landing's recovery, as the on-screen vertical
// axis does, whatever holds it: the keyboard's Up or Enter, a controller's A, its d-pad or its
// stick pushed up. A new press during the recovery still jumps at once, as the HUD's button does.
// Level "0" with the real player template, played through SDL's own event queue as a desktop
// window gets its keyboard and controllers.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/engine.h"
#include "game/player/player_movement.h"
#include "tests/game/player/player_fixture.h"
#include "tests/game/ui/world_fixture.h"
#include "tests/support/scenario.h"

namespace {

using testing_support::Scenario;

constexpr float kDt = 1.0f / 60.0f;
/// Whole frames of the landing's recovery: the least a held jump must wait after touching down.
const int kRecoveryFrames = static_cast<int>(std::floor(game::PlayerMovement::kLandingRecovery / kDt));

SDL_Event keyEvent(bool down, SDL_Scancode code) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    return e;
}

SDL_Event padButton(bool down, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = 4;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

SDL_Event stickUp(bool down) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 4;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    e.caxis.value = down ? -32768 : 0;  // SDL's stick y grows downwards
    return e;
}

struct JumpInput {
    const char* name;
    std::function<SDL_Event(bool down)> event;
};

void PrintTo(const JumpInput& input, std::ostream* os) { *os << input.name; }

const JumpInput kJumpInputs[] = {
    {"Up", [](bool down) { return keyEvent(down, SDL_SCANCODE_UP); }},
    {"Return", [](bool down) { return keyEvent(down, SDL_SCANCODE_RETURN); }},
    {"KeypadEnter", [](bool down) { return keyEvent(down, SDL_SCANCODE_KP_ENTER); }},
    {"PadA", [](bool down) { return padButton(down, SDL_CONTROLLER_BUTTON_A); }},
    {"PadUp", [](bool down) { return padButton(down, SDL_CONTROLLER_BUTTON_DPAD_UP); }},
    {"StickUp", stickUp},
};

class HeldJump : public ::testing::TestWithParam<JumpInput> {
protected:
    void SetUp() override {
        player_fixture::resetStatics();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Scenario::Options o;
        o.dt = kDt;
        o.platformSystems = true;
        o.liveInput = true;
        s = std::make_unique<Scenario>(o);
        ASSERT_TRUE(s->load("0"));
        s->runFor(0.5f);
        pm = world_fixture::at(s->world(), "Player").getComponent<game::PlayerMovement>();
        ASSERT_NE(pm, nullptr);
        ASSERT_TRUE(pm->canJump && pm->canMove && pm->isGrounded()) << "the player must start free on the ground";
    }
    void TearDown() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        player_fixture::resetStatics();
    }

    void push(bool down) {
        SDL_Event e = GetParam().event(down);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    /// Frames run until `condition` holds (tested before each frame), at most `maxSeconds`; -1 if never.
    int framesUntil(const std::function<bool()>& condition, float maxSeconds) {
        const int limit = static_cast<int>(std::lround(maxSeconds / kDt));
        for (int frames = 0; frames <= limit; ++frames) {
            if (condition()) return frames;
            s->step();
        }
        return -1;
    }
    /// Runs until a jump has started and come down again: canJump is back, canMove not yet.
    void jumpAndLand() {
        ASSERT_GE(framesUntil([&] { return !pm->canJump; }, 0.5f), 0) << "the input never jumped";
        ASSERT_GE(framesUntil([&] { return pm->canJump; }, 3.0f), 0) << "the jump never landed";
        ASSERT_FALSE(pm->canMove) << "a landing recovers before control comes back";
    }

    std::unique_ptr<Scenario> s;
    game::PlayerMovement* pm = nullptr;
};

TEST_P(HeldJump, WaitsOutTheLandingsRecoveryThenJumpsAgain) {
    push(true);
    jumpAndLand();
    const int wait = framesUntil([&] { return !pm->canJump; }, 1.0f);
    ASSERT_GE(wait, 0) << "still held, the input must jump again once control is back";
    EXPECT_GE(wait, kRecoveryFrames) << "a held jump went off " << wait << " frames after landing";
    EXPECT_LE(wait, kRecoveryFrames + 2) << "a held jump must go off as control comes back";
    push(false);
}

TEST_P(HeldJump, ANewPressDuringTheRecoveryJumpsAtOnce) {
    push(true);
    s->step();
    push(false);
    jumpAndLand();
    // Down and up between two frames: the game sees one frame's press.
    push(true);
    push(false);
    s->step();
    EXPECT_FALSE(pm->canJump) << "a press while recovering jumps, as the HUD's jump button may";
}

INSTANTIATE_TEST_SUITE_P(KeysAndControllers, HeldJump, ::testing::ValuesIn(kJumpInputs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
