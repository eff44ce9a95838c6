/*
 * Drains SDL's event queue once per input call and turns it into the engine's held keys, pointer
 * events, pause changes and quit requests. Keyboard and controller events first update a state per
 * device. writeHeld then merges those states into one key mask and passes on only the differences
 * from the mask it wrote last. Fingers and the left mouse button skip the mask and become pointer
 * events, with the active ones remembered so that a pause can cancel them. A pause clears the
 * state of every device, so nothing stays held while the app is away.
 */
#include "engine/platform/sdl_input_system.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

constexpr unsigned long bit(Key k) { return 1ul << static_cast<unsigned>(k); }

// Gives a mask rather than a Key so that 0 can mean a key the game does not use. Scancodes name
// physical positions, so the layout does not move them.
unsigned long keyOfScancode(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_LEFT: return bit(Key::Left);
        case SDL_SCANCODE_RIGHT: return bit(Key::Right);
        case SDL_SCANCODE_UP: return bit(Key::Up);
        case SDL_SCANCODE_DOWN: return bit(Key::Down);
        case SDL_SCANCODE_SPACE: return bit(Key::Space);
        case SDL_SCANCODE_BACKSPACE: return bit(Key::Backspace);
        case SDL_SCANCODE_ESCAPE: return bit(Key::Escape);
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return bit(Key::Enter);
        case SDL_SCANCODE_E: return bit(Key::Interact);
        default: return 0;
    }
}

unsigned long keyOfButton(int button) {
    switch (button) {
        // Confirms on a menu's focus; in play KeyboardControls jumps on it as on Up.
        case SDL_CONTROLLER_BUTTON_A: return bit(Key::Enter);
        case SDL_CONTROLLER_BUTTON_B: return bit(Key::Down);
        case SDL_CONTROLLER_BUTTON_X: return bit(Key::Space);
        case SDL_CONTROLLER_BUTTON_Y: return bit(Key::Backspace);
        case SDL_CONTROLLER_BUTTON_START:
        case SDL_CONTROLLER_BUTTON_BACK: return bit(Key::Escape);
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return bit(Key::Interact);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return bit(Key::Left);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return bit(Key::Right);
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return bit(Key::Up);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return bit(Key::Down);
        default: return 0;
    }
}

// A Sint16 reaches one step further down than up: -32768 / 32767 is just below -1, so only the low
// end needs the clamp.
float stickValue(Sint16 raw) { return std::fmax(-1.0f, static_cast<float>(raw) / 32767.0f); }

}  // namespace

// Derives the keys afresh from the stored buttons and stick. Sources are joined with OR, so
// letting go of the d-pad's left while the stick still points left keeps Left held. A diagonal
// stick gives two keys.
unsigned long SdlInputSystem::Controller::keys() const {
    unsigned long k = 0;
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        if (buttons & (1u << b)) k |= keyOfButton(b);
    if (stickX <= -kStickDeadZone) k |= bit(Key::Left);
    if (stickX >= kStickDeadZone) k |= bit(Key::Right);
    if (stickY <= -kStickDeadZone) k |= bit(Key::Up);  // SDL's stick y grows downwards
    if (stickY >= kStickDeadZone) k |= bit(Key::Down);
    return k;
}

// The two subsystems start separately and each keeps its own flag, because the destructor may only
// quit what was really started.
SdlInputSystem::SdlInputSystem() {
    eventsStarted_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    if (!eventsStarted_) {
        log::error(std::string("input: SDL events are unavailable, no live input: ") + SDL_GetError());
        return;
    }
    // Controllers are optional: a desktop without joystick support still plays on the keyboard.
    // Controllers already plugged in arrive as device-added events on the first pump.
    controllersStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllersStarted_) log::warning(std::string("input: no game controller support: ") + SDL_GetError());
}

