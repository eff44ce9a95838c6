// Boss 4's fan of swords on the scene of tests/fixtures/boss4code: the spread, the launch order and
// times, the aim that follows the player until a sword's launch, the flight and the hit, a sword
// gone before its turn, and the damage that the player's own hurt area takes by the sword's tag.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/content_library.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/platform/engine_types.h"
#include "game/audio/audio_manager.h"
#include "game/bosses/boss_4_sword_movement.h"
#include "game/game_statics.h"
#include "game/register.h"
#include "tests/engine/content/project_folder.h"
#include "tests/game/bosses/boss4_code_fixture.h"
#include "tests/game/ui/world_fixture.h"
#include "tests/support/scenario.h"

namespace {

using engine::GameObject;
using engine::Vec3;

using boss4_code::kFrame;
using boss4_code::kSecond;

// The tests name a sword by its index in creation order, which is also its place in the spread: 0
// ends farthest left, 2 stays in the middle, 4 ends farthest right. The launch order is a separate
// list of those indices.
class Boss4Swords : public boss4_code::Boss4Code {
protected:
    /// A fan placed at (x, y): its swords appear 1 over it. Returns its object; the swords are
    /// made when it starts, in the next step.
    engine::Ref<GameObject> placeFan(float x, float y) {
        // The raw pointer becomes a Ref on return, so a test can later ask whether the fan is
        // gone. The check is an EXPECT because gtest's ASSERT macros need a function that returns
        // void.
        GameObject* fan = s.engine().instantiate("Boss4Code/Fan", {x, y, 0.0f});
        EXPECT_NE(fan, nullptr);
        return fan;
    }
    /// The live swords, in creation order.
    std::vector<GameObject*> swords() { return live("Sword(Clone)"); }
    // Dereferences the component without a check, so the sword must be alive; loops over swords
    // that may have gone test their Ref first.
    static game::Boss_4_Sword_Movement& movement(GameObject& sword) {
        return *sword.getComponent<game::Boss_4_Sword_Movement>();
    }
    static bool colliderOn(GameObject& sword) { return sword.getComponent<engine::BoxCollider2D>()->enabled(); }
    /// How well minus the sword's up axis points at `target`: 1 when straight at it.
    static float aimAt(const GameObject& sword, Vec3 target) {
        // The dot product of minus up and the offset to the target, over both lengths, is the
        // cosine of the angle between them. With up (0, 1) and a target 5 below, dx = 0 and dy =
        // -5, so it gives 5 / 5 = 1; a target straight above gives -1. The target must not sit on
        // the sword, where the distance is zero.
        const engine::Vec2 up = sword.transform().up();
        const Vec3 at = sword.transform().position();
        const float dx = target.x - at.x, dy = target.y - at.y;
        const float d = std::sqrt(dx * dx + dy * dy) * up.length();
        return (-up.x * dx - up.y * dy) / d;
    }
};

// Checks three phases in turn: the swords hang at one point, slide apart, then hold their places.
// The height gained is a quarter of the sideways distance, so 6 out gives 1.5 up and 3 out gives
// 0.75 up, the same on both sides.
TEST_F(Boss4Swords, FiveSwordsSpreadOutAndUpByTheirDistanceFromTheMiddle) {
    // Far from the player, who is never reached.
    placeFan(-50.0f, 10.0f);
    s.step();
    const std::vector<GameObject*> made = swords();
    ASSERT_EQ(made.size(), 5u);
    const Vec3 start(-50.0f, 11.0f, 0.0f);
    for (GameObject* sword : made) {
        EXPECT_EQ(sword->transform().position(), start);
        EXPECT_EQ(sword->transform().rotation(), 0.0f) << "made unturned";
        EXPECT_FALSE(colliderOn(*sword)) << "nothing can be hit before the launch";
    }
    // They hang still for 2 s.
    s.step(2 * kSecond - 4);
    for (GameObject* sword : made) EXPECT_EQ(sword->transform().position(), start);
    // The first wait stopped just short of two seconds, so these four frames finish it; then come
    // the one and a half seconds of the spread and four frames of margin. No sword launches this
    // early, so the places read below are those of the spread alone.
    s.step(4 + 3 * kSecond / 2 + 4);  // past the end of the spread
    const std::array<float, 5> out{-6.0f, -3.0f, 0.0f, 3.0f, 6.0f};
    const std::array<float, 5> up{1.5f, 0.75f, 0.0f, 0.75f, 1.5f};
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        const Vec3 at = made[i]->transform().position();
        EXPECT_NEAR(at.x - start.x, out[i], 0.1f);
        EXPECT_NEAR(at.y - start.y, up[i], 0.05f);
    }
    EXPECT_EQ(made[2]->transform().position(), start) << "the middle one never moves";
    // The spread is over: nothing has moved a frame later but by the aim's turn.
    const Vec3 outer = made[0]->transform().position();
    s.step();
    EXPECT_EQ(made[0]->transform().position(), outer);
}

