// Level "1" as a player sees it, on the game's own content with the systems of a headless run:
// the red sky fills the widest view the camera gives, the parallax layers never show their ends,
// and the pillars in front of the play plane stand clear of the fights.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "game/scenery/fade_fx.h"
#include "tests/game/level_checks.h"
#include "tests/game/level_run.h"

namespace {

using engine::GameObject;
using engine::Rect;

class Level1Scenery : public level_run::LevelRun {
protected:
    Level1Scenery() : LevelRun("1") {}
};

TEST_F(Level1Scenery, TheSkyFillsTheWidestViewWhereverTheCameraIs) {
    for (float x : {0.0f, 110.0f, 235.0f}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(skyFillsTheWidestViewAt(x, x > 100.0f && x < 128.0f ? 5.4f : 0.0f));
    }
}

// A layer steps by its length when the camera is a length past its middle, so it must reach a
// length and the widest view's half-width either way, without a gap between its pieces.
TEST_F(Level1Scenery, EachParallaxLayerCoversALengthAndTheWidestViewEitherWay) {
    EXPECT_GE(level_checks::expectEveryLayerCoversItsReach(s.world()), 2) << "the far mesas and the ridges";
}

TEST_F(Level1Scenery, PillarsInFrontOfThePlayPlaneStandClearOfEveryArena) {
    const std::vector<Rect> arenas = level_checks::arenaAreas(s.world());
    ASSERT_GE(arenas.size(), 8u) << "seven enemies' arenas and the boss's";
    int pillars = 0;
    for (engine::SpriteRenderer* sprite : s.world().findObjectsOfType<engine::SpriteRenderer>()) {
        if (sprite->sortingLayer != "Foreground") continue;
        GameObject& go = sprite->gameObject();
        if (go.getComponent<game::FadeFX>() == nullptr) continue;
        ++pillars;
        const Rect r = sprite->worldBounds();
        for (const Rect& arena : arenas)
            EXPECT_FALSE(r.overlaps(arena))
                << go.name() << " at " << go.transform().position().x << " stands in a fight";
    }
    EXPECT_GE(pillars, 3);
}

}  // namespace
