#include "engine/anim/event_check.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_library.h"
#include "engine/anim/animator.h"
#include "engine/content/content_library.h"
#include "engine/reflect/registry.h"

namespace engine {

namespace {

/// A kind of object that plays a clip, as the content places it: the first such object found
/// stands for every other with the same components.
struct Host {
    std::string where;       ///< "'Player/Body' in resources/Prefabs/Player/Player.json"
    std::string controller;  ///< Through which it plays the clip.
    std::vector<const TypeInfo*> components;
};

/// The controller an animator of a blueprint gets: the settings of its "controller" field applied
/// in order to a scratch animator, so that an instance's override wins over its template's value.
std::string controllerOf(const ComponentPlan& plan) {
    if (!plan.type->create) return {};
    const std::unique_ptr<Component> scratch = plan.type->create();
    const std::vector<GameObject*> noObjects;
    const InstanceContext none{noObjects};
    for (const FieldSetting& f : plan.fields)
        if (f.field && f.field->name == "controller" && f.apply) f.apply(*scratch, none, f.nodeBase);
    return static_cast<const Animator&>(*scratch).controller;
}

std::string nodePath(const Blueprint& blueprint, int node) {
    std::string path = blueprint.nodes[static_cast<std::size_t>(node)].name;
    for (int p = blueprint.nodes[static_cast<std::size_t>(node)].parent; p >= 0;
         p = blueprint.nodes[static_cast<std::size_t>(p)].parent)
        path = blueprint.nodes[static_cast<std::size_t>(p)].name + "/" + path;
    return path;
}

std::string typeNames(const std::vector<const TypeInfo*>& types) {
    std::string out;
    for (const TypeInfo* t : types) out += (out.empty() ? "" : ", ") + t->name;
    return out.empty() ? "none" : out;
}

/// Every clip that placed animators play, with the kinds of objects that play it.
class Hosts {
public:
    Hosts(ContentLibrary& content, AnimationLibrary& animations) : content_(content), animations_(animations) {}

    void addBlueprint(const Blueprint& blueprint) {
        const std::string file =
            std::filesystem::path(blueprint.source).lexically_relative(content_.root()).generic_string();
        for (std::size_t n = 0; n < blueprint.nodes.size(); ++n) {
            std::vector<const TypeInfo*> types;
            for (const ComponentPlan& c : blueprint.nodes[n].components)
                if (c.type) types.push_back(c.type);
            for (const ComponentPlan& c : blueprint.nodes[n].components) {
                if (!c.type || !c.type->isA(typeid(Animator))) continue;
                const std::string controller = controllerOf(c);
                if (controller.empty()) continue;  // code gives it one, or nothing plays
                ContentErrors reported;            // by the checks that read controllers
                const auto asset = animations_.controller(controller, reported);
                if (!asset) continue;
                const Host host{"'" + nodePath(blueprint, static_cast<int>(n)) + "' in " + file, controller, types};
                for (const AnimatorState& state : asset->states)
                    if (state.clip) add(state.clip->path, host);
            }
        }
    }

    /// The kinds of objects that play `clip`; empty when no placed animator does.
    const std::vector<Host>& of(const std::string& clip) const {
        static const std::vector<Host> none;
        const auto it = byClip_.find(clip);
        return it == byClip_.end() ? none : it->second;
    }

private:
    void add(const std::string& clip, const Host& host) {
        std::vector<Host>& hosts = byClip_[clip];
        const bool known =
            std::any_of(hosts.begin(), hosts.end(), [&](const Host& h) { return h.components == host.components; });
        if (!known) hosts.push_back(host);
    }

    ContentLibrary& content_;
    AnimationLibrary& animations_;
    std::map<std::string, std::vector<Host>> byClip_;
};

/// An event's argument is checked at its place in the clip file.
class EventArgContext final : public ArgContext {
public:
    EventArgContext(const ContentLibrary& content, std::string file, std::string place, ContentErrors& errors)
        : content_(content), file_(std::move(file)), place_(std::move(place)), errors_(errors) {}

