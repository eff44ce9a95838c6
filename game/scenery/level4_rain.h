#pragma once
// The fourth level's rain: at start, a row of `amount` copies of this object's first child (one
// curtain of rain) laid along x, `particleLength` apart, from the parent of `particle`. Each copy's
// own first child is a piece only the template shows and is switched off. A copy's box collider
// is switched off for a hundredth of a second and on again, so that a player already standing in
// it is announced to its trigger area afresh.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/script/sequence.h"

namespace game {

class Level4Rain : public engine::Component {
public:
    int amount = 0;                            ///< How many copies.
    engine::Ref<engine::GameObject> particle;  ///< Its parent's position is the row's origin.
    float particleLength = 0.0f;               ///< Spacing of the copies along x.

    void start() override;

    /// The copy's box collider off, 0.01 s, on again.
    engine::Sequence goEnabledSwitcher(engine::Ref<engine::GameObject> copy);

    static void reflect(engine::TypeBuilder<Level4Rain>& t);
};

}  // namespace game
