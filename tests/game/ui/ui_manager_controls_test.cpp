// The HUD's controls: the d-pad and the action buttons drive the player, the whole HUD is shown
// and hidden at once, buttons unlock, and a rewind makes every handler deaf.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/hud/hud_button.h"
#include "engine/hud/hud_image.h"
#include "game/audio/audio_manager.h"
#include "game/player/player_movement.h"
#include "game/rewind/rewind_controller.h"
#include "game/ui/ui_manager.h"
#include "tests/game/ui/world_fixture.h"

using game::PlayerMovement;
using game::UIManager;
using world_fixture::at;

namespace {

// Calls the UIManager's handlers on a loaded HUD scene and reads the outcome from the player's
// movement (axis, hold, jump) and from the alphas of the d-pad images. The handlers change the
// player within the call, while the fades need frames, so the tests step the scenario before they
// look at a finished fade. Rewind state is static and shared with the handlers, so the statics are
// reset before and after each test.
class HudControls : public ::testing::Test {
protected:
    void SetUp() override {
        world_fixture::resetStatics();
        ASSERT_TRUE(s.load("Hud"));
        s.step();
        ui = s.component<UIManager>("Interface/HUD");
        pm = s.component<PlayerMovement>("Player");
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(pm, nullptr);
        s.world().findObjectOfType<game::AudioManager>()->Rewind = world_fixture::clip("Rewind", 0.5);
    }
    void TearDown() override { world_fixture::resetStatics(); }

    /// The alpha of a d-pad image ("Left", "Right"), also while the HUD is hidden.
    float alphaOf(std::string_view button) {
        return ui->DPad->transform().find(button)->gameObject().getComponent<engine::HudImage>()->color.a;
    }
    // Each child's own flag, in child order, which is the order ShowHideCase::before uses.
    std::vector<bool> hudChildrenActive() {
        std::vector<bool> out;
        for (const engine::Transform* c : ui->transform().children()) out.push_back(c->gameObject().activeSelf());
        return out;
    }

    testing_support::Scenario s{world_fixture::options()};
    UIManager* ui = nullptr;
    PlayerMovement* pm = nullptr;
};

struct DPadCase {
    const char* image;  ///< The button, and the name of its image under the d-pad.
    float axis;
};
void PrintTo(const DPadCase& c, std::ostream* os) { *os << c.image; }

class HudDPad : public HudControls, public ::testing::WithParamInterface<DPadCase> {
protected:
    // The sign of the expected axis picks the handler: -1 goes to the left one, 1 to the right
    // one.
    void button(bool pressed) {
        if (GetParam().axis < 0) ui->leftDPadEvent(pressed);
        else ui->rightDPadEvent(pressed);
    }
};

}  // namespace

TEST_P(HudDPad, PressSteersAndFadesOutReleaseStopsAndFadesBack) {
    const DPadCase& c = GetParam();
    button(true);
    // Checked before any step: the player must be steered by the call itself, not by the fade.
    EXPECT_EQ(pm->h_axis, c.axis);
    EXPECT_TRUE(pm->pressed);
    // The first frame's step is taken at once.
    EXPECT_NEAR(alphaOf(c.image), UIManager::kDPadReleasedAlpha, 0.02f) << "a press starts from the released look";
    s.step(20);
    // Bounds on both sides, so that neither a jump to 0 nor a stalled fade passes. After 20 more
    // steps the comparison is exact, so a fade that overshoots or only comes near its target
    // fails.
    EXPECT_LT(alphaOf(c.image), 0.4f);
    EXPECT_GT(alphaOf(c.image), 0.1f) << "one alpha unit per second, not at once";
    s.step(20);
    EXPECT_EQ(alphaOf(c.image), 0.0f) << "the fade lands exactly on its target";

    button(false);
    EXPECT_EQ(pm->h_axis, 0.0f);
    EXPECT_FALSE(pm->pressed);
    EXPECT_NEAR(alphaOf(c.image), 0.0f, 0.02f);
    s.step(40);
    // A released button settles at kDPadReleasedAlpha. An untouched pad, or one just shown by
    // SetAllUI, is held to kDPadRestAlpha instead.
    EXPECT_FLOAT_EQ(alphaOf(c.image), UIManager::kDPadReleasedAlpha);
}

