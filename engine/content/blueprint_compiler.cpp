/*
 * Turns the JSON of a scene or template into a Blueprint in two passes over shared state. The
 * first pass walks the objects recursively, through buildObject, applyEntry and applyChildren,
 * adding nodes and copying templates in, while applyComponents queues each accepted component
 * entry in pending_. The second, compileFields, turns the queued entries into setters; it has to
 * wait because a field may refer to an object that comes later in the file. While compiling,
 * fields call back into this class to resolve paths and check components. Errors are gathered
 * along the way and decide the result at the end.
 */
#include "engine/content/blueprint_compiler.h"

#include <algorithm>
#include <map>

#include "engine/content/content_library.h"
#include "engine/reflect/field_codec.h"
#include "engine/reflect/registry.h"

namespace engine {

using nlohmann::json;

namespace {

// The list that knownObjectKey accepts and that is offered to unknownKey when a key is refused. A
// key added here also needs a branch in applyEntry, or it would be accepted and silently do
// nothing.
constexpr std::string_view kObjectKeys[] = {"name",     "tag",   "layer",      "active",   "position",
                                            "rotation", "scale", "components", "children", "template"};
constexpr std::string_view kSceneKeys[] = {"objects"};

bool knownObjectKey(const std::string& key) {
    return std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) != std::end(kObjectKeys);
}

}  // namespace

// A scan for nodes without a parent, so the roots come out in node order. It works on a half-built
// blueprint too, which resolveObject relies on.
std::vector<int> Blueprint::roots() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].parent < 0) out.push_back(static_cast<int>(i));
    return out;
}

BlueprintCompiler::BlueprintCompiler(ContentLibrary& library, std::string file, ContentErrors& errors)
    : CompileContext(std::move(file), errors), library_(library) {
    // The parameter has been moved from and hides the method of the same name; this-> reaches the
    // context's copy.
    bp_.source = this->file();
}

// ---- CompileContext -----------------------------------------------------------------------

const TypeRegistry& BlueprintCompiler::registry() const { return library_.registry(); }
const ProjectSettings& BlueprintCompiler::project() const { return library_.project(); }
std::filesystem::path BlueprintCompiler::contentRoot() const { return library_.root(); }

// Walks up the parent links and puts each name in front of what it has so far: Gun, then Ship/Gun.
// A negative node gives an empty string.
std::string BlueprintCompiler::nodePath(int node) const {
    std::string p;
    for (int n = node; n >= 0; n = bp_.nodes[static_cast<std::size_t>(n)].parent)
        p = bp_.nodes[static_cast<std::size_t>(n)].name + (p.empty() ? "" : "/" + p);
    return p;
}

