// The command line's replay, recording, screenshot and window options.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/command_line.h"

using namespace engine;

namespace {

// Feeds argument lists to parseCommandLine and checks both outcomes: the options that come back,
// or an empty result with a message in the caller's error string. The helper passes the list as it
// stands, with no program name in front, so parsing starts at the first element. Table-driven
// tests look for fragments of messages, which leaves the rest of the wording free.
std::optional<RunOptions> parse(std::vector<const char*> args, std::string& error) {
    return parseCommandLine(static_cast<int>(args.size()), args.data(), error);
}

}  // namespace

TEST(CommandLine, ReplayRecordAndScreenshotKeepTheirFiles) {
    std::string error;
    // Each file option takes the next argument whatever it looks like, so the leading dash of
    // "-out.replay" does not make it an option.
    const auto o = parse(
        {"--replay", "a b.replay", "--record", "-out.replay", "--screenshot", "shots/end.png", "--headless"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->replay, "a b.replay");
    EXPECT_EQ(o->record, "-out.replay");  // a file name that looks like an option is still a file name
    EXPECT_EQ(o->screenshot, "shots/end.png");
    EXPECT_FALSE(o->seedGiven);
    EXPECT_FALSE(o->dtGiven);
}

// The values alone cannot tell an explicit seed of 1 from the default, hence the separate flags.
TEST(CommandLine, SeedAndDeltaRememberThatTheyWereGiven) {
    std::string error;
    const auto o = parse({"--seed", "1", "--dt", "0.02"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->seedGiven);  // even with the default's value: a replay must then agree
    EXPECT_TRUE(o->dtGiven);
}

// A missing value and an empty one give different messages. The bare name "png" is refused because
// the ending must include the dot.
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

TEST(CommandLine, WindowSizes) {
    const struct {
        const char* text;
        // A zero width alone marks a refusal; the loop then never reads the height.
        int width, height;  // 0: refused
    } cases[] = {
        {"844x390", 844, 390},      // a phone held in landscape
        {"390x844", 390, 844},      // and held upright
        {"1x1", 1, 1},              // the least
        {"8192x8192", 8192, 8192},  // the most
        {"0x0", 0, 0},
        {"844x0", 0, 0},
        {"8193x390", 0, 0},
        {"844x99999999999", 0, 0},  // beyond an int
        {"-844x390", 0, 0},
        {"abc", 0, 0},
        {"844", 0, 0},
        {"844x", 0, 0},
        {"x390", 0, 0},
        {"844X390", 0, 0},
        {"844x390x2", 0, 0},
        {" 844x390", 0, 0},
        {"844.5x390", 0, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto o = parse({"--window", c.text}, error);
        if (c.width == 0) {
            EXPECT_FALSE(o);
            EXPECT_NE(error.find("--window takes a size in pixels"), std::string::npos) << error;
            // The quotes make this check meaningful for the empty text too, where the message must
            // contain ''.
            EXPECT_NE(error.find(std::string("'") + c.text + "'"), std::string::npos) << "names what it was given";
            continue;
        }
        ASSERT_TRUE(o) << error;
        // Parsing can succeed with no window set, so this second check guards the dereferences
        // below.
        ASSERT_TRUE(o->window);
        EXPECT_EQ(o->window->width, c.width);
        EXPECT_EQ(o->window->height, c.height);
    }

    std::string error;
    const auto none = parse({"--headless"}, error);
    ASSERT_TRUE(none) << error;
    EXPECT_FALSE(none->window) << "without --window the renderer keeps its own default";
    // A missing size is reported differently from a malformed one such as "844x".
    EXPECT_FALSE(parse({"--window"}, error));
    EXPECT_NE(error.find("--window needs a value"), std::string::npos) << error;
}
