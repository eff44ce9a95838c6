#pragma once
// A one-shot trigger area that unlocks the attack and glide buttons when the player reaches it,
// whether or not he watched the lessons that teach them, so that he has every button for the fight
// that follows. It removes itself on the player's first entry.

#include "engine/core/component.h"
#include "engine/reflect/registry.h"

namespace game {

class SetInstructionsButtonsActive : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;

    static void reflect(engine::TypeBuilder<SetInstructionsButtonsActive>& t);
};

}  // namespace game
