/*
 * Turns blueprints into live objects, and finds the live objects that match a blueprint's nodes.
 * Both instantiate functions choose a node order and pass it to build(), which creates objects and
 * components first, applies fields second and activates the roots last. A vector indexed by node
 * number ties nodes to objects throughout. The two lookup functions go the other way, matching by
 * name and by position among siblings of the same name.
 */
#include "engine/content/instantiate.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

namespace {

/// Builds the nodes `order` names (parents before their children) into `objects`, which holds an
/// entry for every node of `bp`: the nodes built here replace theirs, the others stay what
/// references to them reach. A node whose parent is not built here is a root of this build.
std::vector<GameObject*> build(World& world, const Blueprint& bp, const std::vector<int>& order,
                               std::vector<GameObject*>& objects, const InstantiateOptions& options) {
    // An entry in `objects` may come from outside, so a non-null parent there would not prove that
    // the parent was built by this call.
    std::vector<bool> built(bp.nodes.size(), false);
    std::vector<GameObject*> roots;
    std::vector<int> rootNodes;
    const auto isRoot = [&](const NodePlan& node) {
        return node.parent < 0 || !built[static_cast<std::size_t>(node.parent)];
    };

    for (int n : order) {
        const auto i = static_cast<std::size_t>(n);
        const NodePlan& node = bp.nodes[i];
        const bool root = isRoot(node);
        Transform* parent = root ? options.parent : &objects[static_cast<std::size_t>(node.parent)]->transform();
        // Roots start inactive, so that nothing hears onEnable before all fields are set.
        GameObject& go = world.createObject(root ? node.name + std::string(options.nameSuffix) : node.name, parent,
                                            root ? false : node.active);
        go.setTag(node.tag);
        go.setLayer(node.layer);
        Transform& t = go.transform();
        t.setLocalPosition(node.position);
        t.setLocalRotation(node.rotation);
        t.setLocalScale(node.scale);
        // The options replace the planned placement of the first root alone; further roots keep
        // their own.
        if (root && roots.empty()) {
            if (options.position) t.setPosition(*options.position);
            if (options.rotation) t.setRotation(*options.rotation);
        }
        // Components are added in plan order because the field pass below pairs them with their
        // plans by index.
        for (const ComponentPlan& plan : node.components) {
            Component& c = go.addComponent(*plan.type);
            c.setEnabled(plan.enabled);
        }
        // From here on, references to node i reach the new object instead of one passed in from
        // outside.
        objects[i] = &go;
        built[i] = true;
        if (root) {
            roots.push_back(&go);
            rootNodes.push_back(n);
        }
    }

    // Fields wait for a second pass because a setting may refer to an object created later: node 0
    // can name node 3, whose entry is filled only once the first loop is done.
    const InstanceContext ctx{objects};
    for (int n : order) {
        const auto i = static_cast<std::size_t>(n);
        const auto& comps = objects[i]->components();
        const NodePlan& node = bp.nodes[i];
        for (std::size_t k = 0; k < node.components.size(); ++k)
            for (const FieldSetting& f : node.components[k].fields) f.apply(*comps[k], ctx, f.nodeBase);
    }

    // Only now do roots take their planned state; one planned as inactive stays inactive.
    // rootNodes runs parallel to roots.
    for (std::size_t r = 0; r < roots.size(); ++r)
        roots[r]->setActive(bp.nodes[static_cast<std::size_t>(rootNodes[r])].active);
    return roots;
}

/// The world's root objects, in creation order.
std::vector<GameObject*> rootsOf(const World& world) {
    std::vector<GameObject*> roots;
    for (const auto& go : world.objects())
        if (!go->transform().parent()) roots.push_back(go.get());
    return roots;
}

/// How many of `siblings` before `index` are named `name`.
template <class Name>
int ordinal(const std::vector<int>& siblings, int index, const std::string& name, Name nameOf) {
    // For siblings A, B, A and index 2 the result is 1: one earlier A.
    int n = 0;
    for (int i = 0; i < index; ++i)
        if (nameOf(siblings[static_cast<std::size_t>(i)]) == name) ++n;
    return n;
}

/// The `nth` of `candidates` (in order) whose name is `name`, or -1.
template <class Name>
int nthNamed(const std::vector<int>& candidates, const std::string& name, int nth, Name nameOf) {
    // nth drops only on a name match, since && tests the name first. With A, B, A and nth 1, the
    // first A lowers it to 0 and the second A is returned.
    for (int c : candidates)
        if (nameOf(c) == name && nth-- == 0) return c;
    return -1;
}

}  // namespace

