// Animation events: once per pass of the clip, in time order, however the frames fall.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/anim/anim_fixture.h"
#include "tests/support/log_capture.h"

using engine::Animator;
using testing_support::Probe;
using testing_support::SpecialProbe;
using Calls = std::vector<std::string>;

namespace {

struct EventCase {
    const char* name;
    float dt;
    int frames;
    std::function<void(Animator&)> setup;
    Calls expected;
};

void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

// Strike/Loop is 1 s long: "say start" at 0, "add 1" at 0.3, "add 2" at 0.6, "say end" at 1.
// Strike/Once has the same events and does not loop.
const EventCase kEventCases[] = {
    {"FrameByFrameEachFiresInItsFrame", 0.1f, 11, nullptr, {"say start", "add 1", "add 2", "say end", "say start"}},
    // 0.4 s a frame: the third covers 0.8 to 1.2.
    {"AFrameOverTheLoopEndFiresTheEndThenTheNextStart",
     0.25f,
     3,
     [](Animator& a) { a.speed = 1.6f; },
     {"say start", "add 1", "add 2", "say end", "say start"}},
    {"AFrameOverSeveralPassesFiresEachPassOnce",
     0.25f,
     1,
     [](Animator& a) { a.speed = 10.0f; },
     {"say start", "add 1", "add 2", "say end", "say start", "add 1", "add 2", "say end", "say start", "add 1"}},
    {"PlayingBackwardsFiresInReverse",
     0.25f,
     3,
     [](Animator& a) {
         a.speed = -1.0f;
         a.play("Loop", 1.0f);
     },
     {"say end", "add 2", "add 1"}},
    {"ClipThatEndsFiresOnlyOnce",
     0.25f,
     12,
     [](Animator& a) { a.play("Once"); },
     {"say start", "add 1", "add 2", "say end"}},
    // Cut leaves for Loop halfway through Strike/Once; one frame covers all of it.
    {"AnExitTimeInsideTheFrameEndsTheEventsThere",
     0.25f,
     2,
     [](Animator& a) {
         a.play("Cut");
         a.speed = 4.0f;
     },
     {"say start", "add 1", "say start", "add 1", "add 2", "say end"}},
    {"SpeedZeroFiresNothing", 0.25f, 4, [](Animator& a) { a.speed = 0.0f; }, {}},
};

class EventTest : public ::testing::TestWithParam<EventCase> {};

}  // namespace

TEST_P(EventTest, FiresOncePerPassInTimeOrder) {
    const EventCase& c = GetParam();
    anim_tests::AnimScenario s(c.dt);
    engine::GameObject* striker = s.engine().instantiate("Prefabs/Striker", {0, 0, 0});
    ASSERT_NE(striker, nullptr);
    auto* a = striker->getComponent<Animator>();
    if (c.setup) c.setup(*a);
    s.step(c.frames);
    EXPECT_EQ(striker->getComponent<Probe>()->received, c.expected);
    // Every component with the method hears the event, not just the first.
    EXPECT_EQ(striker->getComponent<SpecialProbe>()->received, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Frames, EventTest, ::testing::ValuesIn(kEventCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EventTest, StartsTheSequenceItNamesWithItsArgument) {
    anim_tests::AnimScenario s(0.05f);
    engine::GameObject* striker = s.engine().instantiate("Prefabs/Striker", {0, 0, 0});
    ASSERT_NE(striker, nullptr);
    striker->getComponent<Animator>()->play("Seq");  // "waitThenSay" with 0.2 at 0.1 s
    auto* probe = striker->getComponent<Probe>();
    s.step(1);
    EXPECT_FALSE(probe->isSequenceRunning("waitThenSay"));
    s.step(1);
    EXPECT_TRUE(probe->isSequenceRunning("waitThenSay"));
    s.step(3);
    EXPECT_TRUE(probe->received.empty()) << "the sequence did not wait the 0.2 s the event gave it";
    s.step(2);
    EXPECT_EQ(probe->received, Calls{"waited"});
}

TEST(EventTest, NoReceiverIsLoggedOnceNamingClipTimeAndMethod) {
    testing_support::LogCapture log;
    anim_tests::AnimScenario s(0.05f);
    engine::GameObject* striker = s.engine().instantiate("Prefabs/Striker", {0, 0, 0});
    ASSERT_NE(striker, nullptr);
    striker->getComponent<Animator>()->play("Missing");  // 0.2 s loop, "noSuchMethod" at 0.1 s
    s.step(20);                                          // five passes
    ASSERT_EQ(log.count("noSuchMethod"), 1) << log.all();
    EXPECT_EQ(log.count("'Strike/Missing'"), 1) << log.all();
    EXPECT_EQ(log.count("at 0.1 s"), 1) << log.all();
}

namespace {

// Switches its animator to "Once" when an event calls it.
class Switcher : public engine::Component {
public:
    void jump() { gameObject().getComponent<Animator>()->play("Once"); }
    static void reflect(engine::TypeBuilder<Switcher>& t) { t.method("jump", &Switcher::jump); }
};

}  // namespace

TEST(EventTest, AnEventThatChangesTheStateEndsTheOldClipsEvents) {
    anim_tests::AnimScenario s(0.25f, [](engine::TypeRegistry& r) { r.add<Switcher>("Switcher"); });
    engine::GameObject& go = s.world().createObject("Switching");
    auto& a = go.addComponent<Animator>();
    auto& probe = go.addComponent<Probe>();
    go.addComponent<Switcher>();
    a.setController("Strike/Strike");
    a.play("Switch");  // "jump" at 0, then "say late" at 0.5
    a.speed = 4.0f;    // one frame covers the whole clip
    s.step();
    EXPECT_TRUE(a.isInState("Once"));
    EXPECT_TRUE(probe.received.empty()) << "the clip that was left went on firing";
    s.step();
    EXPECT_EQ(probe.received, (Calls{"say start", "add 1", "add 2", "say end"}));
}
