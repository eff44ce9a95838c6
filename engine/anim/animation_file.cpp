/*
 * Stamps each error with the file name and the place being read, and serves as the CompileContext
 * that shared value decoders ask for. Tokens pushed on the way into a value and popped on the way
 * out form the place an error gets. Questions about a scene yield an error and a failure value, or
 * an empty registry or project.
 */
#include "engine/anim/animation_file.h"

#include <algorithm>
#include <cstdio>

#include "engine/content/json_file.h"
#include "engine/content/project_settings.h"
#include "engine/reflect/registry.h"

namespace engine {

// "%g" keeps six significant digits: the float 0.3 prints as "0.3", 1234567 as "1.23457e+06".
std::string formatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// `errors` may already hold those of other files, so failed() compares against the count found
// here.
AnimationFileContext::AnimationFileContext(std::string file, ContentErrors& errors)
    : file_(std::move(file)), errors_(errors), firstError_(errors.size()) {}

std::string AnimationFileContext::pointer() const {
    std::string p;
    for (const auto& t : pointer_) p += "/" + t;
    return p.empty() ? "/" : p;
}

void AnimationFileContext::refuseUnknownKeys(const nlohmann::json& object,
                                             std::initializer_list<std::string_view> known, std::string_view what) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) != known.end()) continue;
        Scope at(*this, key);
        std::string list;
        for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
        error("unknown key '" + key + "' of " + std::string(what) + " (known: " + list + ")");
    }
}

void AnimationFileContext::error(std::string message) { errors_.push_back({file_, pointer(), std::move(message)}); }
// Escaped on the way in, so pointer() can join the tokens with plain slashes.
void AnimationFileContext::push(std::string_view token) { pointer_.push_back(escapePointerToken(token)); }
void AnimationFileContext::pop() { pointer_.pop_back(); }

int AnimationFileContext::resolveObject(std::string_view path) {
    error("object paths such as '" + std::string(path) + "' are not used in animation files");
    return -1;
}

const TypeInfo* AnimationFileContext::componentOn(int, std::string_view typeName) {
    error("components such as '" + std::string(typeName) + "' are not named in animation files");
    return nullptr;
}

bool AnimationFileContext::hasComponent(int, std::type_index, std::string_view displayName) {
    error("components such as '" + std::string(displayName) + "' are not named in animation files");
    return false;
}

bool AnimationFileContext::templateExists(std::string_view resourcePath) {
    error("templates such as '" + std::string(resourcePath) + "' are not named in animation files");
    return false;
}

// A static, because the caller gets a reference that must outlive the call.
const TypeRegistry& AnimationFileContext::registry() const {
    static const TypeRegistry none;
    return none;
}

const ProjectSettings& AnimationFileContext::project() const {
    static const ProjectSettings none;
    return none;
}

}  // namespace engine
