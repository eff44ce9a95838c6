// Sequences and delayed calls: when they resume, what ends them, and how a fault in one stays in it.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "tests/support/log_capture.h"
#include "tests/support/probe.h"
#include "tests/support/scenario.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::Probe;
using testing_support::Scenario;

namespace {

/// Frames past which a wait that has not resumed counts as frozen (two seconds at 60 fps).
constexpr int kHorizon = 120;
// Negative, so it can't be mistaken for a frame count, where 0 already means "in the same frame".
constexpr int kNever = -1;

/// Counts the sequence frames that went away: finished, stopped, or torn down with their owner.
struct Guard {
    // Keeps a reference, so the counter has to outlive the sequence frame that holds the guard.
    explicit Guard(int& released) : released(released) {}
    // A copy would count the same frame twice when both were destroyed.
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() { ++released; }
    int& released;
};

/// A behaviour that writes what happens to it into `log`, stamped with the frame ("hit@3").
class Actor : public Component {
public:
    std::vector<std::string> log;
    bool tracePhases = false;
    std::function<void(Actor&)> onUpdate;  ///< For work that has to happen inside a frame.
    int* hits = nullptr;                   ///< Outside the Actor, so it can be read once the Actor is gone.
    // Makes the actor ask for a delayed call while it is being destroyed, a call that must not
    // come through.
    bool invokeOnDestroy = false;
    // Lets a plain function pointer that receives just the actor stop the actor's own sequence by
    // id.
    SequenceId self = 0;

    void note(const std::string& what) { log.push_back(what + "@" + std::to_string(time().frameCount())); }
    void update() override {
        // Noted before the hook runs, so "update" stands ahead of anything a sequence started in
        // the hook writes.
        if (tracePhases) note("update");
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override {
        if (tracePhases) note("late");
    }
    void onDestroy() override {
        if (invokeOnDestroy) invoke("hit", 0.0f);
    }
    void hit() {
        // Counts apart from the log, which goes away with the actor.
        if (hits) ++*hits;
        note("hit");
    }
    void other() { note("other"); }

    // Delayed calls name their method by string; these are the two names the tests pass to
    // invoke().
    static void reflect(TypeBuilder<Actor>& t) { t.method("hit", &Actor::hit).method("other", &Actor::other); }
};

Scenario::Options fixture() {
    Scenario::Options o;
    o.content = TEST_FIXTURES_DIR "/content";
    o.gameComponents = false;
    o.extraComponents = [](TypeRegistry& r) {
        testing_support::registerProbes(r);
        r.add<Actor>("Actor");
    };
    return o;
}

// ---- sequences used by the tests ---------------------------------------------------------------

Sequence marks(bool& ran) {
    // Set ahead of the wait, so the flag shows whether the body was entered at all, not whether it
    // was resumed.
    ran = true;
    co_await nextFrame();
}

// The wait is taken by value and so lives in the coroutine's frame. `done` is a reference and must
// outlive the sequence.
Sequence waitOnce(WaitAwaiter wait, bool& done) {
    co_await wait;
    done = true;
}

// Ticks once when started and once per resumed frame, so n frames after the start the count is n +
// 1. It has no end of its own: the guard goes off only when the frame is destroyed from outside.
Sequence tickForever(int& ticks, int& released) {
    Guard guard(released);
    for (;;) {
        ++ticks;
        co_await nextFrame();
    }
}

// The inner sequence has its own guard on the same counter, so tearing down the pair adds two to
// `released`. A count of one would mean that half the chain was left behind.
Sequence tickNested(int& ticks, int& released) {
    Guard guard(released);
    co_await tickForever(ticks, released);
}

Sequence noWaits(Actor& a) {
    a.note("instant");
    // Without a co_await, this is what makes the function a coroutine.
    co_return;
}

// The guard is created before the first note, so `released` rises only once the last note is
// written and the frame goes.
Sequence inner(Actor& a, int& released) {
    Guard guard(released);
    a.note("inner begins");
    co_await nextFrame();
    a.note("inner ends");
}

// Awaits one sequence that ends without waiting and then one that waits a frame, to cover both
// ways a caller can go on.
Sequence outer(Actor& a, int& released) {
    a.note("outer begins");
    co_await noWaits(a);
    co_await inner(a, released);
    a.note("outer ends");
}

// Started in frame 2, this writes its last note in frame 5: the second endOfFrame() and the
// nextFrame() after it each cost a frame, while the first endOfFrame() resumes in the frame it was
// asked in.
Sequence phases(Actor& a) {
    a.note("begins");
    co_await nextFrame();
    a.note("next frame");
    co_await endOfFrame();
    a.note("end of frame");
    co_await endOfFrame();  // from within the end of a frame: the end of the next one
    a.note("end of next frame");
    co_await nextFrame();
    a.note("next frame again");
}

// ---- fixture ---------------------------------------------------------------------------------

class SequenceTest : public ::testing::Test {
protected:
    // Frame 1 is therefore over before a test body begins: what a test does outside step() is
    // stamped "@1", and its first own step is frame 2.
    void SetUp() override { s.step(); }  // one frame in: the actor has started

