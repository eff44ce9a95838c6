// HUD texts: rendered with the game's typeface (Berenika Bold, or DejaVu Sans standing in) into a
// texture, once per change, at the size their scale asks for.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "engine/hud/hud_fonts.h"
#include "engine/hud/hud_text.h"
#include "tests/engine/hud/hud_scene.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

using namespace engine;
using hud_test::HudScene;

namespace {

// The score text's item from a fresh collect, or nullptr when it drew nothing.
std::optional<DrawItem> scoreItem(HudScene& h) {
    DrawList list;
    h.hud->collect(list);
    const Texture* texture = h.get<HudText>("HUD/Score")->texture();
    for (const DrawItem& item : list.items())
        if (texture && item.texture == texture) return item;
    return std::nullopt;
}

}  // namespace

TEST(HudText, RendersIntoATextureWithGlyphPixels) {
    HudScene h("Texts");
    ASSERT_TRUE(h.loaded);
    ASSERT_FALSE(h.s.engine().service<HudFonts>().fontFile().empty())
        << "Berenika-Bold.ttf (fonts-klaudia-berenika) is missing";
    const auto item = scoreItem(h);
    ASSERT_TRUE(item.has_value());
    const Texture& t = *item->texture;
    int ink = 0, clear = 0;
    for (std::uint32_t argb : t.pixels()) (argb >> 24) > 0 ? ++ink : ++clear;
    // Glyph shapes: some pixels covered, some between the strokes left clear.
    EXPECT_GT(ink, 0);
    EXPECT_GT(clear, 0);
    // White glyphs, tinted by the item: the text's colour reaches the screen through it.
    EXPECT_EQ(item->color, h.get<HudText>("HUD/Score")->color);
    EXPECT_FLOAT_EQ(item->source.width, static_cast<float>(t.width()));
    EXPECT_FLOAT_EQ(item->corners[1].x - item->corners[0].x, static_cast<float>(t.width()));

    // A line break makes a second line below the first.
    const int oneLine = t.height();  // `t` goes with the next render
    h.get<HudText>("HUD/Score")->text = "12\n34";
    const auto twoLines = scoreItem(h);
    ASSERT_TRUE(twoLines.has_value());
    EXPECT_GT(twoLines->texture->height(), oneLine * 3 / 2);
}

