#pragma once
// Clips and controllers by path, each read and checked once and then shared by every animator
// that uses it. One per engine: engine.service<AnimationLibrary>().
//
//   "Player/Run"     content/animations/Player/Run.clip.json
//   "Player/Player"  content/animations/Player/Player.controller.json
//
// Paths resolve only inside the content folder: "..", absolute paths and links that lead out
// are refused, like resource paths.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/content/content_error.h"

namespace engine {

class Engine;
class SpriteLibrary;
class TypeRegistry;

class AnimationLibrary {
public:
    static constexpr std::string_view kFolder = "animations";
    static constexpr std::string_view kClipExtension = ".clip.json";
    static constexpr std::string_view kControllerExtension = ".controller.json";

    /// Reads from the engine's content folder.
    explicit AnimationLibrary(Engine& engine);
    /// Reads from `contentDir` (the folder that holds project.json).
    explicit AnimationLibrary(std::filesystem::path contentDir);

    /// The clip at `path`, or nullptr with the reasons appended to `errors`. Kept after the first call.
    std::shared_ptr<const AnimationClip> clip(std::string_view path, ContentErrors& errors);
    /// The controller at `path` with its clips, or nullptr with the reasons. Kept after the first call.
    std::shared_ptr<const AnimatorController> controller(std::string_view path, ContentErrors& errors);

    /// The file `path` names below `contentDir`/animations with `extension` (whether or not it
    /// exists), or nothing with the reason in `why`.
    static std::optional<std::filesystem::path> fileFor(const std::filesystem::path& contentDir, std::string_view path,
                                                        std::string_view extension, std::string* why = nullptr);

    /// Paths of every clip and every controller file, sorted.
    std::vector<std::string> clipPaths() const;
    std::vector<std::string> controllerPaths() const;
    /// Files in the animations folder that are neither clips nor controllers.
    std::vector<std::filesystem::path> strayFiles() const;

    const std::filesystem::path& contentDir() const { return contentDir_; }
    /// Forgets what was read, so that edits on disk are read again. Animators keep what they hold.
    void clearCache();

private:
    template <class T>
    struct Entry {
        std::shared_ptr<const T> value;
        ContentErrors errors;  ///< Kept so a failed file reports the same errors every time.
    };

    /// The value read from `file` for `path`, from the cache or parsed now and kept.
    template <class T, class Parse>
    static std::shared_ptr<const T> cached(std::map<std::string, Entry<T>, std::less<>>& cache, std::string_view path,
                                           const std::optional<std::filesystem::path>& file, std::string& why,
                                           ContentErrors& errors, const Parse& parse);
    std::shared_ptr<const AnimationClip> loadClip(std::string_view path, std::string& why, ContentErrors& errors);
    std::vector<std::string> pathsWith(std::string_view extension) const;

    std::filesystem::path contentDir_;
    std::map<std::string, Entry<AnimationClip>, std::less<>> clips_;
    std::map<std::string, Entry<AnimatorController>, std::less<>> controllers_;
};

/// What checkAnimations may compare names against; each is optional.
struct AnimationCheckOptions {
    const TypeRegistry* registry = nullptr;  ///< Event methods must be a method or sequence of some type.
    const SpriteLibrary* sprites = nullptr;  ///< Sprite keys must name sprites it holds.
    /// Sprite keys must be names it accepts (the names the art definitions produce, before any
    /// sprite is drawn); checked besides `sprites` when both are given.
    std::function<bool(std::string_view name)> spriteKnown = {};
};

/// Reads and checks every clip and controller under `contentDir`/animations, and reports files
/// there that are neither. Every error once, with the file and the place.
ContentErrors checkAnimations(const std::filesystem::path& contentDir, const AnimationCheckOptions& options = {});

}  // namespace engine
