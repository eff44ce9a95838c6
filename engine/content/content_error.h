#pragma once
// A mistake found in a content file, with the file and the place in it.

#include <string>
#include <vector>

namespace engine {

struct ContentError {
    std::string file;     ///< As given to the loader, e.g. ".../content/scenes/0.json".
    std::string place;    ///< "line 12, column 5" or a JSON pointer such as "/objects/3/components/0".
    std::string message;  ///< What is wrong, e.g. "unknown field 'moveSped' of PlayerMovement".

    /// "FILE: PLACE: MESSAGE", the form every tool prints.
    std::string toString() const;
};

using ContentErrors = std::vector<ContentError>;

/// All errors, one per line.
std::string toString(const ContentErrors& errors);

/// Keeps the first of errors that read the same: a file reached from many others (a template, a
/// clip) is reported once.
void dropRepeats(ContentErrors& errors);

}  // namespace engine
