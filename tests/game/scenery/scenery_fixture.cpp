#include "tests/game/scenery/scenery_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/game_statics.h"
#include "tests/game/ui/world_fixture.h"

namespace scenery_fixture {

namespace fs = std::filesystem;

namespace {

/// Stands in for the raven while the game has none: Occlusion only switches it.
class RavenStandIn : public engine::Component {};

}  // namespace

void TriggerEar::onTriggerEnter(engine::Collider& other) { ++entered[other.gameObject().name()]; }
void TriggerEar::onTriggerExit(engine::Collider& other) { ++left[other.gameObject().name()]; }

testing_support::TempDir* SceneryScene::content_ = nullptr;

void SceneryScene::SetUpTestSuite() {
    // The scene goes at the end of the scene list, so the levels keep their build indexes.
    content_ = new testing_support::TempDir();
    const fs::path root = content_->path();
    fs::copy(GAME_CONTENT_DIR, root, fs::copy_options::recursive);
    fs::copy_file(fs::path(TEST_FIXTURES_DIR) / "scenery/scenes/Scenery.json", root / "scenes/Scenery.json");
    std::ifstream in(root / "project.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string project = text.str();
    const std::string last = "\"5\"]";
    const auto at = project.find(last);
    ASSERT_NE(at, std::string::npos) << "the project's scene list no longer ends with level \"5\"";
    project.replace(at, last.size(), "\"5\", \"Scenery\"]");
    std::ofstream(root / "project.json", std::ios::trunc) << project;
}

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
    o.extraComponents = [](engine::TypeRegistry& r) {
        r.add<TriggerEar>("TriggerEar");
        if (!r.find("Raven")) r.add<RavenStandIn>("Raven");
    };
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
