// The layer collision matrix, the "physics" section of project.json, and physics fields in
// content files: what designers write and the mistakes they must be told about.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/content_library.h"
#include "engine/content/project_settings.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/platform/engine_types.h"
#include "tests/engine/content/project_folder.h"
#include "tests/engine/physics/physics_scene.h"
#include "tests/support/log_capture.h"

using namespace engine;
using physics_tests::MaskHolder;
using physics_tests::PhysicsScene;
using physics_tests::TriggerLog;
using testing_support::LogCapture;

namespace {

// ---- the matrix ---------------------------------------------------------------------------

struct PairCase {
    const char* name;
    const char* crateLayer;
    const char* floorLayer;
    bool touch;
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class LayerPairs : public ::testing::TestWithParam<PairCase> {};

TEST_P(LayerPairs, DecideContactsAndTriggers) {
    const PairCase& c = GetParam();
    PhysicsScene scene;
    scene.floor(c.floorLayer);
    // The zone shares the floor's layer, so the same pair of layers decides contact and trigger.
    // It spans y = 2.5 to 3.5: the crate enters with its centre at 4 and has left at 2, before it
    // rests at 0.5.
    GameObject& zone = scene.staticBox("Zone", {0, 3}, {2, 1}, c.floorLayer, true);
    auto& zoneLog = zone.addComponent<TriggerLog>();
    GameObject& crate = scene.dynamicBox("Crate", {0, 5}, {1, 1}, c.crateLayer);
    scene.step(100);
    if (c.touch) {
        EXPECT_NEAR(PhysicsScene::position(crate).y, 0.5f, 0.02f) << "landed";
        EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"enter Crate", "exit Crate"}));
    } else {
        EXPECT_LT(PhysicsScene::position(crate).y, -1.0f) << "fell through";
        EXPECT_TRUE(zoneLog.events.empty());
    }
}

// Player and Enemy appear in both orders, since an ignored pair has to hold whichever of the two
// is falling. EnemyOnEnemy shows that keeping a layer off another leaves it solid to itself.
const PairCase kPairCases[] = {
    {"PlayerOnGround", "Player", "Ground", true},
    {"PlayerThroughEnemy", "Player", "Enemy", false},
    {"EnemyThroughPlayer", "Enemy", "Player", false},
    {"EnemyOnEnemy", "Enemy", "Enemy", true},
};

