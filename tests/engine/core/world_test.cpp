// Scene objects and their lifecycle: what game code relies on from the world.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "tests/support/log_capture.h"
#include "tests/support/probe.h"
#include "tests/support/scenario.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::Probe;
using testing_support::Scenario;

namespace {

// Runs small scenes from the fixture content through a Scenario and checks when lifecycle calls
// arrive, what lookups return, when destruction takes effect and how transforms compose. A Probe
// component writes its calls to a journal as object name, dot, call name, and the assertions read
// that record along with the probe's public counters. Changes are made between frames and step()
// or runFor() then advances the engine, so where an assertion stands relative to the step decides
// whether an effect is tested as immediate or deferred. The transform tests build their objects by
// hand, load no scene and advance no frame.
Scenario::Options fixture() {
    Scenario::Options o;
    o.content = TEST_FIXTURES_DIR "/content";
    o.gameComponents = false;
    o.extraComponents = testing_support::registerProbes;
    return o;
}

// GoogleTest builds a new fixture object for each test, so the scenario's world and clock do not
// carry over. The journal is reached through a static function and does outlive a test.
class WorldTest : public ::testing::Test {
protected:
    // The member s is constructed before SetUp runs, so anything journaled during its construction
    // is dropped too.
    void SetUp() override { Probe::journal().clear(); }

    // Matches on the name plus the dot, so "B" picks up "B.onDisable" and returns "onDisable", but
    // skips a longer name that merely begins with B. Entries carry the bare object name, not the
    // path: the probe at Holder/B is asked for as "B".
    std::vector<std::string> journalOf(std::string_view object) const {
        std::vector<std::string> out;
        for (const auto& e : Probe::journal())
            if (e.starts_with(std::string(object) + ".")) out.push_back(e.substr(object.size() + 1));
        return out;
    }

    Scenario s{fixture()};
};

// Calls through a reference that is never set, every frame.
class Careless : public Component {
public:
    Ref<Probe> missing;
    int reached = 0;
    // The two increments show where the call ended: a frame that stops at ping() adds 1, a frame
    // that ran through would add 2.
    void update() override {
        ++reached;
        missing->ping();
        ++reached;  // never reached: the missing reference ends the call
    }
};

}  // namespace

TEST_F(WorldTest, SceneLoadsWithFieldsAndReferences) {
    ASSERT_TRUE(s.load("Main"));
    auto* p = s.component<Probe>("Player");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 5);
    EXPECT_EQ(p->label, "hero");
    // The scene can refer to an object or to a component on another object; target covers the
    // first kind and buddy the second.
    EXPECT_EQ(p->target.get(), s.find("Holder/A"));
    EXPECT_EQ(p->buddy.get(), s.component<Probe>("Holder/B"));
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(p->tint.a, 128.0f / 255.0f);
    EXPECT_EQ(s.find("Player")->layer(), 1);
    EXPECT_EQ(s.find("Player")->tag(), "Player");
    // position() is the world position, so it includes where Holder stands and not just A's own
    // offset.
    EXPECT_EQ(s.find("Holder/A")->transform().position(), Vec3(11, 0, 0));
    EXPECT_EQ(s.engine().activeSceneName(), "Main");
    EXPECT_EQ(s.engine().activeSceneBuildIndex(), 0);
}

