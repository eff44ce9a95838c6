// How bodies move: falling, landing, jumping, being held in place, and carrying child colliders.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/physics/circle_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "tests/engine/physics/physics_scene.h"

using namespace engine;
using physics_tests::kGravity;
using physics_tests::kStep;
using physics_tests::PhysicsScene;
using physics_tests::TriggerLog;

namespace {

// ---- falling and landing ------------------------------------------------------------------

struct FallCase {
    // Also the suffix of the generated test's name, so GoogleTest needs it unique and made of
    // letters, digits and underscores only.
    const char* name;
    float gravityScale;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type; without it a failing case is printed as raw bytes.
void PrintTo(const FallCase& c, std::ostream* os) { *os << c.name; }

class Falling : public ::testing::TestWithParam<FallCase> {};

// Box2D integrates velocity first, then position: after k steps of h the drop is
// g h^2 k (k + 1) / 2 and the speed g h k.
TEST_P(Falling, FollowsGravityThenRestsOnTheFloor) {
    const FallCase& c = GetParam();
    PhysicsScene scene;
    scene.floor();
    GameObject& crate = scene.dynamicBox("Crate", {0, 10}, {1, 1}, "Default", c.gravityScale);
    const float g = kGravity * c.gravityScale;

    const int k = 10;
    scene.step(k);
    // With g = 10 and steps of 0.02 s, ten steps drop the crate 10 * 0.0004 * 55 = 0.22 units,
    // where the continuous formula gives 0.2. The tolerance is tight enough to tell the two apart.
    EXPECT_NEAR(PhysicsScene::position(crate).y, 10.0f - g * kStep * kStep * k * (k + 1) / 2.0f, 1e-4f);
    EXPECT_NEAR(crate.getComponent<Rigidbody2D>()->velocity().y, -g * kStep * k, 1e-4f);

    // Five more seconds: the 9.5 units down to the floor take about 1.4 s at normal gravity, which
    // leaves the rest for settling.
    scene.step(250);
    const Vec2 rest = PhysicsScene::position(crate);
    if (c.gravityScale == 0.0f) {
        EXPECT_EQ(rest, Vec2(0, 10)) << "no gravity, no motion";
    } else {
        // Box2D keeps resting polygons a little apart (its contact skin), under 0.02 units.
        EXPECT_NEAR(rest.y, 0.5f, 0.02f);
        // Tighter than the check above on the lower side only: a gap of up to 0.02 over the floor
        // is accepted, but sinking in by more than 0.005 is not.
        EXPECT_GE(rest.y, 0.5f - 0.005f) << "sunk into the floor";
        EXPECT_NEAR(rest.x, 0.0f, 1e-4f);
        EXPECT_NEAR(crate.getComponent<Rigidbody2D>()->velocity().y, 0.0f, 1e-3f);
        EXPECT_NEAR(crate.transform().rotation(), 0.0f, 1e-3f);
    }
}

const FallCase kFallCases[] = {{"NormalGravity", 1.0f}, {"DoubleGravity", 2.0f}, {"NoGravity", 0.0f}};

INSTANTIATE_TEST_SUITE_P(Scales, Falling, ::testing::ValuesIn(kFallCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST(Bodies, ImpulseChangesVelocityByItsSizeOverTheMassAndJumpsAFewUnits) {
    PhysicsScene scene;
    scene.floor();
    GameObject& player = scene.dynamicBox("Player", {0, 1}, {1, 2});
    auto* rb = player.getComponent<Rigidbody2D>();
    rb->setMass(50);
    rb->setConstraints(RigidbodyConstraints::FreezeRotation);
    // Lets the player settle first, so that the jump is measured from its real resting height,
    // contact gap included.
    scene.step(30);
    const float ground = PhysicsScene::position(player).y;

    rb->addImpulse({0, 250});
    // Read before any step runs, so an impulse that was merely stored for the next step would fail
    // here.
    EXPECT_NEAR(rb->velocity().y, 250.0f / 50.0f, 1e-4f) << "an impulse acts at once";
    float apex = ground;
    // Two seconds cover the whole jump: at 5 units/s against g = 10 it takes half a second up and
    // as long down. Summing the stepped velocities gives an apex of 1.2 units, inside the
    // tolerance around 1.25.
    for (int i = 0; i < 100; ++i) {
        scene.step();
        apex = std::max(apex, PhysicsScene::position(player).y);
    }
    // v^2 / 2g = 1.25 units; the stepped integration falls a little short of it.
    EXPECT_NEAR(apex - ground, 1.25f, 0.08f);
    EXPECT_NEAR(PhysicsScene::position(player).y, ground, 0.02f) << "and back on the floor";
}

TEST(Bodies, ForceActsForOneStepOnly) {
    PhysicsScene scene;
    GameObject& crate = scene.dynamicBox("Crate", {0, 0}, {1, 1}, "Default", 0.0f);
    auto* rb = crate.getComponent<Rigidbody2D>();
    rb->setMass(2);
    rb->addForce({10, 0});
    scene.step(3);
    // One step adds 10 / 2 * 0.02 = 0.1 units/s. A force kept for all three steps would reach 0.3,
    // and gravity is off so that nothing else changes the velocity.
    EXPECT_NEAR(rb->velocity().x, 10.0f / 2.0f * kStep, 1e-5f);
}

// ---- held in place ------------------------------------------------------------------------

TEST(Bodies, FreezeAllHoldsExactlyAgainstGravityAndPushesAndStillTriggers) {
    PhysicsScene scene;
    scene.floor();
    GameObject& zone = scene.staticBox("Zone", {0, 3}, {3, 3}, "Default", true);
    auto& zoneLog = zone.addComponent<TriggerLog>();
    GameObject& frozen = scene.object("Frozen", {0, 3});
    frozen.transform().setRotation(10.0f);
    auto& rb = frozen.addComponent<Rigidbody2D>();
    rb.setConstraints(RigidbodyConstraints::FreezeAll);
    // Body, constraints and collider are all in place before the object is switched on, so it
    // never takes part in a step unfrozen.
    scene.addBox(frozen, {1, 1});
    frozen.setActive(true);
    GameObject& pusher = scene.dynamicBox("Pusher", {-3, 3}, {1, 1}, "Default", 0.0f);
    auto* push = pusher.getComponent<Rigidbody2D>();
    push->setMass(20);
    push->setConstraints(RigidbodyConstraints::FreezeRotation);

    for (int i = 0; i < 150; ++i) {
        push->addForce({400, 0});  // pressed on for three seconds
        scene.step();
    }
    EXPECT_EQ(PhysicsScene::position(frozen), Vec2(0, 3));
    EXPECT_EQ(frozen.transform().rotation(), 10.0f);
    // The frozen box is turned by 10 degrees, so its leftmost corner lies 0.5 * (cos 10 + sin 10)
    // = 0.58 left of its centre. With the pusher's half width of 0.5 that stops the pusher near x
    // = -1.08, between the two limits.
    EXPECT_LT(PhysicsScene::position(pusher).x, -0.9f) << "the pusher was stopped, not let through";
    EXPECT_GT(PhysicsScene::position(pusher).x, -1.2f) << "and it did reach the frozen body";
    // The frozen body starts inside the zone, which spans x from -1.5 to 1.5, and so enters first.
    // The pusher comes in from the left later, and no exit may follow because both stay inside.
    EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"enter Frozen", "enter Pusher"}));