INSTANTIATE_TEST_SUITE_P(Matrix, LayerPairs, ::testing::ValuesIn(kPairCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// Parting two layers has to end a contact that already exists and wake the sleeping crate; a check
// made only when a contact begins would leave it resting in place.
TEST(LayerMatrix, ChangesAtRunTimeReachContactsAlreadyTouching) {
    PhysicsScene scene;
    scene.floor();
    GameObject& crate = scene.dynamicBox("Crate", {0, 0.5f}, {1, 1}, "Player");
    scene.step(60);  // settled, and asleep by now
    ASSERT_NEAR(PhysicsScene::position(crate).y, 0.5f, 0.02f);
    const int player = scene.layer("Player"), ground = scene.layer("Ground");

    // The layers are passed here as ground, player and asked for below as player, ground, so the
    // change must be symmetric. Thirty frames are 0.6 s, a fall of about 1.8 units from 0.5 to
    // roughly -1.3, just past the limit of -1.
    scene.physics().setLayersCollide(ground, player, false);
    EXPECT_FALSE(scene.physics().layersCollide(player, ground));
    scene.step(30);
    EXPECT_LT(PhysicsScene::position(crate).y, -1.0f);

    scene.physics().setLayersCollide(player, ground, true);
    // A fresh crate tests the restored pair, because the first is already below the floor's top.
    // At x = 3 it comes down clear of the first, which fell at x = 0.
    GameObject& second = scene.dynamicBox("Second", {3, 2}, {1, 1}, "Player");
    scene.step(100);
    EXPECT_NEAR(PhysicsScene::position(second).y, 0.5f, 0.02f);
}

TEST(LayerMatrix, MasksByNameFromCode) {
    PhysicsScene scene;
    LogCapture logs;
    // An unknown name is logged once and left out, and the known names still count: Ground is
    // layer 1 and Enemy layer 3, so the bits are 2 + 8 = 10.
    const LayerMask m = scene.physics().layerMask({"Ground", "Enemy", "Lava"});
    EXPECT_EQ(m.bits, (1u << 1) | (1u << 3));
    EXPECT_EQ(logs.count("unknown layer 'Lava'"), 1) << logs.all();
}

// ---- the project file ---------------------------------------------------------------------

namespace {

// Builds settings in memory, with no file behind them. The text is spliced in as it stands, so the
// section can be any JSON value, even a bare 3. The order of the layers fixes the indices used
// below: Default 0, Ground 1, Player 2, Enemy 3.
ProjectSettings projectWith(const std::string& physicsJson) {
    ProjectSettings p;
    p.layers = {"Default", "Ground", "Player", "Enemy"};
    p.raw = nlohmann::json::parse(R"({ "physics": )" + physicsJson + " }");
    return p;
}

struct SettingsCase {
    const char* name;
    const char* physics;
    const char* place;
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class PhysicsSettingsErrors : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(PhysicsSettingsErrors, NameTheFileAndThePlace) {
    const SettingsCase& c = GetParam();
    ContentErrors errors;
    const PhysicsSettings s = PhysicsSettings::read(projectWith(c.physics), "content/project.json", errors);
    ASSERT_EQ(errors.size(), 1u) << toString(errors);
    EXPECT_EQ(errors[0].file, "content/project.json");
    EXPECT_EQ(errors[0].place, c.place) << errors[0].message;
    // Layers 2 and 3 are Player and Enemy, which the malformed ignore entries name; they must
    // still collide after the error.
    EXPECT_TRUE(s.layersCollide(2, 3)) << "nothing in error is half-applied";
}

// The path goes as deep as the mistake: a gravity of the wrong length is blamed as a whole, a
// wrong element by its index. In PairWithANumber the 3 would be Enemy's index, but a layer has to
// be given by name. In UnknownLayer the first pair is valid, so the place ends in 1/0: second
// pair, first name.
const SettingsCase kSettingsCases[] = {
    {"NotAnObject", "3", "/physics"},
    {"UnknownKey", R"({ "gravty": [0, -1] })", "/physics/gravty"},
    {"GravityOfOneNumber", R"({ "gravity": [0] })", "/physics/gravity"},
    {"GravityNotNumbers", R"({ "gravity": [0, "down"] })", "/physics/gravity/1"},
    {"IgnoreNotAList", R"({ "ignore": { "Player": "Enemy" } })", "/physics/ignore"},
    {"PairOfOne", R"({ "ignore": [["Player"]] })", "/physics/ignore/0"},
    {"PairWithANumber", R"({ "ignore": [["Player", 3]] })", "/physics/ignore/0/1"},
    {"UnknownLayer", R"({ "ignore": [["Ground", "Ground"], ["Lava", "Enemy"]] })", "/physics/ignore/1/0"},
};

INSTANTIATE_TEST_SUITE_P(Project, PhysicsSettingsErrors, ::testing::ValuesIn(kSettingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST(PhysicsProject, GravityAndSymmetricIgnoredPairs) {
    ContentErrors errors;
    const PhysicsSettings s = PhysicsSettings::read(
        projectWith(R"({ "gravity": [1, -3], "ignore": [["Player", "Enemy"], ["Ground", "Ground"]] })"), "p", errors);
    EXPECT_TRUE(errors.empty()) << toString(errors);
    EXPECT_EQ(s.gravity, Vec2(1, -3));
    EXPECT_FALSE(s.layersCollide(2, 3));
    EXPECT_FALSE(s.layersCollide(3, 2));
    EXPECT_FALSE(s.layersCollide(1, 1));
    EXPECT_TRUE(s.layersCollide(1, 2));
    EXPECT_TRUE(s.layersCollide(0, 0));
    EXPECT_TRUE(s.layersCollide(3, 3));
}

// Goes through a real project file and an engine, where the tests above call PhysicsSettings::read
// directly. The mistake must show up both in settingsErrors() and in the log, and the world must
// still be usable.
TEST(PhysicsProject, MistakesInTheProjectAreLoggedWithItsPath) {
    content_tests::ProjectFolder project(R"({ "scenes": ["S"], "physics": { "gravity": "down" } })");
    project.write("scenes/S.json", R"({ "objects": [] })");
    testing_support::Scenario::Options o;
    o.content = project.root();
    o.gameComponents = false;
    testing_support::Scenario s(o);
    LogCapture logs;
    PhysicsWorld& physics = s.engine().service<PhysicsWorld>();
    ASSERT_EQ(physics.settingsErrors().size(), 1u);
    EXPECT_EQ(physics.settingsErrors()[0].file, project.file("project.json"));
    EXPECT_EQ(physics.settingsErrors()[0].place, "/physics/gravity");
    EXPECT_EQ(logs.count("/physics/gravity"), 1) << logs.all();
    EXPECT_EQ(physics.gravity(), Vec2(0, -9.81f)) << "the default stays";
}

// ---- fields in content files --------------------------------------------------------------

TEST(PhysicsContent, FieldsComeFromTheSceneFile) {
    PhysicsScene scene;
    ASSERT_TRUE(scene.scenario().load("Crates"));
    GameObject* crate = scene.world().find("Crate");
    ASSERT_NE(crate, nullptr);
    auto* rb = crate->getComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType(), BodyType::Dynamic);
    EXPECT_EQ(rb->mass(), 50.0f);
    EXPECT_EQ(rb->gravityScale(), 2.0f);
    EXPECT_EQ(rb->linearDamping(), 0.5f);
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezeRotation);
    auto* box = crate->getComponent<BoxCollider2D>();
    EXPECT_EQ(box->size(), Vec2(1, 2));
    EXPECT_EQ(box->offset(), Vec2(0, 1));
    // Reach is a child of Crate, found by its path. Its collider reports the body on Crate, so a
    // collider can belong to a body further up the hierarchy.
    auto* reach = scene.world().find("Crate/Reach")->getComponent<CircleCollider2D>();
    EXPECT_TRUE(reach->isTrigger());
    EXPECT_EQ(reach->radius(), 0.25f);
    EXPECT_EQ(reach->attachedRigidbody(), rb);
    EXPECT_EQ(scene.world().find("Floor")->getComponent<BoxCollider2D>()->friction(), 0.8f);
    GameObject* slider = scene.world().find("Slider");
    EXPECT_EQ(slider->getComponent<Rigidbody2D>()->bodyType(), BodyType::Kinematic);
    EXPECT_FALSE(slider->getComponent<Rigidbody2D>()->simulated());
    EXPECT_FALSE(slider->getComponent<PolygonCollider2D>()->enabled());
    EXPECT_EQ(slider->getComponent<PolygonCollider2D>()->points().size(), 3u);
    EXPECT_EQ(scene.world().find("Eyes")->getComponent<MaskHolder>()->mask.bits, (1u << 1) | (1u << 3));

    // State dumps name the choices as content writes them.
    const nlohmann::json dump = scene.engine().dumpState();
    // The expectations sit inside loops and conditions, so with no match they would pass without
    // running; the flag makes a missing Slider or Rigidbody2D a failure.
    bool seen = false;
    for (const auto& o : dump["objects"])
        if (o["path"] == "Slider")
            for (const auto& c : o["components"])
                if (c["type"] == "Rigidbody2D") {
                    EXPECT_EQ(c["fields"]["bodyType"], "Kinematic");
                    EXPECT_EQ(c["fields"]["constraints"], "None");
                    seen = true;
                }
    EXPECT_TRUE(seen);

    // The box is 2 high with its centre 1 above the object's origin, so its bottom is level with
    // the origin, which therefore comes to rest at y = 0.
    scene.step(150);
    EXPECT_NEAR(crate->transform().position().y, 0.0f, 0.02f) << "its box, offset up by one, rests on the floor";
    EXPECT_EQ(crate->transform().rotation(), 0.0f);
}

namespace {

struct FieldCase {
    const char* name;
    const char* component;
    const char* place;
    const char* fragment;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class PhysicsFieldErrors : public ::testing::TestWithParam<FieldCase> {};

TEST_P(PhysicsFieldErrors, NameTheFileAndThePlace) {
    const FieldCase& c = GetParam();
    content_tests::ProjectFolder project;  // layers "Default" and "Ground"
    project.write("scenes/S.json",
                  std::string(R"({ "objects": [ { "name": "A", "components": [ )") + c.component + " ] } ] }");
    TypeRegistry registry;
    registerEngineTypes(registry);
    physics_tests::registerTestTypes(registry);
    ContentLibrary library(project.root(), registry);
    ContentErrors errors;
    // The same error list is used for the scene, so the project has to load without adding to it,
    // or the count of 1 below would be off.
    ASSERT_TRUE(library.loadProject(errors)) << toString(errors);

    // One bad field refuses the whole scene: the caller gets null rather than a scene with that
    // field left at its default.
    EXPECT_EQ(library.scene("S", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u) << toString(errors);
    EXPECT_EQ(errors[0].file, project.file("scenes/S.json"));
    EXPECT_EQ(errors[0].place, c.place);
    EXPECT_NE(errors[0].message.find(c.fragment), std::string::npos) << errors[0].message;
}

// The limits differ by field: mass, size and radius must be above 0, so 0 itself is refused, while
// friction may be 0 and is tested with -1. One flat side is enough to refuse a box. A mask of a
// single layer still needs a list. In UnknownMaskLayer, Ground is fine, so the place points at
// element 1.
const FieldCase kFieldCases[] = {
    {"UnknownBodyType", R"({ "type": "Rigidbody2D", "bodyType": "Floating" })", "/objects/0/components/0/bodyType",
     "unknown body type 'Floating'"},
    {"UnknownConstraints", R"({ "type": "Rigidbody2D", "constraints": "FreezeX" })",
     "/objects/0/components/0/constraints", "FreezeAll"},
    {"ZeroMass", R"({ "type": "Rigidbody2D", "mass": 0 })", "/objects/0/components/0/mass", "above 0"},
    {"NegativeFriction", R"({ "type": "BoxCollider2D", "friction": -1 })", "/objects/0/components/0/friction",
     "0 or more"},
    {"FlatBox", R"({ "type": "BoxCollider2D", "size": [1, 0] })", "/objects/0/components/0/size", "above 0"},
    {"ZeroRadius", R"({ "type": "CircleCollider2D", "radius": 0 })", "/objects/0/components/0/radius", "above 0"},
    {"PolygonOfTwoPoints", R"({ "type": "PolygonCollider2D", "points": [[0, 0], [1, 0]] })",
     "/objects/0/components/0/points", "at least 3"},
    {"UnknownMaskLayer", R"({ "type": "MaskHolder", "mask": ["Ground", "Lava"] })", "/objects/0/components/0/mask/1",
     "unknown layer 'Lava'"},
    {"MaskNotAList", R"({ "type": "MaskHolder", "mask": "Ground" })", "/objects/0/components/0/mask",
     "a list of layer names"},
    {"BareColliderBase", R"({ "type": "Collider" })", "/objects/0/components/0/type", "cannot be created"},
};

INSTANTIATE_TEST_SUITE_P(Fields, PhysicsFieldErrors, ::testing::ValuesIn(kFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
