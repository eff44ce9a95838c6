// Resource paths come from content files and from game code. Whatever they say, nothing outside
// the content folder may be read through them, links included.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content/checker.h"
#include "engine/content/resource_path.h"
#include "tests/engine/content/project_folder.h"

using content_tests::Library;
using content_tests::ProjectFolder;
using engine::ContentErrors;
namespace fs = std::filesystem;

namespace {

// A template that compiles, so that where a path to it is refused, the cause is the path and not
// the file's content.
constexpr const char* kValidTemplate = R"({ "components": [ { "type": "Probe", "label": "read" } ] })";

// Checks that the three ways in agree: the check of the text alone, the resolving against a
// folder, and the library's own lookup.
TEST(ResourcePathTest, RefusesPathsThatCouldLeaveTheFolder) {
    struct Case {
        const char* path;
        const char* reason;  ///< A part of the explanation.
    };
    // Some paths break more than one rule, and the reason fixes which one is named: "..\\x" is
    // refused for its backslash and not for '..', and "/etc/passwd" as absolute and not for the
    // empty part before its slash. A drive letter counts as absolute on every platform.
    const Case cases[] = {
        {"", "empty"},
        {"../x", "'..'"},
        {"Prefabs/../../x", "'..'"},
        {"..", "'..'"},
        {"/etc/passwd", "absolute"},
        {"C:/Windows/x", "absolute"},
        {"a//b", "empty part"},
        {"a/", "empty part"},
        {"a/./b", "'.'"},
        {"a\\b", "'\\'"},
        {"..\\x", "'\\'"},
        {"a\nb", "control character"},
    };
    ProjectFolder project;
    Library lib(project.root());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("path \"") + c.path + "\"");
        const auto problem = engine::checkResourcePath(c.path);
        // Must end the test on failure, because problem is dereferenced from here on.
        ASSERT_TRUE(problem.has_value());
        EXPECT_NE(problem->find(c.reason), std::string::npos) << *problem;

        // The explanation has to be the very text checkResourcePath gave, not just a similar one.
        std::string why;
        EXPECT_FALSE(engine::resolveInside(project.root() / "resources", c.path, ".json", &why).has_value());
        EXPECT_EQ(why, *problem);
        EXPECT_FALSE(lib.content.templateExists(c.path));
    }
}

TEST(ResourcePathTest, ResolvesNestedPathsInsideTheFolder) {
    ProjectFolder project;
    project.write("resources/Prefabs/Enemies/Bat_0.json", kValidTemplate);
    project.write("resources/Coin.json", kValidTemplate);
    Library lib(project.root());
    const fs::path resources = project.root() / "resources";

    for (const char* path : {"Prefabs/Enemies/Bat_0", "Coin"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(engine::checkResourcePath(path).has_value());
        // The extension is added by resolveInside, so callers pass "Coin" and get the path of
        // Coin.json.
        EXPECT_EQ(engine::resolveInside(resources, path, ".json"), resources / (std::string(path) + ".json"));
        EXPECT_TRUE(lib.content.templateExists(path));
    }
    std::string why;
    // Bat_1 is a well-formed path inside the folder, so the only thing left to complain about is
    // that no such file exists.
    EXPECT_FALSE(lib.content.templateExists("Prefabs/Enemies/Bat_1", &why));
    EXPECT_NE(why.find("no file"), std::string::npos) << why;
}

// Links are judged by where they lead: out of the folder is refused, a link within it is fine.
class ResourceLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Uses the static writeFile because write() puts everything below the content root, and
        // this file has to lie next to it.
        ProjectFolder::writeFile(project.outside() / "Secret.json", kValidTemplate);
        project.write("resources/Prefabs/Bat.json", kValidTemplate);
        fs::create_directory_symlink(project.outside(), resources / "Escape");
        // The link carries the .json ending because the resource path "Leak" gets it added before
        // the file is looked up.
        fs::create_symlink(project.outside() / "Secret.json", resources / "Leak.json");
        // A relative target is taken from the folder that holds the link, so Alias leads to
        // resources/Prefabs and "Alias/Bat" ends at Prefabs/Bat.json.
        fs::create_directory_symlink("Prefabs", resources / "Alias");
    }

    ProjectFolder project;
    // Initialised from project, so it has to stay declared after it.
    fs::path resources = project.root() / "resources";
};

