// The world's notes of what moved, which the physics reads to sync only what changed: each write
// of a pose, a parent or a layer is noted once, a noted subtree stands for everything in it, and
// freed objects drop out.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "tests/support/scenario.h"

using namespace engine;
using testing_support::Scenario;

namespace {

Scenario::Options options() {
    Scenario::Options o;
    o.content = TEST_FIXTURES_DIR "/content";
    o.gameComponents = false;
    return o;
}

/// A with a child B (and B's child C), and D on its own; notes are taken once after building.
struct Tree {
    Scenario s{options()};
    GameObject& a = s.world().createObject("A");
    GameObject& b = s.world().createObject("B", &a.transform());
    GameObject& c = s.world().createObject("C", &b.transform());
    GameObject& d = s.world().createObject("D");
    Tree() { s.world().takeChangedRoots(); }

    /// The names of the noted roots, in order, separated by spaces.
    std::string roots() {
        std::string out;
        for (const Transform* t : s.world().takeChangedRoots())
            out += (out.empty() ? "" : " ") + t->gameObject().name();
        return out;
    }
};

struct NoteCase {
    const char* name;
    std::function<void(Tree&)> change;
    const char* roots;
};

void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }

const NoteCase kCases[] = {
    {"NothingChanged", [](Tree&) {}, ""},
    {"EachKindOfWrite",
     [](Tree& t) {
         t.a.transform().setLocalPosition({1, 0, 0});
         t.d.transform().setRotation(10);
     },
     "A D"},
    {"ScaleAndLocalRotation",
     [](Tree& t) {
         t.c.transform().setLocalScale({2, 2, 1});
         t.d.transform().setLocalRotation(5);
     },
     "C D"},
    {"InTheOrderFirstNoted",
     [](Tree& t) {
         t.d.transform().setPosition({1, 0, 0});
         t.a.transform().setPosition({1, 0, 0});
         t.d.transform().setPosition({2, 0, 0});
     },
     "D A"},
    {"AParentStandsForItsSubtree",
     [](Tree& t) {
         t.c.transform().setPosition({1, 0, 0});
         t.a.transform().setPosition({1, 0, 0});
         t.b.transform().translate({1, 0, 0});
     },
     "A"},
    {"Reparented", [](Tree& t) { t.c.transform().setParent(&t.d.transform()); }, "C"},
    {"MovedUnderANotedParent",
     [](Tree& t) {
         t.d.transform().setPosition({1, 0, 0});
         t.c.transform().setParent(&t.d.transform());
     },
     "D"},
    {"LayerChanged", [](Tree& t) { t.b.setLayer(3); }, "B"},
    {"SameLayerAgainIsNoChange", [](Tree& t) { t.b.setLayer(t.b.layer()); }, ""},
    {"SiblingOrderIsNoMove", [](Tree& t) { t.b.transform().setSiblingIndex(0); }, ""},
    {"FreedObjectsDropOut",
     [](Tree& t) {
         t.c.transform().setPosition({1, 0, 0});
         t.d.transform().setPosition({1, 0, 0});
         t.s.world().destroy(t.b);
         t.s.step();
     },
     "D"},
};

class NotedChanges : public ::testing::TestWithParam<NoteCase> {};

}  // namespace

TEST_P(NotedChanges, AreTakenOncePerSubtree) {
    Tree t;
    GetParam().change(t);
    EXPECT_EQ(t.roots(), GetParam().roots);
    EXPECT_EQ(t.roots(), "") << "taking forgets them";
    t.d.transform().setPosition({7, 0, 0});
    EXPECT_EQ(t.roots(), "D") << "and notes again after the take";
}

INSTANTIATE_TEST_SUITE_P(World, NotedChanges, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
