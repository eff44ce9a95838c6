// Live input: SDL events of the keyboard, touch, mouse and controllers become the keys and
// pointer events the game reads; the app's background and focus changes pause the engine.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/sdl_input_system.h"
#include "tests/support/scenario.h"

using namespace engine;
using testing_support::Scenario;

namespace {

using Kind = PointerEvent::Kind;

// Mask for one key in the layout of heldBits(): the key's enum value is its bit position, so a key
// with value 3 gives 8. Tests compare the whole mask, so an extra key held by mistake fails them
// too.
constexpr unsigned long bit(Key k) { return 1ul << static_cast<unsigned>(k); }

// Sets the scancode and leaves keysym.sym at zero, so these tests rely on the mapping by physical
// key, not by the character it types.
SDL_Event keyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = code;
    return e;
}

// x and y are fractions of the window from 0 to 1, as SDL reports touches, not pixels. The default
// touch id stands for an ordinary touch device; SDL_MOUSE_TOUCHID marks touches SDL makes from the
// mouse.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Unlike finger positions, x and y are already in pixels. SDL_TOUCH_MOUSEID as which marks a mouse
// event SDL made from a touch.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// pad is an SDL instance id. The tests that feed these events attach no controller, so the system
// must accept ids it has not opened.
SDL_Event padButton(Uint32 type, SDL_JoystickID pad, int button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// value must fit a signed 16-bit number, -32768 to 32767. Negative means left on the X axis and up
// on the Y axis.
SDL_Event padAxis(SDL_JoystickID pad, int axis, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(value);
    return e;
}

// For events whose type says everything; a caller that needs more fills in the field afterwards,
// as the unplugging test does with cdevice.which.
SDL_Event typed(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Writes down every pause and resume the engine passes on to its systems.
class PauseJournal : public System {
public:
    // One entry for each call in order, true for a pause and false for a resume, so a pause passed
    // on twice shows up as two entries.
    std::vector<bool> calls;
    void applicationPaused(Engine&, bool paused) override { calls.push_back(paused); }
};

Scenario::Options fixture() {
    Scenario::Options o;
    // TEST_FIXTURES_DIR must be a string literal, as it is joined to the path at compile time.
    o.content = TEST_FIXTURES_DIR "/content";
    o.gameComponents = false;
    return o;
}

// Offers two routes into the system: feed() hands it an event directly, while SDL_PushEvent()
// followed by system_->input() goes through SDL's queue. GoogleTest builds a new fixture, and so a
// new engine, for each test, but SDL's queue is shared by the whole process.
class SdlInputTest : public ::testing::Test {
protected:
    // Runs before the first fixture object exists, so the variables are set before its engine and
    // input system are built. The tests then need no display or sound device; the last argument,
    // 1, replaces values already set.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
    }

    void SetUp() override {
        // The engine takes ownership through the unique_ptr, and the reference it returns is cast
        // back to the type just made. The cast is unchecked, so both types must stay the same.
        system_ = &static_cast<SdlInputSystem&>(s.engine().addSystem(std::make_unique<SdlInputSystem>()));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // nothing left over from an earlier test
        // Width and height differ so that swapped axes or a wrong scale change the expected
        // pixels: (0.5, 0.25) must become (400, 100).
        s.engine().screen().width = 800;
        s.engine().screen().height = 400;
    }

    // Skips SDL's queue and starts no frame, so several feeds in a row count as events of one
    // frame.
    void feed(const SDL_Event& e) { system_->handleEvent(s.engine(), e); }
    /// The next frame begins: a key tapped in the last one is let go now.
    void nextFrame() { s.engine().input().beginFrame(); }
    unsigned long held() { return s.engine().input().heldBits(); }
    const std::vector<PointerEvent>& pointers() { return s.engine().input().pointerEvents(); }

    Scenario s{fixture()};
    SdlInputSystem* system_ = nullptr;  ///< Owned by the engine, which tells it of pauses.
};

}  // namespace

