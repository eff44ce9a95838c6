// Drawing order: sorting layer from project.json, then order, then the order items were added,
// with world sprites and a HUD-like source in one list.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/render_fixture.h"

using namespace engine;
using render_test::pixelIs;
using testing_support::Scenario;
using testing_support::TempDir;

namespace {

// Stands in for the HUD: one full-screen quad on "UI", order 0.
class HudLike : public DrawSource {
public:
    explicit HudLike(int layer) : layer_(layer) {}
    void collect(DrawList& list) override {
        DrawItem i;
        i.layer = layer_;
        i.order = 0;
        i.corners[0] = {0, 0};
        i.corners[1] = {320, 0};
        i.corners[2] = {320, 180};
        i.corners[3] = {0, 180};
        i.color = kColor;
        list.add(i);
    }
    static constexpr Color kColor{0, 0, 1, 1};

private:
    int layer_;
};

}  // namespace

TEST(DrawOrder, LayersThenOrderThenAddOrderAcrossWorldAndSources) {
    Scenario s{render_test::fixtureOptions()};
    TempDir dir;
    RenderSystem& render = render_test::addRenderer(s.engine());
    s.world().createObject("Cam").addComponent<Camera>();
    auto white = std::make_shared<Texture>(1, 1, "white");
    white->setPixel(0, 0, render_test::argb(255, 255, 255));
    const SpritePtr square = makeSprite(white, {0, 0, 1, 1}, {0.5f, 0.5f}, 1.0f);

    struct Entry {
        const char* name;
        const char* layer;
        int order;
    };
    // In the order they are enabled; each gets its own red level to be told apart.
    const Entry entries[] = {
        {"a", "Default", 0},  {"b", "Background", 10}, {"c", "UI", 0},
        {"d", "Default", -1}, {"e", "Default", 0},     {"f", "UI", 1000},
    };
    std::vector<std::string> byRed(256);
    int red = 10;
    for (const auto& e : entries) {
        GameObject& go = s.world().createObject(e.name);
        auto& r = go.addComponent<SpriteRenderer>();
        r.sprite = square;
        r.sortingLayer = e.layer;
        r.sortingOrder = e.order;
        r.color = {static_cast<float>(red) / 255.0f, 0, 0, 1};
        byRed[static_cast<std::size_t>(red)] = e.name;
        red += 10;
    }
    HudLike hud(s.engine().project().sortingLayerIndex("UI"));
    render.addSource(&hud);
    s.step();

    std::vector<std::string> order;
    for (const DrawItem& i : render.lastFrame().items())
        order.push_back(i.color == HudLike::kColor ? "hud"
                                                   : byRed[static_cast<std::size_t>(std::lround(i.color.r * 255))]);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "d", "a", "e", "c", "hud", "f"}));

    // On screen: "f" (UI, 1000) covers the middle above the HUD; everywhere else the HUD covers
    // the world sprites, "c" on UI order 0 too, since the HUD was added after it.
    auto frame = render_test::shoot(render, dir);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(pixelIs(*frame, 160, 90, 60, 0, 0));
    EXPECT_TRUE(pixelIs(*frame, 10, 10, 0, 0, 255));
    render.removeSource(&hud);
}
