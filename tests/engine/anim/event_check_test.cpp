// The content check of animation events: an event calls its method on the components of the
// object whose animator plays the clip, so it is checked against that object, whether a scene
// places it or only code instantiates its template; a clip that no placed animator plays is
// checked against every registered type. The argument must fit the method, its own check
// included.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/event_check.h"
#include "tests/engine/content/project_folder.h"

using content_tests::ProjectFolder;
using engine::ContentErrors;

namespace {

/// Rings "low" or "high", and places a template by the name of its argument: both arguments are
/// checked in content.
class Bell : public engine::Component {
public:
    void ring(std::string) {}
    void place(std::string) {}

    struct Tone {
        static bool check(const engine::Arg& arg, engine::ArgContext& ctx) {
            const auto& tone = std::get<std::string>(arg);
            if (tone == "low" || tone == "high") return true;
            ctx.error("'" + tone + "' is not a tone of the bell");
            return false;
        }
    };
    struct Placed {
        static bool check(const engine::Arg& arg, engine::ArgContext& ctx) {
            std::string why;
            if (ctx.templateExists("Prefabs/" + std::get<std::string>(arg), why)) return true;
            ctx.error("nothing to place: " + why);
            return false;
        }
    };

    static void reflect(engine::TypeBuilder<Bell>& t) {
        t.methodWith<Tone>("ring", &Bell::ring).methodWith<Placed>("place", &Bell::place);
    }
};

std::string clip(std::string_view events) { return R"({ "length": 1, "events": [ )" + std::string(events) + " ] }"; }

std::string controller(std::string_view clipPath) {
    return R"({ "states": [ { "name": "S", "clip": ")" + std::string(clipPath) + R"(" } ], "defaultState": "S" })";
}

TEST(AnimationEventCheckTest, EventsFitTheObjectsThatPlayThem) {
    ProjectFolder project;
    // Only code instantiates the walker: its template is checked all the same.
    project.write("resources/Prefabs/Walker.json",
                  R"({ "components": [ { "type": "Probe" }, { "type": "Animator", "controller": "A/Walk" } ] })");
    project.write("resources/Prefabs/Door.json", "{}");
    // The scene's walker plays the lamp's controller instead: the instance's value wins.
    project.write("scenes/S.json", R"({ "objects": [
        { "name": "Lamp", "components": [ { "type": "Bell" }, { "type": "Animator", "controller": "A/Lamp" } ] },
        { "template": "Prefabs/Walker", "components": [ { "type": "Animator", "controller": "A/Lamp" } ] } ] })");
    project.write("animations/A/Walk.controller.json", controller("A/Walk"));
    project.write("animations/A/Lamp.controller.json", controller("A/Lamp"));
    // Placed nowhere: code hands this controller to an animator.
    project.write("animations/A/Free.controller.json", controller("A/Free"));
    project.write("animations/A/Walk.clip.json", clip(R"(
        { "time": 0.1, "method": "ping" }, { "time": 0.2, "method": "say", "arg": "hi" },
        { "time": 0.3, "method": "add", "arg": "x" }, { "time": 0.4, "method": "ring", "arg": "low" })"));
    project.write("animations/A/Lamp.clip.json", clip(R"(
        { "time": 0.1, "method": "ring", "arg": "low" }, { "time": 0.2, "method": "ring", "arg": "loud" },
        { "time": 0.3, "method": "place", "arg": "Window" }, { "time": 0.4, "method": "place", "arg": "Door" })"));
    project.write("animations/A/Free.clip.json", clip(R"(
        { "time": 0.1, "method": "ping" }, { "time": 0.2, "method": "ring", "arg": "high" },
        { "time": 0.3, "method": "ring", "arg": "loud" }, { "time": 0.4, "method": "pnig" },
        { "time": 0.5, "method": "waitThenSay", "arg": "soon" })"));

    engine::TypeRegistry registry;
    testing_support::registerProbes(registry);
    registry.add<engine::Animator>("Animator");
    registry.add<Bell>("Bell");
    engine::ContentLibrary content(project.root(), registry);
    ContentErrors loaded;
    ASSERT_TRUE(content.loadProject(loaded)) << engine::toString(loaded);

    const ContentErrors errors = engine::checkAnimationEvents(content);

    const struct {
        const char* file;
        const char* place;
        const char* message;
    } expected[] = {
        {"animations/A/Walk.clip.json", "/events/2/arg", "'add' of Probe takes int, not string"},
        {"animations/A/Walk.clip.json", "/events/3/method",
         "no component of 'Walker' in resources/Prefabs/Walker.json, which plays this clip through the controller "
         "'A/Walk', has a method or sequence named 'ring' (its components: Probe, Animator)"},
        {"animations/A/Lamp.clip.json", "/events/0/method",
         "no component of 'Walker' in scenes/S.json, which plays this clip through the controller 'A/Lamp', has a "
         "method or sequence named 'ring' (its components: Probe, Animator)"},
        // Events 1 and 2 fail on the lamp already; the walker, which lacks their methods too, is
        // not reported again for them: one report per event.
        {"animations/A/Lamp.clip.json", "/events/1/arg", "'loud' is not a tone of the bell"},
        {"animations/A/Lamp.clip.json", "/events/2/arg", "nothing to place: there is no file "},
        {"animations/A/Lamp.clip.json", "/events/3/method",
         "no component of 'Walker' in scenes/S.json, which plays this clip through the controller 'A/Lamp', has a "
         "method or sequence named 'place'"},
        {"animations/A/Free.clip.json", "/events/2/arg", "'loud' is not a tone of the bell"},
        {"animations/A/Free.clip.json", "/events/3/method", "no component type has a method or sequence named 'pnig'"},
        {"animations/A/Free.clip.json", "/events/4/arg", "'waitThenSay' of Probe takes float, not string"},
    };
    for (const auto& e : expected) {
        const bool found = std::any_of(errors.begin(), errors.end(), [&](const engine::ContentError& got) {
            return got.file == project.file(e.file) && got.place == e.place && got.message.starts_with(e.message);
        });
        EXPECT_TRUE(found) << e.file << ": " << e.place << ": " << e.message << "\n" << engine::toString(errors);
    }
    EXPECT_EQ(errors.size(), std::size(expected)) << engine::toString(errors);
}

}  // namespace
