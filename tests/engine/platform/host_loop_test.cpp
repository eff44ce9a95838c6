// The process's host loop, which a run hands its frames to: frames until one declines, the pacing
// asked between frames only, and the exit code from the loop's finish.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/platform/host_loop.h"
#include "tests/support/scenario.h"

namespace {

// Runs the host loop with counting callbacks and compares the counts and exit code with each case.
// A frame callback returns true a set number of times and then false, which ends the run. The
// budget and finish callbacks record how often they were called, and finish also notes how many
// frames had run by then.
struct LoopCase {
    int framesThatContinue;
    std::optional<int> finishCode;  // nothing: the loop has no finish
};
// Also serves as the test name, which allows only letters, digits and underscores, so a negative
// finish code would not fit: {0, 3} gives "0FramesExit3".
std::string nameOf(const LoopCase& c) {
    return std::to_string(c.framesThatContinue) + "Frames" +
           (c.finishCode ? "Exit" + std::to_string(*c.finishCode) : std::string("NoFinish"));
}
void PrintTo(const LoopCase& c, std::ostream* os) { *os << nameOf(c); }

class HostLoopRun : public ::testing::TestWithParam<LoopCase> {
protected:
    static testing_support::Scenario::Options fixture() {
        testing_support::Scenario::Options o;
        o.content = TEST_FIXTURES_DIR "/content";
        o.gameComponents = false;
        return o;
    }
    // The static fixture() can be called here, while the test object is still being constructed.
    testing_support::Scenario s{fixture()};
};

TEST_P(HostLoopRun, RunsFramesUntilOneDeclinesThenReturnsWhatFinishGives) {
    const LoopCase c = GetParam();
    int frames = 0, budgets = 0, finishes = 0, framesAtFinish = -1;
    engine::HostLoop loop;
    // Counting before comparing includes the declining call: with 4, the fifth call returns false.
    loop.frame = [&] { return ++frames <= c.framesThatContinue; };
    loop.frameBudget = [&] {
        ++budgets;
        return 0.0;
    };
    // Without a code, finish stays unset and the expected exit code is 0.
    if (c.finishCode)
        loop.finish = [&] {
            ++finishes;
            framesAtFinish = frames;
            return *c.finishCode;
        };
    const int code = engine::runHostLoop(s.engine(), std::move(loop));
    EXPECT_EQ(frames, c.framesThatContinue + 1) << "the declining frame is the last one asked";
    EXPECT_EQ(budgets, c.framesThatContinue) << "pacing follows the frames that continue, not the last";
    EXPECT_EQ(code, c.finishCode.value_or(0));
    if (c.finishCode) {
        EXPECT_EQ(finishes, 1);
        EXPECT_EQ(framesAtFinish, frames) << "finish comes after the last frame";
    }
}

INSTANTIATE_TEST_SUITE_P(Loops, HostLoopRun,
                         ::testing::Values(LoopCase{0, 3}, LoopCase{4, 0}, LoopCase{2, std::nullopt}),
                         [](const ::testing::TestParamInfo<LoopCase>& info) { return nameOf(info.param); });

}  // namespace
