/*
 * Runs a small scene headless and gives tests access to its objects by name. SetUp resets the
 * game's statics before the scene loads and fills in the audio clips after it, and TearDown resets
 * the statics again so that no state reaches the next test. Lookups search the running world at
 * each call; those that return a reference throw on a missing name or template, while live returns
 * nullptr.
 */
#include "tests/game/enemies/ranged_fixture.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/rigidbody2d.h"
#include "game/audio/audio_manager.h"
#include "game/game_statics.h"
#include "tests/game/ui/world_fixture.h"

namespace ranged_fixture {

namespace {

testing_support::Scenario::Options options() {
    testing_support::Scenario::Options o;
    o.content = TEST_FIXTURES_DIR "/ranged";
    o.dt = kFrame;
    o.platformSystems = true;
    return o;
}

}  // namespace

// Rounding keeps a span that falls just short of a whole frame: 0.28 s is 17.92 frames and gives
// 18, not 17.
int frames(float seconds) { return static_cast<int>(std::lround(seconds / kFrame)); }

Ranged::Ranged() : s(options()) { s.time().setFixedDeltaTime(kFrame); }

void Ranged::SetUp() {
    game::resetStatics();
    s.settings().setInt("Music", 1);  // no level music: there is no "Songs" here
    // A failed load leaves SetUp here, before the lookup of "Audio" could throw.
    ASSERT_TRUE(s.load("Ranged"));
    auto& audio = get<game::AudioManager>("Audio");
    audio.Crow = {world_fixture::clip("caw0", 20.0), world_fixture::clip("caw1", 20.0),
                  world_fixture::clip("caw2", 20.0)};
    audio.CrowWings = world_fixture::clip("wings", 20.0);
    audio.PlayerAttacked = world_fixture::clip("hurt", 1.0);
}

void Ranged::TearDown() { game::resetStatics(); }

engine::GameObject& Ranged::object(std::string_view name) {
    engine::GameObject* go = s.find(name);
    if (!go) throw std::runtime_error("no object " + std::string(name));
    return *go;
}

void Ranged::put(std::string_view name, float x, float y) {
    engine::GameObject& go = object(name);
    go.transform().setPosition({x, y, 0.0f});
    // Without this a body that was falling or walking would carry its old speed on from the new
    // place.
    if (auto* body = go.getComponent<engine::Rigidbody2D>()) body->setVelocity({0.0f, 0.0f});
}

void Ranged::moveCamera(float x) {
    engine::Transform& t = object("Camera").transform();
    t.setPosition({x, t.position().y, t.position().z});
}

engine::GameObject& Ranged::spawn(std::string_view path, float x, float y) {
    engine::GameObject* made = s.engine().instantiate(path, {x, y, 0.0f});
    if (!made) throw std::runtime_error("no template " + std::string(path));
    return *made;
}

int Ranged::sounds(std::string_view name) { return world_fixture::childrenNamed(object("Audio"), name); }

int Ranged::objects(std::string_view name) { return world_fixture::objectsNamed(s.world(), name); }

engine::GameObject* Ranged::live(std::string_view name) {
    for (const auto& go : s.world().objects())
        if (go->name() == name && !go->isDestroying()) return go.get();
    return nullptr;
}

int Ranged::points() {
    int n = 0;
    // A point being destroyed can still be a child of the row, so five children with one on its
    // way out count as 4.
    for (const engine::Transform* c : world_fixture::at(s.world(), "Interface/HP/Row").transform().children())
        if (!c->gameObject().isDestroying()) ++n;
    return n;
}

}  // namespace ranged_fixture
