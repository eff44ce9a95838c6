// The fifth level's sky element on the scene of tests/fixtures/weather: it keeps still until its
// Movement is started, then rises 80 and drifts 1 a second for five seconds, by the frame's delta,
// and is gone; at a low frame rate too it ends on the first frame at or past five seconds, having
// come its whole way.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/game_statics.h"
#include "game/scenery/level5_sky.h"
#include "tests/game/scenery/scenery_fixture.h"
#include "tests/support/content_with_scene.h"
#include "tests/support/scenario.h"

namespace {

testing_support::ContentWithScene* content = nullptr;

class Level5Sky : public ::testing::TestWithParam<float> {
protected:
    static void SetUpTestSuite() { content = new testing_support::ContentWithScene("weather/scenes/Weather.json"); }
    static void TearDownTestSuite() {
        delete content;
        content = nullptr;
    }
    void SetUp() override {
        game::resetStatics();
        testing_support::Scenario::Options o;
        o.content = content->path();
        o.dt = GetParam();
        o.platformSystems = true;
        // The scene's rain has a stand-in for the player that listens to its curtains.
        o.extraComponents = [](engine::TypeRegistry& r) { r.add<scenery_fixture::TriggerEar>("TriggerEar"); };
        s = std::make_unique<testing_support::Scenario>(o);
        s->settings().setInt("Music", 1);
        ASSERT_TRUE(s->load("Weather"));
    }
    void TearDown() override {
        s.reset();
        game::resetStatics();
    }
    engine::GameObject* sky() { return s->find("Sky"); }

    std::unique_ptr<testing_support::Scenario> s;
};

TEST_P(Level5Sky, RisesFourHundredAndDriftsFiveInFiveSecondsThenIsGone) {
    const float dt = GetParam();
    const engine::Vec3 from{-100, 10, 0};
    // Still until the fall starts it.
    s->step(static_cast<int>(std::ceil(1.0f / dt)));
    ASSERT_NE(sky(), nullptr);
    EXPECT_EQ(sky()->transform().position(), from);

    ASSERT_TRUE(sky()->getComponent<game::Level5Sky>()->callByName("Movement"));
    // It moves once as it starts and once a frame after; what it has come is its moves' time.
    int moves = 1;
    for (; sky() && moves < static_cast<int>(6.0f / dt); ++moves) {
        SCOPED_TRACE(moves);
        const engine::Vec3 p = sky()->transform().position();
        const float t = static_cast<float>(moves) * dt;
        ASSERT_NEAR(p.y - from.y, 80.0f * t, 0.1f);
        ASSERT_NEAR(p.x - from.x, t, 2e-3f);
        ASSERT_FLOAT_EQ(p.z, from.z);
        s->step();
    }
    // Its last move came in the frame it went in: five seconds reached, and not one frame more.
    EXPECT_EQ(sky(), nullptr);
    const float lived = static_cast<float>(moves) * dt;
    EXPECT_GE(lived, 5.0f - 1e-3f);
    EXPECT_LT(lived, 5.0f + dt - 1e-3f);
}

// Frame times that do not divide five seconds: an extra frame of life would show.
INSTANTIATE_TEST_SUITE_P(FrameRates, Level5Sky, ::testing::Values(0.017f, 0.045f, 0.3f));

}  // namespace
