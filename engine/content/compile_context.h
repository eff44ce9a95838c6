#pragma once
// What a field codec may ask while it checks a value from a content file: where it is (for
// errors, through the JsonReader it is), and what object paths, component types and templates
// exist.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/content/json_reader.h"

namespace engine {

class TypeRegistry;
struct ProjectSettings;
struct TypeInfo;

/// error(), push(), pop() and Scope come from the reader: errors name the file and the JSON
/// pointer of the value being compiled.
class CompileContext : public JsonReader {
public:
    CompileContext(std::string file, ContentErrors& errors) : JsonReader(std::move(file), errors) {}
    virtual ~CompileContext() = default;

    /// The node index of the object at `path` in the file's tree, or -1 (after reporting why).
    /// "./Child" starts at the object that carries the field; other paths start at the file's
    /// roots (a scene) or at the template's root (a template).
    virtual int resolveObject(std::string_view path) = 0;
    /// The registered type of the component of type `typeName` (or deriving from it) on node
    /// `node`, or nullptr (after reporting why).
    virtual const TypeInfo* componentOn(int node, std::string_view typeName) = 0;
    /// Same, by C++ type; `displayName` is used in the message.
    virtual bool hasComponent(int node, std::type_index type, std::string_view displayName) = 0;
    /// Whether a template exists at `resourcePath` (reports an error when not).
    virtual bool templateExists(std::string_view resourcePath) = 0;
    /// Notes that the file's value names `name` of `kind` outside the file (a sprite, a template,
    /// a controller: resource_needs.h), so that a scene's load can bring it first. Contexts that
    /// build nothing to load ignore it.
    virtual void needs(std::string_view /*kind*/, std::string_view /*name*/) {}

    virtual const TypeRegistry& registry() const = 0;
    /// The project file: tags, layers and sorting layers to check names against.
    virtual const ProjectSettings& project() const = 0;
    /// The content folder of the file, for values that name other files in it (animation
    /// controllers); empty when the file is compiled outside a content folder.
    virtual std::filesystem::path contentRoot() const { return {}; }

    using JsonReader::Scope;
};

}  // namespace engine
