// Posing a rig: turning, moving and scaling a bone carries its children's parts about its joint.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/art/art_fixture.h"

using namespace engine;

namespace {

// An arm from (0, 0) with a hand jointed at (1, 0); a dot on the hand at (1.5, 0) at rest. The
// canvas is 8 x 8 units at 8 pixels a unit, pivot in the middle: world (x, y) is pixel
// (32 + 8x, 32 - 8y).
std::string armWithPose(const std::string& bones) {
    return R"({ "canvas": { "size": [8, 8], "pixelsPerUnit": 8, "pivot": [0.5, 0.5] },
      "rigs": { "arm": {
        "bones": [ { "name": "arm", "at": [0, 0], "length": 1 }, { "name": "hand", "parent": "arm", "at": [1, 0] } ],
        "parts": [ { "type": "circle", "bone": "hand", "at": [1.5, 0], "radius": 0.25 } ] } },
      "sprites": { "s": { "rig": "arm", "pose": { "bones": )" +
           bones + " } } } }";
}

Vec2 pixelOf(Vec2 world) { return {32 + 8 * world.x, 32 - 8 * world.y}; }

}  // namespace

TEST(Rig, PosedBonesCarryTheirChildrensPartsAboutTheirJoints) {
    struct PoseCase {
        const char* what;
        std::string bones;
        Vec2 dot;  ///< Where the dot's centre is expected, in world units.
    };
    const std::vector<PoseCase> cases = {
        {"rest", "{}", {1.5f, 0}},
        {"the arm turned 90 degrees lifts the hand above its joint", R"({ "arm": 90 })", {0, 1.5f}},
        {"the hand turned 90 degrees turns about the wrist", R"({ "hand": 90 })", {1, 0.5f}},
        {"both turned add up", R"({ "arm": 90, "hand": 90 })", {-0.5f, 1}},
        {"a clockwise turn goes down", R"({ "arm": -90 })", {0, -1.5f}},
        {"an offset moves the bone and its children", R"({ "arm": { "offset": [0, 1] } })", {1.5f, 1}},
        {"a child's offset is in its parent's turned axes",
         R"({ "arm": 90, "hand": { "offset": [1, 0] } })",
         {0, 2.5f}},
        {"a scaled arm reaches further", R"({ "arm": { "scale": 2 } })", {3, 0}},
    };
    for (const PoseCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto d = art_test::draw(art_test::atlasOf(armWithPose(c.bones)), "test/s");
        const Vec2 got = d.centroid(), want = pixelOf(c.dot);
        EXPECT_NEAR(got.x, want.x, 0.25f);
        EXPECT_NEAR(got.y, want.y, 0.25f);
    }
}

TEST(Rig, PointsThatNameAnotherBoneFollowIt) {
    // A limb from the arm's joint to a point on the hand: turning the hand moves only the far end.
    const std::string text = R"({ "canvas": { "size": [8, 8], "pixelsPerUnit": 8, "pivot": [0.5, 0.5] },
      "rigs": { "arm": {
        "bones": [ { "name": "arm", "at": [0, 0] }, { "name": "hand", "parent": "arm", "at": [1, 0] } ],
        "parts": [ { "type": "limb", "bone": "arm", "from": [0, 0], "to": [2, 0, "hand"], "width": 0.25 } ] } },
      "sprites": { "rest": { "rig": "arm" }, "bent": { "rig": "arm", "pose": { "bones": { "hand": 90 } } } } })";
    const auto atlas = art_test::atlasOf(text);
    const auto rest = art_test::draw(atlas, "test/rest"), bent = art_test::draw(atlas, "test/bent");
    const auto alphaAt = [](const art_test::Drawn& d, Vec2 world) {
        const Vec2 p = pixelOf(world);
        return d.alpha(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    EXPECT_EQ(alphaAt(rest, {1.9f, 0}), 255);
    EXPECT_EQ(alphaAt(bent, {1.9f, 0}), 0) << "the end left with the hand";
    EXPECT_EQ(alphaAt(bent, {0.95f, 0.95f}), 255) << "it is above the wrist now";
    EXPECT_EQ(alphaAt(bent, {0.3f, 0.3f}), 255) << "and the limb still starts at the arm's joint";
}
