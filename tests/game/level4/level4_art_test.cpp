// Level "4" holds its own art and the shared atlases, and no other level's: the ramparts' atlas,
// the storm's bursts, boss 4's, its archers' and witches', with level 3's salt plain, eyes and
// rewind let go once level 4 is loaded after it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/art/scene_art.h"
#include "engine/core/engine.h"
#include "tests/game/game_run.h"

namespace {

class Level4Art : public game_run::GameRun {};

TEST_F(Level4Art, HoldsItsOwnAtlasesAndLetsLevel3sGo) {
    ASSERT_TRUE(s.load("3"));
    s.step();
    ASSERT_TRUE(s.load("4"));
    s.step();
    const std::vector<std::string> held = s.engine().service<engine::art::SceneArt>().held();
    const auto holds = [&](const char* atlas) { return std::find(held.begin(), held.end(), atlas) != held.end(); };
    for (const char* own : {"level4", "boss4", "hazards", "archer", "witch"}) EXPECT_TRUE(holds(own)) << own;
    for (const char* gone : {"eyes", "rewind", "boss3"}) EXPECT_FALSE(holds(gone)) << gone << " is level 3's";
    for (const std::string& atlas : held) {
        EXPECT_FALSE(atlas.rfind("level", 0) == 0 && atlas != "level4") << atlas << " is another level's";
        EXPECT_FALSE(atlas.rfind("boss", 0) == 0 && atlas != "boss4") << atlas << " is another boss's";
    }
}

}  // namespace