TEST(HudText, RendersAgainOnlyWhenTheTextOrItsSizeChange) {
    struct Case {
        const char* name;
        std::function<void(HudScene&, HudText&)> change;
        bool rendersAgain;
    };
    const Case cases[] = {
        {"nothing", [](HudScene&, HudText&) {}, false},
        {"the same text set again", [](HudScene&, HudText& t) { t.text = std::string("12") + "34"; }, false},
        {"the alpha faded", [](HudScene&, HudText& t) { t.color.a = 0.3f; }, false},
        {"the colour changed", [](HudScene&, HudText& t) { t.color = Color(0.2f, 0.4f, 1.0f); }, false},
        {"a new text", [](HudScene&, HudText& t) { t.text = "1235"; }, true},
        {"a new font size", [](HudScene&, HudText& t) { t.fontSize = 60; }, true},
        {"a new alignment", [](HudScene&, HudText& t) { t.alignment = TextAlignment::Right; }, true},
        {"a taller screen", [](HudScene& h, HudText&) { h.s.engine().screen() = hud_test::screen(2560, 1440); }, true},
        {"its object scaled",
         [](HudScene&, HudText& t) {
             t.transform().setLocalScale({1.5f, 1.5f, 1});
         },
         true},
        // The same glyphs stretched: same height, and the wrap width in texels is unchanged.
        {"its object widened only",
         [](HudScene&, HudText& t) {
             t.transform().setLocalScale({2, 1, 1});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HudScene h("Texts");
        ASSERT_TRUE(h.loaded);
        auto& fonts = h.s.engine().service<HudFonts>();
        ASSERT_TRUE(scoreItem(h).has_value());
        ASSERT_TRUE(scoreItem(h).has_value());
        const auto rendered = fonts.renderCount();
        ASSERT_EQ(rendered, 1u) << "an unchanged text rendered again";
        c.change(h, *h.get<HudText>("HUD/Score"));
        for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(scoreItem(h).has_value());
        EXPECT_EQ(fonts.renderCount(), rendered + (c.rendersAgain ? 1 : 0));
    }
}

TEST(HudText, AlignmentPlacesTheTextInItsRect) {
    struct Case {
        TextAlignment alignment;
        const char* name;
    };
    const Case cases[] = {
        {TextAlignment::Left, "left"}, {TextAlignment::Center, "centre"}, {TextAlignment::Right, "right"}};
    HudScene h("Texts");
    ASSERT_TRUE(h.loaded);
    const Rect rect = h.rectOf("HUD/Score");  // 600 x 100 in the middle of 1920 x 1080
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.get<HudText>("HUD/Score")->alignment = c.alignment;
        const auto item = scoreItem(h);
        ASSERT_TRUE(item.has_value());
        const float left = item->corners[0].x, right = item->corners[1].x;
        ASSERT_LT(right - left, rect.width);
        if (c.alignment == TextAlignment::Left) EXPECT_FLOAT_EQ(left, rect.x);
        else if (c.alignment == TextAlignment::Right) EXPECT_FLOAT_EQ(right, rect.x + rect.width);
        else EXPECT_NEAR((left + right) / 2, rect.x + rect.width / 2, 1.0f);
        // Lines are centred vertically whatever the alignment.
        EXPECT_NEAR((item->corners[0].y + item->corners[3].y) / 2, rect.y + rect.height / 2, 1.0f);
    }
}

TEST(HudText, EmptyTextDrawsNothing) {
    HudScene h("Texts");
    ASSERT_TRUE(h.loaded);
    h.get<HudText>("HUD/Score")->text.clear();
    DrawList list;
    h.hud->collect(list);
    EXPECT_TRUE(list.items().empty());
    EXPECT_EQ(h.s.engine().service<HudFonts>().renderCount(), 0u);
}

// The font is searched in the system's data folders (XDG_DATA_DIRS), here a made-up one holding
// links to the installed faces: the game's own typeface when it is there, DejaVu Sans with one
// warning when only that is, and nothing (with the error of the next test) when neither is.
TEST(HudText, TheGameTypefaceIsPreferredAndDejaVuSansStandsIn) {
    namespace fs = std::filesystem;
    const fs::path berenika = "/usr/share/fonts/truetype/klaudia-berenika/Berenika-Bold.ttf";
    const fs::path dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    ASSERT_TRUE(fs::exists(berenika) && fs::exists(dejavu)) << "fonts-klaudia-berenika and fonts-dejavu-core";
    struct Case {
        const char* name;
        bool withBerenika, withDejaVu;
        const char* found;  ///< File name, or "" for none.
        int warnings;
    };
    const Case cases[] = {
        {"both installed", true, true, "Berenika-Bold.ttf", 0},
        {"only DejaVu Sans", false, true, "DejaVuSans.ttf", 1},
        {"only the game's typeface", true, false, "Berenika-Bold.ttf", 0},
        {"neither", false, false, "", 0},
    };
    const char* before = std::getenv("XDG_DATA_DIRS");
    const std::string saved = before ? before : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir data;
        if (c.withBerenika) {
            fs::create_directories(data.path() / "fonts/truetype/klaudia-berenika");
            fs::create_symlink(berenika, data.path() / "fonts/truetype/klaudia-berenika/Berenika-Bold.ttf");
        }
        if (c.withDejaVu) {
            fs::create_directories(data.path() / "fonts/truetype/dejavu");
            fs::create_symlink(dejavu, data.path() / "fonts/truetype/dejavu/DejaVuSans.ttf");
        }
        ::setenv("XDG_DATA_DIRS", data.path().c_str(), 1);
        testing_support::LogCapture log;
        HudScene h("Texts");
        ASSERT_TRUE(h.loaded);
        const fs::path file = h.s.engine().service<HudFonts>().fontFile();
        EXPECT_EQ(file.filename().string(), c.found);
        if (*c.found) {
            EXPECT_EQ(file.parent_path().parent_path().parent_path().parent_path(), data.path());
        }
        // Texts draw with whichever was found.
        EXPECT_EQ(scoreItem(h).has_value(), *c.found != '\0');
        EXPECT_EQ(log.count("HUD texts use DejaVuSans.ttf"), c.warnings) << log.all();
    }
    if (before) ::setenv("XDG_DATA_DIRS", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_DIRS");
}

TEST(HudText, AMissingFontIsReportedOnceAndDrawsNothing) {
    testing_support::LogCapture log;
    testing_support::TempDir dir;
    HudScene h("Texts");
    ASSERT_TRUE(h.loaded);
    h.s.engine().service<HudFonts>().setFontFile(dir.path() / "DejaVuSans.ttf");
    for (int frame = 0; frame < 3; ++frame) {
        h.get<HudText>("HUD/Score")->text = "score " + std::to_string(frame);
        DrawList list;
        h.hud->collect(list);
        EXPECT_TRUE(list.items().empty());
    }
    EXPECT_EQ(log.count("HUD texts are not drawn"), 1) << log.all();
}

// Score (600 x 100 in the middle, 48 high, left-aligned) under its object's scale: rendered again
// at the scaled height, drawn one screen pixel per texel, and stretched only sideways, by
// scale.x / scale.y, when the two differ.
TEST(HudText, AScaledTextIsRenderedAtItsScaledSize) {
    struct Case {
        const char* name;
        Vec2 scale;
    };
    const Case cases[] = {
        {"doubled", {2, 2}}, {"halved", {0.5f, 0.5f}}, {"twice as wide", {2, 1}}, {"twice as tall", {1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HudScene h("Texts");
        ASSERT_TRUE(h.loaded);
        const auto plain = scoreItem(h);
        ASSERT_TRUE(plain.has_value());
        const int plainHeight = plain->texture->height();

        h.object("HUD/Score").transform().setLocalScale({c.scale.x, c.scale.y, 1});
        const auto item = scoreItem(h);
        ASSERT_TRUE(item.has_value());
        const Texture& t = *item->texture;
        EXPECT_NEAR(t.height(), plainHeight * c.scale.y, 2.0f) << "rendered for the scaled height";
        EXPECT_EQ(item->source, (Rect{0, 0, static_cast<float>(t.width()), static_cast<float>(t.height())}));
        EXPECT_FLOAT_EQ(item->corners[3].y - item->corners[0].y, static_cast<float>(t.height()));
        EXPECT_FLOAT_EQ(item->corners[1].x - item->corners[0].x, t.width() * c.scale.x / c.scale.y);
        // Still left-aligned in its rect, which grew about its middle.
        EXPECT_FLOAT_EQ(item->corners[0].x, std::round(960 - 300 * c.scale.x));
    }
}
