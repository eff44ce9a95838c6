// The Storm Herald's quick-time finish on his real props (Boss4Finish), pressed through the real
// prompt: the storm stops, the flash whitens with the crow streaking off and the duel standing
// in it, and the prompt asks for a press; a second flash with the bolt between them asks again.
// Both pressed: the Herald falls and level "5" follows. The first missed: the screen goes black
// and the death screen comes. The second missed: the Herald's sword comes down on the player, the
// cinematic is cleared away, and the death screen comes.

#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/engine.h"
#include "engine/hud/hud_image.h"
#include "game/enemies/enemy_0.h"
#include "game/scenery/level4_thunder.h"
#include "tests/game/bosses/boss4_arena.h"

namespace {

using boss4_arena::kSecond;
using engine::Key;

struct Presses {
    bool first, second;
};
void PrintTo(const Presses& c, std::ostream* os) {
    *os << (c.first ? "first pressed" : "first missed")
        << (c.first ? (c.second ? ", second pressed" : ", second missed") : "");
}

class Boss4Finish : public boss4_arena::Boss4Arena, public ::testing::WithParamInterface<Presses> {
protected:
    /// The fight opened beside the player, then his health runs out.
    void defeat() {
        ordinaryArena();
        s->step();
        putPlayerAt(16.0f);
        ASSERT_NO_FATAL_FAILURE(wakeBoss(20.0f));
        s->step();
        director().callStageTransition();
        s->step();
    }
    engine::HudImage& flash() { return *at("Boss4Finish/Stage/Flash").getComponent<engine::HudImage>(); }
    bool prompt() { return at("Boss4Finish/Prompt").activeSelf(); }
    bool dying() { return at("Player").transform().child(1).gameObject().activeSelf(); }
    /// Waits for the prompt, checks the flash is white under it, and presses it (or lets it pass).
    void window(bool pressIt, float within) {
        ASSERT_TRUE(waitFor([&] { return prompt(); }, within)) << "the prompt never shows";
        EXPECT_GE(flash().color.r, 1.0f) << "it shows on a white flash";
        if (pressIt) {
            press(Key::Enter, 1);
            EXPECT_FALSE(prompt());
            // Black as the window closes; the next flash may have taken its first step.
            EXPECT_LT(flash().color.r, 0.05f);
        }
    }
};

TEST_P(Boss4Finish, TwoWindowsEachOnAWhiteFlashThenLevel5OrTheDeathScreen) {
    const Presses c = GetParam();
    ASSERT_NO_FATAL_FAILURE(defeat());

    // The fight halted, the storm stilled, the screen black.
    EXPECT_TRUE(director().started);
    EXPECT_FALSE(at("Boss4").getComponent<game::Enemy_0>()->enabled());
    EXPECT_TRUE(s->world().findObjectOfType<game::Level4Thunder>()->StopThunder);
    EXPECT_FALSE(at("HUD/DPad").activeSelf());
    EXPECT_TRUE(at("Boss4Finish/Stage/Flash").activeInHierarchy());
    EXPECT_EQ(flash().color.a, 1.0f);
    EXPECT_EQ(flash().color.r, 0.0f);

    // The first flash: the duel and the crow come at 2 s; the crow is gone off to the left.
    ASSERT_TRUE(waitFor([&] { return at("Boss4Finish/Crow").activeSelf(); }, 2.5f));
    const float crow = x("Boss4Finish/Crow");
    EXPECT_TRUE(at("Boss4Finish/Stage/Duel").activeInHierarchy());
    EXPECT_EQ(state("Boss4Finish/Stage/Duel"), "Stand");
    ASSERT_NO_FATAL_FAILURE(window(c.first, 1.5f));
    EXPECT_LT(x("Boss4Finish/Crow"), crow - 100.0f) << "the crow streaks off to the left";

    if (!c.first) {
        ASSERT_TRUE(waitFor([&] { return dying(); }, 2.5f)) << "the death screen never starts";
        EXPECT_FALSE(prompt());
        EXPECT_EQ(flash().color.r, 0.0f) << "the screen black";
        EXPECT_EQ(flash().color.a, 1.0f);
        EXPECT_NE(s->engine().activeSceneName(), "5");
        return;
    }

    // The second flash: the player's first cut, the bolt between them, the crow gone.
    ASSERT_TRUE(waitFor([&] { return state("Boss4Finish/Stage/Duel") == "Clash"; }, 1.5f));
    EXPECT_TRUE(at("Boss4Finish/Stage/Bolt").activeInHierarchy());
    EXPECT_FALSE(at("Boss4Finish/Crow").activeSelf());
    ASSERT_NO_FATAL_FAILURE(window(c.second, 3.5f));

    if (c.second) {
        s->step();
        EXPECT_EQ(state("Boss4Finish/Stage/Duel"), "HeraldFalls");
        EXPECT_FALSE(at("Boss4Finish/Stage/Bolt").activeSelf());
        ASSERT_TRUE(waitFor([&] { return s->engine().activeSceneName() == "5"; }, 10.0f)) << "level 5 never loads";
        EXPECT_EQ(s->settings().getString("LastLevel"), "5");
        return;
    }
    ASSERT_TRUE(waitFor([&] { return state("Boss4Finish/Stage/Duel") == "PlayerFalls"; }, 1.6f))
        << "the Herald's sword never comes down";
    EXPECT_FALSE(prompt());
    EXPECT_TRUE(at("Boss4Finish/Stage").activeSelf()) << "the player's fall is seen";
    EXPECT_FALSE(dying());
    ASSERT_TRUE(waitFor([&] { return dying(); }, 4.5f)) << "the death screen never starts";
    EXPECT_FALSE(at("Boss4Finish/Stage").activeSelf()) << "the cinematic is cleared away";
    EXPECT_NE(s->engine().activeSceneName(), "5");
    EXPECT_NE(s->settings().getString("LastLevel"), "5");
}

INSTANTIATE_TEST_SUITE_P(Presses, Boss4Finish,
                         ::testing::Values(Presses{true, true}, Presses{false, false}, Presses{true, false}));

}  // namespace
