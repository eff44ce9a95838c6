/*
 * Builds one quad from the image's fields and the rect it is given, fitting it by aspect first and
 * by fill second, and leaves the caller's item untouched whenever it returns false.
 */
#include "engine/hud/hud_image.h"

#include "engine/render/render_codecs.h"

namespace engine {

bool HudImage::makeItem(const Rect& rect, DrawItem& out) const {
    if (!(color.a > 0.0f)) return false;
    Rect shown = rect;
    Rect source;
    if (sprite) {
        source = {static_cast<float>(sprite->rect.x), static_cast<float>(sprite->rect.y),
                  static_cast<float>(sprite->rect.width), static_cast<float>(sprite->rect.height)};
        if (preserveAspect && source.width > 0.0f && source.height > 0.0f && rect.height > 0.0f) {
            const float aspect = source.width / source.height;
            // A 200x100 sprite in a 300x100 rect: 3 exceeds 2, so the width becomes 200 and x
            // moves in by 50.
            if (rect.width / rect.height > aspect) shown.width = rect.height * aspect;
            else shown.height = rect.width / aspect;
            shown.x = rect.x + (rect.width - shown.width) * 0.5f;
            shown.y = rect.y + (rect.height - shown.height) * 0.5f;
        }
    }
    // Applied after the centring, so the fill grows from the fitted picture's left edge. Both
    // widths take the same factor: at 0.25 that 200-wide picture shows its first 50 pixels, 50
    // wide.
    const float fill = clamp01(fillAmount);
    shown.width *= fill;
    source.width *= fill;
    // The negated test also turns away NaN sizes.
    if (!(shown.width > 0.0f && shown.height > 0.0f)) return false;

    out.texture = sprite ? sprite->texture.get() : nullptr;
    out.source = source;
    // Clockwise on screen from the top left, y down.
    out.corners[0] = {shown.x, shown.y};
    out.corners[1] = {shown.x + shown.width, shown.y};
    out.corners[2] = {shown.x + shown.width, shown.y + shown.height};
    out.corners[3] = {shown.x, shown.y + shown.height};
    out.color = color;
    out.material = Material::Normal;
    return true;
}

void HudImage::reflect(TypeBuilder<HudImage>& t) {
    t.field("sprite", &HudImage::sprite)
        .field("color", &HudImage::color)
        .field("preserveAspect", &HudImage::preserveAspect)
        .field("fillAmount", &HudImage::fillAmount)
        .field("blocksPointers", &HudImage::blocksPointers);
}

}  // namespace engine
