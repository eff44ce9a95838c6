/*
 * Starts the inherited spawn sequence from the placed height, without any rise.
 */
#include "game/enemies/attack_52.h"

namespace game {

void Attack_52::start() { startSequence("spawn"); }

void Attack_52::reflect(engine::TypeBuilder<Attack_52>& t) { reflectShared(t); }

}  // namespace game
