#pragma once
// The one reader of parsed content files (scenes, templates, animations, sounds, art, replays,
// the project file): it knows the file and the place in it, reports each kind of mistake in one
// wording, and walks members and elements keeping the place up to date.
//
// The wordings, each at the place of the value it is about:
//     expected a number, found the string "x"
//     expected a whole number from 1 to 1000, found the number 0
//     unknown key 'lenght' of a clip (known: length, loop, tracks, events)
//     missing key 'length' (seconds)                        (at the object that lacks it)
//     unknown wave 'sin' (known: sine, square, saw)
// A place is a JSON pointer ("/objects/3/components/0/moveSpeed", "" for the whole document),
// after the document's own place in files of several documents ("line 4, /held/0").

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"

namespace engine {

/// A number as people write it in files and messages ("0.3", not "0.30000001192092896").
std::string formatNumber(double value);

/// What a value is, for messages: "null", "true", "the number 5", "the string \"x\"", "a list of
/// 3", "an object".
std::string describeJson(const nlohmann::json& value);

/// "a, b, c": names for the "(known: ...)" of a message.
std::string joinNames(std::span<const std::string_view> names);

class JsonReader {
public:
    /// A place as a list of escaped JSON pointer tokens.
    using Path = std::vector<std::string>;

    /// Errors go to `errors` under the name `file`; `errors` must outlive the reader.
    JsonReader(std::string file, ContentErrors& errors);

    const std::string& file() const { return file_; }
    ContentErrors& errors() const { return errors_; }
    /// True when an error was reported since the reader was made.
    bool failed() const { return errors_.size() > firstError_; }
    /// Errors reported since the reader was made.
    std::size_t errorCount() const { return errors_.size() - firstError_; }

    /// The current JSON pointer: "/tracks/0/keys/2", "" at the top.
    std::string pointer() const;
    /// Where errors are reported now: the document's place, then the pointer.
    std::string place() const;
    /// The place of the document being read within its file ("line 4" of a replay); empty for a
    /// file that is one document.
    void setDocument(std::string where) { document_ = std::move(where); }

    /// Enters a member or an element of the current value.
    void push(std::string_view token);
    void push(std::size_t index);
    void pop();
    /// The current place, to come back to it later (a second pass over a file).
    const Path& path() const { return path_; }
    void setPath(Path path) { path_ = std::move(path); }

    /// Enters a member or an element for as long as it lives.
    class Scope {
    public:
        Scope(JsonReader& reader, std::string_view token) : reader_(reader) { reader_.push(token); }
        Scope(JsonReader& reader, std::size_t index) : reader_(reader) { reader_.push(index); }
        ~Scope() { reader_.pop(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        JsonReader& reader_;
    };

    // ---- mistakes, one wording for each kind ------------------------------------------------

    /// Any mistake, in its own words, at the current place.
    void error(std::string message);
    /// "expected WHAT, found DESCRIPTION".
    void expected(std::string_view what, const nlohmann::json& found);
    /// "missing key 'KEY'", or "missing key 'KEY' (HINT)", at the object that lacks it.
    void missingKey(std::string_view key, std::string_view hint = {});
    /// "unknown key 'KEY' of WHAT (known: ...)", at the current place (the key's, when pushed).
    void unknownKey(std::string_view key, std::span<const std::string_view> known, std::string_view what);
    /// "unknown KIND 'NAME' (known: ...)": a name outside a fixed set.
    void unknownName(std::string_view kind, std::string_view name, std::span<const std::string_view> known);

    /// Reports each key of `object` outside `known` at its own place; true when there is none.
    bool refuseUnknownKeys(const nlohmann::json& object, std::span<const std::string_view> known,
                           std::string_view what);
    bool refuseUnknownKeys(const nlohmann::json& object, std::initializer_list<std::string_view> known,
                           std::string_view what) {
        return refuseUnknownKeys(object, std::span<const std::string_view>(known.begin(), known.size()), what);
    }

    // ---- walking -----------------------------------------------------------------------------

    /// Whether `value` is an object; reports "expected WHAT" when not.
    bool isObject(const nlohmann::json& value, std::string_view what = "an object");
    /// Whether `value` is a list; reports "expected WHAT" when not.
    bool isList(const nlohmann::json& value, std::string_view what = "a list");

    /// Calls `read(value)` inside the member's place when `object` has `key`; returns whether it has.
    template <class Read>
    bool member(const nlohmann::json& object, std::string_view key, Read&& read) {
        const auto it = object.find(key);
        if (it == object.end()) return false;
        Scope at(*this, key);
        read(*it);
        return true;
    }
    /// As member(), but a missing key is reported (with `hint`, see missingKey).
    template <class Read>
    bool required(const nlohmann::json& object, std::string_view key, Read&& read, std::string_view hint = {}) {
        if (member(object, key, std::forward<Read>(read))) return true;
        missingKey(key, hint);
        return false;
    }

    /// Calls `read(index, element)` inside each element's place. False (after reporting
    /// "expected WHAT") when `list` is not a list.
    template <class Read>
    bool eachElement(const nlohmann::json& list, std::string_view what, Read&& read) {
        if (!isList(list, what)) return false;
        for (std::size_t i = 0; i < list.size(); ++i) {
            Scope at(*this, i);
            read(i, list[i]);
        }
        return true;
    }
    /// Calls `read(key, value)` inside each member's place, in the object's order. False (after
    /// reporting "expected WHAT") when `object` is not an object.
    template <class Read>
    bool eachMember(const nlohmann::json& object, std::string_view what, Read&& read) {
        if (!isObject(object, what)) return false;
        for (const auto& item : object.items()) {
            Scope at(*this, item.key());
            read(item.key(), item.value());
        }
        return true;
    }

    // ---- typed values: each returns false after reporting what was expected --------------------

    bool read(const nlohmann::json& value, bool& out);
    bool read(const nlohmann::json& value, std::string& out);
    bool read(const nlohmann::json& value, double& out);
    bool read(const nlohmann::json& value, float& out);
    /// A whole number in the int range; anything past it is refused, never wrapped.
    bool read(const nlohmann::json& value, int& out);
    /// A whole number from `lo` to `hi`; `what` names it in the message ("a whole number of Hz").
    bool readWhole(const nlohmann::json& value, long long lo, long long hi, long long& out,
                   std::string_view what = "a whole number");

    /// One of a fixed set of names: "expected a KIND (a, b or c)" for another kind of value,
    /// "unknown KIND 'x' (known: ...)" for another name.
    template <class E>
    bool readChoice(const nlohmann::json& value, std::string_view kind,
                    std::initializer_list<std::pair<std::string_view, E>> choices, E& out) {
        std::vector<std::string_view> names;
        for (const auto& [name, e] : choices) {
            if (value.is_string() && value.get_ref<const std::string&>() == name) {
                out = e;
                return true;
            }
            names.push_back(name);
        }
        choiceMistake(value, kind, names);
        return false;
    }
    /// The report of readChoice, for readers that match names themselves.
    void choiceMistake(const nlohmann::json& value, std::string_view kind, std::span<const std::string_view> known);

private:
    std::string file_;
    ContentErrors& errors_;
    std::size_t firstError_;
    std::string document_;
    Path path_;
};

}  // namespace engine