    rb.setVelocity({3, 3});
    scene.step(5);
    EXPECT_EQ(PhysicsScene::position(frozen), Vec2(0, 3)) << "velocity is refused while frozen";

    rb.setConstraints(RigidbodyConstraints::None);
    // Ten steps of free fall are 0.22 units, about twice the drop that the check asks for.
    scene.step(10);
    EXPECT_LT(PhysicsScene::position(frozen).y, 2.9f) << "released, it falls";
}

struct TiltCase {
    const char* name;
    RigidbodyConstraints constraints;
    // Whether the landing is expected to change the crate's rotation.
    bool turns;
};

void PrintTo(const TiltCase& c, std::ostream* os) { *os << c.name; }

class LandingOnASlope : public ::testing::TestWithParam<TiltCase> {};

TEST_P(LandingOnASlope, TurnsUnlessRotationIsFrozen) {
    const TiltCase& c = GetParam();
    PhysicsScene scene;
    GameObject& slope = scene.object("Slope", {0, 0});
    slope.transform().setRotation(30.0f);
    scene.addBox(slope, {20, 1});
    slope.setActive(true);
    GameObject& crate = scene.object("Crate", {0, 3});
    crate.transform().setRotation(10.0f);  // an angle that degrees -> radians -> degrees would not keep
    crate.addComponent<Rigidbody2D>().setConstraints(c.constraints);
    scene.addBox(crate, {1, 1});
    crate.setActive(true);
    scene.step(60);
    // The crate touches the slope with its centre near y = 1.3, so a height under 2 means it has
    // come down from 3.
    EXPECT_LT(PhysicsScene::position(crate).y, 2.0f) << "it did land";
    // Lying flat on the slope would turn the crate from 10 to 30 degrees, far more than the 5
    // asked for. The frozen case compares exactly: even a rounding error from writing the body's
    // angle back to the transform would fail.
    if (c.turns) EXPECT_GT(std::fabs(crate.transform().rotation() - 10.0f), 5.0f);
    else EXPECT_EQ(crate.transform().rotation(), 10.0f);
}

const TiltCase kTiltCases[] = {{"Free", RigidbodyConstraints::None, true},
                               {"FreezeRotation", RigidbodyConstraints::FreezeRotation, false}};

INSTANTIATE_TEST_SUITE_P(Constraints, LandingOnASlope, ::testing::ValuesIn(kTiltCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bodies, KinematicMovesByItsVelocityThroughStaticShapesAndTriggersOnThem) {
    PhysicsScene scene;
    GameObject& zone = scene.staticBox("Zone", {0, 3}, {1, 1}, "Default", true);
    auto& zoneLog = zone.addComponent<TriggerLog>();
    scene.staticBox("Wall", {3, 3}, {1, 4});
    GameObject& arrow = scene.object("Arrow", {-3, 3});
    auto& rb = arrow.addComponent<Rigidbody2D>();
    rb.setBodyType(BodyType::Kinematic);
    rb.setVelocity({5, 0});
    scene.addBox(arrow, {0.5f, 0.2f});
    arrow.setActive(true);

    const int steps = 100;  // 2 s: 10 units
    scene.step(steps);
    // The path from x = -3 to 7 crosses the wall, which spans 2.5 to 3.5, so a kinematic body that
    // was blocked would end well short. The unchanged y below shows that gravity does not act on
    // it either.
    EXPECT_NEAR(PhysicsScene::position(arrow).x, -3.0f + 5.0f * kStep * steps, 1e-3f);
    EXPECT_EQ(PhysicsScene::position(arrow).y, 3.0f);
    EXPECT_EQ(rb.velocity(), Vec2(5, 0));
    // Neither side has a dynamic body, yet the zone must still report the arrow, once on the way
    // in and once on the way out.
    EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"enter Arrow", "exit Arrow"}));
}

