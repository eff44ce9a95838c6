/*
 * Registers the Events component under the type name "Events".
 */
#include "game/animation_events/events.h"
#include "game/register.h"

namespace game {

void registerAnimationEventsComponents(engine::TypeRegistry& registry) { registry.add<Events>("Events"); }

}  // namespace game
