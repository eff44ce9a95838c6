// The one reader of every content format: each kind of mistake has one wording and is reported at
// the place of the value it is about, and the bounded parser turns any text, however hostile, into
// a value or one error with its line and column.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/json_file.h"
#include "engine/content/json_reader.h"

using engine::ContentErrors;
using engine::JsonReader;
using nlohmann::json;

namespace {

// ---- the shared messages ------------------------------------------------------------------

const json kDoc = json::parse(R"({
    "clip": { "length": 1, "lenght": 2, "a/b": 0 },
    "values": [1, "two", 2147483648, 0, null, 3, "sin", {}],
    "empty": {}
})");

// One row of the table: read runs against a fresh reader and must leave exactly one error, at
// place and with the whole text of message. The place is a JSON pointer into kDoc, led by a
// document label if the row sets one. The name becomes part of the test's name, so it has to be
// unique and made of letters and digits.
struct MessageCase {
    const char* name;
    std::function<void(JsonReader&)> read;
    const char* place;
    const char* message;
};

// GoogleTest finds this overload by the argument's type and prints the case by name; without it
// the parameter would be shown as raw bytes.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

// The index must exist: kDoc is const, and operator[] on a const json does not check its bounds.
const json& value(std::size_t i) { return kDoc["values"][i]; }

// Reads values[i] inside its own place, as every reader does.
template <class Read>
std::function<void(JsonReader&)> atValue(std::size_t i, Read read) {
    // Both captures are copies, because the returned function is kept in the table and runs long
    // after atValue has returned. The two scopes nest, so for i = 1 the reader stands at /values/1
    // during the read, and they are left in reverse order when the lambda ends.
    return [i, read](JsonReader& r) {
        JsonReader::Scope list(r, "values");
        JsonReader::Scope at(r, i);
        read(r, value(i));
    };
}

enum class Wave { Sine, Square, Saw };

const MessageCase kMessageCases[] = {
    {"NumberOfAnotherKind",
     atValue(1,
             [](JsonReader& r, const json& v) {
                 // The target stays uninitialised here and in the rows below: the read has to
                 // fail, and only the error is looked at.
                 double d;
                 r.read(v, d);
             }),
     "/values/1", "expected a number, found the string \"two\""},
    {"BoolOfAnotherKind",
     atValue(4,
             [](JsonReader& r, const json& v) {
                 bool b;
                 r.read(v, b);
             }),
     "/values/4", "expected true or false, found null"},
    {"StringOfAnotherKind",
     atValue(7,
             [](JsonReader& r, const json& v) {
                 std::string s;
                 r.read(v, s);
             }),
     "/values/7", "expected a string, found an object"},
    {"IntPastItsRange",
     atValue(2,
             [](JsonReader& r, const json& v) {
                 // 2147483648 is one more than the largest 32-bit int, so the value is a whole
                 // number and only its range is wrong.
                 int i;
                 r.read(v, i);
             }),
     "/values/2", "expected a whole number from -2147483648 to 2147483647, found the number 2147483648"},
    {"WholeBelowItsRange",
     atValue(3,
             [](JsonReader& r, const json& v) {
                 long long n;
                 // The bounds passed here appear in the message, and 0 lies just below the lower
                 // one.
                 r.readWhole(v, 1, 1000, n);
             }),
     "/values/3", "expected a whole number from 1 to 1000, found the number 0"},
    {"WholeOfItsOwnName",
     atValue(1,
             [](JsonReader& r, const json& v) {
                 long long n;
                 // The last argument replaces the default wording with its range, so the message
                 // says "a whole number of Hz" and not "from 0 to 9".
                 r.readWhole(v, 0, 9, n, "a whole number of Hz");
             }),
     "/values/1", "expected a whole number of Hz, found the string \"two\""},
    {"ListOfAnotherKind",
     [](JsonReader& r) {
         JsonReader::Scope at(r, "clip");
         // The object is refused as a whole at /clip, before there is any element to visit, so the
         // callback has nothing to do.
         r.eachElement(kDoc["clip"], "a list of tracks", [](std::size_t, const json&) {});
     },
     "/clip", "expected a list of tracks, found an object"},
    {"ElementOfAList",
     [](JsonReader& r) {
         JsonReader::Scope at(r, "values");
         // The callback opens no scope for the index, yet the error is expected at /values/1:
         // eachElement itself enters the place of each element.
         r.eachElement(kDoc["values"], "a list", [&](std::size_t i, const json& v) {
             double d;
             // Stops after the first bad element. Reading on would add errors for null, "sin" and
             // {}, and the case allows just one.
             if (i < 2) r.read(v, d);
         });
     },
     "/values/1", "expected a number, found the string \"two\""},
    {"UnknownKey",
     [](JsonReader& r) {
         JsonReader::Scope at(r, "clip");
         // "a/b" is listed so that 'lenght' is the only stranger, while "loop" is known but
         // absent, which is no error. The error stands at the key itself, and the message lists
         // the known keys in the order given here.
         r.refuseUnknownKeys(kDoc["clip"], {"length", "loop", "a/b"}, "a clip");
     },
     "/clip/lenght", "unknown key 'lenght' of a clip (known: length, loop, a/b)"},
    {"UnknownKeyWithASlash",
     [](JsonReader& r) {
         JsonReader::Scope at(r, "clip");
         // A slash inside a key is written ~1 in a JSON pointer, otherwise /clip/a/b would read as
         // two steps. The message keeps the key as it is in the file.
         r.refuseUnknownKeys(kDoc["clip"], {"length", "lenght"}, "a clip");
     },
     "/clip/a~1b", "unknown key 'a/b' of a clip (known: length, lenght)"},
    {"MissingKey",
     [](JsonReader& r) {
         JsonReader::Scope at(r, "empty");
         // A missing key has no place of its own, so the error is put at the object that lacks it.
         // The last argument is a hint that ends up in brackets after the key.
         r.required(
             kDoc["empty"], "length", [](const json&) {}, "seconds");
     },
     "/empty", "missing key 'length' (seconds)"},
    {"MissingKeyAtTheTop", [](JsonReader& r) { r.required(kDoc, "sounds", [](const json&) {}); }, "",
     "missing key 'sounds'"},
    {"UnknownName",
     atValue(6,
             [](JsonReader& r, const json& v) {
                 Wave w;
                 // Names must match in full: 'sin' is a beginning of "sine" and is still unknown.
                 r.readChoice(v, "wave", {{"sine", Wave::Sine}, {"square", Wave::Square}, {"saw", Wave::Saw}}, w);
             }),
     "/values/6", "unknown wave 'sin' (known: sine, square, saw)"},
    {"NameOfAnotherKind",
     atValue(5,
             [](JsonReader& r, const json& v) {
                 Wave w;
                 // A value that is no string gets the choices as the expected kind, joined with
                 // "or", instead of the "unknown wave" wording.
                 r.readChoice(v, "wave", {{"sine", Wave::Sine}, {"square", Wave::Square}, {"saw", Wave::Saw}}, w);
             }),
     "/values/5", "expected one of sine, square or saw, found the number 3"},
    {"InALineOfTheFile",
     [](JsonReader& r) {
         r.setDocument("line 4");
         JsonReader::Scope at(r, "clip");
         JsonReader::Scope in(r, "length");
         std::string s;
         r.read(kDoc["clip"]["length"], s);
     },
     "line 4, /clip/length", "expected a string, found the number 1"},
    {"AWholeLineOfTheFile",
     [](JsonReader& r) {
         // With no scope open the pointer is empty, and the place is the label alone, without a
         // trailing comma.
         r.setDocument("line 4");
         r.isList(kDoc, "a list of events");
     },
     "line 4", "expected a list of events, found an object"},
};

class SharedMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(SharedMessageTest, OneWordingAtThePlaceOfTheValue) {
    const MessageCase& c = GetParam();
    ContentErrors errors;
    JsonReader reader("content/some/file.json", errors);
    c.read(reader);
    // Has to stop the test on failure, since the lines below index errors[0].
    ASSERT_EQ(errors.size(), 1u) << engine::toString(errors);
    EXPECT_TRUE(reader.failed());
    EXPECT_EQ(errors[0].file, "content/some/file.json");
    EXPECT_EQ(errors[0].place, c.place);
    EXPECT_EQ(errors[0].message, c.message);
    // Holds for the rows that call setDocument too: the label is part of an error's place but not
    // of pointer().
    EXPECT_EQ(reader.pointer(), "") << "every scope is left as it was entered";
}

INSTANTIATE_TEST_SUITE_P(Kinds, SharedMessageTest, ::testing::ValuesIn(kMessageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every target starts with a value other than the one in the document, so a read that returned
// true without storing anything would be caught below.
TEST(JsonReader, ReadsGoodValuesWithoutAWord) {
    ContentErrors errors;
    JsonReader r("f.json", errors);
    const json doc = json::parse(R"({ "n": 2.5, "i": -7, "b": true, "s": "x", "w": "saw" })");
    double n = 0;
    int i = 0;
    bool b = false;
    std::string s;
    Wave w = Wave::Sine;
    EXPECT_TRUE(r.read(doc["n"], n) && r.read(doc["i"], i) && r.read(doc["b"], b) && r.read(doc["s"], s));
    EXPECT_TRUE(r.readChoice(doc["w"], "wave", {{"sine", Wave::Sine}, {"saw", Wave::Saw}}, w));
    EXPECT_TRUE(r.refuseUnknownKeys(doc, {"n", "i", "b", "s", "w"}, "a test"));
    EXPECT_EQ(n, 2.5);
    EXPECT_EQ(i, -7);
    EXPECT_TRUE(b);
    EXPECT_EQ(s, "x");
    EXPECT_EQ(w, Wave::Saw);
    EXPECT_TRUE(errors.empty()) << engine::toString(errors);
    EXPECT_FALSE(r.failed());
}

// ---- the bounded parser -------------------------------------------------------------------

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// One text for the parser. An empty place marks a text that must parse, and its message is then
// not looked at. The form says whether comments are allowed and which number the first line has;
// {} takes the defaults.
struct TextCase {
    const char* name;
    std::string text;
    engine::JsonTextForm form;
    const char* place;    ///< Empty: the text parses.
    const char* message;  ///< A part of the message.
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

const TextCase kTextCases[] = {
    {"SyntaxError", "{\n  \"a\": 1,\n  ]\n}", {}, "line 3, column 3", "syntax error"},
    {"NumberTooLargeForADouble",
     "{\n  \"length\": 1e400\n}",
     {},
     "line 2, column 13",
     "number overflow parsing '1e400'"},
    {"NegativeNumberTooLarge", "[0, -1e999]", {}, "line 1, column 5", "number overflow"},
    {"AsDeepAsAllowed", nested(engine::kMaxJsonDepth), {}, "", ""},
    {"OneLevelTooDeep", nested(engine::kMaxJsonDepth + 1), {}, "line 1, column 257", "nested deeper than 256 levels"},
    {"HundredThousandLevels",
     "{ \"held\": " + nested(100000) + " }",
     {},
     "line 1, column 266",
     "nested deeper than 256 levels"},
    {"DeepObjects",
     [] {
         std::string s;
         // Each level takes five characters, so the 257th brace, the first one too deep, stands at
         // column 256 * 5 + 1 = 1281.
         for (int i = 0; i < 300; ++i) s += "{\"a\":";
         return s + "0" + std::string(300, '}');
     }(),
     {},
     "line 1, column 1281",
     "nested deeper than 256 levels"},
    {"BracketsInStringsDoNotCount", "[\"" + std::string(300, '[') + "\\\"" + std::string(300, '{') + "\"]", {}, "", ""},
    {"BracketsInCommentsDoNotCount",
     "// " + std::string(300, '[') + "\n/* " + std::string(300, '{') + " */\n" + nested(engine::kMaxJsonDepth + 1),
     {},
     "line 3, column 257",
     "nested deeper than 256 levels"},
    {"ALineOfAFileWithoutComments",
     "  {\"frame\": 3,,}",
     {.comments = false, .firstLine = 7},
     "line 7, column 15",
     "syntax error"},
    {"ACommentWhereNoneIsAllowed", "{\"a\": 1} // note", {.comments = false}, "line 1, column 10", "syntax error"},
};

class BoundedParserTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(BoundedParserTest, GivesAValueOrOneErrorWithLineAndColumn) {
    const TextCase& c = GetParam();
    ContentErrors errors;
    json out;
    const bool parsed = engine::parseJson(c.text, "f.json", out, errors, c.form);
    // Compares the text and not the pointer, because place is a plain C string.
    if (std::string_view(c.place).empty()) {
        EXPECT_TRUE(parsed);
        EXPECT_TRUE(errors.empty()) << engine::toString(errors);
        // A text that parses leaves no error, so the checks on errors[0] below must not be
        // reached.
        return;
    }
    EXPECT_FALSE(parsed);
    EXPECT_TRUE(out.is_null()) << "nothing half-built is left behind";
    ASSERT_EQ(errors.size(), 1u) << engine::toString(errors);
    EXPECT_EQ(errors[0].file, "f.json");
    EXPECT_EQ(errors[0].place, c.place) << errors[0].message;
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
    // The exception texts of nlohmann::json begin with this prefix.
    EXPECT_EQ(errors[0].message.find("[json.exception"), std::string::npos) << "the library's own id is left out";
}

INSTANTIATE_TEST_SUITE_P(Texts, BoundedParserTest, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The trailing comment is accepted because the default form allows comments. The expected value is
// parsed by the library directly, from the same text without the comment.
TEST(BoundedParser, KeepsWhatTheParserReads) {
    ContentErrors errors;
    json out;
    ASSERT_TRUE(engine::parseJson(R"({ "a": [1, 2.5, "x", null, true, { "b": -3 }], "a2": {} } // done)", "f.json", out,
                                  errors));
    EXPECT_EQ(out, json::parse(R"({ "a": [1, 2.5, "x", null, true, { "b": -3 }], "a2": {} })"));
    // Equality of json numbers ignores how they are stored, so 1 and 1.0 compare equal and the
    // comparison above would miss a changed kind. The library keeps 1 as unsigned and -3 as a
    // signed integer.
    EXPECT_TRUE(out["a"][0].is_number_unsigned());
    EXPECT_TRUE(out["a"][5]["b"].is_number_integer());
}

}  // namespace