TEST(Bodies, NoStepsWhileTheTimeScaleIsZero) {
    PhysicsScene scene;
    GameObject& crate = scene.dynamicBox("Crate", {0, 10}, {1, 1});
    scene.step(5);
    const Vec2 before = PhysicsScene::position(crate);
    const auto steps = scene.physics().stepCount();
    // At normal time scale each scene step here runs one physics step, which the counts below
    // build on.
    EXPECT_EQ(steps, 5u);

    scene.scenario().time().setTimeScale(0.0f);
    scene.step(30);
    EXPECT_EQ(scene.physics().stepCount(), steps);
    EXPECT_EQ(PhysicsScene::position(crate), before);

    scene.scenario().time().setTimeScale(1.0f);
    scene.step();
    // Exactly one more step: the thirty paused frames must not be caught up once time runs again.
    EXPECT_EQ(scene.physics().stepCount(), steps + 1);
    EXPECT_LT(PhysicsScene::position(crate).y, before.y);
}

// ---- colliders on children ----------------------------------------------------------------

struct ChildCase {
    const char* name;
    bool bodyFirst;  ///< The parent's body switches on before the child's collider.
};

void PrintTo(const ChildCase& c, std::ostream* os) { *os << c.name; }

class ChildCollider : public ::testing::TestWithParam<ChildCase> {};

