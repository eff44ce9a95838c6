// The animation event receiver: strikes, effects, lunges, teleports, and the after-image
// families. Frames are 1/64 s, a binary fraction, so that waits and motions land exactly.

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/animation_events/events.h"
#include "game/enemies/enemy_data.h"
#include "game/player/player_movement.h"
#include "tests/game/ui/world_fixture.h"
#include "tests/support/log_capture.h"

using engine::Color;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vec3;
using game::Events;
using world_fixture::objectsNamed;

namespace {

// A wait that ends between two frames takes effect on the next one, so the tests round up: 0.01 s
// is 1 frame, 0.04 s (2.56 frames) is 3 and 0.1 s (6.4 frames) is 7.
constexpr float kFrame = 1.0f / 64.0f;

/// The shades in the world, in creation order.
std::vector<GameObject*> shades(const engine::World& world) {
    // An object being destroyed can still be in the world's list, so it is filtered out here. The
    // pointers are borrowed: a test that steps past a shade's end holds an engine::Ref instead.
    std::vector<GameObject*> out;
    for (const auto& go : world.objects())
        if (go->name() == "Shade" && !go->isDestroying()) out.push_back(go.get());
    return out;
}

// The object must have a SpriteRenderer, as the result is dereferenced unchecked.
SpriteRenderer& spriteOf(const GameObject& go) { return *go.getComponent<SpriteRenderer>(); }

// Gives each test a freshly loaded "Receiver" scene, already one frame old, so the frame counts in
// the tests start after that first step.
class Receiver : public ::testing::Test {
protected:
    // The frame length is fixed when the scenario is built, which is why Trails, whose parameter
    // is the frame length, makes a scenario of its own.
    explicit Receiver(float dt = kFrame) : s(world_fixture::options(dt)) {}
    void SetUp() override {
        world_fixture::resetStatics();
        ASSERT_TRUE(s.load("Receiver"));
        s.step();
        player = s.find("Player");
        ASSERT_NE(player, nullptr);
        // The player gets a look that differs from the colours expected of its shades (clear,
        // white, or a third of this one), so a copied colour can be told from a computed one. The
        // flip and the flat material show which other settings are carried over.
        SpriteRenderer& look = spriteOf(*player);
        look.sprite = world_fixture::sprite("body");
        look.color = Color(0.9f, 0.6f, 0.3f, 0.9f);
        look.flipX = true;
        look.material = engine::Material::Flat;
    }
    // GoogleTest calls this even when an ASSERT in SetUp fails, so the statics are reset after a
    // failed load too.
    void TearDown() override { world_fixture::resetStatics(); }

    Events& events(std::string_view object) { return *s.component<Events>(object); }
    // Facing is set through the animator's MoveDir, 1 for right and -1 for left; the expected
    // places of strikes and of move_0 follow it.
    void face(std::string_view object, float dir) {
        s.find(object)->getComponent<engine::Animator>()->setFloat("MoveDir", dir);
    }
    engine::Collider& collider(std::string_view object) { return *s.find(object)->getComponent<engine::Collider>(); }

    testing_support::Scenario s;
    // Borrowed from the scenario's world and set again by SetUp for each test.
    GameObject* player = nullptr;
};

}  // namespace

// ---- lunges -----------------------------------------------------------------------------------

namespace {
struct LungeCase {
    const char* text;
    // No value and 0 are different cases: "0_9" is well formed and releases the hold although it
    // pushes by nothing, while "abc" leaves the body held.
    std::optional<float> push;  ///< The horizontal impulse, or none.
};
// GoogleTest finds PrintTo by argument type and uses it to describe the parameter when a case
// fails.
void PrintTo(const LungeCase& c, std::ostream* os) {
    *os << "text \"" << c.text << "\" ";
    if (c.push) *os << "pushes " << *c.push;
    else *os << "pushes nothing";
}
// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from Receiver.
class Lunges : public Receiver, public ::testing::WithParamInterface<LungeCase> {};
}  // namespace

