// The command line's replay, recording and screenshot options.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/command_line.h"

using namespace engine;

namespace {

std::optional<RunOptions> parse(std::vector<const char*> args, std::string& error) {
    return parseCommandLine(static_cast<int>(args.size()), args.data(), error);
}

}  // namespace

TEST(CommandLine, ReplayRecordAndScreenshotKeepTheirFiles) {
    std::string error;
    const auto o = parse(
        {"--replay", "a b.replay", "--record", "-out.replay", "--screenshot", "shots/end.png", "--headless"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->replay, "a b.replay");
    EXPECT_EQ(o->record, "-out.replay");  // a file name that looks like an option is still a file name
    EXPECT_EQ(o->screenshot, "shots/end.png");
    EXPECT_FALSE(o->seedGiven);
    EXPECT_FALSE(o->dtGiven);
}

TEST(CommandLine, SeedAndDeltaRememberThatTheyWereGiven) {
    std::string error;
    const auto o = parse({"--seed", "1", "--dt", "0.02"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->seedGiven);  // even with the default's value: a replay must then agree
    EXPECT_TRUE(o->dtGiven);
}

TEST(CommandLine, FileOptionMistakes) {
    const struct {
        std::vector<const char*> args;
        const char* message;
    } cases[] = {
        {{"--record"}, "--record needs a value"},
        {{"--replay", ""}, "--replay needs a file name"},
        {{"--screenshot", "end.jpg"}, "--screenshot writes a PNG file, so its name ends in .png"},
        {{"--screenshot", "png"}, "--screenshot writes a PNG file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::string error;
        EXPECT_FALSE(parse(c.args, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}
