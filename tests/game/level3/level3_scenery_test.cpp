// Level "3" as a player sees it, on the game's own content with the systems of a headless run:
// the white sky, three sprites wide, fills the widest view the camera gives and the haze runs the whole course, the
// parallax layers never show their ends, the columns and chains in front of the play plane fade
// and stand clear of the fights, the ruins along the course are drawn only near the camera, and
// behind the actors' height the backdrop stays light, so that the dark actors read against it.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "game/scenery/fade_fx.h"
#include "game/scenery/occlusion.h"
#include "tests/game/level_checks.h"
#include "tests/game/level_run.h"

namespace {

using engine::GameObject;
using engine::Rect;

class Level3Scenery : public level_run::LevelRun {
protected:
    Level3Scenery() : LevelRun("3") {}
};

TEST_F(Level3Scenery, TheSkyFillsTheWidestViewAndTheHazeRunsTheCourse) {
    struct Place {
        const char* name;
        float x, y;
    };
    const Place places[] = {{"the start", 0.0f, 0.0f},
                            {"the terrace", 98.0f, 3.6f},
                            {"the dial's rim", 166.0f, 1.2f},
                            {"the boss arena", 245.0f, 0.0f}};
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        EXPECT_TRUE(skyRowFillsTheWidestViewAt(p.x, p.y));
    }
    const Rect haze = at("Haze").getComponent<engine::SpriteRenderer>()->worldBounds();
    EXPECT_LE(haze.x, -16.0f);
    EXPECT_GE(haze.x + haze.width, 276.0f);
    EXPECT_LE(haze.y, 0.0f);
    EXPECT_GE(level_checks::topOf(haze), 2.0f);
}

TEST_F(Level3Scenery, EachParallaxLayerCoversALengthAndTheWidestViewEitherWay) {
    EXPECT_GE(level_checks::expectEveryLayerCoversItsReach(s.world()), 2) << "the far towers and the near row";
}

// Whatever stands in front of the play plane higher than the feet fades while the player is
// behind it, and none of it stands in a fight.
TEST_F(Level3Scenery, TheColumnsAndChainsInFrontFadeAndStandClearOfEveryArena) {
    const std::vector<Rect> arenas = level_checks::arenaAreas(s.world());
    ASSERT_EQ(arenas.size(), 10u) << "nine enemies' arenas and the boss's";
    int fading = 0;
    for (engine::SpriteRenderer* sprite : s.world().findObjectsOfType<engine::SpriteRenderer>()) {
        if (sprite->sortingLayer != "Foreground") continue;
        GameObject& go = sprite->gameObject();
        const Rect r = sprite->worldBounds();
        if (level_checks::topOf(r) < 0.5f || !go.activeInHierarchy()) continue;
        // A fading piece may draw its parts as children: the fade sits on the piece.
        GameObject* piece = &go;
        while (!piece->getComponent<game::FadeFX>() && piece->transform().parent())
            piece = &piece->transform().parent()->gameObject();
        SCOPED_TRACE(testing::Message() << piece->name() << " at " << piece->transform().position().x);
        ASSERT_NE(piece->getComponent<game::FadeFX>(), nullptr) << "rises over the player, so it fades";
        ++fading;
        for (const Rect& arena : arenas) EXPECT_FALSE(r.overlaps(arena)) << "stands in a fight";
    }
    EXPECT_GE(fading, 6) << "the columns and the chains";
}

// The ruins are drawn only while the camera's view area (24 units either way) meets them: at the
// start those by the salt flat show and those further on do not, and by the last flat its own.
TEST_F(Level3Scenery, TheRuinsAreDrawnOnlyNearTheCamera) {
    for (float cameraX : {0.0f, 200.0f}) {
        SCOPED_TRACE(cameraX);
        at("Player").transform().setPosition({cameraX, 0.02f, 0});
        at("Camera").transform().setPosition({cameraX, 3.9f, -10.0f});
        s.step(3);
        for (const char* group : {"Ruins", "Obelisks"}) {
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

// Behind the actors' height (the walking line to 4 units over it) nothing dark hangs: the eyes'
// murals and the sky's eyes stay above it, so a dark actor never stands against dark art there.
TEST_F(Level3Scenery, TheDarkMuralsAndTheSkysEyesHangAboveTheActors) {
    for (engine::Transform* child : at("Eyes").transform().children()) {
        GameObject& mural = child->gameObject();
        if (mural.name() != "EyeCluster") continue;
        float lowest = 1e9f, ground = 0.0f;
        const std::function<void(engine::Transform&)> lowestOf = [&](engine::Transform& t) {
            if (auto* sprite = t.gameObject().getComponent<engine::SpriteRenderer>())
                lowest = std::min(lowest, sprite->worldBounds().y);
            for (engine::Transform* c : t.children()) lowestOf(*c);
        };
        lowestOf(mural.transform());
        // The walk under a mural: the terrace's top over the climb, the walking line elsewhere.
        for (const Rect& top : level_checks::groundTops(s))
            if (top.x <= mural.transform().position().x && mural.transform().position().x <= top.x + top.width &&
                level_checks::topOf(top) < 4.0f)
                ground = std::max(ground, level_checks::topOf(top));
        EXPECT_GT(lowest, ground + 4.0f) << "the mural at x " << mural.transform().position().x;
    }
    at("Player").transform().setPosition({0.0f, 0.02f, 0});
    s.step(30);
    for (engine::Transform* child : at("Camera").transform().children()) {
        GameObject& eye = child->gameObject();
        if (eye.name() != "Sky Eye") continue;
        EXPECT_GT(eye.getComponent<engine::SpriteRenderer>()->worldBounds().y, 4.0f) << "over the actors' height";
    }
}

// The sky's eyes watch the player from the first frame on: each pupil turns down towards him and
// to his side of the eye, however the scene's objects are ordered.
TEST_F(Level3Scenery, TheSkysEyesWatchThePlayer) {
    s.runFor(3.0f);
    int eyes = 0;
    for (engine::Transform* child : at("Camera").transform().children()) {
        GameObject& eye = child->gameObject();
        if (eye.name() != "Sky Eye") continue;
        ++eyes;
        const engine::Vec3 pupil = eye.transform().child(0).localPosition();
        const float side = player().transform().position().x - eye.transform().position().x;
        SCOPED_TRACE(testing::Message() << "the eye at x " << eye.transform().position().x);
        EXPECT_LT(pupil.y, -0.15f) << "looks down at the player";
        EXPECT_GT(pupil.x * side, 0.0f) << "towards his side";
        EXPECT_LT(std::hypot(pupil.x, pupil.y), 0.8f) << "within the eye";
    }
    EXPECT_EQ(eyes, 2);
}

}  // namespace
