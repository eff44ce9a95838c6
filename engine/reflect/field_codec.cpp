/*
 * Turns JSON from content into typed values and setters, and values back into JSON. A decoder that
 * refuses a value reports it through the reader and returns false, which the compile functions
 * pass on as an empty setter. A method binding goes furthest: its strings are decoded first, then
 * resolved to a node index, a component type and a converted argument, and its setter later looks
 * up the real component in each new instance.
 */
#include "engine/reflect/field_codec.h"

#include <cmath>
#include <limits>

#include "engine/content/resource_needs.h"
#include "engine/reflect/registry.h"

namespace engine::codec {

using nlohmann::json;

std::string describe(const json& v) { return describeJson(v); }

void expected(JsonReader& reader, std::string_view what, const json& found) { reader.expected(what, found); }

bool decode(const json& j, bool& out, JsonReader& reader) { return reader.read(j, out); }
bool decode(const json& j, int& out, JsonReader& reader) { return reader.read(j, out); }
bool decode(const json& j, float& out, JsonReader& reader) { return reader.read(j, out); }
bool decode(const json& j, std::string& out, JsonReader& reader) { return reader.read(j, out); }

bool decode(const json& j, std::uint8_t& out, JsonReader& reader) {
    // The range is tested on 64 bits before narrowing, so 256 is refused instead of wrapping to 0.
    // An unsigned value too large for 64 signed bits turns negative here and is refused as well. A
    // decimal such as 5.0 does not count as whole.
    if ((j.is_number_integer() || j.is_number_unsigned()) && j.get<std::int64_t>() >= 0 &&
        j.get<std::int64_t>() <= 255) {
        out = static_cast<std::uint8_t>(j.get<int>());
        return true;
    }
    reader.expected("a whole number from 0 to 255", j);
    return false;
}

namespace {

// Reads [a, b, ...] with between `least` and `most` numbers. A list of the wrong length is
// reported as `what`; an element that is not a number at its own place, so that the message
// names the string in [0, "x", -10] rather than the list.
bool numbers(const json& j, std::size_t least, std::size_t most, float* out, JsonReader& reader,
             std::string_view what) {
    // The upper bound also protects out, which must have room for `most` floats. Slots past the
    // end of a shorter list keep the defaults the caller put there.
    if (!j.is_array() || j.size() < least || j.size() > most) {
        reader.expected(what, j);
        return false;
    }
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
        JsonReader::Scope at(reader, i);
        // The read comes before `&& ok` so that it still runs after a failure, and every bad
        // element gets its own message.
        ok = reader.read(j[i], out[i]) && ok;
    }
    return ok;
}

// Returns -1 for anything that is not a hex digit, which the colour decoder tests for.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool decode(const json& j, Vec2& out, JsonReader& reader) {
    float v[2] = {0, 0};
    if (!numbers(j, 2, 2, v, reader, "[x, y]")) return false;
    out = {v[0], v[1]};
    return true;
}

