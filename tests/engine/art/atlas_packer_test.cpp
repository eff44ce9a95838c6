// Packing sprites on pages: every sprite placed, inside its page, apart from every other by the
// padding, and pages no larger than allowed.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/art/atlas_packer.h"

using namespace engine;
using namespace engine::art;

namespace {

// Sizes from a fixed linear congruential sequence: varied, and the same in every run.
std::vector<PackedPages::Size> sizes(int count, int largest) {
    std::vector<PackedPages::Size> out;
    std::uint32_t s = 12345;
    const auto next = [&] {
        s = s * 1664525u + 1013904223u;
        return static_cast<int>((s >> 8) % static_cast<std::uint32_t>(largest)) + 1;
    };
    for (int i = 0; i < count; ++i) out.push_back({next(), next()});
    return out;
}

// The rectangles grown by `pad` on the right and bottom do not overlap: there are at least `pad`
// free pixels between any two.
bool apart(const PixelRect& a, const PixelRect& b, int pad) {
    return a.x + a.width + pad <= b.x || b.x + b.width + pad <= a.x || a.y + a.height + pad <= b.y ||
           b.y + b.height + pad <= a.y;
}

}  // namespace

TEST(AtlasPacker, EverySpriteIsPlacedInsideItsPageAndApartFromTheOthers) {
    struct PackCase {
        const char* what;
        std::vector<PackedPages::Size> sizes;
        int maxPage, padding;
    };
    const std::vector<PackCase> cases = {
        {"many small sprites, one pixel apart", sizes(300, 60), 512, 1},
        {"sprites of all sizes over several pages", sizes(120, 300), 512, 1},
        {"equal frames, as animations give", std::vector<PackedPages::Size>(40, {130, 110}), 512, 2},
        {"no padding", sizes(80, 40), 256, 0},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        const auto packed = packRects(c.sizes, c.maxPage, c.padding, &why);
        ASSERT_TRUE(packed) << why;
        ASSERT_EQ(packed->rects.size(), c.sizes.size());
        for (const auto& page : packed->pages) {
            EXPECT_LE(page.width, c.maxPage);
            EXPECT_LE(page.height, c.maxPage);
        }
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            const PackedRect& r = packed->rects[i];
            ASSERT_GE(r.page, 0);
            ASSERT_LT(static_cast<std::size_t>(r.page), packed->pages.size());
            const auto& page = packed->pages[static_cast<std::size_t>(r.page)];
            EXPECT_EQ(r.rect.width, c.sizes[i].width);
            EXPECT_EQ(r.rect.height, c.sizes[i].height);
            EXPECT_GE(r.rect.x, c.padding);
            EXPECT_GE(r.rect.y, c.padding);
            EXPECT_LE(r.rect.x + r.rect.width + c.padding, page.width);
            EXPECT_LE(r.rect.y + r.rect.height + c.padding, page.height);
            for (std::size_t j = 0; j < i; ++j) {
                if (packed->rects[j].page != r.page) continue;
                EXPECT_TRUE(apart(r.rect, packed->rects[j].rect, c.padding)) << "sprites " << i << " and " << j;
            }
        }
    }
}

TEST(AtlasPacker, PagesAreNoLargerThanWhatTheyHold) {
    const auto one = packRects({{30, 20}}, 2048, 1);
    ASSERT_TRUE(one);
    ASSERT_EQ(one->pages.size(), 1u);
    EXPECT_EQ(one->pages[0].width, 32);
    EXPECT_EQ(one->pages[0].height, 22);
    EXPECT_EQ(one->rects[0].rect, (PixelRect{1, 1, 30, 20}));
}

TEST(AtlasPacker, ThePageIsAsWideAsFillsItsShelves) {
    // Twelve equal frames: a page that takes five a row leaves three frames' room empty in the
    // last row; four or six a row fill every row.
    const auto packed = packRects(std::vector<PackedPages::Size>(12, {100, 100}), 1024, 1);
    ASSERT_TRUE(packed);
    ASSERT_EQ(packed->pages.size(), 1u);
    const auto& page = packed->pages[0];
    const int tightest = (4 * 101 + 1) * (3 * 101 + 1);
    EXPECT_EQ(page.width * page.height, tightest) << page.width << " x " << page.height;
    // Fewer pages come before fewer pixels: a page each would waste none beside the short sprite,
    // but one page is one texture to switch to.
    const auto tall = packRects({{300, 1000}, {300, 100}}, 1024, 1);
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->pages.size(), 1u);
}

TEST(AtlasPacker, ASpriteLargerThanAPageIsRefused) {
    std::string why;
    EXPECT_FALSE(packRects({{10, 10}, {512, 20}}, 512, 1, &why));
    EXPECT_NE(why.find("512 x 20"), std::string::npos) << why;
    EXPECT_TRUE(packRects({{510, 510}}, 512, 1)) << "exactly a page with its border fits";
}
