// HP points and the strikes that take them: costs, the hurt freeze, immunity, the cooldown, the
// last point, the low-health blink, pickups, the arrow's marker, and the rewind objects.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/hud/hud_image.h"
#include "engine/hud/hud_rect.h"
#include "engine/render/sprite_renderer.h"
#include "game/audio/audio_manager.h"
#include "game/player/hp_point_spawn.h"
#include "game/player/player_cant_attack.h"
#include "game/rewind/rewind_controller.h"
#include "game/scenery/camera_movement.h"
#include "game/ui/ui_manager.h"
#include "tests/game/player/player_fixture.h"
#include "tests/game/ui/world_fixture.h"
#include "tests/support/log_capture.h"

using engine::Color;
using engine::Material;
using player_fixture::kDt;
using world_fixture::childrenNamed;
using world_fixture::objectsNamed;

namespace {

class Health : public player_fixture::PlayerLevel {
protected:
    void SetUp() override {
        PlayerLevel::SetUp();
        audio = s.world().findObjectOfType<game::AudioManager>();
        camera = s.world().findObjectOfType<game::CameraMovement>();
        ASSERT_TRUE(audio && camera);
        // The clips are supplied here, and sounds() counts the audio object's children by name, so
        // a sound counts for as long as its child exists.
        audio->PlayerAttacked = world_fixture::clip("hurt", 1.0);
        audio->HPPoint = world_fixture::clip("pickup", 1.0);
    }
    /// Sets HP (at most 10) through the component's own operations and lets the row settle.
    void setHP(int value) {
        while (hp->HP < value) hp->addHP();
        // Climbing with addHP() leaves nothing to remove, while a lower target is reached here in
        // one go: from 5, setHP(2) takes off 3. The instant removal starts no cooldown, so a test
        // can hit straight afterwards. A value above 10 would never leave the loop, because
        // addHP() does nothing at ten.
        hp->RemoveHPInstantly(hp->HP - value);
        s.step();
        ASSERT_EQ(hp->HP, value);
        ASSERT_EQ(rowPoints(), value);
    }
    int sounds(std::string_view name) const { return childrenNamed(audio->gameObject(), name); }
    // Indexes the children directly and, unlike rowPoints(), does not skip those being destroyed,
    // so the index is reliable only once the row has settled.
    float pointAlpha(int index) const {
        return hp->panel->transform().child(index).gameObject().getComponent<engine::HudImage>()->color.a;
    }

    game::AudioManager* audio = nullptr;
    game::CameraMovement* camera = nullptr;
};

struct StrikeCase {
    const char* name;
    const char* strike;
    bool airborne;
    int hpAfter;
};
void PrintTo(const StrikeCase& c, std::ostream* os) { *os << c.name; }

class Strikes : public Health, public ::testing::WithParamInterface<StrikeCase> {};

}  // namespace

// The five points sit at x = 20, 60, 100, 140 and 180.
TEST_F(Health, StartFillsTheRowOnePointWidthApart) {
    ASSERT_EQ(rowPoints(), 5);
    for (int i = 0; i < 5; ++i) {
        const auto* rect = hp->panel->transform().child(i).gameObject().getComponent<engine::HudRect>();
        EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 20.0f + 40.0f * static_cast<float>(i)) << "point " << i;
    }
}