INSTANTIATE_TEST_SUITE_P(Buttons, HudDPad, ::testing::Values(DPadCase{"Left", -1.0f}, DPadCase{"Right", 1.0f}),
                         [](const auto& info) { return std::string(info.param.image); });

// The release does not ask which button is still down: left sets -1, then the right button's
// release writes 0.
TEST_F(HudControls, ReleasingEitherButtonZeroesTheAxis) {
    ui->leftDPadEvent(true);
    ui->rightDPadEvent(false);
    EXPECT_EQ(pm->h_axis, 0.0f) << "even with the left button still held";
}

TEST_F(HudControls, TheDPadButtonsReachTheHandlersWithTheirState) {
    // Goes through the events bound to the button in the scene, so it also covers the wiring that
    // the direct handler calls bypass.
    const auto* left = at(s.world(), "Interface/HUD/DPad/Left").getComponent<engine::HudButton>();
    ASSERT_TRUE(left->onPointerDown.invoke());
    EXPECT_EQ(pm->h_axis, -1.0f);
    EXPECT_TRUE(pm->pressed);
    ASSERT_TRUE(left->onPointerUp.invoke());
    EXPECT_FALSE(pm->pressed);
}

TEST_F(HudControls, StartFindsThePlayerAndShowsTheOverlay) {
    EXPECT_EQ(ui->Player.get(), s.find("Player"));
    EXPECT_TRUE(at(s.world(), "Interface/Overlay").activeSelf());
}

TEST_F(HudControls, ARewindMakesTheHandlersDeafAndALaterReleaseStillWorks) {
    game::RewindController* rewind = game::RewindController::Instance();
    ASSERT_NE(rewind, nullptr);
    rewind->StartRewind();
    ASSERT_TRUE(game::RewindController::IsRewind());

    // Unhindered, these two calls would set the axis to -1 and clear canJump, as the other checks
    // show. No step runs between StartRewind and StopRewind, so the rewind cannot end by itself in
    // between.
    ui->leftDPadEvent(true);
    ui->jump();
    EXPECT_EQ(pm->h_axis, 0.0f);
    EXPECT_FALSE(pm->pressed);
    EXPECT_TRUE(pm->canJump) << "no jump during a rewind";
    EXPECT_FLOAT_EQ(alphaOf("Left"), UIManager::kDPadRestAlpha) << "no fade either";

    rewind->StopRewind();
    // Gives the release something to clear; with the axis already at 0 the next check would pass
    // even if the handler did nothing.
    pm->h_axis = -1.0f;  // as the keyboard or a script may have left it
    ui->leftDPadEvent(false);
    EXPECT_EQ(pm->h_axis, 0.0f);
    // The pad was still at its rest alpha, so a value near 0 shows that the release sets its
    // starting point itself.
    EXPECT_NEAR(alphaOf("Left"), 0.0f, 0.02f) << "the release fade starts from 0";
    ui->jump();
    EXPECT_FALSE(pm->canJump) << "the jump button works again";
}

TEST_F(HudControls, ARewindHidesTheHudAndFreezesTimeWhileItsHistoryIsPlayed) {
    game::RewindController* rewind = game::RewindController::Instance();
    rewind->StartRec();
    // Half a second of history: the rewind must still run after 0.4 s and be over after 0.6 s. The
    // time scale is 0 meanwhile, so the playback has to advance on real time.
    s.runFor(0.5f);
    rewind->StartRewind();
    EXPECT_EQ(s.time().timeScale(), 0.0f);
    EXPECT_TRUE(rewind->rewindScreen->activeSelf());
    EXPECT_FALSE(ui->isActive());
    EXPECT_FALSE(rewind->isRecord);

    s.runFor(0.4f);
    EXPECT_TRUE(game::RewindController::IsRewind()) << "half a second recorded plays for half a second";
    s.runFor(0.2f);
    EXPECT_FALSE(game::RewindController::IsRewind());
    EXPECT_EQ(s.time().timeScale(), 1.0f);
    EXPECT_FALSE(rewind->rewindScreen->activeSelf());
    EXPECT_TRUE(ui->isActive()) << "the HUD comes back when the playback ends";
    EXPECT_FALSE(rewind->isRecord) << "recording resumes only when switched on again";
}

