#include "engine/render/sprite_library.h"

namespace engine {

void SpriteLibrary::add(SpritePtr sprite) {
    if (!sprite) return;
    sprites_[sprite->name] = std::move(sprite);
}

SpritePtr SpriteLibrary::find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, s] : sprites_) out.push_back(name);
    return out;
}

}  // namespace engine