TEST_P(ChildCollider, RidesOnTheParentsBodyWithItsOffset) {
    const ChildCase& c = GetParam();
    PhysicsScene scene;
    scene.floor();
    // Scaled by 2: the child sits 2 units right, its 1 x 1 box becomes 2 x 2 and its offset
    // of half a unit up becomes one unit.
    GameObject& parent = scene.object("Parent", {0, 5});
    parent.transform().setLocalScale({2, 2, 1});
    GameObject& child = scene.world().createObject("Foot", &parent.transform());
    child.transform().setLocalPosition({1, 0, 0});
    auto addBody = [&] { parent.addComponent<Rigidbody2D>().setConstraints(RigidbodyConstraints::FreezeRotation); };
    if (c.bodyFirst) addBody();
    auto& box = PhysicsScene::addBox(child, {1, 1});
    box.setOffset({0, 0.5f});
    // Here the parent goes active while it has no body, so the child's collider is switched on
    // alone and has to move over to the body added afterwards. In the other case both wait for the
    // setActive below, which changes nothing for this one.
    if (!c.bodyFirst) {
        parent.setActive(true);
        addBody();
    }
    parent.setActive(true);

    EXPECT_EQ(box.attachedRigidbody(), parent.getComponent<Rigidbody2D>());
    EXPECT_EQ(child.getComponent<Rigidbody2D>(), nullptr);
    // The child stands at 2 * 1 = 2 right of the parent, at (2, 5), and the scaled offset lifts
    // the box's centre to (2, 6). Half of its 2 x 2 size off each axis puts the lower left corner
    // at (1, 5).
    const Rect b = box.bounds();
    EXPECT_NEAR(b.x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.y, 5.0f, 1e-5f);
    EXPECT_NEAR(b.width, 2.0f, 1e-5f);
    EXPECT_NEAR(b.height, 2.0f, 1e-5f);

    scene.step(200);
    // The child's box rests on the floor: its centre one unit up, the parent one unit below that.
    EXPECT_NEAR(PhysicsScene::position(parent).y, 0.0f, 0.02f);
    EXPECT_NEAR(box.bounds().y, 0.0f, 0.02f);
    EXPECT_EQ(child.transform().localPosition(), Vec3(1, 0, 0)) << "the parent moves, the child stays put on it";
}

const ChildCase kChildCases[] = {{"BodyFirst", true}, {"ColliderFirst", false}};

INSTANTIATE_TEST_SUITE_P(Order, ChildCollider, ::testing::ValuesIn(kChildCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Colliders, WithoutABodyAboveTheyAreStaticAndFollowTheirTransform) {
    PhysicsScene scene;
    GameObject& ledge = scene.staticBox("Ledge", {0, 2}, {2, 0.5f});
    auto* box = ledge.getComponent<BoxCollider2D>();
    scene.step(20);
    EXPECT_EQ(PhysicsScene::position(ledge), Vec2(0, 2));
    EXPECT_EQ(box->attachedRigidbody(), nullptr);

    // Moved by code, the shape goes along: a crate dropped over the new place lands on it.
    ledge.transform().setPosition({6, 1});
    // This scene has no floor, and the ledge's old place spans only x from -1 to 1. If the shape
    // had stayed there, the crate would fall past it without end.
    GameObject& crate = scene.dynamicBox("Crate", {6, 4}, {1, 1});
    scene.step(150);
    EXPECT_NEAR(PhysicsScene::position(crate).y, 1.25f + 0.5f, 0.02f);
}

TEST(Colliders, ConcavePolygonKeepsItsNotch) {
    PhysicsScene scene;
    GameObject& cup = scene.object("Cup", {0, 0});
    auto& poly = cup.addComponent<PolygonCollider2D>();
    // A U: walls from x = -3 to -2 and 2 to 3 up to y = 3, the floor of the notch at y = 1.
    poly.setPoints({{-3, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {-2, 1}, {-2, 3}, {-3, 3}});
    cup.setActive(true);
    const Rect b = poly.bounds();
    EXPECT_EQ(b, (Rect{-3, 0, 6, 3}));

    GameObject& crate = scene.dynamicBox("Crate", {0, 5}, {1, 1});
    scene.step(150);
    // Box2D's polygon shapes are convex, so the U can't be a single one. A hull would close the
    // notch at y = 3 and hold the crate at 3.5, while the notch's floor at 1 holds it at 1.5.
    EXPECT_NEAR(PhysicsScene::position(crate).y, 1.5f, 0.02f) << "landed in the notch, not on a hull over it";

    auto hit = scene.physics().rayCast({2.5f, 5}, {0, -1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2.0f, 1e-4f) << "the top of the right wall";
}

TEST(Colliders, CircleScalesWithTheLargerAxis) {
    PhysicsScene scene;
    GameObject& ball = scene.object("Ball", {1, 1});
    ball.transform().setLocalScale({3, 2, 1});
    auto& circle = ball.addComponent<CircleCollider2D>();
    circle.setRadius(0.5f);
    circle.setOffset({1, 0});
    ball.setActive(true);
    // The larger scale, 3, makes the radius 1.5, while the offset scales by its own axis: 1 * 3
    // puts the centre at (4, 1). The bounds therefore run from 2.5 to 5.5 across and from -0.5 to
    // 2.5 upwards.
    EXPECT_EQ(circle.bounds(), (Rect{2.5f, -0.5f, 3, 3}));
    auto hit = scene.physics().rayCast({4, 10}, {0, -1}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &circle);
    // The ray goes straight down through the centre and meets the top of the circle at y = 1 + 1.5
    // = 2.5.
    EXPECT_NEAR(hit->distance, 10.0f - 2.5f, 1e-4f);
}