// The push is the direction times the force, so "2_0.25" gives 0.5. Velocity and constraints are
// read without a step in between, so move() must change them within the call.
TEST_P(Lunges, SetGlideAndPushOnlyForDirectionUnderscoreForce) {
    Events& lunger = events("Lunger");
    auto* body = s.find("Lunger")->getComponent<engine::Rigidbody2D>();
    lunger.move(GetParam().text);
    EXPECT_TRUE(lunger.glide) << "set whatever the text";
    if (GetParam().push) {
        // Rotation stays frozen after the release; only the hold on position is lifted.
        EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints::FreezeRotation) << "the hold is released";
        EXPECT_NEAR(body->velocity().x, *GetParam().push, 1e-4f);
        EXPECT_EQ(body->velocity().y, 0.0f);
    } else {
        EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints::FreezeAll) << "nothing else happens";
    }
    lunger.setGlideFalse();
    EXPECT_FALSE(lunger.glide);
}

// The refused texts mark the limits of the format: a whole-number direction, exactly one
// underscore, something on both sides of it, and a finite force written with a decimal point. The
// direction is not limited to -1, 0 and 1.
INSTANTIATE_TEST_SUITE_P(Texts, Lunges,
                         ::testing::Values(LungeCase{"-1_12", -12.0f}, LungeCase{"1_7.5", 7.5f},
                                           LungeCase{"2_0.25", 0.5f}, LungeCase{"0_9", 0.0f}, LungeCase{"abc", {}},
                                           LungeCase{"1", {}}, LungeCase{"1_", {}}, LungeCase{"_5", {}},
                                           LungeCase{"1.5_3", {}}, LungeCase{"1_2_3", {}}, LungeCase{"1_x", {}},
                                           LungeCase{"1_7,5", {}}, LungeCase{"1_inf", {}}, LungeCase{"", {}}));

// ---- strikes and effects -------------------------------------------------------------------------

namespace {
struct SwingCase {
    const char* name;
    const char* owner;
    float moveDir;
    const char* id;
    // False covers two different reasons, an enemy without a brain and an id without a template;
    // both must leave no strike in the world.
    bool strikes;
};
void PrintTo(const SwingCase& c, std::ostream* os) { *os << c.name; }
class Swings : public Receiver, public ::testing::WithParamInterface<SwingCase> {};
}  // namespace

TEST_P(Swings, PlaceTheStrikeInFrontOfTheCharacterUnlessABrainlessEnemy) {
    const SwingCase& c = GetParam();
    face(c.owner, c.moveDir);
    // An instance carries its template's name with "(Clone)" added, so id "0" is looked up as
    // "Attack_0(Clone)".
    const std::string strikeName = std::string("Attack_") + c.id + "(Clone)";
    testing_support::LogCapture log;  // a missing template is reported by the engine
    events(c.owner).createSwing(c.id);
    if (!c.strikes) {
        EXPECT_EQ(objectsNamed(s.world(), strikeName), 0);
        return;
    }
    GameObject* strike = s.find(strikeName);
    ASSERT_NE(strike, nullptr);
    const Vec3 from = s.find(c.owner)->transform().position();
    // The strike stands 0.6 units from its owner on the side it faces: a player facing left (-1)
    // gets it at x - 0.6. It is not rotated for either side.
    EXPECT_EQ(strike->transform().position(), from + Vec3(0.6f * c.moveDir, 0, 0));
    EXPECT_EQ(strike->transform().rotation(), 0.0f);
}

