#pragma once
// A platform service that takes part in every frame: physics, animation, rendering, audio, the
// HUD's pointer input. The engine calls the hooks in frame order; all are optional.

namespace engine {

class Engine;

class System {
public:
    virtual ~System() = default;

    /// Frame start: read the platform's input into Engine::input() and deliver pointer events.
    virtual void input(Engine&) {}
    /// One fixed step of `dt` seconds of scaled time; several per frame or none (time scale 0).
    virtual void fixedStep(Engine&, float /*dt*/) {}
    /// After Update and the sequences: advance animators by the frame delta, fire their events.
    virtual void animate(Engine&) {}
    /// After LateUpdate: visibility changes of sprites.
    virtual void afterLateUpdate(Engine&) {}
    /// Draw the frame.
    virtual void render(Engine&) {}
    /// A new scene has just been built (the objects exist, Start has not run).
    virtual void sceneLoaded(Engine&) {}
    /// The app lost focus or went to the background (true), or came back (false).
    virtual void applicationPaused(Engine&, bool /*paused*/) {}
};

}  // namespace engine
