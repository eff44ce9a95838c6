// Eyes that stare at their group's point: each pupil moves from its eye's centre toward the point
// by a share that falls with the group's depth, no farther than the eye's radius, mirrored in x for
// an eye turned away; and the third level's mural, whose eyes all look at its hourglass.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/content/content_library.h"
#include "engine/core/engine.h"
#include "engine/platform/engine_types.h"
#include "game/register.h"
#include "game/scenery/procedural_eyes.h"
#include "tests/engine/content/project_folder.h"
#include "tests/game/scenery/scenery_fixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::ProceduralEyes;

struct GazeCase {
    std::string name;
    Vec3 group;      ///< The group's position (a root: local and world alike).
    Vec2 eye;        ///< The eye's place in the group.
    float rotation;  ///< The eye's turn against the group, degrees.
    float radius;
    Vec2 pupil;  ///< Where its pupil must sit.
};

class Gaze : public scenery_fixture::SceneryScene, public ::testing::WithParamInterface<GazeCase> {};

TEST_P(Gaze, PupilSitsWhereTheGroupsPointDrawsIt) {
    const GazeCase& c = GetParam();
    engine::GameObject& group = s->world().createObject("Group");
    group.transform().setLocalPosition(c.group);
    engine::GameObject& eye = s->world().createObject("Eye", &group.transform());
    eye.transform().setLocalPosition({c.eye.x, c.eye.y, 0.0f});
    eye.transform().setLocalRotation(c.rotation);
    engine::GameObject& pupil = s->world().createObject("Pupil", &eye.transform());
    pupil.transform().setLocalPosition({9, 9, 9});  // wherever it was
    s->world().createObject("Lid", &eye.transform());
    auto& eyes = group.addComponent<ProceduralEyes>();
    eyes.Eyes.push_back({&eye, c.radius});
    s->step();
    const Vec3 at = pupil.transform().localPosition();
    EXPECT_NEAR(at.x, c.pupil.x, 1e-5f);
    EXPECT_NEAR(at.y, c.pupil.y, 1e-5f);
    EXPECT_EQ(at.z, 0.0f);
}

// At depth 0 the pupils turn half way toward the point (0.5), at the default far depth -5 not at
// all, at -2.5 a quarter of the way; beyond the radius they stop on it.
INSTANTIATE_TEST_SUITE_P(
    ProceduralEyes, Gaze,
    ::testing::Values(GazeCase{"FarStopsOnTheRadius", {0, 0, 0}, {10, 0}, 0, 0.5f, {-0.5f, 0}},
                      GazeCase{"FarAslantStopsOnTheRadius", {0, 0, 0}, {6, 8}, 0, 0.5f, {-0.3f, -0.4f}},
                      GazeCase{"NearMovesHalfWay", {0, 0, 0}, {0.4f, 0.2f}, 0, 1.0f, {-0.2f, -0.1f}},
                      GazeCase{"GroupAwayFromTheOrigin", {2, 0, 0}, {0.4f, 0.2f}, 0, 1.0f, {0.8f, -0.1f}},
                      GazeCase{"AtTheFarDepthLooksAhead", {0, 0, -5}, {0.4f, 0.2f}, 0, 1.0f, {0, 0}},
                      GazeCase{"HalfWayToTheFarDepth", {0, 0, -2.5f}, {0.4f, 0.2f}, 0, 1.0f, {-0.1f, -0.05f}},
                      GazeCase{"NearerThanDepthZeroTurnsFurther", {0, 0, 2.5f}, {0.4f, 0.2f}, 0, 1.0f, {-0.3f, -0.15f}},
                      GazeCase{"TurnedHalfRoundMirrorsX", {0, 0, 0}, {10, 0}, 180, 0.5f, {0.5f, 0}},
                      GazeCase{"TurnedHalfRoundNearMirrorsX", {0, 0, 0}, {0.4f, 0.2f}, 180, 1.0f, {0.2f, -0.1f}},
                      GazeCase{"TurnedTheOtherWayMirrorsX", {0, 0, 0}, {0.4f, 0.2f}, -90, 1.0f, {0.2f, -0.1f}},
                      GazeCase{"TurnedAFullRoundDoesNot", {0, 0, 0}, {0.4f, 0.2f}, 360, 1.0f, {-0.2f, -0.1f}},
                      GazeCase{"TurnedSixtyDoesNot", {0, 0, 0}, {0.4f, 0.2f}, 60, 1.0f, {-0.2f, -0.1f}},
                      GazeCase{"TurnedSeventyDoes", {0, 0, 0}, {0.4f, 0.2f}, 70, 1.0f, {0.2f, -0.1f}}),
    [](const ::testing::TestParamInfo<GazeCase>& info) { return info.param.name; });

