// Level "0"'s glyph under its title grows slowly while it is up (UIManager's HieroglypScale adds
// 0.05 a second to its scale) and is back to its laid-out size once it has gone: seen in its
// screen rect and in what the HUD draws for it.

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/engine.h"
#include "engine/hud/hud_image.h"
#include "engine/hud/hud_layout.h"
#include "engine/hud/hud_system.h"
#include "engine/render/draw_list.h"
#include "tests/game/game_run.h"

namespace {

using game_run::kSecond;

class Level0TitleGlyph : public game_run::GameRun {
protected:
    Level0TitleGlyph() : GameRun(1920, 1080) {}
    void SetUp() override {
        GameRun::SetUp();
        ASSERT_TRUE(s.load("0"));
        s.step();
    }

    engine::GameObject& glyph() { return at("Screens/Glyph0"); }
    engine::Rect rect() {
        const auto placed = engine::placeOnScreen(glyph(), s.engine().screen());
        EXPECT_TRUE(placed.has_value());
        return placed ? placed->rect : engine::Rect{};
    }
    /// The width the HUD draws the glyph's image at this frame, or nothing when it is not drawn.
    std::optional<float> drawnWidth() {
        const auto& sprite = glyph().getComponent<engine::HudImage>()->sprite;
        engine::DrawList list;
        s.engine().findSystem<engine::HudSystem>()->collect(list);
        for (const engine::DrawItem& item : list.items())
            if (item.texture == sprite->texture.get() && item.source.width == static_cast<float>(sprite->rect.width))
                return item.corners[1].x - item.corners[0].x;
        return std::nullopt;
    }
};

TEST_F(Level0TitleGlyph, GrowsAboutItsMiddleWhileShownAndIsBackToItsSizeAfterwards) {
    const engine::Rect laidOut = rect();  // hidden still, at its content's scale of 1
    ASSERT_GT(laidOut.width, 0.0f);
    const auto middle = [](const engine::Rect& r) { return engine::Vec2{r.x + r.width / 2, r.y + r.height / 2}; };

    ASSERT_TRUE(s.runUntil([&] { return glyph().activeSelf(); }, 6 * kSecond));
    const std::optional<float> firstDrawn = drawnWidth();
    ASSERT_TRUE(firstDrawn.has_value());
    EXPECT_NEAR(rect().width, laidOut.width, laidOut.width * 0.01f) << "just shown: barely grown yet";

    s.runFor(2.0f);
    ASSERT_TRUE(glyph().activeSelf());
    const engine::Rect later = rect();
    const float grown = later.width / laidOut.width;
    EXPECT_NEAR(grown, 1.1f, 0.01f) << "5% a second for 2 s";
    EXPECT_FLOAT_EQ(grown, glyph().transform().localScale().x);
    EXPECT_FLOAT_EQ(later.height / laidOut.height, glyph().transform().localScale().y);
    EXPECT_NEAR(middle(later).x, middle(laidOut).x, 0.01f) << "it grows about its middle";
    EXPECT_NEAR(middle(later).y, middle(laidOut).y, 0.01f);
    const std::optional<float> laterDrawn = drawnWidth();
    ASSERT_TRUE(laterDrawn.has_value());
    EXPECT_GT(*laterDrawn, *firstDrawn * 1.08f) << "drawn larger too";

    ASSERT_TRUE(s.runUntil([&] { return !glyph().activeSelf(); }, 8 * kSecond));
    s.step(2);  // the growth sees its stop on the next frame
    EXPECT_EQ(rect(), laidOut) << "back to its laid-out size, to the last bit";
}

}  // namespace