// The lambda turns each case's name into part of the test's name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Owners, Swings,
                         ::testing::Values(SwingCase{"PlayerRight", "Player", 1, "0", true},
                                           SwingCase{"PlayerLeft", "Player", -1, "1", true},
                                           SwingCase{"BrainlessEnemy", "Grunt", 1, "0", false},
                                           SwingCase{"EnemyWithBrain", "Brute", -1, "0", true},
                                           SwingCase{"NoSuchTemplate", "Player", 1, "9", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Receiver, AStrikeLivesAsLongAsItsAnimation) {
    events("Player").createSwing("0");
    events("Player").createSwing("1");
    // The two checks fall at 0.45 s and 0.55 s, about three frames on either side of the 0.5 s
    // end, so rounding to whole frames cannot change the outcome.
    s.runFor(0.45f);
    EXPECT_EQ(objectsNamed(s.world(), "Attack_0(Clone)"), 1);
    s.runFor(0.1f);
    EXPECT_EQ(objectsNamed(s.world(), "Attack_0(Clone)"), 0) << "its state lasts 0.5 s";
    s.runFor(2.0f);
    EXPECT_EQ(objectsNamed(s.world(), "Attack_1(Clone)"), 1) << "one without an animator stays";
}

namespace {
struct SpawnCase {
    const char* name;
    const char* owner;
    bool inLeaves;
    const char* effect;
    // Height added to the owner's point: 0.2 units for leaves and none for dust.
    float lift;
    bool shakes;
};
void PrintTo(const SpawnCase& c, std::ostream* os) { *os << c.name; }
class Spawns : public Receiver, public ::testing::WithParamInterface<SpawnCase> {};
}  // namespace

TEST_P(Spawns, PutTheEffectAtThePointAndThePlayerShakesTheCamera) {
    const SpawnCase& c = GetParam();
    Events& e = events(c.owner);
    // The trigger is called directly, so the leaves are entered without moving the player or
    // running physics.
    if (c.inLeaves) e.onTriggerEnter(collider("Leaves"));
    // Taken before spawn() because the shake moves the camera within that call; no frame is
    // stepped before the comparison.
    const Vec3 camera = s.find("Camera")->transform().position();
    e.spawn();
    GameObject* effect = s.find(c.effect);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().position(), e.point->transform().position() + Vec3(0, c.lift, 0));
    // Counting both kinds together proves that the chosen effect was made once and the other not
    // at all.
    EXPECT_EQ(objectsNamed(s.world(), "Dust(Clone)") + objectsNamed(s.world(), "Leaves(Clone)"), 1);

    const Vec3 moved = s.find("Camera")->transform().position() - camera;
    if (c.shakes) {
        EXPECT_LE(std::abs(moved.x), 0.1f);
        EXPECT_LE(std::abs(moved.y), 0.1f);
        EXPECT_NE(moved, Vec3()) << "a sharp shake of up to 0.1 units, at once";
    } else {
        EXPECT_EQ(moved, Vec3());
    }
}