// Finds the node a reference means, or reports an error and returns -1. A path starts at the
// roots, or at the object whose fields are being compiled when it is "." or begins with "./". It
// depends on pass 1 having finished: currentNode_ is set in compileFields, and names and children
// must be final.
int BlueprintCompiler::resolveObject(std::string_view path) {
    if (path.empty()) {
        error("an empty object path; use null for no object");
        return -1;
    }
    // All nodes that match the path so far, not just the first. With two roots named A of which
    // one has a child B, "A" is ambiguous but "A/B" still finds its single object.
    std::vector<int> at;
    std::string_view rest = path;
    if (path == "." || path.starts_with("./")) {
        at.push_back(currentNode_);
        // "." is one character long, and substr(2) on it would throw; both "." and "./" leave
        // nothing to descend and so mean the current object itself.
        rest = path.size() > 2 ? path.substr(2) : std::string_view{};
    } else {
        const std::size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        for (int r : bp_.roots())
            if (bp_.nodes[static_cast<std::size_t>(r)].name == first) at.push_back(r);
        rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // Takes one name off the path per turn and replaces the matches with their children of that
    // name. For "Ship/Gun/Tip", `rest` goes from "Gun/Tip" to "Tip" to empty. It stops early once
    // nothing matches.
    while (!rest.empty() && !at.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        std::vector<int> next;
        for (int n : at)
            for (int c : bp_.nodes[static_cast<std::size_t>(n)].children)
                if (bp_.nodes[static_cast<std::size_t>(c)].name == name) next.push_back(c);
        at = std::move(next);
    }
    if (at.empty()) {
        error("no object at '" + std::string(path) + "'");
        return -1;
    }
    if (at.size() > 1) {
        error("'" + std::string(path) + "' names " + std::to_string(at.size()) +
              " objects; give them distinct names to refer to one");
        return -1;
    }
    return at.front();
}

// Returns the type of the first component that is, or derives from, the named type. The result is
// the component's own type, which may be more derived than the one asked for; null means an error
// was reported.
const TypeInfo* BlueprintCompiler::componentOn(int node, std::string_view typeName) {
    const TypeInfo* want = registry().find(typeName);
    if (!want) {
        error("unknown component type '" + std::string(typeName) + "'");
        return nullptr;
    }
    for (const auto& c : bp_.nodes[static_cast<std::size_t>(node)].components)
        if (c.type->isA(want->type)) return c.type;
    error("'" + nodePath(node) + "' has no " + want->name);
    return nullptr;
}

bool BlueprintCompiler::hasComponent(int node, std::type_index type, std::string_view displayName) {
    for (const auto& c : bp_.nodes[static_cast<std::size_t>(node)].components)
        if (c.type->isA(type)) return true;
    std::string name(displayName);
    // Without a display name the message falls back to the registered name, and to a general
    // phrase if the type is not registered.
    if (name.empty()) {
        const TypeInfo* t = registry().find(type);
        name = t ? t->name : "component of the field's type";
    }
    error("'" + nodePath(node) + "' has no " + name);
    return false;
}

bool BlueprintCompiler::templateExists(std::string_view resourcePath) {
    std::string why;
    if (library_.templateExists(resourcePath, &why)) return true;
    error("no template at '" + std::string(resourcePath) + "': " + why);
    return false;
}

// Collected in the blueprint under construction, next to the needs that copyTemplate merges in.
void BlueprintCompiler::needs(std::string_view kind, std::string_view name) { bp_.needs.add(kind, name); }

// ---- pass 1: the tree ---------------------------------------------------------------------

int BlueprintCompiler::addNode(int parent, std::string name) {
    const int index = static_cast<int>(bp_.nodes.size());
    NodePlan n;
    n.name = std::move(name);
    n.parent = parent;
    bp_.nodes.push_back(std::move(n));
    // The link is kept on both sides: parent for walking up, children for walking down. Appending
    // after the parent exists also keeps parents ahead of their children in the list.
    if (parent >= 0) bp_.nodes[static_cast<std::size_t>(parent)].children.push_back(index);
    return index;
}

// Appends a copy of the template's nodes and shifts their indexes by the number of nodes already
// here. With 5 nodes present, template node 2 becomes node 7, and a parent index of 0 becomes 5.
// Returns the index of the copied root.
int BlueprintCompiler::copyTemplate(const Blueprint& tpl, int parent) {
    const int base = static_cast<int>(bp_.nodes.size());
    for (const NodePlan& src : tpl.nodes) {
        NodePlan n = src;
        n.parent = src.parent < 0 ? parent : src.parent + base;
        for (int& c : n.children) c += base;
        // The setters hold node indexes that cannot be rewritten, so the shift is kept beside
        // them. It adds up through nesting: a setting copied at base 2 into one template, which is
        // then copied at base 5, ends with 7.
        for (auto& comp : n.components)
            for (auto& f : comp.fields) f.nodeBase += base;
        bp_.nodes.push_back(std::move(n));
    }
    // Relies on node 0 being the template's one root, as it is in what compileTemplate builds.
    if (parent >= 0) bp_.nodes[static_cast<std::size_t>(parent)].children.push_back(base);
    bp_.needs.merge(tpl.needs);
    return base;
}

// Counts the steps up to the root: 0 for a root, 1 for its child, and -1 for a negative index.
int BlueprintCompiler::depthOf(int node) const {
    int depth = -1;
    for (int n = node; n >= 0; n = bp_.nodes[static_cast<std::size_t>(n)].parent) ++depth;
    return depth;
}

// The depth of the deepest node below the root, so a template of a single object has height 0.
int BlueprintCompiler::treeHeight(const Blueprint& tpl) const {
    // Parents come before their children in a blueprint, so one pass finds every depth.
    std::vector<int> depth(tpl.nodes.size(), 0);
    int height = 0;
    for (std::size_t i = 0; i < tpl.nodes.size(); ++i) {
        const int parent = tpl.nodes[i].parent;
        if (parent >= 0) depth[i] = depth[static_cast<std::size_t>(parent)] + 1;
        height = std::max(height, depth[i]);
    }
    return height;
}

// Adds one object with everything below it and returns its node, or -1 when it cannot be built.
// The base is a template copy or a new node, and the entry's other keys are then applied on top as
// overrides.
int BlueprintCompiler::buildObject(const json& entry, int parent) {
    if (!isObject(entry)) return -1;
    const int depth = parent < 0 ? 0 : depthOf(parent) + 1;
    const auto tooDeep = [&](int deepest) {
        if (deepest <= kMaxObjectDepth) return false;
        error("objects nest " + std::to_string(deepest) + " levels below their root here; at most " +
              std::to_string(kMaxObjectDepth) + " are allowed");
        return true;
    };
    // Checked before any node is added or any child visited, so this limit also bounds the
    // recursion through applyChildren.
    if (tooDeep(depth)) return -1;
    int node;
    if (entry.contains("template")) {
        Scope at(*this, "template");
        std::string path;
        if (!codec::decode(entry["template"], path, *this) || !templateExists(path)) return -1;
        auto tpl = library_.getTemplate(path, errors());
        if (!tpl) {
            error("the template '" + path + "' could not be loaded");
            return -1;
        }
        // The copy brings its whole tree at once, so its deepest node is what counts: at depth 3,
        // a template of height 2 reaches level 5.
        if (tooDeep(depth + treeHeight(*tpl))) return -1;
        node = copyTemplate(*tpl, parent);
    } else {
        node = addNode(parent, "GameObject");
    }
    applyEntry(entry, node, parent < 0 && isTemplate_);
    return node;
}

void BlueprintCompiler::applyEntry(const json& entry, int node, bool isTemplateRoot) {
    // Looks the node up anew on each use. Applying "children" can grow the node list and move its
    // storage, which would leave a kept reference dangling.
    auto n = [&]() -> NodePlan& { return bp_.nodes[static_cast<std::size_t>(node)]; };
    for (const auto& [key, value] : entry.items()) {
        Scope at(*this, key);
        if (!knownObjectKey(key)) {
            unknownKey(key, kObjectKeys, "an object");
        } else if (key == "name") {
            if (isTemplateRoot) error("a template's root object is named after its file; remove \"name\"");
            else if (std::string s; codec::decode(value, s, *this)) {
                if (s.empty() || s.find('/') != std::string::npos)
                    error("an object name must be non-empty and hold no '/'");
                else n().name = s;
            }
        } else if (key == "tag") {
            if (std::string s; codec::decode(value, s, *this)) {
                if (!library_.project().hasTag(s)) error("unknown tag '" + s + "' (tags are listed in project.json)");
                else n().tag = s;
            }
        } else if (key == "layer") {
            // Layers are written by name and stored by index; a number is refused even if it would
            // be a valid index.
            if (value.is_string()) {
                const int index = library_.project().layerIndex(value.get<std::string>());
                if (index < 0)
                    error("unknown layer '" + value.get<std::string>() + "' (layers are listed in project.json)");
                else n().layer = index;
            } else {
                codec::expected(*this, "a layer name", value);
            }
        } else if (key == "active") {
            codec::decode(value, n().active, *this);
        } else if (key == "position") {
            codec::decode(value, n().position, *this);
        } else if (key == "rotation") {
            codec::decode(value, n().rotation, *this);
        } else if (key == "scale") {
            // [x, y] leaves z at 1: a flat object keeps its depth scale.
            if (Vec3 s; codec::decode(value, s, *this)) {
                if (value.size() == 2) s.z = 1;
                n().scale = s;
            }
        } else if (key == "components") {
            applyComponents(value, node);
        } else if (key == "children") {
            applyChildren(value, node);
        }
    }
}

// Merges the listed components into those the node already has from a template, and queues their
// fields for pass 2. A faulty entry is reported and skipped, and the rest are still read.
void BlueprintCompiler::applyComponents(const json& list, int node) {
    if (!list.is_array()) {
        codec::expected(*this, "a list of components", list);
        return;
    }
    // Taken before the loop, so that entries match components from the template and not ones this
    // same list has just added.
    const std::size_t existing = bp_.nodes[static_cast<std::size_t>(node)].components.size();
    std::map<const TypeInfo*, int> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Scope at(*this, i);
        const json& entry = list[i];
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            codec::expected(*this, "a component {\"type\": NAME, ...fields}", entry);
            continue;
        }
        const std::string typeName = entry["type"].get<std::string>();
        const TypeInfo* type = registry().find(typeName);
        if (!type) {
            Scope t(*this, "type");
            error("unknown component type '" + typeName + "'");
            continue;
        }
        if (!type->create) {
            Scope t(*this, "type");
            error(typeName + " cannot be created from content");
            continue;
        }
        // The n-th entry of a type overrides the n-th component of that type already there.
        auto& comps = bp_.nodes[static_cast<std::size_t>(node)].components;
        // How many components of this type to pass over. On a node holding A, B, A, the first A
        // entry takes index 0 and the second index 2; a third finds none left and is appended.
        int wanted = seen[type]++;
        std::size_t index = comps.size();
        for (std::size_t k = 0; k < existing; ++k)
            if (comps[k].type == type && wanted-- == 0) {
                index = k;
                break;
            }
        if (index == comps.size()) comps.push_back(ComponentPlan{type, true, {}});
        if (entry.contains("enabled")) {
            Scope e(*this, "enabled");
            codec::decode(entry["enabled"], comps[index].enabled, *this);
        }
        // Queues a pointer into the JSON, not a copy, so the document must outlive compileFields.
        // The path is saved as well, because the scopes that form it are gone by then.
        pending_.push_back({node, index, &entry, path()});
    }
}

