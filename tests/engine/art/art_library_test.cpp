// Building the art and keeping it: the same definitions give the same pixels, the second start
// reads the cache, an edited definition or a damaged cache file is built again, and the sprites
// reach the engine's library.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/art/art_library.h"
#include "engine/core/engine.h"
#include "engine/platform/engine_types.h"
#include "engine/render/sprite_library.h"
#include "tests/engine/art/art_fixture.h"
#include "tests/support/temp_dir.h"

using namespace engine;
using namespace engine::art;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Everything a build gives, in one comparable value: each sprite with its place and pixels.
struct Snapshot {
    // The three lists run in parallel: the same index in each belongs to the same sprite, in the
    // order of the atlases and their sprites.
    std::vector<std::string> names;
    std::vector<std::vector<std::uint32_t>> pixels;
    std::vector<PixelRect> rects;
    // Member by member, so the order of the sprites counts too: the same pictures listed in
    // another order are not equal.
    bool operator==(const Snapshot&) const = default;
};

// Copies the pixels out of the pages, so the result stays valid after the library is destroyed;
// loadOnce relies on that.
Snapshot snapshot(const ArtLibrary& library) {
    Snapshot s;
    for (const BuiltAtlas& atlas : library.atlases())
        for (const AtlasSprite& sprite : atlas.sprites) {
            s.names.push_back(sprite.name);
            s.rects.push_back(sprite.rect);
            // The page number counts within the sprite's own atlas, not across the library.
            const Texture& page = *atlas.pages[static_cast<std::size_t>(sprite.page)];
            std::vector<std::uint32_t> px;
            // Row by row and only inside the sprite's rectangle, so a 40 x 20 sprite adds 800
            // values and the padding around it plays no part.
            for (int y = 0; y < sprite.rect.height; ++y)
                for (int x = 0; x < sprite.rect.width; ++x)
                    px.push_back(page.pixel(sprite.rect.x + x, sprite.rect.y + y));
            s.pixels.push_back(std::move(px));
        }
    return s;
}

// Errors go to the error code instead of being thrown: a folder that does not exist yields an
// empty list. Sorting is needed because directory iteration has no specified order.
std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

// Each call makes a new library, so the only thing one call can hand to the next is the cache
// folder. The load has to be free of mistakes; the counts are copied out before the library goes
// away.
Snapshot loadOnce(const fs::path& content, const fs::path& cache, ArtLibrary::Stats* stats = nullptr) {
    ArtLibrary library(content, cache);
    ContentErrors errors;
    EXPECT_TRUE(library.load(errors)) << toString(errors);
    if (stats) *stats = library.stats();
    return snapshot(library);
}

}  // namespace

TEST(ArtLibrary, TwoBuildsGiveTheSamePixels) {
    const Snapshot first = loadOnce(art_test::kFixture, {});
    const Snapshot second = loadOnce(art_test::kFixture, {});
    // Eight from the hero atlas (one static sprite, three frames of "fall", four of "run") and two
    // from the icons.
    ASSERT_EQ(first.names.size(), 10u);
    EXPECT_TRUE(first == second);
    // Two blank builds would also compare equal, so this counts pixels that are not fully zero.
    std::size_t drawn = 0;
    for (const auto& px : first.pixels)
        for (std::uint32_t p : px) drawn += p != 0;
    EXPECT_GT(drawn, 0u) << "the sprites are not empty";
}

// Three loads over the same two folders: the first fills the cache, the second must draw nothing,
// and the third follows an edit to one of the two atlases. The stats tell which route each atlas
// took, the snapshots that the route does not change the picture.
TEST(ArtLibrary, TheSecondLoadReadsTheCacheAndAnEditRebuildsOnlyItsAtlas) {
    TempDir content, cache;
    art_test::copyFixture(content.path());
    ArtLibrary::Stats stats;
    const Snapshot built = loadOnce(content.path(), cache.path(), &stats);
    EXPECT_EQ(stats.built, 2);
    EXPECT_EQ(stats.fromCache, 0);
    EXPECT_EQ(filesIn(cache.path()).size(), 2u) << "one file per atlas and no temporary file left behind";

    const Snapshot cached = loadOnce(content.path(), cache.path(), &stats);
    EXPECT_EQ(stats.built, 0);
    EXPECT_EQ(stats.fromCache, 2);
    EXPECT_TRUE(cached == built) << "the cache gives back what was built";

    const fs::path hero = content.path() / "art/hero.json";
    std::string text = art_test::readFile(hero);
    // Swaps one seven-character colour for another, so the file keeps its length and the change
    // can only be noticed by its content. If the fixture lost this colour, find would return npos
    // and replace would throw.
    text.replace(text.find("#e0c0a0"), 7, "#00ff00");
    art_test::writeFile(hero, text);
    const Snapshot edited = loadOnce(content.path(), cache.path(), &stats);
    EXPECT_EQ(stats.built, 1) << "the edited atlas";
    EXPECT_EQ(stats.fromCache, 1) << "the other one";
    EXPECT_FALSE(edited == built);
    EXPECT_EQ(filesIn(cache.path()).size(), 2u) << "the old build of the edited atlas is gone";
}

