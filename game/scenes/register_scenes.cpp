#include "game/register.h"
#include "game/scenes/boss_place.h"

namespace game {

void registerScenesComponents(engine::TypeRegistry& registry) { registry.add<BossPlace>("BossPlace"); }

}  // namespace game
