// Level "0" as a player reads it, on the game's own content with the systems of a headless run:
// nothing in front of the play plane stands in the way of a fight (what rises above the feet
// fades while the player is behind it, and lies outside the arenas), every drop of the course shows
// a lit lip exactly where its ground ends, and a fall into a gap ends with the body at the bottom
// of a pit whose rims stay in view.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/enemies/enemy_place.h"
#include "game/scenery/fade_fx.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_run.h"

namespace {

using engine::GameObject;
using engine::Rect;
using game_run::kSecond;

class Level0Scenery : public game_run::GameRun {
protected:
    void SetUp() override {
        GameRun::SetUp();
        ASSERT_TRUE(s.load("0"));
        s.step();
    }

    /// The object at the top of `object`'s tree.
    static GameObject& root(GameObject& object) {
        engine::Transform* t = &object.transform();
        while (t->parent()) t = t->parent();
        return t->gameObject();
    }
    int sortingLayer(const std::string& name) { return s.engine().project().sortingLayerIndex(name); }

    /// The boxes of the level's solid ground.
    std::vector<Rect> ground() {
        std::vector<Rect> boxes;
        const int layer = s.engine().project().layerIndex("Ground");
        for (engine::BoxCollider2D* box : s.world().findObjectsOfType<engine::BoxCollider2D>())
            if (box->gameObject().layer() == layer && !box->isTrigger()) boxes.push_back(box->bounds());
        return boxes;
    }
    /// The top of the ground under x, or -100 where there is none.
    float surfaceAt(float x) {
        float top = -100.0f;
        for (const Rect& r : ground())
            if (x > r.x && x < r.x + r.width) top = std::max(top, r.y + r.height);
        return top;
    }
};

TEST_F(Level0Scenery, NothingDrawnInFrontOfTheActorsRisesAboveTheirFeetOrLiesInAnArena) {
    std::vector<Rect> arenas;
    for (game::EnemyPlace* place : s.world().findObjectsOfType<game::EnemyPlace>())
        if (auto* area = place->gameObject().getComponent<engine::BoxCollider2D>()) arenas.push_back(area->bounds());
    ASSERT_GE(arenas.size(), 4u);

    // The actors are drawn on "Player" and "Enemy"; everything of the level on a later layer,
    // short of the HUD's, is in front of them.
    const int actors = std::max(sortingLayer("Player"), sortingLayer("Enemy"));
    const int hud = sortingLayer("UI");
    int inFront = 0, fading = 0;
    for (engine::SpriteRenderer* sprite : s.world().findObjectsOfType<engine::SpriteRenderer>()) {
        const int layer = sortingLayer(sprite->sortingLayer);
        if (layer <= actors || layer >= hud) continue;
        GameObject& owner = root(sprite->gameObject());
        if (owner.compareTag("Player") || owner.compareTag("Enemy")) continue;  // an actor's own parts
        ++inFront;
        const Rect r = sprite->worldBounds();
        const std::string name = owner.name() + "/" + sprite->gameObject().name() + " at x " + std::to_string(r.x);
        if (sprite->gameObject().getComponent<game::FadeFX>()) {
            // A piece the player walks behind fades while he is inside its area, which holds the
            // piece across (he is under it whenever he is hidden by it) and reaches the ground.
            ++fading;
            const auto* area = sprite->gameObject().getComponent<engine::BoxCollider2D>();
            ASSERT_TRUE(area && area->isTrigger()) << name << " has no area to fade in";
            EXPECT_EQ(sprite->gameObject().layer(), s.engine().project().layerIndex("Zone")) << name;
            const Rect a = area->bounds();
            EXPECT_LE(a.x, r.x) << name;
            EXPECT_GE(a.x + a.width, r.x + r.width) << name;
            EXPECT_LE(a.y, 0.0f) << name;
            EXPECT_GE(a.y + a.height, r.y + r.height) << name;
        } else {
            EXPECT_LE(r.y + r.height, 0.3f) << name << " rises above the feet of whoever walks by it";
        }
        for (const Rect& arena : arenas) EXPECT_FALSE(r.overlaps(arena)) << name << " lies in an arena";
    }
    EXPECT_GT(inFront, fading) << "the level has a foreground";
}

struct Drop {
    const char* what;
    float x;     ///< Where the ground ends.
    float side;  ///< +1: the drop is on the right of x; -1: on its left.
};

TEST_F(Level0Scenery, EveryDropShowsALitLipWhereItsGroundEnds) {
    const Drop drops[] = {{"the first gap's near side", 60.0f, 1},   {"the first gap's far side", 63.5f, -1},
                          {"the ledge's near face", 84.5f, -1},      {"the ledge's far face", 100.5f, 1},
                          {"the second gap's near side", 132.5f, 1}, {"the second gap's far side", 136.0f, -1}};
    std::vector<GameObject*> lips;
    for (engine::SpriteRenderer* sprite : s.world().findObjectsOfType<engine::SpriteRenderer>())
        if (sprite->gameObject().name() == "Lip") lips.push_back(&sprite->gameObject());

    for (const Drop& d : drops) {
        SCOPED_TRACE(d.what);
        // The ground really ends there: a unit lower or more just past x.
        const float solid = surfaceAt(d.x - 0.05f * d.side), beyond = surfaceAt(d.x + 0.05f * d.side);
        EXPECT_GT(solid - beyond, 1.0f) << "the ground at " << d.x << " does not end";

        // One lip stands on that edge, facing the drop: drawn inside the ground, so that what
        // looks solid is solid.
        int found = 0;
        for (GameObject* lip : lips) {
            const engine::Vec3 at = lip->transform().position();
            if (std::abs(at.x - d.x) > 0.01f || std::abs(at.y - solid) > 0.01f) continue;
            ++found;
            EXPECT_GT(lip->transform().localScale().x * d.side, 0.0f) << "the lip faces its drop";
            const Rect r = lip->getComponent<engine::SpriteRenderer>()->worldBounds();
            const float overhang = d.side > 0 ? r.x + r.width - d.x : d.x - r.x;
            EXPECT_LT(overhang, 0.15f) << "the lip reaches over the drop";
        }
        EXPECT_EQ(found, 1) << "no lip on the edge at " << d.x;
    }
}

TEST_F(Level0Scenery, AFallEndsWithTheBodyOnThePitsFloorAndTheGapsRimsInView) {
    s.hold(engine::Key::Right);
    ASSERT_TRUE(s.runUntil([&] { return game::UIManager::IsPaused; }, 20 * kSecond)) << "no fall";
    s.release(engine::Key::Right);
    // The two seconds before the death glyph shows.
    s.runFor(2.0f);
    const engine::Vec3 body = at("Player").transform().position();
    EXPECT_GT(body.x, 60.0f);
    EXPECT_LT(body.x, 63.5f);
    EXPECT_NEAR(body.y, -5.5f, 0.1f) << "the body lies on the pit's floor";

    GameObject& camera = at("Camera");
    const float size = camera.getComponent<engine::Camera>()->size;
    const float middle = camera.transform().position().y;
    EXPECT_LT(middle - size, body.y) << "the body is in view";
    EXPECT_GT(middle + size, 0.5f) << "the walking line and the gap's rims are in view above it";
}

}  // namespace
