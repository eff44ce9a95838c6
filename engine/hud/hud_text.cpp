/*
 * Draws text as one textured quad and maps alignment names to and from JSON. makeItem turns the
 * rect and scale into a pixel size and a wrap width, asks HudFonts for a new texture only when one
 * of the remembered inputs differs, then places that texture in the rect. Position and colour are
 * not among those inputs, so moving or fading reuses the texture.
 */
#include "engine/hud/hud_text.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/reflect/field_checks.h"

namespace engine {

namespace {
constexpr codec::NameTable<TextAlignment, 3> kAlignments{
    {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}}};
}  // namespace

FieldSetter<TextAlignment> FieldCodec<TextAlignment>::compile(const nlohmann::json& j, CompileContext& ctx) {
    return codec::byName(j, ctx, kAlignments, "text alignment");
}

nlohmann::json FieldCodec<TextAlignment>::encode(TextAlignment a) { return codec::nameOf(a, kAlignments); }

bool HudText::makeItem(const Rect& rect, Vec2 scale, DrawItem& out) {
    // Written as a negation so that a NaN scale is refused too, before the division below.
    if (!(scale.x > 0.0f && scale.y > 0.0f)) return false;  // scaled to nothing: hidden
    const int pixelSize = static_cast<int>(std::lround(fontSize * scale.y));
    // Screen pixels per texture pixel sideways: exactly 1 unless x and y are scaled differently.
    const float stretch = scale.x / scale.y;
    // The texture is widened by the stretch when drawn, so wrapping happens in unstretched pixels:
    // a rect 300 wide at a stretch of 1.5 wraps at 200.
    const float wrapWidth = rect.width / stretch;
    const int wrap = wrapWidth >= 1.0f ? static_cast<int>(wrapWidth) : 0;
    // rendered_ forces the first render, and also keeps a null result from being requested again
    // until an input changes.
    if (!rendered_ || text != renderedText_ || pixelSize != renderedSize_ || wrap != renderedWrap_ ||
        alignment != renderedAlignment_) {
        texture_ = engine().service<HudFonts>().render(text, pixelSize, wrap, alignment);
        renderedText_ = text;
        renderedSize_ = pixelSize;
        renderedWrap_ = wrap;
        renderedAlignment_ = alignment;
        rendered_ = true;
    }
    if (!texture_ || !(color.a > 0.0f)) return false;

    // Drawn at the texture's own size (only widened by a stretch) from a whole pixel, so glyphs
    // stay as sharp as rendered.
    const auto w = static_cast<float>(texture_->width()) * stretch;
    const auto h = static_cast<float>(texture_->height());
    float x = rect.x;
    if (alignment == TextAlignment::Center) x = rect.x + (rect.width - w) * 0.5f;
    else if (alignment == TextAlignment::Right) x = rect.x + rect.width - w;
    // Rounding comes after aligning, as centring can land between pixels: a 50 wide text in a 101
    // wide rect at 10 starts at 35.5, drawn at 36.
    x = std::round(x);
    const float y = std::round(rect.y + (rect.height - h) * 0.5f);

    out.texture = texture_.get();
    out.source = {0.0f, 0.0f, static_cast<float>(texture_->width()), h};
    out.corners[0] = {x, y};
    out.corners[1] = {x + w, y};
    out.corners[2] = {x + w, y + h};
    out.corners[3] = {x, y + h};
    out.color = color;
    out.material = Material::Normal;
    return true;
}

void HudText::reflect(TypeBuilder<HudText>& t) {
    t.field("text", &HudText::text)
        .field("fontSize", &HudText::fontSize)
        .field("color", &HudText::color)
        .field("alignment", &HudText::alignment);
}

}  // namespace engine
