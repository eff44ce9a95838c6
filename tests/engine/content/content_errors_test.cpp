// A mistake in a content file has to lead the designer to the file and the spot in it: a line
// and column for broken JSON, a JSON pointer for everything the compiler rejects.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/content/content_error.h"
#include "tests/engine/content/project_folder.h"

using content_tests::Library;
using content_tests::ProjectFolder;
using engine::ContentErrors;

namespace {

// ---- syntax -------------------------------------------------------------------------------

struct SyntaxCase {
    // Shown on failure and used as the end of the test's name, so it must be unique in the table
    // and made of letters, digits and underscores.
    const char* name;
    // Written to the scene file as it stands, which is why some cases spell out \r\n or the bytes
    // of a byte order mark.
    const char* text;
    const char* place;
};

// Has to stay in the namespace of SyntaxCase, where GoogleTest looks it up; otherwise the struct
// is printed as bytes.
void PrintTo(const SyntaxCase& c, std::ostream* os) { *os << c.name; }

// Holds no state. Each case makes its own project folder and library in the test body, so no file
// or cached content passes from one to the next.
class ContentSyntaxErrorTest : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(ContentSyntaxErrorTest, NamesFileLineAndColumn) {
    const SyntaxCase& c = GetParam();
    ProjectFolder project;
    project.write("scenes/S.json", c.text);
    Library lib(project.root());
    ContentErrors errors;

