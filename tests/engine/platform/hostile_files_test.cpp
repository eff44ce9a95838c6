// Files written by mistake or by malice must end in a content error naming the file and the place,
// never in an abort or a stack overflow: a number too large for a double and lists nested 100,000
// deep, in every format the game reads, and object trees deeper than anything a level needs.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "engine/anim/animation_library.h"
#include "engine/art/art_definition.h"
#include "engine/audio/sound_definition.h"
#include "engine/content/blueprint_compiler.h"
#include "engine/content/project_settings.h"
#include "engine/platform/replay_file.h"
#include "tests/engine/content/project_folder.h"

using content_tests::Library;
using content_tests::ProjectFolder;
using engine::ContentErrors;

namespace {

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A format: where its file goes in a content folder, and how the game reads it.
struct Format {
    const char* name;
    const char* file;
    std::function<void(const ProjectFolder&, const std::string& text, ContentErrors&)> read;
    const char* before = "";  ///< Lines the format needs before the hostile one (a replay's header).
};

const Format kFormats[] = {
    {"Scene", "scenes/S.json",
     [](const ProjectFolder& p, const std::string&, ContentErrors& errors) {
         Library lib(p.root());
         EXPECT_EQ(lib.content.scene("S", errors), nullptr);
     }},
    {"Template", "resources/Prefabs/Bad.json",
     [](const ProjectFolder& p, const std::string&, ContentErrors& errors) {
         Library lib(p.root());
         EXPECT_EQ(lib.content.getTemplate("Prefabs/Bad", errors), nullptr);
     }},
    {"ProjectFile", "project.json",
     [](const ProjectFolder& p, const std::string&, ContentErrors& errors) {
         engine::ProjectSettings settings;
         EXPECT_FALSE(engine::ProjectSettings::load(p.root() / "project.json", settings, errors));
     }},
    {"AnimationClip", "animations/Bad.clip.json",
     [](const ProjectFolder& p, const std::string&, ContentErrors& errors) {
         EXPECT_EQ(engine::AnimationLibrary(p.root()).clip("Bad", errors), nullptr);
     }},
    {"AnimatorController", "animations/Bad.controller.json",
     [](const ProjectFolder& p, const std::string&, ContentErrors& errors) {
         EXPECT_EQ(engine::AnimationLibrary(p.root()).controller("Bad", errors), nullptr);
     }},
    {"SoundDefinition", "sounds/Bad.json",
     [](const ProjectFolder& p, const std::string&, ContentErrors& errors) {
         EXPECT_TRUE(engine::synth::loadSoundFile(p.root() / "sounds/Bad.json", errors).empty());
     }},
    {"ArtDefinition", "art/Bad.json",
     [](const ProjectFolder& p, const std::string& text, ContentErrors& errors) {
         EXPECT_TRUE(engine::art::parseAtlas(text, "Bad", p.file("art/Bad.json"), errors).sprites.empty());
     }},
    {"Replay", "Bad.replay",
     [](const ProjectFolder& p, const std::string& text, ContentErrors& errors) {
         EXPECT_FALSE(engine::parseReplay(text, p.file("Bad.replay"), errors));
     },
     "{\"replay\": 1, \"scene\": \"S\", \"seed\": 1, \"dt\": 0.02}\n"},
};

// A hostile value, put where every format has room for one: on line 2 (after a replay's header).
struct Hostile {
    const char* name;
    std::string value;
    std::size_t column;  ///< Of the place in "  \"x\": VALUE" (a replay: "{\"frame\": 1, \"axes\": VALUE}").
    const char* message;
};

const Hostile kHostiles[] = {
    {"NumberTooLargeForADouble", "1e400", 0, "number overflow parsing '1e400'"},
    // Level 257 is the 255th bracket of the value, which itself sits at level 2.
    {"NestedHundredThousandDeep", nested(100000), 255, "nested deeper than 256 levels"},
};

struct HostileCase {
    const Format* format;
    const Hostile* hostile;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.format->name << "/" << c.hostile->name; }

class HostileFileTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileFileTest, IsOneContentErrorWithFileLineAndColumn) {
    const Format& format = *GetParam().format;
    const Hostile& hostile = *GetParam().hostile;
    const bool replay = std::string_view(format.before).size() > 0;
    const std::string prefix = replay ? "{\"frame\": 1, \"axes\": " : "  \"x\": ";
    const std::string text = std::string(format.before) + (replay ? "" : "{\n") + prefix + hostile.value +
                             (replay ? "}\n{\"end\": 5}\n" : "\n}\n");
    ProjectFolder project;
    project.write(format.file, text);

