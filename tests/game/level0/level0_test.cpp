// Level "0" as a player meets it, on the game's own content with the systems of a headless run:
// it opens with its title and music, the keyboard and two thumbs on the HUD play it, and a fall
// into a gap ends in the death screen and a reload straight back into play.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/settings_store.h"
#include "engine/hud/hud_layout.h"
#include "engine/hud/hud_text.h"
#include "engine/physics/rigidbody2d.h"
#include "game/player/player_hp_manager.h"
#include "game/player/player_movement.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_run.h"

namespace {

using engine::Key;
using engine::PointerEvent;

using game_run::kDt;
using game_run::kSecond;

// Fixture and tests that drive level "0" through simulated keys and touches, one frame at a time,
// and read the outcome back from the scene's objects. SetUp loads the level and runs one frame, so
// each test begins from a started scene. The helpers look objects up by name at the moment of use,
// which lets the same calls work on both sides of a reload. Most checks depend on elapsed time, so
// the order and length of the waits are part of each test.
class Level0 : public game_run::GameRun {
protected:
    Level0() : GameRun(1920, 1080) {}
    void SetUp() override {
        GameRun::SetUp();
        ASSERT_TRUE(s.load("0"));
        s.step();
    }

    // Looked up on every call: the fall test reloads the level, and a reference kept from before
    // would point at the old Player.
    engine::GameObject& player() { return at("Player"); }
    /// A screen of Prefabs/UI/Screens, found even while it is hidden.
    engine::GameObject* screen(std::string_view name) { return &at("Screens/" + std::string(name)); }
    float x() { return player().transform().position().x; }
    float y() { return player().transform().position().y; }
    game::PlayerMovement& movement() { return *player().getComponent<game::PlayerMovement>(); }
    game::UIManager& ui() { return *s.component<game::UIManager>("HUD"); }
    void finger(PointerEvent::Kind kind, int id, engine::Vec2 at) { s.touch(kind, id, at); }
};

TEST_F(Level0, HasWhatTheCodeFindsByNameAndStartsWithTheRulesOfAFreshLevel) {
    for (const char* name : {"Player", "Stats", "Songs", "HUD", "Screens", "Camera", "AudioManager"})
        EXPECT_NE(s.find(name), nullptr) << name;
    EXPECT_EQ(player().tag(), "Player");
    auto* songs = s.find("Songs");
    ASSERT_NE(songs, nullptr);
    ASSERT_GE(songs->transform().childCount(), 2);
    // Only the first two children are checked; the title test relies on child 0 being the level's
    // music.
    for (int i = 0; i < 2; ++i) {
        auto* source = songs->transform().child(i).gameObject().getComponent<engine::AudioSource>();
        ASSERT_NE(source, nullptr) << "Songs child " << i;
        EXPECT_TRUE(source->loop) << "Songs child " << i;
        EXPECT_FALSE(source->isPlaying()) << "the music waits for the title";
    }
    auto* hp = s.component<game::PlayerHPManager>("HP");
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(hp->HP, 5);
    EXPECT_TRUE(hp->canDeath);
    EXPECT_TRUE(ui().isActive());
    EXPECT_FALSE(game::UIManager::IsPaused);
}

TEST_F(Level0, OpensWithItsTitleAndGlyphThenItsMusic) {
    auto* title = screen("Title");
    auto* glyph = screen("Glyph0");
    ASSERT_TRUE(title && glyph);
    // The waits add up: the checks fall about 2.1, 4.1 and 10.1 s after loading, so each lands
    // shortly after the change it looks for.
    s.runFor(2.1f);
    EXPECT_TRUE(title->activeSelf());
    EXPECT_EQ(title->getComponent<engine::HudText>()->text, "ACT 0");
    EXPECT_FALSE(glyph->activeSelf());
    s.runFor(2.0f);
    EXPECT_TRUE(glyph->activeSelf()) << "the level's glyph follows its caption";
    auto* level = s.find("Songs")->transform().child(0).gameObject().getComponent<engine::AudioSource>();
    EXPECT_TRUE(level->isPlaying()) << "the level's music starts 4 s in";
    s.runFor(6.0f);
    EXPECT_FALSE(title->activeSelf());
    EXPECT_FALSE(glyph->activeSelf());
}

TEST_F(Level0, TwoThumbsOnTheHudRunAndJumpAtOnce) {
    const engine::Vec2 right = centreOf("HUD/DPad/Right");
    const engine::Vec2 jump = centreOf("HUD/Jump");
    const float startX = x(), groundY = y();
    // Finger 1 stays down until the end of the jump, so the two touches overlap and must be told
    // apart by their ids.
    finger(PointerEvent::Kind::Down, 1, right);
    s.runFor(0.5f);
    EXPECT_GT(x(), startX + 2.0f) << "the held arrow runs";
    finger(PointerEvent::Kind::Down, 2, jump);
    // One frame passes between down and up, so the touch is held for a frame before it lifts.
    s.step();
    finger(PointerEvent::Kind::Up, 2, jump);
    float highest = y();
    const float beforeJumpX = x();
    // The peak is tracked frame by frame over half a second, because the height at the end may
    // already be on the way down.
    for (int i = 0; i < kSecond / 2; ++i) {
        s.step();
        highest = std::max(highest, y());
    }
    EXPECT_GT(highest, groundY + 1.5f) << "the second thumb jumps";
    EXPECT_GT(x(), beforeJumpX + 2.0f) << "while the first one keeps running";
    finger(PointerEvent::Kind::Up, 1, right);
    // The wait leaves time to land and come to rest before the position is sampled; the second
    // sample must then match it within 0.01.
    s.runFor(1.5f);
    const float stoppedX = x();
    s.runFor(0.5f);
    EXPECT_NEAR(x(), stoppedX, 0.01f) << "letting go of the arrow stops the player";
}

TEST_F(Level0, KeysJumpGlideAndPauseThroughTheHud) {
    const float groundY = y();
    // Holds a key for that long, lets go, and runs one more frame.
    auto press = [&](Key key, float seconds) {
        s.hold(key);
        s.runFor(seconds);
        s.release(key);
        s.step();
    };
    press(Key::Up, 0.3f);
    EXPECT_GT(y(), groundY + 1.0f) << "Up jumps";
    // Time to land: the glide below should start from the ground, with jumping and moving both
    // allowed again.
    s.runFor(1.5f);
    ASSERT_TRUE(movement().canJump && movement().canMove);

    const float startX = x();
    press(Key::Down, kDt);
    s.runFor(0.3f);
    EXPECT_GT(x(), startX + 3.0f) << "Down glides";
    s.runFor(2.0f);

    press(Key::Escape, kDt);
    EXPECT_TRUE(game::UIManager::IsPaused);
    EXPECT_EQ(s.time().timeScale(), 0.0f);
    EXPECT_FALSE(ui().isActive()) << "the pause hides the HUD";
    press(Key::Up, 0.3f);
    // The same 0.3 s press raised the player by more than 1 unit earlier, so staying within 0.05
    // shows the key was ignored.
    EXPECT_NEAR(y(), groundY, 0.05f) << "no jumping under the pause panel";
    press(Key::Escape, kDt);
    EXPECT_FALSE(game::UIManager::IsPaused);
    EXPECT_EQ(s.time().timeScale(), 1.0f);

    // A scripted scene hides the HUD: its keys go quiet with its buttons.
    ui().SetAllUI(false);
    // The pause has ended and time runs at full speed again, so only the hidden HUD can be what
    // silences the keys here.
    press(Key::Up, 0.3f);
    EXPECT_NEAR(y(), groundY, 0.05f);
    press(Key::Escape, kDt);
    EXPECT_FALSE(game::UIManager::IsPaused);
}

TEST_F(Level0, AFallIntoTheFirstGapEndsInTheDeathScreenAndAReloadWithoutTheTitle) {
    s.hold(Key::Right);
    // The pause flag serves as the signal of the death, since nothing else in this run presses
    // pause; the limit of 20 s keeps a blocked run from looping forever.
    ASSERT_TRUE(s.runUntil([&] { return game::UIManager::IsPaused; }, 20 * kSecond))
        << "running right reaches the first gap and falls; the player stopped at x = " << x();
    s.release(Key::Right);
    EXPECT_FALSE(ui().isActive()) << "the death screen hides the HUD";
    ASSERT_TRUE(s.runUntil([&] { return screen("DeathGlyph")->activeSelf(); }, 4 * kSecond));

    // Kept only to compare addresses, never dereferenced, as the reload replaces the object.
    const engine::GameObject* before = &player();
    // Both conditions are needed: a lookup that finds no Player also differs from the old pointer,
    // but is not yet a reloaded level.
    ASSERT_TRUE(s.runUntil([&] { return s.find("Player") != before && s.find("Player") != nullptr; }, 12 * kSecond))
        << "the level reloads";
    EXPECT_EQ(s.engine().activeSceneName(), "0");
    s.step(2);
    EXPECT_EQ(s.settings().getInt("Death"), 0) << "the reloaded level has taken the flag";
    EXPECT_LT(x(), 5.0f) << "back at the start";
    // The flag is static and outlives the scene's objects, so a reload has to clear it explicitly.
    EXPECT_FALSE(game::UIManager::IsPaused);
    // Five seconds is past the points where a fresh start shows its title (2.1 s) and glyph (4.1
    // s), so finding them hidden means they were skipped, not that they are still to come.
    s.runFor(5.0f);
    EXPECT_FALSE(screen("Title")->activeSelf()) << "no title after a death";
    EXPECT_FALSE(screen("Glyph0")->activeSelf());
    EXPECT_TRUE(ui().isActive());
}

}  // namespace
