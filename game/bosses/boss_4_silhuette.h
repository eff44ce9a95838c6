#pragma once
// A hidden thing in boss 4's level: when the player walks into its trigger area its first child
// comes out, and stays out whatever he does next. Without a child it does nothing.

#include "engine/core/component.h"
#include "engine/reflect/registry.h"

namespace engine {
class Collider;
}

namespace game {

class Boss_4_Silhuette : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;

    static void reflect(engine::TypeBuilder<Boss_4_Silhuette>& t);
};

}  // namespace game
