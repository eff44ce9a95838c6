/*
 * Supplies the scenario options, silent media and object lookups that tests on the game_world
 * scenes share. options() hands the scenario a callback that adds two component types under fixed
 * names. Once a scene is loaded, at() and the two counters search the world by object name and
 * change nothing in it.
 */
#include "tests/game/ui/world_fixture.h"

#include <stdexcept>
#include <vector>

#include "engine/core/engine.h"
#include "game/game_statics.h"
#include "game/scenes/boss_place.h"

namespace world_fixture {

namespace {

/// A boss arena's stager with one introduction that only runs for a while, to be seen running.
class StagedBossPlace : public game::BossPlace {
public:
    engine::Sequence bossShowing_2() { co_await engine::seconds(10.0f); }
    static void reflect(engine::TypeBuilder<StagedBossPlace>& t) {
        t.base<game::BossPlace>().sequence("bossShowing_2", &StagedBossPlace::bossShowing_2);
    }
};

/// Stands in for the melee brain: createSwing only asks whether one is there.
class BrainStandIn : public engine::Component {};

}  // namespace

testing_support::Scenario::Options options(float dt) {
    testing_support::Scenario::Options o;
    o.content = TEST_FIXTURES_DIR "/game_world";
    o.dt = dt;
    o.extraComponents = [](engine::TypeRegistry& r) {
        if (!r.find("Enemy_0")) r.add<BrainStandIn>("Enemy_0");
        r.add<StagedBossPlace>("StagedBossPlace");
    };
    return o;
}

void resetStatics() { game::resetStatics(); }

engine::ClipPtr clip(std::string name, double seconds) {
    // Adding 0.5 rounds to the nearest sample instead of cutting down: 0.0296 s gives 29.6 + 0.5 =
    // 30.1, so 30 samples.
    const auto frames = static_cast<std::size_t>(seconds * 1000.0 + 0.5);
    return std::make_shared<engine::AudioClip>(std::move(name), 1000, 1, std::vector<std::int16_t>(frames, 0));
}

engine::SpritePtr sprite(std::string name) {
    auto texture = std::make_shared<engine::Texture>(2, 2, name);
    return engine::makeSprite(texture, {0, 0, 2, 2}, {0.5f, 0.5f}, 2.0f, std::move(name));
}

engine::GameObject& at(const engine::World& world, std::string_view path) {
    const auto cut = path.find('/');
    // "Interface/HUD/DPad" splits into root "Interface" and rest "HUD/DPad"; without a slash, cut
    // is npos and the root is the whole path.
    const std::string_view root = path.substr(0, cut);
    for (const auto& go : world.objects()) {
        if (go->transform().parent() || go->name() != root) continue;
        if (cut == std::string_view::npos) return *go;
        // A root that lacks the rest of the path does not end the search, since a later root may
        // share its name.
        if (engine::Transform* t = go->transform().find(path.substr(cut + 1))) return t->gameObject();
    }
    throw std::runtime_error("no object at " + std::string(path));
}

int childrenNamed(const engine::GameObject& parent, std::string_view name) {
    int n = 0;
    for (const engine::Transform* c : parent.transform().children())
        if (c->gameObject().name() == name && !c->gameObject().isDestroying()) ++n;
    return n;
}

int objectsNamed(const engine::World& world, std::string_view name) {
    int n = 0;
    for (const auto& go : world.objects())
        if (go->name() == name && !go->isDestroying()) ++n;
    return n;
}

}  // namespace world_fixture
