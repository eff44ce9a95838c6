// Clip and controller files: every mistake is reported with the file and the place in it, paths
// stay inside the content folder, and the checker sees every file once.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animation_library.h"
#include "engine/anim/animator.h"
#include "engine/content/content_library.h"
#include "engine/reflect/registry.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/content/project_folder.h"
#include "tests/support/probe.h"

using content_tests::ProjectFolder;
using engine::ContentErrors;

namespace {

// Puts each error on a line of its own, so a failed expectation shows everything that was
// reported. An empty list reads " (none)" rather than leaving the message blank. One test also
// compares two of these texts, which makes the order of the errors count there.
std::string listed(const ContentErrors& errors) {
    std::string s;
    for (const auto& e : errors) s += "\n  " + e.toString();
    return s.empty() ? " (none)" : s;
}

// A single error has to match on all three points: file and place exactly, and the message by
// containing `part`. The right place on one error and the right wording on another do not add up
// to a match. Further errors in the list are ignored, so a case may cause follow-up errors and
// still pass.
bool hasError(const ContentErrors& errors, const std::string& file, const std::string& place, const std::string& part) {
    return std::any_of(errors.begin(), errors.end(), [&](const engine::ContentError& e) {
        return e.file == file && e.place == place && e.message.find(part) != std::string::npos;
    });
}

// Chooses both the suffix of the file that gets written and the library call that reads it back;
// the two must agree, or the library would look for a file that is not there.
enum class Kind { Clip, Controller };

// One file with a mistake and the error it must give. `name` becomes part of the test's name, so
// it has to be unique in the table and made of letters and digits. `text` is a std::string because
// many rows are joined from kStateA when the program starts; kStateA therefore has to stay defined
// above the table, since globals of one source file are initialized in order.
struct FileCase {
    const char* name;
    Kind kind;
    std::string text;
    // The path of keys and indexes down to the faulty value, counted from 0. It is empty when the
    // file as a whole is at fault, and a line and column when the text does not parse.
    const char* place;
    const char* message;  ///< A part of the message.
};

// GoogleTest finds this overload through the argument's namespace, so it must stay beside
// FileCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// One state "A" playing the good clip "Ok", for controllers whose mistake is elsewhere.
const std::string kStateA = R"("states": [ { "name": "A", "clip": "Ok" } ], "defaultState": "A")";

// How a place is worked out: in KeyTimesMustRise the key times are 0, 0.5 and 0.5. The third key
// does not rise above the second, so the error sits on key 2, element 0 (its time):
// "/tracks/0/keys/2/0". A mistake in a key's value ends in 1 instead, as in SpriteKeyNotAName. In
// SyntaxError the stray bracket is the third character of the third line. A missing key is
// reported on the object that lacks it, an unknown key on the key itself.
const FileCase kFileCases[] = {
    {"ClipWithoutLength", Kind::Clip, R"({ "loop": true })", "", "missing key 'length' (seconds)"},
    {"LengthNotAboveZero", Kind::Clip, R"({ "length": 0 })", "/length", "above 0"},
    {"UnknownClipKey", Kind::Clip, R"({ "length": 1, "lenght": 2 })", "/lenght", "unknown key 'lenght'"},
    {"SyntaxError", Kind::Clip, "{\n  \"length\": 1,\n  ]\n}", "line 3, column 3", "syntax error"},
    {"KeyTimesMustRise", Kind::Clip,
     R"({ "length": 1, "tracks": [ { "property": "rotation", "keys": [[0, 1], [0.5, 2], [0.5, 3]] } ] })",
     "/tracks/0/keys/2/0", "must rise"},
    {"KeyOutsideTheClip", Kind::Clip,
     R"({ "length": 1, "tracks": [ { "property": "rotation", "keys": [[0, 1], [1.5, 2]] } ] })", "/tracks/0/keys/1/0",
     "outside the clip"},
    {"UnknownProperty", Kind::Clip, R"({ "length": 1, "tracks": [ { "property": "alpha", "keys": [[0, 1]] } ] })",
     "/tracks/0/property", "unknown property 'alpha'"},
    {"SpriteKeyNotAName", Kind::Clip, R"({ "length": 1, "tracks": [ { "property": "sprite", "keys": [[0, 3]] } ] })",
     "/tracks/0/keys/0/1", "expected a string"},
    {"PositionKeysOfTwoShapes", Kind::Clip,
     R"({ "length": 1, "tracks": [ { "property": "position", "keys": [[0, [0, 0]], [1, [0, 0, 1]]] } ] })",
     "/tracks/0/keys/1/1", "same number of values"},
    {"ColourIn255s", Kind::Clip,
     R"({ "length": 1, "tracks": [ { "target": "Arm", "property": "color", "keys": [[0, [255, 0, 0]]] } ] })",
     "/tracks/0/keys/0/1", "channels from 0 to 1"},
    {"ActiveOnTheAnimatorsOwnObject", Kind::Clip,
     R"({ "length": 1, "tracks": [ { "property": "active", "keys": [[0, false]] } ] })", "/tracks/0/target",
     "animator's own object"},
    {"TargetOutsideTheObject", Kind::Clip,
     R"({ "length": 1, "tracks": [ { "target": "../Other", "property": "scale", "keys": [[0, [1, 1]]] } ] })",
     "/tracks/0/target", "path of child names"},
    {"EventAfterTheEnd", Kind::Clip, R"({ "length": 1, "events": [ { "time": 2, "method": "ping" } ] })",
     "/events/0/time", "outside the clip"},
    {"EventArgumentOfAnotherKind", Kind::Clip,
     R"({ "length": 1, "events": [ { "time": 0, "method": "ping", "arg": true } ] })", "/events/0/arg",
     "a string, a whole number or a decimal number"},
    {"ControllerWithoutStates", Kind::Controller, R"({ "defaultState": "A" })", "", "at least one state"},
    {"StateWithAMissingClip", Kind::Controller,
     R"({ "states": [ { "name": "A", "clip": "Nope" } ], "defaultState": "A" })", "/states/0/clip",
     "no clip at 'Nope'"},
    {"StateWithABrokenClip", Kind::Controller,
     R"({ "states": [ { "name": "A", "clip": "Broken" } ], "defaultState": "A" })", "/states/0/clip", "has errors"},
    {"TwoStatesOfOneName", Kind::Controller,
     R"({ "states": [ { "name": "A", "clip": "Ok" }, { "name": "A", "clip": "Ok" } ], "defaultState": "A" })",
     "/states/1/name", "a second state named 'A'"},
    {"StateNamedAny", Kind::Controller, R"({ "states": [ { "name": "Any", "clip": "Ok" } ], "defaultState": "Any" })",
     "/states/0/name", "'Any'"},
    {"UnknownDefaultState", Kind::Controller, R"({ "states": [ { "name": "A", "clip": "Ok" } ], "defaultState": "B" })",
     "/defaultState", "no state named 'B'"},
    {"UnknownParameterKind", Kind::Controller,
     "{ " + kStateA + R"(, "parameters": [ { "name": "P", "kind": "vector" } ] })", "/parameters/0/kind",
     "unknown kind 'vector'"},
    {"DefaultOfAnotherKind", Kind::Controller,
     "{ " + kStateA + R"(, "parameters": [ { "name": "P", "kind": "int", "default": 1.5 } ] })",
     "/parameters/0/default", "expected a whole number"},
    {"ConditionOnAnUnknownParameter", Kind::Controller,
     "{ " + kStateA +
         R"(, "transitions": [ { "from": "A", "to": "A",
                                 "conditions": [ { "parameter": "Speed", "test": "Greater", "value": 1 } ] } ] })",
     "/transitions/0/conditions/0/parameter", "no parameter named 'Speed'"},
    {"TestOfAnotherKind", Kind::Controller,
     "{ " + kStateA +
         R"(, "parameters": [ { "name": "B", "kind": "bool" } ],
              "transitions": [ { "from": "Any", "to": "A",
                                 "conditions": [ { "parameter": "B", "test": "Greater", "value": 1 } ] } ] })",
     "/transitions/0/conditions/0/test", "'Greater' is not a test of the bool"},
    {"NumberTestWithoutValue", Kind::Controller,
     "{ " + kStateA +
         R"(, "parameters": [ { "name": "F", "kind": "float" } ],
              "transitions": [ { "from": "Any", "to": "A", "conditions": [ { "parameter": "F", "test": "Less" } ] } ] })",
     "/transitions/0/conditions/0", "missing key 'value' (a float condition compares with one)"},
    {"TransitionTakenEveryFrame", Kind::Controller,
     "{ " + kStateA + R"(, "transitions": [ { "from": "A", "to": "A" } ] })", "/transitions/0",
     "needs conditions, an exit time or both"},
    {"TransitionFromAnUnknownState", Kind::Controller,
     "{ " + kStateA + R"(, "transitions": [ { "from": "C", "to": "A", "hasExitTime": true } ] })",
     "/transitions/0/from", "no state named 'C'"},
    {"ReenterOnAStatesOwnTransition", Kind::Controller,
     "{ " + kStateA + R"(, "transitions": [ { "from": "A", "to": "A", "hasExitTime": true, "canReenter": true } ] })",
     "/transitions/0/canReenter", "from \"Any\""},
    {"ExitTimeWithoutHasExitTime", Kind::Controller,
     "{ " + kStateA +
         R"(, "parameters": [ { "name": "T", "kind": "trigger" } ],
              "transitions": [ { "from": "Any", "to": "A", "exitTime": 0.5, "conditions": [ { "parameter": "T" } ] } ] })",
     "/transitions/0/exitTime", "only with \"hasExitTime\""},
};

