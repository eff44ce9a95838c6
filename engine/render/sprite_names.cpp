/*
 * Keeps the check in an atomic pointer, loaded once per call so that the null test and the call
 * use the same function.
 */
#include "engine/render/sprite_names.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<SpriteNameCheck> installed{nullptr};
}  // namespace

void setSpriteNameCheck(SpriteNameCheck check) { installed.store(check); }

std::optional<std::string> checkSpriteName(const std::filesystem::path& contentRoot, std::string_view name) {
    const SpriteNameCheck check = installed.load();
    if (!check || contentRoot.empty()) return std::nullopt;
    return check(contentRoot, name);
}

}  // namespace engine
