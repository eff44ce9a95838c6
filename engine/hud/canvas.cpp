#include "engine/hud/canvas.h"

#include "engine/content/project_settings.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/tracked_set.h"
#include "engine/hud/hud_layout.h"
#include "engine/render/render_codecs.h"

namespace engine {

namespace {

// A reference resolution with a zero or negative side would scale the HUD to nothing or flip it.
struct ReferenceResolution {
    static FieldSetter<Vec2> compile(const nlohmann::json& j, CompileContext& ctx) {
        Vec2 v;
        if (!codec::decode(j, v, ctx)) return {};
        if (!(v.x > 0.0f && v.y > 0.0f)) {
            ctx.error("expected a reference resolution [width, height] with both sides above 0, found " + j.dump());
            return {};
        }
        return [v](Vec2& out, const InstanceContext&, int) { out = v; };
    }
};

}  // namespace

float Canvas::scaleFor(const Screen& screen) const {
    if (!(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f) || screen.width <= 0 || screen.height <= 0)
        return 1.0f;
    const float byHeight = static_cast<float>(screen.height) / referenceResolution.y;
    const float byWidth = static_cast<float>(screen.width) / referenceResolution.x;
    return byWidth < byHeight ? byWidth : byHeight;
}

Rect Canvas::rootRect(const Screen& screen) const {
    // A nested canvas with a rect of its own is placed where its parent's layout puts it.
    if (const Transform* parent = gameObject().transform().parent())
        if (const HudRect* own = gameObject().getComponent<HudRect>())
            if (const auto placed = placeOnScreen(parent->gameObject(), screen))
                return own->layoutIn(placed->rect, placed->axisScale);
    const Rect whole{0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    const ScreenRect& safe = screen.safeArea;
    // A platform that never reported a safe area leaves it empty; the whole screen is safe then.
    if (!fitSafeArea || safe.width <= 0.0f || safe.height <= 0.0f) return whole;
    return {safe.x, safe.y, safe.width, safe.height};
}

int Canvas::layerIndex(const ProjectSettings& project) const {
    const int index = project.sortingLayerIndex(sortingLayer);
    if (index >= 0) return index;
    log::once("canvas-layer:" + sortingLayer, log::Level::Warning,
              "the canvas on '" + gameObject().path() + "' names the sorting layer '" + sortingLayer +
                  "', which project.json does not list; it draws in front of every layer");
    return static_cast<int>(project.sortingLayers.size());
}

void Canvas::onEnable() { engine().service<TrackedSet<Canvas>>().add(this); }
void Canvas::onDisable() { engine().service<TrackedSet<Canvas>>().remove(this); }

void Canvas::reflect(TypeBuilder<Canvas>& t) {
    t.fieldWith<ReferenceResolution>("referenceResolution", &Canvas::referenceResolution)
        .fieldWith<SortingLayerName>("sortingLayer", &Canvas::sortingLayer)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("fitSafeArea", &Canvas::fitSafeArea);
}

}  // namespace engine