TEST(ArtLibrary, ADamagedCacheFileIsBuiltAgainNeverTrusted) {
    struct Damage {
        const char* what;
        std::function<void(std::string&)> apply;
    };
    // Each entry changes the bytes in place. XOR with a nonzero value is sure to alter the byte it
    // hits. The header case copies eight characters, the seven letters and digits plus the
    // terminating zero, so the file length stays the same and only the start differs.
    const std::vector<Damage> damages = {
        {"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
        {"a flipped byte among the pixels", [](std::string& b) { b[b.size() * 3 / 4] ^= 0x5A; }},
        {"a flipped byte in the sprite table", [](std::string& b) { b[40] ^= 0x01; }},
        {"empty", [](std::string& b) { b.clear(); }},
        {"one byte too many", [](std::string& b) { b.push_back('x'); }},
        {"another file's header", [](std::string& b) { b.replace(0, 8, "DGCLIP1", 8); }},
    };
    TempDir content, cache;
    fs::create_directories(content.path() / "art");
    // Only one atlas is copied, so there is exactly one cache file to damage and the counts below
    // can be 1.
    fs::copy_file(art_test::kFixture / "art/hero.json", content.path() / "art/hero.json");
    const Snapshot good = loadOnce(content.path(), cache.path());
    const auto files = filesIn(cache.path());
    ASSERT_EQ(files.size(), 1u);
    const std::string intact = art_test::readFile(files[0]);
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // Starts from the intact bytes each time, so damages do not pile up from case to case.
        std::string bytes = intact;
        d.apply(bytes);
        art_test::writeFile(files[0], bytes);
        ArtLibrary::Stats stats;
        // A damaged file must cost no more than a rebuild: loadOnce also expects the load to
        // report no errors, since the definitions themselves are fine.
        EXPECT_TRUE(loadOnce(content.path(), cache.path(), &stats) == good);
        EXPECT_EQ(stats.built, 1);
        // Byte for byte, which requires that writing the same build twice gives the same file,
        // with nothing in it that varies between runs.
        EXPECT_EQ(art_test::readFile(files[0]), intact) << "rewritten whole";
        loadOnce(content.path(), cache.path(), &stats);
        EXPECT_EQ(stats.fromCache, 1) << "and trusted again";
    }
}

// A failed load still leaves the good sprites available. Had the partial build been cached, the
// next run would read it without parsing the text and the mistake would go unreported.
TEST(ArtLibrary, AnAtlasWithMistakesIsBuiltWithoutThemButNeverCached) {
    TempDir content, cache;
    art_test::writeFile(content.path() / "art/icons.json", R"({ "sprites": {
        "good": { "shapes": [ { "type": "circle", "at": [0, 0], "radius": 0.3 } ] },
        "bad": { "shapes": [ { "type": "circle", "at": [0, 0], "radius": 0.3, "colour": "#fff" } ] } } })");
    // The second run is the one that matters: it would find whatever the first had written to the
    // cache folder.
    for (int run = 0; run < 2; ++run) {
        ArtLibrary library(content.path(), cache.path());
        ContentErrors errors;
        EXPECT_FALSE(library.load(errors));
        ASSERT_EQ(errors.size(), 1u) << toString(errors);
        EXPECT_EQ(errors[0].place, "/sprites/bad/shapes/0/colour");
        EXPECT_EQ(library.stats().built, 1) << "run " << run << ": built every time, so the mistake is seen every time";
        ASSERT_EQ(library.atlases().size(), 1u);
        ASSERT_EQ(library.atlases()[0].sprites.size(), 1u);
        EXPECT_EQ(library.atlases()[0].sprites[0].name, "icons/good");
    }
    EXPECT_TRUE(filesIn(cache.path()).empty());
}

