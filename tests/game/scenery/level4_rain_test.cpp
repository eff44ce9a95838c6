// Level 4's rain on the scene of tests/fixtures/weather: the row of copies of a rain's first child
// from its particle's parent, each copy with its own first child off and its box collider off for
// a hundredth of a second, then on again, so that a player already standing in a curtain hears
// its rain; and the shipped rain template laid out as the scene sets it.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider2d.h"
#include "game/game_statics.h"
#include "tests/game/scenery/scenery_fixture.h"
#include "tests/game/ui/world_fixture.h"
#include "tests/support/content_with_scene.h"
#include "tests/support/log_capture.h"
#include "tests/support/scenario.h"

namespace {

using engine::GameObject;

testing_support::ContentWithScene* content = nullptr;

class Level4Rain : public ::testing::Test {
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
        o.platformSystems = true;
        o.extraComponents = [](engine::TypeRegistry& r) { r.add<scenery_fixture::TriggerEar>("TriggerEar"); };
        s = std::make_unique<testing_support::Scenario>(o);
        s->settings().setInt("Music", 1);
        ASSERT_TRUE(s->load("Weather"));
    }
    void TearDown() override {
        s.reset();
        game::resetStatics();
    }

    GameObject& at(std::string_view path) { return world_fixture::at(s->world(), path); }
    /// The children of `rain` named `name`, in their order.
    std::vector<GameObject*> copies(std::string_view rain, std::string_view name) {
        std::vector<GameObject*> out;
        for (engine::Transform* child : at(rain).transform().children())
            if (child->gameObject().name() == name) out.push_back(&child->gameObject());
        return out;
    }
    static bool boxOn(GameObject& object) { return object.getComponent<engine::BoxCollider2D>()->enabled(); }

    testing_support::LogCapture log;  // before the scenario: it hears the whole run
    std::unique_ptr<testing_support::Scenario> s;
};

struct Row {
    const char* rain;
    const char* piece;  ///< The name of the rain's first child.
    float x, y;         ///< The particle's parent's position.
    int amount;
    float spacing;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.rain; }

class Level4RainRow : public Level4Rain, public ::testing::WithParamInterface<Row> {};

TEST_P(Level4RainRow, LaysCopiesAlongXFromTheParticlesParentWithTheirFirstChildOff) {
    const Row row = GetParam();
    s->step();
    const std::vector<GameObject*> row1 = copies(row.rain, std::string(row.piece) + "(Clone)");
    ASSERT_EQ(static_cast<int>(row1.size()), row.amount);
    for (int i = 0; i < row.amount; ++i) {
        SCOPED_TRACE(i);
        const engine::Vec3 p = row1[i]->transform().position();
        EXPECT_NEAR(p.x, row.x + row.spacing * static_cast<float>(i + 1), 1e-4f);
        EXPECT_NEAR(p.y, row.y, 1e-4f);
        EXPECT_FLOAT_EQ(p.z, 0.0f);
        ASSERT_EQ(row1[i]->transform().children().size(), 1u);
        EXPECT_FALSE(row1[i]->transform().child(0).gameObject().activeSelf());
    }
    // The original is left as it was, its own first child still shown.
    ASSERT_EQ(copies(row.rain, row.piece).size(), 1u);
    EXPECT_TRUE(copies(row.rain, row.piece)[0]->transform().child(0).gameObject().activeSelf());
    // Laid once: no more copies later.
    s->step(30);
    EXPECT_EQ(static_cast<int>(copies(row.rain, std::string(row.piece) + "(Clone)").size()), row.amount);
}

INSTANTIATE_TEST_SUITE_P(Rains, Level4RainRow,
                         ::testing::Values(Row{"Rain", "Curtain", 10, 2, 3, 2},        // the shipped template
                                           Row{"Anchored Rain", "Drop", 40, 5, 2, 3},  // from another object
                                           Row{"Dry Rain", "Drop", -60, 0, 0, 2}));

TEST_F(Level4Rain, ACopysColliderIsOffForAHundredthOfASecondThenOnAndThePlayerInsideHearsItsRain) {
    s->step();
    const std::vector<GameObject*> row = copies("Rain", "Curtain(Clone)");
    ASSERT_EQ(row.size(), 3u);
    for (GameObject* copy : row) EXPECT_FALSE(boxOn(*copy));
    EXPECT_TRUE(boxOn(*copies("Rain", "Curtain")[0])) << "the original is not switched";
    // A frame of 1/60 s is past the hundredth.
    s->step();
    for (GameObject* copy : row) EXPECT_TRUE(boxOn(*copy));
    s->step(60);
    // The stand-in is in the last copy's curtain (8 wide about x 16) and no other's.
    auto& ear = *at("Player").getComponent<scenery_fixture::TriggerEar>();
    EXPECT_EQ(ear.entered["Curtain(Clone)"] - ear.left["Curtain(Clone)"], 1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(row[i]->getComponent<engine::AudioSource>()->isPlaying(), i == 2);
    }
    EXPECT_FALSE(copies("Rain", "Curtain")[0]->getComponent<engine::AudioSource>()->isPlaying());
}

TEST_F(Level4Rain, AnUnsetParticleLaysNothingAndSaysWhichRain) {
    s->step(2);
    EXPECT_EQ(world_fixture::childrenNamed(at("Lost Rain"), "Drop(Clone)"), 0);
    EXPECT_EQ(log.count("Level4Rain on \"Lost Rain\""), 1) << log.all();
}

}  // namespace
