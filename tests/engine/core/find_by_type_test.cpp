// Finding components by type as the world changes under the search: what findObjectOfType and
// findObjectsOfType give (active objects only, disabled components too, derived types, in the
// objects' creation order and then the order on each object), held against a plain scan of every
// object, which is what they must always agree with.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "tests/support/scenario.h"

using namespace engine;
using testing_support::Scenario;

namespace {

// Edits small worlds and checks that the search by type returns the same components, in the same
// order, as a plain walk over the objects. Stage does the building, and expectAllAgree compares
// search and walk for a family of types declared here: shapes, an unrelated component and an
// interface. The table cases also spell out the expected labels, so a mistake shared by search and
// walk would still show. The last test replaces hand-written cases with a long run of random edits
// and compares after each one.
class Shape : public Component {
public:
    std::string label;
};
// Circle and Square are siblings, so a search for Shape has to bring components of different
// concrete types into one common order.
class Circle : public Shape {};
class Square : public Shape {};
/// Not a Shape: must never show up among them.
class Plain : public Component {
public:
    std::string label;
};
/// An interface outside the component classes, found by a cross cast as getComponent finds it.
class Glows {
public:
    virtual ~Glows() = default;
};
// Reachable as Component, Shape and Circle through its first base, and as Glows through its
// second, which no component base leads to.
class Lamp : public Circle, public Glows {};

/// Looks for its own type while it switches on: it must already be found.
class SeesItselfOnEnable : public Component {
public:
    // Starts false, so the test also fails if onEnable is not run.
    bool sawItself = false;
    void onEnable() override { sawItself = world().findObjectOfType<SeesItselfOnEnable>() == this; }
};

Scenario::Options options() {
    Scenario::Options o;
    o.content = TEST_FIXTURES_DIR "/content";
    // The component types here are added from code by type, so none has to be registered by name
    // for content files.
    o.gameComponents = false;
    return o;
}

/// What the world's search must equal: every object in creation order, active ones only, and
/// each one's components of type T in order.
template <class T>
std::vector<T*> scan(const World& world) {
    std::vector<T*> out;
    // The test is activeInHierarchy, so an active child under an inactive parent is left out.
    // Whether a component is enabled is not asked, so disabled ones are included.
    for (const auto& go : world.objects())
        if (go->activeInHierarchy())
            for (T* t : go->getComponents<T>()) out.push_back(t);
    return out;
}

// Comparing the vectors compares pointers in order, not just the set found. The single search is
// held to the front of the same scan, or to nullptr when the scan is empty.
template <class T>
void expectAgreesWithScan(const World& world, const std::string& when) {
    const std::vector<T*> expected = scan<T>(world);
    EXPECT_EQ(world.findObjectsOfType<T>(), expected) << when;
    EXPECT_EQ(world.findObjectOfType<T>(), expected.empty() ? nullptr : expected.front()) << when;
}

// Component matches whatever is attached, while Glows can only be reached by the cross cast. Lamp
// has no search of its own here and is covered through Circle, Shape and Glows.
void expectAllAgree(const World& world, const std::string& when) {
    expectAgreesWithScan<Component>(world, when);
    expectAgreesWithScan<Shape>(world, when);
    expectAgreesWithScan<Circle>(world, when);
    expectAgreesWithScan<Square>(world, when);
    expectAgreesWithScan<Plain>(world, when);
    expectAgreesWithScan<Glows>(world, when);
}

/// A world to edit, with shortcuts that label what they add.
class Stage {
public:
    Scenario s{options()};
    World& world() { return s.world(); }