class FileErrorTest : public ::testing::TestWithParam<FileCase> {};

}  // namespace

// Writes the row's file into a fresh project folder, loads it through the library and expects a
// null result together with the wanted error, then loads it a second time to compare the reports.
TEST_P(FileErrorTest, NamesTheFileAndThePlace) {
    const FileCase& c = GetParam();
    ProjectFolder folder;
    // The controller rows lean on these two clips. "Ok" lets a state's clip load, so the mistake
    // under test is the one that shows. "Broken" exists but has a negative length, which separates
    // "has errors" from "no clip at".
    folder.write("animations/Ok.clip.json", R"({ "length": 1 })");
    folder.write("animations/Broken.clip.json", R"({ "length": -1 })");
    // The library is asked for "Bad/File": its paths start below animations/ and carry no suffix.
    // The file goes into a subfolder, so the reported name has to include the folder as well.
    const std::string relative =
        std::string("animations/Bad/File") + (c.kind == Kind::Clip ? ".clip.json" : ".controller.json");
    folder.write(relative, c.text);
    engine::AnimationLibrary library(folder.root());
    ContentErrors errors;
    const bool loaded = c.kind == Kind::Clip ? library.clip("Bad/File", errors) != nullptr
                                             : library.controller("Bad/File", errors) != nullptr;
    // Null and the error are checked separately: a loader that reports a mistake but still hands
    // out the asset fails here, and one that returns null for some other reason fails on the next
    // check.
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(hasError(errors, folder.file(relative), c.place, c.message))
        << "wanted " << c.place << ": ..." << c.message << "...; got" << listed(errors);
    // Asking again gives the same answer from what was kept.
    ContentErrors again;
    // The results are dropped because just the reports are compared. They go into a new list;
    // adding them to `errors` would mix both rounds. A second request that returned null without
    // saying why would leave `again` empty and fail.
    if (c.kind == Kind::Clip) library.clip("Bad/File", again);
    else library.controller("Bad/File", again);
    EXPECT_EQ(listed(again), listed(errors));
}

