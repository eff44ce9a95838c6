/*
 * Turns HUD texts into textures with SDL_ttf. The first text finds the font file, starts the
 * library and opens the font at its pixel size; later texts of that size reuse the open font. A
 * failure in these steps is logged once and remembered, so further calls return null until
 * setFontFile is called. Textures are not cached here: each successful call renders anew.
 */
#include "engine/hud/hud_fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// The typeface of every caption, and where the Linux distributions put it below a data folder.
// DejaVu Sans, which the game used before, stands in when it is missing, so that a machine set up
// for an older build still shows its texts (and says once what it is missing).
struct FontChoice {
    const char* file;
    const char* package;     ///< Debian's, for the message.
    const char* folders[4];  ///< Unused places are null.
};
constexpr const char* kFontName = "Berenika-Bold.ttf";
// In order of preference. The first entry must stay the preferred font, because the messages name
// its package.
const FontChoice kChoices[] = {
    {kFontName, "fonts-klaudia-berenika", {"fonts/truetype/klaudia-berenika", "fonts/TTF", "fonts/klaudia-berenika"}},
    {"DejaVuSans.ttf",
     "fonts-dejavu-core",
     {"fonts/truetype/dejavu", "fonts/TTF", "fonts/dejavu", "fonts/dejavu-sans-fonts"}},
};

// The error_code form makes a missing or unreadable path count as no file instead of throwing.
bool isFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

std::filesystem::path searchOne(const FontChoice& choice, const std::filesystem::path& contentDir) {
    if (!contentDir.empty() && isFile(contentDir / "fonts" / choice.file)) return contentDir / "fonts" / choice.file;
    const char* env = std::getenv("XDG_DATA_DIRS");
    const std::string dirs = env && *env ? env : "/usr/local/share:/usr/share";
    std::size_t begin = 0;
    // "/a:/b" gives "/a" from 0 to 2, then "/b" from 3 to 5; begin becomes 6, past the length of
    // 5, and the loop ends. Empty entries are not absolute and fall out below.
    while (begin <= dirs.size()) {
        std::size_t end = dirs.find(':', begin);
        if (end == std::string::npos) end = dirs.size();
        const std::filesystem::path base(dirs.substr(begin, end - begin));
        // Only absolute folders: a relative entry would make the font depend on where the game was started.
        if (base.is_absolute())
            for (const char* folder : choice.folders)
                if (folder && isFile(base / folder / choice.file)) return base / folder / choice.file;
        begin = end + 1;
    }
    return {};
}

std::filesystem::path searchFont(const std::filesystem::path& contentDir) {
    for (const FontChoice& choice : kChoices) {
        std::filesystem::path found = searchOne(choice, contentDir);
        if (found.empty()) continue;
        // Compares pointers, not letters. It works because the first entry holds kFontName itself;
        // an equal literal there could set off the warning for the right font.
        if (choice.file != kFontName)
            log::once("hud-font-stand-in", log::Level::Warning,
                      std::string("HUD texts use ") + choice.file + ": " + kFontName +
                          " is in neither the content's fonts/ folder nor the system's font folders "
                          "(Debian: apt-get install " +
                          kChoices[0].package + ")");
        return found;
    }
    return {};
}

}  // namespace

struct HudFonts::Fonts {
    bool ttfStarted = false;
    bool failed = false;  ///< Opening failed once; not tried again until the file changes.
    // Owns one open font for each pixel size asked for; they stay open until the file changes or
    // this is destroyed.
    std::map<int, TTF_Font*> bySize;

    void closeAll() {
        for (auto& [size, font] : bySize) TTF_CloseFont(font);
        bySize.clear();
    }
    // Fonts must be closed before TTF_Quit, which is called only to match a TTF_Init that
    // succeeded.
    ~Fonts() {
        closeAll();
        if (ttfStarted) TTF_Quit();
    }
};

HudFonts::HudFonts(Engine& engine) : contentDir_(engine.config().contentDir), fonts_(std::make_unique<Fonts>()) {}

HudFonts::~HudFonts() = default;

void HudFonts::setFontFile(std::filesystem::path file) {
    fonts_->closeAll();
    fonts_->failed = false;
    file_ = std::move(file);
    // An empty path asks for a new search at the next use; a given path is taken as it is.
    searched_ = !file_.empty();
}