std::vector<GameObject*> instantiateBlueprint(World& world, const Blueprint& bp, const InstantiateOptions& options) {
    // Index order serves as build order, which needs each parent to have a lower index than its
    // children.
    std::vector<int> order(bp.nodes.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::vector<GameObject*> objects(bp.nodes.size(), nullptr);
    return build(world, bp, order, objects, options);
}

GameObject* instantiateSubtree(World& world, const Blueprint& bp, int node, const std::vector<GameObject*>& outside,
                               const InstantiateOptions& options) {
    // A bad index creates nothing.
    if (node < 0 || static_cast<std::size_t>(node) >= bp.nodes.size()) return nullptr;
    std::vector<int> order{node};
    // The list grows while it is walked, giving breadth-first order with parents ahead of their
    // children. Indexing and rereading size() stay valid when push_back() reallocates; an iterator
    // would not.
    for (std::size_t i = 0; i < order.size(); ++i)
        for (int child : bp.nodes[static_cast<std::size_t>(order[i])].children) order.push_back(child);
    std::vector<GameObject*> objects(bp.nodes.size(), nullptr);
    // `outside` may be shorter than the blueprint: nodes past its end keep nullptr, and surplus
    // entries are ignored. build() then overwrites the entries of the subtree.
    for (std::size_t i = 0; i < objects.size() && i < outside.size(); ++i) objects[i] = outside[i];
    const auto roots = build(world, bp, order, objects, options);
    return roots.empty() ? nullptr : roots.front();
}

// Descends from the object's root, choosing one blueprint node per step. The second 'Enemy' under
// 'Room' matches the second 'Enemy' child of the node 'Room'. One step without a match gives -1,
// so nothing below an unplanned object is found.
int blueprintNodeOf(const World& world, const Blueprint& bp, const GameObject& object) {
    // The path from the root down, each step as (name, n-th of that name among its siblings).
    std::vector<const GameObject*> path{&object};
    while (const Transform* parent = path.back()->transform().parent()) path.push_back(&parent->gameObject());

    const std::vector<GameObject*> worldRoots = rootsOf(world);
    const auto liveName = [](const std::vector<GameObject*>& objects) {
        return [&objects](int i) -> const std::string& { return objects[static_cast<std::size_t>(i)]->name(); };
    };
    const auto planName = [&bp](int n) -> const std::string& { return bp.nodes[static_cast<std::size_t>(n)].name; };

    int node = -1;
    // The path was collected from the object upwards, so it is read backwards to start at the
    // root.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        const GameObject& step = **it;
        std::vector<GameObject*> siblings;
        if (const Transform* parent = step.transform().parent())
            for (Transform* child : parent->children()) siblings.push_back(&child->gameObject());
        else siblings = worldRoots;
        std::vector<int> indexes(siblings.size());
        int at = -1;
        for (std::size_t i = 0; i < siblings.size(); ++i) {
            indexes[i] = static_cast<int>(i);
            if (siblings[i] == &step) at = static_cast<int>(i);
        }
        if (at < 0) return -1;
        const int nth = ordinal(indexes, at, step.name(), liveName(siblings));
        // Before the first match node is -1 and the blueprint's roots are the candidates;
        // afterwards the search stays among the children of the node just matched.
        const std::vector<int> candidates = node < 0 ? bp.roots() : bp.nodes[static_cast<std::size_t>(node)].children;
        node = nthNamed(candidates, step.name(), nth, planName);
        if (node < 0) return -1;
    }
    return node;
}

// The result has one entry per node, the shape instantiateSubtree() takes as `outside`. A node
// without a live match stays nullptr, and so does everything below it.
std::vector<GameObject*> blueprintObjects(const World& world, const Blueprint& bp) {
    std::vector<GameObject*> found(bp.nodes.size(), nullptr);
    const std::vector<GameObject*> worldRoots = rootsOf(world);
    const std::vector<int> planRoots = bp.roots();
    const auto planName = [&bp](int n) -> const std::string& { return bp.nodes[static_cast<std::size_t>(n)].name; };

    // Parents come before their children, so each node's parent has been looked for already.
    for (std::size_t i = 0; i < bp.nodes.size(); ++i) {
        const NodePlan& node = bp.nodes[i];
        const std::vector<int>& planSiblings =
            node.parent < 0 ? planRoots : bp.nodes[static_cast<std::size_t>(node.parent)].children;
        std::vector<GameObject*> live;
        if (node.parent < 0) live = worldRoots;
        else if (GameObject* parent = found[static_cast<std::size_t>(node.parent)])
            for (Transform* child : parent->transform().children()) live.push_back(&child->gameObject());
        else continue;
        // Relies on node i being listed among its parent's children, or among the roots; the loop
        // has no other end.
        int at = 0;
        while (planSiblings[static_cast<std::size_t>(at)] != static_cast<int>(i)) ++at;
        // With two 'Coin' nodes but one live 'Coin', the first node (nth 0) takes it and the
        // second (nth 1) gets nullptr, so no object is matched twice.
        const int nth = ordinal(planSiblings, at, node.name, planName);
        std::vector<int> indexes(live.size());
        for (std::size_t k = 0; k < live.size(); ++k) indexes[k] = static_cast<int>(k);
        const int match = nthNamed(indexes, node.name, nth, [&live](int k) -> const std::string& {
            return live[static_cast<std::size_t>(k)]->name();
        });
        if (match >= 0) found[i] = live[static_cast<std::size_t>(match)];
    }
    return found;
}

}  // namespace engine
