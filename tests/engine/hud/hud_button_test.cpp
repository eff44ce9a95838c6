// Touches on the on-screen controls: several fingers at once, slides, hit areas, scaled buttons,
// and buttons that should hear nothing. Positions are those of scenes/Controls.json on a
// 1920 x 1080 screen.

#include <gtest/gtest.h>

#include <functional>

#include "engine/hud/hud_button.h"
#include "tests/engine/hud/hud_scene.h"

using namespace engine;
using hud_test::HudScene;
using hud_test::screen;
using Kind = PointerEvent::Kind;
using Heard = std::vector<std::string>;

namespace {

// Feeds pointer events to HUD buttons in the Controls scene and compares the full list of
// callbacks heard so far with an expected list, so a missing, extra or misplaced callback fails.
// queue() collects events for the next frame, which h.s.step() then runs, while send() gives one
// event a frame of its own; the difference matters, because a press and lift within one frame
// follow other rules than a press and lift in separate frames. Each case builds a new HudScene, so
// no held pointer or heard callback leaks into the next. Screen coordinates grow to the right and
// downwards.
constexpr Vec2 kLeft{190, 890};        // centre of Left (40, 740, 300 x 300)
constexpr Vec2 kLeftEdge{60, 760};     // inside Left, near its corner
constexpr Vec2 kBesideLeft{700, 890};  // on no button
constexpr Vec2 kJump{1780, 940};       // centre of Jump (1680, 840, 200 x 200), padding 50

}  // namespace

TEST(HudButtons, TwoPointersHoldTwoButtonsAndReleaseThemIndependently) {
    // Two fingers, and the mouse with a finger: each pointer is its own.
    const std::pair<int, int> pointers[] = {{0, 1}, {-1, 3}};
    // Pointer -1 is the mouse and numbers from 0 up are fingers. The second pair also leaves gaps
    // between the ids, so a button may not rely on them being consecutive.
    for (const auto& [a, b] : pointers) {
        SCOPED_TRACE(testing::Message() << "pointers " << a << " and " << b);
        HudScene h("Controls");
        ASSERT_TRUE(h.loaded);
        auto* left = h.get<HudButton>("HUD/Left");
        auto* jump = h.get<HudButton>("HUD/Jump");

        // Both presses are queued before the step so that they reach the buttons in the same
        // frame; the callbacks follow the order of the events.
        h.queue(Kind::Down, a, kLeft);
        h.queue(Kind::Down, b, kJump);
        h.s.step();
        EXPECT_EQ(h.heard(), (Heard{"left down", "jump down"}));
        EXPECT_TRUE(left->isPressed());
        EXPECT_TRUE(jump->isPressed());

        // The jump finger lifts; the d-pad finger keeps holding, even while it wanders on its button.
        h.queue(Kind::Move, a, kLeftEdge);
        h.queue(Kind::Up, b, kJump);
        h.s.step();
        EXPECT_EQ(h.heard(), (Heard{"left down", "jump down", "jump up", "jump click"}));
        EXPECT_TRUE(left->isPressed());
        EXPECT_FALSE(jump->isPressed());

        // The lift happens at the edge, where the finger wandered, and still clicks: what counts
        // is that it is on the button, not that it is where it went down.
        h.send(Kind::Up, a, kLeftEdge);
        EXPECT_EQ(h.heard(), (Heard{"left down", "jump down", "jump up", "jump click", "left up", "left click"}));
        EXPECT_FALSE(left->isPressed());
    }
}

TEST(HudButtons, TwoFingersOnOneButtonHoldItUntilTheLastLifts) {
    HudScene h("Controls");
    ASSERT_TRUE(h.loaded);
    h.queue(Kind::Down, 0, kLeft);
    // The button is already held, so the second finger adds no second "down".
    h.queue(Kind::Down, 1, kLeftEdge);
    h.s.step();
    EXPECT_EQ(h.heard(), (Heard{"left down"}));
    h.send(Kind::Up, 0, kLeft);
    // A click belongs to the finger that lifts, while "up" belongs to the button as a whole. The
    // first lift therefore clicks without an "up", and the second brings both.
    EXPECT_EQ(h.heard(), (Heard{"left down", "left click"}));
    EXPECT_TRUE(h.get<HudButton>("HUD/Left")->isPressed());
    h.send(Kind::Up, 1, kLeftEdge);
    EXPECT_EQ(h.heard(), (Heard{"left down", "left click", "left up", "left click"}));
}

