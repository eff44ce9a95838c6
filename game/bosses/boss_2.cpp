#include "game/bosses/boss_2.h"

namespace game {

void Boss_2::reflect(engine::TypeBuilder<Boss_2>&) {}

}  // namespace game
