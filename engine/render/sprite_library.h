#pragma once
// Sprites by name ("player/run_3"), as content files and animation clips name them. One per
// engine: engine.service<SpriteLibrary>().

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {

class SpriteLibrary {
public:
    /// Adds or replaces the sprite under its name.
    void add(SpritePtr sprite);
    /// The sprite, or nullptr.
    SpritePtr find(std::string_view name) const;
    std::vector<std::string> names() const;
    std::size_t size() const { return sprites_.size(); }

private:
    std::map<std::string, SpritePtr, std::less<>> sprites_;
};

}  // namespace engine
