// Level "4"'s storm sky as a player meets it, on the game's own content with the systems of a
// headless run: the slate clouds fill the widest view wherever the player stands, heavier at the
// top, and the thunder whitens the sky with both its companions for a tenth of a second now and
// then, the actors left as they were, and leaves it slate again until a boss stage stops it.

#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "game/scenery/generate_sky_texture.h"
#include "game/scenery/level4_thunder.h"
#include "tests/game/level_run.h"

namespace {

using engine::Color;
using game_run::kSecond;

class Level4Sky : public level_run::LevelRun {
protected:
    Level4Sky() : LevelRun("4") {}

    Color colourOf(const char* path) { return at(path).getComponent<engine::SpriteRenderer>()->color; }
    Color skyColour() { return colourOf("Camera/Sky_Block"); }
    static bool white(Color c) { return c.r > 0.99f && c.g > 0.99f && c.b > 0.99f; }
};

TEST_F(Level4Sky, FillsTheWidestViewAlongTheCourse) {
    const float places[][2] = {{0.0f, 0.0f}, {71.5f, 0.9f}, {136.0f, 3.6f}, {200.0f, 0.0f}, {263.0f, 0.0f}};
    for (const auto& p : places) EXPECT_TRUE(skyRowFillsTheWidestViewAt(p[0], p[1])) << "at x " << p[0];
}

TEST_F(Level4Sky, IsDarkSlateAndHeavierAtTheTop) {
    const Color tint = skyColour();
    EXPECT_LT(tint.r, 0.3f);
    EXPECT_LT(tint.r, tint.b) << "blue-grey, not red or white";
    // The generated clouds: the top row darker than the bottom one, which is the tint itself.
    const engine::TexturePtr& texture = at("Camera/Sky_Block").getComponent<game::GenerateSkyTexture>()->texture();
    ASSERT_NE(texture, nullptr);
    const auto red = [&](int y) {
        float sum = 0.0f;
        for (int x = 0; x < texture->width(); ++x) sum += static_cast<float>((texture->pixel(x, y) >> 16) & 0xffu);
        return sum / static_cast<float>(texture->width());
    };
    const int h = texture->height();
    EXPECT_LT(red(0) + 20.0f, red(h - 1)) << "heavier at the top, lighter toward the horizon";
}

TEST_F(Level4Sky, ThunderWhitensTheSkyAndItsCompanionsBrieflyAndNotTheActors) {
    const Color start = skyColour();
    ASSERT_FALSE(white(start));
    const Color player = colourOf("Player");
    ASSERT_TRUE(s.runUntil([&] { return white(skyColour()); }, 7 * kSecond)) << "a flash within the first wait";
    for (const char* child : {"Camera/Sky_Block/Left", "Camera/Sky_Block/Right"})
        EXPECT_TRUE(white(colourOf(child))) << child;
    const Color during = colourOf("Player");
    EXPECT_FLOAT_EQ(during.r, player.r) << "the sky flashes, not the actors";
    EXPECT_FLOAT_EQ(during.b, player.b);
    int whiteFrames = 0;
    while (white(skyColour()) && whiteFrames < kSecond) {
        s.step();
        ++whiteFrames;
    }
    EXPECT_LE(whiteFrames, kSecond / 8) << "a flash is a tenth of a second";
    EXPECT_FLOAT_EQ(skyColour().r, start.r) << "back to slate";
    EXPECT_FLOAT_EQ(colourOf("Camera/Sky_Block/Left").b, start.b);
    // The next storm's flashes come within a few seconds more.
    s.runFor(1.0f);
    EXPECT_TRUE(s.runUntil([&] { return white(skyColour()); }, 7 * kSecond)) << "it thunders again";
}

TEST_F(Level4Sky, StoppedThunderLeavesTheSkySlate) {
    const Color start = skyColour();
    ASSERT_TRUE(s.runUntil([&] { return white(skyColour()); }, 7 * kSecond));
    at("Camera/Sky_Block").getComponent<game::Level4Thunder>()->StopThunder = true;
    s.runFor(0.5f);
    EXPECT_FLOAT_EQ(skyColour().r, start.r);
    bool flashed = false;
    for (int i = 0; i < 10 * kSecond && !flashed; ++i) {
        s.step();
        flashed = white(skyColour());
    }
    EXPECT_FALSE(flashed);
}

}  // namespace
