// Level "2" holds its own art and the shared atlases, and no other level's: the marsh's atlas,
// its archers', ravens' and boss 2's, with level 1's let go once level 2 is loaded after it; and
// the marsh's atlas is leaner in texture memory than the canyon's.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/art/art_library.h"
#include "engine/art/scene_art.h"
#include "engine/core/engine.h"
#include "tests/game/game_run.h"

namespace {

class Level2Art : public game_run::GameRun {
protected:
    engine::art::SceneArt& art() { return s.engine().service<engine::art::SceneArt>(); }
    /// What the atlas's pages take on the graphics card: four bytes a pixel.
    std::size_t pageBytes(const char* atlas) {
        engine::ContentErrors errors;
        engine::art::ArtLibrary library(art().library().contentDir(), engine::art::artCacheDir(s.engine()));
        const auto built = library.loadAtlas(atlas, errors);
        EXPECT_TRUE(built.has_value()) << atlas;
        std::size_t bytes = 0;
        if (built)
            for (const auto& page : built->pages) bytes += std::size_t(page->width()) * page->height() * 4;
        return bytes;
    }
};

TEST_F(Level2Art, HoldsItsOwnAtlasesLetsLevel1sGoAndIsLeanerThanIt) {
    ASSERT_TRUE(s.load("1"));
    s.step();
    ASSERT_TRUE(s.load("2"));
    s.step();
    const std::vector<std::string> held = art().held();
    const auto holds = [&](const char* atlas) { return std::find(held.begin(), held.end(), atlas) != held.end(); };
    for (const char* own : {"level2", "boss2", "archer", "raven"}) EXPECT_TRUE(holds(own)) << own;
    for (const std::string& atlas : held)
        EXPECT_FALSE(atlas.rfind("level", 0) == 0 && atlas != "level2") << atlas << " is another level's";
    EXPECT_LT(pageBytes("level2"), pageBytes("level1"));
}

}  // namespace
