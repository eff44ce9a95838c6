// The ground-wave spawners on the scene of tests/fixtures/spawners: when they drop (strictly after
// each `frequency`, the first not at start), where (0.3 under the ground a ray of 20 units finds
// on the layers of `masks`, or 0.3 under the spawner over a deeper pit), what Attack_41 adds (it
// rises 3 units, plays "dirt", fires the hazard's "Attack", shrinks its hazards), how long a
// hazard lives (its animator's state at creation), the spawner's own end, and the hazards'
// damage through the player's own hit handling.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "game/audio/audio_manager.h"
#include "game/enemies/attack_41.h"
#include "game/enemies/attack_52.h"
#include "game/enemies/hazard_spawner.h"
#include "game/game_statics.h"
#include "tests/game/ui/world_fixture.h"
#include "tests/support/scenario.h"

namespace {

constexpr float kFrame = 1.0f / 64.0f;

testing_support::Scenario::Options options() {
    testing_support::Scenario::Options o;
    o.content = TEST_FIXTURES_DIR "/spawners";
    o.dt = kFrame;
    o.platformSystems = true;
    return o;
}

/// One of the two spawners as the fixture's templates make it.
struct Variant {
    const char* name;
    const char* wave;    ///< Template of the spawner.
    bool is41;           ///< Rises 3 units, plays "dirt", sets "Attack".
    float rise;          ///< How far above its placed height it runs.
    const char* hazard;  ///< Name of the hazards it makes.
};
void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

const Variant k41{"Attack_41", "Spawners/Wave41", true, 3.0f, "Burst(Clone)"};
const Variant k52{"Attack_52", "Spawners/Wave52", false, 0.0f, "Plain(Clone)"};

class Spawners : public ::testing::Test {
protected:
    Spawners() : s(options()) { s.time().setFixedDeltaTime(kFrame); }

    void SetUp() override {
        game::resetStatics();
        s.settings().setInt("Music", 1);  // no level music: there is no "Songs" here
        ASSERT_TRUE(s.load("Spawners"));
        auto& audio = *s.component<game::AudioManager>("Audio");
        audio.Dirts = {world_fixture::clip("dirt0", 20.0)};
        audio.PlayerAttacked = world_fixture::clip("hurt", 20.0);
        s.step(2);  // the player settles on the floor
    }
    void TearDown() override { game::resetStatics(); }

    /// A spawner of `wave` placed at (x, y); its fields may be changed before the next step,
    /// when it starts.
    game::HazardSpawner& place(std::string_view wave, float x, float y) {
        engine::GameObject* made = s.engine().instantiate(wave, {x, y, 0.0f});
        if (!made) throw std::runtime_error("no template " + std::string(wave));
        spawnerName = made->name();
        return *made->getComponent<game::HazardSpawner>();
    }
    /// Live objects of that name (not being destroyed), in creation order.
    std::vector<engine::GameObject*> live(std::string_view name) {
        std::vector<engine::GameObject*> out;
        for (const auto& go : s.world().objects())
            if (go->name() == name && !go->isDestroying()) out.push_back(go.get());
        return out;
    }
    bool spawnerLive() { return !live(spawnerName).empty(); }
    int sounds(std::string_view name) { return world_fixture::childrenNamed(*s.find("Audio"), name); }
    int points() {
        int n = 0;
        for (const engine::Transform* c : world_fixture::at(s.world(), "Interface/HP/Row").transform().children())
            if (!c->gameObject().isDestroying()) ++n;
        return n;
    }

    testing_support::Scenario s;
    std::string spawnerName;
};

class EitherSpawner : public Spawners, public ::testing::WithParamInterface<Variant> {};

}  // namespace

