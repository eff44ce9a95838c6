// The render components in content files: their fields, and the mistakes the checker refuses.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/support/log_capture.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::Scenario;

TEST(RenderContent, CameraAndParticleFieldsLoad) {
    Scenario s{render_test::fixtureOptions()};
    // The sprite library has to hold the atlas before the scene loads, since the sprite field is
    // filled by looking up its name.
    ASSERT_NE(render_test::addAtlas(s.engine()), nullptr);
    ASSERT_TRUE(s.load("Fields"));
    auto* cam = s.component<Camera>("Cam");
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->size, 7.5f);
    EXPECT_EQ(cam->backgroundColor, (Color{0.25f, 0.5f, 0.75f, 1}));
    auto* ps = s.component<ParticleSystem>("Sparks");
    ASSERT_NE(ps, nullptr);
    EXPECT_FLOAT_EQ(ps->duration, 2);
    EXPECT_FALSE(ps->looping);
    EXPECT_FALSE(ps->playOnAwake);
    EXPECT_FLOAT_EQ(ps->emissionRate, 30);
    EXPECT_EQ(ps->maxParticles, 50);
    // 128 of 255 is about 0.502, which this comparison tells apart from a plain 0.5.
    EXPECT_FLOAT_EQ(ps->startColor.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(ps->startSize, 0.25f);
    EXPECT_FLOAT_EQ(ps->startSpeed, 3);
    EXPECT_FLOAT_EQ(ps->startLifetime, 0.5f);
    EXPECT_FLOAT_EQ(ps->spread, 45);
    EXPECT_EQ(ps->gravity, (Vec2{0, -9.8f}));
    ASSERT_NE(ps->sprite, nullptr);
    EXPECT_EQ(ps->sprite->name, "atlas/white");
    EXPECT_EQ(ps->sortingLayer, "UI");
    EXPECT_EQ(ps->sortingOrder, 4);
    // A frame has to run first, so that an emitter starting by itself would have shown it.
    s.step();
    EXPECT_FALSE(ps->isEmitting()) << "playOnAwake off";
    // Starts the emitter by component and method name rather than through the C++ member, so the
    // name has to stay callable.
    EXPECT_TRUE(s.call("Sparks", "ParticleSystem", "play"));
    EXPECT_TRUE(ps->isEmitting());
}

TEST(RenderContent, OutOfRangeValuesAreErrorsAtTheirPlace) {
    Scenario s{render_test::fixtureOptions()};
    ContentErrors errors;
    // Calls the engine directly to get the list of errors along with the failure.
    EXPECT_FALSE(s.engine().loadSceneNow("BadFields", &errors));
    const char* places[] = {
        "/objects/0/components/0/size",          "/objects/1/components/0/emissionRate",
        "/objects/1/components/0/startLifetime", "/objects/1/components/0/maxParticles",
        "/objects/1/components/0/sortingLayer",
    };
    for (const char* place : places) {
        int found = 0;
        // The comparison binds tighter than the addition, so this counts matches. Requiring
        // exactly one catches a missing report as well as a doubled one.
        for (const auto& e : errors) found += e.place == place;
        EXPECT_EQ(found, 1) << place << "\n" << toString(errors);
    }
    // With each place found once, an equal total rules out errors elsewhere. Three places share
    // one component, so checking must go on after a first bad field.
    EXPECT_EQ(errors.size(), std::size(places)) << toString(errors);
}

TEST(RenderContent, AnUnknownSpriteNameIsLoggedOnceAndLeavesTheFieldEmpty) {
    // Created before the scenario, so that messages logged during loading are captured.
    LogCapture log;
    Scenario s{render_test::fixtureOptions()};
    // Loading still succeeds: an unknown sprite is a logged problem, not a content error that
    // refuses the scene.
    ASSERT_TRUE(s.load("MissingSprite"));
    EXPECT_EQ(s.component<SpriteRenderer>("A")->sprite, nullptr);
    EXPECT_EQ(s.component<SpriteRenderer>("B")->sprite, nullptr);
    EXPECT_EQ(log.count("atlas/nope"), 1) << log.all();
}
