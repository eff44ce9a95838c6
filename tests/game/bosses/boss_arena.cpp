#include "tests/game/bosses/boss_arena.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/engine.h"
#include "tests/game/player/player_fixture.h"
#include "tests/game/ui/world_fixture.h"

namespace boss_arena {

testing_support::ContentWithScene* BossArena::content_ = nullptr;

void BossArena::makeContent(std::string_view fixtureScene, std::initializer_list<std::string_view> fixtureFolders) {
    namespace fs = std::filesystem;
    content_ = new testing_support::ContentWithScene(fixtureScene);
    for (std::string_view folder : fixtureFolders) {
        const fs::path from = fs::path(TEST_FIXTURES_DIR) / folder;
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

void BossArena::load() {
    s.reset();
    player_fixture::resetStatics();
    testing_support::Scenario::Options o;
    o.content = content_->path();
    o.dt = 1.0f / static_cast<float>(framesPerSecond_);
    o.platformSystems = true;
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

void BossArena::press(engine::Key key, int frames) {
    s->hold(key);
    s->step(frames);
    s->release(key);
    s->step();
}

bool BossArena::waitFor(const std::function<bool()>& condition, float seconds) {
    return s->runUntil(condition, static_cast<int>(seconds * static_cast<float>(framesPerSecond_)));
}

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
    EXPECT_EQ(playerHealth().HP, 5 - c.cost) << "one blow, one hit";
}

}  // namespace boss_arena
