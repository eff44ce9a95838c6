#pragma once
// Steps the engine's PhysicsWorld in the fixed-step hook. No window, no other system needed;
// it runs the same in headless runs and tests.
//
//     engine.addSystem(std::make_unique<engine::PhysicsSystem>(engine));

#include "engine/core/system.h"

namespace engine {

class Engine;
class PhysicsWorld;

class PhysicsSystem final : public System {
public:
    /// Makes (or finds) the engine's PhysicsWorld, which lives as long as the engine.
    explicit PhysicsSystem(Engine& engine);

    PhysicsWorld& physics() { return physics_; }

    /// Runs the Starts that are due, then one step of `dt` scaled seconds; the engine runs no
    /// steps while the time scale is 0.
    void fixedStep(Engine& engine, float dt) override;

private:
    PhysicsWorld& physics_;
};

}  // namespace engine
