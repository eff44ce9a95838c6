#pragma once
// Sprites by name ("player/run_3"), as content files and animation clips name them. One per
// engine: engine.service<SpriteLibrary>().

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {

class SpriteLibrary {
public:
    /// What resolve() asks for a name the library does not hold: the sprite, or nullptr. It may
    /// add sprites to the library (the art layer loads the atlas of the name: scene_art.h).
    using Fallback = std::function<SpritePtr(std::string_view name)>;

    /// Adds or replaces the sprite under its name.
    void add(SpritePtr sprite);
    /// Takes `sprite` out when it is still the one under its name (one added over it stays);
    /// objects that hold it keep it, and its texture lives as long as they do. Returns whether
    /// it was taken out.
    bool remove(const SpritePtr& sprite);
    /// The sprite, or nullptr.
    SpritePtr find(std::string_view name) const;
    /// The sprite, or on a miss what the fallback gives for the name; nullptr when neither has
    /// it. Sprite fields and animation clips resolve their names through it.
    SpritePtr resolve(std::string_view name);
    /// Replaces the fallback (empty: none). It must stay valid while the library is in use.
    void setFallback(Fallback fallback) { fallback_ = std::move(fallback); }
    std::vector<std::string> names() const;
    std::size_t size() const { return sprites_.size(); }

private:
    std::map<std::string, SpritePtr, std::less<>> sprites_;
    Fallback fallback_;
};

}  // namespace engine
