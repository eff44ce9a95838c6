// Templates: copies made at run time, instances placed in scenes with their overrides, and
// templates that contain templates. References inside a template must always land in the copy
// they were made with.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "tests/engine/content/project_folder.h"
#include "tests/support/log_capture.h"
#include "tests/support/probe.h"
#include "tests/support/scenario.h"

using namespace engine;
using content_tests::Library;
using content_tests::ProjectFolder;
using testing_support::LogCapture;
using testing_support::Probe;
using testing_support::Scenario;

namespace {

// Turns template and scene files into live objects and reads back names, placement, and the values
// and references held by Probe components. Tests that need live objects build a Scenario on a
// content folder and load a scene before they instantiate anything. One fixture uses the shared
// files under TEST_FIXTURES_DIR; the other writes its own templates and scene in SetUp, so its
// tests create their Scenario afterwards, once the files exist. The first two cycle tests ask a
// Library for the template directly and read the collected errors, while the last goes through the
// engine and reads the log.
Scenario::Options onContent(std::filesystem::path content) {
    Scenario::Options o;
    o.content = std::move(content);
    o.gameComponents = false;
    // With the game's own components left out, this is what makes the "Probe" type named in the
    // content files known to the loader.
    o.extraComponents = testing_support::registerProbes;
    return o;
}

// Gives nullptr both for a null parent and for a path that finds nothing, so a lookup can be
// passed straight into an assertion or another lookup.
GameObject* childOf(GameObject* parent, std::string_view path) {
    Transform* t = parent ? parent->transform().find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

// ---- copies at run time, on the shared fixture ----------------------------------------------

class TemplateTest : public ::testing::Test {
protected:
    // gtest constructs the fixture anew for each test, so objects made or destroyed in one test do
    // not reach the next.
    Scenario s{onContent(TEST_FIXTURES_DIR "/content")};
};

TEST_F(TemplateTest, CopyIsNamedCloneAndPlacedWhereAsked) {
    ASSERT_TRUE(s.load("Empty"));
    GameObject* copy = s.engine().instantiate("Prefabs/Thing", Vec3(3, 4, 0), 90.0f);

    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Thing(Clone)");
    EXPECT_EQ(copy->tag(), "Enemy");
    EXPECT_EQ(copy->transform().position(), Vec3(3, 4, 0));
    EXPECT_FLOAT_EQ(copy->transform().rotation(), 90.0f);
    GameObject* part = childOf(copy, "Part");
    ASSERT_NE(part, nullptr);
    // The local position is compared because the root's placement and its 90 degree turn move the
    // part in the world, but must leave its offset from the root alone.
    EXPECT_EQ(part->transform().localPosition(), Vec3(0, 1, 0));
    auto* probe = copy->getComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->count, 3);
    EXPECT_EQ(probe->label, "thing");
}

TEST_F(TemplateTest, PositionUnderAParentIsAWorldPosition) {
    ASSERT_TRUE(s.load("Main"));
    GameObject* holder = s.find("Holder");  // at (10, 0, 0)
    ASSERT_NE(holder, nullptr);
    GameObject* copy = s.engine().instantiate("Prefabs/Thing", Vec3(3, 4, 0), 0.0f, &holder->transform());

    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &holder->transform());
    EXPECT_EQ(copy->transform().position(), Vec3(3, 4, 0));
    // The holder stands at x = 10, so a world x of 3 becomes a local x of 3 - 10 = -7; y and z
    // stay the same.
    EXPECT_EQ(copy->transform().localPosition(), Vec3(-7, 4, 0));
}

