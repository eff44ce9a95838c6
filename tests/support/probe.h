#pragma once
// Test-only components. Probe has a field of every kind the content files can set, methods and
// sequences callable by name, and writes every lifecycle call it receives into a journal.

#include <string>
#include <vector>

#include "engine/content/template_ref.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/method_binding.h"
#include "engine/reflect/registry.h"

namespace testing_support {

class Probe : public engine::Component {
public:
    bool flag = false;
    int count = 0;
    std::uint8_t small = 0;
    float speed = 0.0f;
    std::string label;
    engine::Vec2 size;
    engine::Vec3 offset;
    engine::Color tint;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Probe> buddy;
    engine::TemplateRef spawn;
    std::vector<int> numbers;
    std::vector<engine::Ref<engine::GameObject>> targets;
    engine::MethodBinding onClick;

    int countSeenAtStart = -1;  ///< `count` as Start saw it.
    int updates = 0;
    std::vector<std::string> received;  ///< Methods called by name, with their arguments.

    /// Every hook call of every Probe, as "objectName.hook", in order.
    static std::vector<std::string>& journal();

    void start() override;
    void update() override;
    void lateUpdate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void ping() { received.push_back("ping"); }
    void say(std::string text) { received.push_back("say " + text); }
    void add(int n) {
        count += n;
        received.push_back("add " + std::to_string(n));
    }
    void setSpeed(float s) {
        speed = s;
        received.push_back("setSpeed");
    }
    void setFlag(bool on) {
        flag = on;
        received.push_back(on ? "setFlag true" : "setFlag false");
    }

    /// Counts `count` up once per frame, forever.
    engine::Sequence ticking();
    /// Waits `seconds` of scaled time, then says so.
    engine::Sequence waitThenSay(float seconds);

    static void reflect(engine::TypeBuilder<Probe>& t);

private:
    void note(const char* hook);
};

/// A component that only exists to be looked for, derived from Probe.
class SpecialProbe : public Probe {
public:
    int extra = 0;
    static void reflect(engine::TypeBuilder<SpecialProbe>& t);
};

/// Registers Probe and SpecialProbe.
void registerProbes(engine::TypeRegistry& registry);

}  // namespace testing_support