// The lambda names each test after its row, so a failure reads
// Mistakes/FileErrorTest.NamesTheFileAndThePlace/LengthNotAboveZero instead of ending in a bare
// index.
INSTANTIATE_TEST_SUITE_P(Mistakes, FileErrorTest, ::testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart to the error table: names in the file must come out as indexes, and optional
// values must reach the loaded controller.
TEST(AnimationFilesTest, AGoodControllerLoadsWithItsClips) {
    ProjectFolder folder;
    folder.write("animations/Ok.clip.json", R"({ "length": 0.5, "loop": true })");
    folder.write("animations/Hero/Hero.controller.json", R"({
        // comments are allowed, as everywhere in content
        "parameters": [ { "name": "Jump", "kind": "trigger" }, { "name": "MoveDir", "kind": "float", "default": 0.5 } ],
        "states": [ { "name": "Idle", "clip": "Ok" }, { "name": "Air", "clip": "Ok", "speed": 2 } ],
        "defaultState": "Air",
        "transitions": [ { "from": "Any", "to": "Air", "conditions": [ { "parameter": "Jump" } ] } ] })");
    engine::AnimationLibrary library(folder.root());
    ContentErrors errors;
    auto c = library.controller("Hero/Hero", errors);
    ASSERT_NE(c, nullptr) << listed(errors);
    // The default state is kept as an index into `states`. The file names "Air", the second entry,
    // so 1 is expected; a loader that ignored the key and left 0 would be caught.
    EXPECT_EQ(c->defaultState, 1);
    // Compares pointers, not contents: asking the library for "Ok" afterwards must return the very
    // object the state already holds.
    EXPECT_EQ(c->states[1].clip, library.clip("Ok", errors)) << "the clip is read once and shared";
    EXPECT_FLOAT_EQ(c->states[1].speed, 2.0f);
    EXPECT_FLOAT_EQ(c->parameters[1].initial.number, 0.5f);
    // Holds indexes into the controller's transitions, not the transitions themselves. The file's
    // one transition starts from "Any", so the list is just {0}.
    EXPECT_EQ(c->anyTransitions, std::vector<int>{0});
}