TEST_P(EitherSpawner, WithNothingToDropRemovesItselfAtOnce) {
    const Variant& v = GetParam();
    game::HazardSpawner& spawner = place(v.wave, -20.0f, 1.0f);
    spawner.amount = 0;
    spawner.frequency = 0.0f;  // would drop on its first pass if it dropped at all
    s.step();
    EXPECT_FALSE(spawnerLive());
    EXPECT_TRUE(live(v.hazard).empty());
    EXPECT_EQ(sounds("dirt"), 0);
}

TEST_P(EitherSpawner, DropsOnTheFirstFrameStrictlyPastItsFrequencyWhereItHasMovedTo) {
    const Variant& v = GetParam();
    // frequency 0.5 at 1/64 s frames: 32 frames make exactly 0.5, so the drop is on frame 33.
    game::HazardSpawner& spawner = place(v.wave, -20.0f, 1.0f);
    const int dir = spawner.dir;
    s.step(32);
    EXPECT_TRUE(live(v.hazard).empty()) << "0.5 s is not more than the frequency";
    ASSERT_TRUE(spawnerLive());
    s.step();
    const auto hazards = live(v.hazard);
    ASSERT_EQ(hazards.size(), 1u);
    // 33 passes at 4 units a second, the drop made after the 33rd move.
    const float movedTo = -20.0f + static_cast<float>(dir) * 4.0f * 33.0f * kFrame;
    EXPECT_NEAR(hazards[0]->transform().position().x, movedTo, 1e-4f);
    EXPECT_NEAR(s.find(spawnerName)->transform().position().x, movedTo, 1e-4f);
    EXPECT_NEAR(s.find(spawnerName)->transform().position().y, 1.0f + v.rise, 1e-5f);
    EXPECT_EQ(hazards[0]->transform().rotation(), 0.0f);
    // The second 33 frames later (the timer starts again at 0), not 32.
    const auto droppedAt = [&](float x) {
        int n = 0;
        for (engine::GameObject* h : live(v.hazard)) n += std::abs(h->transform().position().x - x) < 1e-4f;
        return n;
    };
    const float nextAt = movedTo + static_cast<float>(dir) * 4.0f * 33.0f * kFrame;
    s.step(32);
    EXPECT_EQ(droppedAt(nextAt), 0) << "the second is not due after 32 frames";
    s.step();
    EXPECT_EQ(droppedAt(nextAt), 1);
}

TEST_P(EitherSpawner, RemovesItselfOnThePassAfterItsLastDrop) {
    const Variant& v = GetParam();
    game::HazardSpawner& spawner = place(v.wave, -20.0f, 1.0f);
    spawner.frequency = 0.0f;  // one drop a frame
    spawner.amount = 3;
    int made = 0;
    for (int f = 0; f < 3; ++f) {
        s.step();
        made = static_cast<int>(live(v.hazard).size());
        EXPECT_EQ(made, f + 1);
        EXPECT_TRUE(spawnerLive()) << "after drop " << f + 1;
    }
    s.step();
    EXPECT_FALSE(spawnerLive());
    EXPECT_EQ(live(v.hazard).size(), 3u) << "no fourth drop";
}

TEST_P(EitherSpawner, RemovesEachHazardAfterTheStateItWasMadeIn) {
    const Variant& v = GetParam();
    game::HazardSpawner& spawner = place(v.wave, -20.0f, 1.0f);
    spawner.frequency = 0.0f;
    spawner.amount = 1;
    s.step();
    ASSERT_EQ(live(v.hazard).size(), 1u);
    // Burst waits 0.5 s before "Attack" (which 41 sets, so its 0.8 s burst is cut at 0.5);
    // Plain has one state of 0.7 s.
    const float lifetime = v.is41 ? 0.5f : 0.7f;
    const int lastFrame = static_cast<int>(std::ceil(lifetime / kFrame));
    s.step(lastFrame - 2);
    EXPECT_EQ(live(v.hazard).size(), 1u);
    s.step(3);
    EXPECT_TRUE(live(v.hazard).empty());
}

