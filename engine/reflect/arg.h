#pragma once
// The one optional argument of a method called by name: from an animation event, a HUD button or
// a delayed call; and how an argument written in content is checked before the game runs.

#include <functional>
#include <string>
#include <string_view>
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

/// Where an argument written in content is checked: the content check makes one for each
/// animation event it checks, for the call only. (HUD bindings check the kind alone so far.)
class ArgContext {
public:
    virtual ~ArgContext() = default;
    /// Reports a mistake of the argument, at its place in the file that wrote it.
    virtual void error(std::string message) = 0;
    /// Whether the content has a template at `resourcePath`; when not, `why` says so.
    virtual bool templateExists(std::string_view resourcePath, std::string& why) const = 0;
};

/// A method's own check of its argument, beyond its kind: that a name it carries names something
/// (a sound, a template). Gets the argument already converted to the method's kind; reports to
/// the context and returns false when the argument is wrong.
using ArgCheck = std::function<bool(const Arg& arg, ArgContext& ctx)>;

}  // namespace engine
