#pragma once
// The one optional argument of a method called by name: from an animation event, a HUD button or
// a delayed call.

#include <string>
#include <variant>

namespace engine {

enum class ArgKind { None, String, Int, Float, Bool };

using Arg = std::variant<std::monostate, std::string, int, float, bool>;

inline ArgKind kindOf(const Arg& a) { return static_cast<ArgKind>(a.index()); }

const char* argKindName(ArgKind kind);

/// Converts `arg` to what a parameter of kind `want` takes: numbers convert between int and
/// float, no argument becomes the parameter's zero value ("", 0, false). Returns false when the
/// two cannot meet (a string for a number, say).
bool convertArg(const Arg& arg, ArgKind want, Arg& out);

}  // namespace engine
