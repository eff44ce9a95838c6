// Level "1" as a player sees it, on the game's own content with the systems of a headless run:
// the red sky fills the widest view the camera gives, the parallax layers never show their ends,
// and the pillars in front of the play plane stand clear of the fights.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/enemies/enemy_place.h"
#include "game/scenery/fade_fx.h"
#include "game/scenery/parallax.h"
#include "tests/game/game_run.h"

namespace {

using engine::GameObject;
using engine::Rect;

// The widest view: half-height 9 (a framed fight at 7 widened by a run) at 21:9.
constexpr float kWidestHalfHeight = 9.0f;
constexpr float kWidestHalfWidth = kWidestHalfHeight * 21.0f / 9.0f;

class Level1Scenery : public game_run::GameRun {
protected:
    void SetUp() override {
        GameRun::SetUp();
        ASSERT_TRUE(s.load("1"));
        s.step();
    }
};

TEST_F(Level1Scenery, TheSkyFillsTheWidestViewWhereverTheCameraIs) {
    GameObject& camera = at("Camera");
    for (float x : {0.0f, 110.0f, 235.0f}) {
        SCOPED_TRACE(x);
        at("Player").transform().setPosition({x, x > 100.0f && x < 128.0f ? 5.42f : 0.02f, 0});
        s.runFor(2.0f);
        const engine::Vec3 c = camera.transform().position();
        const Rect sky = at("Camera/Sky_Block").getComponent<engine::SpriteRenderer>()->worldBounds();
        EXPECT_LE(sky.x, c.x - kWidestHalfWidth);
        EXPECT_GE(sky.x + sky.width, c.x + kWidestHalfWidth);
        EXPECT_LE(sky.y, c.y - kWidestHalfHeight);
        EXPECT_GE(sky.y + sky.height, c.y + kWidestHalfHeight);
    }
}

// A layer steps by its length when the camera is a length past its middle, so it must reach a
// length and the widest view's half-width either way, without a gap between its pieces.
TEST_F(Level1Scenery, EachParallaxLayerCoversALengthAndTheWidestViewEitherWay) {
    int layers = 0;
    for (game::Parallax* layer : s.world().findObjectsOfType<game::Parallax>()) {
        ++layers;
        GameObject& go = layer->gameObject();
        SCOPED_TRACE(go.name());
        ASSERT_GT(layer->length, 0.0f);
        std::vector<Rect> pieces;
        for (engine::Transform* child : go.transform().children())
            if (auto* sprite = child->gameObject().getComponent<engine::SpriteRenderer>())
                pieces.push_back(sprite->worldBounds());
        ASSERT_FALSE(pieces.empty());
        std::sort(pieces.begin(), pieces.end(), [](const Rect& a, const Rect& b) { return a.x < b.x; });
        float reach = pieces.front().x + pieces.front().width;
        for (std::size_t i = 1; i < pieces.size(); ++i) {
            EXPECT_LE(pieces[i].x, reach + 0.01f) << "a gap before piece " << i;
            reach = std::max(reach, pieces[i].x + pieces[i].width);
        }
        const float middle = go.transform().position().x, need = layer->length + kWidestHalfWidth;
        EXPECT_LE(pieces.front().x, middle - need);
        EXPECT_GE(reach, middle + need);
    }
    EXPECT_GE(layers, 2) << "the far mesas and the ridges";
}

TEST_F(Level1Scenery, PillarsInFrontOfThePlayPlaneStandClearOfEveryArena) {
    std::vector<Rect> arenas;
    for (game::EnemyPlace* place : s.world().findObjectsOfType<game::EnemyPlace>())
        arenas.push_back(place->gameObject().getComponent<engine::BoxCollider2D>()->bounds());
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
