/*
 * Looks up a type's fields, methods and sequences by name and decides whether a call written in
 * content fits. For that, contentCallFits finds the method or sequence, converts the argument to
 * its kind, then runs the optional check on the converted value.
 */
#include "engine/reflect/type_info.h"

#include <algorithm>

#include "engine/core/component.h"

namespace engine {

namespace {
template <class Item>
const Item* byName(const std::vector<Item>& items, std::string_view name) {
    for (const auto& i : items)
        if (i.name == name) return &i;
    return nullptr;
}
}  // namespace

const FieldInfo* TypeInfo::field(std::string_view n) const { return byName(fields, n); }
const MethodInfo* TypeInfo::method(std::string_view n) const { return byName(methods, n); }
const SequenceInfo* TypeInfo::sequence(std::string_view n) const { return byName(sequences, n); }

bool TypeInfo::isA(std::type_index t) const {
    // Component matches without being listed, since `bases` holds only types taken over through
    // TypeBuilder::base().
    return t == type || t == typeid(Component) || std::find(bases.begin(), bases.end(), t) != bases.end();
}

bool contentCallFits(const TypeInfo& type, std::string_view name, const Arg& arg, ArgContext& ctx) {
    ArgKind want;
    const ArgCheck* check;
    // Methods are tried first, so a method hides a sequence of the same name.
    if (const MethodInfo* m = type.method(name)) {
        want = m->arg;
        check = &m->checkArg;
    } else if (const SequenceInfo* s = type.sequence(name)) {
        want = s->arg;
        check = &s->checkArg;
    } else {
        return false;
    }
    Arg converted;
    if (!convertArg(arg, want, converted)) {
        ctx.error("'" + std::string(name) + "' of " + type.name + " takes " + argKindName(want) + ", not " +
                  argKindName(kindOf(arg)));
        return false;
    }
    return !*check || (*check)(converted, ctx);
}

}  // namespace engine