namespace engine {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in PointerEvent's
// namespace and outside the unnamed one. Without it a failed comparison would print raw bytes.
void PrintTo(const PointerEvent& e, std::ostream* os) {
    // Indexed by the value of Kind, so the names must keep the enum's order, and a new kind needs
    // a name here or the lookup runs past the end.
    static const char* const kinds[] = {"Down", "Move", "Up", "Cancel"};
    *os << kinds[static_cast<int>(e.kind)] << " #" << e.pointer << " at (" << e.position.x << ", " << e.position.y
        << ")";
}
}  // namespace engine

TEST_F(SdlInputTest, EachMappedKeyHoldsItsKeyUntilReleased) {
    const struct {
        SDL_Scancode code;
        Key key;
    } cases[] = {
        {SDL_SCANCODE_LEFT, Key::Left},     {SDL_SCANCODE_RIGHT, Key::Right},  {SDL_SCANCODE_UP, Key::Up},
        {SDL_SCANCODE_DOWN, Key::Down},     {SDL_SCANCODE_SPACE, Key::Space},  {SDL_SCANCODE_BACKSPACE, Key::Backspace},
        {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_RETURN, Key::Enter}, {SDL_SCANCODE_KP_ENTER, Key::Enter},
        {SDL_SCANCODE_E, Key::Interact},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.code));
        feed(keyEvent(SDL_KEYDOWN, c.code));
        EXPECT_EQ(held(), bit(c.key));
        // Moves the release into a later frame. A key pressed and released within one frame stays
        // held until the next begins, so without this the check for zero below would fail.
        nextFrame();
        feed(keyEvent(SDL_KEYUP, c.code));
        EXPECT_EQ(held(), 0ul);
    }
}

TEST_F(SdlInputTest, RepeatsAndUnmappedKeysChangeNothing) {
    feed(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
    nextFrame();
    feed(keyEvent(SDL_KEYUP, SDL_SCANCODE_RIGHT));
    // A repeat that arrives after the release must not press the key again.
    feed(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RIGHT, 1));
    // A has no key assigned, so it must leave the mask empty.
    feed(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_A));
    EXPECT_EQ(held(), 0ul);
}

TEST_F(SdlInputTest, KeysHeldByAnotherSystemAreNotOverruled) {
    // Set on Input directly, not through an SDL event. Releasing Right must clear Right's bit
    // alone; writing a whole mask of the system's own keys would drop Space here.
    s.engine().input().setHeld(Key::Space, true);  // as the HUD's jump button would
    feed(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
    nextFrame();
    feed(keyEvent(SDL_KEYUP, SDL_SCANCODE_RIGHT));
    EXPECT_EQ(held(), bit(Key::Space));
}

// Positions are fractions times the 800 by 400 screen, so (0.75, 0.5) becomes (600, 200). Pointers
// get small numbers instead of SDL's finger ids: finger 10 is 0, finger 20 is 1, and finger 30
// gets 0 again while 1 is still down. The last two events add nothing, which leaves five.
TEST_F(SdlInputTest, FingersBecomePointersInScreenPixels) {
    feed(fingerEvent(SDL_FINGERDOWN, 10, 0.5f, 0.25f));
    feed(fingerEvent(SDL_FINGERDOWN, 20, 0.0f, 1.0f));
    feed(fingerEvent(SDL_FINGERMOTION, 10, 0.75f, 0.5f));
    feed(fingerEvent(SDL_FINGERUP, 10, 0.75f, 0.5f));
    feed(fingerEvent(SDL_FINGERDOWN, 30, 0.25f, 0.25f));                   // takes the number finger 10 gave back
    feed(fingerEvent(SDL_FINGERMOTION, 99, 0.1f, 0.1f));                   // never landed
    feed(fingerEvent(SDL_FINGERDOWN, 40, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));  // SDL's copy of the mouse
    const std::vector<PointerEvent> expected = {
        {Kind::Down, 0, {400, 100}}, {Kind::Down, 1, {0, 400}},   {Kind::Move, 0, {600, 200}},
        {Kind::Up, 0, {600, 200}},   {Kind::Down, 0, {200, 100}},
    };
    EXPECT_EQ(pointers(), expected);
}

// The number -1 keeps the mouse apart from fingers, which count from 0. Pixels pass through
// unscaled. The right button pressed during the drag neither adds an event nor ends it, and motion
// counts from the left button's press to its release.
TEST_F(SdlInputTest, LeftMouseButtonIsPointerMinusOneWhileHeld) {
    feed(mouseMotion(5, 5));  // moving without the button is no pointer event
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
    feed(mouseMotion(30, 40));
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 40));
    feed(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 60));
    feed(mouseMotion(70, 80));
    // SDL's copies of touches, as the touch screen already reported them itself.
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID));
    feed(mouseMotion(2, 2, SDL_TOUCH_MOUSEID));
    const std::vector<PointerEvent> expected = {
        {Kind::Down, -1, {10, 20}}, {Kind::Move, -1, {30, 40}}, {Kind::Up, -1, {50, 60}}};
    EXPECT_EQ(pointers(), expected);
}