    // A scene that does not parse gives null rather than an empty scene, and the reason goes into
    // `errors`.
    EXPECT_EQ(lib.content.scene("S", errors), nullptr);
    // Reading stops at the first syntax error, so there is one report. The assertion also guards
    // errors[0] below.
    ASSERT_EQ(errors.size(), 1u) << engine::toString(errors);
    EXPECT_EQ(errors[0].file, project.file("scenes/S.json"));
    // In TrailingComma the bracket after the comma is the 20th character. In AfterNonAsciiText the
    // stray x is in column 34, where counting bytes would give 35 because the ä takes two. A byte
    // order mark takes no column, and \r\n counts as one line end.
    EXPECT_EQ(errors[0].place, c.place);
    EXPECT_NE(errors[0].message.find("syntax error"), std::string::npos) << errors[0].message;
}

// Columns count characters as an editor shows them: a multi-byte letter is one column.
const SyntaxCase kSyntaxCases[] = {
    {"UnclosedObject", "{\n  \"objects\": [\n    { \"name\": \"A\"\n  ]\n}", "line 4, column 3"},
    {"TrailingComma", R"({ "objects": [ {}, ] })", "line 1, column 20"},
    {"AfterComments", "// a comment\n/* over\n   two lines */\n{ \"objects\": [] ]", "line 4, column 17"},
    {"WindowsLineEnds", "{\r\n  \"objects\": [\r\n    { \"name\": \"A\"\r\n  ]\r\n}", "line 4, column 3"},
    {"AfterNonAsciiText", R"({ "objects": [ { "name": "Käfer" x } ] })", "line 1, column 34"},
    {"AfterByteOrderMark", "\xEF\xBB\xBF{ \"objects\": ] }", "line 1, column 14"},
};

// The function turns each case's name into the end of the test name, as in
// Broken/ContentSyntaxErrorTest.NamesFileLineAndColumn/TrailingComma.
INSTANTIATE_TEST_SUITE_P(Broken, ContentSyntaxErrorTest, ::testing::ValuesIn(kSyntaxCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- what the compiler rejects ------------------------------------------------------------

struct SemanticCase {
    // Follows the same naming rule as SyntaxCase: unique in its table, with no spaces or dashes.
    const char* name;
    const char* file;  ///< "scenes/S.json", or a template under "resources/Prefabs/Bad.json".
    // The whole content of `file`. It must be valid JSON, since a syntax error would be reported
    // with a line and column instead of a pointer.
    const char* text;
    // A JSON pointer into `file`, counting list items from 0: "/objects/0/components/0/numbers/1"
    // is the second number. A '/' inside a key is written "~1", so the key a/b becomes "a~1b".
    const char* place;
    const char* fragment;  ///< A part of the message.
};

// A separate overload is needed because GoogleTest picks the printer by the parameter's type.
void PrintTo(const SemanticCase& c, std::ostream* os) { *os << c.name; }

// Its parameters come from kSemanticCases, so a new rule of the compiler is covered by adding a
// row there, without a new test body.
class ContentSemanticErrorTest : public ::testing::TestWithParam<SemanticCase> {};

// Every case holds exactly one mistake: one error, naming the file and the pointer to it.
TEST_P(ContentSemanticErrorTest, NamesFileAndPointer) {
    const SemanticCase& c = GetParam();
    ProjectFolder project;
    // Written for every case, though only the override cases use it: they change its Probe or its
    // child Lid. It must compile without an error, or those cases would report more than their own
    // mistake.
    project.write("resources/Prefabs/Box.json",
                  R"({ "components": [ { "type": "Probe", "count": 1 } ], "children": [ { "name": "Lid" } ] })");
    project.write(c.file, c.text);
    Library lib(project.root());
    ContentErrors errors;
    // The same list is handed on to the compile, so an error left here would spoil the count of
    // one. It also shows that these mistakes come up when the scene or template is compiled, not
    // when the project is loaded.
    ASSERT_TRUE(lib.content.loadProject(errors)) << engine::toString(errors);

    // The path decides what gets compiled. A scene case must be the file of "S" and a template
    // case the file of "Prefabs/Bad"; a row with another path would leave its own text uncompiled.
    const bool isScene = std::string_view(c.file).starts_with("scenes/");
    // Only the chosen call runs, and both must give a common type for the conditional to compile.
    const auto compiled = isScene ? lib.content.scene("S", errors) : lib.content.getTemplate("Prefabs/Bad", errors);

    // One mistake refuses the whole scene or template. A path such as "Twin" that fits two objects
    // gives null as well, not the first match.
    EXPECT_EQ(compiled, nullptr);
    // A mistake must not bring further ones with it: an unknown component type, for example, gives
    // no second report. Stopping here also guards errors[0].
    ASSERT_EQ(errors.size(), 1u) << engine::toString(errors);
    // The file is the one that holds the mistake. A wrong override of Box is reported in the scene
    // that wrote it, not in Box.json.
    EXPECT_EQ(errors[0].file, project.file(c.file));
    // The pointer goes to the narrowest spot. For a binding whose argument has the wrong type that
    // is "method", because the method's signature is what does not fit; for an argument of
    // 3000000000, past the int range, it is "arg".
    EXPECT_EQ(errors[0].place, c.place);
    // A search for a part, so the text around the fragment may change without touching the table.
    EXPECT_NE(errors[0].message.find(c.fragment), std::string::npos) << errors[0].message;
}

// The test body asks for this file by the name "S", so the two have to change together.
constexpr const char* kScene = "scenes/S.json";
// The template's root takes its name from this file: the message in ComponentMissingInTemplate
// says 'Bad/Lid'. Renaming the file means changing that text and the "Prefabs/Bad" in the test
// body.
constexpr const char* kTemplate = "resources/Prefabs/Bad.json";

const SemanticCase kSemanticCases[] = {
    // Components and their fields.
    {"UnknownComponentType", kScene, R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
     "/objects/0/components/0/type", "unknown component type 'Nope'"},
    {"UnknownField", kScene, R"({"objects": [{"name": "A", "components": [{"type": "Probe", "cuont": 1}]}]})",
     "/objects/0/components/0/cuont", "unknown field 'cuont' of Probe"},
    {"StringForInt", kScene, R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": "5"}]}]})",
     "/objects/0/components/0/count", "expected a whole number, found the string \"5\""},
    {"FractionForInt", kScene, R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 2.5}]}]})",
     "/objects/0/components/0/count", "expected a whole number"},
    {"HugeNumberForInt", kScene,
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 18446744073709551615}]}]})",
     "/objects/0/components/0/count", "from -2147483648 to 2147483647"},
    {"JustPastIntRange", kScene,
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 2147483648}]}]})",
     "/objects/0/components/0/count", "from -2147483648 to 2147483647"},
    {"ByteAbove255", kScene, R"({"objects": [{"name": "A", "components": [{"type": "Probe", "small": 256}]}]})",
     "/objects/0/components/0/small", "from 0 to 255"},
    {"NegativeByte", kScene, R"({"objects": [{"name": "A", "components": [{"type": "Probe", "small": -1}]}]})",
     "/objects/0/components/0/small", "from 0 to 255"},
    {"ColourTooShort", kScene, R"({"objects": [{"name": "A", "components": [{"type": "Probe", "tint": "#12345"}]}]})",
     "/objects/0/components/0/tint", "expected a colour"},
    {"ColourNotHex", kScene, R"({"objects": [{"name": "A", "components": [{"type": "Probe", "tint": "#12345g"}]}]})",
     "/objects/0/components/0/tint", "expected a colour"},
    {"ColourChannelAbove1", kScene,
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "tint": [255, 0, 0]}]}]})",
     "/objects/0/components/0/tint", "channels from 0 to 1"},
    {"WrongItemInList", kScene,
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "numbers": [1, "two"]}]}]})",
     "/objects/0/components/0/numbers/1", "expected a whole number"},
    {"EnabledNotBool", kScene, R"({"objects": [{"name": "A", "components": [{"type": "Probe", "enabled": "yes"}]}]})",
     "/objects/0/components/0/enabled", "expected true or false"},

    // Objects.
    {"UnknownTag", kScene, R"({"objects": [{"name": "A", "tag": "Boss"}]})", "/objects/0/tag", "unknown tag 'Boss'"},
    {"UnknownLayer", kScene, R"({"objects": [{"name": "A", "layer": "Water"}]})", "/objects/0/layer",
     "unknown layer 'Water'"},
    {"UnknownObjectKey", kScene, R"({"objects": [{"name": "A", "colour": "red"}]})", "/objects/0/colour",
     "unknown key 'colour' of an object (known: name, tag, layer, active, position, rotation, scale, components, "
     "children, template)"},
    {"KeyWithSlashIsEscaped", kScene, R"({"objects": [{"name": "A", "a/b": 1}]})", "/objects/0/a~1b",
     "unknown key 'a/b'"},
    {"UnknownSceneKey", kScene, R"({"objects": [], "object": []})", "/object", "unknown key 'object' of a scene"},
    {"NameWithSlash", kScene, R"({"objects": [{"name": "A/B"}]})", "/objects/0/name", "hold no '/'"},
    {"ScaleOfOneNumber", kScene, R"({"objects": [{"name": "A", "scale": [2]}]})", "/objects/0/scale",
     "expected [x, y] or [x, y, z], found a list of 1"},
    // The element that is wrong, not the list that holds it.
    {"StringInAPosition", kScene, R"({"objects": [{"name": "A", "position": [0, "x", -10]}]})", "/objects/0/position/1",
     "expected a number, found the string \"x\""},
    {"ColourChannelNotANumber", kScene,
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "tint": [1, 0, true]}]}]})",
     "/objects/0/components/0/tint/2", "expected a number, found true"},

    // Object and component references.
    {"PathToNothing", kScene, R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "Nowhere"}]}]})",
     "/objects/0/components/0/target", "no object at 'Nowhere'"},
    {"PathToMissingChild", kScene,
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "A/Nope"}]}]})",
     "/objects/0/components/0/target", "no object at 'A/Nope'"},
    {"AmbiguousPath", kScene,
     R"({"objects": [{"name": "Twin"}, {"name": "Twin"},
                     {"name": "A", "components": [{"type": "Probe", "target": "Twin"}]}]})",
     "/objects/2/components/0/target", "names 2 objects"},
    {"PathToNothingInList", kScene,
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "targets": ["A", "Ghost"]}]}]})",
     "/objects/0/components/0/targets/1", "no object at 'Ghost'"},
    {"ComponentMissingOnTarget", kScene,
     R"({"objects": [{"name": "Plain"}, {"name": "A", "components": [{"type": "Probe", "buddy": "Plain"}]}]})",
     "/objects/1/components/0/buddy", "'Plain' has no Probe"},
    {"ComponentMissingInTemplate", kTemplate,
     R"({"components": [{"type": "Probe", "buddy": "./Lid"}], "children": [{"name": "Lid"}]})", "/components/0/buddy",
     "'Bad/Lid' has no Probe"},

    // Templates.
    {"MissingTemplateInstance", kScene, R"({"objects": [{"template": "Prefabs/Nope"}]})", "/objects/0/template",
     "no template at 'Prefabs/Nope'"},
    {"MissingTemplateInField", kScene,
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "spawn": "Prefabs/Nope"}]}]})",
     "/objects/0/components/0/spawn", "no template at 'Prefabs/Nope'"},
    {"TemplateRootWithName", kTemplate, R"({"name": "Bad"})", "/name", "named after its file"},
    {"MistakeInsideTemplate", kTemplate, R"({"components": [{"type": "Probe", "count": "x"}]})", "/components/0/count",
     "expected a whole number"},
    {"OverrideUnknownField", kScene,
     R"({"objects": [{"template": "Prefabs/Box", "components": [{"type": "Probe", "cuont": 2}]}]})",
     "/objects/0/components/0/cuont", "unknown field 'cuont' of Probe"},
    {"OverrideChildIntoInstance", kScene,
     R"({"objects": [{"template": "Prefabs/Box", "children": [{"name": "Lid", "template": "Prefabs/Box"}]}]})",
     "/objects/0/children/0/template", "exists already"},
    {"OverrideChildBadPath", kScene,
     R"({"objects": [{"template": "Prefabs/Box",
                      "children": [{"name": "Lid", "components": [{"type": "Probe", "target": "./Nope"}]}]}]})",
     "/objects/0/children/0/components/0/target", "no object at './Nope'"},

    // Method bindings.
    {"BindingUnknownMethod", kScene,
     R"({"objects": [{"name": "A", "components": [{"type": "Probe",
         "onClick": {"target": "A", "component": "Probe", "method": "jump"}}]}]})",
     "/objects/0/components/0/onClick/method", "no method or sequence named 'jump'"},
    {"BindingIntForString", kScene,
     R"({"objects": [{"name": "A", "components": [{"type": "Probe",
         "onClick": {"target": "A", "component": "Probe", "method": "say", "arg": 3}}]}]})",
     "/objects/0/components/0/onClick/method", "takes string, not int"},
    {"BindingStringForInt", kScene,
     R"({"objects": [{"name": "A", "components": [{"type": "Probe",
         "onClick": {"target": "A", "component": "Probe", "method": "add", "arg": "two"}}]}]})",
     "/objects/0/components/0/onClick/method", "takes int, not string"},
    {"BindingArgPastIntRange", kScene,
     R"({"objects": [{"name": "A", "components": [{"type": "Probe",
         "onClick": {"target": "A", "component": "Probe", "method": "add", "arg": 3000000000}}]}]})",
     "/objects/0/components/0/onClick/arg", "from -2147483648 to 2147483647"},
    {"BindingUnknownComponent", kScene,
     R"({"objects": [{"name": "A", "components": [{"type": "Probe",
         "onClick": {"target": "A", "component": "Nope", "method": "ping"}}]}]})",
     "/objects/0/components/0/onClick/component", "unknown component type 'Nope'"},
    {"BindingComponentNotOnTarget", kScene,
     R"({"objects": [{"name": "A", "components": [{"type": "Probe",
         "onClick": {"target": "A", "component": "SpecialProbe", "method": "ping"}}]}]})",
     "/objects/0/components/0/onClick/component", "'A' has no SpecialProbe"},
    {"BindingTargetMissing", kScene,
     R"({"objects": [{"name": "A", "components": [{"type": "Probe",
         "onClick": {"target": "Ghost", "component": "Probe", "method": "ping"}}]}]})",
     "/objects/0/components/0/onClick/target", "no object at 'Ghost'"},
    {"BindingUnknownKey", kScene,
     R"({"objects": [{"name": "A", "components": [{"type": "Probe",
         "onClick": {"target": "A", "component": "Probe", "method": "ping", "args": 1}}]}]})",
     "/objects/0/components/0/onClick/args", "unknown key 'args' of a method binding"},
};

// The prefix Broken is used for the syntax cases too; the two do not clash because the suite's
// name is part of the full test name.
INSTANTIATE_TEST_SUITE_P(Broken, ContentSemanticErrorTest, ::testing::ValuesIn(kSemanticCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
