/*
 * Keeps one sprite per name in an ordered map. A miss in resolve() goes to the fallback, whose
 * answer is returned but not stored here, so a fallback that wants later lookups to hit has to add
 * the sprite itself.
 */
#include "engine/render/sprite_library.h"

namespace engine {

void SpriteLibrary::add(SpritePtr sprite) {
    if (!sprite) return;
    // The name is read before the pointer is moved from, as std::move is only a cast.
    sprites_[sprite->name] = std::move(sprite);
}

bool SpriteLibrary::remove(const SpritePtr& sprite) {
    if (!sprite) return false;
    auto it = sprites_.find(sprite->name);
    if (it == sprites_.end() || it->second != sprite) return false;
    sprites_.erase(it);
    return true;
}

SpritePtr SpriteLibrary::find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

SpritePtr SpriteLibrary::resolve(std::string_view name) {
    if (SpritePtr s = find(name)) return s;
    // A copy: the fallback may replace itself while it runs.
    const Fallback fallback = fallback_;
    return fallback ? fallback(name) : nullptr;
}

std::vector<std::string> SpriteLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, s] : sprites_) out.push_back(name);
    return out;
}

}  // namespace engine
