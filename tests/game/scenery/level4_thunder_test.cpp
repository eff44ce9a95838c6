// Level 4's thunder, in boss 4's arena of tests/fixtures/bosses: bursts of one to three white
// flashes of the sky and its parts with a thunder sound, 4 to 6 seconds apart, until the boss
// stage stops it, which leaves the sky as it started and never restarts it.

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/sprite_renderer.h"
#include "game/scenery/level4_thunder.h"
#include "tests/game/bosses/boss_fixture.h"
#include "tests/game/ui/world_fixture.h"

namespace {

using boss_fixture::kFrame;
using boss_fixture::kSecond;

class Level4Thunder : public boss_fixture::BossFight {
protected:
    void SetUp() override { load("Boss4"); }
    engine::Color sky() { return object("Sky").getComponent<engine::SpriteRenderer>()->color; }
    engine::Color cloud() { return object("Sky/Cloud").getComponent<engine::SpriteRenderer>()->color; }
    bool white() { return sky() == engine::Color::white(); }
    game::Level4Thunder& thunder() { return *s.component<game::Level4Thunder>("Thunder"); }
    int thunderSounds() { return world_fixture::childrenNamed(object("Audio"), "thunder"); }

    const engine::Color start{0.2f, 0.2f, 0.4f, 1.0f};
};

TEST_F(Level4Thunder, FlashesInBurstsOfOneToThreeFourToSixSecondsApartWithOneThunderEach) {
    struct Burst {
        double start = 0, end = 0;
        int flashes = 0;
        bool heard = false;
    };
    std::vector<Burst> bursts;
    bool was = false;
    for (int frame = 0; frame < 60 * kSecond; ++frame) {
        s.step();
        const double now = s.time().time();
        const bool is = white();
        EXPECT_EQ(cloud(), sky()) << "the sky's parts follow it";
        EXPECT_TRUE(is || sky() == start) << "white or the start colour, nothing between";
        if (is && !was) {
            // A flash more than half a second after the last one begins a new burst.
            if (bursts.empty() || now - bursts.back().end > 0.5) bursts.push_back({now, now, 0, false});
            ++bursts.back().flashes;
        }
        if (is) bursts.back().end = now;
        if (!bursts.empty() && thunderSounds() > 0) bursts.back().heard = true;
        was = is;
    }
    ASSERT_GE(bursts.size(), 8u);
    bool sawMany = false;
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(bursts[i].flashes, 1);
        EXPECT_LE(bursts[i].flashes, 3);
        EXPECT_TRUE(bursts[i].heard);
        sawMany = sawMany || bursts[i].flashes > 1;
        if (i == 0) continue;
        // From the end of one burst's last flash (0.1 s white) to the next burst: 4 to 6 s.
        const double gap = bursts[i].start - (bursts[i - 1].end + 0.1);
        EXPECT_GE(gap, 4.0 - 2 * kFrame);
        EXPECT_LE(gap, 6.0 + 2 * kFrame);
    }
    EXPECT_TRUE(sawMany);
}

TEST_F(Level4Thunder, StoppedDuringAFlashItLeavesTheSkyAsItStartedAndNeverComesBack) {
    ASSERT_TRUE(s.runUntil([&] { return white(); }, 7 * kSecond));
    // As boss 4's stage does, in the middle of the flash.
    thunder().StopThunder = true;
    s.step(kSecond);
    EXPECT_EQ(sky(), start);
    EXPECT_EQ(cloud(), start);
    EXPECT_FALSE(thunder().isSequenceRunning("Thunder"));
    for (int frame = 0; frame < 20 * kSecond; ++frame) {
        s.step();
        ASSERT_FALSE(white()) << "at " << frame * kFrame << " s after the stop";
    }
}

}  // namespace
