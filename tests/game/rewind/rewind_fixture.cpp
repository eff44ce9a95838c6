/*
 * Gives each rewind test a world of its own, built from content that the whole suite shares. SetUp
 * clears the statics, loads the scene, steps it and only then fills the pointers the tests use.
 * Those pointers lead into the scenario's world, so they hold only until TearDown drops it. The
 * counting helpers just read that world, while playOut steps it until the controller's static flag
 * clears.
 */
#include "tests/game/rewind/rewind_fixture.h"

#include "engine/core/engine.h"
#include "game/game_statics.h"
#include "tests/game/ui/world_fixture.h"

namespace rewind_fixture {

testing_support::ContentWithScene* Rewind::content_ = nullptr;

void Rewind::SetUpTestSuite() { content_ = new testing_support::ContentWithScene("rewind/scenes/Rewind.json"); }

void Rewind::TearDownTestSuite() {
    delete content_;
    content_ = nullptr;
}

void Rewind::SetUp() {
    game::resetStatics();
    testing_support::Scenario::Options o;
    o.content = content_->path();
    o.dt = kDt;
    o.platformSystems = true;
    s = std::make_unique<testing_support::Scenario>(o);
    s->settings().setInt("Music", 1);
    ASSERT_TRUE(s->load(content_->scene()));
    s->step(2);
    recorder = game::RewindController::Instance();
    hp = s->world().findObjectOfType<game::PlayerHPManager>();
    stamina = s->world().findObjectOfType<game::StaminaController>();
    ui = s->world().findObjectOfType<game::UIManager>();
    player = s->find("Player");
    camera = s->find("Camera");
    // A fatal failure in SetUp makes gtest skip the test body, so tests may use these pointers
    // unchecked.
    ASSERT_TRUE(recorder && hp && stamina && ui && player && camera);
    ASSERT_EQ(recorder->objs.size(), 3u) << "the camera, the player and the brute registered";
}

void Rewind::TearDown() {
    // The world goes first, so whatever its destruction leaves in the statics is cleared too.
    s.reset();
    game::resetStatics();
}

engine::GameObject& Rewind::at(std::string_view path) { return world_fixture::at(s->world(), path); }

int Rewind::count(std::string_view name) { return world_fixture::objectsNamed(s->world(), name); }

int Rewind::pickups() {
    int n = 0;
    for (const auto& go : s->world().objects())
        if (go->name() == "HPPoint(Clone)" && !go->transform().parent() && !go->isDestroying()) ++n;
    return n;
}

int Rewind::rowPoints() {
    int n = 0;
    for (const engine::Transform* c : hp->panel->transform().children())
        if (!c->gameObject().isDestroying()) ++n;
    return n;
}

bool Rewind::playOut(int maxFrames) {
    return s->runUntil([] { return !game::RewindController::IsRewind(); }, maxFrames);
}

// Matches by address, not by name. The result points into recorder->objs, so don't keep it across
// a change to that list.
const game::RecordObject* Rewind::recordOf(const engine::GameObject& object) {
    for (const game::RecordObject& r : recorder->objs)
        if (r.obj.get() == &object) return &r;
    return nullptr;
}

}  // namespace rewind_fixture
