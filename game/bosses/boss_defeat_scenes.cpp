// BossData's scripted defeats: boss 2 sways and loses its part, boss 3 dies in slow motion.
#include "game/bosses/boss_data.h"

namespace game {

using engine::Sequence;

// ---- placeholders: written by this session's defeat-scene work; remove when done ----
Sequence BossData::stageEvent_20() { co_return; }
Sequence BossData::stageEvent_30() { co_return; }
Sequence BossData::Shaking() { co_return; }
Sequence BossData::Rotation() { co_return; }
Sequence BossData::SpawnSounds() { co_return; }
Sequence BossData::setPlayerSprites(engine::Ref<engine::GameObject>) { co_return; }

}  // namespace game
