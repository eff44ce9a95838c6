#pragma once
// The live input of a windowed run: SDL's event queue, drained at the start of every frame into
// Engine::input(), plus quitting and the app going to the background or losing focus.
//
// Keyboard: the arrow keys, Space, Backspace, Escape and Enter (the keypad's Enter too) hold the
// keys of the same name, and E holds Interact; key repeats are ignored.
// Game controllers, plugged in at any time: the d-pad and the left stick (past the dead zone)
// hold Left/Right/Up/Down; A is Enter (it confirms on a menu's focus and jumps in play), B is Down
// (glide), X is Space, Y is Backspace (the combos), Start and Back are Escape (pause), and either
// shoulder button is Interact (a tutorial mark's prompt). A key is held while any keyboard key or
// controller holds it.
// Touch: every finger is its own pointer, numbered from 0 (the lowest number free when it lands);
// the mouse's left button is pointer -1. SDL's mouse events made from touches and its touches
// made from the mouse are dropped, so no press arrives twice.
//
// The system writes a key to Input only when its own state for that key changes, so another
// system (the HUD's on-screen buttons) may hold keys as well without being overruled each frame.
// Every down and up is written in the order SDL delivered it, so a key pressed and let go between
// two frames still reaches the game, held for one frame (Input::setHeld), and the frame's presses
// keep their order (Input::keyPresses); a finger or mouse tap is held for a frame by the HudSystem.
// It drains the whole queue: other systems that care about SDL events (window size) watch them
// with SDL_AddEventWatch or read the state they need each frame.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <utility>

#include "engine/core/input.h"
#include "engine/core/system.h"

namespace engine {

class SdlInputSystem : public System {
public:
    /// Fraction of a stick's full travel below which it holds no direction.
    static constexpr float kStickDeadZone = 0.35f;

    /// Starts SDL's event and game-controller subsystems (reference-counted by SDL, so the
    /// render system's own SDL_Init is unaffected); stops them again when destroyed.
    SdlInputSystem();
    ~SdlInputSystem() override;
    SdlInputSystem(const SdlInputSystem&) = delete;
    SdlInputSystem& operator=(const SdlInputSystem&) = delete;

    /// Drains SDL's event queue.
    void input(Engine& engine) override;
    /// Going to the background lets go of every key and cancels every pointer: their releases
    /// may never arrive while the app is away.
    void applicationPaused(Engine& engine, bool paused) override;

    /// Handles one event as input() does for each it drains; tests feed events through it.
    void handleEvent(Engine& engine, const SDL_Event& event);

    /// Number of controllers currently open.
    int controllerCount() const;

private:
    struct Controller {
        SDL_GameController* handle = nullptr;  ///< Null when only its events were seen.
        std::uint32_t buttons = 0;             ///< Bit b: SDL_GameControllerButton b is down.
        float stickX = 0.0f, stickY = 0.0f;    ///< Left stick, -1..1, y down.
        unsigned long keys() const;
    };

    void keyboard(Engine& engine, const SDL_KeyboardEvent& key);
    void controllerAdded(int deviceIndex);
    void controllerRemoved(Engine& engine, SDL_JoystickID id);
    void touch(Engine& engine, const SDL_TouchFingerEvent& finger, PointerEvent::Kind kind);
    void mouse(Engine& engine, PointerEvent::Kind kind, Uint32 windowId, int x, int y);
    void cancelPointers(Engine& engine);
    void writeHeld(Engine& engine);

    bool eventsStarted_ = false;
    bool controllersStarted_ = false;
    unsigned long keyboard_ = 0;  ///< Keys held on the keyboard (bit i: Key i).
    unsigned long written_ = 0;   ///< What this system last wrote to Input.
    std::map<SDL_JoystickID, Controller> controllers_;
    struct Finger {
        int id = 0;  ///< Its pointer id.
        Vec2 at;     ///< Last position, pixels.
    };
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, Finger> fingers_;  ///< The fingers that are down.
    bool mouseDown_ = false;
    Vec2 mouseAt_;
};

}  // namespace engine
