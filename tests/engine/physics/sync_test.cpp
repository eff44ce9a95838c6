// What a cast brings up to date first: only what was noted as changed since the last sync (moved
// transforms with everything below them, reparented objects, changed layers and collider
// settings). Every way code can move or change a collider must be seen by the next cast, with the
// same answer a sync of the whole world gives.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "tests/engine/physics/physics_scene.h"

using namespace engine;
using physics_tests::PhysicsScene;

namespace {

constexpr float kMiss = -1.0f;

/// The box a case builds, moves and casts at is on an object named "Target"; the casts go
/// straight down the line x = 10 from y = 10.
struct SyncCase {
    const char* name;
    std::function<void(PhysicsScene&)> build;
    std::function<void(PhysicsScene&)> change;
    float before;  ///< Distance to the Target's top before the change, or kMiss.
    float after;   ///< The same after it.
};

void PrintTo(const SyncCase& c, std::ostream* os) { *os << c.name; }

GameObject& target(PhysicsScene& scene) { return *scene.world().find("Target"); }

/// A static 1 x 1 box named Target at `at` (under `parent` when given, in its local space).
GameObject& staticTarget(PhysicsScene& scene, Vec2 at, Transform* parent = nullptr) {
    GameObject& go = scene.object("Target", {0, 0}, "Default", parent);
    go.transform().setLocalPosition({at.x, at.y, 0});
    PhysicsScene::addBox(go, {1, 1});
    go.setActive(true);
    return go;
}

/// A weightless dynamic 1 x 1 box named Target at `at`.
GameObject& bodyTarget(PhysicsScene& scene, Vec2 at, Transform* parent = nullptr) {
    GameObject& go = scene.object("Target", {0, 0}, "Default", parent);
    go.transform().setLocalPosition({at.x, at.y, 0});
    go.addComponent<Rigidbody2D>().setGravityScale(0.0f);
    PhysicsScene::addBox(go, {1, 1});
    go.setActive(true);
    return go;
}

GameObject& empty(PhysicsScene& scene, const char* name, Vec2 at, Transform* parent = nullptr) {
    GameObject& go = scene.object(name, at, "Default", parent);
    go.setActive(true);
    return go;
}

const SyncCase kCases[] = {
    {"BodyPlacedBySetPosition",
     [](PhysicsScene& s) {
         bodyTarget(s, {0, 0});
     },
     [](PhysicsScene& s) {
         target(s).transform().setPosition({10, 2, 0});
     },
     kMiss, 7.5f},
    {"BodyPlacedBySetLocalPosition",
     [](PhysicsScene& s) {
         bodyTarget(s, {0, 0});
     },
     [](PhysicsScene& s) {
         target(s).transform().setLocalPosition({10, 2, 0});
     },
     kMiss, 7.5f},
    {"BodyMovedByTranslate",
     [](PhysicsScene& s) {
         bodyTarget(s, {9, 2});
     },
     [](PhysicsScene& s) {
         target(s).transform().translate({1, 0, 0});
     },
     kMiss, 7.5f},
    {"BodyMovedAfterAStepWroteItsPose",
     [](PhysicsScene& s) {
         bodyTarget(s, {0, 0}).getComponent<Rigidbody2D>()->setVelocity({0, 1});
         s.step();
     },
     [](PhysicsScene& s) {
         target(s).transform().setPosition({10, 2, 0});
     },
     kMiss, 7.5f},
    {"BodyTurnedBySetRotation",
     [](PhysicsScene& s) {
         GameObject& go = bodyTarget(s, {11.5f, 0});
         go.getComponent<BoxCollider2D>()->setSize({0.2f, 4});
     },
     [](PhysicsScene& s) { target(s).transform().setRotation(90); }, kMiss, 9.9f},
    {"StaticColliderMoved",
     [](PhysicsScene& s) {
         staticTarget(s, {0, 0});
     },
     [](PhysicsScene& s) {
         target(s).transform().setPosition({10, 2, 0});
     },
     kMiss, 7.5f},
    {"StaticChildMovedThroughItsParent",
     [](PhysicsScene& s) {
         staticTarget(s, {0, 2}, &empty(s, "Parent", {0, 0}).transform());
     },
     [](PhysicsScene& s) {
         s.world().find("Parent")->transform().setPosition({10, 0, 0});
     },
     kMiss, 7.5f},
    {"BodyChildMovedThroughItsParent",
     [](PhysicsScene& s) {
         bodyTarget(s, {0, 2}, &empty(s, "Parent", {0, 0}).transform());
     },
     [](PhysicsScene& s) {
         s.world().find("Parent")->transform().setPosition({10, 0, 0});
     },
     kMiss, 7.5f},
    {"ShapeOfABodyMovedThroughTheBodysParent",
     [](PhysicsScene& s) {
         GameObject& body = empty(s, "Body", {0, 0}, &empty(s, "Grandparent", {0, 0}).transform());
         body.addComponent<Rigidbody2D>().setGravityScale(0.0f);
         staticTarget(s, {0, 2}, &body.transform());
     },
     [](PhysicsScene& s) {
         s.world().find("Grandparent")->transform().setPosition({10, 0, 0});
     },
     kMiss, 7.5f},
    {"ChildSwungByItsParentsRotation",
     [](PhysicsScene& s) {
         staticTarget(s, {3, 0}, &empty(s, "Parent", {10, 0}).transform());
     },
     [](PhysicsScene& s) { s.world().find("Parent")->transform().setRotation(90); }, kMiss, 6.5f},
    {"ChildGrownByItsParentsScale",
     [](PhysicsScene& s) {
         staticTarget(s, {0, 2}, &empty(s, "Parent", {10, 0}).transform());
     },
     [](PhysicsScene& s) {
         s.world().find("Parent")->transform().setLocalScale({2, 2, 1});
     },
     7.5f, 5.0f},
    {"ChildAddedUnderAParentAlreadyNoted",
     [](PhysicsScene& s) {
         GameObject& parent = empty(s, "Parent", {0, 0});
         s.physics().syncTransforms();
         parent.transform().setPosition({1, 0, 0});  // noted; the child comes before any sync
         staticTarget(s, {0, 2}, &parent.transform());
         parent.transform().setPosition({10, 0, 0});
     },
     [](PhysicsScene& s) {
         s.world().find("Parent")->transform().setPosition({0, 0, 0});
     },
     7.5f, kMiss},
    {"ReparentedUnderAnotherObject",
     [](PhysicsScene& s) {
         empty(s, "Parent", {10, 0});
         staticTarget(s, {0, 2});
     },
     [](PhysicsScene& s) { target(s).transform().setParent(&s.world().find("Parent")->transform(), false); }, kMiss,
     7.5f},
    {"LayerChanged",
     [](PhysicsScene& s) {
         staticTarget(s, {10, 2});
     },
     [](PhysicsScene& s) { target(s).setLayer(s.layer("Enemy")); }, 7.5f, kMiss},
    {"SizeChanged",
     [](PhysicsScene& s) {
         staticTarget(s, {10, 2});
     },
     [](PhysicsScene& s) {
         target(s).getComponent<BoxCollider2D>()->setSize({1, 3});
     },
     7.5f, 6.5f},
    {"OffsetChanged",
     [](PhysicsScene& s) {
         bodyTarget(s, {10, 2});
     },
     [](PhysicsScene& s) {
         target(s).getComponent<BoxCollider2D>()->setOffset({0, 1});
     },
     7.5f, 6.5f},
    {"MadeATrigger",
     [](PhysicsScene& s) {
         staticTarget(s, {10, 2});
     },
     [](PhysicsScene& s) { target(s).getComponent<BoxCollider2D>()->setTrigger(true); }, 7.5f, kMiss},
};

/// A ray and a box cast 0.1 wide down x = 10 must both find the Target, the ray at `distance`
/// and the box half its height sooner, as its bottom edge leads.
void expectCasts(PhysicsScene& scene, float distance, const std::string& when) {
    const LayerMask mask = scene.mask("Default");
    auto ray = scene.physics().rayCast({10, 10}, {0, -1}, 20, mask);
    auto box = scene.physics().boxCast({10, 10}, {0.1f, 0.1f}, 0, {0, -1}, 20, mask);
    if (distance == kMiss) {
        EXPECT_FALSE(ray) << when << ": the ray hit " << ray->collider->gameObject().name();
        EXPECT_FALSE(box) << when << ": the box hit " << box->collider->gameObject().name();
        return;
    }
    ASSERT_TRUE(ray) << when;
    ASSERT_TRUE(box) << when;
    EXPECT_EQ(ray->collider->gameObject().name(), "Target") << when;
    EXPECT_EQ(box->collider->gameObject().name(), "Target") << when;
    EXPECT_NEAR(ray->distance, distance, 1e-3f) << when;
    EXPECT_NEAR(box->distance, distance - 0.05f, 1e-3f) << when;
}

class SyncBeforeCasts : public ::testing::TestWithParam<SyncCase> {};

}  // namespace

