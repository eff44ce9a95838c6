#pragma once
// A kill zone: the player entering it gets the death screen, an enemy is removed.

#include "engine/core/component.h"
#include "engine/reflect/registry.h"

namespace game {

class DeathTrigger : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
