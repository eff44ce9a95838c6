#pragma once
// Turns HUD texts into textures with SDL_ttf and the game's typeface, Berenika Bold (a face cut
// after Celtic inscriptions, beside the carved logotype). One per engine:
// engine.service<HudFonts>(). Texts come out white; the draw item's colour tints them, so
// fading or recolouring a text never renders it again.
//
// The font is looked for in the content folder (fonts/Berenika-Bold.ttf, for builds that ship it)
// and then in the system's font folders under $XDG_DATA_DIRS (default /usr/local/share and
// /usr/share); DejaVu Sans, found the same way, stands in for it with one line that says so.
// Without either, HUD texts draw nothing and one line says why.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/render/texture.h"

namespace engine {

class Engine;

enum class TextAlignment { Left, Center, Right };

class HudFonts {
public:
    explicit HudFonts(Engine& engine);
    ~HudFonts();
    HudFonts(const HudFonts&) = delete;
    HudFonts& operator=(const HudFonts&) = delete;

    /// Uses `file` from now on instead of the searched font; an empty path searches again.
    void setFontFile(std::filesystem::path file);
    /// The font file in use (searching for it on first use), or empty when there is none.
    const std::filesystem::path& fontFile();

    /// `text` (UTF-8) in white at `pixelSize` (the em height, in screen pixels), broken into
    /// lines at '\n' and wherever a line would pass `wrapWidth` pixels (0: only at '\n'), the
    /// lines aligned to each other by `alignment`. nullptr for an empty text or without a font.
    TexturePtr render(std::string_view text, int pixelSize, int wrapWidth, TextAlignment alignment);
    /// Texts rendered so far: a cache that works keeps this still while nothing changes.
    std::uint64_t renderCount() const { return renders_; }

private:
    struct Fonts;
    std::filesystem::path contentDir_;
    std::filesystem::path file_;
    bool searched_ = false;
    std::unique_ptr<Fonts> fonts_;
    std::uint64_t renders_ = 0;
};

}  // namespace engine
