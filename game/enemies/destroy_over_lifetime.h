#pragma once
// Removes its object a set time after it starts (effects, remains).

#include "engine/core/component.h"
#include "engine/reflect/registry.h"

namespace game {

class DestroyOverLifetime : public engine::Component {
public:
    float destroyTimer = 0.0f;  ///< Scaled seconds from start to removal.

    void start() override;

    static void reflect(engine::TypeBuilder<DestroyOverLifetime>& t);
};

}  // namespace game