    // The active flag goes into createObject itself, so an inactive object is already off when its
    // first component is added.
    GameObject& object(std::string name, GameObject* parent = nullptr, bool active = true) {
        return world().createObject(std::move(name), parent ? &parent->transform() : nullptr, active);
    }
    template <class T>
    T& add(GameObject& go, std::string label) {
        // T needs a label member, which Shape and Plain each declare. It is filled in after
        // addComponent returns, so onEnable cannot rely on it.
        T& c = go.addComponent<T>();
        c.label = std::move(label);
        return c;
    }
    /// The labels of the Shapes found, in order, separated by spaces.
    std::string shapes() {
        // Labels must not contain spaces, since the parameterized test takes the text up to the
        // first space as the first label.
        std::string out;
        for (const Shape* c : world().findObjectsOfType<Shape>()) out += (out.empty() ? "" : " ") + c->label;
        return out;
    }
    // "none" stands for a null result, so no component should carry it as its label.
    std::string firstShape() {
        const Shape* c = world().findObjectOfType<Shape>();
        return c ? c->label : "none";
    }
};

struct FindCase {
    // Used as the gtest parameter name too, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::function<void(Stage&)> build;
    const char* shapes;  ///< Labels of the Shapes found, in order.
};

// gtest finds this by argument-dependent lookup and prints the case's name; otherwise it would
// fall back to dumping the struct's bytes.
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

const FindCase kCases[] = {
    {"CreationOrderAcrossTypes",
     [](Stage& st) {
         // A Circle sits between two Squares, so results simply joined type by type would read "a
         // c b" or "b a c".
         st.add<Square>(st.object("A"), "a");
         st.add<Plain>(st.object("P"), "p");
         st.add<Circle>(st.object("B"), "b");
         st.add<Square>(st.object("C"), "c");
     },
     "a b c"},
    {"ComponentAddedToAnOlderObjectComesWithIt",
     [](Stage& st) {
         GameObject& a = st.object("A");
         // A is older than B, so its later components still come ahead of b. Ordering by when each
         // component was added would give "a1 b a2 a3".
         st.add<Circle>(a, "a1");
         st.add<Square>(st.object("B"), "b");
         st.add<Square>(a, "a2");
         st.add<Circle>(a, "a3");
     },
     "a1 a2 a3 b"},
    {"CreationOrderNotHierarchyOrder",
     [](Stage& st) {
         GameObject& a = st.object("A");
         GameObject& b = st.object("B");
         st.add<Square>(a, "a");
         st.add<Circle>(b, "b");
         // A now hangs under B, so a walk down the hierarchy would meet b first, while creation
         // order still puts a first.
         a.transform().setParent(&b.transform());
         b.transform().setParent(nullptr);
     },
     "a b"},
    {"InactiveObjectIsSkipped",
     [](Stage& st) {
         st.add<Circle>(st.object("A", nullptr, false), "a");
         st.add<Square>(st.object("B"), "b");
     },
     "b"},
    {"InactiveParentHidesItsChildren",
     [](Stage& st) {
         GameObject& p = st.object("P", nullptr, false);
         // The child itself is active; only its parent is off.
         st.add<Square>(st.object("C", &p), "c");
         st.add<Circle>(st.object("D"), "d");
     },
     "d"},
    {"ReactivatedObjectKeepsItsPlace",
     [](Stage& st) {
         GameObject& a = st.object("A");
         st.add<Square>(a, "a");
         st.add<Circle>(st.object("B"), "b");
         // An index that dropped A here and appended it again on the next line would answer "b a".
         a.setActive(false);
         a.setActive(true);
     },
     "a b"},
    {"ReparentedUnderAnInactiveObject",
     [](Stage& st) {
         GameObject& a = st.object("A");
         st.add<Square>(a, "a");
         st.add<Circle>(st.object("B"), "b");
         // A remains active itself and drops out only through its new parent, without any
         // setActive call on it.
         a.transform().setParent(&st.object("Off", nullptr, false).transform());
     },
     "b"},
    {"DisabledComponentIsFound", [](Stage& st) { st.add<Square>(st.object("A"), "a").setEnabled(false); }, "a"},
    {"DestroyedObjectIsFoundUntilTheFrameEnds",
     [](Stage& st) {
         GameObject& a = st.object("A");
         st.add<Square>(a, "a");
         st.add<Circle>(st.object("B"), "b");
         // No step follows, so the object is marked for destruction but still present when the
         // search runs.
         st.world().destroy(a);
     },
     "a b"},
    {"DestroyedObjectIsGoneAfterTheFrame",
     [](Stage& st) {
         GameObject& a = st.object("A");
         st.add<Square>(a, "a");
         // A child of the destroyed object, which has to disappear with it.
         st.add<Circle>(st.object("B", &a), "a/b");
         st.add<Circle>(st.object("C"), "c");
         st.world().destroy(a);
         st.s.step();
     },
     "c"},
    {"DestroyedComponentAloneGoes",
     [](Stage& st) {
         GameObject& a = st.object("A");
         Square& first = st.add<Square>(a, "a1");
         st.add<Circle>(a, "a2");
         // Destroys the component alone: A stays in the world, and its other component must still
         // be found.
         st.world().destroy(first);
         st.s.step();
     },
     "a2"},
    {"TypeEmptiedThenFilledAgain",
     [](Stage& st) {
         GameObject& a = st.object("A");
         st.add<Circle>(a, "a");
         st.world().destroy(a);
         st.s.step();
         EXPECT_EQ(st.shapes(), "");  // searched while no Circle exists
         st.add<Circle>(st.object("B"), "b");
     },
     "b"},
    {"SceneClearedKeptObjectsStayFirst",
     [](Stage& st) {
         st.add<Square>(st.object("Old"), "old");
         GameObject& kept = st.object("Kept");
         st.add<Circle>(st.object("KeptChild", &kept), "kept/child");
         // Keeping an object keeps its children, so "kept/child" survives the clearing. It is
         // older than "new" and so comes first.
         st.world().keepAcrossLoads(kept);
         st.world().clearScene();
         st.add<Square>(st.object("New"), "new");
     },
     "kept/child new"},
};

class FindByType : public ::testing::TestWithParam<FindCase> {};

}  // namespace

