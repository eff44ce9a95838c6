// Level "1" holds its own art and the shared atlases, and no other level's: the red canyon's
// atlas, boss 1's and the tutorial mark's, with level 0's let go once level 1 is loaded after it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/art/scene_art.h"
#include "engine/core/engine.h"
#include "tests/game/game_run.h"

namespace {

class Level1Art : public game_run::GameRun {};

TEST_F(Level1Art, HoldsItsOwnAtlasesAndLetsLevel0sGo) {
    ASSERT_TRUE(s.load("0"));
    s.step();
    ASSERT_TRUE(s.load("1"));
    s.step();
    const std::vector<std::string> held = s.engine().service<engine::art::SceneArt>().held();
    const auto holds = [&](const char* atlas) { return std::find(held.begin(), held.end(), atlas) != held.end(); };
    for (const char* own : {"level1", "boss1", "tutorial"}) EXPECT_TRUE(holds(own)) << own;
    for (const std::string& atlas : held)
        EXPECT_FALSE(atlas.rfind("level", 0) == 0 && atlas != "level1") << atlas << " is another level's";
}

}  // namespace
