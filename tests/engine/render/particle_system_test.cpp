// Particle emission, motion, determinism and drawing.

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "tests/engine/render/render_fixture.h"

using namespace engine;
using render_test::pixelIs;
using testing_support::Scenario;
using testing_support::TempDir;

namespace {

// Quarter-second frames: the emission counts below come out exact in binary fractions.
Scenario::Options quarterSeconds(std::uint64_t seed = 1) {
    auto o = render_test::fixtureOptions();
    o.dt = 0.25f;
    o.seed = seed;
    return o;
}

// Returns the component with its default settings. Tests set its fields before the first step, so
// that the first emitted particles already use them.
ParticleSystem& emitter(Scenario& s, Vec3 at = {}) {
    GameObject& go = s.world().createObject("Emitter");
    go.transform().setPosition(at);
    return go.addComponent<ParticleSystem>();
}

}  // namespace

// A frame emits 8 * 0.25 = 2 particles and a cycle lasts 4 frames. Eight frames therefore give 8
// without looping and 16 with it. With a limit of 5, two frames give 4, the third has room for one
// more, and the emitter still counts as emitting.
TEST(Particles, EmitAtTheirRateForACycleThenStopUnlessLooping) {
    struct Case {
        const char* name;
        bool looping;
        int maxParticles;
        int frames;
        std::size_t alive;
        bool emitting;
    };
    // 8 per second over a 1 s cycle, living 10 s: 2 per quarter-second frame.
    const Case cases[] = {
        {"half a cycle", false, 1000, 2, 4, true},
        {"one cycle, then silence", false, 1000, 8, 8, false},
        {"looping goes on", true, 1000, 8, 16, true},
        {"the limit holds emission back", true, 5, 8, 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s{quarterSeconds()};
        auto& ps = emitter(s);
        ps.duration = 1;
        ps.emissionRate = 8;
        // Longer than the 2 seconds of the longest case, so no particle dies and the number alive
        // equals the number emitted.
        ps.startLifetime = 10;
        ps.looping = c.looping;
        ps.maxParticles = c.maxParticles;
        s.step(c.frames);
        EXPECT_EQ(ps.particles().size(), c.alive);
        EXPECT_EQ(ps.isEmitting(), c.emitting);
    }
}

TEST(Particles, MoveUnderGravityAndDieAtTheEndOfTheirLifetime) {
    Scenario s{quarterSeconds()};
    auto& ps = emitter(s, {1, 2, 0});
    ps.transform().setRotation(90);  // up now points to world -x
    // Without spread the direction is exactly the emitter's up, which makes the velocity
    // predictable.
    ps.spread = 0;
    ps.startSpeed = 2;
    ps.gravity = {0, -4};
    ps.emissionRate = 4;  // one per frame
    ps.startLifetime = 1;
    s.step();
    ASSERT_EQ(ps.particles().size(), 1u);
    // In the frame that emits it a particle neither moves nor gains gravity: it is still at the
    // emitter with its start velocity.
    const auto p0 = ps.particles()[0];
    EXPECT_NEAR(p0.position.x, 1, 1e-5);
    EXPECT_NEAR(p0.position.y, 2, 1e-5);
    EXPECT_NEAR(p0.velocity.x, -2, 1e-5);
    EXPECT_NEAR(p0.velocity.y, 0, 1e-5);
    s.step(2);
    // The first particle has moved two frames: velocity gains gravity, then moves it.
    const auto p = ps.particles()[0];
    EXPECT_NEAR(p.velocity.x, -2, 1e-5);
    EXPECT_NEAR(p.velocity.y, -2, 1e-5);
    EXPECT_NEAR(p.position.x, 1 - 2 * 0.5f, 1e-5);
    // Gravity adds -4 * 0.25 = -1 per frame, so the two frames move it by -0.25 and -0.5, to y =
    // 1.25. Moving before adding gravity would end at 1.75.
    EXPECT_NEAR(p.position.y, 2 - (1 + 2) * 0.25f, 1e-5);
    // The youngest particle dates from the third frame at the latest, so four more quarter-second
    // frames bring it to its full lifetime of 1.
    ps.stop();
    s.step(4);
    EXPECT_TRUE(ps.particles().empty()) << "every particle lived out its second";
    EXPECT_FALSE(ps.isPlaying());
}

TEST(Particles, TheSameSeedGivesTheSameParticles) {
    // Each run builds its own scenario, so the seed is the one thing that differs between runs.
    auto run = [](std::uint64_t seed) {
        Scenario s{quarterSeconds(seed)};
        auto& ps = emitter(s);
        ps.emissionRate = 20;
        ps.startLifetime = 5;
        s.step(6);
        std::vector<float> xs;
        for (const auto& p : ps.particles()) xs.push_back(p.position.x);
        return xs;
    };
    const auto first = run(7);
    // 20 * 0.25 = 5 particles per frame over 6 frames. Checking the count first keeps two empty
    // runs from passing as equal.
    ASSERT_EQ(first.size(), 30u);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first) << "directions come from the seeded random source";
}

TEST(Particles, DrawnAsQuadsOfTheirColourInsideTheViewOnly) {
    Scenario s{quarterSeconds()};
    TempDir dir;
    RenderSystem& render = render_test::addRenderer(s.engine());
    s.world().createObject("Cam").addComponent<Camera>();
    // The view is 320 / 18 = 17.8 units wide around the origin, so x = 50 is far outside it.
    for (Vec3 at : {Vec3{0, 0, 0}, Vec3{50, 0, 0}}) {
        auto& ps = emitter(s, at);
        // Without speed the particles stay stacked on the emitter. Their colour is opaque, so the
        // overlap does not change the pixel read below.
        ps.startSpeed = 0;
        ps.startSize = 2;
        ps.startColor = {1, 0.5f, 0, 1};
        ps.emissionRate = 4;
        ps.startLifetime = 10;
        ps.sortingLayer = "UI";
    }
    s.step(3);
    ASSERT_EQ(render.lastFrame().items().size(), 3u) << "the far emitter's particles are not submitted";
    const DrawItem& item = render.lastFrame().items().front();
    EXPECT_EQ(item.layer, s.engine().project().sortingLayerIndex("UI"));
    EXPECT_NEAR(item.corners[1].x - item.corners[0].x, 36, 1e-3) << "2 world units at 18 pixels each";
    auto frame = render_test::shoot(render, dir);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(pixelIs(*frame, 160, 90, 255, 128, 0));
    // The quad reaches 18 pixels from the middle, so 20 pixels to the right is just past its edge.
    EXPECT_TRUE(pixelIs(*frame, 160 + 20, 90, 0, 0, 0));
}
