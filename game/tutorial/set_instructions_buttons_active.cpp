/*
 * Unlocks the attack and glide buttons through the UI manager when the player enters, then
 * destroys its own object.
 */
#include "game/tutorial/set_instructions_buttons_active.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/ui/ui_manager.h"

namespace game {

void SetInstructionsButtonsActive::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    UIManager& ui = *engine::Ref<UIManager>(world().findObjectOfType<UIManager>());
    // Each flag is checked separately, so a player who has already unlocked one set gets only the
    // other.
    if (!ui.ActiveAttacks) ui.SetActiveAttackButtons();
    if (!ui.ActiveGliding) ui.SetActiveGlidingButton();
    world().destroy(gameObject());
}

void SetInstructionsButtonsActive::reflect(engine::TypeBuilder<SetInstructionsButtonsActive>&) {}

}  // namespace game
