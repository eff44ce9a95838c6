// Level "3" holds its own art and the shared atlases, and no other level's: the salt plain's
// atlas, the eyes', the rewind's, the tutorial's (its wave lesson), its archers' and witches',
// with level 2's marsh, ravens and colossus let go once level 3 is loaded after it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/art/scene_art.h"
#include "engine/core/engine.h"
#include "tests/game/game_run.h"

namespace {

class Level3Art : public game_run::GameRun {};

TEST_F(Level3Art, HoldsItsOwnAtlasesAndLetsLevel2sGo) {
    ASSERT_TRUE(s.load("2"));
    s.step();
    ASSERT_TRUE(s.load("3"));
    s.step();
    const std::vector<std::string> held = s.engine().service<engine::art::SceneArt>().held();
    const auto holds = [&](const char* atlas) { return std::find(held.begin(), held.end(), atlas) != held.end(); };
    for (const char* own : {"level3", "boss3", "eyes", "rewind", "tutorial", "archer", "witch"})
        EXPECT_TRUE(holds(own)) << own;
    for (const char* gone : {"raven", "boss2"}) EXPECT_FALSE(holds(gone)) << gone << " is level 2's";
    for (const std::string& atlas : held) {
        EXPECT_FALSE(atlas.rfind("level", 0) == 0 && atlas != "level3") << atlas << " is another level's";
        EXPECT_FALSE(atlas.rfind("boss", 0) == 0 && atlas != "boss3") << atlas << " is another boss's";
    }
}

}  // namespace