// Starting from 5 points, an enemy's strike costs one and a boss's two, on the ground and in the
// air alike. Sound and camera shake come in all four cases. The trigger, the isAttacked flag and
// the freeze sequence depend on the ground, which is why they are compared with the opposite of
// `airborne`.
TEST_P(Strikes, CostPointsAndOnlyAGroundedPlayerFlinchesAndFreezes) {
    const StrikeCase& c = GetParam();
    if (c.airborne) lift(2.0f);
    spawnAtPlayer(c.strike);
    s.step();
    EXPECT_EQ(hp->HP, c.hpAfter);
    EXPECT_EQ(rowPoints(), c.hpAfter);
    EXPECT_EQ(sounds("playerAttacked"), 1);
    EXPECT_TRUE(camera->shaking);
    EXPECT_EQ(anim->getTrigger("Attacked"), !c.airborne);
    EXPECT_EQ(accepter->isAttacked, !c.airborne);
    EXPECT_EQ(accepter->isSequenceRunning("Attacked"), !c.airborne);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Strikes,
                         ::testing::Values(StrikeCase{"EnemyOnTheGround", "Fixture/Strike", false, 4},
                                           StrikeCase{"EnemyInTheAir", "Fixture/Strike", true, 4},
                                           StrikeCase{"BossOnTheGround", "Fixture/BossStrike", false, 3},
                                           StrikeCase{"BossInTheAir", "Fixture/BossStrike", true, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Health, TheHurtFreezeHoldsThePlayerIgnoresStrikesAndThenFreesIt) {
    spawnAtPlayer("Fixture/Strike");
    s.step();
    ASSERT_TRUE(accepter->isAttacked);
    pm->setAttackedFalse();  // the freeze takes control again every frame
    s.step(6);
    EXPECT_FALSE(pm->canMove || pm->canJump);
    // The boss's strike is used because its two points would bring HP down to 2 if it got through.
    spawnAtPlayer("Fixture/BossStrike");
    s.step();
    EXPECT_EQ(hp->HP, 4) << "ignored during the freeze";

    // Seven frames have passed since the hit, six in the long step and one for the second strike.
    // A freeze of 0.25 s is 12.5 frames, so about 5 or 6 should remain. If the freeze never ended,
    // the -1 would give 0.12 s and fail.
    const int rest = framesUntil([&] { return !accepter->isAttacked; });
    EXPECT_NEAR((7 + rest) * kDt, 0.25f, 1.5f * kDt) << "counted from the frame of the hit";
    EXPECT_TRUE(pm->canMove && pm->canJump);
}

TEST_F(Health, GlidingAndDeathMakeThePlayerImmune) {
    for (const char* flag : {"Gliding", "Death"}) {
        anim->setBool(flag, true);
        spawnAtPlayer("Fixture/BossStrike");
        s.step();
        EXPECT_EQ(hp->HP, 5) << flag;
        EXPECT_EQ(sounds("playerAttacked"), 0) << flag;
        EXPECT_FALSE(accepter->isAttacked) << flag;
        anim->setBool(flag, false);
        // Runs a frame with the flag off again. A strike that had outlived its contact could cost
        // points here, and the HP check for the next flag would show it.
        s.step();
    }
}

// A strike still in the air when a cutscene hides the HUD (a wave, a crow, a sword) finds no HP row:
// it costs nothing, and nothing is reported as broken.
TEST_F(Health, AStrikeWhileTheHPRowIsHiddenCostsNothing) {
    testing_support::LogCapture log;
    hp->gameObject().setActive(false);
    for (const char* strike : {"Fixture/Strike", "Fixture/BossStrike"}) {
        spawnAtPlayer(strike);
        s.step();
        // Clears the flag by hand, because a strike that arrives while it is set is ignored, and
        // the second strike would then prove nothing about the hidden row.
        accepter->isAttacked = false;
        s.step(10);
    }
    EXPECT_EQ(hp->HP, 5);
    EXPECT_EQ(log.count("error"), 0) << log.all();
    hp->gameObject().setActive(true);
    spawnAtPlayer("Fixture/Strike");
    s.step();
    EXPECT_EQ(hp->HP, 4) << "the row back, a strike costs its point again";
}

TEST_F(Health, HitsWithinATenthOfARealSecondAreIgnoredAlsoWhileTimeIsFrozen) {
    hp->removeHP(1);
    hp->removeHP(1);
    EXPECT_EQ(hp->HP, 4);
    s.time().setTimeScale(0.0f);
    s.step(2);
    hp->removeHP(1);
    EXPECT_EQ(hp->HP, 4);
    EXPECT_FALSE(hp->canDamage);
    s.step(4);
    EXPECT_TRUE(hp->canDamage) << "the cooldown runs on real time";
    hp->removeHP(1);
    EXPECT_EQ(hp->HP, 3);
}

// The strike costs two points and only one is left, so this covers both the death and the stop at
// 0.
TEST_F(Health, ABossStrikeOnTheLastPointKillsAndTheSecondCopyOnlyShakes) {
    setHP(1);
    spawnAtPlayer("Fixture/BossStrike");
    s.step();
    EXPECT_EQ(hp->HP, 0) << "never below 0";
    EXPECT_EQ(rowPoints(), 0);
    EXPECT_TRUE(anim->getBool("Death"));
    EXPECT_TRUE(s.world().findObjectOfType<game::UIManager>()->isSequenceRunning("DeathScreenEvent"));
    EXPECT_FALSE(hp->isSequenceRunning("VBlinking")) << "the death replaces the overlay blink";
}

TEST_F(Health, WithoutCanDeathTheLastPointBlinksTheOverlayAndLaterHitsOnlyShake) {
    hp->canDeath = false;
    setHP(1);
    hp->removeHP(1);
    EXPECT_EQ(hp->HP, 0);
    EXPECT_FALSE(anim->getBool("Death"));
    EXPECT_TRUE(hp->IsVBlinking);
    // Ten frames, 0.2 s, outlast the cooldown of 0.1 s, so the second hit below is not simply
    // ignored.
    s.step(10);
    ASSERT_TRUE(hp->canDamage);
    // Waits until the first hit's blink and shake are both over. Otherwise the checks after the
    // second hit could not tell a new effect from an old one.
    ASSERT_TRUE(waitFor([&] { return !hp->IsVBlinking && !camera->shaking; }));
    EXPECT_FLOAT_EQ(hp->V->getComponent<engine::HudImage>()->color.a, 1.0f) << "the overlay ends opaque";

    hp->removeHP(1);
    EXPECT_EQ(hp->HP, 0);
    EXPECT_TRUE(camera->shaking);
    EXPECT_FALSE(hp->IsVBlinking) << "no blink without a point to lose";
    EXPECT_FALSE(anim->getBool("Death"));
}

TEST_F(Health, RemovingAllButOnePointInstantlyStartsNoBlinkAndNoShake) {
    // Takes 4 of the 5 points at once. Reaching the last point through removeHP() would start the
    // row's blink and the cooldown, so the checks below show that this way in skips them.
    hp->RemoveHPInstantly(hp->HP - 1);
    EXPECT_EQ(hp->HP, 1);
    s.step();
    EXPECT_EQ(rowPoints(), 1);
    EXPECT_FALSE(hp->isSequenceRunning("HPBlincking"));
    EXPECT_FALSE(hp->IsVBlinking);
    EXPECT_FALSE(camera->shaking);
    EXPECT_TRUE(hp->canDamage);

    hp->RemoveHPInstantly(5);
    EXPECT_EQ(hp->HP, 0) << "more than there is stops at 0";
    s.step();
    EXPECT_EQ(rowPoints(), 0);
    EXPECT_FALSE(anim->getBool("Death"));
}

TEST_F(Health, TheLastPointBlinksTheRowAndAPickupRestoresIt) {
    setHP(2);
    hp->removeHP(1);
    ASSERT_TRUE(hp->isSequenceRunning("HPBlincking"));
    // After 0.2 s the blink has faded the remaining point below half, which gives the restoring
    // below something to undo.
    s.step(10);
    EXPECT_LT(pointAlpha(0), 0.5f);

    hp->addHP();
    EXPECT_FALSE(hp->isSequenceRunning("HPBlincking"));
    EXPECT_EQ(hp->HP, 2);
    // addHP() stops the blink at once, but the look comes back over the following frames in
    // returnHPPoint. The alphas are therefore read only after that sequence has ended, for the old
    // point and the new one.
    ASSERT_TRUE(waitFor([&] { return !hp->isSequenceRunning("returnHPPoint"); }));
    EXPECT_EQ(rowPoints(), 2);
    EXPECT_GE(pointAlpha(0), 1.0f);
    EXPECT_GE(pointAlpha(1), 1.0f);
}

TEST_F(Health, AddingAtTenPointsDoesNothing) {
    setHP(10);
    hp->addHP();
    s.step();
    EXPECT_EQ(hp->HP, 10);
    EXPECT_EQ(rowPoints(), 10);
}

namespace {

struct PickupCase {
    const char* name;
    int hpBefore;
    bool taken;
};
void PrintTo(const PickupCase& c, std::ostream* os) { *os << c.name; }

class Pickup : public Health, public ::testing::WithParamInterface<PickupCase> {};

}  // namespace

// At nine the pickup is the last one that fits. At ten it must stay in the level, with no burst
// and no sound, so the player can still come back for it after losing a point.
TEST_P(Pickup, GivesAPointBelowTenAndIsLeftLyingAtTen) {
    const PickupCase& c = GetParam();
    setHP(c.hpBefore);
    spawnAtPlayer(game::HPPointSpawn::kPickupPath);
    // The contact comes at the first physics step, and the second frame leaves time for its
    // results to settle before objects are counted.
    s.step(2);
    EXPECT_EQ(hp->HP, c.taken ? c.hpBefore + 1 : c.hpBefore);
    EXPECT_EQ(rowPoints(), hp->HP);
    EXPECT_EQ(objectsNamed(s.world(), "HPPoint(Clone)"), c.taken ? 0 : 1);
    EXPECT_EQ(objectsNamed(s.world(), "PickupBurst(Clone)"), c.taken ? 1 : 0);
    EXPECT_EQ(sounds("hpPoint"), c.taken ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Points, Pickup,
                         ::testing::Values(PickupCase{"Nine", 9, true}, PickupCase{"Ten", 10, false},
                                           PickupCase{"One", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Health, ASpawnerThrowsItsPickupsUpwardsAndGoes) {
    // Held in a Ref, which turns false once the object is destroyed. A plain pointer could not be
    // tested after the spawner has gone.
    const engine::Ref<engine::GameObject> spawner = s.engine().instantiate("Fixture/Spawner", {6.0f, 3.0f, 0.0f});
    ASSERT_TRUE(spawner);
    s.step();
    EXPECT_FALSE(spawner) << "gone at the end of its first frame";
    int pickups = 0;
    for (const auto& go : s.world().objects()) {
        if (go->name() != "HPPoint(Clone)") continue;
        ++pickups;
        const engine::Vec2 v = go->getComponent<engine::Rigidbody2D>()->velocity();
        EXPECT_GE(v.x, -3.0f);
        EXPECT_LE(v.x, 3.0f);
        // The slowest throw is 8 upwards. The slack of 0.5 covers one step of 0.02 s under a
        // gravity of up to 25 units per second squared.
        EXPECT_GT(v.y, 7.5f) << "8 to 12 up, less one step of gravity";
        EXPECT_LE(v.y, 12.0f);
    }
    EXPECT_EQ(pickups, 3);
}

TEST_F(Health, ALyingPickupHopsWithinThreeSeconds) {
    engine::GameObject* pickup = s.engine().instantiate(game::HPPointSpawn::kPickupPath, {6.0f, 0.3f, 0.0f});
    ASSERT_NE(pickup, nullptr);
    const auto* pickupBody = pickup->getComponent<engine::Rigidbody2D>();
    s.step(5);
    // Makes sure that the speed seen later comes from a hop and not from the drop at the start.
    ASSERT_LT(std::fabs(pickupBody->velocity().y), 1.0f) << "it starts lying on the ground";
    // The threshold lies below the weakest hop of 4, since gravity may already have slowed it when
    // the frame ends. 3.2 s allows 160 frames, ten more than three seconds need.
    EXPECT_TRUE(waitFor([&] { return pickupBody->velocity().y >= 3.5f; }, 3.2f)) << "a hop of 4 to 12 upwards";
}

namespace {

struct ArrowCase {
    const char* name;
    bool markerAlready;
    int hpAfter;
    int markers;
};
void PrintTo(const ArrowCase& c, std::ostream* os) { *os << c.name; }

class Arrow : public Health, public ::testing::WithParamInterface<ArrowCase> {};

}  // namespace

TEST_P(Arrow, PutsTheMarkerOnInsteadOfCostingAPointUnlessOneIsThere) {
    const ArrowCase& c = GetParam();
    // Sets only the static flag and puts no marker object in the level. That is why the
    // AlreadyThere case expects 0 markers: the arrow must not add one, and it costs a point
    // instead, 5 to 4. The fixture clears the flag again after the test.
    game::PlayerCantAttack::instance = c.markerAlready;
    spawnAtPlayer("Fixture/Arrow");
    s.step();
    EXPECT_EQ(hp->HP, c.hpAfter);
    EXPECT_EQ(objectsNamed(s.world(), "CantAttack(Clone)"), c.markers);
    EXPECT_TRUE(accepter->isAttacked) << "the hurt reaction comes first either way";
}

INSTANTIATE_TEST_SUITE_P(Marker, Arrow,
                         ::testing::Values(ArrowCase{"NoneYet", false, 5, 1}, ArrowCase{"AlreadyThere", true, 4, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Health, TheMarkerBlinksThePlayerRegistersWithTheRewindAndRestoresTheLookAfterThreeSeconds) {
    auto* sprite = s.component<engine::SpriteRenderer>("Player");
    // Keeps the player running, so the marker, created at the origin, has to follow a moving
    // target.
    s.hold(engine::Key::Right);
    engine::GameObject* marker = s.engine().instantiate("Fixture/CantAttack", {});
    ASSERT_NE(marker, nullptr);
    s.step();
    EXPECT_TRUE(game::PlayerCantAttack::instance);
    EXPECT_EQ(sprite->material, Material::Flat);
    EXPECT_EQ(sprite->color, Color::black());
    // The marker must have been added to the rewind's list during its first frame, as the newest
    // entry.
    const auto& objs = game::RewindController::Instance()->objs;
    ASSERT_FALSE(objs.empty());
    EXPECT_EQ(objs.back().type, game::PlayerCantAttack::kRewindType);
    EXPECT_EQ(objs.back().obj.get(), marker);

    bool sawWhite = false;
    // The colour alternates between black and white, so a single frame proves little. Ten frames
    // are sampled and one white among them is enough.
    for (int frame = 0; frame < 10; ++frame) {
        s.step();
        sawWhite = sawWhite || sprite->color == Color::white();
    }
    EXPECT_TRUE(sawWhite);
    EXPECT_EQ(sprite->material, Material::Flat);
    // The tolerance of 0.11 lets the marker trail by one frame at up to 5.5 units a second.
    EXPECT_NEAR(marker->transform().position().x, x(), 0.11f) << "it follows the running player";

    // With the 11 frames before it this makes 3.22 s, just past the marker's three seconds.
    s.runFor(3.0f);
    EXPECT_FALSE(game::PlayerCantAttack::instance);
    EXPECT_EQ(objectsNamed(s.world(), "CantAttack(Clone)"), 0);
    EXPECT_EQ(sprite->material, Material::Normal);
    EXPECT_EQ(sprite->color, Color::white());
}

// The stone reaches the player through the same kind of contact as a strike, but it must neither
// cost a point nor cause a flinch. The test ends with the rewind still on, and TearDown() clears
// that state for the next one.
TEST_F(Health, ARewindObjectStartsTheRewind) {
    game::RewindController::Instance()->rewindTime = 1.0f;  // a second of history to play back
    spawnAtPlayer("Fixture/RewindStone");
    s.step();
    EXPECT_TRUE(game::RewindController::IsRewind());
    EXPECT_EQ(hp->HP, 5);
    EXPECT_FALSE(accepter->isAttacked);
}
