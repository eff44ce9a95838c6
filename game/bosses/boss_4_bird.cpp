/*
 * Looses a timed series of crows and then removes the spawner. The sequence only places and turns
 * each crow; the flight itself belongs to the component on the crow.
 */
#include "game/bosses/boss_4_bird.h"

#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "game/bosses/boss_4_bird_movement.h"

namespace game {

void Boss_4_Bird::start() { startSequence("spawner"); }

engine::Sequence Boss_4_Bird::spawner() {
    const engine::Ref<engine::GameObject> player(world().find("Player"));
    for (int i = 0; i < Amount; ++i) {
        // The start point and the player's position are read anew for each crow, so later crows
        // follow a player who moves between launches.
        const engine::Vec3 from = startPos ? startPos->transform().position() : transform().position();
        if (engine::GameObject* bird = engine().instantiate(objPrefab, from)) {
            // Its local right axis points away from the player: it flies along minus that axis.
            if (player)
                bird->transform().setRotation(boss4::degreesToward(from, player->transform().position()) + 180.0f);
        }
        // The last crow is waited for as well: Amount 3 and SpawnRate 0.5 give crows at 0, 0.5 and
        // 1 s and the spawner's end at 1.5 s.
        co_await engine::seconds(SpawnRate);
    }
    engine().destroy(gameObject());
}

void Boss_4_Bird::reflect(engine::TypeBuilder<Boss_4_Bird>& t) {
    t.field("objPrefab", &Boss_4_Bird::objPrefab)
        .field("startPos", &Boss_4_Bird::startPos)
        .field("Amount", &Boss_4_Bird::Amount)
        .field("SpawnRate", &Boss_4_Bird::SpawnRate)
        .sequence("spawner", &Boss_4_Bird::spawner);
}

}  // namespace game