class EyeMural : public scenery_fixture::SceneryScene {};

TEST_F(EyeMural, EveryEyeOfTheMuralLooksAtItsHourglassFromTheEdgeOfItsReach) {
    engine::GameObject* mural = s->engine().instantiate("Prefabs/Level3/EyeCluster", {30, 6, 0});
    ASSERT_NE(mural, nullptr);
    s->step();
    engine::Transform* gaze = mural->transform().find("Gaze");
    ASSERT_NE(gaze, nullptr);
    auto* eyes = gaze->gameObject().getComponent<ProceduralEyes>();
    ASSERT_NE(eyes, nullptr);
    ASSERT_GE(eyes->Eyes.size(), 5u);
    ASSERT_LE(eyes->Eyes.size(), 7u);
    for (const ProceduralEyes::Eye& e : eyes->Eyes) {
        ASSERT_TRUE(e.eye);
        SCOPED_TRACE(e.eye->name());
        EXPECT_TRUE(e.eye->transform().isChildOf(*gaze));
        const Vec2 place = e.eye->transform().localPosition().xy();
        const Vec2 pupil = e.eye->transform().child(0).localPosition().xy();
        EXPECT_NEAR(pupil.length(), e.radius, 1e-4f);
        EXPECT_GT(e.radius, 0.0f);
        // Toward the centre: against the eye's own place, aligned with it.
        const float along = -(pupil.x * place.x + pupil.y * place.y) / (pupil.length() * place.length());
        EXPECT_NEAR(along, 1.0f, 1e-4f);
    }
}

struct BadField {
    const char* name;
    const char* component;
    const char* place;
    const char* message;
};
void PrintTo(const BadField& c, std::ostream* os) { *os << c.name; }
class ProceduralSceneryContent : public ::testing::TestWithParam<BadField> {};

// The eyes and the generated sky refuse, at load and at their place, what would leave the pupils
// nowhere (a depth divisor of 0) or the sky without pixels.
TEST_P(ProceduralSceneryContent, RefusesAtItsPlace) {
    const BadField& c = GetParam();
    content_tests::ProjectFolder project;
    project.write("scenes/S.json", std::string(R"({ "objects": [ { "name": "Group", "components": [ )") + c.component +
                                       R"( ], "children": [ { "name": "Eye" } ] } ] })");
    engine::TypeRegistry registry;
    engine::withEngineTypes(game::registerComponents)(registry);
    engine::ContentLibrary library(project.root(), registry);
    engine::ContentErrors errors;
    ASSERT_TRUE(library.loadProject(errors)) << engine::toString(errors);
    EXPECT_EQ(library.scene("S", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u) << engine::toString(errors);
    EXPECT_EQ(errors[0].file, project.file("scenes/S.json"));
    EXPECT_EQ(errors[0].place, c.place);
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ProceduralSceneryContent,
    ::testing::Values(
        BadField{"DepthOfZero", R"({ "type": "ProceduralEyes", "maxZFar": 0 })", "/objects/0/components/0/maxZFar",
                 "other than 0"},
        BadField{"EyeNotAnObject", R"({ "type": "ProceduralEyes", "Eyes": ["./Eye"] })",
                 "/objects/0/components/0/Eyes/0", "\"eye\" and \"radius\""},
        BadField{"EyeUnknownKey", R"({ "type": "ProceduralEyes", "Eyes": [{ "eye": "./Eye", "radios": 1 }] })",
                 "/objects/0/components/0/Eyes/0/radios", "unknown key 'radios'"},
        BadField{"EyeNowhere", R"({ "type": "ProceduralEyes", "Eyes": [{ "eye": "./Iris", "radius": 1 }] })",
                 "/objects/0/components/0/Eyes/0/eye", "Iris"},
        BadField{"RadiusNotANumber", R"({ "type": "ProceduralEyes", "Eyes": [{ "eye": "./Eye", "radius": "far" }] })",
                 "/objects/0/components/0/Eyes/0/radius", "number"},
        BadField{"SkyNoWidth", R"({ "type": "GenerateSkyTexture", "w": 0, "h": 8 })", "/objects/0/components/0/w",
                 "1 or more"},
        BadField{"SkyNegativeHeight", R"({ "type": "GenerateSkyTexture", "w": 4, "h": -2 })",
                 "/objects/0/components/0/h", "1 or more"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
