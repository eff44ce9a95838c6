// BossData's quick-time finishes: boss 1's slow-motion window and boss 4's two windows.
#include "game/bosses/boss_data.h"

namespace game {

using engine::Sequence;

// ---- placeholders: written by this session's quick-time work; remove when done ----
Sequence BossData::stageEvent_11() { co_return; }
Sequence BossData::stageEvent_40() { co_return; }
Sequence BossData::Attack_QTE() { co_return; }
Sequence BossData::Attack_QTE_00() { co_return; }
Sequence BossData::Attack_QTE_01() { co_return; }
Sequence BossData::Attack_QTE_02() { co_return; }
Sequence BossData::birdMovement() { co_return; }

}  // namespace game
