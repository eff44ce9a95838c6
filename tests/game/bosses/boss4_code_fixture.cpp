/*
 * Loads the scene anew for each test at a fixed frame step, with the game's statics reset before
 * and after so that nothing carries over. The counting helpers leave out objects that are being
 * destroyed but are still listed.
 */
#include "tests/game/bosses/boss4_code_fixture.h"

#include "engine/core/engine.h"
#include "game/audio/audio_manager.h"
#include "game/game_statics.h"
#include "tests/game/ui/world_fixture.h"

namespace boss4_code {

namespace {

testing_support::Scenario::Options options() {
    testing_support::Scenario::Options o;
    o.content = TEST_FIXTURES_DIR "/boss4code";
    o.dt = kFrame;
    o.platformSystems = true;
    return o;
}

}  // namespace

// The fixed step equals the frame step, keeping physics and frames in step.
Boss4Code::Boss4Code() : s(options()) { s.time().setFixedDeltaTime(kFrame); }

void Boss4Code::SetUp() {
    game::resetStatics();
    s.settings().setInt("Music", 1);
    ASSERT_TRUE(s.load("Boss4Code"));
    // Set after the load, since the component comes with the scene.
    s.component<game::AudioManager>("Audio")->PlayerAttacked = world_fixture::clip("hurt", 20.0);
    s.step(2);  // the player settles on the floor
}

void Boss4Code::TearDown() { game::resetStatics(); }

std::vector<engine::GameObject*> Boss4Code::live(std::string_view name) {
    std::vector<engine::GameObject*> out;
    for (const auto& go : s.world().objects())
        if (go->name() == name && !go->isDestroying()) out.push_back(go.get());
    return out;
}

int Boss4Code::points() {
    int n = 0;
    // A row of five with one being destroyed counts as 4.
    for (const engine::Transform* c : world_fixture::at(s.world(), "Interface/HP/Row").transform().children())
        if (!c->gameObject().isDestroying()) ++n;
    return n;
}

void Boss4Code::put(std::string_view name, float x) { s.find(name)->transform().setPosition({x, 0.0f, 0.0f}); }

}  // namespace boss4_code
