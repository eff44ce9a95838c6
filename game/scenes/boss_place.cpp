#include "game/scenes/boss_place.h"

namespace game {

void BossPlace::reflect(engine::TypeBuilder<BossPlace>& t) {
    t.field("blockers", &BossPlace::blockers).field("IsRocksDown", &BossPlace::IsRocksDown);
}

}  // namespace game