// An entry whose name matches a child from the template changes that child; an unnamed or
// unmatched one becomes a new object. Of several children with the same name, the n-th entry of
// that name takes the n-th child.
void BlueprintCompiler::applyChildren(const json& list, int node) {
    if (!list.is_array()) {
        codec::expected(*this, "a list of objects", list);
        return;
    }
    // A copy, because buildObject adds to this node's children and may move the node list. New
    // objects also stay out of the matching this way.
    const std::vector<int> existing = bp_.nodes[static_cast<std::size_t>(node)].children;
    std::map<std::string, int> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Scope at(*this, i);
        const json& entry = list[i];
        int match = -1;
        if (entry.is_object() && entry.contains("name") && entry["name"].is_string() && !existing.empty()) {
            const std::string name = entry["name"].get<std::string>();
            int wanted = seen[name]++;
            for (int c : existing)
                if (bp_.nodes[static_cast<std::size_t>(c)].name == name && wanted-- == 0) {
                    match = c;
                    break;
                }
        }
        if (match < 0) {
            buildObject(entry, node);
        } else if (entry.contains("template")) {
            Scope t(*this, "template");
            error("the child '" + entry["name"].get<std::string>() +
                  "' exists already and cannot become a template instance");
        } else {
            applyEntry(entry, match, false);
        }
    }
}

