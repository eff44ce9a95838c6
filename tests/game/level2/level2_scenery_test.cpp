// Level "2" as a player sees it, on the game's own content with the systems of a headless run:
// the night sky fills the widest view the camera gives and the mist runs the whole course, the
// parallax layers never show their ends, the reeds in front of the play plane fade and stand
// clear of the fights, and the lilies and ravens along the course are drawn only near the camera.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "game/scenery/fade_fx.h"
#include "tests/game/level_checks.h"
#include "tests/game/level_run.h"

namespace {

using engine::GameObject;
using engine::Rect;

class Level2Scenery : public level_run::LevelRun {
protected:
    Level2Scenery() : LevelRun("2") {}
};

TEST_F(Level2Scenery, TheSkyFillsTheWidestViewAndTheMistRunsTheCourse) {
    struct Place {
        const char* name;
        float x, y;
    };
    const Place places[] = {{"the start", 0.0f, 0.0f},
                            {"the causeway", 95.0f, 1.2f},
                            {"the terrace", 133.0f, 3.6f},
                            {"the boss arena", 257.0f, 0.0f}};
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        EXPECT_TRUE(skyFillsTheWidestViewAt(p.x, p.y));
    }
    // The mist stands behind the actors from the start bank to the end bank, at their height.
    const Rect mist = at("Mist").getComponent<engine::SpriteRenderer>()->worldBounds();
    EXPECT_LE(mist.x, -16.0f);
    EXPECT_GE(mist.x + mist.width, 283.0f);
    EXPECT_LE(mist.y, 0.0f);
    EXPECT_GE(level_checks::topOf(mist), 2.0f);
}

TEST_F(Level2Scenery, EachParallaxLayerCoversALengthAndTheWidestViewEitherWay) {
    EXPECT_GE(level_checks::expectEveryLayerCoversItsReach(s.world()), 2) << "the far pines and the drowned forest";
}

// Whatever stands in front of the play plane higher than the feet fades while the player is
// behind it, and none of it stands in a fight.
TEST_F(Level2Scenery, TheReedsInFrontFadeAndStandClearOfEveryArena) {
    const std::vector<Rect> arenas = level_checks::arenaAreas(s.world());
    ASSERT_EQ(arenas.size(), 9u) << "eight enemies' arenas and the boss's";
    int reeds = 0;
    for (engine::SpriteRenderer* sprite : s.world().findObjectsOfType<engine::SpriteRenderer>()) {
        if (sprite->sortingLayer != "Foreground") continue;
        GameObject& go = sprite->gameObject();
        const Rect r = sprite->worldBounds();
        SCOPED_TRACE(testing::Message() << go.name() << " at " << go.transform().position().x);
        if (level_checks::topOf(r) < 0.5f) continue;
        ASSERT_NE(go.getComponent<game::FadeFX>(), nullptr) << "rises over the player, so it fades";
        ++reeds;
        for (const Rect& arena : arenas) EXPECT_FALSE(r.overlaps(arena)) << "stands in a fight";
    }
    EXPECT_GE(reeds, 4);
}

// The lilies and the ravens are drawn only while the camera's view area (24 units either way)
// meets them: at the start those by the shore and the boardwalk show and those further on do
// not, and by the last water its own show.
TEST_F(Level2Scenery, LiliesAndRavensAreDrawnOnlyNearTheCamera) {
    const auto drawn = [&](const char* group) {
        std::vector<std::pair<float, bool>> shown;
        for (engine::Transform* child : at(group).transform().children())
            shown.emplace_back(child->gameObject().transform().position().x,
                               child->gameObject().getComponent<engine::SpriteRenderer>()->enabled());
        return shown;
    };
    for (float cameraX : {0.0f, 180.0f}) {
        SCOPED_TRACE(cameraX);
        at("Player").transform().setPosition({cameraX, 0.02f, 0});
        at("Camera").transform().setPosition({cameraX, 3.9f, -10.0f});
        s.step(3);
        for (const char* group : {"Lilies", "Ravens"}) {
            int near = 0, far = 0;
            for (auto [x, on] : drawn(group)) {
                const float away = std::abs(x - cameraX);
                if (away < 21.0f) {
                    ++near;
                    EXPECT_TRUE(on) << group << " at " << x << " is in view";
                } else if (away > 26.0f) {
                    ++far;
                    EXPECT_FALSE(on) << group << " at " << x << " is far from the camera";
                }
            }
            EXPECT_GE(near, 1) << group;
            EXPECT_GE(far, 1) << group;
        }
    }
}

}  // namespace
