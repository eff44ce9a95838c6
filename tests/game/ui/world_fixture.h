#pragma once
// What the HUD, sound, camera, animation-event and arena tests share: the scenes of
// tests/fixtures/game_world with the game's components and a few test-only ones, the static
// state those components keep between scenes reset, and small clips and sprites.

#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/render/sprite.h"
#include "tests/support/scenario.h"

namespace world_fixture {

/// Game components plus the test-only types the fixture scenes name ("StagedBossPlace", and
/// "Enemy_0" while the game has no brain of that name), at a fixed real delta per frame.
/// The fixture's player is the game's own PlayerMovement, PlayerCombat and Events.
testing_support::Scenario::Options options(float dt = 1.0f / 60.0f);

/// Clears UIManager::IsPaused, RewindController's instance and flag, TransitionController's
/// instance and AudioManager::AM, which outlive scenes and engines.
void resetStatics();

/// A silent mono clip of `seconds` at 1000 samples a second, named `name`.
engine::ClipPtr clip(std::string name, double seconds);

/// A 2 x 2 white sprite named `name`.
engine::SpritePtr sprite(std::string name);

/// The object at `path` ("Interface/HUD/DPad"), active or not, starting from a root object;
/// throws std::runtime_error (a test failure) when there is none.
engine::GameObject& at(const engine::World& world, std::string_view path);

/// Children of `parent` named `name`.
int childrenNamed(const engine::GameObject& parent, std::string_view name);
/// Objects of the world named `name`, active or not, not yet being destroyed.
int objectsNamed(const engine::World& world, std::string_view name);

}  // namespace world_fixture
