// Sprites entering and leaving the camera's view tell every component of their object.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/support/log_capture.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::Scenario;

namespace {

// Shared by all watchers. Callbacks append in the order they are called, so comparing the whole
// list checks the order of the reports as well as their number. It is global, so it has to be
// cleared before each use.
std::vector<std::string> heard;

class Watcher : public Component {
public:
    std::string label;
    std::function<void()> whenVisible;
    void onBecameVisible() override {
        heard.push_back(gameObject().name() + " " + label + " visible");
        // The entry is written before the hook runs, so anything the hook sets off comes later in
        // the list.
        if (whenVisible) whenVisible();
    }
    void onBecameInvisible() override { heard.push_back(gameObject().name() + " " + label + " invisible"); }
};

// Fails in the middle of an object's components: the ones after it must still hear.
class Clumsy : public Component {
public:
    void onBecameVisible() override { throw std::runtime_error("clumsy"); }
};

}  // namespace

// The steps run on one world and each starts from the state the last one left, so they can't be
// reordered or dropped on their own.
TEST(Visibility, EnteringAndLeavingTheViewAreReportedOnce) {
    heard.clear();
    LogCapture log;
    Scenario s{render_test::fixtureOptions()};
    render_test::addRenderer(s.engine());  // 320 x 180: size 5 shows x from -8.9 to 8.9
    GameObject& camObject = s.world().createObject("Cam");
    auto& cam = camObject.addComponent<Camera>();
    auto white = std::make_shared<Texture>(1, 1);
    // One pixel at one pixel per unit with a centred pivot: an object at x covers x - 0.5 to x +
    // 0.5.
    const SpritePtr unit = makeSprite(white, {0, 0, 1, 1}, {0.5f, 0.5f}, 1.0f);

    GameObject& bat = s.world().createObject("Bat");
    auto& batWatcher = bat.addComponent<Watcher>();
    batWatcher.label = "a";
    // Placed between the two watchers on purpose: "b" is heard only if the exception from this
    // component doesn't end the round of calls.
    bat.addComponent<Clumsy>();
    bat.addComponent<SpriteRenderer>().sprite = unit;
    bat.addComponent<Watcher>().label = "b";
    GameObject& owl = s.world().createObject("Owl");
    owl.transform().setPosition({20, 0, 0});
    auto& owlSprite = owl.addComponent<SpriteRenderer>();
    owlSprite.sprite = unit;
    owl.addComponent<Watcher>().label = "o";

    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> expected;
    };
    const std::vector<Step> steps = {
        {"first frame: in view once, out of view silent", [] {}, {"Bat a visible", "Bat b visible"}},
        {"nothing changed", [] {}, {}},
        {"bat flies out",
         [&] {
             // The bat now covers 11.5 to 12.5, past the edge at 8.9. At size 8 in the next step
             // the edge moves to about 14.2, which takes in the bat but not the owl at 20.
             bat.transform().setPosition({12, 0, 0});
         },
         {"Bat a invisible", "Bat b invisible"}},
        {"zooming out brings it back", [&] { cam.size = 8; }, {"Bat a visible", "Bat b visible"}},
        {"the camera moves to the owl",
         [&] {
             // The view now runs from about -4.2 to 24.2. The bat stays inside it, so the owl
             // alone is reported.
             camObject.transform().setPosition({10, 0, -10});
         },
         {"Owl o visible"}},
        {"a disabled sprite reports nothing", [&] { owlSprite.setEnabled(false); }, {}},
        {"nor when it moves away while off",
         [&] {
             owl.transform().setPosition({100, 0, 0});
         },
         {}},
        {"enabled outside the view: nothing", [&] { owlSprite.setEnabled(true); }, {}},
        {"back in view",
         [&] {
             owl.transform().setPosition({20, 0, 0});
         },
         {"Owl o visible"}},
        {"re-enabled inside the view: visible once more",
         [&] {
             // Both calls fall between two frames. Switching off gives no "invisible", but it does
             // forget that the owl was in view, so it is reported again.
             owl.setActive(false);
             owl.setActive(true);
         },
         {"Owl o visible"}},
        {"both leave",
         [&] {
             camObject.transform().setPosition({-100, 0, -10});
         },
         {"Bat a invisible", "Bat b invisible", "Owl o invisible"}},
        {"a sprite switched off by an earlier callback says nothing",
         [&] {
             // Bat and owl enter in the same frame. The bat's callback disables the owl's sprite
             // before the owl's turn, which must drop the owl's report.
             batWatcher.whenVisible = [&] { owlSprite.setEnabled(false); };
             camObject.transform().setPosition({10, 0, -10});
         },
         {"Bat a visible", "Bat b visible"}},
        {"switched on again in view",
         [&] {
             batWatcher.whenVisible = nullptr;
             owlSprite.setEnabled(true);
         },
         {"Owl o visible"}},
        {"a destroyed object reports nothing, even leaving the view",
         [&] {
             s.world().destroy(bat);
             // The bat can still be moved after destroy(), and leaving the view then must stay
             // silent.
             bat.transform().setPosition({100, 0, 0});
         },
         {}},
        {"and nothing after it is gone", [] {}, {}},
        {"no camera: nothing is in view", [&] { cam.setEnabled(false); }, {"Owl o invisible"}},
    };
    for (const auto& step : steps) {
        // Clearing comes before act(), so a report made during the action itself would count too.
        heard.clear();
        step.act();
        s.step();
        EXPECT_EQ(heard, step.expected) << step.what;
    }
    EXPECT_GE(log.count("clumsy"), 1) << "the fault is logged, not thrown out of the frame";
}