TEST_F(SdlInputTest, ControllerButtonsHoldTheKeyboardsKeys) {
    const struct {
        int button;
        // A mask rather than a Key, so that a row can expect no key at all, as the left stick's
        // click does.
        unsigned long keys;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, bit(Key::Enter)},
        {SDL_CONTROLLER_BUTTON_X, bit(Key::Space)},
        {SDL_CONTROLLER_BUTTON_B, bit(Key::Down)},
        {SDL_CONTROLLER_BUTTON_Y, bit(Key::Backspace)},
        {SDL_CONTROLLER_BUTTON_START, bit(Key::Escape)},
        {SDL_CONTROLLER_BUTTON_BACK, bit(Key::Escape)},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, bit(Key::Left)},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, bit(Key::Right)},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, bit(Key::Up)},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, bit(Key::Down)},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, bit(Key::Interact)},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, bit(Key::Interact)},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(c.button)));
        feed(padButton(SDL_CONTROLLERBUTTONDOWN, 3, c.button));
        EXPECT_EQ(held(), c.keys);
        nextFrame();
        feed(padButton(SDL_CONTROLLERBUTTONUP, 3, c.button));
        EXPECT_EQ(held(), 0ul);
    }
}

TEST_F(SdlInputTest, LeftStickHoldsDirectionsPastTheDeadZone) {
    // Both values lie 5% of the axis range from the limit, so they follow the constant if it
    // changes and avoid rounding at the edge. A dead zone of 0.5, for example, would give 14745
    // and 18021.
    const int inside = static_cast<int>(32767 * (SdlInputSystem::kStickDeadZone - 0.05f));
    const int outside = static_cast<int>(32767 * (SdlInputSystem::kStickDeadZone + 0.05f));
    const struct {
        int axis;
        int value;
        unsigned long keys;
    } cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, bit(Key::Right)},
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, bit(Key::Left)},
        {SDL_CONTROLLER_AXIS_LEFTX, outside, bit(Key::Right)},
        {SDL_CONTROLLER_AXIS_LEFTX, -inside, 0},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, bit(Key::Up)},
        {SDL_CONTROLLER_AXIS_LEFTY, outside, bit(Key::Down)},
        {SDL_CONTROLLER_AXIS_LEFTY, inside, 0},
        {SDL_CONTROLLER_AXIS_RIGHTX, 32767, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "axis " << c.axis << " at " << c.value);
        feed(padAxis(4, c.axis, c.value));
        EXPECT_EQ(held(), c.keys);
        nextFrame();
        // A stick sends no release event; its return to the centre is what lets the direction go.
        feed(padAxis(4, c.axis, 0));
        EXPECT_EQ(held(), 0ul);
    }
}