TEST_P(SyncBeforeCasts, TheNextCastSeesTheChange) {
    const SyncCase& c = GetParam();
    PhysicsScene scene;
    c.build(scene);
    expectCasts(scene, c.before, "before the change");
    c.change(scene);
    expectCasts(scene, c.after, "after the change");
    scene.physics().syncTransforms();
    expectCasts(scene, c.after, "after a sync of everything");
}

INSTANTIATE_TEST_SUITE_P(Queries, SyncBeforeCasts, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The bodies a step moved are brought up to date at the next cast like those moved by code: a
// child collider of a body far from the origin is rebuilt there exactly as a whole sync would.
TEST(SyncBeforeCastsOf, BodiesMovedByTheStepAnswerAsAfterAFullSync) {
    PhysicsScene scene;
    GameObject& body = scene.object("Body", {5000, 3});
    body.addComponent<Rigidbody2D>().setVelocity({3, -1});
    body.getComponent<Rigidbody2D>()->setGravityScale(0.0f);
    GameObject& arm = scene.object("Target", {0, 0}, "Default", &body.transform());
    arm.transform().setLocalPosition({0.5f, 0, 0});
    arm.transform().setLocalRotation(30);
    PhysicsScene::addBox(arm, {1, 0.5f});
    body.setActive(true);
    arm.setActive(true);
    for (int i = 0; i < 20; ++i) {
        scene.step();
        const Vec2 at = arm.transform().position().xy();
        auto cast = [&] { return scene.physics().boxCast(at + Vec2{0, 4}, {0.2f, 0.2f}, 0, {0, -1}, 8); };
        const auto quick = cast();
        scene.physics().syncTransforms();
        const auto full = cast();
        ASSERT_TRUE(quick && full) << "frame " << i;
        EXPECT_EQ(quick->distance, full->distance) << "frame " << i;
        EXPECT_EQ(quick->point, full->point) << "frame " << i;
    }
}
