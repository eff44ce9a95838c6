#pragma once
// Routes the frame's pointer events to HUD buttons and puts every canvas's elements into the
// frame's draw list.
//
// Add it to the engine after the platform's input system (which writes this frame's pointer
// events in its own input hook) and before the frame's Update, so that game code sees the
// presses of the same frame: engine.addSystem(std::make_unique<HudSystem>(engine)). It joins the
// RenderSystem's draw sources on its own as soon as the engine has one.
//
// Every pointer is routed on its own, so one finger can hold the d-pad while another taps jump.
// A press goes to the topmost button (the last drawn) whose hit area holds the point, or to
// nothing when a pointer-blocking image lies above. Hit areas are where the buttons are drawn,
// scale included (hud_layout.h): a popped-up button takes touches over all of its grown face, and
// one scaled to 0 takes none. A button that goes inactive, is switched off or stops being
// interactable while held is let go at the next frame's input (pointer-up, no click), so a held
// control never stays stuck; a destroyed one is simply forgotten. When the app is paused every
// held button is let go, as the lifts will not arrive.
//
// A pointer that goes down and up between two frames (a quick tap on a slow frame) holds its
// button for that one frame: the down and the click fire at once, the up at the next frame's
// input, so that a control read during Update (the d-pad's hold) sees the tap as a press of one
// frame, as it would see a tap that lasted a frame. A cancel is never put off.

#include <map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/system.h"
#include "engine/render/draw_list.h"

namespace engine {

class Canvas;
class Engine;
class HudButton;
class RenderSystem;

class HudSystem final : public System, public DrawSource {
public:
    /// Lives as long as `engine` and must be one of its systems.
    explicit HudSystem(Engine& engine);
    ~HudSystem() override;
    HudSystem(const HudSystem&) = delete;
    HudSystem& operator=(const HudSystem&) = delete;

    void input(Engine& engine) override;
    void applicationPaused(Engine& engine, bool paused) override;

    /// Adds the items of every enabled canvas: by canvas (sorting layer and order), then in
    /// hierarchy order within each canvas, each object's images and texts in component order.
    void collect(DrawList& list) override;

    /// The button a press at `position` (screen pixels, origin top left) would go to, or nullptr.
    HudButton* buttonAt(Vec2 position) const;

private:
    struct Press {
        Ref<HudButton> button;   ///< What the pointer went down on; empty when it hit none.
        bool holding = false;    ///< Still holds the button: it has not slid off or been let go.
        bool thisFrame = false;  ///< Went down in this frame's events.
    };

    void press(int pointer, Vec2 position);
    void slide(int pointer, Vec2 position);
    void lift(int pointer, Vec2 position, bool cancelled);
    /// Ends the press's hold on its button, clicking it when `click`.
    void letGo(Press& press, bool click = false);
    void releaseUnusable();
    bool inHitArea(const HudButton& button, Vec2 position) const;
    bool usable(const HudButton& button) const;
    /// Enabled canvases in drawing order: by sorting layer, then sorting order, then enabling order.
    std::vector<Canvas*> canvasesBackToFront() const;
    void joinRenderer();

    Engine& engine_;
    std::map<int, Press> pointers_;     ///< By pointer id, for the pointers currently down.
    std::vector<Press> lifts_;          ///< Holds of this frame's taps, let go at the next one's input.
    RenderSystem* renderer_ = nullptr;  ///< The renderer this joined as a source, once it has.
};

}  // namespace engine