// Records the first frame in which each sword reports IsStarted, and checks in each frame before
// it that the collider is still off. Order and times are compared only after the run, so one late
// sword doesn't hide what the others did.
TEST_F(Boss4Swords, TheyGoOneByOneInTheOrder13024AndTheFanEndsWithTheLast) {
    const engine::Ref<GameObject> fan = placeFan(-50.0f, 10.0f);
    s.step();
    const std::vector<GameObject*> made = swords();
    ASSERT_EQ(made.size(), 5u);
    // Refs take over from the raw pointers here, because a launched sword may be destroyed during
    // the fifteen seconds and the loop has to notice that before it touches one.
    std::vector<engine::Ref<GameObject>> refs(made.begin(), made.end());
    std::array<int, 5> launched{-1, -1, -1, -1, -1};
    int fanGone = -1;
    for (int frame = 1; frame <= 15 * kSecond; ++frame) {
        s.step();
        for (std::size_t i = 0; i < refs.size(); ++i) {
            if (launched[i] >= 0 || !refs[i]) continue;
            if (movement(*refs[i]).IsStarted) {
                launched[i] = frame;
                EXPECT_TRUE(colliderOn(*refs[i])) << "sword " << i << " is launched with its collider off";
            } else {
                EXPECT_FALSE(colliderOn(*refs[i])) << "sword " << i;
            }
        }
        if (fanGone < 0 && !fan) fanGone = frame;
    }
    const std::array<int, 5> order{1, 3, 0, 2, 4};
    for (std::size_t k = 0; k < order.size(); ++k) {
        SCOPED_TRACE(order[k]);
        const int when = launched[static_cast<std::size_t>(order[k])];
        ASSERT_GE(when, 0) << "never launched";
        // Two seconds of hanging, one and a half of spreading and two of aiming put the first
        // launch at 5.5 s, and each later one comes 2 s after the last: 5.5, 7.5, 9.5, 11.5 and
        // 13.5. Sword 0 is third in the order, so it is due at 5.5 + 2 * 2 = 9.5.
        EXPECT_NEAR(static_cast<float>(when) * kFrame, 5.5f + 2.0f * static_cast<float>(k), 2.0f * kFrame);
    }
    ASSERT_GE(fanGone, 0) << "the fan never went";
    EXPECT_NEAR(fanGone, launched[4], 1);
}

// Moves the player a little before each step, so a sword that took its aim once and kept it would
// fail while it waits. After the launch the player moves back the other way, and now any turn of
// the sword is the failure.
TEST_F(Boss4Swords, ASwordFollowsTheMovingPlayerUntilItsLaunchThenFliesStraight) {
    placeFan(-40.0f, 10.0f);
    s.step();
    const std::vector<GameObject*> made = swords();
    ASSERT_EQ(made.size(), 5u);
    GameObject& first = *made[1];  // the first to go
    s.step(4 * kSecond);           // spread, and half into the first aim
    float playerX = 0.0f;
    std::vector<float> turns;
    while (!movement(first).IsStarted) {
        playerX += 0.1f;
        putPlayer(playerX);
        s.step();
        // The aim point is 2 over the player's position, read after the step so that it matches
        // what the sword could see in that frame. The bound 0.99995 is a cosine and allows a
        // little over half a degree of error.
        const Vec3 target = s.find("Player")->transform().position() + Vec3(0.0f, 2.0f, 0.0f);
        // Leaves before the launch frame is measured, so turns holds only headings from the aiming
        // phase, and playerX stays at the place the player had when the sword went.
        if (movement(first).IsStarted) break;
        EXPECT_GT(aimAt(first, target), 0.99995f) << "at player x " << playerX;
        turns.push_back(first.transform().rotation());
        ASSERT_LT(turns.size(), 3u * kSecond) << "never launched";
    }
    ASSERT_GT(turns.size(), 10u);
    // Guards against an aim check that passes because the angle hardly changed: the heading has to
    // differ by more than 1 between the first and last aiming frames.
    EXPECT_GT(std::abs(turns.back() - turns.front()), 1.0f) << "it did not turn with the player";
    // Launched: it keeps the line it had, whatever the player does now.
    const float heading = first.transform().rotation();
    const Vec3 launchedAt = first.transform().position();
    const Vec3 aimedAt(playerX, 2.0f, 0.0f);
    for (int i = 0; i < kSecond; ++i) {
        putPlayer(playerX - 0.2f * static_cast<float>(i));
        s.step();
    }
    EXPECT_EQ(first.transform().rotation(), heading);
    const Vec3 flown = first.transform().position() - launchedAt;
    EXPECT_NEAR(flown.length(), 14.0f, 0.3f) << "14 units in a second";
    const Vec3 wanted = aimedAt - launchedAt;
    // Compares the direction flown with the direction from the launch point to the aim point,
    // again as a cosine; 0.9999 allows about 0.8 degrees. Length is left out of it, since the
    // distance flown has its own check above.
    EXPECT_GT((flown.x * wanted.x + flown.y * wanted.y) / (flown.length() * wanted.length()), 0.9999f)
        << "toward 2 over where the player stood at the launch";
}

