// The scene and template compiler on hostile files: the bytes are a scene file and also a
// template file, compiled against the real registry of the engine's and the game's component
// types and the real content folder, so that template instances, references, tags, layers,
// sprites and every component's fields are checked as the game checks them at load.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/blueprint_compiler.h"
#include "engine/content/content_library.h"
#include "engine/content/json_file.h"
#include "engine/platform/engine_types.h"
#include "engine/reflect/registry.h"
#include "game/register.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Made once: registering every type and reading the project file are the game's start, not the
// file under test. The library keeps the real templates it compiles between runs, as a game does.
struct Content {
    engine::TypeRegistry registry;
    std::unique_ptr<engine::ContentLibrary> library;

    Content() {
        engine::withEngineTypes(game::registerComponents)(registry);
        library = std::make_unique<engine::ContentLibrary>(fuzz::contentDir(), registry);
        engine::ContentErrors errors;
        fuzz::require(library->loadProject(errors), "the checkout's project file loads");
    }
};

Content* content = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    content = new Content();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::ContentErrors errors;
    nlohmann::json root;
    const std::string file = (fuzz::contentDir() / "scenes" / "Fuzz.json").string();
    if (!engine::parseJson(fuzz::text(data, size), file, root, errors)) {
        fuzz::requireReported(false, errors);
        return 0;
    }
    {
        engine::ContentErrors sceneErrors;
        engine::BlueprintCompiler compiler(*content->library, file, sceneErrors);
        fuzz::requireReported(compiler.compileScene(root) != nullptr, sceneErrors);
    }
    {
        engine::ContentErrors templateErrors;
        const std::string templateFile = (fuzz::contentDir() / "resources" / "Fuzz" / "Fuzz.json").string();
        engine::BlueprintCompiler compiler(*content->library, templateFile, templateErrors);
        fuzz::requireReported(compiler.compileTemplate(root, "Fuzz") != nullptr, templateErrors);
    }
    return 0;
}
