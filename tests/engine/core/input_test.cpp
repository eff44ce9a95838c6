// The keys as the game reads them in each frame: a press is never lost, however quickly the key
// comes back up, and the presses of one frame keep their order.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/platform/replay_file.h"

using namespace engine;

namespace {

constexpr unsigned long bit(Key k) { return 1ul << static_cast<unsigned>(k); }

// One frame's events on one key, then what the game reads in that frame and in the next.
struct KeyCase {
    const char* name;
    bool heldBefore;                           ///< Held through the frame before.
    std::vector<bool> events;                  ///< The key's downs (true) and ups (false) within the frame.
    bool held, pressed, released;              ///< Read in the frame.
    bool heldNext, pressedNext, releasedNext;  ///< Read in the frame after, with no events.
    std::size_t presses;                       ///< Entries in keyPresses() in the frame.
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyFrames : public ::testing::TestWithParam<KeyCase> {};

}  // namespace

TEST_P(KeyFrames, AreReadAsTheGameExpects) {
    const KeyCase& c = GetParam();
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        const Key key = static_cast<Key>(k);
        SCOPED_TRACE(std::string(keyName(key)));
        Input in;
        in.setHeld(Key::Left, key != Key::Left);  // another key held all along changes nothing
        if (c.heldBefore) in.setHeld(key, true);
        in.beginFrame();
        in.beginFrame();
        for (bool down : c.events) in.setHeld(key, down);
        EXPECT_EQ(in.isHeld(key), c.held);
        EXPECT_EQ(in.wasPressed(key), c.pressed);
        EXPECT_EQ(in.wasReleased(key), c.released);
        EXPECT_EQ(in.keyPresses(), std::vector<Key>(c.presses, key));
        in.beginFrame();
        EXPECT_EQ(in.isHeld(key), c.heldNext);
        EXPECT_EQ(in.wasPressed(key), c.pressedNext);
        EXPECT_EQ(in.wasReleased(key), c.releasedNext);
        EXPECT_TRUE(in.keyPresses().empty());
        EXPECT_TRUE(key == Key::Left || in.isHeld(Key::Left)) << "the other key is still held";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Input, KeyFrames,
    ::testing::Values(
        // Presses and releases in frames of their own: as ever.
        KeyCase{"press", false, {true}, true, true, false, true, false, false, 1},
        KeyCase{"release", true, {false}, false, false, true, false, false, false, 0},
        KeyCase{"held on", true, {}, true, false, false, true, false, false, 0},
        KeyCase{"nothing", false, {}, false, false, false, false, false, false, 0},
        // A tap within the frame: held for it, let go in the next.
        KeyCase{"tap", false, {true, false}, true, true, false, false, false, true, 1},
        KeyCase{"two taps", false, {true, false, true, false}, true, true, false, false, false, true, 2},
        KeyCase{"tap, then held", false, {true, false, true}, true, true, false, true, false, false, 2},
        // Let go and pressed again: held all along, and a new press.
        KeyCase{"re-press", true, {false, true}, true, true, false, true, false, false, 1},
        KeyCase{"re-tap", true, {false, true, false}, true, true, false, false, false, true, 1},
        // Writes that repeat the device's state are no events.
        KeyCase{"down twice", false, {true, true}, true, true, false, true, false, false, 1},
        KeyCase{"up while up", false, {false}, false, false, false, false, false, false, 0}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(Input, PressesOfOneFrameKeepTheirOrder) {
    Input in;
    in.setHeld(Key::Enter, true);
    in.setHeld(Key::Down, true);
    in.setHeld(Key::Down, false);
    in.setHeld(Key::Up, true);
    EXPECT_EQ(in.keyPresses(), (std::vector<Key>{Key::Enter, Key::Down, Key::Up}));
    EXPECT_EQ(in.heldBits(), bit(Key::Enter) | bit(Key::Down) | bit(Key::Up));
}

TEST(Input, HeldBitsPressInKeyOrderAndReleaseWhatTheyLeaveOut) {
    // A replay of version 1 gives every frame's keys at once; what is newly held is pressed.
    Input in;
    const unsigned long leftSpace = bit(Key::Left) | bit(Key::Space);
    const unsigned long enterUp = bit(Key::Enter) | bit(Key::Up);
    in.setHeldBits(enterUp);
    EXPECT_EQ(in.keyPresses(), (std::vector<Key>{Key::Up, Key::Enter}));
    in.beginFrame();
    in.setHeldBits(enterUp | leftSpace);
    EXPECT_EQ(in.keyPresses(), (std::vector<Key>{Key::Left, Key::Space}));
    EXPECT_FALSE(in.wasPressed(Key::Up));
    in.beginFrame();
    in.setHeldBits(leftSpace);
    EXPECT_EQ(in.heldBits(), leftSpace);
    EXPECT_TRUE(in.wasReleased(Key::Enter));
    EXPECT_TRUE(in.keyPresses().empty());
}

TEST(Input, GivenPressesReplaceTheDerivedOnesForHeldKeysOnly) {
    Input in;
    in.setHeld(Key::Down, true);
    in.beginFrame();
    in.setHeld(Key::Enter, true);
    // Down was let go and pressed again before Enter; Space is held by nothing and cannot be pressed.
    in.setKeyPresses({Key::Down, Key::Space, Key::Enter});
    EXPECT_EQ(in.keyPresses(), (std::vector<Key>{Key::Down, Key::Enter}));
    EXPECT_TRUE(in.wasPressed(Key::Down));
    EXPECT_FALSE(in.wasPressed(Key::Space));
}

TEST(Input, ReleaseAllLetsGoAtOnceEvenOfThisFramesTaps) {
    Input in;
    in.setHeld(Key::Right, true);
    in.beginFrame();
    in.setHeld(Key::Space, true);
    in.setHeld(Key::Space, false);
    in.releaseAll();
    EXPECT_EQ(in.heldBits(), 0ul);
    EXPECT_TRUE(in.keyPresses().empty());
    in.beginFrame();
    EXPECT_EQ(in.heldBits(), 0ul) << "nothing comes back from the devices' old state";
    in.setHeld(Key::Right, true);
    EXPECT_TRUE(in.wasPressed(Key::Right)) << "a key let go that way is pressed anew";
}