TEST_F(ResourceLinkTest, FollowsLinksOnlyWhileTheyStayInside) {
    struct Case {
        const char* path;
        bool inside;
    };
    // Covers a plain file, a folder link that stays inside, a folder link that leads out and a
    // file link that leads out.
    const Case cases[] = {{"Prefabs/Bat", true}, {"Alias/Bat", true}, {"Escape/Secret", false}, {"Leak", false}};
    Library lib(project.root());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string why;
        EXPECT_EQ(engine::resolveInside(resources, c.path, ".json", &why).has_value(), c.inside) << why;
        EXPECT_EQ(lib.content.templateExists(c.path), c.inside);
        if (!c.inside) {
            EXPECT_NE(why.find("outside the content folder"), std::string::npos) << why;
        }
    }
}

TEST_F(ResourceLinkTest, ContentCannotInstantiateThroughALinkOut) {
    project.write("scenes/S.json", R"({ "objects": [ { "template": "Escape/Secret" } ] })");
    Library lib(project.root());
    ContentErrors errors;
    // Loading the project succeeds although the scene is bad: the scene's objects are only judged
    // when the scene is asked for.
    ASSERT_TRUE(lib.content.loadProject(errors));

    EXPECT_EQ(lib.content.scene("S", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u) << engine::toString(errors);
    EXPECT_EQ(errors[0].place, "/objects/0/template");
    EXPECT_NE(errors[0].message.find("outside the content folder"), std::string::npos) << errors[0].message;

    // Errors are appended to the list, so without this the count below would include the one from
    // the scene.
    errors.clear();
    EXPECT_EQ(lib.content.getTemplate("Leak", errors), nullptr);
    EXPECT_EQ(errors.size(), 1u) << engine::toString(errors);
}

TEST_F(ResourceLinkTest, CheckerReportsALinkedFileThatLeadsOut) {
    // An empty scene adds no errors of its own. The one error that remains is for the file link
    // Leak; the folder links Escape and Alias add none.
    project.write("scenes/S.json", R"({ "objects": [] })");
    Library lib(project.root());

    const auto summary = engine::checkContent(lib.content);
    ASSERT_EQ(summary.errors.size(), 1u) << engine::toString(summary.errors);
    EXPECT_NE(summary.errors[0].message.find("'Leak'"), std::string::npos) << summary.errors[0].message;
    EXPECT_NE(summary.errors[0].message.find("outside the content folder"), std::string::npos);
}

// Scene names arrive by two routes, the list in project.json and calls to scene(), and both must
// refuse a name with a path in it. Both target files exist, so a refusal cannot come from a
// missing file: from the scenes folder, "../Evil" is the Evil.json written at the root.
TEST(ResourcePathTest, SceneNamesStayInTheScenesFolder) {
    ProjectFolder project(R"({ "scenes": ["S", "../Evil"] })");
    project.write("Evil.json", R"({ "objects": [] })");
    project.write("scenes/Sub/S.json", R"({ "objects": [] })");
    Library lib(project.root());

    ContentErrors errors;
    EXPECT_FALSE(lib.content.loadProject(errors));
    ASSERT_EQ(errors.size(), 1u) << engine::toString(errors);
    EXPECT_EQ(errors[0].place, "/scenes/1");

    // "Sub/S" never leaves the scenes folder and is refused all the same: a scene name is a single
    // name, not a path.
    for (const char* name : {"../Evil", "Sub/S"}) {
        SCOPED_TRACE(name);
        errors.clear();
        EXPECT_EQ(lib.content.scene(name, errors), nullptr);
        ASSERT_EQ(errors.size(), 1u) << engine::toString(errors);
        EXPECT_NE(errors[0].message.find("is not a scene name"), std::string::npos) << errors[0].message;
    }
}

}  // namespace
