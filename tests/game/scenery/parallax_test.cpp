// Parallax layers: following the camera by their factor (against it vertically by half of it),
// wrapping by whole lengths both ways one step a frame, measuring their sprite, never wrapping
// when told not to, and following a camera moved while the game is paused.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "engine/core/engine.h"
#include "game/scenery/parallax.h"
#include "tests/game/scenery/scenery_fixture.h"

namespace {

using engine::Vec2;
using game::Parallax;
using scenery_fixture::SceneryScene;

// Reading through these helpers looks the object up again on each call, so a test sees the state
// left by the latest step. The object named must carry a Parallax, since the result is
// dereferenced at once.
class ParallaxLayer : public SceneryScene {
protected:
    Parallax& layer(const char* name = "Layer") { return *at(name).getComponent<Parallax>(); }
    Vec2 where(const char* name = "Layer") { return at(name).transform().position().xy(); }
};

struct FactorCase {
    float factor;
    Vec2 cameraMove;
    // How far the layer shifts for one cameraMove, measured from where it started and not from the
    // world's origin.
    Vec2 layerMove;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FactorCase; without it a failing case would be printed as raw bytes.
void PrintTo(const FactorCase& c, std::ostream* os) {
    *os << "factor " << c.factor << ", camera by (" << c.cameraMove.x << ", " << c.cameraMove.y << ")";
}
// The base fixture is not parameterized, so WithParamInterface is mixed in to supply GetParam().
class ParallaxFactor : public ParallaxLayer, public ::testing::WithParamInterface<FactorCase> {};

}  // namespace

TEST_P(ParallaxFactor, MovesByTheFactorAcrossAndByHalfOfItAgainstTheCameraUpAndDown) {
    const FactorCase& c = GetParam();
    // Placed before the first step, so that the layer takes (4, 2) as its reference; the
    // expectations below are offsets from that point.
    at("Layer").transform().setPosition({4, 2, 0});
    layer().parallaxEffect = c.factor;
    layer().length = 1000;  // no wrapping in reach
    s->step();
    // The vertical factor drops the sign: -0.4 gives 0.2, so a layer that runs against the camera
    // sideways still moves against it vertically.
    EXPECT_FLOAT_EQ(layer().parallaxEffectY, std::fabs(c.factor) * 0.5f);
    EXPECT_EQ(layer().cam.get(), &at("Camera")) << "the scene's camera";
    EXPECT_NEAR(where().x, 4.0f, 1e-5f) << "the camera at the origin leaves the layer where it was";
    EXPECT_NEAR(where().y, 2.0f, 1e-5f);
    for (int i = 1; i <= 4; ++i) {
        // Camera positions are absolute, so step i puts it at i times the move, and an error that
        // built up from frame to frame would show by the fourth step.
        moveCamera(c.cameraMove.x * static_cast<float>(i), c.cameraMove.y * static_cast<float>(i));
        s->step();
        EXPECT_NEAR(where().x, 4.0f + c.layerMove.x * static_cast<float>(i), 1e-4f) << "step " << i;
        EXPECT_NEAR(where().y, 2.0f + c.layerMove.y * static_cast<float>(i), 1e-4f) << "step " << i;
    }
}

// In the last case a camera move of (10, 10) gives x = 10 * -0.4 = -4 and y = -10 * 0.2 = -2.
INSTANTIATE_TEST_SUITE_P(Factors, ParallaxFactor,
                         ::testing::Values(FactorCase{0.5f, {10, 0}, {5, 0}}, FactorCase{0.5f, {0, 10}, {0, -2.5f}},
                                           FactorCase{0.5f, {-10, -10}, {-5, 2.5f}}, FactorCase{0.0f, {10, 10}, {0, 0}},
                                           FactorCase{1.0f, {10, 10}, {10, -5}},
                                           FactorCase{-0.4f, {10, 10}, {-4, -2}}));

TEST_F(ParallaxLayer, StepsItsReferenceByOneLengthOnceTheCameraIsALengthPastItEitherWay) {
    s->step();
    ASSERT_FLOAT_EQ(layer().startPos.x, 0.0f);
    // Factor 0.5 and length 20: the camera is 20 layer units past the reference at x 40.
    moveCamera(39.9f);
    s->step();
    EXPECT_FLOAT_EQ(layer().startPos.x, 0.0f);
    moveCamera(40.1f);
    s->step();
    EXPECT_FLOAT_EQ(layer().startPos.x, 20.0f);
    EXPECT_NEAR(where().x, 40.1f * 0.5f, 1e-4f) << "placed before the step";
    s->step();
    EXPECT_NEAR(where().x, 40.1f * 0.5f + 20.0f, 1e-4f) << "the layer jumps with its reference";
    // From reference 20 the way back is taken below 20 - 20 = 0 layer units: camera 0.1 is at 0.05
    // and stays, -0.1 is at -0.05 and steps. The two thresholds lie 40 camera units apart, so a
    // camera hovering at one of them does not make the layer flip to and fro.
    moveCamera(0.1f);
    s->step();
    EXPECT_FLOAT_EQ(layer().startPos.x, 20.0f) << "not yet a length back";
    moveCamera(-0.1f);
    s->step();
    EXPECT_FLOAT_EQ(layer().startPos.x, 0.0f) << "and back";
}

TEST_F(ParallaxLayer, ACameraFarAwayIsCaughtUpWithOneLengthAFrameInBothDirections) {
    s->step();
    moveCamera(200);  // 100 layer units on: the reference needs 4 steps to be within a length
    std::vector<float> refs;
    for (int i = 0; i < 6; ++i) {
        // Read before the step, because the frame places the layer by the old reference and moves
        // the reference afterwards.
        const float before = layer().startPos.x;
        s->step();
        refs.push_back(layer().startPos.x);
        EXPECT_NEAR(where().x, 100.0f + before, 1e-3f) << "placed by the reference, then stepped";
    }
    // The comparison is strict: at 80 the camera's 100 is exactly one length ahead, and the
    // reference rests there.
    EXPECT_EQ(refs, (std::vector<float>{20, 40, 60, 80, 80, 80}));
    moveCamera(-200);
    refs.clear();
    for (int i = 0; i < 10; ++i) {
        s->step();
        refs.push_back(layer().startPos.x);
    }
    // Eight steps of 20 lead from 80 to -80, where -100 is again exactly one length away; the last
    // two frames show that it stays.
    EXPECT_EQ(refs, (std::vector<float>{60, 40, 20, 0, -20, -40, -60, -80, -80, -80}));
}

TEST_F(ParallaxLayer, MeasuresItsSpriteUnlessToldNotToWrapAndThenNeverWraps) {
    s->step();
    EXPECT_FLOAT_EQ(layer("Measured").length, 30.0f) << "level0/far_0 is 30 units wide";
    EXPECT_FLOAT_EQ(layer("Unwrapped").length, 0.0f) << "not measured";
    moveCamera(67);
    s->step();
    // 33 is the starting reference of 3 plus one measured length of 30.
    EXPECT_FLOAT_EQ(layer("Measured").startPos.x, 33.0f) << "the measured layer wraps at its width";
    const Vec2 ref = layer("Unwrapped").startPos;
    EXPECT_EQ(ref, Vec2(3, 1));
    for (const float x : {500.0f, -500.0f, 61.0f, 0.0f}) {
        moveCamera(x, 3);
        // Three frames at each place, since a wrap moves the reference one length a frame and
        // would show in any of them.
        s->step(3);
        EXPECT_EQ(layer("Unwrapped").startPos, ref) << "camera at " << x;
        EXPECT_NEAR(where("Unwrapped").x, x * 0.5f + 3.0f, 1e-3f);
        EXPECT_NEAR(where("Unwrapped").y, 1.0f - 3.0f * 0.25f, 1e-4f);
    }
}

TEST_F(ParallaxLayer, KeepsFollowingTheCameraWhileTheGameIsPaused) {
    s->step();
    // A time scale of 0 stops game time, so the layer has to be placed from the camera's position
    // and not by elapsed time.
    s->time().setTimeScale(0.0f);
    for (int i = 1; i <= 3; ++i) {
        moveCamera(10.0f * static_cast<float>(i), 4.0f * static_cast<float>(i));
        s->step();
        EXPECT_NEAR(where().x, 5.0f * static_cast<float>(i), 1e-4f) << "paused frame " << i;
        EXPECT_NEAR(where().y, -1.0f * static_cast<float>(i), 1e-4f);
    }
    // 41 * 0.5 = 20.5 passes the length of 20; the loop ended at camera 30, or 15 layer units,
    // short of a wrap.
    moveCamera(41);
    s->step();
    EXPECT_FLOAT_EQ(layer().startPos.x, 20.0f) << "and wraps";
}