// Follows one sword from hit to removal. The fan is near enough for sword 1 to reach the player
// within a second of its launch; its place in the spread is 3 left of and 1.75 over the fan, at
// (-11, 6.75).
TEST_F(Boss4Swords, ASwordThatHitsThePlayerStopsBurstsAndEndsThroughItsDeathClip) {
    placeFan(-8.0f, 5.0f);
    s.step();
    const engine::Ref<GameObject> first = swords()[1];
    ASSERT_TRUE(s.runUntil([&] { return movement(*first).IsStarted; }, 6 * kSecond));
    // The burst object marks the frame of the hit, so the checks after it read the sword before
    // another step has run. The animator's new state is read one step later.
    ASSERT_TRUE(s.runUntil([&] { return world_fixture::objectsNamed(s.world(), "HPPointDeath(Clone)") > 0; }, kSecond));
    ASSERT_TRUE(first);
    const engine::Ref<GameObject> burst = s.find("HPPointDeath(Clone)");
    EXPECT_EQ(burst->transform().position(), first->transform().position());
    EXPECT_FALSE(colliderOn(*first));
    EXPECT_EQ(points(), 3) << "two points for a boss's blow";
    s.step();
    const Vec3 stopped = first->transform().position();
    EXPECT_EQ(first->getComponent<engine::Animator>()->currentStateName(), "Death");
    s.step(kSecond / 4);
    EXPECT_EQ(first->transform().position(), stopped) << "it stopped flying";
    // The fixture's death clip is half a second and ends with Destroy.
    s.step(kSecond / 4 + 2);
    EXPECT_FALSE(first);
    EXPECT_TRUE(burst) << "the burst stays its second";
    // One step, two quarter seconds and two frames have passed since the hit, so this half second
    // takes the burst just past its full second.
    s.step(kSecond / 2);
    EXPECT_FALSE(burst);
}

// Sword 0 is removed at 6 s, after sword 1 has gone at 5.5 and well before its own turn at 9.5.
// The fan must still end at 13.5 s, which shows that the later swords keep their times and don't
// move up to fill the gap.
TEST_F(Boss4Swords, ASwordGoneBeforeItsTurnIsSkippedAndTheRestStillGo) {
    const engine::Ref<GameObject> fan = placeFan(-50.0f, 10.0f);
    s.step();
    const std::vector<GameObject*> made = swords();
    ASSERT_EQ(made.size(), 5u);
    std::vector<engine::Ref<GameObject>> refs(made.begin(), made.end());
    std::array<bool, 5> launched{};
    int fanGone = -1;
    // Starts at 2 because the step that made the swords was the first, so the frame number counts
    // from the placing of the fan.
    for (int frame = 2; frame <= 15 * kSecond; ++frame) {
        if (frame == 6 * kSecond) s.engine().destroy(*made[0]);  // third in the order, not yet launched
        s.step();
        for (std::size_t i = 0; i < refs.size(); ++i)
            if (refs[i] && movement(*refs[i]).IsStarted) launched[i] = true;
        if (fanGone < 0 && !fan) fanGone = frame;
    }
    EXPECT_EQ(launched, (std::array<bool, 5>{false, true, true, true, true}));
    ASSERT_GE(fanGone, 0) << "the fan stopped at the gap";
    EXPECT_NEAR(static_cast<float>(fanGone) * kFrame, 13.5f, 2.0f * kFrame) << "the gap's turn is waited out";
}

struct Hurt {
    const char* name;
    bool gliding;
    int lost;
};
// gtest finds this overload through the type's namespace and uses it to show the parameter by
// name; otherwise it would print the struct's raw bytes.
void PrintTo(const Hurt& h, std::ostream* os) { *os << h.name; }
class Boss4SwordsHurt : public Boss4Swords, public ::testing::WithParamInterface<Hurt> {};