TEST(ArtLibrary, LoadArtPutsEverySpriteInTheEnginesLibrary) {
    TempDir settings;
    EngineConfig config;
    config.contentDir = art_test::kFixture;
    // The cache folder is derived from the settings folder, so a temporary one keeps the test from
    // writing into the fixture.
    config.settingsDir = settings.path();
    Engine engine(config, withEngineTypes());
    ContentErrors errors;
    ASSERT_TRUE(loadArt(engine, errors)) << toString(errors);
    const SpriteLibrary& sprites = engine.service<SpriteLibrary>();
    EXPECT_EQ(sprites.size(), 10u);
    EXPECT_EQ(artCacheDir(engine), settings.path() / "art-cache") << "a run's cache is in its settings folder";

    struct SpriteCase {
        const char* name;
        int width, height;  ///< Canvas pixels.
        Vec2 pivot;
        float pixelsPerUnit;
    };
    for (const SpriteCase& c : std::vector<SpriteCase>{{"hero/run_2", 32, 48, {0.5f, 0}, 32},
                                                       {"hero/stand", 32, 48, {0.5f, 0}, 32},
                                                       {"icons/dot", 16, 16, {0.5f, 0.5f}, 16},
                                                       {"icons/ring", 40, 20, {0, 1}, 20}}) {
        SCOPED_TRACE(c.name);
        const SpritePtr s = sprites.find(c.name);
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->texture, nullptr);
        EXPECT_EQ(s->rect.width, c.width);
        EXPECT_EQ(s->rect.height, c.height);
        EXPECT_EQ(s->pivot, c.pivot);
        EXPECT_FLOAT_EQ(s->pixelsPerUnit, c.pixelsPerUnit);
        // The right and bottom ends are exclusive, so a rectangle may end exactly at the page's
        // edge.
        EXPECT_LE(s->rect.x + s->rect.width, s->texture->width());
        EXPECT_LE(s->rect.y + s->rect.height, s->texture->height());
    }
    // The dot is drawn where its sprite says: opaque in the middle of its rectangle, clear at its corner.
    const SpritePtr dot = sprites.find("icons/dot");
    // The canvas is 16 x 16, so its centre is the corner shared by pixels 7 and 8, and (8, 8) is
    // one of the four around it. Adding the rectangle's origin turns canvas pixels into page
    // pixels.
    EXPECT_EQ(dot->texture->pixel(dot->rect.x + 8, dot->rect.y + 8), 0xFFFFFFFFu);
    EXPECT_EQ(dot->texture->pixel(dot->rect.x, dot->rect.y), 0u);
}

TEST(ArtLibrary, BuildsKeptInTheProcessServeLaterLoadsUntilTheDefinitionChanges) {
    // The second load gets a cache folder of its own, still empty, so a build it does not draw can
    // only come from the process.
    TempDir content, cacheA, cacheB;
    // Text of its own, so that no other test's build of the same definition is found.
    const fs::path file = content.path() / "art/kept.json";
    art_test::writeFile(file, R"(// kept in the process
        { "sprites": { "dot": { "shapes": [ { "type": "circle", "at": [0, 0], "radius": 0.3, "fill": "#ff0000" } ] } } })");
    // Returns the counts and the first page. The library is destroyed on return, yet the pages are
    // compared and read later, so the pointer handed out has to keep its page alive.
    const auto load = [&](const fs::path& cache, bool keep) {
        ArtLibrary library(content.path(), cache);
        library.keepInProcess(keep);
        ContentErrors errors;
        EXPECT_TRUE(library.load(errors)) << toString(errors);
        return std::make_pair(library.stats(), library.atlases().at(0).pages.at(0));
    };
    const auto [first, firstPage] = load(cacheA.path(), true);
    EXPECT_EQ(first.built, 1);
    const auto [second, secondPage] = load(cacheB.path(), true);
    EXPECT_EQ(second.fromProcess, 1) << "neither drawn nor read from a file";
    EXPECT_EQ(second.built + second.fromCache, 0);
    EXPECT_EQ(secondPage, firstPage) << "the pages are shared";
    // This also shows that the load before left no file in the second folder, or it would have
    // been read instead of drawn.
    EXPECT_EQ(load(cacheB.path(), false).first.built, 1) << "only a library that asks takes kept builds";

    art_test::writeFile(file, art_test::readFile(file).replace(art_test::readFile(file).find("#ff0000"), 7, "#00ff00"));
    const auto [edited, editedPage] = load(cacheB.path(), true);
    EXPECT_EQ(edited.built, 1) << "an edited definition is drawn again";
    // Compares the pixels rather than the pointers, since a separate page could still hold the
    // same picture.
    EXPECT_NE(editedPage->pixels(), firstPage->pixels());
}
