/*
 * Adds the player's components to the type registry, each under a string equal to its class name.
 */
#include "game/player/hp_point_controller.h"
#include "game/player/hp_point_spawn.h"
#include "game/player/player_attacker.h"
#include "game/player/player_cant_attack.h"
#include "game/player/player_combat.h"
#include "game/player/player_hp_accepter.h"
#include "game/player/player_hp_manager.h"
#include "game/player/player_movement.h"
#include "game/player/stamina_controller.h"
#include "game/register.h"

namespace game {

// Keeps no state of its own; everything goes into the registry passed in. A new player component
// needs its header included above and its own line here, since add() takes the type as a template
// argument.
void registerPlayerComponents(engine::TypeRegistry& registry) {
    registry.add<PlayerMovement>("PlayerMovement");
    registry.add<PlayerCombat>("PlayerCombat");
    registry.add<StaminaController>("StaminaController");
    registry.add<PlayerHPManager>("PlayerHPManager");
    registry.add<PlayerHPAccepter>("PlayerHPAccepter");
    registry.add<PlayerCantAttack>("PlayerCantAttack");
    registry.add<HPPointController>("HPPointController");
    registry.add<HPPointSpawn>("HPPointSpawn");
    registry.add<PlayerAttacker>("PlayerAttacker");
}

}  // namespace game
