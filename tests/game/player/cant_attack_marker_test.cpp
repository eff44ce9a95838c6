// The disarming arrow's hit on the player of the game's own template, in level "0": it costs no
// point but leaves the PlayerCantAttack marker where the player stands, which follows him and
// blinks his figure for 3 seconds, then goes and gives him back his look. The arrow is the game's
// own Arrow, put together here with the flag set.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/enemies/arrow.h"
#include "game/player/player_cant_attack.h"
#include "game/player/player_hp_manager.h"
#include "tests/game/player/player_fixture.h"
#include "tests/game/ui/world_fixture.h"
#include "tests/support/scenario.h"

namespace {

using engine::Color;
using engine::Material;
using testing_support::Scenario;

class CantAttackMarker : public ::testing::Test {
protected:
    static Scenario::Options options() {
        Scenario::Options o = player_fixture::options();  // the game's components
        o.content = GAME_CONTENT_DIR;
        o.dt = 1.0f / 60.0f;
        o.platformSystems = true;
        return o;
    }

    void SetUp() override {
        player_fixture::resetStatics();
        ASSERT_TRUE(s.load("0"));
        s.runFor(0.5f);
        player = &world_fixture::at(s.world(), "Player");
        hp = s.world().findObjectOfType<game::PlayerHPManager>();
        ASSERT_NE(hp, nullptr);
    }
    void TearDown() override { player_fixture::resetStatics(); }

    /// A disarming arrow whose trigger covers the player; it bursts (into the landing dust here) and
    /// is gone once it has hit.
    void shoot() {
        engine::GameObject& arrow = s.world().createObject("Arrow");
        arrow.setTag("EnemyAttack");
        arrow.setLayer(s.engine().project().layerIndex("EnemyStrike"));
        arrow.transform().setPosition(player->transform().position() + engine::Vec3{0.0f, 0.9f, 0.0f});
        auto& area = arrow.addComponent<engine::BoxCollider2D>();
        area.setSize({0.6f, 0.3f});
        area.setTrigger(true);
        auto& flag = arrow.addComponent<game::Arrow>();
        flag.isPlayerCantAttack = true;
        flag.DeathEffectPrefab.path = "Prefabs/FX/Dust";
        const engine::Ref<engine::GameObject> shot = arrow;
        s.step(2);
        ASSERT_FALSE(shot) << "the arrow is gone after its hit";
    }
    engine::GameObject* marker() {
        auto* m = s.world().findObjectOfType<game::PlayerCantAttack>();
        return m ? &m->gameObject() : nullptr;
    }
    engine::SpriteRenderer& sprite() { return *player->getComponent<engine::SpriteRenderer>(); }

    Scenario s{options()};
    engine::GameObject* player = nullptr;
    game::PlayerHPManager* hp = nullptr;
};

TEST_F(CantAttackMarker, ADisarmingArrowLeavesTheMarkerOnThePlayerForThreeSecondsAndCostsNoPoint) {
    const int before = hp->HP;
    ASSERT_EQ(marker(), nullptr);
    shoot();
    ASSERT_NE(marker(), nullptr) << "the player template makes no marker";
    EXPECT_TRUE(game::PlayerCantAttack::instance);
    EXPECT_EQ(hp->HP, before) << "the marker is the whole cost of the hit";
    const engine::Vec3 at = marker()->transform().position(), feet = player->transform().position();
    EXPECT_NEAR(at.x, feet.x, 1e-3f);
    EXPECT_NEAR(at.y, feet.y, 1e-3f);
    EXPECT_EQ(sprite().material, Material::Flat) << "the figure blinks in silhouettes";

    // Running, the marker keeps to him, and the blink shows both silhouettes.
    s.runFor(0.3f);  // the hurt freeze lets go
    s.hold(engine::Key::Right);
    bool black = false, white = false;
    for (int frame = 0; frame < 30; ++frame) {
        s.step();
        black = black || sprite().color == Color::black();
        white = white || sprite().color == Color::white();
    }
    s.release(engine::Key::Right);
    ASSERT_NE(marker(), nullptr);
    EXPECT_GT(player->transform().position().x, feet.x + 1.0f) << "the player ran";
    EXPECT_NEAR(marker()->transform().position().x, player->transform().position().x, 0.11f);
    EXPECT_TRUE(black && white);

    s.runFor(2.5f);
    EXPECT_EQ(marker(), nullptr) << "the marker lives 3 seconds";
    EXPECT_FALSE(game::PlayerCantAttack::instance);
    EXPECT_EQ(sprite().material, Material::Normal);
    EXPECT_EQ(sprite().color, Color::white());
}

TEST_F(CantAttackMarker, AnotherDisarmingArrowWhileTheMarkerLastsCostsAPointAndMakesNoSecond) {
    const int before = hp->HP;
    shoot();
    ASSERT_NE(marker(), nullptr);
    s.runFor(0.5f);  // past the hurt freeze, which ignores every strike
    shoot();
    EXPECT_EQ(hp->HP, before - 1);
    int markers = 0;
    for (const auto& o : s.world().objects())
        if (!o->isDestroying() && o->getComponent<game::PlayerCantAttack>()) ++markers;
    EXPECT_EQ(markers, 1);
}

}  // namespace
