// Fills the art and sound caches of a settings folder, so that the web build can ship them with
// its content: a phone then reads every atlas and clip instead of drawing and synthesizing them on
// each visit. Native only (the web build runs it on the build machine).
//
//   web-fill-caches CONTENT-DIR SETTINGS-DIR

#include <cstdio>

#include "engine/art/art_library.h"
#include "engine/audio/clip_library.h"
#include "engine/core/engine.h"
#include "engine/platform/engine_types.h"
#include "game/register.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CONTENT-DIR SETTINGS-DIR\n", argc > 0 ? argv[0] : "web-fill-caches");
        return 2;
    }
    engine::EngineConfig config;
    config.contentDir = argv[1];
    config.settingsDir = argv[2];
    config.appName = game::kAppName;
    engine::Engine engine(config, engine::withEngineTypes(game::registerComponents));
    engine::ContentErrors errors;
    const bool art = engine::loadArt(engine, errors);
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.toString().c_str());
    engine::ClipLibrary& clips = engine.service<engine::ClipLibrary>();
    // A quarter of the download; the page decodes them as it loads each one.
    clips.storeCacheAs(engine::ClipEncoding::ImaAdpcm);
    const std::size_t built = clips.buildAll();
    for (const auto& e : clips.errors()) std::fprintf(stderr, "%s\n", e.toString().c_str());
    std::printf("caches in %s: art %s, %zu clips built\n", argv[2], art ? "ready" : "FAILED", built);
    return art && clips.errors().empty() ? 0 : 1;
}