bool decode(const json& j, Vec3& out, JsonReader& reader) {
    float v[3] = {0, 0, 0};
    // With two numbers v[2] is never written, so z stays 0.
    if (!numbers(j, 2, 3, v, reader, "[x, y] or [x, y, z]")) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool decode(const json& j, Color& out, JsonReader& reader) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Only these two lengths leave whole digit pairs after the '#', so s[i + 1] below stays
        // inside the string.
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        float ch[4] = {0, 0, 0, 1};
        // i runs over 1, 3, 5 and perhaps 7, filling channels 0 to 3. "#FF8000" gives 1, 128/255
        // (about 0.5) and 0, and alpha keeps its default of 1.
        for (std::size_t i = 1; ok && i < s.size(); i += 2) {
            const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
            ok = hi >= 0 && lo >= 0;
            if (ok) ch[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (ok) {
            out = {ch[0], ch[1], ch[2], ch[3]};
            return true;
        }
        reader.expected("a colour \"#RRGGBB\" or \"#RRGGBBAA\"", j);
        return false;
    }
    constexpr std::string_view what = "a colour [r, g, b] or [r, g, b, a] with channels from 0 to 1";
    float v[4] = {0, 0, 0, 1};
    if (!numbers(j, 3, 4, v, reader, what)) return false;
    // [255, 0, 0] is the usual slip of someone used to 0..255 channels: refuse it rather than
    // render some other colour.
    for (float c : v)
        if (!(c >= 0.0f && c <= 1.0f)) {
            reader.expected(what, j);
            return false;
        }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool decode(const json& j, Arg& out, JsonReader& reader) {
    // The kind follows how the value is written: 2 becomes an Int and 2.0 a Float. Fitting it to
    // the method's parameter is left to convertArg, once the method is known.
    if (j.is_null()) out = std::monostate{};
    else if (j.is_string()) out = j.get<std::string>();
    else if (j.is_boolean()) out = j.get<bool>();
    else if (j.is_number_integer() || j.is_number_unsigned()) {
        // Through the int decoder, so that a number past the int range is refused, not wrapped.
        int v = 0;
        if (!decode(j, v, reader)) return false;
        out = v;
    } else if (j.is_number_float()) out = j.get<float>();
    else {
        reader.expected("a string, a number or a bool", j);
        return false;
    }
    return true;
}

json encode(Vec2 v) { return json::array({v.x, v.y}); }
json encode(Vec3 v) { return json::array({v.x, v.y, v.z}); }
json encode(Color c) { return json::array({c.r, c.g, c.b, c.a}); }

json encode(const Arg& a) {
    switch (kindOf(a)) {
        case ArgKind::None: return nullptr;
        case ArgKind::String: return std::get<std::string>(a);
        case ArgKind::Int: return std::get<int>(a);
        case ArgKind::Float: return std::get<float>(a);
        case ArgKind::Bool: return std::get<bool>(a);
    }
    return nullptr;
}

// An object is written as its path, a component as path, colon and type name. A null target fails
// both casts and ends up as JSON null.
json encodeObject(const Object* target) {
    if (const auto* go = dynamic_cast<const GameObject*>(target)) return go->path();
    if (const auto* c = dynamic_cast<const Component*>(target)) return c->gameObject().path() + ":" + c->typeName();
    return nullptr;
}

// Takes the first match in the object's component order; components without type info are skipped.
// A null object gives null, so the result of objectAt can be passed in unchecked.
Component* componentOfType(const GameObject* object, std::type_index type) {
    if (!object) return nullptr;
    for (const auto& c : object->components())
        if (c->typeInfo() && c->typeInfo()->isA(type)) return c.get();
    return nullptr;
}

}  // namespace engine::codec

namespace engine {

FieldSetter<TemplateRef> FieldCodec<TemplateRef>::compile(const nlohmann::json& j, CompileContext& ctx) {
    // Null is a valid value and needs a real setter that clears the field, because an empty setter
    // means the compile failed.
    if (j.is_null()) return [](TemplateRef& out, const InstanceContext&, int) { out = {}; };
    if (!j.is_string()) {
        codec::expected(ctx, "a template's resource path or null", j);
        return {};
    }
    std::string path = j.get<std::string>();
    if (!ctx.templateExists(path)) return {};
    // The need is recorded only once the template is known to exist.
    ctx.needs(kTemplateNeed, path);
    return [path = std::move(path)](TemplateRef& out, const InstanceContext&, int) { out.path = path; };
}

FieldSetter<MethodBinding> FieldCodec<MethodBinding>::compile(const nlohmann::json& j, CompileContext& ctx) {
    if (j.is_null()) return [](MethodBinding& out, const InstanceContext&, int) { out = {}; };
    // All three keys must be present before j[...] is used below, since indexing a const JSON
    // object by a missing key is undefined. "arg" may be left out.
    if (!j.is_object() || !j.contains("target") || !j.contains("component") || !j.contains("method")) {
        codec::expected(ctx, "{\"target\": PATH, \"component\": TYPE, \"method\": NAME, \"arg\": VALUE}", j);
        return {};
    }
    if (!ctx.refuseUnknownKeys(j, {"target", "component", "method", "arg"}, "a method binding")) return {};
    std::string target, component, method;
    // Stays "no argument" when the binding has no "arg" key.
    Arg arg;
    {
        // Each Scope lasts for its block, so an error is placed at the member that caused it.
        CompileContext::Scope at(ctx, "target");
        if (!codec::decode(j["target"], target, ctx)) return {};
    }
    {
        CompileContext::Scope at(ctx, "component");
        if (!codec::decode(j["component"], component, ctx)) return {};
    }
    {
        CompileContext::Scope at(ctx, "method");
        if (!codec::decode(j["method"], method, ctx)) return {};
    }
    if (j.contains("arg")) {
        CompileContext::Scope at(ctx, "arg");
        if (!codec::decode(j["arg"], arg, ctx)) return {};
    }

    // Resolving goes in a fixed order: the node is needed to find the component on it, and the
    // component's type to find the method.
    int node;
    {
        CompileContext::Scope at(ctx, "target");
        node = ctx.resolveObject(target);
        if (node < 0) return {};
    }
    const TypeInfo* type;
    {
        CompileContext::Scope at(ctx, "component");
        type = ctx.componentOn(node, component);
        if (!type) return {};
    }
    {
        CompileContext::Scope at(ctx, "method");
        ArgKind want;
        // Methods are searched first, so a method hides a sequence of the same name.
        if (const MethodInfo* m = type->method(method)) want = m->arg;
        else if (const SequenceInfo* s = type->sequence(method)) want = s->arg;
        else {
            ctx.error(type->name + " has no method or sequence named '" + method + "'");
            return {};
        }
        Arg converted;
        // An argument of 2 for a Float parameter is stored as 2.0, and a missing one for a String
        // as "". A string for an Int is refused here, at compile time.
        if (!convertArg(arg, want, converted)) {
            ctx.error("'" + method + "' of " + type->name + " takes " + argKindName(want) + ", not " +
                      argKindName(kindOf(arg)));
            return {};
        }
        arg = std::move(converted);
    }
    const std::type_index typeIndex = type->type;
    // The node index counts from the start of the compiled file and base shifts it into the
    // instance: node 3 with base 10 reads objects[13]. If there is no such object or component the
    // target becomes null, while method and argument are still set.
    return [node, typeIndex, method, arg](MethodBinding& out, const InstanceContext& inst, int base) {
        out.target = codec::componentOfType(codec::objectAt(inst, base, node), typeIndex);
        out.method = method;
        out.arg = arg;
    };
}

nlohmann::json FieldCodec<MethodBinding>::encode(const MethodBinding& b) {
    if (b.empty()) return nullptr;
    // There is no "component" key, unlike in the form compile reads, because encodeObject already
    // appends the type name to the target's path.
    return {{"target", codec::encodeObject(b.target.get())}, {"method", b.method}, {"arg", codec::encode(b.arg)}};
}

}  // namespace engine
