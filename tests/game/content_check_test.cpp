// The game's own content passes the checker: every scene of the build order and every template
// compiles against the game's components, and the animations, sounds and physics settings check.
// The checker knows the game's own names too: the sounds, strikes and lunges of animation events.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/content_library.h"
#include "engine/platform/content_check.h"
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

// A clip of a hero that only code instantiates: every argument that would do nothing in the game
// is an error at its place, as is a method that no component of the hero has.
TEST(GameContent, AnimationEventsNeedTheGamesSoundsStrikesAndLunges) {
    engine::TypeRegistry registry;
    engine::registerEngineTypes(registry);
    game::registerComponents(registry);
    const std::filesystem::path root = TEST_FIXTURES_DIR "/content_check";
    engine::ContentLibrary library(root, registry);
    const engine::CheckSummary s = engine::checkAllContent(library);

    const std::string clip = (root / "animations/Hero/Swing.clip.json").string();
    const std::pair<const char*, const char*> expected[] = {
        {"/events/1/arg", "unknown sound 'jmup' (known: footstep, "},
        {"/events/2/arg", "unknown sound 'Jump'"},  // names are exact, case included
        {"/events/4/arg", "createSwing places the template 'Prefabs/FX/Swings/Attack_99_L', which cannot be found"},
        {"/events/5/arg", "'createSwing' of Events takes string, not int"},
        {"/events/7/arg", "expected a lunge \"direction_force\" such as \"-1_12\", found \"-1-12\""},
        {"/events/8/method",
         "no component of 'Hero' in resources/Prefabs/Hero.json, which plays this clip through "
         "the controller 'Hero/Hero', has a method or sequence named 'setCanMoveTrue' (its "
         "components: Animator, Events)"},
    };
    for (const auto& [place, fragment] : expected) {
        const bool found = std::any_of(s.errors.begin(), s.errors.end(), [&](const engine::ContentError& e) {
            return e.file == clip && e.place == place && e.message.find(fragment) != std::string::npos;
        });
        EXPECT_TRUE(found) << place << ": " << fragment << "\n" << engine::toString(s.errors);
    }
    EXPECT_EQ(s.errors.size(), std::size(expected)) << engine::toString(s.errors);
}
