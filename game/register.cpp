#include "game/register.h"

namespace game {

void registerComponents(engine::TypeRegistry& /*registry*/) {
    // The game's subsystems add their components here, one line each:
    //     registry.add<PlayerMovement>("PlayerMovement");
}

}  // namespace game
