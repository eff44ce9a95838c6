// Boss 1's background elements: a speed drawn from 1 to the content's value, a depth drawn from 0
// to 9 that orders and shades every child's sprite, a drift along the element's own up direction,
// and a start over from where it began once it reaches the height 10 units on.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "game/scenery/boss1_bg_element_parallax.h"
#include "tests/game/scenery/scenery_fixture.h"
#include "tests/game/ui/world_fixture.h"

namespace {

using engine::Vec3;
using game::Boss1BGElementParallax;
using scenery_fixture::kDt;
using scenery_fixture::kSecond;
using scenery_fixture::SceneryScene;

class BackgroundElement : public SceneryScene {
protected:
    /// An element with two sprite children, its speed bound `ms`, at a local position and rotation.
    Boss1BGElementParallax& element(float ms, Vec3 at = {}, float rotation = 0.0f) {
        engine::GameObject& go = s->world().createObject("Element");
        go.transform().setLocalPosition(at);
        go.transform().setLocalRotation(rotation);
        for (int i = 0; i < 2; ++i) {
            engine::GameObject& child = s->world().createObject("Part", &go.transform());
            child.addComponent<engine::SpriteRenderer>().sprite = world_fixture::sprite("part");
        }
        auto& e = go.addComponent<Boss1BGElementParallax>();
        e.ms = ms;
        return e;
    }
    static engine::SpriteRenderer& part(const Boss1BGElementParallax& e, int i) {
        return *e.transform().child(i).gameObject().getComponent<engine::SpriteRenderer>();
    }
};

}  // namespace

TEST_F(BackgroundElement, DrawsItsSpeedFromOneToItsBoundAndADepthThatOrdersAndShadesItsSprites) {
    std::vector<Boss1BGElementParallax*> elements;
    for (int i = 0; i < 80; ++i) elements.push_back(&element(5.0f, {static_cast<float>(i), 0, 0}));
    s->step();
    std::set<int> depths;
    float slowest = 5, fastest = 1;
    for (Boss1BGElementParallax* e : elements) {
        EXPECT_GE(e->ms, 1.0f);
        EXPECT_LE(e->ms, 5.0f);
        slowest = std::min(slowest, e->ms);
        fastest = std::max(fastest, e->ms);
        const int depth = -100 - part(*e, 0).sortingOrder;
        ASSERT_GE(depth, 0);
        ASSERT_LE(depth, 9);
        depths.insert(depth);
        const float c = 1.0f - 24.0f * static_cast<float>(depth) / 255.0f;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(part(*e, i).sortingOrder, -100 - depth) << "one depth for the whole element";
            EXPECT_NEAR(part(*e, i).color.r, c, 1e-6f);
            EXPECT_NEAR(part(*e, i).color.g, c, 1e-6f);
            EXPECT_NEAR(part(*e, i).color.b, c, 1e-6f);
            EXPECT_EQ(part(*e, i).color.a, 1.0f);
        }
    }
    EXPECT_LT(slowest, 1.5f) << "the draw spans the range";
    EXPECT_GT(fastest, 4.5f);
    EXPECT_EQ(depths.size(), 10u) << "every depth from 0 to 9 comes up among 80";

    // Each drifts up at its own speed.
    std::vector<float> before;
    for (Boss1BGElementParallax* e : elements) before.push_back(e->transform().localPosition().y);
    s->step(10);
    for (std::size_t i = 0; i < elements.size(); ++i)
        EXPECT_NEAR(elements[i]->transform().localPosition().y - before[i], elements[i]->ms * 10 * kDt, 1e-4f);
}

TEST_F(BackgroundElement, DriftsAlongItsUpDirectionAndStartsOverAtTheEndHeight) {
    // Turned 30 degrees to the left: up is (-0.5, 0.87), and the end 8.66 units higher.
    Boss1BGElementParallax& e = element(1.0f, {2, 1, 0.5f}, 30.0f);
    s->step();
    EXPECT_FLOAT_EQ(e.ms, 1.0f) << "a bound of 1 leaves 1";
    EXPECT_EQ(e.startPos, engine::Vec2(2, 1));
    EXPECT_NEAR(e.endPos.x, 2.0f - 5.0f, 1e-4f);
    EXPECT_NEAR(e.endPos.y, 1.0f + 8.660254f, 1e-4f);
    int restartedAt = -1;
    Vec3 last = e.transform().localPosition();
    for (int frame = 1; frame <= 12 * kSecond && restartedAt < 0; ++frame) {
        s->step();
        const Vec3 p = e.transform().localPosition();
        if (p.y < last.y) {
            restartedAt = frame;
            EXPECT_EQ(p, Vec3(2, 1, 0)) << "back at its start, on the plane";
            EXPECT_GT(last.y, e.endPos.y - 0.001f - kDt) << "from the end height";
        } else {
            EXPECT_NEAR(p.x - last.x, -0.5f * kDt, 1e-4f);
            EXPECT_NEAR(p.y - last.y, 0.8660254f * kDt, 1e-4f);
            EXPECT_LT(p.y, e.endPos.y - 0.001f) << "never at or past its end height";
        }
        last = p;
    }
    EXPECT_NEAR(restartedAt * kDt, 10.0f, 2 * kDt) << "10 units at 1 a second";
    s->step();
    EXPECT_GT(e.transform().localPosition().y, 1.0f) << "and drifts on";
}
