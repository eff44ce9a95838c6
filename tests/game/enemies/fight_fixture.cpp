/*
 * Builds the headless world the fight tests run in and gives them short access to what is in it.
 * Construction makes the scenario first and then resets the game's statics; load() brings in a
 * scene and fills in its sounds, and must come before the lookups, which find objects by name.
 * TearDown() resets the statics again, so nothing a test left in them reaches the next one.
 */
#include "tests/game/enemies/fight_fixture.h"

#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "game/audio/audio_manager.h"
#include "game/game_statics.h"
#include "tests/game/ui/world_fixture.h"

namespace fight_fixture {

namespace {

testing_support::Scenario::Options options() {
    testing_support::Scenario::Options o;
    o.content = TEST_FIXTURES_DIR "/fight";
    o.dt = kFrame;
    o.platformSystems = true;
    return o;
}

void resetStatics() { game::resetStatics(); }

}  // namespace

Fight::Fight() : s(options()) {
    resetStatics();
    s.time().setFixedDeltaTime(kFrame);
}

void Fight::TearDown() { resetStatics(); }

void Fight::load(std::string_view scene) {
    // A failed ASSERT returns from load() only, so the calling test still goes on, without its
    // scene.
    ASSERT_TRUE(s.load(scene));
    auto& audio = *s.component<game::AudioManager>("Audio");
    audio.EnemyAttacked = world_fixture::clip("hit", 5.0);
    audio.DeathSnares = {world_fixture::clip("snare", 5.0)};
}

engine::GameObject& Fight::object(std::string_view name) {
    engine::GameObject* go = s.find(name);
    // The lookups return references and gtest's ASSERT macros need a void function, so a missing
    // object is thrown, which fails the test with its name.
    if (!go) throw std::runtime_error("no object " + std::string(name));
    return *go;
}

game::EnemyHPManager& Fight::health(std::string_view enemy) {
    engine::Transform* hit = object(enemy).transform().find("Hit");
    if (!hit) throw std::runtime_error("no hit area on " + std::string(enemy));
    return *hit->gameObject().getComponent<game::EnemyHPManager>();
}

engine::Animator& Fight::animator(std::string_view enemy) { return *object(enemy).getComponent<engine::Animator>(); }
engine::Rigidbody2D& Fight::body(std::string_view enemy) { return *object(enemy).getComponent<engine::Rigidbody2D>(); }
game::EnemyData& Fight::data(std::string_view enemy) { return *object(enemy).getComponent<game::EnemyData>(); }

void Fight::place(std::string_view name, float x) { object(name).transform().setPosition({x, 0, 0}); }

int Fight::sounds(std::string_view name) { return world_fixture::childrenNamed(*s.find("Audio"), name); }

int Fight::objects(std::string_view name) { return world_fixture::objectsNamed(s.world(), name); }

int Fight::icons(const engine::GameObject& row) {
    int n = 0;
    for (const engine::Transform* icon : row.transform().children())
        if (!icon->gameObject().isDestroying()) ++n;
    return n;
}

}  // namespace fight_fixture
