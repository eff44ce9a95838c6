#include "game/scenery/generate_sky_texture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/field_checks.h"
#include "engine/render/sprite.h"

namespace game {

namespace {

/// A size in pixels: a whole number of 1 or more.
struct PixelCount {
    static engine::FieldSetter<int> compile(const nlohmann::json& j, engine::CompileContext& ctx) {
        return engine::codec::checked<int>(
            j, ctx, [](int v) { return v >= 1; }, "a whole number of 1 or more");
    }
};

}  // namespace

std::uint32_t GenerateSkyTexture::argb(engine::Color c) {
    const auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

void GenerateSkyTexture::start() { generate(); }

void GenerateSkyTexture::drawBand(std::vector<std::uint32_t>& pixels) const {
    // Rows are counted from the bottom here; the texture keeps its rows from the top.
    const int r = h - startY;
    // No band fits when its top row lies at or below the bottom (and 1 / r would never add up).
    if (r <= 0) return;
    const std::uint32_t colour = argb(down);
    const auto put = [&](int x, int y) {
        if (x < 0 || x >= w || y < 0 || y >= h) return;
        pixels[static_cast<std::size_t>((h - 1 - y) * w + x)] = colour;
    };
    int y = r;
    int b = 0;
    float s = 0.0f;
    do {
        // Each lower row spaces its pixels 2 / w further apart, down to one in two.
        const float inc = 1.0f / static_cast<float>(w) * static_cast<float>(b) + 1.0f;
        for (float x = inc; x < static_cast<float>(w); x += inc) put(static_cast<int>(x), y);
        b = b < w ? b + 2 : w;
        s += 1.0f / static_cast<float>(r);
        --y;
    } while (s < 1.0f);
}

void GenerateSkyTexture::generate() {
    texture_ = std::make_shared<engine::Texture>(w, h, gameObject().name() + " sky");
    std::vector<std::uint32_t>& pixels = texture_->mutablePixels();
    std::fill(pixels.begin(), pixels.end(), argb(up));
    drawBand(pixels);
    texture_->apply();

    const engine::SpritePtr sprite = engine::makeSprite(texture_, {0, 0, texture_->width(), texture_->height()},
                                                        {0.5f, 0.5f}, kPixelsPerUnit, texture_->name());
    for (std::size_t i = 0; i < _srs.size(); ++i) {
        engine::SpriteRenderer& target = *_srs[i];
        if (i == 0) target.transform().setLocalScale({scaleX, scaleY, target.transform().localScale().z});
        target.sprite = sprite;
    }
}

void GenerateSkyTexture::reflect(engine::TypeBuilder<GenerateSkyTexture>& t) {
    t.field("up", &GenerateSkyTexture::up)
        .field("down", &GenerateSkyTexture::down)
        .field("_srs", &GenerateSkyTexture::_srs)
        .fieldWith<PixelCount>("w", &GenerateSkyTexture::w)
        .fieldWith<PixelCount>("h", &GenerateSkyTexture::h)
        .field("step", &GenerateSkyTexture::step)
        .field("startY", &GenerateSkyTexture::startY)
        .field("scaleX", &GenerateSkyTexture::scaleX)
        .field("scaleY", &GenerateSkyTexture::scaleY);
}

}  // namespace game
