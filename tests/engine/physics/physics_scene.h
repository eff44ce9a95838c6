#pragma once
// A headless engine on the physics fixture (gravity 10, the Player and Enemy layers kept apart)
// with the PhysicsSystem added and one physics step per frame, plus builders for the boxes the
// tests drop, push and cast at.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_codecs.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "tests/support/scenario.h"

namespace physics_tests {

/// Notes every trigger report as "enter Other" / "exit Other".
class TriggerLog : public engine::Component {
public:
    std::vector<std::string> events;
    void onTriggerEnter(engine::Collider& other) override { events.push_back("enter " + other.gameObject().name()); }
    void onTriggerExit(engine::Collider& other) override { events.push_back("exit " + other.gameObject().name()); }
};

/// Holds a layer mask set from content.
class MaskHolder : public engine::Component {
public:
    engine::LayerMask mask;
    static void reflect(engine::TypeBuilder<MaskHolder>& t) { t.field("mask", &MaskHolder::mask); }
};

inline void registerTestTypes(engine::TypeRegistry& registry) {
    registry.add<TriggerLog>("TriggerLog");
    registry.add<MaskHolder>("MaskHolder");
}

inline constexpr float kStep = 1.0f / 50.0f;  ///< The engine's fixed step; the scene's frames match it.
inline constexpr float kGravity = 10.0f;      ///< The fixture project's.

class PhysicsScene {
public:
    PhysicsScene() : scenario_(options()) {
        scenario_.engine().addSystem(std::make_unique<engine::PhysicsSystem>(scenario_.engine()));
        EXPECT_TRUE(scenario_.load("Empty"));
    }

    testing_support::Scenario& scenario() { return scenario_; }
    engine::Engine& engine() { return scenario_.engine(); }
    engine::World& world() { return scenario_.world(); }
    engine::PhysicsWorld& physics() { return scenario_.engine().service<engine::PhysicsWorld>(); }
    /// Frames of one fixed step each.
    void step(int frames = 1) { scenario_.step(frames); }

    int layer(std::string_view name) {
        const int index = engine().project().layerIndex(name);
        EXPECT_GE(index, 0) << "no layer " << name;
        return index;
    }
    engine::LayerMask mask(std::string_view name) { return engine::LayerMask::only(layer(name)); }

    /// An inactive object at `at`, to be given components and then switched on.
    engine::GameObject& object(std::string name, engine::Vec2 at, std::string_view layerName = "Default",
                               engine::Transform* parent = nullptr) {
        engine::GameObject& go = world().createObject(std::move(name), parent, false);
        go.transform().setPosition(at);
        go.setLayer(layer(layerName));
        return go;
    }

    static engine::BoxCollider2D& addBox(engine::GameObject& go, engine::Vec2 size, bool trigger = false) {
        auto& box = go.addComponent<engine::BoxCollider2D>();
        box.setSize(size);
        box.setTrigger(trigger);
        return box;
    }

    /// A static box (a collider without a body), switched on.
    engine::GameObject& staticBox(std::string name, engine::Vec2 centre, engine::Vec2 size,
                                  std::string_view layerName = "Default", bool trigger = false) {
        engine::GameObject& go = object(std::move(name), centre, layerName);
        addBox(go, size, trigger);
        go.setActive(true);
        return go;
    }

    /// A dynamic box of 1 kg, switched on.
    engine::GameObject& dynamicBox(std::string name, engine::Vec2 centre, engine::Vec2 size,
                                   std::string_view layerName = "Default", float gravityScale = 1.0f) {
        engine::GameObject& go = object(std::move(name), centre, layerName);
        go.addComponent<engine::Rigidbody2D>().setGravityScale(gravityScale);
        addBox(go, size);
        go.setActive(true);
        return go;
    }

    /// The floor every test stands on: its top at y = 0, forty units wide.
    engine::GameObject& floor(std::string_view layerName = "Ground") {
        return staticBox("Floor", {0, -0.5f}, {40, 1}, layerName);
    }

    static engine::Vec2 position(const engine::GameObject& go) { return go.transform().position().xy(); }

private:
    static testing_support::Scenario::Options options() {
        testing_support::Scenario::Options o;
        o.content = TEST_FIXTURES_DIR "/physics";
        o.gameComponents = false;
        o.extraComponents = registerTestTypes;
        o.dt = kStep;
        return o;
    }

    testing_support::Scenario scenario_;
};

}  // namespace physics_tests
