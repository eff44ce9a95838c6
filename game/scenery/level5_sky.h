#pragma once
// The fifth level's sky element that flies up and away when the fall begins: for five seconds
// it rises 80 units a second and drifts one to the right, then it is removed.

#include "engine/core/component.h"
#include "engine/reflect/registry.h"
#include "engine/script/sequence.h"

namespace game {

class Level5Sky : public engine::Component {
public:
    /// Five seconds of rising, then the object is destroyed. Started by name by the fall.
    engine::Sequence Movement();

    static void reflect(engine::TypeBuilder<Level5Sky>& t);
};

}  // namespace game
