#include "engine/platform/content_check.h"

#include "engine/anim/animation_library.h"
#include "engine/anim/event_check.h"
#include "engine/art/art_names.h"
#include "engine/audio/clip_library.h"
#include "engine/content/content_library.h"
#include "engine/physics/physics_settings.h"

namespace engine {

CheckSummary checkAllContent(ContentLibrary& library) {
    CheckSummary s = checkContent(library);
    if (library.project().scenes.empty()) return s;  // the project file itself failed; said already
    PhysicsSettings::read(library.project(), (library.root() / "project.json").string(), s.errors);
    // Events are checked against the objects that play them (checkAnimationEvents), not only
    // against every registered type.
    AnimationCheckOptions anim;
    // Sprites come from the art definitions; a content folder without them names none to check.
    if (auto art = art::artNamesFor(library.root()))
        anim.spriteKnown = [art](std::string_view name) { return art->accepts(name); };
    for (auto& e : art::checkArt(library.root())) s.errors.push_back(std::move(e));
    for (auto& e : checkAnimations(library.root(), anim)) s.errors.push_back(std::move(e));
    for (auto& e : checkAnimationEvents(library)) s.errors.push_back(std::move(e));
    for (auto& e : checkSoundDefinitions(library.root())) s.errors.push_back(std::move(e));
    return s;
}

}  // namespace engine
