#pragma once
// A method of a component chosen in content, with its argument: what a HUD button calls, say.
//
//     "onClick": { "target": "Canvas/Menu", "component": "Menu", "method": "LL", "arg": "2" }

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/arg.h"

namespace engine {

struct MethodBinding {
    Ref<Component> target;
    std::string method;
    Arg arg;

    /// Calls the method (or starts the sequence) by name. An empty target or an unknown name does
    /// nothing but log once; returns whether the call happened.
    bool invoke() const;
    bool empty() const { return method.empty(); }
};

}  // namespace engine