TEST_P(Boss4SwordsHurt, ThePlayersHurtAreaTakesTwoPointsUnlessHeGlides) {
    // Only the animator's bool is set and no key is pressed, so the gliding case doesn't depend on
    // how long a real glide lasts.
    if (GetParam().gliding) s.find("Player")->getComponent<engine::Animator>()->setBool("Gliding", true);
    placeFan(-8.0f, 5.0f);
    s.step();
    const engine::Ref<GameObject> first = swords()[1];
    ASSERT_TRUE(s.runUntil([&] { return movement(*first).IsStarted; }, 6 * kSecond));
    // Waiting for the burst proves that the sword did meet the player. Without it the gliding
    // case, which expects all 5 points left, would also pass if the sword had missed.
    ASSERT_TRUE(s.runUntil([&] { return world_fixture::objectsNamed(s.world(), "HPPointDeath(Clone)") > 0; }, kSecond))
        << "the sword meets a gliding player all the same";
    EXPECT_EQ(points(), 5 - GetParam().lost);
}

// The names become part of the test names, so they must be unique and made of characters that
// gtest accepts there.
INSTANTIATE_TEST_SUITE_P(Boss4Swords, Boss4SwordsHurt,
                         ::testing::Values(Hurt{"Standing", false, 2}, Hurt{"Gliding", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The shipped sword and crow: what the spawners rely on and the content check cannot see.
TEST(Boss4SwordsShipped, TheSwordWaitsUnarmedAndItsDeathClipRemovesIt) {
    // This test has no fixture to clear the game's statics, so it does so itself before the
    // scenario is built and again at the end.
    game::resetStatics();
    testing_support::Scenario::Options o;
    o.content = GAME_CONTENT_DIR;
    o.dt = kFrame;
    o.platformSystems = true;
    testing_support::Scenario s(o);
    const engine::Ref<GameObject> sword = s.engine().instantiate("Prefabs/Enemies/Boss4Sword", {0.0f, 5.0f, 0.0f});
    ASSERT_TRUE(sword);
    s.step();
    EXPECT_FALSE(sword->getComponent<engine::BoxCollider2D>()->enabled()) << "nothing can be hit before the launch";
    EXPECT_TRUE(sword->compareTag("EnemyBossAttack"));
    // Sets the trigger by hand, with nothing hit, so the removal that follows is the work of the
    // shipped clip and not of a collision.
    sword->getComponent<engine::Animator>()->setTrigger("Death");
    s.step(kSecond);
    EXPECT_FALSE(sword) << "its death clip ends with Destroy";
    const engine::Ref<GameObject> crow = s.engine().instantiate("Prefabs/Enemies/Boss4Bird", {0.0f, 5.0f, 0.0f});
    ASSERT_TRUE(crow);
    EXPECT_TRUE(crow->compareTag("EnemyAttack"));
    s.step(4 * kSecond);
    EXPECT_FALSE(crow) << "its lifetime runs out";
    game::resetStatics();
}

class Boss4SwordsContent : public ::testing::TestWithParam<int> {};

// Any other fan than five is refused at load, at its place: the launch order names five swords,
// and a sixth would hang in the air for good.
TEST_P(Boss4SwordsContent, AFanOfOtherThanFiveIsRefusedAtItsPlace) {
    content_tests::ProjectFolder project;
    project.write("scenes/S.json",
                  R"({ "objects": [ { "name": "Fan", "components": [ { "type": "Boss_4_Sword", "Amount": )" +
                      std::to_string(GetParam()) + " } ] } ] }");
    engine::TypeRegistry registry;
    // Both the engine's types and the game's components must be registered, or the scene would be
    // refused for an unknown type and not for its Amount.
    engine::withEngineTypes(game::registerComponents)(registry);
    engine::ContentLibrary library(project.root(), registry);
    engine::ContentErrors errors;
    ASSERT_TRUE(library.loadProject(errors)) << engine::toString(errors);
    // Five is the control: the same scene text must load without an error, which shows that the
    // refusals of 4 and 6 come from the number alone. The project itself loads in all three cases;
    // the error appears when the scene is asked for.
    const bool five = GetParam() == 5;
    EXPECT_EQ(library.scene("S", errors) != nullptr, five);
    if (five) {
        EXPECT_TRUE(errors.empty()) << engine::toString(errors);
        return;
    }
    ASSERT_EQ(errors.size(), 1u) << engine::toString(errors);
    EXPECT_EQ(errors[0].file, project.file("scenes/S.json"));
    EXPECT_EQ(errors[0].place, "/objects/0/components/0/Amount");
    EXPECT_NE(errors[0].message.find("launch order"), std::string::npos) << errors[0].message;
}

INSTANTIATE_TEST_SUITE_P(Boss4Swords, Boss4SwordsContent, ::testing::Values(4, 5, 6));

}  // namespace
