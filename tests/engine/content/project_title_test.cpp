// The project's title: what the window and the browser host call the game, so that the engine
// itself names no game.

#include <gtest/gtest.h>

#include "engine/content/project_settings.h"
#include "tests/engine/content/project_folder.h"

namespace {

using content_tests::ProjectFolder;

struct TitleCase {
    const char* name;
    const char* project;
    const char* title;       // what the project's title reads after the load
    const char* errorPlace;  // the JSON pointer of the one error, or "" for none
};

class ProjectTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(ProjectTitle, IsReadOrRefusedAtItsPlace) {
    const TitleCase& c = GetParam();
    ProjectFolder folder(c.project);
    engine::ProjectSettings project;
    engine::ContentErrors errors;
    const bool ok = engine::ProjectSettings::load(folder.root() / "project.json", project, errors);
    EXPECT_EQ(project.title, c.title);
    if (*c.errorPlace) {
        EXPECT_FALSE(ok);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].place, c.errorPlace);
        EXPECT_EQ(errors[0].file, folder.file("project.json"));
    } else {
        EXPECT_TRUE(ok);
        EXPECT_TRUE(errors.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectTitle,
    ::testing::Values(TitleCase{"Given", R"({ "title": "Night Run", "scenes": ["S"] })", "Night Run", ""},
                      TitleCase{"Missing", R"({ "scenes": ["S"] })", "game", ""},
                      TitleCase{"Empty", R"({ "title": "", "scenes": ["S"] })", "game", "/title"},
                      TitleCase{"NotAString", R"({ "title": 7, "scenes": ["S"] })", "game", "/title"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
