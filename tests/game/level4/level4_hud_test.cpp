// Level "4"'s HUD on a phone: every button is there from the start, and a thumb on the glide
// button carries the player from the bastion's ledge under the fallen hoarding across the breach,
// the one crossing that a jump does not make.

#include <gtest/gtest.h>

#include "game/player/player_movement.h"
#include "game/ui/ui_manager.h"
#include "tests/game/level_run.h"

namespace {

using engine::Key;
using game_run::kSecond;

class Level4Hud : public level_run::LevelRun {
protected:
    Level4Hud() : LevelRun("4", 1920, 1080) {}
};

TEST_F(Level4Hud, StartsWithEveryButtonAndTheGlideButtonCrossesTheBreach) {
    for (const char* button :
         {"HUD/AttackSimpleSlot/AttackSimple", "HUD/AttackSpecialSlot/AttackSpecial", "HUD/GlideSlot/Glide"})
        EXPECT_TRUE(at(button).activeInHierarchy()) << button;

    engine::GameObject& player = at("Player");
    player.transform().setPosition({151.0f, 1.22f, 0});
    s.step(20);
    s.hold(Key::Right);
    ASSERT_TRUE(s.runUntil([&] { return player.transform().position().x >= 154.8f; }, 2 * kSecond));
    tap("HUD/GlideSlot/Glide");
    EXPECT_TRUE(s.runUntil(
        [&] {
            return game::UIManager::IsPaused || (player.transform().position().x > 161.0f &&
                                                 player.getComponent<game::PlayerMovement>()->isGrounded());
        },
        3 * kSecond));
    s.release(Key::Right);
    EXPECT_FALSE(game::UIManager::IsPaused) << "across, not in the breach";
    EXPECT_NEAR(player.transform().position().y, 0.0f, 0.1f) << "on the storm rampart";
}

}  // namespace
