// Level "3"'s time rewind as a player meets it, on the game's own content with the systems of a
// headless run: hourglass sand lies in the depths of two chasms, between the walking line and the
// kill zone, the first of them a few steps past Arena 1's last enemy; once the sky's cycle has
// switched the recorder on, a fall into the sand takes the player back to the ground before his
// jump instead of to the death screen, and an enemy killed since the recording began comes back.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider2d.h"
#include "game/enemies/death_trigger.h"
#include "game/enemies/enemy_data.h"
#include "game/player/player_movement.h"
#include "game/rewind/rewind_controller.h"
#include "game/ui/ui_manager.h"
#include "tests/game/level_checks.h"
#include "tests/game/level_run.h"

namespace {

using engine::Key;
using engine::Rect;
using game_run::kSecond;

class Level3Rewind : public level_run::LevelRun {
protected:
    Level3Rewind() : LevelRun("3") {}

    game::RewindController& recorder() { return *at("RewindController").getComponent<game::RewindController>(); }
    /// The "Rewind" areas: the sand in the chasms (and any standing hourglass).
    std::vector<Rect> sand() {
        std::vector<Rect> out;
        for (engine::BoxCollider2D* box : s.world().findObjectsOfType<engine::BoxCollider2D>())
            if (box->gameObject().tag() == "Rewind" && box->bounds().y < -0.5f) out.push_back(box->bounds());
        return out;
    }
    /// The sky's trigger crossed, and the first cycle's recording begun; the player then put down
    /// at `x` on the walking line.
    void recordingFrom(float x) {
        player().transform().setPosition({14.0f, 0.02f, 0});
        ASSERT_TRUE(s.runUntil([&] { return recorder().isRecord; }, 8 * kSecond)) << "the sky's cycle starts";
        placeAt(x, 0.0f);
    }
    /// Runs right without a jump, over the chasm's edge; true once a rewind has played and the
    /// player stands again with no death screen.
    bool fallAndComeBack() {
        s.hold(Key::Right);
        bool rewound = false;
        const bool ended = s.runUntil(
            [&] {
                if (game::RewindController::IsRewind() && !rewound) {
                    rewound = true;
                    s.release(Key::Right);
                }
                return game::UIManager::IsPaused || (rewound && !game::RewindController::IsRewind() &&
                                                     player().getComponent<game::PlayerMovement>()->isGrounded());
            },
            8 * kSecond);
        s.release(Key::Right);
        return ended && rewound && !game::UIManager::IsPaused;
    }
};

TEST_F(Level3Rewind, SandLiesInTwoChasmsOverTheirKillZonesTheFirstJustPastArenaOne) {
    std::vector<Rect> zones;
    for (game::DeathTrigger* trigger : s.world().findObjectsOfType<game::DeathTrigger>())
        zones.push_back(trigger->gameObject().getComponent<engine::BoxCollider2D>()->bounds());
    const std::vector<Rect> rewind = sand();
    ASSERT_GE(rewind.size(), 2u);
    for (const Rect& r : rewind) {
        SCOPED_TRACE(testing::Message() << "the sand at x " << r.x << " .. " << r.x + r.width);
        EXPECT_LT(level_checks::topOf(r), -1.0f) << "under the walking line, in the depths";
        bool over = false;
        for (const Rect& z : zones)
            if (z.x < r.x + r.width && r.x < z.x + z.width) over = over || r.y >= level_checks::topOf(z);
        EXPECT_TRUE(over) << "above a kill zone, so that a fall meets the sand first";
    }
    // A player who kills Arena 1's archer is at the first chasm's sand within seconds.
    const float archer = homeOf("Archer(1)");
    float nearest = 1e9f;
    for (const Rect& r : rewind)
        if (r.x + r.width > archer) nearest = std::min(nearest, r.x + r.width * 0.5f);
    EXPECT_LT(nearest - archer, 20.0f) << "a chasm with sand soon after Arena 1";
    EXPECT_GT(nearest, areaOf(at("Arena 1b")).x + areaOf(at("Arena 1b")).width) << "and past its area";
}

TEST_F(Level3Rewind, AFallIntoTheHourglassChasmWhileRecordingIsRewoundToTheGroundBeforeIt) {
    ASSERT_NO_FATAL_FAILURE(recordingFrom(58.0f));
    ASSERT_TRUE(fallAndComeBack()) << "the player is at " << feet().x << ", " << feet().y;
    EXPECT_NEAR(feet().y, 0.0f, 0.1f) << "back on the walking line";
    EXPECT_GT(feet().x, 57.0f);
    EXPECT_LT(feet().x, 62.0f) << "before the chasm's edge";
    EXPECT_FALSE(recorder().isRecord) << "recording waits for the next cycle";
}

TEST_F(Level3Rewind, AnEnemyKilledSinceTheRecordingBeganComesBackToHisArena) {
    ASSERT_NO_FATAL_FAILURE(recordingFrom(58.0f));
    engine::GameObject* archer = s.find("Archer(1)");
    ASSERT_NE(archer, nullptr);
    s.engine().destroy(*archer);
    s.step(10);
    ASSERT_EQ(s.find("Archer(1)"), nullptr);
    ASSERT_TRUE(fallAndComeBack());
    int archers = 0;
    for (game::EnemyData* enemy : s.world().findObjectsOfType<game::EnemyData>())
        if (enemy->place && enemy->place->name() == "Arena 1b") ++archers;
    EXPECT_EQ(archers, 1) << "the archer is back on his ledge's arena";
}

}  // namespace