INSTANTIATE_TEST_SUITE_P(Places, Spawns,
                         ::testing::Values(SpawnCase{"PlayerOnGround", "Player", false, "Dust(Clone)", 0, true},
                                           SpawnCase{"PlayerInLeaves", "Player", true, "Leaves(Clone)", 0.2f, true},
                                           SpawnCase{"Enemy", "Grunt", false, "Dust(Clone)", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// IsLeaves is a flag and not a count of areas, so two enters followed by one exit leave it false.
TEST_F(Receiver, LeavesFollowTheLeafAreasAndLeavingEitherClearsIt) {
    Events& e = events("Player");
    e.onTriggerEnter(collider("Lunger"));
    EXPECT_FALSE(e.IsLeaves) << "only areas tagged Leaves_0";
    e.onTriggerEnter(collider("Leaves"));
    e.onTriggerEnter(collider("MoreLeaves"));
    EXPECT_TRUE(e.IsLeaves);
    e.onTriggerExit(collider("MoreLeaves"));
    EXPECT_FALSE(e.IsLeaves) << "although still inside the other";
}

TEST_F(Receiver, TeleportGoesBackToTheArenasXKeepingYAndZ) {
    events("Boss").Boss4_Teleport();
    EXPECT_EQ(s.find("Boss")->transform().position(), Vec3(7.5f, 2, 3));

    events("Grunt").Boss4_Teleport();
    EXPECT_EQ(s.find("Grunt")->transform().position(), Vec3(-4, 0, 0)) << "no EnemyData: nothing";
    // Moved away from 7.5 first; otherwise a teleport that wrongly ran would put the boss where it
    // already stood and go unnoticed.
    s.find("Boss")->transform().setPosition({12, 2, 3});
    s.component<game::EnemyData>("Boss")->place.reset();
    events("Boss").Boss4_Teleport();
    EXPECT_EQ(s.find("Boss")->transform().position(), Vec3(12, 2, 3)) << "no arena: nothing";
}

// ---- shades -------------------------------------------------------------------------------------

TEST_F(Receiver, Move0LandsPastThePlayerAndLeavesAJitteringShadeThatFades) {
    GameObject& grunt = *s.find("Grunt");
    SpriteRenderer& look = spriteOf(grunt);
    look.sprite = world_fixture::sprite("grunt");
    look.color = Color(0.5f, 0.5f, 0.5f, 1.0f);
    look.flipX = true;
    look.sortingOrder = 3;
    // The landing place is the player's position plus 4 units in the facing direction, here 10 + 4
    // = 14, with the player's height of 1 instead of the grunt's 0.
    player->transform().setPosition({10, 1, 0});
    face("Grunt", 1);

    events("Grunt").move_0();
    EXPECT_EQ(grunt.transform().position(), Vec3(14, 1, 0)) << "4 units past the player";
    ASSERT_EQ(shades(s.world()).size(), 1u);
    GameObject& shade = *shades(s.world()).front();
    const SpriteRenderer& ghost = spriteOf(shade);
    EXPECT_EQ(ghost.sprite, look.sprite);
    EXPECT_EQ(ghost.color, look.color);
    EXPECT_FALSE(ghost.flipX) << "move_0 does not copy the flip";
    // One below the owner's 3, so that the shade is drawn behind it.
    EXPECT_EQ(ghost.sortingOrder, 2);
    // Where the grunt stood before the call: the shade stays there and jitters around this point
    // while its owner is gone.
    const Vec3 start(-4, 0, 0);

    // Three frames lie inside the first jitter of seven, where the shade is off its start by at
    // most 1 unit on each axis.
    s.step(3);
    const Vec3 jitter = shade.transform().position() - start;
    EXPECT_NE(jitter, Vec3());
    EXPECT_LE(std::abs(jitter.x), 1.0f);
    EXPECT_LE(std::abs(jitter.y), 1.0f);

    // A cycle is 0.1 s (7 frames) jittered and 0.01 s (1 frame) back at the start, then the
    // alpha drops: 8 frames.
    s.step(4);
    EXPECT_EQ(shade.transform().position(), start);
    EXPECT_EQ(ghost.color.a, 1.0f);
    s.step();
    EXPECT_NEAR(ghost.color.a, 0.9f, 1e-5f);
    // This reaches frame 47, which is 5 x 8 + 7: five fadings have left 1.0 - 0.5 = 0.5, and the
    // shade is back at its start just before the sixth.
    s.step(39);
    EXPECT_NEAR(ghost.color.a, 0.5f, 1e-5f);
    EXPECT_EQ(shade.transform().position(), start);
    // Frame 48 ends the sixth cycle and destroys the shade, so shade and ghost must not be used
    // from here on.
    s.step();
    EXPECT_TRUE(shades(s.world()).empty()) << "gone with its sixth fading, 0.6 alpha down";
}

TEST_F(Receiver, GlideShadingMakesFourDarkShadesThatVanishAtTheirWaitsEnd) {
    // The sequence is made by the receiver but runs on PlayerMovement.
    auto* pm = s.component<game::PlayerMovement>("Player");
    pm->startSequence(events("Player").glideShading(), "glideShading");

    // Shade i is made in frame i and waits 0.1 x i s (shade 0 one frame): with the owner still,
    // each is already on it and goes unseen the frame its wait ends.
    const std::vector<std::pair<int, std::size_t>> alive{{0, 1}, {1, 1},  {2, 2},  {3, 3},  {7, 3},
                                                         {8, 2}, {14, 2}, {15, 1}, {22, 1}, {23, 0}};
    // Shade 0 goes in frame 1. Shade 1 waits 7 frames and goes in 1 + 7 = 8, shade 2 waits 13 (0.2
    // s is 12.8) and goes in 15, and shade 3 waits 20 (0.3 s is 19.2) and goes in 23. The table
    // looks just before and at each end.
    int frame = 0;
    for (const auto& [at, count] : alive) {
        // The entries must be in rising order, since only the difference is stepped. The first
        // steps 0 frames and so sees the shade made inside startSequence itself.
        s.step(at - frame);
        frame = at;
        const auto now = shades(s.world());
        EXPECT_EQ(now.size(), count) << "after frame " << at;
        for (const GameObject* g : now) {
            const SpriteRenderer& ghost = spriteOf(*g);
            EXPECT_EQ(ghost.color, Color::clear());
            EXPECT_EQ(ghost.sortingOrder, 4);
            EXPECT_EQ(ghost.sortingLayer, "Player");
            EXPECT_EQ(ghost.material, engine::Material::Flat);
            EXPECT_TRUE(ghost.flipX);
            EXPECT_EQ(ghost.sprite, spriteOf(*player).sprite);
        }
    }
}

TEST_F(Receiver, GlideShadesChaseAMovingOwnerTakeItsSpriteAndVanishOnIt) {
    auto* pm = s.component<game::PlayerMovement>("Player");
    pm->startSequence(events("Player").glideShading(), "glideShading");
    // The first shade already exists here, so it is left 1.2 units behind its owner and still
    // shows the old sprite.
    player->transform().translate({1.2f, 0, 0});
    const engine::SpritePtr later = world_fixture::sprite("later");
    spriteOf(*player).sprite = later;

    bool seen = false, tookSprite = false;
    // The comma steps the world before asking whether shades are left, so the loop ends in the
    // first frame without one, or after 128 frames, which is 2 s.
    for (int i = 0; i < 128 && !(s.step(), shades(s.world()).empty()); ++i)
        for (const GameObject* g : shades(s.world())) {
            seen = seen || spriteOf(*g).color.a > 0.0f;
            tookSprite = tookSprite || spriteOf(*g).sprite == later;
        }
    EXPECT_TRUE(seen) << "a chasing shade fades in";
    EXPECT_TRUE(tookSprite) << "close to the owner it shows the owner's current sprite";
    EXPECT_TRUE(shades(s.world()).empty()) << "every shade reached the owner within two seconds";
}

TEST_F(Receiver, GlideShading0LeavesSixShadesThatFadeOneAfterAnother) {
    // Started by name this time; the test takes a result of 0 as a failed start.
    EXPECT_NE(events("Player").startSequence("glideShading_0"), 0u);
    // 0.06 s between shades is 4 frames: the last one comes in frame 20.
    s.step(20);
    const auto six = shades(s.world());
    ASSERT_EQ(six.size(), 6u);
    EXPECT_EQ(spriteOf(*six.back()).color, Color::white()) << "the sprite as drawn";
    for (const GameObject* g : six) {
        EXPECT_EQ(spriteOf(*g).sortingOrder, 4);
        EXPECT_TRUE(spriteOf(*g).flipX);
    }
    // The list is in creation order, so the back is shade 5. A Ref is needed because the shade is
    // destroyed during the steps below, and the raw pointers in six may dangle after them.
    engine::Ref<GameObject> last = six.back();
    // 63 frames is one short of a second, the last moment at which shade 5 must be fully visible.
    s.step(63);
    EXPECT_EQ(spriteOf(*last).color.a, 1.0f) << "shade 5 stays fully visible for a second";
    EXPECT_LT(shades(s.world()).size(), 6u) << "while the first ones have faded";
    // 96 frames after it appeared is 1.5 s: one second visible and half of the fade. The tolerance
    // of 0.02 allows for one frame of fading, 1/64.
    s.step(33);
    EXPECT_NEAR(spriteOf(*last).color.a, 0.5f, 0.02f) << "then fades over a second";
    // 136 frames is 2.125 s, past the 2 s the shade lasts.
    s.step(40);
    EXPECT_FALSE(last);
    EXPECT_TRUE(shades(s.world()).empty());
}

namespace {
struct MoveCase {
    float length;
    bool ownerFlipped;
    // Signed distance along x: a shade of an unflipped owner slides to the left, and one of a
    // flipped owner to the right.
    float travel;
};
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << "length " << c.length << (c.ownerFlipped ? ", owner flipped" : "") << ": travels " << c.travel;
}
class ShadeSlides : public Receiver, public ::testing::WithParamInterface<MoveCase> {};
}  // namespace

TEST_P(ShadeSlides, TwentyUnitsASecondForLengthTimes0_04Seconds) {
    spriteOf(*player).flipX = GetParam().ownerFlipped;
    // A bare object at the origin, so its final x is the distance travelled.
    GameObject& shade = s.world().createObject("Shade");
    shade.addComponent<SpriteRenderer>();
    events("Player").startSequence(events("Player").Move(shade, GetParam().length), "Move");
    // More frames than the longest slide needs (8), so the check also shows that the shade stops.
    // Each moving frame covers 20 / 64 = 0.3125 units.
    s.step(20);
    EXPECT_FLOAT_EQ(shade.transform().position().x, GetParam().travel);
    EXPECT_EQ(objectsNamed(s.world(), "Shade"), 1) << "Move does not destroy";
}

// Whole frames: 0.12 s is 8 frames of 1/64 s (2.5 units), 0.04 s is 3 (0.9375 units).
INSTANTIATE_TEST_SUITE_P(Lengths, ShadeSlides,
                         ::testing::Values(MoveCase{0, false, 0}, MoveCase{3, false, -2.5f}, MoveCase{3, true, 2.5f},
                                           MoveCase{1, false, -0.9375f}));

namespace {
struct TrailCase {
    float dt;
    int shades;
};
void PrintTo(const TrailCase& c, std::ostream* os) {
    *os << "frames of " << c.dt << " s make " << c.shades << " shades";
}
class Trails : public ::testing::TestWithParam<TrailCase> {};
}  // namespace

TEST_P(Trails, OneDimShadeEvery0_04SecondsFor0_4SecondsEachGone0_2SecondsLater) {
    world_fixture::resetStatics();
    testing_support::Scenario s{world_fixture::options(GetParam().dt)};
    ASSERT_TRUE(s.load("Receiver"));
    s.step();
    GameObject& player = *s.find("Player");
    SpriteRenderer& look = spriteOf(player);
    // The trail divides all four channels by three, alpha included: 0.9, 0.6, 0.3 and 0.9 become
    // 0.3, 0.2, 0.1 and 0.3.
    look.color = Color(0.9f, 0.6f, 0.3f, 0.9f);

    std::set<std::pair<std::uint32_t, std::uint32_t>> made;  // handles: a freed shade's memory is reused
    s.component<Events>("Player")->createShade();
    // Even at the shortest frame, 0.015 s, 60 frames make 0.9 s, longer than the 0.4 s trail and
    // the 0.2 s its last shade may live. The world is looked at before each step, so the state
    // right after the call is seen too.
    for (int frame = 0; frame < 60; ++frame) {
        for (const GameObject* g : shades(s.world())) {
            // A shade lives for several frames, so it is counted and checked only the first time
            // its handle turns up.
            if (!made.insert({g->handle().index, g->handle().generation}).second) continue;
            const SpriteRenderer& ghost = spriteOf(*g);
            EXPECT_FLOAT_EQ(ghost.color.r, 0.3f);
            EXPECT_FLOAT_EQ(ghost.color.g, 0.2f);
            EXPECT_FLOAT_EQ(ghost.color.b, 0.1f);
            EXPECT_FLOAT_EQ(ghost.color.a, 0.3f);
            EXPECT_EQ(ghost.sortingOrder, look.sortingOrder);
        }
        s.step();
    }
    // At 0.03 s a shade comes every 2 passes of 14, which makes 7; at 0.07 s every pass of 6,
    // which makes 6; at 0.015 s every 3 passes of 27, which makes 9.
    EXPECT_EQ(static_cast<int>(made.size()), GetParam().shades);
    EXPECT_TRUE(shades(s.world()).empty());
    world_fixture::resetStatics();
}

// The countdown runs out every ceil(0.04 / dt) frames, the trail lasts ceil(0.4 / dt) passes,
// the first in the frame of the call.
INSTANTIATE_TEST_SUITE_P(Deltas, Trails,
                         ::testing::Values(TrailCase{0.03f, 7}, TrailCase{0.07f, 6}, TrailCase{0.015f, 9}));

TEST_F(Receiver, ATrailShadeGoesAFifthOfASecondAfterItAppears) {
    events("Player").createShade();
    // The countdown first runs out two frames after the call (0.04 s is 2.56 frames of 1/64 s).
    s.step(3);
    ASSERT_EQ(shades(s.world()).size(), 1u);
    // Later shades of the trail appear during the next steps, so the first is followed by its own
    // Ref and not by counting.
    engine::Ref<GameObject> first = shades(s.world()).front();
    // The shade appeared in frame 2 and this reaches frame 14, so it is 12 frames old and still
    // there; the next step makes it 13, past 12.8.
    s.step(11);
    EXPECT_TRUE(first);
    s.step();
    EXPECT_FALSE(first) << "0.2 s is 12.8 frames";
}