    // Counts across all owners. A caller and the sequence it awaits count as one, which is why the
    // owner tests expect 1 for a nested pair.
    std::size_t running() { return s.engine().scheduler().runningCount(); }

    // Declared before the scenario: the scenario's teardown still releases guards and may log.
    LogCapture logs;
    // Guards write here during teardown, after the test body's locals are gone, so sequences that
    // may outlive the body must count their releases in a member like this.
    int released = 0;
    int steadyReleased = 0;  // for a bystander sequence
    int ticks = 0;
    Scenario s{fixture()};
    // These references are initialised from `s`, so they have to stay below it. The hero is a
    // child of the holder, which lets tests switch it off through its parent.
    GameObject& holder = s.world().createObject("Holder");
    GameObject& hero = s.world().createObject("Hero", &holder.transform());
    Actor& actor = hero.addComponent<Actor>();
};

}  // namespace

// ---- starting and waiting ----------------------------------------------------------------------

TEST_F(SequenceTest, StartRunsAtOnceUpToTheFirstWait) {
    const SequenceId id = actor.startSequence(outer(actor, released), "outer");
    // Zero is the id returned for a refused start.
    EXPECT_NE(id, 0u);
    // The nested sequences ran at once too: the one without waits to its end, the other to its wait.
    EXPECT_EQ(actor.log, (std::vector<std::string>{"outer begins@1", "instant@1", "inner begins@1"}));
    EXPECT_TRUE(actor.isSequenceRunning("outer"));

    s.step();
    // The caller goes on in the frame the nested sequence ends.
    EXPECT_EQ(actor.log, (std::vector<std::string>{"outer begins@1", "instant@1", "inner begins@1", "inner ends@2",
                                                   "outer ends@2"}));
    EXPECT_FALSE(actor.isSequenceRunning("outer"));
    EXPECT_EQ(released, 1);
    EXPECT_EQ(running(), 0u);
}

namespace {

struct WaitCase {
    const char* name;
    // A factory rather than a stored wait, so the wait is made at the moment the sequence starts.
    WaitAwaiter (*wait)();
    float timeScale;
    int frames;  ///< Frames after the one it started in until it resumes, or kNever.
    friend void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }
};

class SequenceWaits : public SequenceTest, public ::testing::WithParamInterface<WaitCase> {};

}  // namespace