// ---- pass 2: the fields -------------------------------------------------------------------

void BlueprintCompiler::compileFields() {
    // Errors and "./" paths depend on where the compiler stands, so each entry first restores its
    // saved path and its node.
    for (const PendingFields& p : pending_) {
        setPath(p.pointer);
        currentNode_ = p.node;
        ComponentPlan& plan = bp_.nodes[static_cast<std::size_t>(p.node)].components[p.component];
        const auto setField = [&](const std::string& key, const json& value) {
            Scope at(*this, key);
            const FieldInfo* field = plan.type->field(key);
            if (!field) {
                error("unknown field '" + key + "' of " + plan.type->name);
                return;
            }
            FieldApplier apply = field->compile(value, *this);
            // No setter means there is nothing to store, and a value inherited from the template
            // stays as it is.
            if (!apply) return;
            // Settings of the same field, from the template, are replaced by the override.
            auto& fields = bp_.nodes[static_cast<std::size_t>(p.node)].components[p.component].fields;
            auto it = std::find_if(fields.begin(), fields.end(),
                                   [&](const FieldSetting& f) { return f.field->name == field->name; });
            // The base is 0 because references resolved here are already indexes into this
            // blueprint; it grows if this blueprint is itself copied as a template.
            FieldSetting setting{field, std::move(apply), 0};
            if (it == fields.end()) fields.push_back(std::move(setting));
            else *it = std::move(setting);
        };
        for (const auto& [key, value] : p.entry->items()) {
            if (key == "type" || key == "enabled") continue;
            if (key == "fields") {
                // A field named like the entry's own keys ("type", "enabled") is set in here:
                // { "type": "PlayerAttacker", "fields": { "type": 1 } }.
                Scope at(*this, key);
                if (!value.is_object()) {
                    codec::expected(*this, "an object of fields {\"name\": value, ...}", value);
                    continue;
                }
                for (const auto& [name, setting] : value.items()) setField(name, setting);
                continue;
            }
            setField(key, value);
        }
    }
    pending_.clear();
    setPath({});
    currentNode_ = -1;
}