// `value` is what SetAllUI gets and also what the children and isActive() must report afterwards.
struct ShowHideCase {
    const char* name;
    bool value;
    std::vector<bool> before;  ///< DPad, Jump, PauseButton
};
static void PrintTo(const ShowHideCase& c, std::ostream* os) { *os << c.name; }

class HudShowHide : public HudControls, public ::testing::WithParamInterface<ShowHideCase> {};

TEST_P(HudShowHide, SetsEveryDirectChildWhateverItWas) {
    const ShowHideCase& c = GetParam();
    for (int i = 0; i < 3; ++i) ui->transform().child(i).gameObject().setActive(c.before[static_cast<std::size_t>(i)]);
    // Puts the pad in its pressed look and the player in a hold, and the 40 steps let the fade
    // reach 0. Otherwise the checks below could not tell a reset from a state that never changed.
    // The handler is called directly, so it works even where the case has switched the d-pad off.
    ui->leftDPadEvent(true);
    s.step(40);
    ui->SetAllUI(c.value);
    // Comparing with a vector of three also pins the number of direct children.
    EXPECT_EQ(hudChildrenActive(), std::vector<bool>(3, c.value));
    EXPECT_EQ(ui->isActive(), c.value);
    if (c.value) {
        EXPECT_FLOAT_EQ(alphaOf("Left"), UIManager::kDPadRestAlpha);
        EXPECT_FLOAT_EQ(alphaOf("Right"), UIManager::kDPadRestAlpha);
        EXPECT_TRUE(pm->pressed) << "showing leaves the player's hold alone";
    } else {
        EXPECT_FALSE(pm->pressed) << "hiding takes the d-pad's hold off the player";
        EXPECT_EQ(pm->h_axis, -1.0f) << "the keyboard rewrites the axis on the next frame, not the HUD";
        EXPECT_EQ(alphaOf("Left"), 0.0f) << "the pressed look stays";
    }
    EXPECT_FALSE(at(s.world(), "Interface/Unlockable/Attack0").activeSelf()) << "only direct children";
}

INSTANTIATE_TEST_SUITE_P(Values, HudShowHide,
                         ::testing::Values(ShowHideCase{"ShowFromMixed", true, {false, true, false}},
                                           ShowHideCase{"ShowFromHidden", true, {false, false, false}},
                                           ShowHideCase{"HideFromMixed", false, {true, false, true}},
                                           ShowHideCase{"HideFromShown", false, {true, true, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudControls, UnlockingShowsTheButtonsOnceAndForAll) {
    ui->SetActiveAttackButtons();
    // The second call must not switch the buttons off again, as a toggle would. Gliding is checked
    // before its own unlock, to show that the two unlocks are independent.
    ui->SetActiveAttackButtons();
    EXPECT_TRUE(ui->ActiveAttacks);
    EXPECT_TRUE(at(s.world(), "Interface/Unlockable/Attack0").activeSelf());
    EXPECT_TRUE(at(s.world(), "Interface/Unlockable/Attack1").activeSelf());
    EXPECT_FALSE(ui->ActiveGliding);
    EXPECT_FALSE(at(s.world(), "Interface/Unlockable/Glide").activeSelf());

    ui->SetActiveGlidingButton();
    EXPECT_TRUE(ui->ActiveGliding);
    EXPECT_TRUE(at(s.world(), "Interface/Unlockable/Glide").activeSelf());
}
