// The Hour-Keeper's defeat scene on his real props (Boss3Finish): the world freezes under the
// letterbox, his double stands eight units ahead of the player facing him and the player's double
// takes the player's place, whichever way the player faces; the flash turns the screen white with
// the doubles over it, his double falls, the player's deals the last cut in slow motion (1.6 real
// seconds at 0.4), and level "4" follows.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/engine.h"
#include "engine/hud/canvas.h"
#include "engine/hud/hud_image.h"
#include "engine/render/sprite_renderer.h"
#include "game/enemies/enemy_0.h"
#include "tests/game/bosses/boss3_arena.h"

namespace {

using boss3_arena::kSecond;

struct FacingCase {
    float facing;
};
void PrintTo(const FacingCase& c, std::ostream* os) { *os << (c.facing > 0 ? "facing right" : "facing left"); }

class Boss3DefeatScene : public boss3_arena::Boss3Arena, public ::testing::WithParamInterface<FacingCase> {
protected:
    /// The fight opened with the player at x 16 facing `facing`, the boss beside him; then his
    /// health runs out.
    void defeat(float facing) {
        ordinaryArena();
        s->step();
        putPlayerAt(16.0f);
        ASSERT_NO_FATAL_FAILURE(wakeBoss(16.0f + 3.0f * facing));
        animator("Player").setFloat("MoveDir", facing);
        s->step();
        director().callStageTransition();
        at0_ = at("Player").transform().position();
        s->step();  // the rows go and the animators take the new values at the end of the frame
    }
    engine::Vec3 at0_;
    engine::HudImage& flash() { return *at("Boss3Finish/Stage/Flash").getComponent<engine::HudImage>(); }
    int sortingLayer(const std::string& name) { return s->engine().project().sortingLayerIndex(name); }
};

TEST_P(Boss3DefeatScene, TheDoublesFaceEachOtherOverTheFlashThenTheCutInSlowMotionThenLevel4) {
    const float p = GetParam().facing;
    ASSERT_NO_FATAL_FAILURE(defeat(p));
    const engine::Vec3 at0 = at0_;

    // The fight frozen, the backdrop shown and the doubles in place, facing each other.
    EXPECT_TRUE(director().started);
    EXPECT_FALSE(at("Boss3").getComponent<game::Enemy_0>()->enabled());
    EXPECT_EQ(health().getHP(), 0) << "his rows are cleared";
    EXPECT_TRUE(at("Boss3Finish/Stage").activeInHierarchy());
    const engine::Transform& boss = at("Boss3Finish/Stage/BossDouble").transform();
    const engine::Transform& player = at("Boss3Finish/Stage/PlayerDouble").transform();
    EXPECT_EQ(boss.position(), at0 + engine::Vec3(8 * p, 0, 0)) << "eight units ahead of the player";
    EXPECT_EQ(boss.localScale().x, -p) << "his art faces right: turned towards the player";
    EXPECT_EQ(player.position(), at0);
    EXPECT_EQ(animator("Boss3Finish/Stage/PlayerDouble").getFloat("MoveDir"), p);
    EXPECT_EQ(state("Boss3Finish/Stage/PlayerDouble"), "Run") << "it runs for a tenth of a second";

    // Both doubles draw over the flash's panel, so they still show once it is white.
    const auto& panel = *at("Boss3Finish/Stage").getComponent<engine::Canvas>();
    for (const char* name : {"Boss3Finish/Stage/PlayerDouble", "Boss3Finish/Stage/BossDouble"}) {
        const auto& sprite = *at(name).getComponent<engine::SpriteRenderer>();
        EXPECT_GT(sortingLayer(sprite.sortingLayer), sortingLayer(panel.sortingLayer)) << name;
    }

    // White, then his double falls.
    ASSERT_TRUE(waitFor([&] { return flash().color.r >= 1.0f; }, 3.0f)) << "the flash never turns white";
    EXPECT_GE(flash().color.a, 1.0f);
    EXPECT_EQ(state("Boss3Finish/Stage/PlayerDouble"), "Idle");
    s->step();
    EXPECT_EQ(state("Boss3Finish/Stage/BossDouble"), "Death");
    EXPECT_FALSE(director().started);
    // The player double's HUD image follows its frames.
    EXPECT_EQ(at("Boss3Finish/Stage/PlayerDouble").getComponent<engine::HudImage>()->sprite,
              at("Boss3Finish/Stage/PlayerDouble").getComponent<engine::SpriteRenderer>()->sprite);

    // The slow motion, then the cut in it: a clip slowed to 0.4 of its speed.
    ASSERT_TRUE(waitFor([&] { return s->engine().time().timeScale() == 0.4f; }, 3.0f));
    const double slowFrom = s->engine().time().unscaledTime();
    ASSERT_TRUE(waitFor([&] { return state("Boss3Finish/Stage/PlayerDouble") == "Strike"; }, 3.0f));
    EXPECT_NEAR(s->engine().time().unscaledTime() - slowFrom, 1.6, 2.0 / kSecond);
    const float begun = animator("Boss3Finish/Stage/PlayerDouble").normalizedTime();
    s->step(kSecond / 2);
    const float half = animator("Boss3Finish/Stage/PlayerDouble").normalizedTime() - begun;
    EXPECT_NEAR(half, 0.5f * 0.4f / 1.0f, 0.03f) << "half a real second plays a fifth of the 1 s cut";

    // Level "4".
    ASSERT_TRUE(waitFor([&] { return s->engine().activeSceneName() == "4"; }, 12.0f)) << "level 4 never loads";
    EXPECT_EQ(s->settings().getString("LastLevel"), "4");
    EXPECT_FLOAT_EQ(s->engine().time().timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Facing, Boss3DefeatScene, ::testing::Values(FacingCase{1.0f}, FacingCase{-1.0f}));

}  // namespace
