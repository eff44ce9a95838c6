#pragma once
// A one-shot trigger area that switches a level's sky script on when the player reaches it:
// `levelID` 1 enables Level1 on "Sky_Block", 3 enables Level3 there and takes the tutorial's
// marks ("Instructions") away; any other value only removes the trigger. It removes itself in
// every case, so it fires once.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/reflect/registry.h"

namespace game {

class LevelEventTrigger : public engine::Component {
public:
    std::uint8_t levelID = 0;

    void onTriggerEnter(engine::Collider& other) override;

    static void reflect(engine::TypeBuilder<LevelEventTrigger>& t);
};

}  // namespace game