// The sequence starts in frame 2, and the steps after that frame are counted until `done` is set.
// A wait that ends within frame 2 gives 0.
TEST_P(SequenceWaits, ResumeWhenTheirWaitIsOver) {
    const WaitCase& c = GetParam();
    s.time().setTimeScale(c.timeScale);
    // doneAtStart begins as true, so the check below also fails if the hook never ran.
    bool done = false, doneAtStart = true;
    // Started from Update, as game code does, ahead of the frame's own pass over the sequences.
    actor.onUpdate = [&](Actor& a) {
        // The hook runs each frame; without this test a new sequence would start in every one of
        // them.
        if (a.time().frameCount() != 2) return;
        a.startSequence(waitOnce(c.wait(), done));
        // Read straight after the start, still inside Update: even a wait whose condition already
        // holds must not finish within the call.
        doneAtStart = done;
    };
    s.step();
    EXPECT_FALSE(doneAtStart);
    int frames = 0;
    // The limit ends the loop for paused waits. At double speed a frame adds 2/60 s, so half a
    // second takes 15 frames; at scale 0 the loop runs all 120 and the result becomes kNever.
    while (!done && frames < kHorizon) {
        s.step();
        ++frames;
    }
    EXPECT_EQ(done ? frames : kNever, c.frames);
}

// Half a second is 30 frames at the harness's 60 fps.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SequenceWaits,
    ::testing::Values(WaitCase{"nextFrame", [] { return nextFrame(); }, 1.0f, 1},
                      WaitCase{"nextFramePaused", [] { return nextFrame(); }, 0.0f, 1},
                      WaitCase{"seconds", [] { return seconds(0.5f); }, 1.0f, 30},
                      WaitCase{"secondsAtDoubleSpeed", [] { return seconds(0.5f); }, 2.0f, 15},
                      WaitCase{"secondsPaused", [] { return seconds(0.5f); }, 0.0f, kNever},
                      WaitCase{"zeroSecondsIsAFrame", [] { return seconds(0.0f); }, 1.0f, 1},
                      WaitCase{"realSeconds", [] { return realSeconds(0.5f); }, 1.0f, 30},
                      WaitCase{"realSecondsAtDoubleSpeed", [] { return realSeconds(0.5f); }, 2.0f, 30},
                      WaitCase{"realSecondsPaused", [] { return realSeconds(0.5f); }, 0.0f, 30},
                      WaitCase{"endOfFrameIsThisFrame", [] { return endOfFrame(); }, 1.0f, 0},
                      WaitCase{"untilAlreadyTrue", [] { return until([] { return true; }); }, 1.0f, 1}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return info.param.name; });

TEST_F(SequenceTest, WaitsResumeInTheirPlaceInTheFrame) {
    // The "update" and "late" notes bracket each frame, so the place of a resumed step can be read
    // from its neighbours in the log.
    actor.tracePhases = true;
    actor.onUpdate = [](Actor& a) {
        if (a.time().frameCount() == 2) a.startSequence(phases(a));
    };
    s.step(4);
    // Sequences run after Update and before LateUpdate; end-of-frame waits after LateUpdate.
    EXPECT_EQ(actor.log, (std::vector<std::string>{"update@2", "begins@2", "late@2",                        //
                                                   "update@3", "next frame@3", "late@3", "end of frame@3",  //
                                                   "update@4", "late@4", "end of next frame@4",             //
                                                   "update@5", "next frame again@5", "late@5"}));
}

// The condition counts its own calls, which shows both a test made too early and one made after
// the wait has ended.
TEST_F(SequenceTest, UntilTestsItsConditionOncePerFrameFromTheNextFrame) {
    int tests = 0;
    bool open = false, passed = false;
    actor.onUpdate = [&](Actor& a) {
        if (a.time().frameCount() != 2) return;
        a.startSequence(waitOnce(until([&] {
                                     ++tests;
                                     return open;
                                 }),
                                 passed));
    };
    s.step();  // started in this frame's Update, ahead of the frame's sequences: still not tested
    EXPECT_EQ(tests, 0);
    // Frames 3, 4 and 5 test the closed condition once each.
    s.step(3);
    EXPECT_EQ(tests, 3);
    EXPECT_FALSE(passed);
    open = true;
    s.step();
    EXPECT_TRUE(passed);
    // Frame 6 made the fourth test and passed. Two more frames must add none.
    s.step(2);
    EXPECT_EQ(tests, 4);
}

