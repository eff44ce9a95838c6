/*
 * Adds the tutorial's two components to the engine's type registry, each under its own class name.
 */
#include "game/register.h"
#include "game/tutorial/instruction_mark.h"
#include "game/tutorial/set_instructions_buttons_active.h"

namespace game {

void registerTutorialComponents(engine::TypeRegistry& registry) {
    registry.add<InstructionMark>("InstructionMark");
    registry.add<SetInstructionsButtonsActive>("SetInstructionsButtonsActive");
}

}  // namespace game