TEST_P(FindByType, FindsWhatAScanOfTheWorldFinds) {
    Stage st;
    GetParam().build(st);
    EXPECT_EQ(st.shapes(), GetParam().shapes);
    const std::string shapes = GetParam().shapes;
    // For "a1 a2 a3 b" this expects "a1". With a single label find returns npos, and substr then
    // takes the whole text.
    EXPECT_EQ(st.firstShape(), shapes.empty() ? "none" : shapes.substr(0, shapes.find(' ')));
    expectAllAgree(st.world(), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(World, FindByType, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FindByTypeOf, InterfacesAndBasesFindTheDerivedComponents) {
    Stage st;
    st.add<Square>(st.object("A"), "a");
    Lamp& lamp = st.add<Lamp>(st.object("L"), "lamp");
    // A Lamp's Glows part is a separate base, so the pointer is converted to Glows before
    // comparing.
    EXPECT_EQ(st.world().findObjectOfType<Glows>(), static_cast<Glows*>(&lamp));
    // The Square on A is older, but it is not a Circle and must be passed over.
    EXPECT_EQ(st.world().findObjectOfType<Circle>(), &lamp);
    EXPECT_EQ(st.shapes(), "a lamp");
    EXPECT_EQ(st.world().findObjectOfType<Plain>(), nullptr);
}

TEST(FindByTypeOf, AComponentIsFoundFromItsOwnOnEnable) {
    Stage st;
    // The object is active, so onEnable runs inside addComponent and the result can be read
    // without stepping a frame.
    auto& c = st.object("A").addComponent<SeesItselfOnEnable>();
    EXPECT_TRUE(c.sawItself);
}

// Random edits of every kind the world allows, each followed by a search for every type: any
// drift between the index and the objects shows as a difference from the scan.
TEST(FindByTypeOf, RandomEditsAgreeWithAScanOfTheWorld) {
    Stage st;
    // The fixed seed makes a failing edit repeatable. The standard fixes the output of mt19937,
    // and pick uses a plain remainder, so the sequence of numbers does not depend on the library.
    std::mt19937 rng(20240611);
    // Gives 0 to n - 1. n must not be 0, so callers with a list check first that it is not empty.
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    // Gives nullptr for an empty world. It may also pick an object already marked for destruction,
    // since those stay until the frame ends.
    auto anyObject = [&]() -> GameObject* {
        const auto& all = st.world().objects();
        return all.empty() ? nullptr : all[pick(all.size())].get();
    };
    int made = 0;
    for (int i = 0; i < 1500; ++i) {
        GameObject* go = anyObject();
        std::string what;
        switch (pick(10)) {
            case 0:
            case 1: {
                // About half of the new objects go under the picked one, and about a quarter start
                // inactive.
                GameObject* parent = go && pick(2) == 0 ? go : nullptr;
                st.object("O" + std::to_string(made++), parent, pick(4) != 0);
                what = "create";
                break;
            }
            case 2:
            case 3:
                if (!go) break;
                switch (pick(4)) {
                    case 0: st.add<Circle>(*go, "c"); break;
                    case 1: st.add<Square>(*go, "s"); break;
                    case 2: st.add<Lamp>(*go, "l"); break;
                    default: st.add<Plain>(*go, "p"); break;
                }
                what = "add";
                break;
            case 4:
                if (go) go->setActive(!go->activeSelf());
                what = "toggle";
                break;
            case 5:
                // The second object is picked without regard to the tree, so it can be the first
                // one itself or one of its descendants. Whatever setParent does then, search and
                // scan must still agree.
                if (GameObject* other = anyObject(); go && other)
                    go->transform().setParent(pick(3) == 0 ? nullptr : &other->transform());
                what = "reparent";
                break;
            case 6:
                if (go && !go->components().empty()) {
                    Component& c = *go->components()[pick(go->components().size())];
                    if (pick(2) == 0) c.setEnabled(!c.enabled());
                    else st.world().destroy(c);
                }
                what = "component";
                break;
            case 7:
                if (go) st.world().destroy(*go);
                what = "destroy";
                break;
            case 8:
                // Comes up about once in ten edits, so several destroyed objects and components
                // can be waiting for removal while other edits go on around them.
                st.s.step();
                what = "frame";
                break;
            default:
                // One edit in ten reaches this branch and one in eight of those clears, about 1500
                // / 80 = 19 times a run. Clearing more often would keep the world small.
                if (pick(8) == 0) {
                    if (go) st.world().keepAcrossLoads(*go);
                    st.world().clearScene();
                    what = "clear scene";
                }
                break;
        }
        expectAllAgree(st.world(), "after edit " + std::to_string(i) + " (" + what + ")");
        // Stops at the first difference, because later edits would mostly repeat it; the message
        // already names the edit that caused it.
        if (::testing::Test::HasFailure()) return;
    }
    // If the edits kept emptying the world, search and scan would agree on empty lists and the run
    // would prove little.
    EXPECT_GT(st.world().objectCount(), 10u) << "the edits must leave a world worth searching";
}
