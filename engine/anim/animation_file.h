#pragma once
// Reading one animation file (a clip or a controller): errors carry the file and the JSON pointer
// of the place, and the value decoders of scene files (vectors, colours, event arguments) are
// reused through the CompileContext they expect.

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/compile_context.h"
#include "engine/content/content_error.h"

namespace engine {

/// A number as people write it in files and messages ("0.3", not "0.30000001192092896").
std::string formatNumber(double value);

class AnimationFileContext final : public CompileContext {
public:
    /// Errors go to `errors` under the name `file`; both must outlive the context.
    AnimationFileContext(std::string file, ContentErrors& errors);

    const std::string& file() const { return file_; }
    ContentErrors& errors() { return errors_; }
    /// True when an error was reported since the context was made.
    bool failed() const { return errors_.size() > firstError_; }
    /// The current place, "/tracks/0/keys/2" ("/" at the top).
    std::string pointer() const;

    /// Reports every key of `object` that is not in `known`, at the key's place.
    void refuseUnknownKeys(const nlohmann::json& object, std::initializer_list<std::string_view> known,
                           std::string_view what);

    // CompileContext. Animation files name no objects, components or templates of a scene.
    void error(std::string message) override;
    void push(std::string_view token) override;
    void pop() override;
    int resolveObject(std::string_view path) override;
    const TypeInfo* componentOn(int node, std::string_view typeName) override;
    bool hasComponent(int node, std::type_index type, std::string_view displayName) override;
    bool templateExists(std::string_view resourcePath) override;
    const TypeRegistry& registry() const override;
    const ProjectSettings& project() const override;

private:
    std::string file_;
    ContentErrors& errors_;
    std::size_t firstError_;
    std::vector<std::string> pointer_;
};

}  // namespace engine
