#pragma once
// Shared by the art tests: the fixture project (tests/fixtures/art: atlases "hero" and "icons"),
// copies of it to edit, and drawing a definition written in the test.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/art/art_definition.h"
#include "engine/art/art_render.h"

namespace art_test {

namespace fs = std::filesystem;

inline const fs::path kFixture = TEST_FIXTURES_DIR "/art";

inline void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

inline std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The fixture project copied into `dir`, so that a test may edit it.
inline void copyFixture(const fs::path& dir) {
    fs::copy(kFixture, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

/// The atlas read from `text`; the test fails on any mistake in it.
inline engine::art::AtlasDefinition atlasOf(const std::string& text, const std::string& name = "test") {
    engine::ContentErrors errors;
    auto atlas = engine::art::parseAtlas(text, name, name + ".json", errors);
    EXPECT_TRUE(errors.empty()) << engine::toString(errors);
    return atlas;
}

/// A drawn sprite with its size, to read pixels from.
struct Drawn {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
    std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y * width + x)]; }
    int alpha(int x, int y) const { return static_cast<int>(at(x, y) >> 24); }
    /// The alpha-weighted centre of the picture in pixels, (x right, y down).
    engine::Vec2 centroid() const {
        double sx = 0, sy = 0, s = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const double a = alpha(x, y);
                sx += a * (x + 0.5);
                sy += a * (y + 0.5);
                s += a;
            }
        return s > 0 ? engine::Vec2{static_cast<float>(sx / s), static_cast<float>(sy / s)} : engine::Vec2{-1, -1};
    }
    double coverage() const {
        double s = 0;
        for (std::uint32_t p : argb) s += (p >> 24) / 255.0;
        return s;
    }
};

/// Draws the job named `name` of `atlas` (a static sprite or an animation frame).
inline Drawn draw(const engine::art::AtlasDefinition& atlas, const std::string& name) {
    for (const auto& job : engine::art::frameJobs(atlas))
        if (job.name == name)
            return {job.canvas.pixelWidth(), job.canvas.pixelHeight(),
                    engine::art::drawSprite(*job.rig, job.pose, job.canvas)};
    ADD_FAILURE() << "no sprite " << name;
    return {};
}

}  // namespace art_test
