/*
 * Builds the headless scenario the introduction and sky tests share, with probes registered and a
 * fixed 1280 by 720 screen for repeatable touch positions. A derived SetUp has to call this one
 * before load(), which clears nothing itself. Statics are reset around every test, so no state
 * leaks into the next.
 */
#include "tests/game/scenes/intro_fixture.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "game/audio/audio_manager.h"
#include "tests/game/ui/world_fixture.h"
#include "tests/support/probe.h"

namespace intro_fixture {

namespace {

testing_support::Scenario::Options options() {
    testing_support::Scenario::Options o;
    o.content = TEST_FIXTURES_DIR "/intro";
    o.dt = kDt;
    o.platformSystems = true;
    o.extraComponents = testing_support::registerProbes;
    return o;
}

}  // namespace

IntroScene::IntroScene() : s(options()) {}

void IntroScene::SetUp() {
    world_fixture::resetStatics();
    testing_support::Probe::journal().clear();
    engine::Screen& screen = s.engine().screen();
    screen.width = 1280;
    screen.height = 720;
    screen.safeArea = {0, 0, 1280, 720};
}

void IntroScene::TearDown() { world_fixture::resetStatics(); }

void IntroScene::load(std::string_view scene) {
    // As after a death: straight into play, without the level title.
    s.settings().setInt("Death", 1);
    ASSERT_TRUE(s.load(scene));
    // Clips are assigned after loading and before the first frame, so sources and sounds have one
    // when the components start. Paths the scene lacks are skipped. A minute's length keeps played
    // sounds countable by playing().
    for (const char* path : {"Songs/LevelMusic", "Songs/BossMusic", "Area"})
        if (s.world().find(path)) at(path).getComponent<engine::AudioSource>()->clip = world_fixture::clip(path, 60.0);
    if (game::AudioManager* am = s.world().findObjectOfType<game::AudioManager>()) {
        am->SmallBoss2Attck = world_fixture::clip("smallBoss2Attack", 60.0);
        am->Boss2Falling = world_fixture::clip("boss2Falling", 60.0);
        am->AttackWave = world_fixture::clip("attackWave", 1.0);
    }
    s.step();
}

engine::GameObject& IntroScene::at(std::string_view path) { return world_fixture::at(s.world(), path); }

int IntroScene::playing(std::string_view sound) {
    return world_fixture::childrenNamed(s.world().findObjectOfType<game::AudioManager>()->gameObject(), sound);
}

}  // namespace intro_fixture
