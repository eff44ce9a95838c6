/*
 * Lays sprites out in rows of labelled cells, paints them on an in-memory image, and saves that
 * image as a PNG beside a JSON index. For each atlas, one sheet takes the sprites without an
 * animation and one more goes to each animation, its frames sorted first. Every sheet goes through
 * the same routine, which fixes all cell positions before it allocates the image, then draws,
 * records the cells and saves. The index gathers one entry per saved sheet and is written last, so
 * a failed sheet ends the run without a new index.
 */
#include "engine/art/contact_sheet.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/art/art_library.h"
#include "engine/core/engine.h"
#include "engine/hud/hud_fonts.h"

namespace engine::art {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Pixels on the sheet: the gap around cells, the band kept under each canvas for its label, and
// the x that a row's cells may not pass.
constexpr int kMargin = 10;
constexpr int kLabelHeight = 18;
constexpr int kMaxRowWidth = 2600;

// An opaque ARGB image, stored row by row from the top; everything drawn on it goes through blend,
// which does the clipping.
struct Sheet {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;

    Sheet(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
        // A dusk sky, deep blue at the top to warm orange at the bottom.
        for (int y = 0; y < h; ++y) {
            // Runs from 0 on the top row to 1 on the bottom one; a sheet one pixel high would
            // otherwise divide by zero.
            const float t = h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 0.0f;
            const auto ch = [&](int top, int bottom) { return static_cast<std::uint32_t>(top + (bottom - top) * t); };
            const std::uint32_t c = 0xFF000000u | ch(0x46, 0xE0) << 16 | ch(0x55, 0x96) << 8 | ch(0x8C, 0x6A);
            std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * w, w, c);
        }
    }

    // Straight-alpha `argb` over what is there.
    void blend(int x, int y, std::uint32_t argb, float alpha = 1.0f) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        const float a = static_cast<float>(argb >> 24) / 255.0f * alpha;
        if (a <= 0) return;
        std::uint32_t& d =
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
        // Mixes one channel and puts it back in its place; the 0.5 rounds to nearest. White at
        // alpha 0x50 (80/255) over 70 gives 80 + 48.04 + 0.5, stored as 128.
        const auto mix = [&](int shift) {
            const float s = static_cast<float>((argb >> shift) & 0xFF), t = static_cast<float>((d >> shift) & 0xFF);
            return static_cast<std::uint32_t>(s * a + t * (1.0f - a) + 0.5f) << shift;
        };
        // The background is opaque from the start, so the result's alpha is simply set to full.
        d = 0xFF000000u | mix(16) | mix(8) | mix(0);
    }

    void fillRect(int x, int y, int w, int h, std::uint32_t argb) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) blend(i, j, argb);
    }

    // The outline lies one pixel outside the given rectangle, so it hides none of the sprite. The
    // horizontal lines take the corners and the vertical ones leave them out: a translucent colour
    // blended twice there would show as brighter dots.
    void frame(int x, int y, int w, int h, std::uint32_t argb) {
        for (int i = x - 1; i <= x + w; ++i) {
            blend(i, y - 1, argb);
            blend(i, y + h, argb);
        }
        for (int j = y; j < y + h; ++j) {
            blend(x - 1, j, argb);
            blend(x + w, j, argb);
        }
    }

    // `r` is in the texture's pixels and must lie within it; the target may overhang the sheet, as
    // blend drops what falls outside.
    void copy(const Texture& from, const PixelRect& r, int x, int y) {
        for (int j = 0; j < r.height; ++j)
            for (int i = 0; i < r.width; ++i) blend(x + i, y + j, from.pixel(r.x + i, r.y + j));
    }

    bool save(const fs::path& file) const {
        // The surface borrows the pixels rather than copying them, so they must outlive it, and
        // freeing it leaves them alone. The cast is there because SDL takes a non-const pointer;
        // saving only reads.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels.data()), width, height,
                                                            32, width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return false;
        const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
        SDL_FreeSurface(s);
        return ok;
    }
};

