#pragma once
// A line or a few lines of text in its object's HudRect: scores, counters, hints. The text is
// rendered once into a texture and drawn from it until the text, its size or the rect's width
// change; colour changes cost nothing (the texture is white and the draw item tints it).
//
// A scaled text is rendered again at its scaled em height, not stretched, so it stays as crisp as
// unscaled text (a growing text renders once per whole pixel of em height it gains). Only a scale
// that differs between x and y stretches the texture, sideways, by scale.x / scale.y: the glyphs
// are rendered for the vertical scale.

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/hud/hud_fonts.h"
#include "engine/reflect/registry.h"
#include "engine/render/draw_list.h"

namespace engine {

/// "Left", "Center" or "Right".
template <>
struct FieldCodec<TextAlignment> {
    static std::string typeName() { return "text alignment"; }
    static FieldSetter<TextAlignment> compile(const nlohmann::json& j, CompileContext& ctx);
    static nlohmann::json encode(TextAlignment a);
};

class HudText : public Component {
public:
    std::string text;              ///< UTF-8; '\n' breaks lines, long lines wrap at the rect's width.
    float fontSize = 36.0f;        ///< Em height in reference pixels.
    Color color = Color::white();  ///< Game code fades it through alpha.
    TextAlignment alignment = TextAlignment::Center;  ///< Horizontally in the rect; lines are centred vertically.

    /// The item that draws the text in `rect` (screen pixels) at `scale` screen pixels per
    /// reference pixel along x and y (HudPlacement::axisScale), rendering it first if it changed;
    /// false when nothing would show.
    bool makeItem(const Rect& rect, Vec2 scale, DrawItem& out);
    /// The texture last rendered, or nullptr; lives until the text is rendered again.
    const Texture* texture() const { return texture_.get(); }

    static void reflect(TypeBuilder<HudText>& t);

private:
    TexturePtr texture_;
    // What texture_ shows; a different request renders again.
    std::string renderedText_;
    int renderedSize_ = 0;
    int renderedWrap_ = 0;
    TextAlignment renderedAlignment_ = TextAlignment::Center;
    bool rendered_ = false;
};

}  // namespace engine
