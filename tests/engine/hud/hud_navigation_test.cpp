// The keyboard's focus on a screen of buttons (scenes/Grid.json of the hud_navigation fixture):
// where it first shows, how the arrows move it, how Enter and Space press through the button's
// own hold and release, and what happens to it when pointers, the app or the buttons get in the way.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/hud/hud_button.h"
#include "engine/hud/hud_layout.h"
#include "engine/hud/hud_navigation.h"
#include "engine/hud/hud_system.h"
#include "engine/platform/replay_file.h"
#include "tests/support/probe.h"
#include "tests/support/scenario.h"

using namespace engine;
using Heard = std::vector<std::string>;
using Names = std::vector<std::string>;

namespace {

// Loads the hud_navigation content without the game's own components and registers the probes
// instead, because heard() reads the Probe on the scene's "Game" object.
testing_support::Scenario::Options fixture() {
    testing_support::Scenario::Options o;
    o.content = TEST_FIXTURES_DIR "/hud_navigation";
    o.gameComponents = false;
    o.extraComponents = testing_support::registerProbes;
    return o;
}

constexpr Vec2 kBlank{100, 100};  // on no button

// Public: the tables' steps reach into it.
class Navigation : public ::testing::Test {
public:
    using Kind = PointerEvent::Kind;

    // The screen is fixed before any scene loads, so the buttons land in the same places on each
    // run; kBlank counts on that. The safe area covers the whole screen, and the HUD system is
    // added once per test, while open() may reload the scene under it several times.
    Navigation() {
        Screen& screen = s.engine().screen();
        screen.width = 1920;
        screen.height = 1080;
        screen.safeArea = {0, 0, 1920, 1080};
        s.engine().addSystem(std::make_unique<HudSystem>(s.engine()));
    }
    // A test without a table finds the grid already loaded; the table tests call open() again for
    // each case, which also empties what heard() returns.
    void SetUp() override { open(); }

    /// The grid, loaded afresh (each case of a table starts here).
    void open() {
        ASSERT_TRUE(s.load("Grid"));
        s.step();
        // Both pointers belong to the scene just loaded, so they are fetched again on every
        // open(). A pointer or button reference kept from before the call must not be used after
        // it.
        grid = s.find("Grid");
        ASSERT_NE(grid, nullptr);
        nav = grid->getComponent<HudNavigation>();
        ASSERT_NE(nav, nullptr);
    }

    /// The key down for a frame and up again.
    void press(Key key) {
        // Two frames pass: the first sees the key go down, the second sees it lifted. As the click
        // comes with the release, a whole "down, up, click" has been heard by the time this
        // returns.
        s.hold(key);
        s.step();
        s.release(key);
        s.step();
    }
    // Gives each key two frames of its own, unlike the tests that call s.tap() several times
    // before one step to pack the keys into a single frame.
    void pressAll(const std::vector<Key>& keys) {
        for (Key k : keys) press(k);
    }
    /// The grid's button `name`, shown or not.
    GameObject& button(const std::string& name) {
        // Searches below the grid's transform, which reaches children that are switched off too;
        // tests need that to switch "C" or "Cover" back on.
        Transform* t = grid->transform().find(name);
        // A misspelt name ends the test with a message that holds the name, rather than with a
        // null dereference.
        if (!t) throw std::runtime_error("no button " + name);
        return t->gameObject();
    }
    // The child must carry a HudButton, as the result is dereferenced unchecked.
    HudButton& hudButton(const std::string& name) { return *button(name).getComponent<HudButton>(); }
    // Sends one half of a tap and runs a frame for it: a full tap takes two calls, Kind::Down and
    // then Kind::Up at the same point.
    void tap(Vec2 at, Kind kind) {
        s.touch(kind, 0, at);
        s.step();
    }
    Vec2 centreOf(const std::string& name) {
        // Asks the HUD's own layout for the rect, so the tests hold no coordinates of the buttons.
        // An element without a place on the screen yields a default Vec2.
        const auto placed = placeOnScreen(button(name), s.engine().screen());
        return placed ? Vec2{placed->rect.x + placed->rect.width / 2, placed->rect.y + placed->rect.height / 2}
                      : Vec2{};
    }

