/*
 * Brings up the player's level for a test and gives the tests their ways of steering it. Building
 * the scenario calls options() first, then SetUp() clears the statics, adds physics and animation,
 * loads the level, looks up the components and lets the player settle. The helpers then step
 * frames, move the body or read the HUD through those pointers, so they work only after SetUp()
 * has succeeded. TearDown() clears the statics again, so nothing a test leaves in them reaches the
 * next one.
 */
#include "tests/game/player/player_fixture.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/anim/animation_system.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_system.h"
#include "game/game_statics.h"
#include "game/player/player_cant_attack.h"

namespace player_fixture {

testing_support::Scenario::Options options() {
    // Lets the tests run without a display or sound device. The fixture's scenario member is built
    // from these options, so both variables are set before it exists.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    testing_support::Scenario::Options o;
    o.content = TEST_FIXTURES_DIR "/game_player";
    o.dt = kDt;
    return o;
}

void resetStatics() { game::resetStatics(); }

void PlayerLevel::SetUp() {
    resetStatics();
    s.settings().setInt("Music", 1);  // no level music: the fixture has no "Songs"
    s.engine().addSystem(std::make_unique<engine::PhysicsSystem>(s.engine()));
    s.engine().addSystem(std::make_unique<engine::AnimationSystem>());
    ASSERT_TRUE(s.load("Level"));
    pm = s.component<game::PlayerMovement>("Player");
    combat = s.component<game::PlayerCombat>("Player");
    accepter = s.component<game::PlayerHPAccepter>("Player");
    anim = s.component<engine::Animator>("Player");
    body = s.component<engine::Rigidbody2D>("Player");
    sc = s.world().findObjectOfType<game::StaminaController>();
    hp = s.world().findObjectOfType<game::PlayerHPManager>();
    ASSERT_TRUE(pm && combat && accepter && anim && body && sc && hp);
    s.step(10);
    ASSERT_TRUE(pm->isGrounded()) << "the player must start on the ground, y = " << y();
}

void PlayerLevel::TearDown() { resetStatics(); }

bool PlayerLevel::waitFor(const std::function<bool()>& condition, float maxSeconds) {
    // Rounds because 0.1 / 0.02 in floats may land just under 5, and plain truncation would then
    // lose a frame.
    return s.runUntil(condition, static_cast<int>(std::lround(maxSeconds / kDt)));
}

int PlayerLevel::framesUntil(const std::function<bool()>& condition, float maxSeconds) {
    const int limit = static_cast<int>(std::lround(maxSeconds / kDt));
    // Checks before stepping, so a condition that already holds gives 0.
    for (int frames = 0; frames <= limit; ++frames) {
        if (condition()) return frames;
        s.step();
    }
    return -1;
}

engine::GameObject& PlayerLevel::spawnAtPlayer(std::string_view path) {
    engine::GameObject* made = s.engine().instantiate(path, pm->transform().position());
    // Throws because GoogleTest's ASSERT macros need a function returning void, and this one must
    // return a valid reference.
    if (!made) throw std::runtime_error("no template " + std::string(path));
    return *made;
}

void PlayerLevel::landAndRecover() {
    ASSERT_TRUE(waitFor([&] { return pm->canJump && pm->canMove; })) << "the player never got control back";
}

void PlayerLevel::lift(float height) {
    // An attack may have frozen the position, which would keep the body from falling.
    body->setConstraints(engine::RigidbodyConstraints::FreezeRotation);
    pm->transform().setPosition({x(), 1.0f + height, 0.0f});
    body->setVelocity({0.0f, 0.0f});
}

int PlayerLevel::rowPoints() const {
    int n = 0;
    // Removed points can still be children while their destruction is pending.
    for (const engine::Transform* c : hp->panel->transform().children())
        if (!c->gameObject().isDestroying()) ++n;
    return n;
}

float PlayerLevel::x() const { return pm->transform().position().x; }
float PlayerLevel::y() const { return pm->transform().position().y; }
float PlayerLevel::stamina() const { return sc->stamSlider->value(); }
void PlayerLevel::setStamina(float value) { sc->stamSlider->setValue(value); }

}  // namespace player_fixture