// Main holds an instance of the template too: a copy's "./Part" must reach neither that one's
// Part nor the other copy's.
TEST_F(TemplateTest, CopiesAreIndependentAndReferIntoThemselves) {
    ASSERT_TRUE(s.load("Main"));
    GameObject* a = s.engine().instantiate("Prefabs/Thing", Vec3(0, 0, 0));
    GameObject* b = s.engine().instantiate("Prefabs/Thing", Vec3(1, 0, 0));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    auto* pa = a->getComponent<Probe>();
    auto* pb = b->getComponent<Probe>();

    EXPECT_EQ(pa->target.get(), childOf(a, "Part"));
    EXPECT_EQ(pb->target.get(), childOf(b, "Part"));
    EXPECT_NE(pa->target.get(), pb->target.get());

    // Written to one copy only: the other copy must keep the template's 3, and the instance in the
    // scene its overriding 42.
    pa->count = 99;
    EXPECT_EQ(pb->count, 3);
    EXPECT_EQ(s.component<Probe>("Thing A")->count, 42);

    s.engine().destroy(*a);
    // Destruction takes effect when the frame ends. Without this step the lookup by name could
    // still return the first copy, since both are called "Thing(Clone)".
    s.step();
    EXPECT_EQ(s.find("Thing(Clone)"), b);
    // Checked before the comparison because childOf also gives nullptr for a missing child, and
    // two null pointers would compare equal.
    ASSERT_NE(pb->target.get(), nullptr);
    EXPECT_EQ(pb->target.get(), childOf(b, "Part"));
}

// "Thing A" in Main: count replaced, the child Part switched off by name, a child Extra added.
TEST_F(TemplateTest, SceneInstanceAppliesItsOverrides) {
    ASSERT_TRUE(s.load("Main"));
    GameObject* thing = s.find("Thing A");
    ASSERT_NE(thing, nullptr);

    EXPECT_EQ(thing->tag(), "Enemy");
    EXPECT_EQ(thing->transform().position(), Vec3(5, 5, 0));
    // The override has to be merged into the Probe the template brings; one appended beside it
    // would make two.
    ASSERT_EQ(thing->getComponents<Probe>().size(), 1u);
    auto* probe = thing->getComponent<Probe>();
    EXPECT_EQ(probe->count, 42);
    // The label still comes from the template, so replacing count leaves the component's other
    // fields as they were.
    EXPECT_EQ(probe->label, "thing");

    ASSERT_EQ(thing->transform().childCount(), 2);
    // The template's children keep their places at the front and the one added by the scene
    // follows them.
    GameObject* part = &thing->transform().child(0).gameObject();
    GameObject* extra = &thing->transform().child(1).gameObject();
    EXPECT_EQ(part->name(), "Part");
    EXPECT_FALSE(part->activeSelf());
    EXPECT_EQ(part->transform().localPosition(), Vec3(0, 1, 0));
    EXPECT_NE(part->getComponent<Probe>(), nullptr);
    EXPECT_EQ(probe->target.get(), part);
    EXPECT_EQ(extra->name(), "Extra");
    EXPECT_EQ(extra->tag(), "Enemy");
}

// ---- overrides and nesting, on a project of its own -------------------------------------------

class TemplateProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two of a kind, so that overrides have to pick by position.
        project.write("resources/Prefabs/Pair.json", R"({
          "components": [ { "type": "Probe", "count": 10, "label": "a" }, { "type": "Probe", "count": 20, "label": "b" } ],
          "children": [ { "name": "Slot", "position": [1, 0, 0] }, { "name": "Slot", "position": [2, 0, 0] } ] })");
        // Inner's reference is to its own child; Outer puts Inner after a spacer, so that node
        // numbers inside Outer differ from those inside Inner.
        project.write("resources/Prefabs/Inner.json", R"({
          "components": [ { "type": "Probe", "target": "./Part" } ],
          "children": [ { "name": "Part", "components": [ { "type": "Probe" } ] } ] })");
        // The references are paths that begin with the template's own root name. They have to
        // resolve whatever an instance is called, and the scene below names its two "First" and
        // "Second".
        project.write("resources/Prefabs/Outer.json", R"({
          "components": [ { "type": "Probe", "buddy": "Outer/Inner", "target": "Outer/Inner/Part" } ],
          "children": [ { "name": "Spacer" }, { "template": "Prefabs/Inner" } ] })");
        // "P" lists three Probes and three Slots against the template's two of each, so the last
        // of each kind has nothing to match. "Watcher" stands ahead of both Outer instances, so
        // its path points at an object that comes later in the file.
        project.write("scenes/S.json", R"({ "objects": [
          { "template": "Prefabs/Pair", "name": "P",
            "components": [ { "type": "Probe", "count": 1 }, { "type": "Probe", "label": "B" }, { "type": "Probe", "count": 3 } ],
            "children": [ { "name": "Slot", "tag": "Enemy" }, { "name": "Slot", "position": [5, 0, 0] }, { "name": "Slot" } ] },
          { "name": "Watcher", "components": [ { "type": "Probe", "target": "Second/Inner/Part" } ] },
          { "template": "Prefabs/Outer", "name": "First" },
          { "template": "Prefabs/Outer", "name": "Second" } ] })");
    }

    // Every reference in an Outer copy points into that copy.
    static void expectSelfContained(GameObject* outer) {
        // A failed ASSERT leaves this helper but not the test that called it, so the remaining
        // copies are still checked.
        ASSERT_NE(outer, nullptr);
        GameObject* inner = childOf(outer, "Inner");
        ASSERT_NE(inner, nullptr);
        auto* outerProbe = outer->getComponent<Probe>();
        auto* innerProbe = inner->getComponent<Probe>();
        // Pointers are compared rather than names: the parts of two Outer copies have the same
        // names, so only identity shows that a reference did not land in the other copy.
        EXPECT_EQ(outerProbe->buddy.get(), innerProbe);
        EXPECT_EQ(outerProbe->target.get(), childOf(inner, "Part"));
        EXPECT_EQ(innerProbe->target.get(), childOf(inner, "Part"));
    }

    ProjectFolder project;
};

TEST_F(TemplateProjectTest, OverridesMatchTheNthOfAKindAndAddTheRest) {
    Scenario s(onContent(project.root()));
    ASSERT_TRUE(s.load("S"));
    GameObject* p = s.find("P");
    ASSERT_NE(p, nullptr);

    const auto probes = p->getComponents<Probe>();
    ASSERT_EQ(probes.size(), 3u);
    // The first entry sets only count, so label "a" stays; the second sets only label, so count 20
    // stays. The third matches nothing in the template and becomes a new Probe, whose label is
    // therefore empty.
    EXPECT_EQ(probes[0]->count, 1);
    EXPECT_EQ(probes[0]->label, "a");
    EXPECT_EQ(probes[1]->count, 20);
    EXPECT_EQ(probes[1]->label, "B");
    EXPECT_EQ(probes[2]->count, 3);
    EXPECT_EQ(probes[2]->label, "");

    ASSERT_EQ(p->transform().childCount(), 3);
    const Transform& t = p->transform();
    EXPECT_EQ(t.child(0).gameObject().tag(), "Enemy");
    // The first Slot entry gives just a tag, so the template's position (1, 0, 0) stays. The
    // second gives just a position, which replaces (2, 0, 0) while the tag remains "Untagged". The
    // third is a new child and sits at the origin.
    EXPECT_EQ(t.child(0).localPosition(), Vec3(1, 0, 0));
    EXPECT_EQ(t.child(1).gameObject().tag(), "Untagged");
    EXPECT_EQ(t.child(1).localPosition(), Vec3(5, 0, 0));
    EXPECT_EQ(t.child(2).localPosition(), Vec3(0, 0, 0));
}

TEST_F(TemplateProjectTest, NestedTemplatesReferToTheirOwnCopy) {
    Scenario s(onContent(project.root()));
    ASSERT_TRUE(s.load("S"));

    expectSelfContained(s.find("First"));
    expectSelfContained(s.find("Second"));
    // A reference from the scene into a template nested in another. "First" holds an Inner/Part as
    // well, so the leading name has to decide which one is meant.
    EXPECT_EQ(s.component<Probe>("Watcher")->target.get(), s.find("Second/Inner/Part"));
    // Made while the scene's two instances are alive, and the next copy while this one is too, so
    // each has several wrong parts it could be bound to.
    expectSelfContained(s.engine().instantiate("Prefabs/Outer", Vec3(0, 0, 0)));
    expectSelfContained(s.engine().instantiate("Prefabs/Outer", Vec3(0, 0, 0)));
}

