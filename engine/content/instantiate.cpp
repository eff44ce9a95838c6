#include "engine/content/instantiate.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

std::vector<GameObject*> instantiateBlueprint(World& world, const Blueprint& bp, const InstantiateOptions& options) {
    std::vector<GameObject*> objects(bp.nodes.size(), nullptr);
    std::vector<GameObject*> roots;

    for (std::size_t i = 0; i < bp.nodes.size(); ++i) {
        const NodePlan& node = bp.nodes[i];
        const bool isRoot = node.parent < 0;
        Transform* parent = isRoot ? options.parent : &objects[static_cast<std::size_t>(node.parent)]->transform();
        // Roots start inactive, so that nothing hears onEnable before all fields are set.
        GameObject& go = world.createObject(isRoot ? node.name + std::string(options.nameSuffix) : node.name, parent,
                                            isRoot ? false : node.active);
        go.setTag(node.tag);
        go.setLayer(node.layer);
        Transform& t = go.transform();
        t.setLocalPosition(node.position);
        t.setLocalRotation(node.rotation);
        t.setLocalScale(node.scale);
        if (isRoot && roots.empty()) {
            if (options.position) t.setPosition(*options.position);
            if (options.rotation) t.setRotation(*options.rotation);
        }
        for (const ComponentPlan& plan : node.components) {
            Component& c = go.addComponent(*plan.type);
            c.setEnabled(plan.enabled);
        }
        objects[i] = &go;
        if (isRoot) roots.push_back(&go);
    }

    const InstanceContext ctx{objects};
    for (std::size_t i = 0; i < bp.nodes.size(); ++i) {
        const auto& comps = objects[i]->components();
        const NodePlan& node = bp.nodes[i];
        for (std::size_t k = 0; k < node.components.size(); ++k)
            for (const FieldSetting& f : node.components[k].fields) f.apply(*comps[k], ctx, f.nodeBase);
    }

    for (std::size_t i = 0; i < bp.nodes.size(); ++i)
        if (bp.nodes[i].parent < 0) objects[i]->setActive(bp.nodes[i].active);
    return roots;
}

}  // namespace engine
