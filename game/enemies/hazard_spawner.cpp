/*
 * Runs a moving spawner as a sequence: each frame spawn shifts the object, adds up time and, when
 * a drop is due, calls drop, which finds the ground, places a copy of the prefab and schedules its
 * removal. Both subclass hooks are called from drop, one ahead of the ray and one once the copy
 * exists. The checks at the end run while content is compiled, so a misspelt layer or a bad
 * direction is reported there and not during play.
 */
#include "game/enemies/hazard_spawner.h"

#include <string_view>

#include "engine/anim/animator.h"
#include "engine/content/project_settings.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/reflect/field_checks.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

engine::Sequence HazardSpawner::spawn() {
    float timer = 0.0f;
    const engine::LayerMask ground = groundMask();
    const int startAmount = amount;
    while (amount > 0) {
        const float dt = time().deltaTime();
        transform().translate(Vec3(ms * dt * static_cast<float>(dir), 0.0f, 0.0f));
        timer += dt;
        // The timer restarts at zero and drops the excess, so a frame makes at most one drop: at
        // frequency 0.5 with frames of 0.2 s, drops come every 0.6 s.
        if (timer > frequency) {
            --amount;
            timer = 0.0f;
            drop(ground, startAmount);
        }
        co_await engine::nextFrame();
    }
    engine().destroy(gameObject());
}

engine::LayerMask HazardSpawner::groundMask() const {
    auto& physics = engine().service<engine::PhysicsWorld>();
    engine::LayerMask mask;
    for (const std::string& name : masks) mask = mask | physics.layerMask({std::string_view(name)});
    return mask;
}

void HazardSpawner::drop(engine::LayerMask ground, int startAmount) {
    beforeDrop();
    const Vec3 at = transform().position();
    const auto hit =
        engine().service<engine::PhysicsWorld>().rayCast(Vec2(at.x, at.y), Vec2(0.0f, -1.0f), kRayLength, ground);
    // With the spawner at y 4 and ground 2.5 below, the hazard is placed at 4 - 2.8 = 1.2.
    const float depth = hit ? hit->distance : 0.0f;
    engine::GameObject* hazard = engine().instantiate(prefab, at - Vec3(0.0f, depth + kBelowGround, 0.0f));
    if (!hazard) return;
    dropped(*hazard, startAmount);
    // A hazard lives as long as the state it starts in; one without an animator is left to others.
    if (const auto* animator = hazard->getComponent<engine::Animator>())
        engine().destroy(*hazard, animator->currentStateLength());
}

namespace hazard_spawner_detail {

engine::FieldSetter<std::vector<std::string>> LayerNames::compile(const nlohmann::json& j,
                                                                  engine::CompileContext& ctx) {
    // The plain list codec goes first: if it refuses the value, the loop below, which reads each
    // element as a string, is not reached.
    auto set = engine::FieldCodec<std::vector<std::string>>::compile(j, ctx);
    if (!set) return {};
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
        engine::CompileContext::Scope at(ctx, i);
        const std::string name = j[i].get<std::string>();
        if (ctx.project().layerIndex(name) >= 0) continue;
        ctx.error("unknown layer '" + name + "' (layers are listed in project.json)");
        ok = false;
    }
    if (!ok) return {};
    return set;
}

engine::FieldSetter<int> Direction::compile(const nlohmann::json& j, engine::CompileContext& ctx) {
    return engine::codec::checked<int>(
        j, ctx, [](int v) { return v == 1 || v == -1; }, "1 (toward +x) or -1 (toward -x)");
}

}  // namespace hazard_spawner_detail

}  // namespace game
