// FadeFX: a foreground piece fades to exactly half transparent while the player is inside its
// area and back to exactly opaque when he leaves, about half a second each way; a fade-in started
// during a fade-out waits for it; children fade along only when asked; a player coming back during
// a fade-in leaves the piece half transparent.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/scenery/fade_fx.h"
#include "tests/game/scenery/scenery_fixture.h"

namespace {

using scenery_fixture::kDt;
using scenery_fixture::kSecond;
using scenery_fixture::SceneryScene;

class FadingPiece : public SceneryScene {
protected:
    void SetUp() override {
        SceneryScene::SetUp();
        s->step(2);
    }
    /// Puts the player's stand-in inside the pieces' area (x -62 .. -58) or well away from it.
    void walkIn() { at("Walker").transform().setPosition({-60, 0, 0}); }
    void walkOut() { at("Walker").transform().setPosition({-70, 0, 0}); }
    game::FadeFX& fade(const char* name) { return *at(name).getComponent<game::FadeFX>(); }
    /// Steps frame by frame for `seconds`, noting the piece's alpha after each.
    std::vector<float> alphas(const char* name, float seconds) {
        std::vector<float> out;
        for (int i = 0; i < static_cast<int>(seconds * kSecond); ++i) {
            s->step();
            out.push_back(alpha(name));
        }
        return out;
    }
};

/// The index of the first frame at which `a` holds `value` exactly, or -1.
int firstAt(const std::vector<float>& a, float value) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] == value) return static_cast<int>(i);
    return -1;
}

}  // namespace

TEST_F(FadingPiece, FadesToExactlyHalfWhileThePlayerIsInsideAndBackToExactlyOneWhenHeLeaves) {
    walkIn();
    const std::vector<float> out = alphas("Bush", 1.5f);
    const int half = firstAt(out, 0.5f);
    ASSERT_GE(half, 0) << "ends at exactly 0.5";
    EXPECT_NEAR(half * kDt, 0.5f, 3 * kDt) << "about half a second";
    for (int i = 1; i < half; ++i) EXPECT_LT(out[i], out[i - 1]) << "frame " << i;
    EXPECT_LT(out[half - 1], 0.5f) << "it went under 0.5 by less than a frame's fading";
    EXPECT_GT(out[half - 1], 0.5f - kDt - 1e-4f);
    for (std::size_t i = half; i < out.size(); ++i) EXPECT_EQ(out[i], 0.5f) << "and stays there";
    EXPECT_FALSE(fade("Bush").hide);
    EXPECT_EQ(alpha("Bush/Leaf"), 1.0f) << "children are left alone without fadeChildren";

    walkOut();
    const std::vector<float> back = alphas("Bush", 1.5f);
    const int one = firstAt(back, 1.0f);
    ASSERT_GE(one, 0) << "ends at exactly 1";
    EXPECT_NEAR(one * kDt, 0.5f, 3 * kDt);
    for (int i = 1; i < one; ++i) EXPECT_GT(back[i], back[i - 1]) << "frame " << i;
    EXPECT_GT(back[one - 1], 1.0f);
    EXPECT_LT(back[one - 1], 1.0f + kDt + 1e-4f);
    for (std::size_t i = one; i < back.size(); ++i) EXPECT_EQ(back[i], 1.0f);
    EXPECT_FALSE(fade("Bush").isSequenceRunning("fadein")) << "the fade-in is over";
}

TEST_F(FadingPiece, AFadeInStartedDuringAFadeOutWaitsForItThenRisesToOne) {
    walkIn();
    s->step(10);
    ASSERT_TRUE(fade("Bush").hide);
    walkOut();
    const std::vector<float> a = alphas("Bush", 2.0f);
    const int lowest = static_cast<int>(std::min_element(a.begin(), a.end()) - a.begin());
    for (int i = 1; i <= lowest; ++i) EXPECT_LT(a[i], a[i - 1]) << "never rising during the fade-out, frame " << i;
    // The fade-out ends at 0.5 and the waiting fade-in takes its first step in the same frame.
    EXPECT_GE(a[lowest], 0.5f - kDt - 1e-4f) << "the fade-out ran to its end";
    EXPECT_LE(a[lowest], 0.5f + kDt + 1e-4f);
    const int one = firstAt(a, 1.0f);
    ASSERT_GT(one, lowest) << "then the fade-in took it to exactly 1";
    for (int i = lowest + 1; i < one; ++i) EXPECT_GT(a[i], a[i - 1]) << "frame " << i;
    EXPECT_EQ(a.back(), 1.0f);
}

TEST_F(FadingPiece, ChildrenFadeByAsMuchAsThePieceWithFadeChildren) {
    const float leaf2 = alpha("Thicket/Leaf 2");
    ASSERT_FLOAT_EQ(leaf2, 0.8f);
    walkIn();
    s->step(kSecond);
    EXPECT_EQ(alpha("Thicket"), 0.5f);
    // The piece went below 0.5 by less than a frame before it was set to 0.5; its children keep
    // the value they were taken to.
    const float taken = 1.0f - alpha("Thicket/Leaf");
    EXPECT_GT(taken, 0.5f);
    EXPECT_LT(taken, 0.5f + kDt + 1e-4f);
    EXPECT_NEAR(alpha("Thicket/Leaf 2"), 0.8f - taken, 1e-4f);
    walkOut();
    s->step(kSecond);
    EXPECT_EQ(alpha("Thicket"), 1.0f);
    EXPECT_NEAR(alpha("Thicket/Leaf"), 1.0f, kDt + 1e-4f) << "back by as much";
    EXPECT_NEAR(alpha("Thicket/Leaf 2"), 0.8f, kDt + 1e-4f);
}

TEST_F(FadingPiece, APlayerBackInsideDuringTheFadeInLeavesItHalfTransparent) {
    walkIn();
    s->step(kSecond);
    walkOut();
    s->step(kSecond / 4);
    ASSERT_GT(alpha("Bush"), 0.6f);
    ASSERT_LT(alpha("Bush"), 0.9f);
    walkIn();
    const std::vector<float> a = alphas("Bush", 2.0f);
    EXPECT_EQ(a.back(), 0.5f) << "the player is still behind it";
    EXPECT_FALSE(fade("Bush").isSequenceRunning("fadein"));
}
