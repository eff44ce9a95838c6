// The game's own content passes the checker: every scene of the build order and every template
// compiles against the game's components, and the animations, sounds and physics settings check.

#include <gtest/gtest.h>

#include "engine/platform/content_check.h"
#include "engine/content/content_library.h"
#include "engine/platform/engine_types.h"
#include "engine/reflect/registry.h"
#include "game/register.h"

TEST(GameContent, EveryFilePassesTheChecker) {
    engine::TypeRegistry registry;
    engine::registerEngineTypes(registry);
    game::registerComponents(registry);
    engine::ContentLibrary library(GAME_CONTENT_DIR, registry);
    const engine::CheckSummary s = engine::checkAllContent(library);
    EXPECT_TRUE(s.errors.empty()) << engine::toString(s.errors);
    EXPECT_EQ(s.scenes, 7);
}

TEST(GameContent, SceneOrderPutsTheMenuFirstAndLevelsByNumber) {
    engine::TypeRegistry registry;
    engine::ContentLibrary library(GAME_CONTENT_DIR, registry);
    engine::ContentErrors errors;
    ASSERT_TRUE(library.loadProject(errors)) << engine::toString(errors);
    const std::vector<std::string> expected{"Menu", "0", "1", "2", "3", "4", "5"};
    EXPECT_EQ(library.project().scenes, expected);
}
