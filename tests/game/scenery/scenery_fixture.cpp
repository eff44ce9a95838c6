/*
 * Plays the scenery scene in a fresh headless scenario for each test, while the content copy on
 * disk is shared by the whole suite. SetUpTestSuite must run first, because SetUp takes the
 * content path from it. Game statics outlive a scenario, so they are reset before one is built and
 * again after it is destroyed. TriggerEar is registered through the options, which lets the scene
 * file name it like a game component.
 */
#include "tests/game/scenery/scenery_fixture.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/game_statics.h"
#include "tests/game/ui/world_fixture.h"

namespace scenery_fixture {

void TriggerEar::onTriggerEnter(engine::Collider& other) { ++entered[other.gameObject().name()]; }
void TriggerEar::onTriggerExit(engine::Collider& other) { ++left[other.gameObject().name()]; }

testing_support::ContentWithScene* SceneryScene::content_ = nullptr;

void SceneryScene::SetUpTestSuite() { content_ = new testing_support::ContentWithScene("scenery/scenes/Scenery.json"); }

void SceneryScene::TearDownTestSuite() {
    delete content_;
    content_ = nullptr;
}

void SceneryScene::SetUp() {
    game::resetStatics();
    testing_support::Scenario::Options o;
    o.content = content_->path();
    o.dt = kDt;
    o.platformSystems = true;
    o.extraComponents = [](engine::TypeRegistry& r) { r.add<TriggerEar>("TriggerEar"); };
    s = std::make_unique<testing_support::Scenario>(o);
    s->settings().setInt("Music", 1);  // no level music to start: there is no "Songs" here
    ASSERT_TRUE(s->load("Scenery"));
}

void SceneryScene::TearDown() {
    s.reset();
    game::resetStatics();
}

engine::GameObject& SceneryScene::at(std::string_view path) { return world_fixture::at(s->world(), path); }

void SceneryScene::moveCamera(float x, float y) {
    engine::Transform& t = at("Camera").transform();
    t.setPosition({x, y, t.position().z});
}

}  // namespace scenery_fixture
