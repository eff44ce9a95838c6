// Scene objects and their lifecycle: what game code relies on from the world.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/support/log_capture.h"
#include "tests/support/probe.h"
#include "tests/support/scenario.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::Probe;
using testing_support::Scenario;

namespace {

Scenario::Options fixture() {
    Scenario::Options o;
    o.content = TEST_FIXTURES_DIR "/content";
    o.gameComponents = false;
    o.extraComponents = testing_support::registerProbes;
    return o;
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { Probe::journal().clear(); }
    Scenario s{fixture()};
};

}  // namespace

TEST_F(WorldTest, SceneLoadsWithFieldsAndReferences) {
    ASSERT_TRUE(s.load("Main"));
    auto* p = s.component<Probe>("Player");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 5);
    EXPECT_EQ(p->label, "hero");
    EXPECT_EQ(p->target.get(), s.find("Holder/A"));
    EXPECT_EQ(p->buddy.get(), s.component<Probe>("Holder/B"));
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(p->tint.a, 128.0f / 255.0f);
    EXPECT_EQ(s.find("Player")->layer(), 1);
    EXPECT_EQ(s.find("Holder/A")->transform().position(), Vec3(11, 0, 0));
}
