#include "tests/game/bosses/boss0_arena.h"

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/engine.h"
#include "game/enemies/enemy_0.h"
#include "game/enemies/enemy_place.h"
#include "tests/game/player/player_fixture.h"
#include "tests/game/ui/world_fixture.h"

namespace boss0_arena {

namespace fs = std::filesystem;

testing_support::TempDir* Boss0Arena::content_ = nullptr;

void Boss0Arena::SetUpTestSuite() {
    // The game's content with the arena scene added at the end of the scene list, so the levels
    // keep their build indexes.
    content_ = new testing_support::TempDir();
    const fs::path root = content_->path();
    fs::copy(GAME_CONTENT_DIR, root, fs::copy_options::recursive);
    fs::copy_file(fs::path(TEST_FIXTURES_DIR) / "boss0/scenes/Boss0Arena.json", root / "scenes/Boss0Arena.json");
    std::ifstream in(root / "project.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string project = text.str();
    const std::string last = "\"5\"]";
    const auto at = project.find(last);
    ASSERT_NE(at, std::string::npos) << "the project's scene list no longer ends with level \"5\"";
    project.replace(at, last.size(), "\"5\", \"Boss0Arena\"]");
    std::ofstream(root / "project.json", std::ios::trunc) << project;
}

void Boss0Arena::TearDownTestSuite() {
    delete content_;
    content_ = nullptr;
}

void Boss0Arena::SetUp() { load(); }

void Boss0Arena::TearDown() {
    s.reset();
    player_fixture::resetStatics();
}

void Boss0Arena::load() {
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
    ASSERT_TRUE(s->load("Boss0Arena"));
}

engine::GameObject& Boss0Arena::at(std::string_view path) { return world_fixture::at(s->world(), path); }

void Boss0Arena::putPlayerAt(float where) {
    at("Player").transform().setPosition({where, 0.02f, 0});
    s->step(2);
}

void Boss0Arena::wakeBoss() {
    at("Boss Arena").getComponent<game::EnemyPlace>()->hasPlayer = true;
    at("Boss0").getComponent<game::Enemy_0>()->setEnabled(true);
}

void Boss0Arena::press(engine::Key key, int frames) {
    s->hold(key);
    s->step(frames);
    s->release(key);
    s->step();
}

bool Boss0Arena::waitFor(const std::function<bool()>& condition, float seconds) {
    return s->runUntil(condition, static_cast<int>(seconds * kSecond));
}

}  // namespace boss0_arena
