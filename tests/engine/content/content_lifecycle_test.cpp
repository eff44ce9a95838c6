// Game code reads its fields in onEnable and Start: by then every value from the file, and every
// reference, even to objects built after it, has to be in place.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "tests/engine/content/project_folder.h"
#include "tests/support/probe.h"
#include "tests/support/scenario.h"

using namespace engine;
using content_tests::ProjectFolder;
using testing_support::Probe;
using testing_support::Scenario;

namespace {

/// Writes down, in onEnable, what its fields held at that moment.
class EnableWitness : public Probe {
public:
    int countAtEnable = -1;
    int buddyCountAtEnable = -1;
    GameObject* targetAtEnable = nullptr;

    void onEnable() override {
        Probe::onEnable();
        countAtEnable = count;
        targetAtEnable = target.get();
        if (Probe* b = buddy.get()) buddyCountAtEnable = b->count;
    }
    static void reflect(TypeBuilder<EnableWitness>& t) { t.base<Probe>(); }
};

// The witness comes first in each tree; what it points at is built after it.
constexpr const char* kWitnessTemplate = R"({
  "components": [ { "type": "EnableWitness", "count": 4, "buddy": "./Later", "target": "./Later" } ],
  "children": [ { "name": "Later", "components": [ { "type": "Probe", "count": 7 } ] } ] })";

constexpr const char* kScene = R"({ "objects": [
  { "name": "Root", "components": [ { "type": "EnableWitness", "count": 4, "buddy": "./Later", "target": "Other" } ],
    "children": [ { "name": "Later", "components": [ { "type": "Probe", "count": 7 } ] } ] },
  { "name": "Other" },
  { "template": "Prefabs/W", "name": "Placed", "components": [ { "type": "EnableWitness", "count": 9 } ] } ] })";

TEST(ContentLifecycleTest, FieldsAndReferencesAreSetBeforeOnEnableAndStart) {
    ProjectFolder project;
    project.write("resources/Prefabs/W.json", kWitnessTemplate);
    project.write("scenes/S.json", kScene);

    struct Case {
        const char* name;
        std::function<GameObject*(Scenario&)> make;
        int count;  ///< What the file gives the witness.
        const char* target;
    };
    const Case cases[] = {
        {"scene object", [](Scenario& s) { return s.find("Root"); }, 4, "Other"},
        {"scene instance with an override", [](Scenario& s) { return s.find("Placed"); }, 9, "Placed/Later"},
        {"copy made at run time", [](Scenario& s) { return s.engine().instantiate("Prefabs/W", Vec3(0, 0, 0)); }, 4,
         "W(Clone)/Later"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario::Options options;
        options.content = project.root();
        options.gameComponents = false;
        options.extraComponents = [](TypeRegistry& r) {
            testing_support::registerProbes(r);
            r.add<EnableWitness>("EnableWitness");
        };
        Scenario s(options);
        ASSERT_TRUE(s.load("S"));
        GameObject* root = c.make(s);
        ASSERT_NE(root, nullptr);
        auto* witness = root->getComponent<EnableWitness>();
        ASSERT_NE(witness, nullptr);

        EXPECT_EQ(witness->countAtEnable, c.count);
        EXPECT_EQ(witness->buddyCountAtEnable, 7);
        EXPECT_EQ(witness->targetAtEnable, s.find(c.target));
        ASSERT_NE(witness->targetAtEnable, nullptr);

        EXPECT_EQ(witness->countSeenAtStart, -1) << "Start waits for the next frame";
        s.step();
        EXPECT_EQ(witness->countSeenAtStart, c.count);
        EXPECT_EQ(s.component<Probe>(root->name() + "/Later")->countSeenAtStart, 7);
    }
}

// The shared fixture: a plain object and a template instance whose override replaces the count.
TEST(ContentLifecycleTest, StartSeesValuesFromTheFixtureScene) {
    Scenario::Options options;
    options.content = TEST_FIXTURES_DIR "/content";
    options.gameComponents = false;
    options.extraComponents = testing_support::registerProbes;
    Scenario s(options);
    ASSERT_TRUE(s.load("Main"));
    s.step();

    EXPECT_EQ(s.component<Probe>("Player")->countSeenAtStart, 5);
    EXPECT_EQ(s.component<Probe>("Thing A")->countSeenAtStart, 42);
}

}  // namespace
