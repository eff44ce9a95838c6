#pragma once
// The orthographic view of the world. The camera keeps its vertical extent on every window: a
// wider window shows more of the world to the sides, never bars. The camera used for drawing is
// the enabled one on an object tagged "MainCamera", else the first enabled camera.
// Only the camera object's position counts; its rotation and scale are not applied.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/screen.h"
#include "engine/reflect/registry.h"

namespace engine {

class Engine;

/// How a camera maps the world to the screen at one screen size. World y points up, screen y
/// points down; both share the same scale on x and y.
struct CameraView {
    Vec2 center;                  ///< World point at the middle of the screen.
    float halfHeight = 5.0f;      ///< World units from the middle to the top edge.
    float screenWidth = 1280.0f;  ///< Pixels.
    float screenHeight = 720.0f;

    /// Screen pixels per world unit.
    float pixelsPerUnit() const { return screenHeight / (2.0f * halfHeight); }
    /// World point to screen pixels (origin at the top left).
    Vec2 worldToScreen(Vec2 world) const;
    /// Screen pixels to the world point under them.
    Vec2 screenToWorld(Vec2 screen) const;
    /// The world rectangle the screen shows (origin at its bottom left).
    Rect visibleRect() const;
    /// worldToScreen as an affine map, for mapping many points.
    Affine2 worldToScreenMap() const;
};

class Camera : public Component {
public:
    /// Half the visible height in world units; may change at run time (zooms). Values below
    /// kMinSize are used as kMinSize.
    float size = 5.0f;
    /// What the screen shows where nothing is drawn; alpha is ignored.
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};

    static constexpr float kMinSize = 1e-3f;

    /// The view on a screen of the given size, or on the engine's screen.
    CameraView view(const Screen& screen) const;
    CameraView view() const;
    /// World point (z ignored) to screen pixels on the engine's screen.
    Vec2 worldToScreen(Vec3 world) const;
    /// Screen pixels to the world point under them, at z = 0.
    Vec3 screenToWorld(Vec2 screen) const;
    /// The world rectangle the engine's screen shows.
    Rect visibleWorldRect() const;

    /// The camera to draw with: the enabled one tagged "MainCamera", else the first enabled, or
    /// nullptr when there is none.
    static Camera* main(Engine& engine);

    void onEnable() override;
    void onDisable() override;

    static void reflect(TypeBuilder<Camera>& t);
};

}  // namespace engine
