#pragma once
// The root of a HUD tree: how big the HUD is drawn on this screen, and where it sorts among the
// frame's other drawing. Every HudRect below it lays out in the canvas's rect.

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/screen.h"
#include "engine/reflect/registry.h"

namespace engine {

struct ProjectSettings;

class Canvas : public Component {
public:
    /// The narrowest screen the HUD was laid out for, in reference pixels. A screen of this aspect
    /// or wider matches its height, so 16:9 to 21:9 screens keep controls the same size and wider
    /// ones get more room at the sides; a narrower one (4:3, 3:2) matches its width instead, so the
    /// layout keeps its proportions across the screen and gains room above and below rather than
    /// pushing the corners' controls into the middle.
    Vec2 referenceResolution{1920.0f, 1080.0f};
    std::string sortingLayer = "UI";  ///< A name from project.json's "sortingLayers".
    int sortingOrder = 0;             ///< Higher draws later (in front) within the layer.
    /// Top-level elements lay out inside Screen::safeArea (true) or the whole screen (false, for
    /// backdrops that must reach under the notch).
    bool fitSafeArea = true;

    /// Screen pixels per reference pixel on `screen`: the smaller of its height and its width over
    /// the reference's.
    float scaleFor(const Screen& screen) const;
    /// The rect top-level elements lay out in: screen pixels, origin at the top left. A canvas
    /// inside another canvas's tree that has a HudRect takes the rect that layout gives it there.
    Rect rootRect(const Screen& screen) const;
    /// Index of the sorting layer in `project`; an unknown name (set by code, or the default
    /// "UI" in a project without it) sorts in front of everything, logged once.
    int layerIndex(const ProjectSettings& project) const;

    void onEnable() override;
    void onDisable() override;

    static void reflect(TypeBuilder<Canvas>& t);
};

}  // namespace engine
