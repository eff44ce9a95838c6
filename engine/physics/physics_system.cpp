#include "engine/physics/physics_system.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

namespace engine {

PhysicsSystem::PhysicsSystem(Engine& engine) : physics_(engine.service<PhysicsWorld>()) {}

void PhysicsSystem::fixedStep(Engine& engine, float dt) {
    // Behaviours expect their Start to have run before their first trigger report, as it does
    // in the engines the game's code was first written for. Starts due this frame run now
    // rather than after the step; the frame's own start phase then finds nothing left to do.
    engine.world().runStarts();
    physics_.step(dt);
}

}  // namespace engine