// ---- entry points -------------------------------------------------------------------------

std::shared_ptr<Blueprint> BlueprintCompiler::compileScene(const json& root) {
    isTemplate_ = false;
    if (!root.is_object()) {
        error("a scene file holds an object { \"objects\": [ ... ] }");
        return nullptr;
    }
    refuseUnknownKeys(root, kSceneKeys, "a scene");
    // "objects" may be left out: the scene then compiles to a blueprint without nodes.
    if (root.contains("objects")) {
        Scope at(*this, "objects");
        const json& objects = root["objects"];
        if (!objects.is_array()) {
            codec::expected(*this, "a list of objects", objects);
        } else {
            for (std::size_t i = 0; i < objects.size(); ++i) {
                Scope item(*this, i);
                // The result is not needed: an object that fails has reported its error, and the
                // next ones are still compiled.
                buildObject(objects[i], -1);
            }
        }
    }
    // Runs even after errors in pass 1, so that one compile also reports the mistakes in the
    // fields.
    compileFields();
    if (failed()) return nullptr;
    // Moves the blueprint out, so a compiler object serves for one compile.
    return std::make_shared<Blueprint>(std::move(bp_));
}

std::shared_ptr<Blueprint> BlueprintCompiler::compileTemplate(const json& root, const std::string& rootName) {
    isTemplate_ = true;
    const int node = buildObject(root, -1);
    // Has to come before compileFields, since object paths that start at the root are matched
    // against its name. It also replaces the name copied in when the root is itself an instance of
    // another template.
    if (node >= 0) bp_.nodes[static_cast<std::size_t>(node)].name = rootName;
    compileFields();
    if (failed()) return nullptr;
    return std::make_shared<Blueprint>(std::move(bp_));
}

}  // namespace engine