    void error(std::string message) override { errors_.push_back({file_, place_, std::move(message)}); }
    bool templateExists(std::string_view resourcePath, std::string& why) const override {
        return content_.templateExists(resourcePath, &why);
    }

private:
    const ContentLibrary& content_;
    std::string file_;
    std::string place_;
    ContentErrors& errors_;
};

class EventChecker {
public:
    EventChecker(ContentLibrary& content, const Hosts& hosts, ContentErrors& errors)
        : content_(content), hosts_(hosts), errors_(errors) {}

    void check(const AnimationClip& clip) {
        for (const AnimationEvent& e : clip.events) {
            const std::string at = "/events/" + std::to_string(e.index);
            // An event written without an argument is reported at the event itself.
            const std::string argPlace = kindOf(e.arg) == ArgKind::None ? at : at + "/arg";
            EventArgContext argCtx(content_, clip.file, argPlace, errors_);
            const std::vector<Host>& hosts = hosts_.of(clip.path);
            if (hosts.empty()) checkOnAnyType(clip, e, at, argCtx);
            else checkOnHosts(clip, e, hosts, at, argCtx);
        }
    }

private:
    // Every component of the object that has the method receives the call, so each must take
    // the argument; one report of a method missing or an argument refused is enough per event.
    void checkOnHosts(const AnimationClip& clip, const AnimationEvent& e, const std::vector<Host>& hosts,
                      const std::string& at, EventArgContext& argCtx) {
        for (const Host& host : hosts) {
            bool received = false;
            for (const TypeInfo* type : host.components) {
                if (!type->callable(e.method)) continue;
                received = true;
                if (!contentCallFits(*type, e.method, e.arg, argCtx)) return;
            }
            if (!received) {
                errors_.push_back({clip.file, at + "/method",
                                   "no component of " + host.where +
                                       ", which plays this clip through the controller '" + host.controller +
                                       "', has a method or sequence named '" + e.method +
                                       "' (its components: " + typeNames(host.components) + ")"});
                return;
            }
        }
    }

    // Where no placed object tells, some registered type must take the call as written.
    void checkOnAnyType(const AnimationClip& clip, const AnimationEvent& e, const std::string& at,
                        EventArgContext& argCtx) {
        ContentErrors firstRefusal;
        bool any = false;
        for (const TypeInfo* type : content_.registry().all()) {
            if (!type->callable(e.method)) continue;
            ContentErrors refusal;
            EventArgContext trial(content_, clip.file, "", refusal);
            if (contentCallFits(*type, e.method, e.arg, trial)) return;
            if (!any) firstRefusal = std::move(refusal);
            any = true;
        }
        if (!any) {
            errors_.push_back(
                {clip.file, at + "/method", "no component type has a method or sequence named '" + e.method + "'"});
            return;
        }
        for (ContentError& refusal : firstRefusal) argCtx.error(std::move(refusal.message));
    }

    ContentLibrary& content_;
    const Hosts& hosts_;
    ContentErrors& errors_;
};

}  // namespace

ContentErrors checkAnimationEvents(ContentLibrary& content) {
    AnimationLibrary animations(content.root());
    Hosts hosts(content, animations);
    ContentErrors reported;  // by checkContent, which compiles the same files
    // Templates first: a mistake is named on the template rather than on a scene's copy of it.
    for (const auto& path : content.templatePaths())
        if (const auto tpl = content.getTemplate(path, reported)) hosts.addBlueprint(*tpl);
    for (const auto& name : content.sceneFiles())
        if (const auto scene = content.scene(name, reported)) hosts.addBlueprint(*scene);

    ContentErrors errors;
    EventChecker checker(content, hosts, errors);
    for (const auto& path : animations.clipPaths()) {
        ContentErrors unread;  // by checkAnimations
        if (const auto clip = animations.clip(path, unread)) checker.check(*clip);
    }
    dropRepeats(errors);  // a clip's mistake found again through another object
    return errors;
}

}  // namespace engine
