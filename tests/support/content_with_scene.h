#pragma once
// A copy of the game's content with one more scene, a test fixture's, added at the end of the
// project's scene list (so the levels keep their build indexes): the fixture's scene meets the
// real templates, clips, art and layers. Made once per test suite; removed with it.

#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/temp_dir.h"

namespace testing_support {

class ContentWithScene {
public:
    /// Copies GAME_CONTENT_DIR and adds `fixtureScene` (a path under TEST_FIXTURES_DIR, such as
    /// "boss0/scenes/Boss0Arena.json") under its file's name. Throws std::runtime_error when the
    /// project's scene list has changed shape.
    explicit ContentWithScene(std::string_view fixtureScene);

    const std::filesystem::path& path() const { return dir_.path(); }
    /// The added scene's name: its file's name without ".json".
    const std::string& scene() const { return scene_; }

private:
    TempDir dir_;
    std::string scene_;
};

}  // namespace testing_support
