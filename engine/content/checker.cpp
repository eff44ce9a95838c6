/*
 * Loads the project settings, then compiles the listed scenes and the templates through one
 * library, gathering their errors in a single summary. A failed project load ends the check at
 * once.
 */
#include "engine/content/checker.h"

#include <algorithm>

#include "engine/content/content_library.h"

namespace engine {

CheckSummary checkContent(ContentLibrary& library) {
    CheckSummary s;
    // Results cached before an edit on disk would otherwise be reported again.
    library.clearCache();
    if (!library.loadProject(s.errors)) return s;

    const auto& listed = library.project().scenes;
    for (const auto& name : listed) {
        library.scene(name, s.errors);
        ++s.scenes;
    }
    for (const auto& file : library.sceneFiles()) {
        if (std::find(listed.begin(), listed.end(), file) == listed.end())
            s.errors.push_back({(library.root() / "scenes" / (file + ".json")).string(), "",
                                "this scene is not in the scene list of project.json"});
    }
    for (const auto& path : library.templatePaths()) {
        library.getTemplate(path, s.errors);
        ++s.templates;
    }
    // A template with errors is reached again from every file that uses it; report it once.
    dropRepeats(s.errors);
    return s;
}

}  // namespace engine