INSTANTIATE_TEST_SUITE_P(Spawners, EitherSpawner, ::testing::Values(k41, k52),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct GroundCase {
    const char* name;
    float x;
    float y;  ///< Where the spawner is placed.
    std::vector<std::string> masks;
    float hazardY41;  ///< Where Attack_41's hazard lands (it runs 3 higher).
    float hazardY52;
};
void PrintTo(const GroundCase& c, std::ostream* os) { *os << c.name; }
class DropsOnTheGround : public Spawners, public ::testing::WithParamInterface<GroundCase> {};

}  // namespace

TEST_P(DropsOnTheGround, PointThreeUnderTheSurfaceTheRayFindsOrUnderItselfWithoutOne) {
    const GroundCase& c = GetParam();
    for (const Variant& v : {k41, k52}) {
        SCOPED_TRACE(v.name);
        game::HazardSpawner& spawner = place(v.wave, c.x, c.y);
        spawner.ms = 0.0f;
        spawner.frequency = 0.0f;
        spawner.amount = 1;
        spawner.masks = c.masks;
        s.step();
        const auto hazards = live(v.hazard);
        ASSERT_EQ(hazards.size(), 1u);
        EXPECT_NEAR(hazards[0]->transform().position().y, v.is41 ? c.hazardY41 : c.hazardY52, 1e-4f);
        EXPECT_NEAR(hazards[0]->transform().position().x, c.x, 1e-5f);
        s.step(60);  // gone before the next case
    }
}

