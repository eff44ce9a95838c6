// Trigger reports: what enemies' hit boxes, pick-ups and zones rely on.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>

#include "tests/engine/physics/physics_scene.h"
#include "tests/support/log_capture.h"

using namespace engine;
using physics_tests::PhysicsScene;
using physics_tests::TriggerLog;
using testing_support::LogCapture;
using Events = std::vector<std::string>;

TEST(Triggers, BothSidesHearEnterThenExitOnceEach) {
    PhysicsScene scene;
    GameObject& zone = scene.object("Zone", {0, 0});
    scene.addBox(zone, {2, 2}, true);
    auto& zoneLog = zone.addComponent<TriggerLog>();
    auto& switchedOff = zone.addComponent<TriggerLog>();
    switchedOff.setEnabled(false);
    zone.setActive(true);

    GameObject& crate = scene.object("Crate", {-4.05f, 0});  // off the step grid: no exact touch
    auto& rb = crate.addComponent<Rigidbody2D>();
    rb.setGravityScale(0);
    auto& crateBox = scene.addBox(crate, {1, 1});
    auto& crateLog = crate.addComponent<TriggerLog>();
    crate.setActive(true);
    rb.setVelocity({5, 0});

    ASSERT_TRUE(scene.scenario().runUntil([&] { return !zoneLog.events.empty(); }, 100));
    EXPECT_TRUE(crateBox.bounds().overlaps(zone.getComponent<BoxCollider2D>()->bounds()))
        << "the enter comes with the overlap, not before it";
    EXPECT_EQ(crateLog.events, Events{"enter Zone"});

    scene.step(100);  // well past the zone
    EXPECT_GT(PhysicsScene::position(crate).x, 2.0f);
    EXPECT_EQ(zoneLog.events, (Events{"enter Crate", "exit Crate"}));
    EXPECT_EQ(crateLog.events, (Events{"enter Zone", "exit Zone"}));
    EXPECT_TRUE(switchedOff.events.empty()) << "a switched-off component hears nothing";
}

// ---- leaving without moving ---------------------------------------------------------------

