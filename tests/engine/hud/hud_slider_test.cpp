// The stamina and boss bars: the value never leaves its bounds, and the fill shows it.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/hud/hud_image.h"
#include "engine/hud/hud_slider.h"
#include "tests/engine/hud/hud_scene.h"

using namespace engine;
using hud_test::HudScene;

// Checks HudSlider both on bars built in code and on the bar that the "Controls" scene brings. The
// first test runs each case's setter calls in order on a new bar, then compares the bounds, the
// value and the linked image's fillAmount, so a bound that moves has to take the value and the
// fill with it. The second reads a clamped content value, sets another by name and measures the
// fill in the collected draw list.
TEST(HudSlider, TheValueStaysWithinTheBounds) {
    enum class Op { Value, Min, Max };
    struct Case {
        const char* name;
        std::vector<std::pair<Op, float>> ops;  // applied to a bar of 0..100 at 100
        float min, max, value, fill;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The fill is (value - min) / (max - min): -50 on -100..100 gives 50 / 200 = 0.25. Where the
    // bounds meet, a full bar is expected instead of 0 / 0. A NaN value ends at the minimum, and a
    // NaN maximum leaves 100 in place.
    const Case cases[] = {
        {"a value inside", {{Op::Value, 25}}, 0, 100, 25, 0.25f},
        {"above the maximum", {{Op::Value, 130}}, 0, 100, 100, 1},
        {"below the minimum", {{Op::Value, -5}}, 0, 100, 0, 0},
        {"the maximum lowered under the value", {{Op::Value, 80}, {Op::Max, 40}}, 0, 40, 40, 1},
        {"the minimum raised over the value", {{Op::Value, 20}, {Op::Min, 50}}, 50, 100, 50, 0},
        {"the minimum raised past the maximum", {{Op::Min, 150}}, 150, 150, 150, 1},
        {"the maximum lowered past the minimum", {{Op::Value, 10}, {Op::Max, -10}}, -10, -10, -10, 1},
        {"bounds moved, value in between", {{Op::Min, -100}, {Op::Value, -50}}, -100, 100, -50, 0.25f},
        {"not a number", {{Op::Value, nan}, {Op::Max, nan}}, 0, 100, 0, 0},
    };
    HudScene h("Controls");
    ASSERT_TRUE(h.loaded);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& bar = h.s.world().createObject("Bar", &h.object("HUD").transform());
        GameObject& fillObject = h.s.world().createObject("Fill", &bar.transform());
        auto& fill = fillObject.addComponent<HudImage>();
        auto& slider = bar.addComponent<HudSlider>();
        // The maximum goes first because setValue clamps to the bounds held at the time of the
        // call.
        slider.setMaxValue(100);
        slider.setValue(100);
        slider.setFill(&fill);
        for (const auto& [op, v] : c.ops) {
            if (op == Op::Value) slider.setValue(v);
            else if (op == Op::Min) slider.setMinValue(v);
            else slider.setMaxValue(v);
        }
        EXPECT_FLOAT_EQ(slider.minValue(), c.min);
        EXPECT_FLOAT_EQ(slider.maxValue(), c.max);
        EXPECT_FLOAT_EQ(slider.value(), c.value);
        EXPECT_FLOAT_EQ(fill.fillAmount, c.fill);
    }
}

TEST(HudSlider, ContentValuesAreClampedAndTheFillWidthFollows) {
    HudScene h("Controls");
    ASSERT_TRUE(h.loaded);
    auto* slider = h.get<HudSlider>("HUD/Bar");
    ASSERT_NE(slider, nullptr);
    // The scene says 150 on a bar of 0..100.
    EXPECT_FLOAT_EQ(slider->value(), 100);
    ASSERT_EQ(slider->fill(), h.get<HudImage>("HUD/Bar/Fill"));

    // Set by name too, as an animation event or a button would.
    ASSERT_TRUE(h.s.call("HUD/Bar", "HudSlider", "setValue", 30.0f));
    DrawList list;
    h.hud->collect(list);
    // The fill is the only item of its colour; the bar's rect is 1820 wide at 1920 x 1080.
    const DrawItem* fill = nullptr;
    for (const DrawItem& item : list.items())
        if (item.color == h.get<HudImage>("HUD/Bar/Fill")->color) fill = &item;
    ASSERT_NE(fill, nullptr);
    // The value 30 of 0..100 draws 1820 * 0.3 = 546 pixels, starting at the bar's left edge.
    EXPECT_FLOAT_EQ(fill->corners[0].x, 50);
    EXPECT_FLOAT_EQ(fill->corners[1].x - fill->corners[0].x, 1820 * 0.3f);
}
