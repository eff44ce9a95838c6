// check-content [CONTENT_DIR]: compiles every scene and template of the game's content and
// prints each error with its file and place. Exit code 1 when there is any.

#include "engine/platform/runner.h"
#include "game/register.h"

int main(int argc, char** argv) {
    engine::RunOptions options;
    options.checkContent = true;
    options.contentDir = argc > 1 ? argv[1] : GAME_CONTENT_DIR;
    engine::GameSetup setup;
    setup.appName = game::kAppName;
    setup.registerTypes = game::registerComponents;
    return engine::runGame(options, setup);
}
