// Level "3"'s HUD on a phone: every button is there from the start (level 0 taught them), and a
// thumb on the glide button carries the player under the toppled clock tower across the channel,
// the one crossing that a jump does not make.

#include <gtest/gtest.h>

#include "game/player/player_movement.h"
#include "game/ui/ui_manager.h"
#include "tests/game/level_run.h"

namespace {

using engine::Key;
using game_run::kSecond;

class Level3Hud : public level_run::LevelRun {
protected:
    Level3Hud() : LevelRun("3", 1920, 1080) {}
};

TEST_F(Level3Hud, StartsWithEveryButtonAndTheGlideButtonCrossesTheChannel) {
    for (const char* button :
         {"HUD/AttackSimpleSlot/AttackSimple", "HUD/AttackSpecialSlot/AttackSpecial", "HUD/GlideSlot/Glide"})
        EXPECT_TRUE(at(button).activeInHierarchy()) << button;

    engine::GameObject& player = at("Player");
    player.transform().setPosition({165.0f, 1.22f, 0});
    s.step(20);
    s.hold(Key::Right);
    ASSERT_TRUE(s.runUntil([&] { return player.transform().position().x >= 168.5f; }, 2 * kSecond));
    tap("HUD/GlideSlot/Glide");
    EXPECT_TRUE(s.runUntil(
        [&] {
            return game::UIManager::IsPaused || (player.transform().position().x > 175.0f &&
                                                 player.getComponent<game::PlayerMovement>()->isGrounded());
        },
        3 * kSecond));
    s.release(Key::Right);
    EXPECT_FALSE(game::UIManager::IsPaused) << "across, not in the channel";
    EXPECT_NEAR(player.transform().position().y, 0.0f, 0.1f) << "on the last flat";
}

}  // namespace
