/*
 * Builds a temporary copy of the game's content, adds the fixture's scene file to it and edits
 * project.json as plain text to list that scene.
 */
#include "tests/support/content_with_scene.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

namespace fs = std::filesystem;

ContentWithScene::ContentWithScene(std::string_view fixtureScene) {
    const fs::path scene = fs::path(TEST_FIXTURES_DIR) / fixtureScene;
    scene_ = scene.stem().string();
    const fs::path root = dir_.path();
    fs::copy(GAME_CONTENT_DIR, root, fs::copy_options::recursive);
    // Throws if the game already has a scene file of this name, so a fixture cannot silently
    // replace a level.
    fs::copy_file(scene, root / "scenes" / scene.filename());
    std::ifstream in(root / "project.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string project = text.str();
    const std::string last = "\"5\"]";
    const auto at = project.find(last);
    if (at == std::string::npos) throw std::runtime_error("the project's scene list no longer ends with level \"5\"");
    project.replace(at, last.size(), "\"5\", \"" + scene_ + "\"]");
    std::ofstream(root / "project.json", std::ios::trunc) << project;
}

}  // namespace testing_support