// One finger on Left; each step is one frame, followed by everything heard so far.
TEST(HudButtons, ReleaseAndSlideRules) {
    struct Step {
        Kind kind;
        Vec2 at;
        // The complete list up to and including this step, not just what the step adds.
        Heard after;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Leaving the button ends the hold for good: the pointer gets neither a new press nor a click
    // by coming back, and a pointer that went down elsewhere cannot press by sliding on. In the
    // last case, a second press of the same pointer implies a lift that was not delivered, so "up"
    // comes before the new "down" but no click is granted for it.
    const Case cases[] = {
        {"lifting inside clicks",
         {{Kind::Down, kLeft, {"left down"}}, {Kind::Up, kLeft, {"left down", "left up", "left click"}}}},
        {"lifting outside does not click",
         {{Kind::Down, kLeft, {"left down"}}, {Kind::Up, kBesideLeft, {"left down", "left up"}}}},
        {"sliding within the button keeps holding",
         {{Kind::Down, kLeft, {"left down"}},
          {Kind::Move, kLeftEdge, {"left down"}},
          {Kind::Up, kLeftEdge, {"left down", "left up", "left click"}}}},
        {"sliding off lets go at once",
         {{Kind::Down, kLeft, {"left down"}},
          {Kind::Move, kBesideLeft, {"left down", "left up"}},
          {Kind::Up, kBesideLeft, {"left down", "left up"}}}},
        {"sliding off and back does not click",
         {{Kind::Down, kLeft, {"left down"}},
          {Kind::Move, kBesideLeft, {"left down", "left up"}},
          {Kind::Move, kLeft, {"left down", "left up"}},
          {Kind::Up, kLeft, {"left down", "left up"}}}},
        {"a cancelled touch lets go without a click",
         {{Kind::Down, kLeft, {"left down"}}, {Kind::Cancel, kLeft, {"left down", "left up"}}}},
        {"sliding onto a button does not press it",
         {{Kind::Down, kBesideLeft, {}}, {Kind::Move, kLeft, {}}, {Kind::Up, kLeft, {}}}},
        {"a lost lift is made up before the next press",
         {{Kind::Down, kLeft, {"left down"}},
          {Kind::Down, kLeft, {"left down", "left up", "left down"}},
          {Kind::Up, kLeft, {"left down", "left up", "left down", "left up", "left click"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HudScene h("Controls");
        ASSERT_TRUE(h.loaded);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            // A frame passes for each event, which makes a lift report "up" at once, ahead of
            // "click".
            h.send(c.steps[i].kind, 0, c.steps[i].at);
            EXPECT_EQ(h.heard(), c.steps[i].after) << "after step " << i;
        }
        // Every sequence ends in a lift or a cancel, so a button still pressed here would have
        // lost track of its pointer.
        EXPECT_FALSE(h.get<HudButton>("HUD/Left")->isPressed());
    }
}

// At full size the padded area of Jump runs from 1630 to 1930 across and from 790 to 1090 down, so
// 1635 hits and 1625 misses. The corner point (1635, 795) lies 45 pixels out on both axes, about
// 64 from the button's own corner, so it hits only because the padded area is a rectangle and not
// rounded. At half size the left edge is 840 and the padding 25, giving 815: 820 hits and 810
// misses. With unscaled padding the area would start at 790 and 810 would wrongly hit.
TEST(HudButtons, HitPaddingWidensTheHitAreaInReferencePixels) {
    struct Case {
        const char* name;
        Screen screen;
        Vec2 at;
        bool hits;
    };
    // Jump is (1680, 840, 200 x 200) with 50 of padding at 1920 x 1080; half of all that at 960 x 540.
    const Case cases[] = {
        {"on the button", screen(1920, 1080), kJump, true},
        {"in the padding left of it", screen(1920, 1080), {1640, 940}, true},
        {"in the padding's corner", screen(1920, 1080), {1635, 795}, true},
        {"just past the padding", screen(1920, 1080), {1625, 940}, false},
        {"in the scaled padding", screen(960, 540), {820, 470}, true},
        {"past the scaled padding", screen(960, 540), {810, 470}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HudScene h("Controls", c.screen);
        ASSERT_TRUE(h.loaded);
        h.send(Kind::Down, 0, c.at);
        h.send(Kind::Up, 0, c.at);
        // The misses expect an empty list, so a press that was wrongly taken shows up even if its
        // click is withheld.
        EXPECT_EQ(h.heard(), c.hits ? (Heard{"jump down", "jump up", "jump click"}) : Heard{});
    }
}

// The three ways of being off are separate switches: the object's active flag, the component's
// enabled flag and the button's own interactable flag. Each alone must be enough to keep a touch
// out.
TEST(HudButtons, ButtonsThatAreOffHearNothing) {
    struct Case {
        const char* name;
        Vec2 at;
    };
    const Case cases[] = {
        {"on an inactive object", {140, 300}},
        {"a switched-off component", {400, 300}},
        {"not interactable", {660, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HudScene h("Controls");
        ASSERT_TRUE(h.loaded);
        h.send(Kind::Down, 0, c.at);
        h.send(Kind::Up, 0, c.at);
        EXPECT_EQ(h.heard(), Heard{});
    }
}

// Only one target receives a press. At x = 1000 both buttons are under the pointer and the
// later-drawn one wins; at x = 800 only Under is there. With the shield up nothing is heard, so a
// blocking image takes the press even though it has no callback of its own.
TEST(HudButtons, TheTopmostTargetTakesThePointer) {
    struct Case {
        const char* name;
        bool shieldUp;  // a pointer-blocking backdrop drawn over every button
        Vec2 at;
        Heard heard;
    };
    // Under (760..1160) and Over (860..1260) overlap; Over is drawn later.
    const Case cases[] = {
        {"where both are, the later one", false, {1000, 540}, {"over down"}},
        {"where only the earlier one is", false, {800, 540}, {"under down"}},
        {"a blocking image above both", true, {1000, 540}, {}},
        {"a blocking image above the control", true, kLeft, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HudScene h("Controls");
        ASSERT_TRUE(h.loaded);
        // Shield starts out inactive, and the world's lookup by path skips inactive objects, so it
        // is reached through its parent's transform instead.
        if (c.shieldUp) h.object("HUD").transform().find("Shield")->gameObject().setActive(true);
        // Only the press is sent, so the expected lists hold a "down" at most.
        h.send(Kind::Down, 0, c.at);
        EXPECT_EQ(h.heard(), c.heard);
    }
}

TEST(HudButtons, AHeldButtonThatGoesAwayIsLetGo) {
    struct Case {
        const char* name;
        // Applied while the finger is down, between two frames.
        void (*change)(HudScene&);
        Heard heard;
    };
    const Case cases[] = {
        {"its object deactivated",
         [](HudScene& h) { h.object("HUD/Left").setActive(false); },
         {"left down", "left up"}},
        {"its component switched off",
         [](HudScene& h) { h.get<HudButton>("HUD/Left")->setEnabled(false); },
         {"left down", "left up"}},
        {"made not interactable",
         [](HudScene& h) { h.get<HudButton>("HUD/Left")->interactable = false; },
         {"left down", "left up"}},
        // Nobody is left to hear a release; the pointer just stops mattering.
        {"destroyed", [](HudScene& h) { h.s.engine().destroy(h.object("HUD/Left")); }, {"left down"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HudScene h("Controls");
        ASSERT_TRUE(h.loaded);
        h.send(Kind::Down, 0, kLeft);
        c.change(h);
        // The release may come inside the change itself or during this frame; the check after the
        // step accepts both.
        h.s.step();
        EXPECT_EQ(h.heard(), c.heard);
        // The pointer is still down as far as the input goes, so its lift does arrive, at the
        // place where the button was. By then it must no longer be tied to the button.
        h.send(Kind::Up, 0, kLeft);
        EXPECT_EQ(h.heard(), c.heard) << "the lift must not add a click";
    }
}

TEST(HudButtons, PausingTheAppLetsGoOfEveryHeldButton) {
    HudScene h("Controls");
    ASSERT_TRUE(h.loaded);
    h.queue(Kind::Down, 0, kLeft);
    h.queue(Kind::Down, 1, kJump);
    h.s.step();
    // No step follows before the check, so the releases have to come from this call itself. They
    // are "up" without "click", since the user did not lift.
    h.s.engine().setApplicationPaused(true);
    EXPECT_EQ(h.heard(), (Heard{"left down", "jump down", "left up", "jump up"}));
    h.s.engine().setApplicationPaused(false);
    // These lifts arrive after the app resumes, for pointers that were already let go, so the list
    // must not grow.
    h.queue(Kind::Up, 0, kLeft);
    h.queue(Kind::Up, 1, kJump);
    h.s.step();
    EXPECT_EQ(h.heard(), (Heard{"left down", "jump down", "left up", "jump up"}));
}

// A scaled button is touched where it is drawn. Left grows from its bottom-left corner to
// (40, 440, 600 x 600) when doubled; Jump from its bottom-right corner to (1480, 640, 400 x 400),
// its padding of 50 reference pixels growing to 100.
TEST(HudButtons, AScaledButtonIsTouchedWhereItIsDrawn) {
    struct Case {
        const char* name;
        const char* path;
        Vec3 scale;
        Vec2 at;
        Heard heard;
    };
    // The padding follows each axis by itself. With Jump scaled by (2, 1) its left edge is 1480
    // less 100, or 1380, and its top edge 840 less 50, or 790. So (1400, 800) hits and (1400, 760)
    // misses; with 100 of padding upwards as well, the area would start at 740 and the second
    // point would hit.
    const Heard left{"left down", "left up", "left click"}, jump{"jump down", "jump up", "jump click"};
    const Case cases[] = {
        {"doubled: on what it grew", "HUD/Left", {2, 2, 1}, {600, 460}, left},
        {"doubled: past its grown edge", "HUD/Left", {2, 2, 1}, {650, 460}, {}},
        {"halved: where it reached before", "HUD/Left", {0.5f, 0.5f, 1}, {300, 800}, {}},
        {"halved: on what is left", "HUD/Left", {0.5f, 0.5f, 1}, {100, 1000}, left},
        {"mirrored: by its size", "HUD/Left", {-2, 2, 1}, {600, 460}, left},
        {"scaled to nothing sideways", "HUD/Left", {0, 1, 1}, kLeft, {}},
        {"doubled: in the doubled padding", "HUD/Jump", {2, 2, 1}, {1400, 700}, jump},
        {"twice as wide: in the padding widened sideways", "HUD/Jump", {2, 1, 1}, {1400, 800}, jump},
        {"twice as wide: the padding above not widened", "HUD/Jump", {2, 1, 1}, {1400, 760}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HudScene h("Controls");
        ASSERT_TRUE(h.loaded);
        // The scale is set before the press, so the hit test has to use the transform's current
        // scale and not the layout from when the scene was loaded.
        h.object(c.path).transform().setLocalScale(c.scale);
        h.send(Kind::Down, 0, c.at);
        h.send(Kind::Up, 0, c.at);
        EXPECT_EQ(h.heard(), c.heard);
    }
}

TEST(HudButtons, AHeldButtonShrunkFromUnderTheFingerIsLetGoAtItsNextMove) {
    // At normal size the finger is outside the button; at zero size the button has no area left at
    // all, which also tests that the hit test copes with a scale that cannot be inverted.
    const Vec3 shrunk[] = {{1, 1, 1}, {0, 0, 1}};
    const Vec2 onGrown{600, 460};  // on Left only while it is doubled
    for (const Vec3& scale : shrunk) {
        SCOPED_TRACE(testing::Message() << "to " << scale.x);
        HudScene h("Controls");
        ASSERT_TRUE(h.loaded);
        h.object("HUD/Left").transform().setLocalScale({2, 2, 1});
        h.send(Kind::Down, 0, onGrown);
        h.object("HUD/Left").transform().setLocalScale(scale);
        // The finger has not moved, but the event makes the button test the position again, this
        // time against its shrunken area. It then counts as a slide-off.
        h.send(Kind::Move, 0, onGrown);
        EXPECT_EQ(h.heard(), (Heard{"left down", "left up"}));
        h.send(Kind::Up, 0, onGrown);
        EXPECT_EQ(h.heard(), (Heard{"left down", "left up"})) << "no click after the slide-off";
    }
}

// A pointer that goes down and up between two frames (a quick tap on a slow frame): the button is
// down for that frame, as Update reads it, and clicks at once; its hold ends at the next frame's input.
TEST(HudButtons, ATapBetweenTwoFramesHoldsTheButtonForOneFrame) {
    struct Event {
        Kind kind;
        int pointer;
        Vec2 at;
    };
    struct Case {
        const char* name;
        std::vector<Event> events;  ///< All delivered to one frame.
        // In a tap inside one frame the click comes before the "up", the reverse of a slower
        // press, because the "up" is held back until the next frame.
        Heard inFrame;              ///< Heard by the end of that frame.
        bool heldThrough;           ///< Left is still down at the end of that frame.
        // Runs after the first frame's checks and before the second frame, so a case can change
        // the button while the hold is still waiting to end.
        std::function<void(HudScene&)> between;
        Heard next;  ///< Heard by the end of the frame after.
    };
    const auto nothing = [](HudScene&) {};
    // Only a plain lift is held back. A move off the button or a cancel lets go within the frame,
    // while a lift beside the button, without a move before it, withholds the click but still
    // keeps the button down for the frame. A second press in the same frame finds the button still
    // down, so it adds no "down"; if that finger stays, it takes over the hold and no "up" follows
    // in the next frame.
    const Case cases[] = {
        {"a tap clicks at once and lets go in the next frame",
         {{Kind::Down, 0, kLeft}, {Kind::Up, 0, kLeft}},
         {"left down", "left click"},
         true,
         nothing,
         {"left down", "left click", "left up"}},
        {"the mouse's click too",
         {{Kind::Down, -1, kLeft}, {Kind::Up, -1, kLeftEdge}},
         {"left down", "left click"},
         true,
         nothing,
         {"left down", "left click", "left up"}},
        {"lifted beside it, no click",
         {{Kind::Down, 0, kLeft}, {Kind::Up, 0, kBesideLeft}},
         {"left down"},
         true,
         nothing,
         {"left down", "left up"}},
        {"slid off within the frame: let go at once",
         {{Kind::Down, 0, kLeft}, {Kind::Move, 0, kBesideLeft}, {Kind::Up, 0, kBesideLeft}},
         {"left down", "left up"},
         false,
         nothing,
         {"left down", "left up"}},
        {"cancelled: let go at once",
         {{Kind::Down, 0, kLeft}, {Kind::Cancel, 0, kLeft}},
         {"left down", "left up"},
         false,
         nothing,
         {"left down", "left up"}},
        {"two taps, two clicks",
         {{Kind::Down, 0, kLeft}, {Kind::Up, 0, kLeft}, {Kind::Down, 0, kLeft}, {Kind::Up, 0, kLeft}},
         {"left down", "left click", "left click"},
         true,
         nothing,
         {"left down", "left click", "left click", "left up"}},
        {"the same finger lands again and stays",
         {{Kind::Down, 0, kLeft}, {Kind::Up, 0, kLeft}, {Kind::Down, 0, kLeft}},
         {"left down", "left click"},
         true,
         nothing,
         {"left down", "left click"}},
        {"a button hidden in that frame is let go at the next",
         {{Kind::Down, 0, kLeft}, {Kind::Up, 0, kLeft}},
         {"left down", "left click"},
         true,
         [](HudScene& h) { h.object("HUD/Left").setActive(false); },
         {"left down", "left click", "left up"}},
        {"a tap beside it is nothing",
         {{Kind::Down, 0, kBesideLeft}, {Kind::Up, 0, kBesideLeft}},
         {},
         false,
         nothing,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HudScene h("Controls");
        ASSERT_TRUE(h.loaded);
        // Queued together and run by a single step; using send() here would spread the events over
        // several frames and test the ordinary rules instead.
        for (const Event& e : c.events) h.queue(e.kind, e.pointer, e.at);
        h.s.step();
        EXPECT_EQ(h.heard(), c.inFrame);
        // Game code that polls isPressed() once per frame would miss a quick tap if the button
        // were already released at this point.
        EXPECT_EQ(h.get<HudButton>("HUD/Left")->isPressed(), c.heldThrough);
        c.between(h);
        h.s.step();
        EXPECT_EQ(h.heard(), c.next);
    }
}

TEST(HudButtons, PausingTheAppLetsGoOfATapsHold) {
    HudScene h("Controls");
    ASSERT_TRUE(h.loaded);
    h.queue(Kind::Down, 0, kJump);
    h.queue(Kind::Up, 0, kJump);
    h.s.step();
    // The tap's finger has lifted, so no pointer is down any more; only the held-back "up" is
    // outstanding. Pausing must deliver it now and not leave it for a frame that may come much
    // later.
    h.s.engine().setApplicationPaused(true);
    EXPECT_EQ(h.heard(), (Heard{"jump down", "jump click", "jump up"}));
    EXPECT_FALSE(h.get<HudButton>("HUD/Jump")->isPressed());
    h.s.engine().setApplicationPaused(false);
    // The first frame after resuming is where the hold would normally have ended, so this step
    // shows that pausing also cleared the pending release.
    h.s.step();
    EXPECT_EQ(h.heard(), (Heard{"jump down", "jump click", "jump up"})) << "let go once";
}