INSTANTIATE_TEST_SUITE_P(Spawners, DropsOnTheGround,
                         ::testing::Values(
                             // The floor's top is y 0: the hazard 0.3 under it from any height within the ray's reach.
                             GroundCase{"OverTheFloor", -20.0f, 5.0f, {"Ground"}, -0.3f, -0.3f},
                             // Past x 40 there is nothing below: 0.3 under the spawner itself.
                             GroundCase{"OverAPit", 60.0f, 5.0f, {"Ground"}, 7.7f, 4.7f},
                             // The floor 19 under 52's start is found; 41 starts 22 over it, out of the ray's reach.
                             GroundCase{"FloorJustOutOfReach", -20.0f, 19.0f, {"Ground"}, 21.7f, -0.3f},
                             // The ledge (top y 2) is on "Ledge": it counts only when masks names that layer.
                             GroundCase{"LedgeNotInMasks", 22.0f, 5.0f, {"Ground"}, -0.3f, -0.3f},
                             GroundCase{"LedgeInMasks", 22.0f, 5.0f, {"Ground", "Ledge"}, 1.7f, 1.7f},
                             GroundCase{"NoMasks", -20.0f, 5.0f, {}, 7.7f, 4.7f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Spawners, Attack41RisesThreeUnitsPlaysDirtAndFiresEachHazardsAttack) {
    game::HazardSpawner& spawner = place("Spawners/Wave41", -20.0f, 1.0f);
    spawner.frequency = 0.0f;
    spawner.ms = 0.0f;
    s.step();
    EXPECT_NEAR(s.find(spawnerName)->transform().position().y, 4.0f, 1e-5f);
    EXPECT_EQ(sounds("dirt"), 1);
    s.step(2);
    EXPECT_EQ(sounds("dirt"), 3) << "one per drop";
    for (engine::GameObject* hazard : live("Burst(Clone)")) {
        EXPECT_TRUE(hazard->transform().child(0).gameObject().activeSelf()) << "its burst runs, its hit area on";
        EXPECT_EQ(hazard->transform().localScale(), engine::Vec3(1.0f, 1.0f, 1.0f)) << "no shrinking asked for";
    }
}

TEST_F(Spawners, Attack52DropsPlainHazardsWithoutSoundOrTrigger) {
    // Given the waiting hazard, 52 leaves it waiting: its hit area never comes on.
    game::HazardSpawner& spawner = place("Spawners/Wave52", -20.0f, 1.0f);
    spawner.prefab = engine::TemplateRef{"Spawners/Burst"};
    spawner.frequency = 0.0f;
    spawner.amount = 2;
    s.step();
    EXPECT_NEAR(s.find(spawnerName)->transform().position().y, 1.0f, 1e-5f) << "runs at its placed height";
    s.step(5);
    const auto hazards = live("Burst(Clone)");
    ASSERT_EQ(hazards.size(), 2u);
    for (engine::GameObject* hazard : hazards) EXPECT_FALSE(hazard->transform().child(0).gameObject().activeSelf());
    EXPECT_EQ(sounds("dirt"), 0);
}

namespace {

struct ShrinkCase {
    const char* name;
    int dir;
    int amount;
    std::vector<engine::Vec3> scales;  ///< Of the hazards in the order they are dropped.
};
void PrintTo(const ShrinkCase& c, std::ostream* os) { *os << c.name; }
class Attack41Shrinks : public Spawners, public ::testing::WithParamInterface<ShrinkCase> {};

}  // namespace

TEST_P(Attack41Shrinks, FromHalfOfThreeUnitsMirroredAgainstItsDirection) {
    const ShrinkCase& c = GetParam();
    auto& spawner = static_cast<game::Attack_41&>(place("Spawners/Wave41", -20.0f, 1.0f));
    spawner.IsReduceSize = true;
    spawner.dir = c.dir;
    spawner.amount = c.amount;
    spawner.frequency = 0.0f;
    s.step(c.amount);
    const auto hazards = live("Burst(Clone)");
    ASSERT_EQ(hazards.size(), c.scales.size());
    for (std::size_t i = 0; i < hazards.size(); ++i) {
        SCOPED_TRACE(i);
        const engine::Vec3 got = hazards[i]->transform().localScale();
        EXPECT_NEAR(got.x, c.scales[i].x, 1e-5f);
        EXPECT_NEAR(got.y, c.scales[i].y, 1e-5f);
        EXPECT_NEAR(got.z, c.scales[i].z, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Spawners, Attack41Shrinks,
    ::testing::Values(
        ShrinkCase{"FourToTheRight",
                   1,
                   4,
                   {{-1.5f, 1.5f, 0.5f}, {-1.125f, 1.125f, 0.375f}, {-0.75f, 0.75f, 0.25f}, {-0.375f, 0.375f, 0.125f}}},
        ShrinkCase{"TwoToTheLeft", -1, 2, {{1.5f, 1.5f, 0.5f}, {0.75f, 0.75f, 0.25f}}},
        ShrinkCase{"One", 1, 1, {{-1.5f, 1.5f, 0.5f}}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct HurtCase {
    const char* name;
    const char* playerBool;  ///< Set on the player's animator before the burst, or "".
    int pointsLost;
};
void PrintTo(const HurtCase& c, std::ostream* os) { *os << c.name; }
class HazardMeetsPlayer : public Spawners, public ::testing::WithParamInterface<HurtCase> {};

}  // namespace

TEST_P(HazardMeetsPlayer, HurtsAStandingPlayerThroughHisHitHandlingNotAGlidingOne) {
    const HurtCase& c = GetParam();
    if (*c.playerBool) s.find("Player")->getComponent<engine::Animator>()->setBool(c.playerBool, true);
    const float playerX = s.find("Player")->transform().position().x;
    ASSERT_EQ(points(), 5);
    // A burst right under the player at once.
    game::HazardSpawner& spawner = place("Spawners/Wave41", playerX, 1.0f);
    spawner.ms = 0.0f;
    spawner.frequency = 0.0f;
    spawner.amount = 1;
    s.step(10);
    ASSERT_EQ(live("Burst(Clone)").size(), 1u);
    EXPECT_EQ(points(), 5 - c.pointsLost);
    EXPECT_EQ(sounds("playerAttacked"), c.pointsLost);
}

INSTANTIATE_TEST_SUITE_P(Spawners, HazardMeetsPlayer,
                         ::testing::Values(HurtCase{"Standing", "", 1}, HurtCase{"Gliding", "Gliding", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The shipped waves: what createSwing and the scenes rely on in the game's own templates.

namespace {

struct ShippedWave {
    const char* path;
    int dir;
};
void PrintTo(const ShippedWave& w, std::ostream* os) { *os << w.path; }

class ShippedWaves : public ::testing::TestWithParam<ShippedWave> {
protected:
    ShippedWaves() : s(shippedOptions()) {}
    static testing_support::Scenario::Options shippedOptions() {
        testing_support::Scenario::Options o;
        o.platformSystems = true;
        return o;
    }
    testing_support::Scenario s;
};

/// The animators on `go` and below it.
int animatorsUnder(const engine::GameObject& go) {
    int n = go.getComponent<engine::Animator>() ? 1 : 0;
    for (const engine::Transform* c : go.transform().children()) n += animatorsUnder(c->gameObject());
    return n;
}

}  // namespace

TEST_P(ShippedWaves, RunTheirWayWithoutAnAnimatorAndDropHazardsThatHurtWhileUpAndGoOnceSunk) {
    const ShippedWave& w = GetParam();
    engine::GameObject* wave = s.engine().instantiate(w.path, {0.0f, 0.0f, 0.0f});
    ASSERT_NE(wave, nullptr);
    auto* spawner = wave->getComponent<game::HazardSpawner>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->dir, w.dir);
    EXPECT_GT(spawner->amount, 0);
    // createSwing removes a strike with an animator after its state: the wave would end early.
    EXPECT_EQ(animatorsUnder(*wave), 0);
    ASSERT_FALSE(spawner->prefab.empty());

    // The hazard as the spawner makes it: its lifetime read at once, "Attack" set for 41's.
    engine::GameObject* hazard = s.engine().instantiate(spawner->prefab, {0.0f, -0.3f, 0.0f});
    ASSERT_NE(hazard, nullptr);
    auto* animator = hazard->getComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    const float lifetime = animator->currentStateLength();
    if (dynamic_cast<game::Attack_41*>(spawner)) animator->setTrigger("Attack");
    engine::GameObject& hit = hazard->transform().child(0).gameObject();
    EXPECT_TRUE(hit.compareTag("EnemyAttack"));
    EXPECT_EQ(hit.layer(), s.engine().project().layerIndex("EnemyStrike"));
    EXPECT_FALSE(hit.activeSelf()) << "off until it is up";
    s.step();
    const std::string burst = animator->currentStateName();
    // The state it bursts in ends with the hazard: the sink is seen whole and nothing lingers.
    EXPECT_NEAR(animator->currentStateLength(), lifetime, 1e-6f) << burst;
    bool wasOn = false;
    for (float t = 0.0f; t < lifetime - 0.05f; t += s.time().deltaTime()) {
        wasOn = wasOn || hit.activeSelf();
        s.step();
        ASSERT_EQ(animator->currentStateName(), burst);
    }
    EXPECT_TRUE(wasOn) << "its hit area comes on while it is up";
    EXPECT_FALSE(hit.activeSelf()) << "and is off again as it sinks";
}

INSTANTIATE_TEST_SUITE_P(Spawners, ShippedWaves,
                         ::testing::Values(ShippedWave{"Prefabs/FX/Swings/Attack_41", 1},
                                           ShippedWave{"Prefabs/FX/Swings/Attack_41_L", -1},
                                           ShippedWave{"Prefabs/FX/Swings/Attack_41_R", 1},
                                           ShippedWave{"Prefabs/FX/Swings/Attack_52", 1},
                                           ShippedWave{"Prefabs/FX/Swings/Attack_52_L", -1},
                                           ShippedWave{"Prefabs/FX/Swings/Attack_52_R", 1}),
                         [](const auto& info) {
                             std::string name = info.param.path;
                             return name.substr(name.rfind('/') + 1);
                         });
