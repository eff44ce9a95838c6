#include "tests/game/bosses/boss2_arena.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "game/scenery/camera_movement.h"
#include "tests/game/player/player_fixture.h"
#include "tests/game/ui/world_fixture.h"

namespace boss2_arena {

namespace fs = std::filesystem;

testing_support::ContentWithScene* Boss2Arena::content_ = nullptr;

void Boss2Arena::SetUpTestSuite() {
    content_ = new testing_support::ContentWithScene("boss2/scenes/Boss2Arena.json");
    const fs::path fixture = fs::path(TEST_FIXTURES_DIR) / "boss2";
    for (const char* part : {"animations", "resources"})
        fs::copy(fixture / part, content_->path() / part,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void Boss2Arena::TearDownTestSuite() {
    delete content_;
    content_ = nullptr;
}

void Boss2Arena::SetUp() { load(); }

void Boss2Arena::TearDown() {
    s.reset();
    player_fixture::resetStatics();
}

void Boss2Arena::load(std::uint64_t seed) {
    s.reset();
    heard_.clear();
    player_fixture::resetStatics();
    testing_support::Scenario::Options o;
    o.content = content_->path();
    o.dt = kDt;
    o.platformSystems = true;
    s = std::make_unique<testing_support::Scenario>(o);
    s->time().setFixedDeltaTime(kDt);
    ASSERT_TRUE(s->load(content_->scene()));
    s->step();
    // EnemyData's start drew the first pause; tests bring the attacks near when they want them.
    data().timeToAttack = 1e6f;
    s->engine().random().reseed(seed);
}

engine::GameObject& Boss2Arena::at(std::string_view path) { return world_fixture::at(s->world(), path); }

void Boss2Arena::standApart(float d) {
    at("Player").transform().setPosition({0.0f, 0.02f, 0.0f});
    at("Boss2").transform().setPosition({-d, -4.0f, 0.0f});
    s->step(2);
    at("Boss2").transform().setPosition({-d, -4.0f, 0.0f});
    brain().sinTimer = 0.0f;
}

void Boss2Arena::holdCamera() { at("Camera").getComponent<game::CameraMovement>()->IsDontFollow = true; }

void Boss2Arena::run(float seconds, const std::function<void()>& each) {
    const int frames = static_cast<int>(seconds * kSecond);
    for (int i = 0; i < frames; ++i) {
        s->step();
        each();
    }
}

void Boss2Arena::watchSounds() {
    for (const engine::Transform* child : at("AudioManager").transform().children()) {
        const engine::GameObject& sound = child->gameObject();
        const std::pair<std::string, engine::Handle> entry{sound.name(), sound.handle()};
        if (std::find(heard_.begin(), heard_.end(), entry) == heard_.end()) heard_.push_back(entry);
    }
}

int Boss2Arena::soundsHeard(std::string_view name) const {
    return static_cast<int>(
        std::count_if(heard_.begin(), heard_.end(), [&](const auto& e) { return e.first == name; }));
}

}  // namespace boss2_arena