    ContentErrors errors;
    format.read(project, text, errors);

    ASSERT_EQ(errors.size(), 1u) << engine::toString(errors).substr(0, 2000);
    EXPECT_EQ(errors[0].file, project.file(format.file));
    EXPECT_EQ(errors[0].place, "line 2, column " + std::to_string(prefix.size() + 1 + hostile.column));
    EXPECT_NE(errors[0].message.find(hostile.message), std::string::npos) << errors[0].message;
}

std::vector<HostileCase> everyCase() {
    std::vector<HostileCase> cases;
    for (const Format& f : kFormats)
        for (const Hostile& h : kHostiles) cases.push_back({&f, &h});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, HostileFileTest, ::testing::ValuesIn(everyCase()), [](const auto& info) {
    return std::string(info.param.format->name) + "_" + info.param.hostile->name;
});

// ---- object trees -------------------------------------------------------------------------

// An object with `depth` levels of children below it: {"children": [{"children": [... {} ...]}]}.
std::string chain(int depth, const std::string& innermost = "{}") {
    std::string s = innermost;
    for (int i = 0; i < depth; ++i) s = "{\"children\": [" + s + "]}";
    return s;
}

std::string childrenPointer(int depth) {
    std::string p = "/objects/0";
    for (int i = 0; i < depth; ++i) p += "/children/0";
    return p;
}

TEST(HostileTrees, ChildrenTenThousandDeepAreRefusedBeforeAnythingIsBuilt) {
    ProjectFolder project;
    project.write("scenes/S.json", "{\"objects\": [" + chain(10000) + "]}");
    Library lib(project.root());
    ContentErrors errors;
    EXPECT_EQ(lib.content.scene("S", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u) << engine::toString(errors).substr(0, 2000);
    // {"objects": [ is levels 1 and 2; the 128th {"children": [ opens level 257.
    EXPECT_EQ(errors[0].place, "line 1, column " + std::to_string(13 + 127 * 14 + 1));
    EXPECT_NE(errors[0].message.find("nested deeper than 256 levels"), std::string::npos) << errors[0].message;
}

TEST(HostileTrees, AnObjectDeeperThanTheBoundIsRefusedAtItsPlace) {
    constexpr int kBound = engine::BlueprintCompiler::kMaxObjectDepth;
    ProjectFolder project;
    project.write("scenes/S.json", "{\"objects\": [" + chain(kBound + 6) + "]}");
    Library lib(project.root());
    ContentErrors errors;
    EXPECT_EQ(lib.content.scene("S", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u) << engine::toString(errors);
    EXPECT_EQ(errors[0].file, project.file("scenes/S.json"));
    EXPECT_EQ(errors[0].place, childrenPointer(kBound + 1));
    EXPECT_NE(errors[0].message.find("objects nest 65 levels below their root"), std::string::npos)
        << errors[0].message;
}

TEST(HostileTrees, TemplateInstancesCountTowardsTheBound) {
    constexpr int kBound = engine::BlueprintCompiler::kMaxObjectDepth;
    ProjectFolder project;
    project.write("resources/Prefabs/Tall.json", chain(40));
    // 20 levels and an instance 40 tall fit; 30 levels and the same instance do not.
    project.write("scenes/S.json", "{\"objects\": [" + chain(20, "{\"template\": \"Prefabs/Tall\"}") + ", " +
                                       chain(30, "{\"template\": \"Prefabs/Tall\"}") + "]}");
    Library lib(project.root());
    ContentErrors errors;
    EXPECT_EQ(lib.content.scene("S", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u) << engine::toString(errors);
    std::string place = "/objects/1";
    for (int i = 0; i < 30; ++i) place += "/children/0";
    EXPECT_EQ(errors[0].place, place + "/template");
    EXPECT_NE(errors[0].message.find("objects nest 70 levels below their root"), std::string::npos)
        << errors[0].message;

    ProjectFolder fits;
    fits.write("resources/Prefabs/Tall.json", chain(40));
    fits.write("scenes/S.json", "{\"objects\": [" + chain(kBound - 40, "{\"template\": \"Prefabs/Tall\"}") + "]}");
    Library fitting(fits.root());
    ContentErrors none;
    EXPECT_NE(fitting.content.scene("S", none), nullptr) << engine::toString(none);
}

}  // namespace
