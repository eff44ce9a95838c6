/*
 * Drives one boss arena at a time through a scenario that steps frame by frame. load resets the
 * statics and time scale, loads the scene, fills in the sound clips, runs one frame and starts the
 * boss music. The accessors then look objects up by path on each call, so they need a loaded
 * scene. defeat and runUntil build on them, and openBoss1Window chains the two to reach boss 1's
 * quick-time prompt.
 */
#include "tests/game/bosses/boss_fixture.h"

#include <stdexcept>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "game/audio/audio_manager.h"
#include "game/game_statics.h"
#include "game/ui/ui_manager.h"
#include "tests/game/ui/world_fixture.h"

namespace boss_fixture {

namespace {

testing_support::Scenario::Options options(float frame) {
    testing_support::Scenario::Options o;
    o.content = TEST_FIXTURES_DIR "/bosses";
    o.dt = frame;
    o.platformSystems = true;
    return o;
}

}  // namespace

BossFight::BossFight(float frame) : frame(frame), s(options(frame)) {
    game::resetStatics();
    // The fixed step equals the frame length, so the two stay matched at whichever rate a test
    // picks.
    s.time().setFixedDeltaTime(frame);
}

// Runs while s still exists, since members are destroyed only after TearDown returns.
void BossFight::TearDown() { game::resetStatics(); }

void BossFight::load(std::string_view scene) {
    // A case of a table starts afresh: the time scale and the game's statics outlive a load.
    game::resetStatics();
    s.time().setTimeScale(1.0f);
    ASSERT_TRUE(s.load(scene));
    auto& audio = *s.component<game::AudioManager>("Audio");
    audio.PlayerSwings = {world_fixture::clip("swing0", 5.0), world_fixture::clip("swing1", 5.0),
                          world_fixture::clip("swing2", 5.0)};
    audio.DeathSnares = {world_fixture::clip("snare", 5.0)};
    audio.EnemyAttacked = world_fixture::clip("hit", 5.0);
    audio.PlayerDeath = world_fixture::clip("death", 5.0);
    audio.PlayerDeathBoss4Cutscene = world_fixture::clip("boss4death", 5.0);
    audio.Thunders = {world_fixture::clip("thunder0", 1.0), world_fixture::clip("thunder1", 1.0),
                      world_fixture::clip("thunder2", 1.0)};
    s.step();
    object("Songs/Level").getComponent<engine::AudioSource>()->clip = world_fixture::clip("levelMusic", 60.0);
    // An area's ambience, where the arena has one, sounds as the player stands in it.
    if (engine::GameObject* ambience = s.find("Ambience")) {
        engine::AudioSource& area = *ambience->getComponent<engine::AudioSource>();
        area.clip = world_fixture::clip("ambience", 60.0);
        area.play();
    }
    engine::AudioSource& music = bossMusic();
    music.clip = world_fixture::clip("bossMusic", 60.0);
    music.play();
}

engine::GameObject& BossFight::object(std::string_view path) { return world_fixture::at(s.world(), path); }

game::BossData& BossFight::boss() { return *object("Boss").getComponent<game::BossData>(); }

engine::Animator& BossFight::animator(std::string_view name) {
    engine::Animator* a = object(name).getComponent<engine::Animator>();
    // Naming the object makes the failure readable, where dereferencing a null animator would be
    // undefined behaviour.
    if (!a) throw std::runtime_error("no animator on " + std::string(name));
    return *a;
}

game::EnemyHPManager& BossFight::health() { return *object("Boss/Hit").getComponent<game::EnemyHPManager>(); }

void BossFight::defeat() {
    game::EnemyHPManager& h = health();
    // Both fields are set outright, so a second call starts from the same state whatever the first
    // hit left behind.
    h.attacked = false;
    h.HPPoints = 1;
    h.damageHP();
}

bool BossFight::hudShown() { return s.world().findObjectOfType<game::UIManager>()->isActive(); }

engine::AudioSource& BossFight::bossMusic() { return *object("Songs/Boss").getComponent<engine::AudioSource>(); }

engine::HudImage& BossFight::overlayImage() {
    return *object("Boss1Anims/Layer/Overlay").getComponent<engine::HudImage>();
}

int BossFight::icons(std::string_view path) {
    int n = 0;
    for (const engine::Transform* icon : object(path).transform().children())
        if (!icon->gameObject().isDestroying()) ++n;
    return n;
}

bool BossFight::dying() { return object("Player/DeathMark").activeSelf(); }

void BossFight::runUntil(const std::function<bool()>& condition, float seconds) {
    // The limit counts frames, not scaled time, so slow motion does not stretch it: 5 s at 1/64 s
    // is 320 steps, and a fraction of a frame is dropped. A failed ASSERT returns from this
    // function only, so the caller carries on.
    ASSERT_TRUE(s.runUntil(condition, static_cast<int>(seconds / frame))) << "not within " << seconds << " s";
}

void BossFight::openBoss1Window() {
    defeat();
    // The second defeat must wait until started is cleared, which marks the end of the phase
    // change.
    runUntil([&] { return !boss().started; }, 5.0f);
    defeat();
    // A press given earlier ends the window in the frame it opens.
    runUntil([&] { return object("Prompt").activeSelf() || boss().isSequenceRunning("Attack_QTE"); }, 5.0f);
}

}  // namespace boss_fixture
