// Level "1"'s HUD on a phone: the player learnt the attacks and the glide in level 0, so every
// button is there from the start (no lesson of level 1 unlocks one), works under a thumb, and is
// there again after a pause.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "game/ui/ui_manager.h"
#include "tests/game/level_run.h"

namespace {

using engine::Key;
using game_run::kSecond;

const char* const kButtons[] = {"HUD/AttackSimpleSlot/AttackSimple", "HUD/AttackSpecialSlot/AttackSpecial",
                                "HUD/GlideSlot/Glide"};

class Level1Hud : public level_run::LevelRun {
protected:
    Level1Hud() : LevelRun("1", 1920, 1080) {}
    float x() { return at("Player").transform().position().x; }
    void press(Key key) {
        s.hold(key);
        s.step();
        s.release(key);
        s.step();
    }
};

TEST_F(Level1Hud, StartsWithTheAttackAndGlideButtonsWhichWorkAndStayThroughAPause) {
    for (const char* button : kButtons) EXPECT_TRUE(at(button).activeInHierarchy()) << button;

    // A thumb on the glide button glides.
    s.runFor(1.0f);
    const float before = x();
    tap("HUD/GlideSlot/Glide");
    s.runFor(0.4f);
    EXPECT_GT(x(), before + 3.0f) << "the glide button glides";

    press(Key::Escape);
    ASSERT_TRUE(game::UIManager::IsPaused);
    press(Key::Escape);
    ASSERT_FALSE(game::UIManager::IsPaused);
    s.runFor(0.5f);
    for (const char* button : kButtons) EXPECT_TRUE(at(button).activeInHierarchy()) << button << " after the pause";
}

}  // namespace
