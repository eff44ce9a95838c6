/*
 * Names the argument kinds for messages and fits an argument to the kind a parameter takes, either
 * unchanged, converted or refused.
 */
#include "engine/reflect/arg.h"

namespace engine {

const char* argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "no argument";
        case ArgKind::String: return "string";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::Bool: return "bool";
    }
    return "?";
}

// On false, out is left as it was.
bool convertArg(const Arg& arg, ArgKind want, Arg& out) {
    const ArgKind have = kindOf(arg);
    if (have == want) {
        out = arg;
        return true;
    }
    // Only differing kinds get here. A missing argument becomes the zero value, and numbers cross
    // over: Float 2.9 becomes Int 2, as the cast drops the fraction, and Int 2 becomes Float 2.0.
    // Bool never stands in for a number, nor a number for a Bool.
    switch (want) {
        case ArgKind::None: out = std::monostate{}; return true;  // an unused argument is dropped
        case ArgKind::String:
            if (have != ArgKind::None) return false;
            out = std::string();
            return true;
        case ArgKind::Int:
            if (have == ArgKind::None) out = 0;
            else if (have == ArgKind::Float) out = static_cast<int>(std::get<float>(arg));
            else return false;
            return true;
        case ArgKind::Float:
            if (have == ArgKind::None) out = 0.0f;
            else if (have == ArgKind::Int) out = static_cast<float>(std::get<int>(arg));
            else return false;
            return true;
        case ArgKind::Bool:
            if (have != ArgKind::None) return false;
            out = false;
            return true;
    }
    return false;
}

}  // namespace engine
