/*
 * Builds a playable arena for each test and plays the player's side of a boss fight through key
 * presses. A suite calls makeContent before its first test, since load reads the content folder
 * through a static pointer; each load then replaces the scenario and clears the game's statics.
 * The plans fight and slug read positions and animator states, choose one action, let it run for
 * some frames and look again. Time moves only when the scenario is stepped, so the helpers that
 * press or wait also advance the game.
 */
#include "tests/game/bosses/boss_arena.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "engine/core/engine.h"
#include "tests/game/player/player_fixture.h"
#include "tests/game/ui/world_fixture.h"

namespace boss_arena {

// Owned here: makeContent allocates it, TearDownTestSuite frees it and sets it back to null for
// the next suite.
testing_support::ContentWithScene* BossArena::content_ = nullptr;

void BossArena::makeContent(std::string_view fixtureScene, std::initializer_list<std::string_view> fixtureFolders) {
    namespace fs = std::filesystem;
    content_ = new testing_support::ContentWithScene(fixtureScene);
    for (std::string_view folder : fixtureFolders) {
        const fs::path from = fs::path(TEST_FIXTURES_DIR) / folder;
        // Only the last part of the path names the target, so "boss2/animations" lands on the
        // content's "animations". Without overwrite_existing the copy would throw at the first
        // file that both folders have.
        fs::copy(from, content_->path() / from.filename(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
}

void BossArena::TearDownTestSuite() {
    delete content_;
    content_ = nullptr;
}

void BossArena::SetUp() { load(); }

void BossArena::TearDown() {
    s.reset();
    player_fixture::resetStatics();
}

void BossArena::load(std::uint64_t seed) {
    // The old scenario goes before the statics are cleared, and both before the new one is built,
    // so nothing from the last run reaches the new one. TearDown keeps the same order.
    s.reset();
    player_fixture::resetStatics();
    testing_support::Scenario::Options o;
    o.content = content_->path();
    o.dt = 1.0f / static_cast<float>(framesPerSecond_);
    o.platformSystems = true;
    o.seed = seed;
    s = std::make_unique<testing_support::Scenario>(o);
    if (physicsEachFrame_) s->time().setFixedDeltaTime(o.dt);
    engine::Screen& screen = s->engine().screen();
    screen.width = 1280;
    screen.height = 720;
    screen.safeArea = {0, 0, 1280, 720};
    ASSERT_TRUE(s->load(content_->scene()));
}

engine::GameObject& BossArena::at(std::string_view path) { return world_fixture::at(s->world(), path); }

void BossArena::putPlayerAt(float where) {
    at("Player").transform().setPosition({where, 0.02f, 0});
    s->step(2);
}

// Takes frames + 1 steps in all, because the release needs a frame of its own before the same key
// can count as pressed again.
void BossArena::press(engine::Key key, int frames) {
    s->hold(key);
    s->step(frames);
    s->release(key);
    s->step();
}

bool BossArena::waitFor(const std::function<bool()>& condition, float seconds) {
    return s->runUntil(condition, static_cast<int>(seconds * static_cast<float>(framesPerSecond_)));
}

// The caller has already placed the player; c.gap is not read here. Distances are multiplied by
// c.facing so that forward is positive on either side: from start 10 facing -1, a boss at 8.8 has
// come (8.8 - 10) * -1 = 1.2.
void BossArena::expectBlow(const BlowCase& c, float start, float slack) {
    ASSERT_EQ(playerHealth().HP, 5);
    ASSERT_EQ(animator(boss_).getFloat("MoveDir"), c.facing);
    animator(boss_).setTrigger(c.trigger);

    float farthest = 0.0f;
    int frames = 0;
    engine::GameObject* strike = nullptr;
    ASSERT_TRUE(waitFor(
        [&] {
            farthest = std::max(farthest, (x(boss_) - start) * c.facing);
            ++frames;
            return (strike = s->find(c.strike)) != nullptr;
        },
        2.0f))
        << c.strike << " is never made";
    // A wind-up the player can see coming: more than half a second.
    EXPECT_GT(frames, framesPerSecond_ / 2);
    EXPECT_TRUE(strike->compareTag(c.tag));
    EXPECT_EQ(strike->layer(), s->engine().project().layerIndex("EnemyStrike"));
    EXPECT_GT((strike->transform().position().x - start) * c.facing, 0.3f) << "in front of him";

    EXPECT_TRUE(waitFor([&] { return playerHealth().HP < 5; }, 0.5f)) << "the player in reach is hit";
    EXPECT_EQ(playerHealth().HP, 5 - c.cost);
    ASSERT_TRUE(waitFor(
        [&] {
            farthest = std::max(farthest, (x(boss_) - start) * c.facing);
            return state(boss_) == "Idle";
        },
        2.0f))
        << "he recovers";
    EXPECT_GE(farthest, c.lunge);
    EXPECT_LT(farthest, c.lunge + slack);
    // Checked again after he recovers, since a strike that touched the player twice would show
    // only by now.
    EXPECT_EQ(playerHealth().HP, 5 - c.cost) << "one blow, one hit";
}

void BossArena::face(float me, float him) {
    // Presses only when the player looks the wrong way, because each press also walks him a
    // little. A MoveDir of zero counts as facing right.
    if ((him < me) != (animator("Player").getFloat("MoveDir") < 0))
        press(him < me ? engine::Key::Left : engine::Key::Right, 1);
}

void BossArena::strikeOnce() { press(health().DefPoints > 0 ? engine::Key::Backspace : engine::Key::Space, 20); }

// The order of the branches is the plan's priority: a dodge, then the answers to a wind-up, then a
// strike, then closing in. Each action ends with continue, so done and the deadline are tested
// again before the next choice. Returns false when time runs out or the player is dead.
bool BossArena::fight(const Caution& caution, const std::function<bool()>& done, float seconds, int* glides,
                      const std::function<bool()>& dodge) {
    using engine::Key;
    const std::uint64_t end = s->engine().time().frameCount() + static_cast<std::uint64_t>(seconds * kSecond);
    while (!done()) {
        if (s->engine().time().frameCount() >= end || playerHealth().HP <= 0) return false;
        if (dodge && dodge()) continue;
        const float me = x("Player"), him = x(boss_);
        const float gap = std::abs(him - me);
        if (winding() && gap >= 3.0f && gap < caution.stepOutTo && idle()) {
            // Too far to glide through him: out of his reach for the wind-up.
            press(him < me ? Key::Right : Key::Left, caution.stepOutFrames);
            continue;
        }
        if (winding() && gap < 3.0f && idle()) {
            // A cut while he only begins, where the plan takes one; then through him before the
            // blow falls: the glide makes the player immune on its way.
            face(me, him);
            if (caution.cutAsHeLifts && gap < 2.0f && animator(boss_).normalizedTime() < 0.2f) strikeOnce();
            press(Key::Down, 1);
            if (glides) ++*glides;
            // Waits out the rest of the blow, so that one wind-up is answered by one glide and
            // counted once.
            waitFor([&] { return !winding() || done(); }, 2.0f);
            continue;
        }
        if (gap < 2.0f && idle() && !winding() && !director().started) {
            face(me, him);
            strikeOnce();
            continue;
        }
        if (gap >= 2.0f && idle() && !winding()) {
            press(him < me ? Key::Left : Key::Right, 6);
            continue;
        }
        // Reached when no action fits, such as while the player is still busy, or close to a boss
        // whose stage event is running; time has to pass or the loop would not end.
        s->step();
    }
    return true;
}

bool BossArena::slug(const std::function<bool()>& done, float seconds) {
    const std::uint64_t end = s->engine().time().frameCount() + static_cast<std::uint64_t>(seconds * kSecond);
    while (!done()) {
        if (s->engine().time().frameCount() >= end || playerHealth().HP <= 0) return false;
        const float me = x("Player"), him = x(boss_);
        // Wind-ups are not looked at here, which is the difference from fight: he closes to under
        // 2 units and strikes whenever he is idle.
        if (!idle()) {
            s->step();
        } else if (std::abs(him - me) >= 2.0f) {
            press(him < me ? engine::Key::Left : engine::Key::Right, 6);
        } else {
            face(me, him);
            strikeOnce();
        }
    }
    return true;
}

}  // namespace boss_arena
