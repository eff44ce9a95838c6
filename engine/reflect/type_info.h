#pragma once
// What the engine knows of a component type by name: how to make one, its fields (for scene and
// template files), its methods (for animation events, HUD buttons and delayed calls) and its
// named sequences.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/reflect/arg.h"
#include "engine/script/sequence.h"

namespace engine {

class Component;
class CompileContext;
class GameObject;

/// The objects of one instantiation of a blueprint, by node index; what references resolve in.
struct InstanceContext {
    const std::vector<GameObject*>& objects;
};

/// Sets one field of a freshly made component. `nodeBase` offsets node indexes of references
/// when the blueprint that compiled the value was nested into a larger one.
using FieldApplier = std::function<void(Component&, const InstanceContext&, int nodeBase)>;

struct FieldInfo {
    std::string name;
    std::string typeName;  ///< For messages: "float", "object reference", "list of int", ...
    /// Checks a value from a content file and prepares it; reports errors to `ctx` and returns
    /// an empty applier when the value is wrong.
    std::function<FieldApplier(const nlohmann::json& value, CompileContext& ctx)> compile;
    /// The field's current value, for state dumps and the world-state hash.
    std::function<nlohmann::json(const Component&)> encode;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Arg&)> call;
    ArgCheck checkArg = {};  ///< Empty: any argument of the kind is taken.
};

struct SequenceInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<Sequence(Component&, const Arg&)> make;
    ArgCheck checkArg = {};  ///< Empty: any argument of the kind is taken.
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<std::type_index> bases;  ///< Registered base types, nearest first.
    std::function<std::unique_ptr<Component>()> create;
    std::uint8_t hooks = 0;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<SequenceInfo> sequences;

    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const;
    const SequenceInfo* sequence(std::string_view n) const;
    /// True when this type is `t` or derives from it through registered bases.
    bool isA(std::type_index t) const;
    /// Whether this type has a method or a sequence `name`.
    bool callable(std::string_view name) const { return method(name) || sequence(name); }
};

/// Whether content may call `name` of `type` (a method or a sequence) with `arg`, as an animation
/// event or a button would: the argument must convert to the kind it takes and pass its own
/// check. Reports "'NAME' of TYPE takes KIND, not KIND" or the check's words to `ctx`. False, with
/// nothing reported, when `type` has no such method or sequence.
bool contentCallFits(const TypeInfo& type, std::string_view name, const Arg& arg, ArgContext& ctx);

}  // namespace engine
