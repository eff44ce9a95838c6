#include "tests/game/bosses/boss1_arena.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/engine.h"
#include "game/enemies/enemy_0.h"
#include "game/enemies/enemy_place.h"
#include "tests/game/player/player_fixture.h"
#include "tests/game/ui/world_fixture.h"

namespace boss1_arena {

namespace fs = std::filesystem;
using engine::Key;

testing_support::TempDir* Boss1Arena::content_ = nullptr;

void Boss1Arena::SetUpTestSuite() {
    // The game's content with the arena scene added at the end of the scene list, so the levels
    // keep their build indexes.
    content_ = new testing_support::TempDir();
    const fs::path root = content_->path();
    fs::copy(GAME_CONTENT_DIR, root, fs::copy_options::recursive);
    fs::copy_file(fs::path(TEST_FIXTURES_DIR) / "boss1/scenes/Boss1Arena.json", root / "scenes/Boss1Arena.json");
    std::ifstream in(root / "project.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string project = text.str();
    const std::string last = "\"5\"]";
    const auto at = project.find(last);
    ASSERT_NE(at, std::string::npos) << "the project's scene list no longer ends with level \"5\"";
    project.replace(at, last.size(), "\"5\", \"Boss1Arena\"]");
    std::ofstream(root / "project.json", std::ios::trunc) << project;
}

void Boss1Arena::TearDownTestSuite() {
    delete content_;
    content_ = nullptr;
}

void Boss1Arena::SetUp() { load(); }

void Boss1Arena::TearDown() {
    s.reset();
    player_fixture::resetStatics();
}

void Boss1Arena::load() {
    s.reset();
    player_fixture::resetStatics();
    testing_support::Scenario::Options o;
    o.content = content_->path();
    o.dt = kDt;
    o.platformSystems = true;
    s = std::make_unique<testing_support::Scenario>(o);
    engine::Screen& screen = s->engine().screen();
    screen.width = 1280;
    screen.height = 720;
    screen.safeArea = {0, 0, 1280, 720};
    ASSERT_TRUE(s->load("Boss1Arena"));
}

engine::GameObject& Boss1Arena::at(std::string_view path) { return world_fixture::at(s->world(), path); }

void Boss1Arena::putPlayerAt(float where) {
    at("Player").transform().setPosition({where, 0.02f, 0});
    s->step(2);
}

void Boss1Arena::ordinaryArena() { at("Boss Arena").getComponent<game::EnemyPlace>()->bossType = 0; }

void Boss1Arena::wakeBoss(float where) {
    at("Boss Arena").getComponent<game::EnemyPlace>()->hasPlayer = true;
    at("Boss1").transform().setPosition({where, 0.02f, 0});
    animator("Boss1").setTrigger("Start");
    at("Boss1/Hit").setActive(true);
    at("Boss1").getComponent<game::Enemy_0>()->setEnabled(true);
}

void Boss1Arena::press(Key key, int frames) {
    s->hold(key);
    s->step(frames);
    s->release(key);
    s->step();
}

bool Boss1Arena::waitFor(const std::function<bool()>& condition, float seconds) {
    return s->runUntil(condition, static_cast<int>(seconds * kSecond));
}

bool Boss1Arena::fight(const std::function<bool()>& done, float seconds, int* glides) {
    const auto idle = [&] { return state("Player") == "Idle"; };
    const auto face = [&](float me, float him) {
        if ((him < me) != (animator("Player").getFloat("MoveDir") < 0)) press(him < me ? Key::Left : Key::Right, 1);
    };
    const std::uint64_t end = s->engine().time().frameCount() + static_cast<std::uint64_t>(seconds * kSecond);
    while (!done()) {
        if (s->engine().time().frameCount() >= end || playerHealth().HP <= 0) return false;
        const float me = x("Player"), him = x("Boss1");
        const float gap = std::abs(him - me);
        if (winding() && gap >= 3.0f && gap < 6.0f && idle()) {
            // Too far to glide through him: out of his reach for the wind-up.
            press(him < me ? Key::Right : Key::Left, 30);
            continue;
        }
        if (winding() && gap < 3.0f && idle()) {
            // Through him before the blow falls: the glide makes the player immune on its way.
            face(me, him);
            press(Key::Down, 1);
            if (glides) ++*glides;
            waitFor([&] { return !winding() || done(); }, 2.0f);
            continue;
        }
        if (gap < 2.0f && idle() && !winding() && director().started == false) {
            face(me, him);
            press(health().DefPoints > 0 ? Key::Backspace : Key::Space, 20);
            continue;
        }
        if (gap >= 2.0f && idle() && !winding()) {
            press(him < me ? Key::Left : Key::Right, 6);
            continue;
        }
        s->step();
    }
    return true;
}

}  // namespace boss1_arena