// The sprite is borrowed from the atlas; x and y are the top left of its canvas on the sheet.
struct Cell {
    const AtlasSprite* sprite;
    int x = 0, y = 0;
};

// A slash left in the name would point into a subfolder, and only the output folder itself is
// created.
std::string fileStem(const std::string& atlas) {
    std::string s = atlas;
    std::replace(s.begin(), s.end(), '/', '_');
    return s;
}

// Lays the sprites out in rows and draws them; returns the sheet's index entry.
bool drawSheet(const BuiltAtlas& atlas, const std::vector<const AtlasSprite*>& sprites, const fs::path& file,
               HudFonts* fonts, json& cells, std::string& error) {
    // Positions come first because the image's size depends on them. Two canvases of 100 x 80 land
    // at (10, 10) and (120, 10), which makes a sheet of 230 x 118.
    std::vector<Cell> layout;
    int x = kMargin, y = kMargin, rowHeight = 0, width = 0;
    // Cells are whole canvases, a trimmed sprite drawn at its place on its canvas: frames of an
    // animation then line up as they play, and a sheet looks the same trimmed or not.
    for (const AtlasSprite* s : sprites) {
        // Narrow canvases still get 60 pixels, to leave room for a label.
        const int cellW = std::max(s->canvasWidth, 60);
        // The first test lets a canvas wider than the limit stand alone in its row; without it,
        // such a canvas in first place would leave an empty row above it.
        if (x > kMargin && x + cellW > kMaxRowWidth) {
            x = kMargin;
            y += rowHeight + kLabelHeight + kMargin;
            rowHeight = 0;
        }
        layout.push_back({s, x, y});
        x += cellW + kMargin;
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, s->canvasHeight);
    }
    // The last row is not closed by a wrap, so its height and label band are added here.
    const int height = y + rowHeight + kLabelHeight + kMargin;
    Sheet sheet(std::max(width, 1), std::max(height, 1));
    for (const Cell& c : layout) {
        const AtlasSprite& s = *c.sprite;
        const int cw = s.canvasWidth, ch = s.canvasHeight;
        sheet.frame(c.x, c.y, cw, ch, 0x50FFFFFFu);
        sheet.copy(*atlas.pages[static_cast<std::size_t>(s.page)], s.rect, c.x + s.offsetX, c.y + s.offsetY);
        // The pivot, where the sprite is placed: a small cross.
        const Vec2 pivot = s.canvasPivot;
        // The pivot is a fraction with y up, while rows count downwards, hence the flip: on a
        // canvas 80 high, a pivot y of 0.25 falls 60 rows below the top.
        const int px = c.x + static_cast<int>(pivot.x * static_cast<float>(cw));
        const int py = c.y + static_cast<int>((1.0f - pivot.y) * static_cast<float>(ch));
        for (int k = -3; k <= 3; ++k) {
            sheet.blend(px + k, py, 0xFFFF3366u);
            sheet.blend(px, py + k, 0xFFFF3366u);
        }
        sheet.fillRect(c.x, c.y + ch + 2, std::max(cw, 60), kLabelHeight - 4, 0xA0000000u);
        if (fonts) {
            const std::string label = s.frame >= 0 ? std::to_string(s.frame) + "  " + s.name : s.name;
            // When no text comes back the dark strip stays blank. Long labels are cut to the strip
            // less 4 pixels, so they do not run into the next cell.
            if (TexturePtr text = fonts->render(label, 11, 0, TextAlignment::Left))
                sheet.copy(
                    *text,
                    {0, 0, std::min(text->width(), std::max(cw, 60) - 4), std::min(text->height(), kLabelHeight - 4)},
                    c.x + 2, c.y + ch + 2);
        }
        // Position and size are in sheet pixels, but the pivot stays a fraction of the canvas with
        // y up, unlike the flipped point drawn above.
        json cell = {{"sprite", s.name},
                     {"x", c.x},
                     {"y", c.y},
                     {"width", cw},
                     {"height", ch},
                     {"pivot", {pivot.x, pivot.y}},
                     {"pixelsPerUnit", s.pixelsPerUnit}};
        if (s.trimmed())
            cell["trimmed"] = {{"x", s.offsetX}, {"y", s.offsetY}, {"width", s.rect.width}, {"height", s.rect.height}};
        cells.push_back(std::move(cell));
    }
    if (!sheet.save(file)) {
        error = "cannot write " + file.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace

// Stops at the first failure, leaving the sheets saved so far in the folder.
bool writeContactSheets(const std::vector<BuiltAtlas>& atlases, const fs::path& folder, HudFonts* fonts,
                        std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot make the folder " + folder.string() + ": " + ec.message();
        return false;
    }
    json index = {{"sheets", json::array()}};
    for (const BuiltAtlas& atlas : atlases) {
        std::vector<const AtlasSprite*> statics;
        for (const AtlasSprite& s : atlas.sprites)
            if (s.animation.empty()) statics.push_back(&s);
        if (!statics.empty()) {
            // The entry is made before drawing because drawSheet fills its "cells" array in place;
            // it joins the index only once the picture is saved.
            json entry = {{"file", fileStem(atlas.name) + ".png"}, {"atlas", atlas.name}, {"cells", json::array()}};
            if (!drawSheet(atlas, statics, folder / entry["file"].get<std::string>(), fonts, entry["cells"], error))
                return false;
            index["sheets"].push_back(std::move(entry));
        }
        for (const AnimationInfo& a : atlas.animations) {
            std::vector<const AtlasSprite*> frames;
            for (const AtlasSprite& s : atlas.sprites)
                if (s.animation == a.name) frames.push_back(&s);
            // Sorting by frame number means the sheet's order does not rest on the order of the
            // atlas's list.
            std::sort(frames.begin(), frames.end(),
                      [](const AtlasSprite* p, const AtlasSprite* q) { return p->frame < q->frame; });
            // Unlike the static sheet, this one is written even when no sprite matches. The frame
            // count is the animation's own figure, not the number of cells found.
            json entry = {{"file", fileStem(atlas.name) + "_" + a.name + ".png"},
                          {"atlas", atlas.name},
                          {"animation", a.name},
                          {"frames", a.frames},
                          {"length", a.length},
                          {"loop", a.loop},
                          {"cells", json::array()}};
            if (!drawSheet(atlas, frames, folder / entry["file"].get<std::string>(), fonts, entry["cells"], error))
                return false;
            index["sheets"].push_back(std::move(entry));
        }
    }
    std::ofstream out(folder / "index.json", std::ios::binary | std::ios::trunc);
    out << index.dump(2) << "\n";
    // Closing flushes the buffer, so a write that fails only at that point is still caught by the
    // test below.
    out.close();
    if (!out) {
        error = "cannot write " + (folder / "index.json").string();
        return false;
    }
    return true;
}

int runContactSheet(Engine& engine, const fs::path& folder) {
    ArtLibrary library(engine.content().root(), artCacheDir(engine));
    ContentErrors errors;
    // Mistakes in the art do not stop the run: they are printed, the atlases that did load are
    // drawn, and the result is kept for the exit code.
    const bool clean = library.load(errors);
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.toString().c_str());
    std::string error;
    if (!writeContactSheets(library.atlases(), folder, &engine.service<HudFonts>(), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::size_t sprites = 0;
    for (const auto& a : library.atlases()) sprites += a.sprites.size();
    std::printf("contact sheets of %zu atlases and %zu sprites written to %s\n", library.atlases().size(), sprites,
                folder.string().c_str());
    return clean ? 0 : 1;
}

}  // namespace engine::art
