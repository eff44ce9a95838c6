// Level "4" as a player sees it, on the game's own content with the systems of a headless run:
// the sea mist runs the whole course, the far sea and the near towers never show their ends, the
// arches, portcullis and chains in front of the play plane fade and stand clear of the fights,
// and the braziers, crenellations and banners along the ramparts are drawn only near the camera.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "game/scenery/fade_fx.h"
#include "game/scenery/occlusion.h"
#include "tests/game/level_checks.h"
#include "tests/game/level_run.h"

namespace {

using engine::GameObject;
using engine::Rect;

class Level4Scenery : public level_run::LevelRun {
protected:
    Level4Scenery() : LevelRun("4") {}
};

TEST_F(Level4Scenery, TheMistRunsTheCourseAndEachParallaxLayerCoversItsReach) {
    const Rect mist = at("Mist").getComponent<engine::SpriteRenderer>()->worldBounds();
    EXPECT_LE(mist.x, -16.0f);
    EXPECT_GE(mist.x + mist.width, 296.0f);
    EXPECT_LE(mist.y, 0.0f);
    EXPECT_GT(level_checks::topOf(mist), 0.5f);
    EXPECT_GE(level_checks::expectEveryLayerCoversItsReach(s.world()), 2) << "the far sea and the near towers";
}

// Whatever stands in front of the play plane higher than the feet fades while the player is
// behind it, and none of it stands in a fight.
TEST_F(Level4Scenery, WhatStandsInFrontFadesAndStandsClearOfEveryArena) {
    const std::vector<Rect> arenas = level_checks::arenaAreas(s.world());
    ASSERT_EQ(arenas.size(), 11u) << "ten enemies' arenas and the boss's";
    int fading = 0;
    for (engine::SpriteRenderer* sprite : s.world().findObjectsOfType<engine::SpriteRenderer>()) {
        if (sprite->sortingLayer != "Foreground") continue;
        GameObject& go = sprite->gameObject();
        const Rect r = sprite->worldBounds();
        if (level_checks::topOf(r) < 0.5f || !go.activeInHierarchy()) continue;
        // The rain's streaks are thin and translucent over the whole course (its own test).
        if (go.transform().isChildOf(at("Rain").transform())) continue;
        GameObject* piece = &go;
        while (!piece->getComponent<game::FadeFX>() && piece->transform().parent())
            piece = &piece->transform().parent()->gameObject();
        SCOPED_TRACE(testing::Message() << piece->name() << " at " << piece->transform().position().x);
        ASSERT_NE(piece->getComponent<game::FadeFX>(), nullptr) << "rises over the player, so it fades";
        ++fading;
        for (const Rect& arena : arenas) EXPECT_FALSE(r.overlaps(arena)) << "stands in a fight";
    }
    EXPECT_GE(fading, 6) << "the arches, the portcullis and the chains";
}

// The props are drawn only while the camera's view area (24 units either way) meets them: at the
// start those of the first rampart show and those further on do not, and on the storm rampart
// its own.
TEST_F(Level4Scenery, ThePropsAreDrawnOnlyNearTheCamera) {
    for (float cameraX : {0.0f, 200.0f}) {
        SCOPED_TRACE(cameraX);
        at("Player").transform().setPosition({cameraX, 0.02f, 0});
        at("Camera").transform().setPosition({cameraX, 3.9f, -10.0f});
        s.step(3);
        for (const char* group : {"Braziers", "Crenellations", "Banners"}) {
            int near = 0, far = 0;
            for (engine::Transform* child : at(group).transform().children()) {
                GameObject& piece = child->gameObject();
                ASSERT_NE(piece.getComponent<game::Occlusion>(), nullptr) << piece.name();
                const float away = std::abs(piece.transform().position().x - cameraX);
                const bool on = piece.getComponent<engine::SpriteRenderer>()->enabled();
                if (away < 21.0f) {
                    ++near;
                    EXPECT_TRUE(on) << piece.name() << " at " << piece.transform().position().x << " is in view";
                } else if (away > 30.0f) {
                    ++far;
                    EXPECT_FALSE(on) << piece.name() << " at " << piece.transform().position().x << " is far off";
                }
            }
            EXPECT_GE(near, 1) << group;
            EXPECT_GE(far, 1) << group;
        }
    }
}

}  // namespace