// ---- templates that contain themselves --------------------------------------------------------

TEST(TemplateCycleTest, ATemplateInsideItselfIsReported) {
    struct Case {
        const char* name;
        // Pairs of a path below resources, without the ".json" that the loop adds, and the text of
        // that file.
        std::vector<std::pair<const char*, const char*>> files;
        const char* looping;  ///< The file named by the report.
    };
    // In the last case Loop contains Other, and Other contains Loop two levels down. The loop
    // closes only on coming back to Loop, so that is the file the report must name, not Other.
    const Case cases[] = {
        {"as a child", {{"Prefabs/Loop", R"({ "children": [ { "template": "Prefabs/Loop" } ] })"}}, "Prefabs/Loop"},
        {"as its own root", {{"Prefabs/Loop", R"({ "template": "Prefabs/Loop" })"}}, "Prefabs/Loop"},
        {"through another",
         {{"Prefabs/Loop", R"({ "children": [ { "template": "Prefabs/Other" } ] })"},
          {"Prefabs/Other",
           R"({ "children": [ { "name": "Deeper", "children": [ { "template": "Prefabs/Loop" } ] } ] })"}},
         "Prefabs/Loop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder and library for each case, because the cases write different text to the
        // same path.
        ProjectFolder project;
        for (const auto& [path, text] : c.files) project.write(std::string("resources/") + path + ".json", text);
        Library lib(project.root());
        ContentErrors errors;

        EXPECT_EQ(lib.content.getTemplate("Prefabs/Loop", errors), nullptr);
        const std::string loopFile = project.file(std::string("resources/") + c.looping + ".json");
        // Counts the errors that both name the looping file and carry this message. There must be
        // exactly one, however the loop was entered; the full list is printed if the number
        // differs.
        int reports = 0;
        for (const auto& e : errors)
            if (e.file == loopFile && e.message.find("contains an instance of itself") != std::string::npos) ++reports;
        EXPECT_EQ(reports, 1) << engine::toString(errors);
    }
}

// Spawning its own kind at run time is how a splitting enemy works; only containing it is a loop.
TEST(TemplateCycleTest, ATemplateMayNameItselfInAField) {
    ProjectFolder project;
    project.write("resources/Prefabs/Splitter.json",
                  R"({ "components": [ { "type": "Probe", "spawn": "Prefabs/Splitter" } ] })");
    Library lib(project.root());
    ContentErrors errors;

    EXPECT_NE(lib.content.getTemplate("Prefabs/Splitter", errors), nullptr);
    // A template that came back together with a loop report would still be wrong, so the errors
    // are checked as well as the pointer.
    EXPECT_TRUE(errors.empty()) << engine::toString(errors);
}

TEST(TemplateCycleTest, InstantiatingALoopingTemplateFailsWithAReport) {
    ProjectFolder project;
    // The scene has no objects, so the count of 0 checked at the end shows that the failed call
    // left nothing half built in the world.
    project.write("scenes/S.json", R"({ "objects": [] })");
    project.write("resources/Prefabs/Loop.json", R"({ "children": [ { "template": "Prefabs/Loop" } ] })");
    Scenario s(onContent(project.root()));
    ASSERT_TRUE(s.load("S"));
    // Set up after the load and before the call whose report it has to catch.
    LogCapture log;

    EXPECT_EQ(s.engine().instantiate("Prefabs/Loop", Vec3(0, 0, 0)), nullptr);
    EXPECT_EQ(s.world().objectCount(), 0u);
    EXPECT_EQ(log.count("contains an instance of itself"), 1) << log.all();
}

}  // namespace
