/*
 * Runs the whole life of a fan of swords in one sequence: create, hang, spread, aim and launch.
 * The swords are held in a list by creation index, and that index decides both how far a sword
 * spreads and when it goes. Until a sword is launched this class moves and turns it; StartMovement
 * hands it over to its own component, and IsStarted then keeps aim away from it.
 */
#include "game/bosses/boss_4_sword.h"

#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "engine/reflect/field_checks.h"
#include "game/bosses/boss_4_bird_movement.h"
#include "game/bosses/boss_4_sword_movement.h"

namespace game {

void Boss_4_Sword::start() { startSequence("spawner"); }

engine::Sequence Boss_4_Sword::spawner() {
    const engine::Ref<engine::GameObject> player(world().find("Player"));
    // Read once, before the first sword, so the whole fan starts from a single point even if
    // startPos moves.
    const engine::Vec3 from = startPos ? startPos->transform().position() : transform().position();
    // Kept by creation index; a sword whose template lacks the movement, or that is gone, is empty.
    std::vector<engine::Ref<Boss_4_Sword_Movement>> swords;
    for (int i = 0; i < Amount; ++i) {
        engine::GameObject* sword = engine().instantiate(objPrefab, from);
        swords.emplace_back(sword ? sword->getComponent<Boss_4_Sword_Movement>() : nullptr);
    }
    co_await engine::seconds(kBeforeSpread);

    // For five swords the middle index is 2, which gives offsets from -2 to 2; sword 2 has offset
    // 0 and stays where it was made.
    const int middle = Amount / 2;
    float remaining = kSpreadTime;
    do {
        const float dt = time().deltaTime();
        remaining -= dt;
        for (int i = 0; i < Amount; ++i) {
            if (!swords[static_cast<std::size_t>(i)]) continue;
            const int off = i - middle;
            // With spreadSpeed 1, sword 0 (offset -2) moves 2 units a second to the left and 1 up,
            // ending about 3 units left and 1.5 up after 1.5 s. The rise uses the absolute offset,
            // so both wings climb alike.
            swords[static_cast<std::size_t>(i)]->transform().translate(engine::Vec3(
                dt * spreadSpeed * static_cast<float>(off), dt * static_cast<float>(std::abs(off)) * kRise, 0.0f));
        }
        co_await engine::nextFrame();
    } while (remaining > 0.0f);

    // Each launch has its own two seconds of aiming, so the fifth comes about ten seconds after
    // the spread ends. A missing sword still takes up its two seconds, which keeps the rhythm of
    // the others.
    for (const int k : kLaunchOrder) {
        float aiming = kAimTime;
        while (aiming > 0.0f) {
            aiming -= time().deltaTime();
            // The player is tested each frame because he may be gone by then; the swords keep
            // their last angle and are launched all the same.
            if (player) aim(swords, *player);
            co_await engine::nextFrame();
        }
        // A sword that is gone (or a fan of fewer than five) misses its turn; the others go on.
        if (k < Amount && swords[static_cast<std::size_t>(k)]) swords[static_cast<std::size_t>(k)]->StartMovement();
    }
    engine().destroy(gameObject());
}

void Boss_4_Sword::aim(const std::vector<engine::Ref<Boss_4_Sword_Movement>>& swords,
                       const engine::GameObject& player) const {
    const engine::Vec3 target = player.transform().position() + engine::Vec3(0.0f, kAimAbove, 0.0f);
    for (const auto& sword : swords) {
        if (!sword || sword->IsStarted) continue;
        // The angle is taken from each sword's own position, so the spread swords converge on one
        // point. For a target straight below, -90 + 90 gives 0: local up points up and the sword
        // flies down.
        engine::Transform& t = sword->transform();
        // Its local up axis points away from the target: it flies along minus that axis.
        t.setRotation(boss4::degreesToward(t.position(), target) + 90.0f);
    }
}

void Boss_4_Sword::reflect(engine::TypeBuilder<Boss_4_Sword>& t) {
    t.field("objPrefab", &Boss_4_Sword::objPrefab)
        .field("startPos", &Boss_4_Sword::startPos)
        .fieldWith<boss_4_sword_detail::FanSize>("Amount", &Boss_4_Sword::Amount)
        .field("spreadSpeed", &Boss_4_Sword::spreadSpeed)
        .sequence("spawner", &Boss_4_Sword::spawner);
}

namespace boss_4_sword_detail {

engine::FieldSetter<int> FanSize::compile(const nlohmann::json& j, engine::CompileContext& ctx) {
    // The accepted number follows the length of kLaunchOrder, but the message spells it out and
    // has to be changed along with the array.
    return engine::codec::checked<int>(
        j, ctx, [](int v) { return v == static_cast<int>(Boss_4_Sword::kLaunchOrder.size()); },
        "5, the swords of the launch order");
}

}  // namespace boss_4_sword_detail

}  // namespace game
