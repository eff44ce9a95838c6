#pragma once
// Registers its own object with the scene's rewind recorder at start, under a registration type
// (0 player, 1 camera, 2 enemy, 3 disarming marker, 4 HP pickup). Does nothing in a level without
// a recorder, so templates can carry it everywhere: an enemy re-created by a rewind registers again.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/reflect/registry.h"

namespace game {

class Subscribe : public engine::Component {
public:
    std::uint8_t type = 0;

    void start() override;

    static void reflect(engine::TypeBuilder<Subscribe>& t);
};

}  // namespace game
