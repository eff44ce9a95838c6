/*
 * Reads the target anew on each call; since warnings are keyed by method name, bindings to the
 * same method share one.
 */
#include "engine/reflect/method_binding.h"

#include "engine/core/log.h"

namespace engine {

bool MethodBinding::invoke() const {
    Component* c = target.get();
    if (!c) {
        log::once("binding:" + method, log::Level::Warning,
                  "a binding to '" + method + "' was called but its target no longer exists");
        return false;
    }
    return c->callByName(method, arg);
}

}  // namespace engine
