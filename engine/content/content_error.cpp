#include "engine/content/content_error.h"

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

}  // namespace engine