TEST_F(WorldTest, EnableAtLoadThenStartBeforeFirstUpdateThenLateUpdate) {
    ASSERT_TRUE(s.load("Main"));
    EXPECT_EQ(journalOf("Player"), (std::vector<std::string>{"onEnable"}));
    // Two frames are needed to show that start comes once, ahead of the first update, and is not
    // repeated in the second frame.
    s.step(2);
    EXPECT_EQ(journalOf("Player"),
              (std::vector<std::string>{"onEnable", "start", "update", "lateUpdate", "update", "lateUpdate"}));
    // The inactive object hears nothing until it is switched on; then Start waits for the next frame.
    EXPECT_TRUE(journalOf("Sleeper").empty());
    // find() passes over inactive objects, so the sleeper has to be picked out of the world's full
    // object list by name.
    GameObject* sleeper = nullptr;
    for (const auto& go : s.world().objects())
        if (go->name() == "Sleeper") sleeper = go.get();
    ASSERT_NE(sleeper, nullptr);
    // onEnable arrives inside this call, before a frame has run; only start and the updates wait
    // for the step below.
    sleeper->setActive(true);
    EXPECT_EQ(journalOf("Sleeper"), (std::vector<std::string>{"onEnable"}));
    s.step();
    EXPECT_EQ(journalOf("Sleeper"), (std::vector<std::string>{"onEnable", "start", "update", "lateUpdate"}));
}

TEST_F(WorldTest, StartIsDeferredSoFieldsSetAfterInstantiatingAreSeen) {
    ASSERT_TRUE(s.load("Empty"));
    GameObject* copy = s.engine().instantiate("Prefabs/Thing", {3, 4, 0}, 90.0f);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Thing(Clone)");
    auto* probe = copy->getComponent<Probe>();
    EXPECT_FALSE(probe->started());
    // This write comes after instantiate() has returned and before the first frame. If start ran
    // during instantiation, countSeenAtStart would hold the prefab's value and not 77.
    probe->count = 77;
    s.step();
    EXPECT_EQ(probe->countSeenAtStart, 77);
    EXPECT_EQ(copy->transform().position(), Vec3(3, 4, 0));
    EXPECT_FLOAT_EQ(copy->transform().rotation(), 90.0f);
}

