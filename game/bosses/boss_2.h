#pragma once
// Boss 2's brain. Its behaviour (the drift, the bob, the eyes and the choice of attacks) comes with
// boss 2's level; for now the component exists so that boss 2's introduction can wake it and its
// defeat scene can put it to sleep through its enabled flag, and scenes can already place it.

#include "engine/core/component.h"
#include "engine/reflect/registry.h"

namespace game {

class Boss_2 : public engine::Component {
public:
    static void reflect(engine::TypeBuilder<Boss_2>& t);
};

}  // namespace game
