// Level "4"'s rain as laid in the scene, on the game's own content with the systems of a headless
// run: its curtains stand side by side without a gap from before the start to the boss arena's
// gate, none in the keep, thin and translucent in front of the play plane, tall enough to reach
// from the walk over the actors on every stretch, and the splashes only where the first
// curtain stands on the walking line.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "tests/game/level_run.h"

namespace {

using engine::Rect;

class Level4RainAlongTheCourse : public level_run::LevelRun {
protected:
    Level4RainAlongTheCourse() : LevelRun("4") {}
};

TEST_F(Level4RainAlongTheCourse, CurtainsCoverTheCourseToTheGateWithoutAGapAndNoneInTheKeep) {
    s.step(3);
    std::vector<Rect> curtains;
    int splashing = 0;
    for (engine::Transform* child : at("Rain").transform().children()) {
        engine::GameObject& curtain = child->gameObject();
        const auto* sprite = curtain.getComponent<engine::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->sortingLayer, "Foreground") << "in front of the play plane";
        EXPECT_LT(sprite->color.a, 0.8f) << "translucent, never hiding the actors";
        curtains.push_back(curtain.getComponent<engine::BoxCollider2D>()->bounds());
        if (curtain.transform().childCount() > 0 && curtain.transform().child(0).gameObject().activeSelf()) {
            ++splashing;
            EXPECT_NEAR(curtain.transform().child(0).position().y, 0.0f, 0.05f) << "splashes on the walking line";
        }
    }
    EXPECT_EQ(splashing, 1) << "the copies hang over chasms and ledges: only the first splashes";
    ASSERT_GE(curtains.size(), 20u);
    std::sort(curtains.begin(), curtains.end(), [](const Rect& a, const Rect& b) { return a.x < b.x; });
    float reach = curtains.front().x + curtains.front().width;
    for (const Rect& r : curtains) {
        EXPECT_LE(r.x, reach + 0.01f) << "a gap in the rain before x " << r.x;
        reach = std::max(reach, r.x + r.width);
        EXPECT_LE(r.y, 0.01f) << "from the walk or under it";
        EXPECT_GT(r.y + r.height, 3.6f + 4.0f) << "over the actors on the high wall walk";
    }
    EXPECT_LE(curtains.front().x, -8.0f) << "from the start bastion's foot";
    const Rect arena = at("Boss Arena").getComponent<engine::BoxCollider2D>()->bounds();
    EXPECT_GE(reach, arena.x - 0.01f) << "to the gate";
    EXPECT_LE(reach, arena.x + 0.5f) << "none in the keep";
}

}  // namespace
