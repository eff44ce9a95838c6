/*
 * Adds the Animator component type to a registry under the name "Animator".
 */
#include "engine/anim/register_anim.h"

#include "engine/anim/animator.h"
#include "engine/reflect/registry.h"

namespace engine {

void registerAnimTypes(TypeRegistry& registry) { registry.add<Animator>("Animator"); }

}  // namespace engine
