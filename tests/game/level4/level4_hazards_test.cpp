// Level "4"'s ground waves, on the game's own content with the systems of a headless run: each
// waits under its trigger until the player walks in, then runs along the ground toward him,
// bursts of stone breaking out of the walk one after another; a player who stands in their way
// loses a point, one who jumps or glides through them loses none.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "game/player/player_hp_manager.h"
#include "tests/game/level_run.h"

namespace {

using engine::Key;
using game_run::kSecond;

const char* const kWaves[] = {"Hazards/Wave Trigger 1", "Hazards/Wave Trigger 2"};

class Level4Hazards : public level_run::LevelRun, public testing::WithParamInterface<const char*> {
protected:
    Level4Hazards() : LevelRun("4") {}

    engine::GameObject& trigger() { return at(GetParam()); }
    engine::GameObject& wave() { return trigger().transform().child(0).gameObject(); }
    float triggerX() { return trigger().transform().position().x; }
    /// The player's points, or -1 with the HUD gone (a death screen).
    int hp() {
        const game::PlayerHPManager* manager = s.world().findObjectOfType<game::PlayerHPManager>();
        return manager ? manager->HP : -1;
    }
    /// The nearest burst whose shards are up, or nullptr.
    engine::GameObject* burstUp() {
        engine::GameObject* nearest = nullptr;
        for (const auto& object : s.world().objects()) {
            engine::GameObject* burst = object.get();
            if (burst->name() != "StoneBurst(Clone)" || !burst->activeInHierarchy()) continue;
            if (!burst->transform().child(0).gameObject().activeSelf()) continue;
            if (!nearest || std::abs(burst->transform().position().x - feet().x) <
                                std::abs(nearest->transform().position().x - feet().x))
                nearest = burst;
        }
        return nearest;
    }
};

TEST_P(Level4Hazards, WaitsUntilThePlayerWalksInThenRunsAtHim) {
    EXPECT_FALSE(wave().activeSelf()) << "the wave waits under its trigger";
    placeAt(triggerX() - 5.0f, 0.0f);
    s.runFor(4.0f);
    EXPECT_FALSE(wave().activeSelf()) << "nobody walked in";
    const float start = wave().transform().position().x;
    EXPECT_GT(start, triggerX() + 8.0f) << "the wave starts well ahead of the player";
    s.hold(Key::Right);
    ASSERT_TRUE(s.runUntil([&] { return wave().activeSelf(); }, 3 * kSecond)) << "walking in starts it";
    s.release(Key::Right);
    ASSERT_TRUE(s.runUntil([&] { return burstUp() != nullptr; }, kSecond)) << "a burst breaks out";
    EXPECT_NEAR(burstUp()->transform().position().y, -0.3f, 0.05f) << "out of the walk";
    EXPECT_LT(wave().transform().position().x, start) << "running toward the player";
}

TEST_P(Level4Hazards, HurtsAStandingPlayerButNotOneWhoJumpsOrGlidesThrough) {
    // Standing a step inside the trigger, where the wave's last burst breaks out.
    placeAt(triggerX() + 1.0f, 0.0f);
    const int full = hp();
    ASSERT_GT(full, 1);
    s.runFor(3.0f);
    EXPECT_LT(hp(), full) << "a burst under a standing player takes a point";

    // From the same place, running at the wave and pressing as a burst comes up ahead: a jump a
    // little earlier, as it rises slower than the glide dashes.
    const struct {
        const char* how;
        Key key;
        float ahead;
    } ways[] = {{"a jump", Key::Up, 2.5f}, {"a glide", Key::Down, 1.8f}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        reload();
        placeAt(triggerX() + 1.0f, 0.0f);
        s.step();
        ASSERT_TRUE(wave().activeSelf());
        s.hold(Key::Right);
        ASSERT_TRUE(s.runUntil(
            [&] {
                engine::GameObject* burst = burstUp();
                return burst && burst->transform().position().x > feet().x &&
                       burst->transform().position().x - feet().x < way.ahead;
            },
            2 * kSecond))
            << "a burst comes up just ahead";
        s.tap(way.key);
        s.runFor(0.8f);
        s.release(Key::Right);
        s.runFor(1.5f);
        EXPECT_EQ(hp(), full) << "through the bursts unhurt; the player is at " << feet().x << ", " << feet().y;
        EXPECT_GT(feet().x, triggerX() + 4.0f) << "and on past them";
    }
}

INSTANTIATE_TEST_SUITE_P(EachWave, Level4Hazards, testing::ValuesIn(kWaves));

}  // namespace
