#pragma once
// A small pixel-art sky made at start: a texture of one colour with a band of a second colour
// that is solid along its top row and thins out row by row in an ordered dither toward the
// bottom, shown point-filtered on one or more sprites.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

namespace game {

class GenerateSkyTexture : public engine::Component {
public:
    /// Pixels per world unit of the generated sprite.
    static constexpr float kPixelsPerUnit = 64.0f;

    engine::Color up = engine::Color::white();    ///< The colour of the whole texture.
    engine::Color down = engine::Color::white();  ///< The colour of the dithered band.
    /// The sprites that show the sky; the first one's object is also scaled.
    std::vector<engine::Ref<engine::SpriteRenderer>> _srs;
    int w = 1, h = 1;  ///< Texture size in pixels.
    int step = 0;      ///< Carried; the band does not use it.
    /// The band's top row is h - startY, counting rows from the bottom of the texture (0).
    int startY = 0;
    float scaleX = 1.0f, scaleY = 1.0f;  ///< Local scale of the first sprite's object.

    void start() override;
    /// Builds the texture and hands its sprite to every entry of _srs.
    void generate();

    /// The texture of the last generate(), or nullptr before it.
    const engine::TexturePtr& texture() const { return texture_; }

    /// 0xAARRGGBB of a colour, each channel clamped to [0, 1].
    static std::uint32_t argb(engine::Color c);

    static void reflect(engine::TypeBuilder<GenerateSkyTexture>& t);

private:
    /// Writes the band into `pixels` (row by row from the top, as the texture holds them).
    void drawBand(std::vector<std::uint32_t>& pixels) const;

    engine::TexturePtr texture_;
};

}  // namespace game
