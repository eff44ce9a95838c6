#pragma once
// The animator tests' world: the fixture project in tests/fixtures/anim, the probes, the
// animation system, and the sprites its clips name, cut from one small texture.

#include <memory>
#include <string_view>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_library.h"
#include "tests/support/probe.h"
#include "tests/support/scenario.h"

namespace anim_tests {

inline constexpr std::string_view kSpriteNames[] = {"hero/idle_0",   "hero/idle_1",   "hero/run_0", "hero/run_1",
                                                    "hero/attack_0", "hero/attack_1", "blade/0",    "blade/1"};

inline testing_support::Scenario::Options fixtureOptions(float dt, engine::RegisterTypes extra) {
    testing_support::Scenario::Options o;
    o.content = TEST_FIXTURES_DIR "/anim";
    o.gameComponents = false;
    o.extraComponents = [extra = std::move(extra)](engine::TypeRegistry& r) {
        testing_support::registerProbes(r);
        if (extra) extra(r);
    };
    o.dt = dt;
    return o;
}

class AnimScenario : public testing_support::Scenario {
public:
    /// Frames of `dt` seconds; `extra` registers test-only components besides the probes.
    explicit AnimScenario(float dt = 0.05f, engine::RegisterTypes extra = {})
        : Scenario(fixtureOptions(dt, std::move(extra))) {
        auto texture = std::make_shared<engine::Texture>(4 * static_cast<int>(std::size(kSpriteNames)), 4, "anim-test");
        auto& sprites = engine().service<engine::SpriteLibrary>();
        int x = 0;
        for (std::string_view name : kSpriteNames) {
            sprites.add(engine::makeSprite(texture, {x, 0, 4, 4}, {0.5f, 0.5f}, 100.0f, std::string(name)));
            x += 4;
        }
        engine().addSystem(std::make_unique<engine::AnimationSystem>());
        load("Stage");
    }

    engine::SpritePtr sprite(std::string_view name) { return engine().service<engine::SpriteLibrary>().find(name); }

    /// A fresh object with an animator running `controller`.
    engine::Animator& animatorWith(std::string_view controller, std::string name = "Subject") {
        auto& a = world().createObject(std::move(name)).addComponent<engine::Animator>();
        a.setController(controller);
        return a;
    }
};

}  // namespace anim_tests