    /// The focused button's name, or "" while the focus is hidden.
    std::string focus() const {
        const HudButton* b = nav->focused();
        return b ? b->gameObject().name() : "";
    }
    /// The buttons whose Focus child is on.
    Names markersShown() {
        // Reads the marker's own switch (activeSelf), not whether it can be seen, so a marker left
        // on inside a hidden button still counts. Names come in child order, and children without
        // a "Focus" child are skipped.
        Names out;
        for (Transform* child : grid->transform().children())
            if (Transform* mark = child->find("Focus"); mark && mark->gameObject().activeSelf())
                out.push_back(child->gameObject().name());
        return out;
    }
    Heard heard() const {
        // Cuts the first four characters off each record, leaving texts such as "C down"; a
        // shorter record would make substr throw. The list runs from the loading of the scene, so
        // expectations later in a test repeat the earlier events.
        Heard out;
        for (const auto& r : s.component<testing_support::Probe>("Game")->received) out.push_back(r.substr(4));
        return out;
    }

    testing_support::Scenario s{fixture()};
    GameObject* grid = nullptr;  ///< The screen, shown or not.
    HudNavigation* nav = nullptr;
};

// ---- showing ---------------------------------------------------------------------------------

TEST_F(Navigation, TheFocusShowsOnlyOnceAnArrowIsPressedAndThatArrowDoesNothingElse) {
    // All four directions are tried because the first arrow must land on C whichever way it
    // points; had it moved as well, the focus would end on a neighbour such as S or W.
    const Key keys[] = {Key::Down, Key::Left, Key::Up, Key::Right};
    for (Key key : keys) {
        SCOPED_TRACE(std::string(keyName(key)));
        open();
        // Idle frames first, to show that time alone does not bring up the focus.
        s.step(10);
        EXPECT_EQ(focus(), "");
        EXPECT_EQ(markersShown(), Names{});
        press(key);
        EXPECT_EQ(focus(), "C");
        EXPECT_EQ(markersShown(), Names{"C"});
        EXPECT_EQ(heard(), Heard{}) << "showing the focus presses nothing";
    }
}

TEST_F(Navigation, EnterOrSpaceBeforeAnyFocusShowsItOnTheFirstButtonAndPressesThatAtOnce) {
    for (Key key : {Key::Enter, Key::Space}) {
        SCOPED_TRACE(std::string(keyName(key)));
        open();
        s.step(10);
        s.hold(key);
        // One frame has to do both: show the focus on C and start the press there.
        s.step();
        EXPECT_EQ(focus(), "C");
        EXPECT_EQ(markersShown(), Names{"C"});
        EXPECT_EQ(heard(), Heard{"C down"}) << "one key presses, as a finger's first tap does";
        s.release(key);
        s.step();
        EXPECT_EQ(heard(), (Heard{"C down", "C up", "C click"}));
    }
    // Where the first button is hidden, the one that takes its place.
    open();
    button("C").setActive(false);
    s.hold(Key::Enter);
    s.step();
    EXPECT_EQ(focus(), "N");
    EXPECT_TRUE(hudButton("N").isPressed());
}

TEST_F(Navigation, StartsOnTheFirstButtonOrTheNearestToItOrTheTopMost) {
    struct Case {
        // The setup runs after open() and before the first key, so it decides what that key finds.
        const char* name;
        std::function<void(Navigation&)> setup;
        const char* starts;
    };
    const Case cases[] = {
        {"the first button", [](Navigation&) {}, "C"},
        {"next to a hidden first", [](Navigation& n) { n.button("C").setActive(false); }, "N"},
        {"next to a first that is not interactable", [](Navigation& n) { n.hudButton("C").interactable = false; }, "N"},
        {"top-most, then left-most, without a first", [](Navigation& n) { n.nav->first.reset(); }, "NW"},
        {"top-most of those shown",
         [](Navigation& n) {
             // With no first button the choice goes by position: the top row is NW, N, NE, so NW
             // wins, and with NW hidden as well it falls to N.
             n.nav->first.reset();
             n.button("NW").setActive(false);
         },
         "N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        c.setup(*this);
        // Down serves just to show the focus here; the first arrow does not move it.
        press(Key::Down);
        EXPECT_EQ(focus(), c.starts);
        EXPECT_EQ(markersShown(), Names{c.starts});
    }
}

// ---- moving ----------------------------------------------------------------------------------

TEST_F(Navigation, ArrowsMoveToTheNearestButtonThatWay) {
    struct Case {
        const char* name;
        // Becomes the screen's first button, so that the key which shows the focus puts it there.
        const char* from;
        std::function<void(Navigation&)> setup;
        std::vector<Key> keys;
        const char* lands;
    };
    const auto none = [](Navigation&) {};
    // In "nothing further that way" the keys go C to W, stay on W, go up to NW and stay on NW: an
    // arrow with no button ahead leaves the focus alone and does not wrap round. With E hidden,
    // Right from C takes NE, off the straight line.
    const Case cases[] = {
        {"left", "C", none, {Key::Left}, "W"},
        {"right", "C", none, {Key::Right}, "E"},
        {"up", "C", none, {Key::Up}, "N"},
        {"down", "C", none, {Key::Down}, "S"},
        {"two moves", "C", none, {Key::Up, Key::Left}, "NW"},
        {"nothing further that way", "C", none, {Key::Left, Key::Left, Key::Up, Key::Up}, "NW"},
        {"over a hidden button to the next straight ahead",
         "W",
         [](Navigation& n) { n.button("C").setActive(false); },
         {Key::Right},
         "E"},
        {"over one that is not interactable",
         "W",
         [](Navigation& n) { n.hudButton("C").interactable = false; },
         {Key::Right},
         "E"},
        {"over one switched off", "W", [](Navigation& n) { n.hudButton("C").setEnabled(false); }, {Key::Right}, "E"},
        {"off the line when nothing is straight ahead",
         "C",
         [](Navigation& n) { n.button("E").setActive(false); },
         {Key::Right},
         "NE"},
        {"nowhere when nothing is that way", "E", none, {Key::Right}, "E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        // Set before the setup and the first key: the focus takes its start from this when it is
        // first shown. The check after the Down key makes sure the moves are counted from the
        // right button.
        nav->first = &hudButton(c.from);
        c.setup(*this);
        press(Key::Down);
        ASSERT_EQ(focus(), c.from);
        pressAll(c.keys);
        EXPECT_EQ(focus(), c.lands);
        EXPECT_EQ(markersShown(), Names{c.lands}) << "one marker, on the focus";
    }
}

// ---- pressing --------------------------------------------------------------------------------

TEST_F(Navigation, EnterAndSpacePressTheFocusedButtonAsATapDoesOncePerPress) {
    for (Key key : {Key::Enter, Key::Space}) {
        SCOPED_TRACE(std::string(keyName(key)));
        open();
        press(Key::Down);
        s.hold(key);
        s.step();
        EXPECT_EQ(heard(), Heard{"C down"}) << "the press lands at once, as a finger does";
        EXPECT_TRUE(hudButton("C").isPressed());
        // More frames with the key held must add neither a second "down" nor a click.
        s.step(5);
        EXPECT_EQ(heard(), Heard{"C down"}) << "holding the key clicks nothing";
        s.release(key);
        s.step();
        EXPECT_EQ(heard(), (Heard{"C down", "C up", "C click"}));
        EXPECT_FALSE(hudButton("C").isPressed());
        // Pressed again without reopening: a finished press leaves the button ready for the next,
        // and the new events follow the old in the list.
        press(key);
        EXPECT_EQ(heard(), (Heard{"C down", "C up", "C click", "C down", "C up", "C click"}));
    }
}

// Keys pressed and let go between two frames, all seen by the frame that follows, in their order.
TEST_F(Navigation, TapsWithinOneFrameActInTheOrderTheyCame) {
    struct Case {
        const char* name;
        bool shown;             ///< The focus is shown (on C) before the frame.
        std::vector<Key> taps;  ///< Pressed and let go, one after the other, within one frame.
        const char* focusAfter;
        Heard heard;  ///< By the end of the frame after.
    };
    // Keys act one by one within the frame. Two Downs from a hidden focus show it on C and then
    // move it to S; Enter then Right presses C, and the move to E ends that press with "C up" and
    // no click.
    const Case cases[] = {
        {"an arrow shows the focus", false, {Key::Down}, "C", {}},
        {"an arrow moves a shown focus", true, {Key::Down}, "S", {}},
        {"two arrows: shown, then moved", false, {Key::Down, Key::Down}, "S", {}},
        {"two arrows move twice", true, {Key::Left, Key::Up}, "NW", {}},
        {"Right then Enter presses the button to the right",
         true,
         {Key::Right, Key::Enter},
         "E",
         {"E down", "E up", "E click"}},
        {"Down then Enter before any focus presses the first",
         false,
         {Key::Down, Key::Enter},
         "C",
         {"C down", "C up", "C click"}},
        {"Enter then Right lets go of the press as the focus moves",
         true,
         {Key::Enter, Key::Right},
         "E",
         {"C down", "C up"}},
        {"Enter tapped once clicks once", true, {Key::Enter}, "C", {"C down", "C up", "C click"}},
        {"Enter tapped twice clicks twice",
         true,
         {Key::Enter, Key::Enter},
         "C",
         {"C down", "C up", "C click", "C down", "C up", "C click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        // Shows the focus without pressing a button, so the heard list is still empty when the
        // taps come.
        if (c.shown) press(Key::Down);
        ASSERT_EQ(focus(), c.shown ? "C" : "");
        // This is the scenario's tap of a key, not the fixture's tap() of a pointer. No step runs
        // in between, so the next frame receives the whole series.
        for (Key k : c.taps) s.tap(k);
        s.step(2);
        EXPECT_EQ(focus(), c.focusAfter);
        EXPECT_EQ(heard(), c.heard);
        EXPECT_FALSE(hudButton(c.focusAfter).isPressed());
    }
}

TEST_F(Navigation, EnterLetGoAndPressedAgainWithinAFrameClicksAndHoldsAgain) {
    press(Key::Down);
    s.hold(Key::Enter);
    s.step();
    // The key is down at the end of the frame before and of this one, so comparing the held state
    // from frame to frame would miss the release; the click and the new "C down" come from the key
    // events themselves.
    s.release(Key::Enter);
    s.hold(Key::Enter);
    s.step();
    EXPECT_EQ(heard(), (Heard{"C down", "C up", "C click", "C down"}));
    EXPECT_TRUE(hudButton("C").isPressed());
    s.release(Key::Enter);
    s.step();
    EXPECT_EQ(heard(), (Heard{"C down", "C up", "C click", "C down", "C up", "C click"}));
}

TEST_F(Navigation, WithSpaceLeftToPlaySpaceNeitherShowsNorPresses) {
    nav->spacePresses = false;
    // Space is tried with the focus hidden and, below, with it shown on C: neither may have an
    // effect. Enter must go on working.
    press(Key::Space);
    EXPECT_EQ(focus(), "");
    press(Key::Down);
    press(Key::Space);
    EXPECT_EQ(heard(), Heard{});
    EXPECT_FALSE(hudButton("C").isPressed());
    s.hold(Key::Enter);
    s.step();
    s.hold(Key::Space);  // Space held as Enter lifts: the press still ends with Enter
    s.release(Key::Enter);
    s.step();
    EXPECT_EQ(heard(), (Heard{"C down", "C up", "C click"}));
}

TEST_F(Navigation, AKeyAndAFingerOnOneButtonShareItsHold) {
    press(Key::Down);
    s.hold(Key::Enter);
    s.step();
    // The finger lands as the key lifts: its press hides the focus, which lets go of the key's
    // press without a click, and the finger's own hold carries on to its click.
    s.release(Key::Enter);
    // Still a single "C down": the finger takes hold before the key's hold is dropped, so the
    // button stays pressed throughout and reports neither an "up" nor a second "down".
    tap(centreOf("C"), Kind::Down);
    EXPECT_EQ(heard(), Heard{"C down"});
    tap(centreOf("C"), Kind::Up);
    EXPECT_EQ(heard(), (Heard{"C down", "C up", "C click"}));
}

TEST_F(Navigation, WhatComesBetweenAPressAndItsReleaseLetsGoWithoutAClick) {
    struct Case {
        const char* name;
        // Runs while Enter is held down on C. It steps the frames it needs itself, as the events
        // are checked straight after it.
        std::function<void(Navigation&)> interrupt;
        const char* focusAfter;
    };
    const Case cases[] = {
        {"the focus moves", [](Navigation& n) { n.press(Key::Right); }, "E"},
        {"a finger lands elsewhere", [](Navigation& n) { n.tap(kBlank, Kind::Down); }, ""},
        {"the app goes away",
         [](Navigation& n) {
             // One frame passes while paused and one after resuming; the press is let go, but the
             // focus stays on C.
             n.s.engine().setApplicationPaused(true);
             n.s.step();
             n.s.engine().setApplicationPaused(false);
             n.s.step();
         },
         "C"},
        {"the button goes",
         [](Navigation& n) {
             n.button("C").setActive(false);
             n.s.step();
         },
         "N"},
        {"the screen is switched off", [](Navigation& n) { n.grid->setActive(false); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        press(Key::Down);
        s.hold(Key::Enter);
        s.step();
        c.interrupt(*this);
        // Switching the screen off runs no frame, so in that case "C up" has to come from the
        // deactivation itself.
        EXPECT_EQ(heard(), (Heard{"C down", "C up"}));
        s.release(Key::Enter);
        s.step(2);
        EXPECT_EQ(heard(), (Heard{"C down", "C up"})) << "the release must not click";
        EXPECT_EQ(focus(), c.focusAfter);
        // In the first case the focus reaches E with Enter still held; a key held since before the
        // move must not press the button it arrives on.
        EXPECT_FALSE(hudButton("E").isPressed());
    }
}

TEST_F(Navigation, ACoverThatStopsAFingerStopsTheKeyToo) {
    press(Key::Down);
    // The focus stays on C beneath the cover, yet Enter gets no further than a finger does:
    // neither yields so much as a "C down".
    button("Cover").setActive(true);
    press(Key::Enter);
    tap(centreOf("C"), Kind::Down);
    tap(centreOf("C"), Kind::Up);
    EXPECT_EQ(heard(), Heard{});
    button("Cover").setActive(false);
    press(Key::Up);  // the finger hid the focus
    press(Key::Enter);
    EXPECT_EQ(heard(), (Heard{"C down", "C up", "C click"}));
}

// ---- hiding and handing on -------------------------------------------------------------------

TEST_F(Navigation, APointerHidesTheFocusAndAKeyBringsItBackWhereItWas) {
    press(Key::Down);
    // Moves away from C, the first button, so that coming back to E can be told apart from
    // starting afresh.
    press(Key::Right);
    ASSERT_EQ(focus(), "E");
    tap(centreOf("C"), Kind::Down);
    EXPECT_EQ(focus(), "");
    EXPECT_EQ(markersShown(), Names{});
    tap(centreOf("C"), Kind::Up);
    EXPECT_EQ(heard(), (Heard{"C down", "C up", "C click"})) << "the tap itself is the HUD's as ever";
    press(Key::Up);
    EXPECT_EQ(focus(), "E") << "back where it was, not moved";
}

TEST_F(Navigation, AFocusedButtonThatGoesHandsTheFocusToTheNearestLeft) {
    struct Case {
        const char* name;
        std::function<void(Navigation&)> remove;
    };
    // Three ways for a button to drop out, one result: the focus and its marker pass to N without
    // a key being pressed.
    const Case cases[] = {
        {"hidden", [](Navigation& n) { n.button("C").setActive(false); }},
        {"no longer interactable", [](Navigation& n) { n.hudButton("C").interactable = false; }},
        {"destroyed", [](Navigation& n) { n.s.engine().destroy(n.button("C")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        press(Key::Down);
        c.remove(*this);
        s.step(2);
        EXPECT_EQ(focus(), "N");
        EXPECT_EQ(markersShown(), Names{"N"});
    }
    // Its marker went off with it: shown again, the button does not come back looking focused.
    open();
    press(Key::Down);
    button("C").setActive(false);
    s.step();
    // C is shown again after the focus has gone to N; it must neither bring its old marker back
    // nor reclaim the focus.
    button("C").setActive(true);
    s.step();
    EXPECT_EQ(markersShown(), Names{"N"});
}

TEST_F(Navigation, WithNoButtonLeftTheFocusHidesAndTheNextKeyFindsANewOne) {
    press(Key::Down);
    // Switches off every child of the grid, so there is nothing to hand the focus to and it hides.
    for (Transform* child : grid->transform().children()) child->gameObject().setActive(false);
    s.step();
    EXPECT_EQ(focus(), "");
    button("SE").setActive(true);
    // SE is the one button shown, so the focus appears there although it is not the first; the
    // arrow shows it and does not move it.
    press(Key::Up);
    EXPECT_EQ(focus(), "SE");
}

TEST_F(Navigation, AScreenSwitchedOnShowsNoFocusAndStartsAgainFromTheFirst) {
    press(Key::Down);
    press(Key::Right);
    ASSERT_EQ(focus(), "E");
    grid->setActive(false);
    s.step();
    // The marker is switched on by hand while the screen is off, so reopening has to clear it for
    // the check below to hold.
    button("W").transform().find("Focus")->gameObject().setActive(true);  // as content might leave it
    grid->setActive(true);
    s.step();
    EXPECT_EQ(markersShown(), Names{}) << "reopened, it shows nothing until a key";
    // The focus starts on C, not on E where it was: switching the screen off forgets the place,
    // whereas a pointer merely hides the focus and a key brings it back there.
    press(Key::Down);
    EXPECT_EQ(focus(), "C");
}

}  // namespace
