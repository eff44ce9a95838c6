// The game executable: plays, runs headless, and checks content (see README).

#include "engine/platform/runner.h"
#include "game/audio/sound_catalogue.h"
#include "game/register.h"

int main(int argc, char** argv) {
    engine::GameSetup setup;
    setup.appName = game::kAppName;
    setup.contentDir = GAME_CONTENT_DIR;
    setup.registerTypes = game::registerComponents;
    setup.soundClip = game::catalogueClipName;
    return engine::runMain(argc, argv, setup);
}