SdlInputSystem::~SdlInputSystem() {
    // The handles belong to this system and must be closed while the controller subsystem is still
    // running.
    for (auto& [id, c] : controllers_)
        if (c.handle) SDL_GameControllerClose(c.handle);
    controllers_.clear();
    if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (eventsStarted_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

int SdlInputSystem::controllerCount() const {
    int n = 0;
    // Counts open handles, not entries: a button or axis event can create an entry that has no
    // handle.
    for (const auto& [id, c] : controllers_) n += c.handle != nullptr;
    return n;
}

void SdlInputSystem::input(Engine& engine) {
    if (!eventsStarted_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(engine, event);
}

void SdlInputSystem::handleEvent(Engine& engine, const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: engine.quit(); break;
        case SDL_APP_TERMINATING:
            // The OS is about to end the app: the pause saves the settings while there is time.
            engine.setApplicationPaused(true);
            engine.quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: engine.setApplicationPaused(true); break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: engine.setApplicationPaused(false); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.setApplicationPaused(true);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.setApplicationPaused(false);
            break;

        case SDL_KEYDOWN:
        case SDL_KEYUP: keyboard(engine, e.key); break;

        case SDL_CONTROLLERDEVICEADDED: controllerAdded(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: controllerRemoved(engine, e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // The check keeps the shift below within the 32-bit mask.
            if (e.cbutton.button < SDL_CONTROLLER_BUTTON_MAX) {
                Controller& c = controllers_[e.cbutton.which];
                const std::uint32_t b = 1u << e.cbutton.button;
                c.buttons = e.type == SDL_CONTROLLERBUTTONDOWN ? (c.buttons | b) : (c.buttons & ~b);
                writeHeld(engine);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                Controller& c = controllers_[e.caxis.which];
                (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? c.stickX : c.stickY) = stickValue(e.caxis.value);
                writeHeld(engine);
            }
            break;

        case SDL_FINGERDOWN: touch(engine, e.tfinger, PointerEvent::Kind::Down); break;
        case SDL_FINGERMOTION: touch(engine, e.tfinger, PointerEvent::Kind::Move); break;
        case SDL_FINGERUP: touch(engine, e.tfinger, PointerEvent::Kind::Up); break;

        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also reports touches as mouse events; taking those too would deliver each touch
            // twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouse(engine, e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                  e.button.windowID, e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            mouse(engine, PointerEvent::Kind::Move, e.motion.windowID, e.motion.x, e.motion.y);
            break;
        default: break;
    }
}

// Acts on the pause only. On return everything starts as released, and a key or stick counts again
// with its next event.
void SdlInputSystem::applicationPaused(Engine& engine, bool paused) {
    if (!paused) return;
    keyboard_ = 0;
    for (auto& [id, c] : controllers_) {
        c.buttons = 0;
        c.stickX = c.stickY = 0.0f;
    }
    writeHeld(engine);
    cancelPointers(engine);
}

void SdlInputSystem::keyboard(Engine& engine, const SDL_KeyboardEvent& key) {
    // Auto-repeat says nothing new, and after a pause it would bring back a key that was just
    // released.
    if (key.repeat) return;
    const unsigned long k = keyOfScancode(key.keysym.scancode);
    if (!k) return;
    keyboard_ = key.state == SDL_PRESSED ? (keyboard_ | k) : (keyboard_ & ~k);
    writeHeld(engine);
}

void SdlInputSystem::controllerAdded(int deviceIndex) {
    if (!controllersStarted_ || !SDL_IsGameController(deviceIndex)) return;
    // The added event carries a device index, while later events carry the instance id, so the map
    // is keyed by the latter.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    Controller& c = controllers_[id];
    if (c.handle) return;  // SDL also announces the controllers that were open before a re-init
    c.handle = SDL_GameControllerOpen(deviceIndex);
    if (!c.handle) {
        log::warning(std::string("input: cannot open the controller: ") + SDL_GetError());
        // The lookup above has already created the entry, so a failed open must take it out again.
        controllers_.erase(id);
        return;
    }
    const char* name = SDL_GameControllerName(c.handle);
    log::info(std::string("input: controller connected: ") + (name ? name : "unnamed"));
}

void SdlInputSystem::controllerRemoved(Engine& engine, SDL_JoystickID id) {
    auto it = controllers_.find(id);
    if (it == controllers_.end()) return;
    if (it->second.handle) {
        SDL_GameControllerClose(it->second.handle);
        log::info("input: controller disconnected");
    }
    controllers_.erase(it);
    writeHeld(engine);  // what it held is let go unless another device holds it too
}

void SdlInputSystem::touch(Engine& engine, const SDL_TouchFingerEvent& f, PointerEvent::Kind kind) {
    if (f.touchId == SDL_MOUSE_TOUCHID) return;  // made by SDL from the mouse, which arrives itself
    const auto key = std::make_pair(f.touchId, f.fingerId);
    auto it = fingers_.find(key);
    if (kind == PointerEvent::Kind::Down) {
        if (it != fingers_.end()) return;
        // Finds the lowest id no active finger uses. The scan restarts after each clash because a
        // finger already passed may hold the next id: with ids 1 and 0 in map order, 0 clashes,
        // then 1 clashes on the second pass, and the third settles on 2.
        int id = 0;
        for (bool taken = true; taken;) {
            taken = false;
            for (const auto& [finger, p] : fingers_)
                if (p.id == id) {
                    taken = true;
                    ++id;
                    break;
                }
        }
        it = fingers_.emplace(key, Finger{id, {}}).first;
    } else if (it == fingers_.end()) {
        return;  // a finger that landed before this system listened, or while the app was away
    }
    const Screen& screen = engine.screen();
    // SDL gives finger positions as shares of the window: x 0.5 on a screen 1280 wide is pixel
    // 640. The place is kept for a later cancel.
    it->second.at = {f.x * static_cast<float>(screen.width), f.y * static_cast<float>(screen.height)};
    engine.input().addPointerEvent({kind, it->second.id, it->second.at});
    // Erased only after the event has used the entry; the id is then free for the next finger.
    if (kind == PointerEvent::Kind::Up) fingers_.erase(it);
}

void SdlInputSystem::mouse(Engine& engine, PointerEvent::Kind kind, Uint32 windowId, int x, int y) {
    // Takes a press only while the button is up, and moves and releases only while it is down, so
    // hovering sends nothing.
    if (kind == PointerEvent::Kind::Down ? mouseDown_ : !mouseDown_) return;
    // Mouse coordinates are in window points; the screen is in drawable pixels (twice as many on
    // a high-density display).
    Vec2 at{static_cast<float>(x), static_cast<float>(y)};
    // With a window 640 points wide and a screen 1280 wide, x 100 becomes 200. If the window is
    // not found or has no size, the point stays unscaled.
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0)
            at = {at.x * static_cast<float>(engine.screen().width) / static_cast<float>(w),
                  at.y * static_cast<float>(engine.screen().height) / static_cast<float>(h)};
    }
    mouseDown_ = kind != PointerEvent::Kind::Up;
    mouseAt_ = at;
    // Fingers count from 0, so -1 cannot clash with one.
    engine.input().addPointerEvent({kind, -1, at});
}

// Ends each active pointer at its last known place. With the records cleared, a late move or
// release of the same finger or button is ignored.
void SdlInputSystem::cancelPointers(Engine& engine) {
    for (const auto& [key, finger] : fingers_)
        engine.input().addPointerEvent({PointerEvent::Kind::Cancel, finger.id, finger.at});
    fingers_.clear();
    if (mouseDown_) engine.input().addPointerEvent({PointerEvent::Kind::Cancel, -1, mouseAt_});
    mouseDown_ = false;
}

// Runs after each device change, not once per pump, so a press and release in the same pump both
// reach Input. If Left is held on the keyboard and a controller, releasing one leaves the merged
// mask unchanged and writes nothing.
void SdlInputSystem::writeHeld(Engine& engine) {
    unsigned long now = keyboard_;
    for (const auto& [id, c] : controllers_) now |= c.keys();
    const unsigned long changed = now ^ written_;
    for (unsigned i = 0; i < static_cast<unsigned>(Key::Count); ++i)
        if (changed & (1ul << i)) engine.input().setHeld(static_cast<Key>(i), (now >> i) & 1ul);
    written_ = now;
}

}  // namespace engine