struct LeaveCase {
    const char* name;
    bool onZone;  ///< Act on the zone instead of the crate.
    std::function<void(PhysicsScene&, GameObject&)> act;
    int framesUntilReported;  ///< 0: at once; destruction waits for the frame's end.
    bool actorHearsIt;        ///< The acting object's own components hear the exit too.
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class TriggerLeave : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(TriggerLeave, ReportsExitOnceToWhatStaysActive) {
    const LeaveCase& c = GetParam();
    PhysicsScene scene;
    GameObject& zone = scene.object("Zone", {0, 0});
    scene.addBox(zone, {2, 2}, true);
    auto& zoneLog = zone.addComponent<TriggerLog>();
    zone.setActive(true);
    GameObject& crate = scene.object("Crate", {0, 0});
    crate.addComponent<Rigidbody2D>().setGravityScale(0);
    scene.addBox(crate, {1, 1});
    auto& crateLog = crate.addComponent<TriggerLog>();
    crate.setActive(true);
    scene.step(2);
    ASSERT_EQ(zoneLog.events, Events{"enter Crate"});
    ASSERT_EQ(crateLog.events, Events{"enter Zone"});

    GameObject& actor = c.onZone ? zone : crate;
    TriggerLog& actorLog = c.onZone ? zoneLog : crateLog;
    TriggerLog& otherLog = c.onZone ? crateLog : zoneLog;
    const std::string otherHears = c.onZone ? "exit Zone" : "exit Crate";
    const std::string actorHears = c.onZone ? "exit Crate" : "exit Zone";

    const Ref<TriggerLog> actorAlive = &actorLog;  // a destroyed actor takes its log along
    c.act(scene, actor);
    scene.step(c.framesUntilReported);
    EXPECT_EQ(otherLog.events, (Events{c.onZone ? "enter Zone" : "enter Crate", otherHears}));
    if (actorAlive) {
        if (c.actorHearsIt) {
            EXPECT_EQ(actorLog.events.back(), actorHears);
        } else {
            EXPECT_EQ(actorLog.events.size(), 1u);
        }
    }

    scene.step(5);  // nothing more: no second exit, no enter again
    EXPECT_EQ(otherLog.events.size(), 2u);
    if (actorAlive) {
        EXPECT_EQ(actorLog.events.size(), c.actorHearsIt ? 2u : 1u);
    }
}

const LeaveCase kLeaveCases[] = {
    {"CrateColliderSwitchedOff", false,
     [](PhysicsScene&, GameObject& go) { go.getComponent<BoxCollider2D>()->setEnabled(false); }, 0, true},
    {"ZoneColliderSwitchedOff", true,
     [](PhysicsScene&, GameObject& go) { go.getComponent<BoxCollider2D>()->setEnabled(false); }, 0, true},
    {"CrateDeactivated", false, [](PhysicsScene&, GameObject& go) { go.setActive(false); }, 0, false},
    {"ZoneDeactivated", true, [](PhysicsScene&, GameObject& go) { go.setActive(false); }, 0, false},
    {"CrateBodySwitchedOffLeavesItStaticOutside", false,
     [](PhysicsScene&, GameObject& go) {
         // Without its body the crate's collider is static, and a static collider never touches a
         // static trigger: the pair ends at the next step.
         go.getComponent<Rigidbody2D>()->setEnabled(false);
     },
     1, true},
    {"CrateDestroyed", false, [](PhysicsScene& s, GameObject& go) { s.world().destroy(go); }, 1, false},
};

INSTANTIATE_TEST_SUITE_P(Leaving, TriggerLeave, ::testing::ValuesIn(kLeaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- what does not end a stay ---------------------------------------------------------------

TEST(Triggers, RebuildingACollidersFixturesInsideReportsNothing) {
    PhysicsScene scene;
    GameObject& zone = scene.staticBox("Zone", {0, 0}, {4, 4}, "Default", true);
    auto& zoneLog = zone.addComponent<TriggerLog>();
    GameObject& crate = scene.dynamicBox("Crate", {0, 0}, {1, 1}, "Default", 0.0f);
    scene.step(2);
    ASSERT_EQ(zoneLog.events, Events{"enter Crate"});

    crate.getComponent<BoxCollider2D>()->setSize({1.5f, 1.5f});  // new fixtures at the next step
    scene.step(2);
    auto* rb = crate.getComponent<Rigidbody2D>();
    rb->setEnabled(false);  // the collider goes static for a moment, then back onto the new body
    rb->setEnabled(true);
    scene.step(2);
    EXPECT_EQ(zoneLog.events, Events{"enter Crate"});
    EXPECT_EQ(crate.getComponent<BoxCollider2D>()->attachedRigidbody(), rb);
}

// ---- moved by code ------------------------------------------------------------------------

struct MoveCase {
    const char* name;
    bool moveZone;  ///< Move the static zone onto the body instead of the body into the zone.
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class TriggerMovedByCode : public ::testing::TestWithParam<MoveCase> {};

TEST_P(TriggerMovedByCode, EntersAtTheNextStepEvenWhenTheBodySlept) {
    PhysicsScene scene;
    GameObject& zone = scene.staticBox("Zone", {10, 10}, {2, 2}, "Default", true);
    auto& zoneLog = zone.addComponent<TriggerLog>();
    GameObject& crate = scene.dynamicBox("Crate", {0, 0}, {1, 1}, "Default", 0.0f);
    scene.step(60);  // long enough for the crate at rest to fall asleep
    ASSERT_TRUE(zoneLog.events.empty());

    if (GetParam().moveZone) zone.transform().setPosition({0.5f, 0, 0});
    else crate.transform().setPosition({10, 10.5f, 0});
    scene.step();
    EXPECT_EQ(zoneLog.events, Events{"enter Crate"});
    EXPECT_EQ(PhysicsScene::position(crate), GetParam().moveZone ? Vec2(0, 0) : Vec2(10, 10.5f))
        << "moved only by code: at rest, no gravity";
}

const MoveCase kMoveCases[] = {{"BodyIntoZone", false}, {"ZoneOntoBody", true}};

INSTANTIATE_TEST_SUITE_P(Moves, TriggerMovedByCode, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- hooks --------------------------------------------------------------------------------

TEST(Triggers, FaultInOneHookIsLoggedAndTheOthersStillHear) {
    class Throwing : public Component {
    public:
        void onTriggerEnter(Collider&) override { throw std::runtime_error("broken hook"); }
    };
    PhysicsScene scene;
    GameObject& zone = scene.object("Zone", {0, 0});
    scene.addBox(zone, {2, 2}, true);
    zone.addComponent<Throwing>();
    auto& after = zone.addComponent<TriggerLog>();
    zone.setActive(true);
    scene.dynamicBox("Crate", {0, 0}, {1, 1}, "Default", 0.0f);
    LogCapture logs;
    scene.step(2);
    EXPECT_EQ(after.events, Events{"enter Crate"});
    EXPECT_EQ(logs.count("broken hook"), 1) << logs.all();
}

TEST(Triggers, HooksComeAfterTheReceiversStart) {
    // Code written for Start-then-physics caches what its hooks use in Start.
    class StartsFirst : public Component {
    public:
        bool started = false;
        bool startedAtEnter = false;
        int enters = 0;
        void start() override { started = true; }
        void onTriggerEnter(Collider&) override {
            ++enters;
            startedAtEnter = started;
        }
    };
    PhysicsScene scene;
    scene.staticBox("Zone", {0, 0}, {2, 2}, "Default", true);
    scene.step();
    // Spawned between two frames, already inside the zone: the next frame's first step reports it.
    GameObject& crate = scene.object("Crate", {0, 0});
    crate.addComponent<Rigidbody2D>().setGravityScale(0);
    PhysicsScene::addBox(crate, {1, 1});
    auto& probe = crate.addComponent<StartsFirst>();
    crate.setActive(true);
    scene.step();
    EXPECT_EQ(probe.enters, 1);
    EXPECT_TRUE(probe.startedAtEnter);
}

// ---- order ----------------------------------------------------------------------------------

TEST(Triggers, OneStepsReportsComeInTheOrderTheZonesSwitchedOnWhateverElseIsInTheWorld) {
    // Three zones of one size on one spot, entered in the same step; unrelated boxes (big and
    // small, one of them moving, as a camera's view area does) reshape Box2D's broad-phase
    // tree, which is the order Box2D begins its contacts in.
    for (int clutter = 0; clutter <= 12; ++clutter) {
        SCOPED_TRACE(testing::Message() << clutter << " other boxes");
        PhysicsScene scene;
        for (int i = 0; i < clutter; ++i) {
            GameObject& other = scene.object("Other", {-30.0f + 5.0f * static_cast<float>(i), 8.0f});
            if (i % 3 == 0) other.addComponent<Rigidbody2D>().setBodyType(BodyType::Kinematic);
            scene.addBox(other, {i % 2 ? 40.0f : 1.0f, 6.0f}, true);
            other.setActive(true);
            if (i % 3 == 0) other.getComponent<Rigidbody2D>()->setVelocity({3, 0});
        }
        for (const char* name : {"Zone 1", "Zone 2", "Zone 3"}) scene.staticBox(name, {0, 0}, {4, 4}, "Default", true);
        scene.step(3);
        GameObject& crate = scene.object("Crate", {-3.05f, 0});
        auto& rb = crate.addComponent<Rigidbody2D>();
        rb.setGravityScale(0);
        scene.addBox(crate, {1, 1});
        auto& log = crate.addComponent<TriggerLog>();
        crate.setActive(true);
        rb.setVelocity({5, 0});
        ASSERT_TRUE(scene.scenario().runUntil([&] { return !log.events.empty(); }, 100));
        EXPECT_EQ(log.events, (Events{"enter Zone 1", "enter Zone 2", "enter Zone 3"}));
    }
}
