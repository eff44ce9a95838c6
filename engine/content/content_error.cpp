/*
 * Formats content errors as text and treats errors with equal text as repeats.
 */
#include "engine/content/content_error.h"

#include <set>

namespace engine {

std::string ContentError::toString() const {
    std::string s = file;
    if (!place.empty()) s += ": " + place;
    return s + ": " + message;
}

std::string toString(const ContentErrors& errors) {
    std::string out;
    for (const auto& e : errors) out += e.toString() + "\n";
    return out;
}

void dropRepeats(ContentErrors& errors) {
    std::set<std::string> seen;
    // insert() reports false for text already seen, so later copies go and the order stays.
    std::erase_if(errors, [&](const ContentError& e) { return !seen.insert(e.toString()).second; });
}

}  // namespace engine
