// Ray and box casts: ground checks, line of sight, attack reach.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tests/engine/physics/physics_scene.h"

using namespace engine;
using physics_tests::PhysicsScene;

namespace {

/// The floor (Ground, top at y = 0), a trigger zone over x = 4..6, y = 0..2, and an enemy box
/// (Enemy) over x = -5.5..-4.5, y = 0..1.
class QueryScene : public PhysicsScene {
public:
    // The objects are spread out in x, so a cast straight down x = 0 can meet the floor alone, and
    // one down x = 5 the zone and then the floor.
    QueryScene() {
        floor();
        staticBox("Zone", {5, 1}, {2, 2}, "Default", true);
        staticBox("Enemy", {-5, 0.5f}, {1, 1}, "Enemy");
    }
    // An empty list would return a default-constructed mask, so the cast test turns that case into
    // LayerMask::all() itself. An unknown name fails the test through layer().
    LayerMask masks(const std::vector<const char*>& names) {
        LayerMask m;
        for (const char* n : names) m = m | mask(n);
        return m;
    }
};

struct CastCase {
    const char* name;
    Vec2 origin;
    Vec2 size;  ///< Zero: a ray.
    // In degrees: at 45 a 1 x 1 box reaches 0.70711 below its centre.
    float angle;
    Vec2 direction;
    float distance;
    std::vector<const char*> layers;  ///< Empty: every layer.
    QueryTriggers triggers;
    const char* expected;  ///< Object hit, or nullptr for nothing.
    float expectedDistance;
    Vec2 expectedPoint;  ///< Where the surface is met; only its part along the direction counts.
};

void PrintTo(const CastCase& c, std::ostream* os) { *os << c.name; }

class Casts : public ::testing::TestWithParam<CastCase> {};

TEST_P(Casts, FindTheNearestColliderOnTheMask) {
    const CastCase& c = GetParam();
    QueryScene scene;
    const LayerMask mask = c.layers.empty() ? LayerMask::all() : scene.masks(c.layers);
    const bool ray = c.size == Vec2{};
    auto hit = ray ? scene.physics().rayCast(c.origin, c.direction, c.distance, mask, c.triggers)
                   : scene.physics().boxCast(c.origin, c.size, c.angle, c.direction, c.distance, mask, c.triggers);
    if (!c.expected) {
        EXPECT_FALSE(hit) << "hit " << hit->collider->gameObject().name();
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), c.expected);
    EXPECT_NEAR(hit->distance, c.expectedDistance, 1e-3f);
    // A hit at distance 0 started on its collider, so no surface was approached. The overlap cases
    // also have a zero direction, and dividing it by its length below would give NaN.
    if (c.expectedDistance > 0.0f) {
        // A face met flat on touches along a whole segment: the point may be anywhere on it.
        const Vec2 u = c.direction / c.direction.length();
        // Compares positions along the direction only. For a box landing flat, a point at (0.3, 0)
        // against (0, 0) is off by (0.3, 0); its product with (0, -1) is 0, so it passes.
        const Vec2 off = hit->point - c.expectedPoint;
        EXPECT_NEAR(off.x * u.x + off.y * u.y, 0.0f, 1e-3f);
        // The bounds are widened by 1e-3 on each side below, as the point lies right on an edge
        // and rounding may put it just outside. The extra parentheses keep the macro from
        // splitting its argument at the commas in the braces.
        const Rect b = hit->collider->bounds();
        EXPECT_TRUE((Rect{b.x - 1e-3f, b.y - 1e-3f, b.width + 2e-3f, b.height + 2e-3f}.contains(hit->point)))
            << "on the collider hit";
        EXPECT_GT(hit->normal.x * -u.x + hit->normal.y * -u.y, 0.99f) << "faces the query";
    }
}

constexpr auto kIgnore = QueryTriggers::Ignore;
constexpr auto kInclude = QueryTriggers::Include;

