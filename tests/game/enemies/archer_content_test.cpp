// The archer's, the arrows' and the raven's templates and clips as the game ships them, loaded
// through the real loader into tests/fixtures/archer (a flat with the player, his HP row, the
// level camera and the sound catalogue) and played headless with every system of a run: what
// the clips create must reach the player where he stands, and the raven must hear him and the
// camera through its one trigger.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "game/enemies/arrow.h"
#include "game/enemies/raven.h"
#include "game/game_statics.h"
#include "game/player/player_cant_attack.h"
#include "game/player/player_hp_manager.h"
#include "tests/game/ui/world_fixture.h"
#include "tests/support/content_with_scene.h"
#include "tests/support/scenario.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kSecond = 60;
/// Where the arrow flies over the ground line: a standing player's chest.
constexpr float kChest = 1.3f;

class ArcherContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() { content_ = new testing_support::ContentWithScene("archer/scenes/ArcherRange.json"); }
    static void TearDownTestSuite() {
        delete content_;
        content_ = nullptr;
    }

    void SetUp() override {
        game::resetStatics();
        testing_support::Scenario::Options o;
        o.content = content_->path();
        o.dt = kDt;
        o.platformSystems = true;
        s = std::make_unique<testing_support::Scenario>(o);
        s->settings().setInt("Music", 1);  // no level music: there is no "Songs" here
        ASSERT_TRUE(s->load(content_->scene()));
        s->step();
    }

    void TearDown() override {
        s.reset();
        game::resetStatics();
    }

    engine::GameObject& at(std::string_view path) { return world_fixture::at(s->world(), path); }
    int hp() { return s->world().findObjectOfType<game::PlayerHPManager>()->HP; }
    void putPlayer(float x) {
        at("Player").transform().setPosition({x, 0.02f, 0});
        s->step(2);
    }
    int sounds(std::string_view name) { return world_fixture::childrenNamed(at("AudioManager"), name); }
    /// The world height of `object`'s child `name`.
    static float childHeight(const engine::GameObject& object, std::string_view name) {
        for (const engine::Transform* child : object.transform().children())
            if (child->gameObject().name() == name) return child->position().y;
        ADD_FAILURE() << object.name() << " has no child " << name;
        return NAN;
    }

    std::unique_ptr<testing_support::Scenario> s;

private:
    static testing_support::ContentWithScene* content_;
};

testing_support::ContentWithScene* ArcherContent::content_ = nullptr;

struct Shot {
    const char* name;
    const char* archer;
    float offset;    ///< The player's x from the archer's.
    bool arrow;      ///< Beyond 2 units he shoots; within them he kicks.
    bool disarming;  ///< The pale arrow takes no point but disarms the player.
};

const Shot kShots[] = {
    {"ArrowFromTheRight", "Archer", -6.0f, true, false},   // he faces left: Attack_0_L
    {"ArrowFromTheLeft", "Archer", 6.0f, true, false},     // Attack_0_R
    {"KickToTheLeft", "Archer", -1.9f, false, false},      // Attack_1_L, near the end of his reach
    {"KickToTheRight", "Archer", 1.9f, false, false},      // Attack_1_R
    {"DisarmingArrow", "Archer Pale", -6.0f, true, true},  // the pale arrow
};

void PrintTo(const Shot& c, std::ostream* os) { *os << c.name; }

class ArcherShot : public ArcherContent, public ::testing::WithParamInterface<Shot> {};

// The player stands still in the archer's arena, in his view; the archer's first attack must
// reach him: an arrow that flies at him at chest height and bursts there, or the kick's strike.
TEST_P(ArcherShot, FirstAttackReachesAStandingPlayer) {
    const Shot& c = GetParam();
    const float archerX = at(c.archer).transform().position().x;
    const float playerX = archerX + c.offset;
    putPlayer(playerX);
    const int before = hp();

    // Every arrow seen on its way, by its x at its first and its latest frame.
    float firstX = NAN, lastX = NAN, height = NAN;
    int arrows = 0;
    bool burstAtChest = false;
    const auto hit = [&] { return hp() != before || game::PlayerCantAttack::instance; };
    ASSERT_TRUE(s->runUntil(
        [&] {
            for (game::Arrow* a : s->world().findObjectsOfType<game::Arrow>()) {
                if (a->gameObject().isDestroying()) continue;
                const float x = a->transform().position().x;
                if (std::isnan(firstX)) {
                    firstX = x;
                    ++arrows;
                    EXPECT_EQ(a->isPlayerCantAttack, c.disarming);
                }
                lastX = x;
                height = childHeight(a->gameObject(), "Shaft");
            }
            if (!hit()) return false;
            // The burst is made in the frame of the hit, where the arrow flew.
            for (const auto& go : s->world().objects())
                if (go->name() == "ArrowBurst(Clone)" && !go->isDestroying())
                    burstAtChest = std::abs(childHeight(*go, "Splinters") - kChest) < 0.05f;
            return true;
        },
        6 * kSecond))
        << "the archer's first attack never reached the player";

    if (c.arrow) {
        ASSERT_EQ(arrows, 1);
        EXPECT_GT((lastX - firstX) * c.offset, 0.0f) << "the arrow flew away from the player";
        EXPECT_NEAR(height, kChest, 0.05f);
        EXPECT_TRUE(burstAtChest) << "no burst of splinters at chest height";
        s->step();
        EXPECT_TRUE(s->world().findObjectsOfType<game::Arrow>().empty()) << "the arrow flew on after the hit";
    } else {
        EXPECT_EQ(arrows, 0) << "a player within 2 units was shot at, not kicked";
    }
    EXPECT_EQ(hp(), c.disarming ? before : before - 1);
    EXPECT_EQ(game::PlayerCantAttack::instance, c.disarming);
}

INSTANTIATE_TEST_SUITE_P(Shots, ArcherShot, ::testing::ValuesIn(kShots),
                         [](const ::testing::TestParamInfo<Shot>& info) { return std::string(info.param.name); });

// The raven is hidden while the camera is away and shows once the camera comes; it takes off
// cawing when the player walks up, climbs out of the view and is gone 10 s later all the same.
TEST_F(ArcherContent, RavenFliesOffCawingWhenThePlayerWalksUp) {
    auto* raven = at("Raven").getComponent<game::Raven>();
    auto* sprite = at("Raven").getComponent<engine::SpriteRenderer>();
    const float perchX = at("Raven").transform().position().x;
    EXPECT_FALSE(sprite->enabled()) << "a raven beyond the camera's view area is drawn";

    putPlayer(perchX - 10.0f);
    s->runFor(1.0f);
    ASSERT_TRUE(sprite->enabled()) << "the camera came and the raven did not show";
    EXPECT_FALSE(raven->flying) << "the raven took fright at a player 10 units away";

    s->hold(engine::Key::Right);
    ASSERT_TRUE(s->runUntil([&] { return raven->flying; }, 4 * kSecond)) << "the raven never heard the player";
    s->release(engine::Key::Right);
    const float distance = perchX - at("Player").transform().position().x;
    EXPECT_GT(distance, 1.5f);
    EXPECT_LT(distance, 3.5f);
    EXPECT_EQ(sounds("crow"), 1);
    EXPECT_EQ(sounds("crowWings"), 1);

    s->runFor(9.5f);
    ASSERT_NE(s->find("Raven"), nullptr);
    EXPECT_GT(at("Raven").transform().position().y, 5.0f) << "the raven did not fly up and away";
    ASSERT_TRUE(s->runUntil([&] { return s->find("Raven") == nullptr; }, kSecond)) << "the raven outlived its flight";
}

}  // namespace