const std::filesystem::path& HudFonts::fontFile() {
    if (!searched_) {
        // Set even when nothing is found, so a failed search does not go through the folders
        // again.
        searched_ = true;
        file_ = searchFont(contentDir_);
    }
    return file_;
}

TexturePtr HudFonts::render(std::string_view text, int pixelSize, int wrapWidth, TextAlignment alignment) {
    // One failure blocks every size, including those whose fonts are already open.
    if (text.empty() || pixelSize <= 0 || fonts_->failed) return nullptr;
    TTF_Font* font = nullptr;
    if (auto it = fonts_->bySize.find(pixelSize); it != fonts_->bySize.end()) font = it->second;
    else {
        const std::filesystem::path& file = fontFile();
        if (file.empty()) {
            fonts_->failed = true;
            log::once("hud-font", log::Level::Error,
                      std::string("HUD texts are not drawn: ") + kFontName +
                          " is in neither the content's fonts/ folder nor the system's font folders "
                          "(Debian: apt-get install " +
                          kChoices[0].package + ")");
            return nullptr;
        }
        if (!fonts_->ttfStarted) {
            if (TTF_Init() != 0) {
                fonts_->failed = true;
                log::once("hud-font", log::Level::Error,
                          std::string("HUD texts are not drawn: SDL_ttf did not start: ") + TTF_GetError());
                return nullptr;
            }
            fonts_->ttfStarted = true;
        }
        font = TTF_OpenFont(file.c_str(), pixelSize);
        if (!font) {
            fonts_->failed = true;
            log::once("hud-font", log::Level::Error,
                      "HUD texts are not drawn: cannot open the font " + file.string() + ": " + TTF_GetError());
            return nullptr;
        }
        fonts_->bySize.emplace(pixelSize, font);
    }

    // Set on every call, since texts with different alignments share the cached font.
    TTF_SetFontWrappedAlign(font, alignment == TextAlignment::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : alignment == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                      : TTF_WRAPPED_ALIGN_CENTER);
    // A string_view need not end in a zero, which the SDL_ttf calls require.
    const std::string zeroEnded(text);
    const SDL_Color white{255, 255, 255, 255};
    // The wrapping renderer pads an aligned line out to the wrap width; a single line that fits
    // is rendered tight, so the texture is no bigger than the ink and aligns by its own width.
    int lineWidth = 0, lineHeight = 0;
    const bool oneLine = zeroEnded.find('\n') == std::string::npos &&
                         TTF_SizeUTF8(font, zeroEnded.c_str(), &lineWidth, &lineHeight) == 0 &&
                         (wrapWidth <= 0 || lineWidth <= wrapWidth);
    SDL_Surface* glyphs = oneLine ? TTF_RenderUTF8_Blended(font, zeroEnded.c_str(), white)
                                  : TTF_RenderUTF8_Blended_Wrapped(font, zeroEnded.c_str(), white,
                                                                   static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0));
    if (!glyphs) {
        log::once("hud-text-render", log::Level::Error, std::string("a HUD text did not render: ") + TTF_GetError());
        return nullptr;
    }
    SDL_Surface* argb = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? glyphs
                            : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) {
        SDL_FreeSurface(glyphs);
        log::once("hud-text-render", log::Level::Error, std::string("a HUD text did not render: ") + SDL_GetError());
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(argb->w, argb->h, "text:" + zeroEnded);
    auto& pixels = texture->mutablePixels();
    const auto width = static_cast<std::size_t>(texture->width());
    if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
    // Copied row by row because a surface's pitch may exceed its width times 4 bytes, while the
    // texture's rows follow each other without gaps.
    for (int y = 0; y < argb->h && y < texture->height(); ++y)
        std::memcpy(&pixels[static_cast<std::size_t>(y) * width],
                    static_cast<const unsigned char*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch,
                    std::min(width, static_cast<std::size_t>(argb->w)) * sizeof(std::uint32_t));
    if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
    texture->apply();
    // Without a conversion both names mean the same surface, which must be freed only once.
    if (argb != glyphs) SDL_FreeSurface(argb);
    SDL_FreeSurface(glyphs);
    ++renders_;
    return texture;
}

}  // namespace engine