// ---- stopping ----------------------------------------------------------------------------------

namespace {

struct StopCase {
    const char* name;
    // `ids` holds the four sequences in the order they were started, the same order as `ends`.
    void (*stop)(Actor& actor, const std::vector<SequenceId>& ids);
    std::array<bool, 4> ends;  ///< The actor's walk, its second walk, its jump, and the rival's walk.
    friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
};

class SequenceStops : public SequenceTest, public ::testing::WithParamInterface<StopCase> {};

}  // namespace

// Two sequences share a name on one actor and another actor uses that name too, so a stop that
// reaches too far or not far enough shows up in the counts.
TEST_P(SequenceStops, EndExactlyTheSequencesAskedFor) {
    const StopCase& c = GetParam();
    Actor& rival = s.world().createObject("Rival").addComponent<Actor>();
    std::array<int, 4> counts{};
    // Elements of a braced list are evaluated left to right, so the ids follow the order of the
    // starts.
    const std::vector<SequenceId> ids = {
        actor.startSequence(tickForever(counts[0], released), "walk"),
        actor.startSequence(tickForever(counts[1], released), "walk"),
        actor.startSequence(tickForever(counts[2], released), "jump"),
        rival.startSequence(tickForever(counts[3], released), "walk"),
    };
    // Called between frames, when all four sequences are suspended at a wait.
    c.stop(actor, ids);
    int ended = 0;
    for (bool e : c.ends) ended += e;
    EXPECT_EQ(released, ended) << "the frames of stopped sequences go at once";

    // Taken after the stop, so a sequence that lives must gain exactly two in the next two frames
    // and a stopped one nothing.
    const std::array<int, 4> before = counts;
    s.step(2);
    for (std::size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(counts[i], before[i] + (c.ends[i] ? 0 : 2)) << i;
    // A name counts as running while at least one sequence bears it: stopping ids[1] leaves the
    // first walk, so "walk" still runs.
    EXPECT_EQ(actor.isSequenceRunning("walk"), !(c.ends[0] && c.ends[1]));
    EXPECT_EQ(actor.isSequenceRunning("jump"), !c.ends[2]);
    EXPECT_EQ(rival.isSequenceRunning("walk"), !c.ends[3]);
    EXPECT_EQ(running(), 4u - static_cast<std::size_t>(ended));
}

// The two unknown cases show that a stop which matches nothing leaves all four running.
INSTANTIATE_TEST_SUITE_P(
    Ways, SequenceStops,
    ::testing::Values(StopCase{"byName",
                               [](Actor& a, const std::vector<SequenceId>&) { a.stopSequence("walk"); },
                               {true, true, false, false}},
                      StopCase{"byId",
                               [](Actor& a, const std::vector<SequenceId>& ids) { a.stopSequence(ids[1]); },
                               {false, true, false, false}},
                      StopCase{"all",
                               [](Actor& a, const std::vector<SequenceId>&) { a.stopAllSequences(); },
                               {true, true, true, false}},
                      StopCase{"unknownName",
                               [](Actor& a, const std::vector<SequenceId>&) { a.stopSequence("run"); },
                               {false, false, false, false}},
                      StopCase{"unknownId",
                               [](Actor& a, const std::vector<SequenceId>& ids) { a.stopSequence(ids.back() + 100); },
                               {false, false, false, false}}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

namespace {

struct SelfStopCase {
    const char* name;
    void (*stop)(Actor& actor);
    bool inCondition;  ///< Stops from inside its own until() condition rather than from its body.
    friend void PrintTo(const SelfStopCase& c, std::ostream* os) { *os << c.name; }
};

// The stop comes from code that the sequence itself is running, so its frame can't be destroyed on
// the spot.
Sequence stopsItself(Actor& a, int& released, void (*stop)(Actor&), bool inCondition) {
    Guard guard(released);
    // A start runs the body up to this wait before startSequence() returns. Without it, the stop
    // by id would read actor.self before the id was stored.
    co_await nextFrame();
    if (inCondition) {
        co_await until([actor = &a, stop] {
            stop(*actor);
            // The condition holds, but the sequence was stopped while testing it, so the body must
            // not go on.
            return true;
        });
    } else {
        stop(a);
        a.note("after stop");  // still runs: the stop takes effect at the next wait
    }
    // A sequence that stopped itself in its body ends here; the note below must not appear.
    co_await nextFrame();
    a.note("after wait");
}

class SequenceStopsItself : public SequenceTest, public ::testing::WithParamInterface<SelfStopCase> {};

}  // namespace

TEST_P(SequenceStopsItself, EndsAtItsNextWait) {
    const SelfStopCase& c = GetParam();
    actor.self = actor.startSequence(stopsItself(actor, released, c.stop, c.inCondition), "self");
    // Frame 2 is the first resume and the other frames give "after wait" time to appear if the
    // stop had no effect.
    s.step(3);
    // A stop made inside the condition leaves no note at all, because the body is not resumed.
    EXPECT_EQ(actor.log, c.inCondition ? std::vector<std::string>{} : std::vector<std::string>{"after stop@2"});
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(actor.isSequenceRunning("self"));
    EXPECT_EQ(running(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SequenceStopsItself,
    ::testing::Values(SelfStopCase{"byName", [](Actor& a) { a.stopSequence("self"); }, false},
                      SelfStopCase{"byId", [](Actor& a) { a.stopSequence(a.self); }, false},
                      SelfStopCase{"all", [](Actor& a) { a.stopAllSequences(); }, false},
                      SelfStopCase{"deactivatingItsObject", [](Actor& a) { a.gameObject().setActive(false); }, false},
                      SelfStopCase{"byNameInCondition", [](Actor& a) { a.stopSequence("self"); }, true},
                      SelfStopCase{"deactivatingInCondition", [](Actor& a) { a.gameObject().setActive(false); }, true}),
    [](const ::testing::TestParamInfo<SelfStopCase>& info) { return info.param.name; });

// ---- the owner ---------------------------------------------------------------------------------

namespace {

struct OwnerCase {
    const char* name;
    // May take away the actor and its objects, so the test reads only counters and the scheduler
    // afterwards.
    void (*act)(Scenario& s, GameObject& holder, Actor& actor);
    bool ends;
    bool atOnce;  ///< Ends during the call rather than at the end of the frame.
    friend void PrintTo(const OwnerCase& c, std::ostream* os) { *os << c.name; }
};

class SequenceOwner : public SequenceTest, public ::testing::WithParamInterface<OwnerCase> {};

}  // namespace

// Switching off or destroying the owner ends its sequences, while disabling just the component
// does not.
TEST_P(SequenceOwner, DecidesHowLongItsSequencesLive) {
    const OwnerCase& c = GetParam();
    // Nested, so that the frames of both the caller and the callee must go.
    actor.startSequence(tickNested(ticks, released), "tick");
    s.step();
    c.act(s, holder, actor);
    // Two, for the caller's guard and the callee's. Where the end is put off, both frames must
    // still be there.
    EXPECT_EQ(released, c.ends && c.atOnce ? 2 : 0);
    // Lets a postponed destruction finish. The tick count is sampled only after this, since the
    // sequence may still tick in that last frame.
    s.step();
    const int seen = ticks;
    s.step(3);
    EXPECT_EQ(ticks, c.ends ? seen : seen + 3);
    EXPECT_EQ(released, c.ends ? 2 : 0);
    EXPECT_EQ(running(), c.ends ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SequenceOwner,
    ::testing::Values(
        OwnerCase{"deactivatingItsObject", [](Scenario&, GameObject&, Actor& a) { a.gameObject().setActive(false); },
                  true, true},
        OwnerCase{"deactivatingAParent", [](Scenario&, GameObject& holder, Actor&) { holder.setActive(false); }, true,
                  true},
        OwnerCase{"destroyingItsObject", [](Scenario& s, GameObject&, Actor& a) { s.engine().destroy(a.gameObject()); },
                  true, false},
        OwnerCase{"destroyingTheComponent", [](Scenario& s, GameObject&, Actor& a) { s.engine().destroy(a); }, true,
                  false},
        OwnerCase{"loadingAnotherScene", [](Scenario& s, GameObject&, Actor&) { s.load("Empty"); }, true, true},
        OwnerCase{"disablingTheComponent", [](Scenario&, GameObject&, Actor& a) { a.setEnabled(false); }, false,
                  false}),
    [](const ::testing::TestParamInfo<OwnerCase>& info) { return info.param.name; });

TEST_F(SequenceTest, StartingOnAnInactiveObjectIsRefused) {
    // Inactive by its own flag from the start, whereas the hero is inactive only through its
    // parent; both kinds must be refused.
    Actor& loner = s.world().createObject("Loner", nullptr, false).addComponent<Actor>();
    holder.setActive(false);  // the hero's own flag stays on; its parent's is off
    for (Actor* a : {&actor, &loner}) {
        bool ran = false;
        EXPECT_EQ(a->startSequence(marks(ran), "wake"), 0u) << a->gameObject().name();
        // Refusing means the body isn't entered, not that it is started and then stopped.
        EXPECT_FALSE(ran) << a->gameObject().name();
    }
    EXPECT_EQ(logs.count("was not started"), 1) << logs.all();  // once per type and sequence name

    // Both owners become active again, so a start that had been queued instead of dropped would
    // show up now.
    holder.setActive(true);
    loner.gameObject().setActive(true);
    s.step(2);
    EXPECT_EQ(running(), 0u) << "a refused sequence does not start later";
}

namespace {

struct NamedCase {
    const char* name;
    const char* sequence;
    Arg arg;
    bool starts;
    friend void PrintTo(const NamedCase& c, std::ostream* os) { *os << c.name; }
};

class SequenceByName : public SequenceTest, public ::testing::WithParamInterface<NamedCase> {};

}  // namespace

// No frame is run: an accepted sequence is already at its first wait when startSequence() returns,
// so the checks follow directly.
TEST_P(SequenceByName, StartsOnlyRegisteredSequences) {
    const NamedCase& c = GetParam();
    Probe& probe = hero.addComponent<Probe>();
    const SequenceId id = probe.startSequence(c.sequence, c.arg);
    EXPECT_EQ(id != 0, c.starts);
    EXPECT_EQ(probe.isSequenceRunning(c.sequence), c.starts);
    EXPECT_EQ(running(), c.starts ? 1u : 0u);
    EXPECT_TRUE(probe.received.empty()) << "a method of that name must not be called";
}

// An integer is accepted where "waitThenSay" also takes a float, but text is not. "ping" is a
// method of Probe, and the name of a method must not start anything.
INSTANTIATE_TEST_SUITE_P(Cases, SequenceByName,
                         ::testing::Values(NamedCase{"registered", "ticking", {}, true},
                                           NamedCase{"withArgument", "waitThenSay", 0.5f, true},
                                           NamedCase{"withConvertedArgument", "waitThenSay", 1, true},
                                           NamedCase{"withWrongArgument", "waitThenSay", std::string("soon"), false},
                                           NamedCase{"unknown", "sprint", {}, false},
                                           NamedCase{"aMethodIsNotASequence", "ping", {}, false}),
                         [](const ::testing::TestParamInfo<NamedCase>& info) { return info.param.name; });

// ---- faults ------------------------------------------------------------------------------------

namespace {

// Throw and EmptyRef differ in what goes wrong; the other three differ in where it does.
enum class Fault { Throw, EmptyRef, BeforeFirstWait, InNested, InCondition };

void fail(Fault f) {
    if (f == Fault::EmptyRef) {
        Ref<Probe> nobody;
        // The call through an empty reference is itself expected to throw. If it returned, "boom"
        // below would be thrown instead and the message check would fail.
        nobody->ping();
    }
    throw std::runtime_error("boom");
}

// Waits first, so the exception comes up while the caller is suspended on this sequence and has to
// reach it from there.
Sequence throwsLater() {
    co_await nextFrame();
    fail(Fault::Throw);
}

Sequence risky(Actor& a, int& released, Fault f) {
    Guard guard(released);
    // Thrown while startSequence() is still running, so the fault must be held there and not reach
    // the code that started it.
    if (f == Fault::BeforeFirstWait) fail(f);
    co_await nextFrame();
    switch (f) {
        case Fault::InNested: co_await throwsLater(); break;
        case Fault::InCondition:
            co_await until([f] {
                fail(f);
                return true;
            });
            break;
        // Reached for Throw and EmptyRef; BeforeFirstWait has already left the function above.
        default: fail(f);
    }
    a.note("carried on");
}

struct FaultCase {
    const char* name;
    Fault fault;
    // Text that the single logged line must contain.
    const char* message;
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class SequenceFault : public SequenceTest, public ::testing::WithParamInterface<FaultCase> {};

}  // namespace

// A healthy sequence on the same actor runs beside the faulty one to show that the fault doesn't
// spread to it.
TEST_P(SequenceFault, EndsOnlyThatSequenceAndLogsOneLine) {
    const FaultCase& c = GetParam();
    actor.startSequence(tickForever(ticks, steadyReleased), "steady");
    actor.startSequence(risky(actor, released, c.fault), "risky");
    // Enough for the slowest cases: the nested sequence begins in frame 2 and throws in frame 3,
    // and the condition is first tested in frame 3.
    s.step(4);

    EXPECT_TRUE(actor.log.empty()) << "the faulty sequence went on";
    EXPECT_FALSE(actor.isSequenceRunning("risky"));
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(actor.isSequenceRunning("steady"));
    EXPECT_EQ(ticks, 5);  // at its start and in each of the four frames
    EXPECT_EQ(steadyReleased, 0);

    // Exactly one line for the whole run, so the sequence name and the message checked below have
    // to be in the same line.
    ASSERT_EQ(logs.lines().size(), 1u) << logs.all();
    EXPECT_EQ(logs.lines()[0].level, log::Level::Error);
    EXPECT_EQ(logs.count("risky"), 1) << logs.all();
    EXPECT_EQ(logs.count(c.message), 1) << logs.all();
}

INSTANTIATE_TEST_SUITE_P(Kinds, SequenceFault,
                         ::testing::Values(FaultCase{"exception", Fault::Throw, "boom"},
                                           FaultCase{"emptyReference", Fault::EmptyRef, "empty reference"},
                                           FaultCase{"beforeTheFirstWait", Fault::BeforeFirstWait, "boom"},
                                           FaultCase{"inANestedSequence", Fault::InNested, "boom"},
                                           FaultCase{"inAnUntilCondition", Fault::InCondition, "boom"}),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// ---- delayed calls -----------------------------------------------------------------------------

namespace {

struct InvokeCase {
    const char* name;
    float delay;
    float timeScale;
    int frames;  ///< Frames after the one it was asked in, or kNever.
    friend void PrintTo(const InvokeCase& c, std::ostream* os) { *os << c.name; }
};

class SequenceInvoke : public SequenceTest, public ::testing::WithParamInterface<InvokeCase> {};

}  // namespace

TEST_P(SequenceInvoke, ComesAfterItsDelayInScaledTime) {
    const InvokeCase& c = GetParam();
    int hits = 0;
    actor.hits = &hits;
    s.time().setTimeScale(c.timeScale);
    bool asked = false;
    actor.onUpdate = [&](Actor& a) {
        // The flag keeps this to one call; asking again each frame would leave calls pending and
        // spoil the count.
        if (!asked) a.invoke("hit", c.delay);
        asked = true;
    };
    s.step();  // asked in this frame's Update; even with no delay it is not called in this frame
    EXPECT_TRUE(actor.isInvoking("hit"));
    EXPECT_EQ(hits, 0);

    int frames = 0;
    // Ends at the first hit or at the limit. A call delayed by half a second in scaled time takes
    // 30 frames at normal speed and 15 at double speed.
    while (hits == 0 && frames < kHorizon) {
        s.step();
        ++frames;
    }
    EXPECT_EQ(hits ? frames : kNever, c.frames);
    // Two frames more, to catch a call that repeats.
    s.step(2);
    EXPECT_EQ(hits, c.frames == kNever ? 0 : 1) << "called once";
    // A call whose time doesn't come stays pending, while a delivered one is no longer reported.
    EXPECT_EQ(actor.isInvoking("hit"), c.frames == kNever);
}

// Half a second is 30 frames at the harness's 60 fps.
INSTANTIATE_TEST_SUITE_P(Cases, SequenceInvoke,
                         ::testing::Values(InvokeCase{"noDelayIsTheNextFrame", 0.0f, 1.0f, 1},
                                           InvokeCase{"halfASecond", 0.5f, 1.0f, 30},
                                           InvokeCase{"halfASecondAtDoubleSpeed", 0.5f, 2.0f, 15},
                                           InvokeCase{"pausedWaitsForever", 0.5f, 0.0f, kNever}),
                         [](const ::testing::TestParamInfo<InvokeCase>& info) { return info.param.name; });

TEST_F(SequenceTest, CancelInvokeCancelsEveryPendingCallOfThatMethodOnly) {
    int hits = 0;
    actor.hits = &hits;
    actor.invoke("hit", 0.1f);
    actor.invoke("other", 0.1f);
    // A second call of the same method with a different delay: cancelling has to remove both, not
    // just the first or the latest.
    actor.invoke("hit", 0.2f);
    actor.cancelInvoke("hit");
    EXPECT_FALSE(actor.isInvoking("hit"));
    EXPECT_TRUE(actor.isInvoking("other"));

    // Thirty frames are half a second, past both the 0.1 and the 0.2 second delay.
    s.step(30);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(actor.log, std::vector<std::string>{"other@7"});  // a tenth of a second after frame 1
    EXPECT_FALSE(actor.isInvoking("other"));
}

namespace {

struct OwnerGoneCase {
    const char* name;
    void (*destroy)(Scenario& s, Actor& actor);
    // True asks for the call from the actor's onDestroy(), false before the destruction starts.
    bool invokeFromOnDestroy;
    friend void PrintTo(const OwnerGoneCase& c, std::ostream* os) { *os << c.name; }
};

class SequenceInvokeOwnerGone : public SequenceTest, public ::testing::WithParamInterface<OwnerGoneCase> {};

}  // namespace

TEST_P(SequenceInvokeOwnerGone, IsNeverMade) {
    const OwnerGoneCase& c = GetParam();
    int hits = 0;
    // The counter belongs to the test because the actor, and its log with it, is gone when the
    // result is read.
    actor.hits = &hits;
    actor.invokeOnDestroy = c.invokeFromOnDestroy;
    // Asked for either here or in onDestroy(), not both, so a hit can be traced to one source.
    if (!c.invokeFromOnDestroy) actor.invoke("hit", 0.1f);
    c.destroy(s, actor);
    s.step(30);  // well past the delay
    EXPECT_EQ(hits, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SequenceInvokeOwnerGone,
    ::testing::Values(
        OwnerGoneCase{"objectDestroyed", [](Scenario& s, Actor& a) { s.engine().destroy(a.gameObject()); }, false},
        OwnerGoneCase{"componentDestroyed", [](Scenario& s, Actor& a) { s.engine().destroy(a); }, false},
        OwnerGoneCase{"askedForInOnDestroy", [](Scenario& s, Actor& a) { s.engine().destroy(a.gameObject()); }, true}),
    [](const ::testing::TestParamInfo<OwnerGoneCase>& info) { return info.param.name; });
