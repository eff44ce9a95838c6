// Copies of live scene objects, built again from the scene's file: what they refer to, where they
// go, whether they start active, and objects the file never made.

#include <gtest/gtest.h>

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

class SceneCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        project.write("resources/Prefabs/Inner.json", R"({
          "components": [ { "type": "Probe", "target": "./Part" } ],
          "children": [ { "name": "Part", "components": [ { "type": "Probe" } ] } ] })");
        // Two stones of one name under the rig, so that a copy has to pick the right one by
        // position; the first is switched off in the file. A spacer before the rig, so that the
        // stones' node numbers in the file are not those of a tree of their own.
        project.write("scenes/S.json", R"({ "objects": [
          { "name": "Spacer" },
          { "name": "Rig", "position": [10, 0, 0], "children": [
            { "name": "Stone", "active": false, "position": [1, 0, 0],
              "components": [ { "type": "Probe", "count": 1, "target": "./Shard", "buddy": "./Shard",
                                "targets": ["Watcher", "Rig"] } ],
              "children": [ { "name": "Shard", "position": [0, 1, 0], "components": [ { "type": "Probe" } ] } ] },
            { "name": "Stone", "components": [ { "type": "Probe", "count": 2, "targets": ["Watcher"] } ] } ] },
          { "name": "Watcher" },
          { "template": "Prefabs/Inner", "name": "Placed" } ] })");
        ASSERT_TRUE(s.load("S"));
        rig = s.find("Rig");
        ASSERT_NE(rig, nullptr);
    }

    GameObject& stone(int i) const { return rig->transform().child(i).gameObject(); }

    static Scenario::Options options(const std::filesystem::path& content) {
        Scenario::Options o;
        o.content = content;
        o.gameComponents = false;
        o.extraComponents = testing_support::registerProbes;
        return o;
    }

    ProjectFolder project;
    Scenario s{options(project.root())};
    GameObject* rig = nullptr;
};

TEST_F(SceneCopyTest, CopyIsTheFilesObjectPlacedAndNamedAsAsked) {
    struct Case {
        int stone;
        int count;    ///< The file's value for that stone.
        bool active;  ///< What the file says of it.
    };
    for (const Case c : {Case{0, 1, false}, Case{1, 2, true}}) {
        SCOPED_TRACE(c.stone);
        GameObject& original = stone(c.stone);
        original.getComponent<Probe>()->count = 99;  // changed at run time: not carried
        GameObject* copy = s.engine().instantiateCopy(original, Vec3(3, 4, 0), 90.0f);

        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, &original);
        EXPECT_EQ(copy->name(), "Stone(Clone)");
        EXPECT_EQ(copy->transform().parent(), nullptr);
        EXPECT_EQ(copy->transform().position(), Vec3(3, 4, 0));
        EXPECT_FLOAT_EQ(copy->transform().rotation(), 90.0f);
        EXPECT_EQ(copy->activeSelf(), c.active);
        EXPECT_EQ(copy->getComponent<Probe>()->count, c.count);
        EXPECT_EQ(copy->transform().childCount(), original.transform().childCount());
    }
}

TEST_F(SceneCopyTest, ReferencesInsideReachTheCopyAndOutsideTheScene) {
    GameObject& original = stone(0);
    GameObject* copy = s.engine().instantiateCopy(original, Vec3(0, 0, 0));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->transform().childCount(), 1);
    GameObject& shard = copy->transform().child(0).gameObject();
    auto* probe = copy->getComponent<Probe>();

    EXPECT_EQ(shard.name(), "Shard");
    EXPECT_EQ(shard.transform().localPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(probe->target.get(), &shard);
    EXPECT_EQ(probe->buddy.get(), shard.getComponent<Probe>());
    ASSERT_EQ(probe->targets.size(), 2u);
    EXPECT_EQ(probe->targets[0].get(), s.find("Watcher"));
    EXPECT_EQ(probe->targets[1].get(), rig);
    // The original's own references stay on its child.
    EXPECT_EQ(original.getComponent<Probe>()->target.get(), &original.transform().child(0).gameObject());
}

TEST_F(SceneCopyTest, OutsideObjectThatIsGoneComesOutEmpty) {
    s.engine().destroy(*s.find("Watcher"));
    s.step();
    GameObject* copy = s.engine().instantiateCopy(stone(1), Vec3(0, 0, 0));

    ASSERT_NE(copy, nullptr);
    const auto& targets = copy->getComponent<Probe>()->targets;
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].get(), nullptr);
}

// A template placed in the file: its "./Part" was numbered inside the template, not the scene.
TEST_F(SceneCopyTest, CopyOfAPlacedTemplateRefersIntoItself) {
    GameObject* holder = s.find("Spacer");
    holder->transform().setPosition(Vec3(-5, 0, 0));
    GameObject* copy = s.engine().instantiateCopy(*s.find("Placed"), Vec3(1, 2, 0), 0.0f, &holder->transform());

    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Placed(Clone)");
    EXPECT_EQ(copy->transform().parent(), &holder->transform());
    EXPECT_EQ(copy->transform().position(), Vec3(1, 2, 0));
    ASSERT_EQ(copy->transform().childCount(), 1);
    EXPECT_EQ(copy->getComponent<Probe>()->target.get(), &copy->transform().child(0).gameObject());
    EXPECT_EQ(s.component<Probe>("Placed")->target.get(), s.find("Placed/Part"));
}

TEST_F(SceneCopyTest, ObjectsTheFileDidNotMakeAreNotCopied) {
    GameObject* made = s.engine().instantiate("Prefabs/Inner", Vec3(0, 0, 0));
    ASSERT_NE(made, nullptr);
    GameObject& added = s.world().createObject("Stone", &rig->transform());
    GameObject& renamed = *s.find("Placed");
    renamed.setName("Moved");
    GameObject& underRenamed = renamed.transform().child(0).gameObject();
    struct Case {
        const char* what;
        GameObject* object;
    };
    for (const Case c : {Case{"made from a template", made}, Case{"a third stone added", &added},
                         Case{"renamed", &renamed}, Case{"under a renamed one", &underRenamed},
                         Case{"a copy", s.engine().instantiateCopy(stone(0), Vec3(0, 0, 0))}}) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.object, nullptr);
        const std::size_t before = s.world().objectCount();
        EXPECT_EQ(s.engine().instantiateCopy(*c.object, Vec3(0, 0, 0)), nullptr);
        EXPECT_EQ(s.world().objectCount(), before);
    }
}

}  // namespace