const CastCase kCastCases[] = {
    // Rays.
    {"RayDownToTheFloor", {0, 5}, {}, 0, {0, -1}, 10, {}, kIgnore, "Floor", 5, {0, 0}},
    {"RayDistanceIsInWorldUnitsWhateverTheDirectionsLength",
     {0, 5},
     {},
     0,
     {0, -4},
     10,
     {},
     kIgnore,
     "Floor",
     5,
     {0, 0}},
    {"RayTooShort", {0, 5}, {}, 0, {0, -1}, 4.9f, {}, kIgnore, nullptr, 0, {}},
    {"RayOffTheMask", {0, 5}, {}, 0, {0, -1}, 10, {"Enemy"}, kIgnore, nullptr, 0, {}},
    {"RayFromInsideDoesNotHitThatCollider", {0, -0.5f}, {}, 0, {0, -1}, 10, {}, kIgnore, nullptr, 0, {}},
    {"RaySideways", {-2, 0.5f}, {}, 0, {-1, 0}, 10, {"Enemy"}, kIgnore, "Enemy", 2.5f, {-4.5f, 0.5f}},
    {"RayPassesTriggers", {5, 5}, {}, 0, {0, -1}, 10, {}, kIgnore, "Floor", 5, {5, 0}},
    {"RayMeetsTriggersWhenAsked", {5, 5}, {}, 0, {0, -1}, 10, {}, kInclude, "Zone", 3, {5, 2}},
    {"RayZeroDirection", {0, 5}, {}, 0, {0, 0}, 10, {}, kIgnore, nullptr, 0, {}},
    // Boxes swept along a direction.
    {"BoxDownToTheFloor", {0, 5}, {1, 1}, 0, {0, -1}, 10, {}, kIgnore, "Floor", 4.5f, {0, 0}},
    {"BoxTooShort", {0, 5}, {1, 1}, 0, {0, -1}, 4.4f, {}, kIgnore, nullptr, 0, {}},
    {"BoxOffTheMask", {0, 5}, {1, 1}, 0, {0, -1}, 10, {"Enemy", "Player"}, kIgnore, nullptr, 0, {}},
    {"TurnedBoxLeadsWithItsCorner", {0, 5}, {1, 1}, 45, {0, -1}, 10, {}, kIgnore, "Floor", 5 - 0.70711f, {0, 0}},
    {"BoxSideways", {-2, 0.5f}, {0.5f, 0.5f}, 0, {-1, 0}, 10, {}, kIgnore, "Enemy", 2.25f, {-4.5f, 0.5f}},
    {"BoxPassesTriggers", {5, 5}, {1, 1}, 0, {0, -1}, 10, {}, kIgnore, "Floor", 4.5f, {5, 0}},
    {"BoxMeetsTriggersWhenAsked", {5, 5}, {1, 1}, 0, {0, -1}, 10, {}, kInclude, "Zone", 2.5f, {5, 2}},
    {"BoxStartingInsideHitsAtZero", {-5, 1}, {1, 1}, 0, {1, 0}, 10, {}, kIgnore, "Enemy", 0, {}},
    {"BoxMovingAwayMisses", {-5, 2}, {1, 1}, 0, {0, 1}, 10, {"Enemy"}, kIgnore, nullptr, 0, {}},
    // Boxes without a direction: overlap tests.
    {"OverlapOnTheFloor", {0, 0.2f}, {1, 1}, 0, {0, 0}, 0, {}, kIgnore, "Floor", 0, {}},
    {"OverlapInTheAir", {0, 3}, {1, 1}, 0, {0, 0}, 0, {}, kIgnore, nullptr, 0, {}},
    {"OverlapJustAboveTheFloor", {0, 0.51f}, {1, 1}, 0, {0, 0}, 0, {}, kIgnore, nullptr, 0, {}},
    {"OverlapOfATrigger", {5, 1}, {0.5f, 0.5f}, 0, {0, 0}, 0, {}, kInclude, "Zone", 0, {}},
    {"OverlapIgnoresTriggers", {5, 1}, {0.5f, 0.5f}, 0, {0, 0}, 0, {}, kIgnore, nullptr, 0, {}},
    {"OverlapWithDistanceButNoDirection", {-5, 0.5f}, {0.2f, 0.2f}, 0, {0, 0}, 10, {"Enemy"}, kIgnore, "Enemy", 0, {}},
};

INSTANTIATE_TEST_SUITE_P(Queries, Casts, ::testing::ValuesIn(kCastCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST(Queries, SeeWhatCodeChangedSinceTheLastStep) {
    QueryScene scene;
    scene.step();
    GameObject* floor = scene.world().find("Floor");
    auto* box = floor->getComponent<BoxCollider2D>();
    auto down = [&] { return scene.physics().rayCast({0, 5}, {0, -1}, 20); };
    ASSERT_TRUE(down());

    floor->transform().setPosition({0, -3.5f});  // no step in between
    ASSERT_TRUE(down());
    // The floor is 1 high, so its top is now at -3 and the ray from y = 5 travels 8. Made 3 high
    // below, it has its top at -2, and the distance is 7.
    EXPECT_NEAR(down()->distance, 8.0f, 1e-4f);

    box->setSize({40, 3});
    EXPECT_NEAR(down()->distance, 7.0f, 1e-4f);

    box->setEnabled(false);
    EXPECT_FALSE(down());
    // No direction and no distance make this an overlap test, placed at the floor's centre, so a
    // disabled collider must be hidden from both kinds of query.
    EXPECT_FALSE(scene.physics().boxCast({0, -3.5f}, {1, 1}, 0, {}, 0));
    box->setEnabled(true);
    EXPECT_TRUE(down());

    // The floor was the one object on Ground, so that mask now finds nothing, while the Enemy mask
    // finds it in the same place.
    floor->setLayer(scene.layer("Enemy"));
    EXPECT_FALSE(scene.physics().rayCast({0, 5}, {0, -1}, 20, scene.mask("Ground")));
    EXPECT_TRUE(scene.physics().rayCast({0, 5}, {0, -1}, 20, scene.mask("Enemy")));
}

// No step is taken, so switching the simulated flag has to take the body's collider out of queries
// and bring it back by itself.
TEST(Queries, BodiesNotSimulatedAreNotFound) {
    PhysicsScene scene;
    GameObject& crate = scene.dynamicBox("Crate", {0, 0}, {1, 1}, "Default", 0.0f);
    auto* rb = crate.getComponent<Rigidbody2D>();
    rb->setSimulated(false);
    EXPECT_FALSE(scene.physics().rayCast({0, 5}, {0, -1}, 10));
    rb->setSimulated(true);
    auto hit = scene.physics().rayCast({0, 5}, {0, -1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, crate.getComponent<BoxCollider2D>());
}