namespace {

// A path handed to the library and the words its refusal must contain. `why` keeps the cases
// apart, since they all share the same opening "no animator controller at".
struct PathCase {
    const char* name;
    const char* path;
    const char* why;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

// LinkLeadingOut is the subtle row: its path is relative and has no "..", so the text alone looks
// fine. The refusal has to come from where the link leads. NoSuchFile is the plain case, a
// well-formed path with nothing behind it.
const PathCase kPathCases[] = {
    {"ParentSegment", "../Outside", "'..'"},
    {"Absolute", "/etc/passwd", "absolute"},
    {"LinkLeadingOut", "Link/Out", "outside the content folder"},
    {"NoSuchFile", "Hero/Nope", "there is no file"},
};

class AnimationPathTest : public ::testing::TestWithParam<PathCase> {};

}  // namespace

// A refused path must give null and exactly one error, which quotes the path as it was asked for
// and adds the reason.
TEST_P(AnimationPathTest, IsRefusedWithTheReason) {
    const PathCase& c = GetParam();
    ProjectFolder folder;
    // Gives "Link/Out" a real file at the far end of the link, so that the case cannot be refused
    // merely because nothing is there.
    ProjectFolder::writeFile(folder.outside() / "Out.controller.json", "{ " + kStateA + " }");
    ProjectFolder::writeFile(folder.root().parent_path() / "Outside.controller.json", "{}");
    // The link is created inside animations/, and create_directory_symlink does not make missing
    // parents, so this folder has to come first.
    std::filesystem::create_directories(folder.root() / "animations");
    std::filesystem::create_directory_symlink(folder.outside(), folder.root() / "animations" / "Link");
    engine::AnimationLibrary library(folder.root());
    ContentErrors errors;
    EXPECT_EQ(library.controller(c.path, errors), nullptr);
    // Stops the test when the count is wrong, because the checks below read errors[0], which an
    // empty list does not have.
    ASSERT_EQ(errors.size(), 1u) << listed(errors);
    EXPECT_NE(errors[0].message.find(std::string("no animator controller at '") + c.path + "'"), std::string::npos)
        << errors[0].toString();
    EXPECT_NE(errors[0].message.find(c.why), std::string::npos) << errors[0].toString();
}

INSTANTIATE_TEST_SUITE_P(Paths, AnimationPathTest, ::testing::ValuesIn(kPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// `controller` is raw JSON pasted into a prefab, so a string value brings its own quotes. That is
// what lets the table also try null and a number.
struct FieldCase {
    const char* name;
    const char* controller;
    const char* message;  ///< nullptr: the template compiles.
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

const FieldCase kFieldCases[] = {
    {"ExistingController", "\"Hero/Hero\"", nullptr},
    {"NoController", "null", nullptr},
    {"MissingController", "\"Hero/Nope\"", "no animator controller at 'Hero/Nope'"},
    {"PathOutOfTheFolder", "\"../Hero\"", "'..'"},
    {"NotAPath", "3", "expected a string"},
};

class ControllerFieldTest : public ::testing::TestWithParam<FieldCase> {};

}  // namespace

// The field is checked while the prefab's template is compiled, before any object is made from it.
// A wrong path therefore surfaces as a content error in the prefab's file, at the component's
// field.
TEST_P(ControllerFieldTest, IsCheckedWhenTheTemplateCompiles) {
    const FieldCase& c = GetParam();
    ProjectFolder folder;
    folder.write("animations/Hero/Hero.controller.json", "{}");  // only its existence counts here
    // For ExistingController the pasted text becomes "controller": "Hero/Hero", which names the
    // file written above without its folder and suffix.
    folder.write("resources/Prefabs/A.json",
                 std::string(R"({ "components": [ { "type": "Animator", "controller": )") + c.controller + " } ] }");
    engine::TypeRegistry registry;
    registry.add<engine::SpriteRenderer>("SpriteRenderer");
    registry.add<engine::Animator>("Animator");
    engine::ContentLibrary content(folder.root(), registry);
    ContentErrors errors;
    // The project itself must load in all rows; the faulty field is expected to show up in
    // getTemplate. Asserting here keeps a broken setup from passing as the wanted compile failure.
    ASSERT_TRUE(content.loadProject(errors)) << listed(errors);
    const bool compiled = content.getTemplate("Prefabs/A", errors) != nullptr;
    // A null message marks a row that has to compile. It must not reach hasError, whose
    // std::string parameter cannot be built from a null pointer.
    if (!c.message) {
        EXPECT_TRUE(compiled) << listed(errors);
    } else {
        EXPECT_FALSE(compiled);
        EXPECT_TRUE(hasError(errors, folder.file("resources/Prefabs/A.json"), "/components/0/controller", c.message))
            << listed(errors);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, ControllerFieldTest, ::testing::ValuesIn(kFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks a whole folder at once, with mistakes in clips, in controllers and in a stray file, and
// compares the full list of reports instead of searching for one.
TEST(AnimationCheckTest, ReportsEveryProblemOfTheFolderOnce) {
    ProjectFolder folder;
    // Neither a clip nor a controller by its suffix. The checker is expected to report such a file
    // as a whole, hence the empty place in the wanted list.
    folder.write("animations/notes.json", "{}");
    // Each list pairs a good entry with a bad one: "walk_0" is added to the sprites below while
    // "walk_9" is not, and "ping" is accepted where "pnig" is not. The second entry is wrong each
    // time, so the places carry index 1.
    folder.write("animations/A/Walk.clip.json", R"({
        "length": 1,
        "tracks": [ { "property": "sprite", "keys": [[0, "walk_0"], [0.5, "walk_9"]] } ],
        "events": [ { "time": 0.2, "method": "ping" }, { "time": 0.4, "method": "pnig" } ] })");
    folder.write("animations/A/Broken.clip.json", R"({ "length": -1 })");
    // Two controllers share one broken clip. Each gets an error at its own state, but the clip's
    // "/length" mistake must still appear a single time.
    for (const char* name : {"A", "B"})
        folder.write(std::string("animations/A/") + name + ".controller.json",
                     R"({ "states": [ { "name": "S", "clip": "A/Broken" } ], "defaultState": "S" })");
    engine::TypeRegistry registry;
    testing_support::registerProbes(registry);
    engine::SpriteLibrary sprites;
    sprites.add(
        engine::makeSprite(std::make_shared<engine::Texture>(2, 2), {0, 0, 2, 2}, {0.5f, 0.5f}, 100.0f, "walk_0"));

    // The registry and the sprites are what the clips' method and sprite names can be checked
    // against; a clip file alone cannot tell that "pnig" or "walk_9" is wrong.
    const ContentErrors errors = engine::checkAnimations(folder.root(), {&registry, &sprites});

    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& e : errors) got.emplace_back(e.file, e.place);
    // Both lists are sorted by file and then place, so the order in which the folder is walked
    // does not matter. They stay vectors because a set would swallow a problem reported twice,
    // which is what this test is there to catch.
    std::sort(got.begin(), got.end());
    std::vector<std::pair<std::string, std::string>> wanted = {
        {folder.file("animations/A/A.controller.json"), "/states/0/clip"},
        {folder.file("animations/A/B.controller.json"), "/states/0/clip"},
        {folder.file("animations/A/Broken.clip.json"), "/length"},
        {folder.file("animations/A/Walk.clip.json"), "/events/1/method"},
        {folder.file("animations/A/Walk.clip.json"), "/tracks/0/keys/1/1"},
        {folder.file("animations/notes.json"), ""},
    };
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(got, wanted) << listed(errors);
}

// The animator tests run on this content. A mistake in it shows up here with its file and place,
// rather than as a puzzling pose or state in one of those tests.
TEST(AnimationCheckTest, TheFixtureContentIsClean) {
    const ContentErrors errors = engine::checkAnimations(TEST_FIXTURES_DIR "/anim");
    EXPECT_TRUE(errors.empty()) << listed(errors);
}
