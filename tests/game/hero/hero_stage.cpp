/*
 * Builds a small world in code and puts the real player template into it. SetUp is a plain call of
 * build, so a fixture that needs other ground overrides it and calls build itself. The pointers to
 * the player and his components are set there and are null before it. Statics are reset before the
 * world is built and again after the test, so no state passes between tests.
 */
#include "tests/game/hero/hero_stage.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "tests/game/player/player_fixture.h"

namespace hero {

// Static because it supplies the initial value of s while the fixture is still being constructed.
testing_support::Scenario::Options HeroStage::options() {
    testing_support::Scenario::Options o;
    o.dt = kDt;
    o.platformSystems = true;
    return o;
}

void HeroStage::SetUp() { build({{-30.0f, 30.0f}}, 0.0f); }

void HeroStage::TearDown() { player_fixture::resetStatics(); }

void HeroStage::build(const std::vector<std::pair<float, float>>& ground, float playerX) {
    player_fixture::resetStatics();
    // A value of 1 switches sound off.
    s.settings().setInt("Sound", 1);  // no scene, so no sound catalogue to play from
    for (const auto& [from, to] : ground) {
        engine::GameObject& g = s.world().createObject("Ground");
        g.setLayer(layer("Ground"));
        // The box is 1 high and centred at -0.5, which puts its top at y = 0. A piece from 4.5 to
        // 40 is centred at x = 22.25 and is 35.5 wide.
        g.transform().setPosition({(from + to) * 0.5f, -0.5f, 0.0f});
        g.addComponent<engine::BoxCollider2D>().setSize({to - from, 1.0f});
    }
    camera = &s.world().createObject("Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({playerX, 1.2f, -10.0f});
    auto& view = camera->addComponent<engine::Camera>();
    view.size = 2.5f;
    view.backgroundColor = {0.55f, 0.45f, 0.55f, 1.0f};  // a dusk sky, so the dark figure reads

    player = s.engine().instantiate("Prefabs/Player/Player", {playerX, 0.0f, 0.0f});
    ASSERT_NE(player, nullptr);
    player->setName("Player");
    pm = player->getComponent<game::PlayerMovement>();
    combat = player->getComponent<game::PlayerCombat>();
    anim = player->getComponent<engine::Animator>();
    body = player->getComponent<engine::Rigidbody2D>();
    ASSERT_TRUE(pm && combat && anim && body);
    // Time for the components to start and the body to settle before the checks below.
    s.step(10);
    ASSERT_TRUE(pm->isGrounded()) << "the player must start on the ground, feet at y = " << feet().y;
    ASSERT_EQ(anim->currentStateName(), "Idle");
}

bool HeroStage::waitFor(const std::function<bool()>& condition, float maxSeconds) {
    // Rounded rather than truncated, so a quotient just under a whole number does not lose a
    // frame; 0.5 seconds gives 30.
    return s.runUntil(condition, static_cast<int>(std::lround(maxSeconds / kDt)));
}

std::vector<std::string> HeroStage::objectsNamed(std::string_view prefix) {
    std::vector<std::string> names;
    // Objects already marked for destruction can still be in the list, so they are skipped.
    for (const auto& go : s.world().objects())
        if (go->name().starts_with(prefix) && !go->isDestroying()) names.push_back(go->name());
    return names;
}

int HeroStage::layer(std::string_view name) {
    const int index = s.engine().project().layerIndex(name);
    // Does not stop the test: a negative index is reported and still returned.
    EXPECT_GE(index, 0) << "no physics layer " << name;
    return index;
}

void HeroStage::keepScreenshot(const std::string& name) {
    const char* folder = std::getenv("HERO_SHOTS");
    // With the variable unset or empty nothing is written, so an ordinary run leaves no files
    // behind.
    if (!folder || !*folder) return;
    auto* render = s.engine().findSystem<engine::RenderSystem>();
    ASSERT_NE(render, nullptr);
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(render->saveScreenshot(std::filesystem::path(folder) / (name + ".png")));
}

}  // namespace hero
