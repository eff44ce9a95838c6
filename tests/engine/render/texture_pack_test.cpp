// Packed textures: an art page's pixels held run-length coded once the renderer has its copy.
// Packing never changes what the pixels are, a write after it is never lost to an old coding,
// and a damaged coding is refused instead of being read past its end.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/pixel_runs.h"
#include "engine/render/texture.h"

using namespace engine;

namespace {

struct Pattern {
    const char* name;
    int width, height;
    std::function<std::uint32_t(int x, int y, Random&)> pixel;
};

const Pattern kPatterns[] = {
    {"clear", 64, 32, [](int, int, Random&) { return 0u; }},
    {"one colour", 7, 5, [](int, int, Random&) { return 0xFF102030u; }},
    // Pairs of equal pixels: shorter than a run, so literals that end just before runs of three.
    {"pairs", 33, 3, [](int x, int, Random&) { return (x / 2) % 2 ? 0xFFFFFFFFu : 0x80000000u; }},
    {"noise", 31, 17, [](int, int, Random& r) { return static_cast<std::uint32_t>(r.range(0, 1 << 30)) * 4u + 1u; }},
    {"silhouette", 40, 40,
     [](int x, int y, Random&) { return (x - 20) * (x - 20) + (y - 20) * (y - 20) < 150 ? 0xFF0C0D14u : 0u; }},
    {"one pixel", 1, 1, [](int, int, Random&) { return 0xFF00FF00u; }},
};

std::vector<std::uint32_t> filled(Texture& t, const Pattern& p) {
    Random random(7);
    auto& px = t.mutablePixels();
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) px[static_cast<std::size_t>(y * p.width + x)] = p.pixel(x, y, random);
    t.apply();
    return px;
}

}  // namespace

TEST(TexturePacking, PackedPixelsReadBackTheSameAndWritesAfterAPackAreKept) {
    for (const Pattern& p : kPatterns) {
        SCOPED_TRACE(p.name);
        Texture t(p.width, p.height, p.name);
        const std::vector<std::uint32_t> original = filled(t, p);
        const std::size_t whole = original.size() * sizeof(std::uint32_t);

        t.pack();
        ASSERT_TRUE(t.packed());
        std::vector<std::uint32_t> copy;
        t.copyPixels(copy);
        EXPECT_EQ(copy, original);
        EXPECT_TRUE(t.packed()) << "a copy leaves the texture packed";
        EXPECT_EQ(t.pixel(p.width - 1, p.height - 1), original.back());
        EXPECT_EQ(t.pixels(), original);
        EXPECT_FALSE(t.packed()) << "reading the pixels themselves unpacks them";

        // A write drops the old coding: packing again must code the new pixels, not bring back
        // the old ones.
        const std::uint64_t version = t.version();
        t.pack();
        t.setPixel(0, 0, 0xFFABCDEFu);
        EXPECT_GT(t.version(), version);
        t.pack();
        t.copyPixels(copy);
        EXPECT_EQ(copy[0], 0xFFABCDEFu);
        EXPECT_TRUE(std::equal(copy.begin() + 1, copy.end(), original.begin() + 1));

        // A coding made elsewhere (the art cache's file) is kept as it is.
        Texture adopted(p.width, p.height);
        adopted.mutablePixels() = original;
        std::vector<std::uint32_t> runs;
        encodeRuns(original, runs);
        adopted.adoptRuns(runs);
        adopted.pack();
        EXPECT_EQ(adopted.pixelBytes(), runs.size() * sizeof(std::uint32_t));
        adopted.copyPixels(copy);
        EXPECT_EQ(copy, original);

        if (std::string(p.name) == "clear" || std::string(p.name) == "silhouette") {
            EXPECT_LT(adopted.pixelBytes() * 8, whole) << "runs of clear and of solid pack small";
        }
    }
}

TEST(TexturePacking, ADamagedCodingIsRefusedNotReadPastItsEnd) {
    std::vector<std::uint32_t> pixels(50, 0u);
    pixels[10] = 5;
    pixels[11] = 6;
    std::vector<std::uint32_t> runs;
    encodeRuns(pixels, runs);
    std::vector<std::uint32_t> out(pixels.size());
    const auto bytes = std::as_bytes(std::span(runs));
    ASSERT_EQ(decodeRuns(bytes, out), bytes.size());
    EXPECT_EQ(out, pixels);

    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(decodeRuns(bytes.first(bytes.size() - cut), out), 0u) << "the bytes end before the pixels do";
    }
    std::vector<std::uint32_t> shorter(pixels.size() - 1);
    EXPECT_EQ(decodeRuns(bytes, shorter), 0u) << "a run longer than the pixels left";
    // Trailing bytes are the next page's: decoding stops where this page's pixels end.
    std::vector<std::uint32_t> twice = runs;
    twice.insert(twice.end(), runs.begin(), runs.end());
    EXPECT_EQ(decodeRuns(std::as_bytes(std::span(twice)), out), bytes.size());
}
