/*
 * Maps world points to screen pixels and back through a CameraView, built afresh on each call from
 * the camera's position, its size and the screen, so a zoom or a resize needs no update step.
 * Enabled cameras keep themselves in a TrackedSet service, from which main() picks one.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/tracked_set.h"
#include "engine/render/render_codecs.h"

namespace engine {

Vec2 CameraView::worldToScreen(Vec2 world) const {
    const float ppu = pixelsPerUnit();
    // With the default view, ppu is 720 / 10 = 72, so a point one unit right of and above the
    // center lands at (712, 288).
    return {(world.x - center.x) * ppu + screenWidth * 0.5f, screenHeight * 0.5f - (world.y - center.y) * ppu};
}

Vec2 CameraView::screenToWorld(Vec2 screen) const {
    const float ppu = pixelsPerUnit();
    return {(screen.x - screenWidth * 0.5f) / ppu + center.x, (screenHeight * 0.5f - screen.y) / ppu + center.y};
}

Rect CameraView::visibleRect() const {
    // The width follows from the window's shape: 5 * 1280 / 720 gives about 8.89 units to each
    // side.
    const float halfWidth = halfHeight * screenWidth / screenHeight;
    return {center.x - halfWidth, center.y - halfHeight, 2.0f * halfWidth, 2.0f * halfHeight};
}

Affine2 CameraView::worldToScreenMap() const {
    const float ppu = pixelsPerUnit();
    // The formula of worldToScreen multiplied out, so the two must change together.
    return {ppu, 0.0f, 0.0f, -ppu, screenWidth * 0.5f - center.x * ppu, screenHeight * 0.5f + center.y * ppu};
}

CameraView Camera::view(const Screen& screen) const {
    CameraView v;
    v.center = transform().position().xy();
    // Without the lower bound, a size of zero would make pixelsPerUnit() divide by zero.
    v.halfHeight = std::max(size, kMinSize);
    // A minimised window may report zero pixels; one keeps the mapping finite.
    v.screenWidth = static_cast<float>(std::max(screen.width, 1));
    v.screenHeight = static_cast<float>(std::max(screen.height, 1));
    return v;
}

CameraView Camera::view() const { return view(engine().screen()); }

Vec2 Camera::worldToScreen(Vec3 world) const { return view().worldToScreen(world.xy()); }

Vec3 Camera::screenToWorld(Vec2 screen) const { return Vec3(view().screenToWorld(screen)); }

Rect Camera::visibleWorldRect() const { return view().visibleRect(); }

Camera* Camera::main(Engine& engine) {
    const auto* cameras = engine.findService<TrackedSet<Camera>>();
    if (!cameras) return nullptr;
    const auto& items = cameras->items();
    for (Camera* c : items)
        if (c->gameObject().compareTag("MainCamera")) return c;
    return items.empty() ? nullptr : items.front();
}

void Camera::onEnable() { engine().service<TrackedSet<Camera>>().add(this); }
void Camera::onDisable() { engine().service<TrackedSet<Camera>>().remove(this); }

void Camera::reflect(TypeBuilder<Camera>& t) {
    t.fieldWith<PositiveFloat>("size", &Camera::size).field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace engine