TEST_F(WorldTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    ASSERT_TRUE(s.load("Main"));
    s.step();
    GameObject* holder = s.find("Holder");
    // Ref turns false once its target is destroyed, which a raw pointer cannot report. After the
    // step below, the raw holder pointer must not be used again; the checks there go through the
    // refs and fresh lookups.
    Ref<GameObject> holderRef = holder;
    Ref<GameObject> childRef = s.find("Holder/B");
    Ref<Probe> childProbe = s.component<Probe>("Holder/B");
    s.world().destroy(*s.find("Holder/A"));
    // Within the frame the child still exists and is still counted.
    EXPECT_EQ(holder->transform().childCount(), 2);
    // A is still child 0 and keeps its slot for the rest of the frame; isDestroying() is what
    // tells a pending object from a living one.
    EXPECT_TRUE(holder->transform().child(0).gameObject().isDestroying());
    EXPECT_NE(s.find("Holder/A"), nullptr);
    // Destroying the parent takes B along, although B itself is not named here. A is already
    // pending at this point, so the two requests overlap in one subtree.
    s.world().destroy(*holder);
    EXPECT_TRUE(holderRef);
    s.step();
    EXPECT_FALSE(holderRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(childProbe);
    EXPECT_EQ(s.find("Holder"), nullptr);
    // The probe under the holder heard onDisable and onDestroy, once each.
    const auto j = journalOf("B");
    EXPECT_EQ(std::count(j.begin(), j.end(), "onDisable"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "onDestroy"), 1);
    // The player's reference to A, and to B through the component, now reads as empty.
    EXPECT_FALSE(s.component<Probe>("Player")->target);
    EXPECT_FALSE(s.component<Probe>("Player")->buddy);
}

TEST_F(WorldTest, DelayedDestroyWaitsInScaledTime) {
    ASSERT_TRUE(s.load("Main"));
    Ref<GameObject> player = s.find("Player");
    // The delay is counted on the scaled clock: 0.4 s pass, then 2 s of frozen frames add nothing,
    // then 0.15 s bring the sum to 0.55, past the 0.5 asked for. The 0.05 of slack keeps the
    // result from hanging on how the time divides into frames.
    s.world().destroy(*player, 0.5f);
    s.runFor(0.4f);
    EXPECT_TRUE(player);
    s.time().setTimeScale(0.0f);
    s.runFor(2.0f);
    EXPECT_TRUE(player) << "a frozen clock must not run out the delay";
    s.time().setTimeScale(1.0f);
    s.runFor(0.15f);
    EXPECT_FALSE(player);
}

TEST_F(WorldTest, DestroyingOneComponentLeavesTheObject) {
    ASSERT_TRUE(s.load("Main"));
    GameObject* player = s.find("Player");
    Ref<Probe> probe = player->getComponent<Probe>();
    // Given a component, destroy() removes that component alone, so the raw player pointer stays
    // valid after the step and can be compared.
    s.world().destroy(*probe);
    s.step();
    EXPECT_FALSE(probe);
    EXPECT_EQ(s.find("Player"), player);
    // The probe was the only entry in this list. The object still has its transform, so the
    // transform is not counted among components().
    EXPECT_TRUE(player->components().empty());
}

TEST_F(WorldTest, FindSeesActiveObjectsOnly) {
    ASSERT_TRUE(s.load("Main"));
    EXPECT_NE(s.find("Player"), nullptr);
    EXPECT_NE(s.find("Holder/B"), nullptr);
    EXPECT_EQ(s.find("Sleeper"), nullptr) << "inactive";
    EXPECT_EQ(s.find("Thing A/Part"), nullptr) << "switched off by the scene's override";
    EXPECT_EQ(s.world().findWithTag("Player"), s.find("Player"));
    // The template's root and the child added by the scene carry "Enemy".
    EXPECT_EQ(s.world().findAllWithTag("Enemy").size(), 2u);
    const auto probes = s.world().findObjectsOfType<Probe>();
    EXPECT_EQ(probes.size(), 3u) << "Player, Holder/B and Thing A; not Sleeper, not the inactive Part";
    // Switching off the parent hides the child from path lookups and type searches at once,
    // without a frame: the count drops from 3 to 2 because Holder/B no longer qualifies.
    s.find("Holder")->setActive(false);
    EXPECT_EQ(s.find("Holder"), nullptr);
    EXPECT_EQ(s.find("Holder/B"), nullptr);
    EXPECT_EQ(s.world().findObjectsOfType<Probe>().size(), 2u);
}

TEST_F(WorldTest, DeactivatingCallsOnDisableDownTheTreeAndStopsUpdates) {
    ASSERT_TRUE(s.load("Main"));
    s.step();
    auto* b = s.component<Probe>("Holder/B");
    GameObject* holder = s.find("Holder");
    holder->setActive(false);
    EXPECT_EQ(journalOf("B").back(), "onDisable");
    // The two flags differ here: B's own switch is still on, but an inactive parent makes it
    // inactive in the hierarchy. That is why switching Holder back on is enough to revive B.
    EXPECT_FALSE(b->gameObject().activeInHierarchy());
    EXPECT_TRUE(b->gameObject().activeSelf());
    const int updates = b->updates;
    s.step(3);
    EXPECT_EQ(b->updates, updates);
    holder->setActive(true);
    // One frame must add exactly one update; the three frames missed while inactive are not made
    // up.
    s.step();
    EXPECT_EQ(b->updates, updates + 1);
    const auto j = journalOf("B");
    EXPECT_EQ(std::count(j.begin(), j.end(), "start"), 1) << "Start runs once";
}

TEST_F(WorldTest, DisabledComponentSkipsUpdateButKeepsItsObject) {
    ASSERT_TRUE(s.load("Main"));
    s.step();
    auto* p = s.component<Probe>("Player");
    // Unlike setActive(), this switches off the component alone, so the object can still be found
    // while its probe gets no updates.
    p->setEnabled(false);
    EXPECT_EQ(journalOf("Player").back(), "onDisable");
    const int updates = p->updates;
    s.step(2);
    EXPECT_EQ(p->updates, updates);
    EXPECT_NE(s.find("Player"), nullptr);
    EXPECT_FALSE(p->isActiveAndEnabled());
}

TEST_F(WorldTest, SceneLoadRequestedMidFrameHappensAtItsEndAndKeepsKeptObjects) {
    ASSERT_TRUE(s.load("Main"));
    s.step();
    GameObject& keeper = s.world().createObject("Keeper");
    keeper.addComponent<Probe>();
    // Only the child is marked. A child cannot outlive its parent's removal and stay in place, so
    // the mark has to protect the root as well.
    s.world().keepAcrossLoads(s.world().createObject("Kid", &keeper.transform()));
    Ref<GameObject> keeperRef = keeper;
    Ref<GameObject> player = s.find("Player");

    // This call only records the request; the step below runs a frame of "Main" and swaps the
    // scenes when that frame ends.
    s.engine().loadScene(1);  // "Second", by build index
    EXPECT_EQ(s.engine().activeSceneName(), "Main") << "nothing happens before the frame ends";
    s.step();
    EXPECT_EQ(s.engine().activeSceneName(), "Second");
    EXPECT_EQ(s.engine().activeSceneBuildIndex(), 1);
    EXPECT_FALSE(player);
    EXPECT_TRUE(keeperRef) << "keeping a child keeps its root";
    EXPECT_NE(s.find("Keeper/Kid"), nullptr);
    EXPECT_NE(s.find("Other"), nullptr);
    // The plain keeper reference may be used after the load only because the object was kept; the
    // assertion on keeperRef above establishes that.
    EXPECT_EQ(keeper.getComponent<Probe>()->countSeenAtStart, 0) << "a kept object does not start again";
}

TEST_F(WorldTest, UnknownSceneKeepsTheCurrentOne) {
    ASSERT_TRUE(s.load("Main"));
    ContentErrors errors;
    // loadSceneNow() answers at once, without waiting for a frame. On failure it returns false,
    // puts the reason in the list passed to it and leaves the loaded scene untouched.
    EXPECT_FALSE(s.engine().loadSceneNow("Nowhere", &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("not in the scene list"), std::string::npos);
    EXPECT_EQ(s.engine().activeSceneName(), "Main");
    EXPECT_NE(s.find("Player"), nullptr);
}

TEST_F(WorldTest, CallThroughAnEmptyReferenceSkipsTheCallWithOneLogLine) {
    LogCapture log;
    ASSERT_TRUE(s.load("Main"));
    auto& careless = s.world().createObject("Careless").addComponent<Careless>();
    auto* player = s.component<Probe>("Player");
    s.step(3);
    // Three frames with one increment each give 3; had the calls run to their end, the count would
    // be 6.
    EXPECT_EQ(careless.reached, 3) << "each frame's call stops at the empty reference";
    EXPECT_EQ(player->updates, 3) << "other components go on";
    // The failing call is repeated in each of the three frames but logged once, so a broken
    // component does not flood the log.
    EXPECT_EQ(log.count("empty reference"), 1) << log.all();
    EXPECT_EQ(log.count("Careless"), 1) << "the line names the caller:\n" << log.all();
}

TEST_F(WorldTest, ChildOutOfRangeIsAMissingReferenceNotACrash) {
    ASSERT_TRUE(s.load("Main"));
    Transform& holder = s.find("Holder")->transform();
    EXPECT_EQ(&holder.child(1).gameObject(), s.find("Holder/B"));
    // Holder has two children, so the valid indices are 0 and 1; 2 and -1 test the first value
    // past either end.
    EXPECT_THROW(holder.child(2), MissingReference);
    EXPECT_THROW(holder.child(-1), MissingReference);
}

// ---- transforms ---------------------------------------------------------------------------

TEST(Transform, WorldPoseComposesParentsTranslationRotationAndScale) {
    Scenario s(fixture());
    World& w = s.world();
    GameObject& parent = w.createObject("Parent");
    GameObject& child = w.createObject("Child", &parent.transform());
    parent.transform().setLocalPosition({10, 0, 1});
    parent.transform().setLocalRotation(90);
    parent.transform().setLocalScale({2, 2, 1});
    child.transform().setLocalPosition({1, 0, 2});
    child.transform().setLocalRotation(45);

    // Scale is applied first, then rotation, then translation: (1, 0, 2) scaled by (2, 2, 1) is
    // (2, 0, 2), turned by 90 degrees it is (0, 2, 2), and moved by (10, 0, 1) it is (10, 2, 3). A
    // different order would give another point.
    const Vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);
    EXPECT_FLOAT_EQ(child.transform().rotation(), 135);
    // At 135 degrees, right is (cos 135, sin 135) and up is (-sin 135, cos 135), so both checked
    // parts are about -0.707.
    EXPECT_NEAR(child.transform().right().x, -std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(child.transform().up().y, -std::sqrt(0.5f), 1e-5);
    EXPECT_EQ(child.transform().lossyScale(), Vec3(2, 2, 1));

    // Setting the world position goes back through the parent.
    child.transform().setPosition({10, 4, 1});
    EXPECT_NEAR(child.transform().localPosition().x, 2, 1e-5);
    EXPECT_NEAR(child.transform().localPosition().y, 0, 1e-5);
    EXPECT_NEAR(child.transform().localPosition().z, 0, 1e-5);
}

TEST(Transform, ReparentingKeepsTheWorldPoseAndRefusesCycles) {
    Scenario s(fixture());
    World& w = s.world();
    GameObject& a = w.createObject("A");
    GameObject& b = w.createObject("B");
    GameObject& c = w.createObject("C", &a.transform());
    a.transform().setLocalPosition({5, 5, 0});
    b.transform().setLocalRotation(30);
    c.transform().setLocalPosition({1, 0, 0});
    const Vec3 before = c.transform().position();
    // C stands at (6, 5, 0) with no rotation. To stay there under a parent turned by 30 degrees,
    // its local position and rotation must be recomputed; the local rotation becomes -30.
    c.transform().setParent(&b.transform());
    EXPECT_NEAR(c.transform().position().x, before.x, 1e-4);
    EXPECT_NEAR(c.transform().position().y, before.y, 1e-4);
    EXPECT_NEAR(c.transform().rotation(), 0, 1e-4);
    EXPECT_EQ(a.transform().childCount(), 0);
    EXPECT_EQ(b.transform().childCount(), 1);

    // Accepting this would make each object the other's ancestor, and a walk up the parents would
    // not end. The refusal throws nothing and leaves b a root.
    b.transform().setParent(&c.transform());  // c is b's child: refused
    EXPECT_EQ(b.transform().parent(), nullptr);
}

TEST(Transform, ChildrenKeepTheirOrderAndSiblingIndexMovesThem) {
    Scenario s(fixture());
    World& w = s.world();
    GameObject& root = w.createObject("Root");
    for (const char* n : {"0", "1", "2"}) w.createObject(n, &root.transform());
    // Moving "2" to the front shifts the others back by one without swapping them: 0, 1, 2 becomes
    // 2, 0, 1.
    root.transform().child(2).setSiblingIndex(0);
    std::string order;
    for (int i = 0; i < root.transform().childCount(); ++i) order += root.transform().child(i).gameObject().name();
    EXPECT_EQ(order, "201");
    EXPECT_EQ(root.transform().child(1).siblingIndex(), 1);
    EXPECT_EQ(root.transform().find("1"), &root.transform().child(2));
}

TEST(Transform, ReparentingUnderAnInactiveObjectDeactivates) {
    Scenario s(fixture());
    // This test does not use the WorldTest fixture, so it has to empty the shared journal itself.
    Probe::journal().clear();
    World& w = s.world();
    GameObject& off = w.createObject("Off", nullptr, false);
    GameObject& mover = w.createObject("Mover");
    mover.addComponent<Probe>();
    // The new parent is inactive, so the move alone must switch the mover off, and onDisable is
    // expected right away with no frame in between.
    mover.transform().setParent(&off.transform());
    EXPECT_FALSE(mover.activeInHierarchy());
    EXPECT_EQ(Probe::journal().back(), "Mover.onDisable");
}
