#pragma once
// What a scene or template names outside its own file, by kind: the sprites of its sprite fields,
// the templates of its template fields, the controllers of its animators. The field codecs report
// them while the file compiles (CompileContext::needs), so the list comes from the content itself
// and cannot fall behind it. The engine hands a scene's needs, with those of every template it
// names, to the layers above before the scene's objects are built: the art layer loads the atlases
// of its sprites then (engine/art/scene_art.h).

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace engine {

/// The kind of a template field's value: a resource path ("Prefabs/Other/HPPoint").
inline constexpr std::string_view kTemplateNeed = "template";

class ResourceNeeds {
public:
    /// Notes that `name` of `kind` is needed ("sprite", "level0/sky"); kinds are the layers' own.
    void add(std::string_view kind, std::string_view name);
    /// Adds everything `other` needs.
    void merge(const ResourceNeeds& other);
    /// The names of one kind, sorted; empty when none is needed.
    const std::set<std::string, std::less<>>& of(std::string_view kind) const;
    bool operator==(const ResourceNeeds&) const = default;

private:
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> byKind_;
};

}  // namespace engine
