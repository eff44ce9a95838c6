// The hero's body and the pickups in the physics world: the jump clears a gap of 4.5 units at
// running speed and lands in a puff of dust, and HP points lie on the ground until the player
// touches one, which fills the HUD's row by a point.

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/hud/hud_image.h"
#include "game/player/player_hp_manager.h"
#include "tests/game/hero/hero_stage.h"

namespace {

using engine::Key;
using hero::kDt;

class HeroJump : public hero::HeroStage {
protected:
    // Ground up to x = 0, a gap of 4.5, ground again from x = 4.5.
    void SetUp() override { build({{-40.0f, 0.0f}, {4.5f, 40.0f}}, -8.0f); }
};

TEST_F(HeroJump, ClearsAGapOfFourAndAHalfAtRunningSpeedAndLandsInDust) {
    s.hold(Key::Right);
    ASSERT_TRUE(waitFor([&] { return feet().x >= -0.3f; }, 3.0f));
    EXPECT_NEAR(body->velocity().x, pm->moveSpeed, 1e-3f) << "running at full speed at the edge";
    pm->startJump();
    float peak = 0.0f;
    ASSERT_TRUE(waitFor(
        [&] {
            peak = std::max(peak, feet().y);
            return pm->canJump;  // the jump's landing check found the ground
        },
        2.0f))
        << "never landed; fell at x = " << feet().x << ", y = " << feet().y;
    EXPECT_GT(feet().x, 4.5f);
    EXPECT_NEAR(feet().y, 0.0f, 0.05f) << "standing on the far side";
    EXPECT_GE(peak, 2.5f);
    EXPECT_LE(peak, 3.0f);

    s.step(2);
    const engine::GameObject* dust = s.find("Dust(Clone)");
    ASSERT_NE(dust, nullptr) << "the landing puts dust down";
    EXPECT_NEAR(dust->transform().position().x, feet().x, 0.5f);
    EXPECT_NEAR(dust->transform().position().y, 0.0f, 0.05f);
}

struct PickupCase {
    const char* name;
    float offset;  ///< From the player's feet along x, where the point is dropped from a height.
    bool taken;
};
void PrintTo(const PickupCase& c, std::ostream* os) { *os << c.name; }

class HeroPickups : public hero::HeroStage, public ::testing::WithParamInterface<PickupCase> {
protected:
    void SetUp() override {
        hero::HeroStage::SetUp();
        // The HUD's row of points, as a level has it, with three points to start.
        engine::GameObject& row = s.world().createObject("Row");
        hp = &row.addComponent<game::PlayerHPManager>();
        hp->panel = &row;
        hp->point = engine::TemplateRef{"Prefabs/UI/HPPoint"};
        hp->HP = 3;
        s.step();
        ASSERT_EQ(row.transform().childCount(), 3);
    }
    game::PlayerHPManager* hp = nullptr;
};

TEST_P(HeroPickups, LieOnTheGroundUntilThePlayerTouchesOne) {
    const PickupCase& c = GetParam();
    engine::Ref<engine::GameObject> point =
        s.engine().instantiate("Prefabs/Other/HPPoint", {feet().x + c.offset, 0.8f, 0.0f});
    ASSERT_TRUE(point);
    // Before its first hop, which comes a second or more after it appears.
    bool burst = false;
    for (int i = 0; i < static_cast<int>(0.9f / kDt); ++i) {
        s.step();
        burst = burst || s.find("HPPointDeath(Clone)") != nullptr;
    }
    EXPECT_EQ(!point, c.taken);
    EXPECT_EQ(burst, c.taken);
    EXPECT_EQ(hp->HP, c.taken ? 4 : 3);
    const engine::Transform& row = hp->panel->transform();
    ASSERT_EQ(row.childCount(), hp->HP);
    for (const engine::Transform* p : row.children()) {
        const auto* image = p->gameObject().getComponent<engine::HudImage>();
        ASSERT_TRUE(image && image->sprite);
        EXPECT_EQ(image->sprite->name, "hud/hp_point");
    }
    if (!c.taken) {
        const float y = point->transform().position().y;
        EXPECT_GT(y, 0.0f) << "on the ground, not through it";
        EXPECT_LT(y, 0.8f) << "fallen from where it was dropped";
    }
}

INSTANTIATE_TEST_SUITE_P(Dropped, HeroPickups,
                         ::testing::Values(PickupCase{"OnThePlayer", 0.0f, true},
                                           PickupCase{"AwayFromHim", 3.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class HeroSpawner : public hero::HeroStage {};

TEST_F(HeroSpawner, AnEnemysRemainsThrowThreePointsAndTheThrowerGoes) {
    engine::Ref<engine::GameObject> spawner = s.engine().instantiate("Prefabs/Other/HPPointsSpawn", {6.0f, 3.0f, 0.0f});
    ASSERT_TRUE(spawner);
    s.step(2);
    EXPECT_FALSE(spawner);
    EXPECT_EQ(objectsNamed("HPPoint(Clone)").size(), 3u);
}

}  // namespace
