// The content checker runs in CI and before every release: one run has to list every mistake in
// every file, each once, so that a designer can fix them all in one go.

#include <gtest/gtest.h>

#include <string>

#include "engine/content/checker.h"
#include "tests/engine/content/project_folder.h"

using content_tests::Library;
using content_tests::ProjectFolder;
using engine::ContentErrors;

namespace {

// How many of `errors` are in `file` at `place` with `fragment` in the message.
int countOf(const ContentErrors& errors, const std::string& file, const std::string& place,
            const std::string& fragment) {
    // File and place must match exactly while the message need only contain the fragment, so its
    // wording may grow. A mistake reported twice counts as 2 and fails a check for 1.
    int n = 0;
    for (const auto& e : errors)
        if (e.file == file && e.place == place && e.message.find(fragment) != std::string::npos) ++n;
    return n;
}

TEST(CheckerTest, PassesOnTheFixtureProject) {
    Library lib(TEST_FIXTURES_DIR "/content");
    const auto summary = engine::checkContent(lib.content);

    EXPECT_TRUE(summary.errors.empty()) << engine::toString(summary.errors);
    // Both counts are those of the fixture project and have to follow it when a scene or template
    // is added.
    EXPECT_EQ(summary.scenes, 3);
    EXPECT_EQ(summary.templates, 1);
}

TEST(CheckerTest, ReportsEveryMistakeOfEveryFileOnce) {
    // Ghost is listed but never written, and Orphan below is written but not listed, so the list
    // and the folder are compared in both directions.
    ProjectFolder project(R"({ "scenes": ["A", "B", "C", "Ghost"] })");
    project.write("scenes/A.json", R"({ "objects": [
        { "name": "X", "tag": "Boss" },
        { "name": "Y", "components": [ { "type": "Probe", "cuont": 1 } ] },
        { "template": "Prefabs/Broken" } ] })");
    project.write("scenes/B.json",
                  R"({ "objects": [ { "template": "Prefabs/Broken" }, { "template": "Prefabs/Holder" } ] })");
    // The closing brace stands where a list item or ']' belongs: the second line has it in column
    // 16, after two spaces, the key, the colon and the bracket.
    project.write("scenes/C.json", "{\n  \"objects\": [ }");
    project.write("scenes/Orphan.json", R"({ "objects": [] })");
    project.write("resources/Prefabs/Broken.json", R"({ "components": [ { "type": "Probe", "count": "x" } ] })");
    // Holder has no mistake of its own; it fails because its child does, and that is reported at
    // the child's "template" key.
    project.write("resources/Prefabs/Holder.json", R"({ "children": [ { "template": "Prefabs/Broken" } ] })");
    // No scene or template refers to this one, so it is found only if the checker goes through the
    // templates themselves.
    project.write("resources/Prefabs/Unused.json", R"({ "layer": "Watr" })");
    Library lib(project.root());

    const auto summary = engine::checkContent(lib.content);

    struct Expected {
        const char* file;
        // A JSON pointer, a line and column for a syntax error, or empty when the report concerns
        // the file as a whole.
        const char* place;
        const char* fragment;
    };
    const Expected expected[] = {
        {"scenes/A.json", "/objects/0/tag", "unknown tag 'Boss'"},
        {"scenes/A.json", "/objects/1/components/0/cuont", "unknown field 'cuont'"},
        {"scenes/A.json", "/objects/2/template", "could not be loaded"},
        {"scenes/B.json", "/objects/0/template", "could not be loaded"},
        {"scenes/B.json", "/objects/1/template", "could not be loaded"},
        {"scenes/C.json", "line 2, column 16", "syntax error"},
        {"scenes/Ghost.json", "", "cannot open the file"},
        {"scenes/Orphan.json", "", "not in the scene list"},
        // Reached from A, B, Holder and on its own: still one report.
        {"resources/Prefabs/Broken.json", "/components/0/count", "expected a whole number"},
        {"resources/Prefabs/Holder.json", "/children/0/template", "could not be loaded"},
        {"resources/Prefabs/Unused.json", "/layer", "unknown layer 'Watr'"},
    };
    // Together with the total below this pins the list exactly: each of the 11 mistakes is there
    // once, and nothing else is.
    for (const Expected& e : expected)
        EXPECT_EQ(countOf(summary.errors, project.file(e.file), e.place, e.fragment), 1)
            << e.file << ": " << e.place << ": " << e.fragment;
    EXPECT_EQ(summary.errors.size(), std::size(expected)) << engine::toString(summary.errors);
    EXPECT_EQ(summary.scenes, 4);
    // Broken, Holder and Unused: a template counts even though it fails to compile.
    EXPECT_EQ(summary.templates, 3);
}

TEST(CheckerTest, ReportsATemplateLoopOnce) {
    ProjectFolder project;
    // Two instances reach the loop twice from one scene, which would show a report made once per
    // visit.
    project.write("scenes/S.json",
                  R"({ "objects": [ { "template": "Prefabs/Loop" }, { "template": "Prefabs/Loop" } ] })");
    // The template is its own child, so expanding it without noticing the loop would never end.
    project.write("resources/Prefabs/Loop.json", R"({ "children": [ { "template": "Prefabs/Loop" } ] })");
    Library lib(project.root());

    const auto summary = engine::checkContent(lib.content);

    // Only the loop's own report is counted here; errors placed in the scene file are not pinned
    // by this test.
    EXPECT_EQ(
        countOf(summary.errors, project.file("resources/Prefabs/Loop.json"), "", "contains an instance of itself"), 1)
        << engine::toString(summary.errors);
}

// The checker may run again in the same process after a fix (an editor's "check again").
TEST(CheckerTest, ReadsFixedFilesAgain) {
    ProjectFolder project;
    project.write("scenes/S.json", R"({ "objects": [ { "template": "Prefabs/T" } ] })");
    project.write("resources/Prefabs/T.json", R"({ "tag": "Boss" })");
    Library lib(project.root());
    // One mistake gives two errors: the unknown tag in T.json and the scene's instance of a
    // template that could not be loaded.
    ASSERT_EQ(engine::checkContent(lib.content).errors.size(), 2u);

    project.write("resources/Prefabs/T.json", R"({ "tag": "Enemy" })");
    // The same library is used on purpose: a template, scene or error kept from the first run
    // would show up here.
    const auto summary = engine::checkContent(lib.content);
    EXPECT_TRUE(summary.errors.empty()) << engine::toString(summary.errors);
}

}  // namespace