// Right has three holders: the keyboard, controller 5's d-pad and controller 6's stick. Space has
// two: the keyboard and controller 5's X. A key may be let go only when its last holder is gone,
// so holders must be tracked per device and not as one flag per key.
TEST_F(SdlInputTest, KeyStaysHeldWhileAnyDeviceHoldsIt) {
    feed(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
    feed(padButton(SDL_CONTROLLERBUTTONDOWN, 5, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    feed(padAxis(6, SDL_CONTROLLER_AXIS_LEFTX, 32767));  // a second controller
    feed(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    feed(padButton(SDL_CONTROLLERBUTTONDOWN, 5, SDL_CONTROLLER_BUTTON_X));
    // Ends the frame of the presses. Otherwise both keys would stay held for that frame in any
    // case, and a holder dropped too early would go unnoticed.
    nextFrame();

    feed(keyEvent(SDL_KEYUP, SDL_SCANCODE_RIGHT));
    feed(padButton(SDL_CONTROLLERBUTTONUP, 5, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    feed(keyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE));
    EXPECT_EQ(held(), bit(Key::Right) | bit(Key::Space));  // the stick and X still hold them

    // Unplugging lets go of what that controller held, even without its releases.
    SDL_Event removed = typed(SDL_CONTROLLERDEVICEREMOVED);
    // For a removal SDL gives the instance id here, the same number the button events carry.
    // Without controller 5 Space has no holder left, while Right still has controller 6's stick.
    removed.cdevice.which = 5;
    feed(removed);
    EXPECT_EQ(held(), bit(Key::Right));
    removed.cdevice.which = 6;
    feed(removed);
    EXPECT_EQ(held(), 0ul);
}

TEST_F(SdlInputTest, PumpDeliversQueuedEvents) {
    SDL_Event down = keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    SDL_Event quit = typed(SDL_QUIT);
    // SDL copies the event into its queue and returns 1 on success; 0 means an event filter
    // dropped it and a negative value is an error, so the test asks for exactly 1.
    ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    // One call must empty the queue: both the key and the quit behind it have to arrive.
    system_->input(s.engine());
    EXPECT_TRUE(s.engine().input().isHeld(Key::Left));
    EXPECT_TRUE(s.engine().quitRequested());
}

TEST_F(SdlInputTest, ControllerPluggedInWhileRunningIsOpenedReadAndLetGo) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Returns a device index, or a negative value on failure. The index is a place in SDL's
    // current device list; the instance id read below stays with this device and is what its
    // events carry.
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);

    // The first call handles the event that announces the new device, which is where the system
    // opens it.
    system_->input(s.engine());
    ASSERT_EQ(system_->controllerCount(), 1);
    // SDL finds a joystick by instance id only once it is open, so a non-null result also confirms
    // that the system opened this very device.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(id);
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    // The virtual state set above becomes events when SDL updates its joysticks, which happens
    // while events are pumped, so the keys appear with this call.
    system_->input(s.engine());
    EXPECT_EQ(held(), bit(Key::Enter) | bit(Key::Left));

    nextFrame();
    // Takes the device index, not the instance id. Button A and the stick are left as they were,
    // so the keys must go because the device does.
    SDL_JoystickDetachVirtual(device);
    system_->input(s.engine());
    EXPECT_EQ(system_->controllerCount(), 0);
    EXPECT_EQ(held(), 0ul);
}

TEST_F(SdlInputTest, BackgroundAndFocusPauseAndResumeTheEngine) {
    const struct {
        const char* name;
        SDL_Event event;
        // The state before the event. Rows for coming back start paused, so that a resume is a
        // real change.
        bool startPaused;
        bool paused;
        bool quits;
    } cases[] = {
        {"will enter background", typed(SDL_APP_WILLENTERBACKGROUND), false, true, false},
        {"did enter background", typed(SDL_APP_DIDENTERBACKGROUND), false, true, false},
        {"focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), false, true, false},
        {"terminating", typed(SDL_APP_TERMINATING), false, true, true},
        {"will enter foreground", typed(SDL_APP_WILLENTERFOREGROUND), true, false, false},
        {"did enter foreground", typed(SDL_APP_DIDENTERFOREGROUND), true, false, false},
        {"focus gained", windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), true, false, false},
        {"quit", typed(SDL_QUIT), false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine for each row, so that a pause or quit request from one case cannot carry
        // over into the next.
        Scenario run(fixture());
        auto& input = static_cast<SdlInputSystem&>(run.engine().addSystem(std::make_unique<SdlInputSystem>()));
        auto& journal = static_cast<PauseJournal&>(run.engine().addSystem(std::make_unique<PauseJournal>()));
        run.engine().setApplicationPaused(c.startPaused);
        // Setting the starting state may itself be written down; what counts is the calls the
        // event causes.
        journal.calls.clear();
        const auto settingsFile = run.settingsDir() / "settings.json";
        // With the file gone, finding it later proves that the event wrote it. Removing a file
        // that does not exist is no error.
        std::filesystem::remove(settingsFile);

        input.handleEvent(run.engine(), c.event);
        EXPECT_EQ(run.engine().applicationPaused(), c.paused);
        EXPECT_EQ(run.engine().quitRequested(), c.quits);
        // Exactly one call when the state changes and none when it does not: losing focus gives
        // {true}, gaining it gives {false}, and a plain quit gives an empty list.
        EXPECT_EQ(journal.calls, c.paused == c.startPaused ? std::vector<bool>{} : std::vector<bool>{c.paused});
        // Going away saves the settings at once: the app may be killed in the background.
        EXPECT_EQ(std::filesystem::exists(settingsFile), c.paused && !c.startPaused);
    }
}

TEST_F(SdlInputTest, PausingLetsGoOfKeysAndCancelsPointers) {
    feed(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
    feed(padButton(SDL_CONTROLLERBUTTONDOWN, 2, SDL_CONTROLLER_BUTTON_A));
    feed(fingerEvent(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
    // Clears the two Down events, so that the list checked below holds just what the pause adds.
    s.engine().input().beginFrame();

    feed(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(held(), 0ul);
    // Each cancel carries the pointer's last position: the finger at (0.5, 0.5) of 800 by 400 is
    // (400, 200). The comparison is ordered, with the finger ahead of the mouse.
    const std::vector<PointerEvent> cancelled = {{Kind::Cancel, 0, {400, 200}}, {Kind::Cancel, -1, {10, 10}}};
    EXPECT_EQ(pointers(), cancelled);

    // Releases that arrive late, after coming back, belong to presses already let go.
    feed(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    // Drops the cancels, so the empty list below speaks for the late releases alone.
    s.engine().input().beginFrame();
    feed(fingerEvent(SDL_FINGERUP, 7, 0.5f, 0.5f));
    feed(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10));
    // A new press shows that input works again after the pause, and the exact mask shows that
    // Right and Enter did not come back.
    feed(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_DOWN));
    EXPECT_TRUE(pointers().empty());
    EXPECT_EQ(held(), bit(Key::Down));
}

TEST_F(SdlInputTest, ADownAndUpBetweenTwoFramesIsHeldForOneFrameThenLetGo) {
    const auto key = [](SDL_Scancode code) {
        return std::pair{keyEvent(SDL_KEYDOWN, code), keyEvent(SDL_KEYUP, code)};
    };
    const auto pad = [](int button) {
        return std::pair{padButton(SDL_CONTROLLERBUTTONDOWN, 8, button), padButton(SDL_CONTROLLERBUTTONUP, 8, button)};
    };
    const struct {
        const char* name;
        std::pair<SDL_Event, SDL_Event> downUp;
        Key key;
    } cases[] = {
        {"Left", key(SDL_SCANCODE_LEFT), Key::Left},
        {"Right", key(SDL_SCANCODE_RIGHT), Key::Right},
        {"Up", key(SDL_SCANCODE_UP), Key::Up},
        {"Down", key(SDL_SCANCODE_DOWN), Key::Down},
        {"Space", key(SDL_SCANCODE_SPACE), Key::Space},
        {"Backspace", key(SDL_SCANCODE_BACKSPACE), Key::Backspace},
        {"Escape", key(SDL_SCANCODE_ESCAPE), Key::Escape},
        {"Return", key(SDL_SCANCODE_RETURN), Key::Enter},
        {"keypad Enter", key(SDL_SCANCODE_KP_ENTER), Key::Enter},
        {"controller A", pad(SDL_CONTROLLER_BUTTON_A), Key::Enter},
        {"controller B", pad(SDL_CONTROLLER_BUTTON_B), Key::Down},
        {"controller X", pad(SDL_CONTROLLER_BUTTON_X), Key::Space},
        {"controller Y", pad(SDL_CONTROLLER_BUTTON_Y), Key::Backspace},
        {"controller Start", pad(SDL_CONTROLLER_BUTTON_START), Key::Escape},
        {"controller Back", pad(SDL_CONTROLLER_BUTTON_BACK), Key::Escape},
        {"d-pad left", pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT), Key::Left},
        {"d-pad right", pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), Key::Right},
        {"d-pad up", pad(SDL_CONTROLLER_BUTTON_DPAD_UP), Key::Up},
        {"d-pad down", pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN), Key::Down},
    };
    const Input& in = s.engine().input();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies, because SDL_PushEvent() takes a pointer to a non-const event and the table is
        // const.
        SDL_Event down = c.downUp.first, up = c.downUp.second;
        ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
        ASSERT_EQ(SDL_PushEvent(&up), 1) << SDL_GetError();
        // The frame must begin before the events are read. The other way round, beginFrame() would
        // let the tapped key go before anything could see it held.
        nextFrame();
        system_->input(s.engine());  // both arrive before the frame reads them
        EXPECT_EQ(held(), bit(c.key));
        EXPECT_TRUE(in.wasPressed(c.key));
        EXPECT_EQ(in.keyPresses(), std::vector<Key>{c.key});
        nextFrame();
        // Nothing is queued any more; the release seen now is the one held back from the frame
        // before.
        system_->input(s.engine());
        EXPECT_EQ(held(), 0ul);
        EXPECT_TRUE(in.wasReleased(c.key));
        EXPECT_FALSE(in.wasPressed(c.key));
    }
}

TEST_F(SdlInputTest, TheFramesPressesComeInTheOrderOfTheirEvents) {
    // Down tapped twice and Return pressed, from a keyboard and a controller, in one frame.
    const SDL_Event events[] = {
        keyEvent(SDL_KEYDOWN, SDL_SCANCODE_DOWN),
        keyEvent(SDL_KEYUP, SDL_SCANCODE_DOWN),
        padButton(SDL_CONTROLLERBUTTONDOWN, 9, SDL_CONTROLLER_BUTTON_DPAD_DOWN),
        padButton(SDL_CONTROLLERBUTTONUP, 9, SDL_CONTROLLER_BUTTON_DPAD_DOWN),
        keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN),
    };
    for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    nextFrame();
    system_->input(s.engine());
    // The second Down counts as a press of its own although the key is still held for this frame
    // after its first release. The list therefore cannot be worked out from the held mask, which
    // shows Down once.
    EXPECT_EQ(s.engine().input().keyPresses(), (std::vector<Key>{Key::Down, Key::Down, Key::Enter}));
    // Down has been released twice by now but stays held for the frame of its presses; Return has
    // not been released at all.
    EXPECT_EQ(held(), bit(Key::Down) | bit(Key::Enter));
}

// Pointer events are a list in order of arrival, so a press and release in one frame both survive
// without the one-frame hold that keys need.
TEST_F(SdlInputTest, AMouseClickBetweenTwoFramesGivesBothItsEventsToThatFrame) {
    SDL_Event down = mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
    SDL_Event up = mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20);
    ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
    ASSERT_EQ(SDL_PushEvent(&up), 1) << SDL_GetError();
    nextFrame();
    system_->input(s.engine());
    const std::vector<PointerEvent> both = {{Kind::Down, -1, {10, 20}}, {Kind::Up, -1, {10, 20}}};
    EXPECT_EQ(pointers(), both) << "the HUD holds the button it lands on for this frame";
}
