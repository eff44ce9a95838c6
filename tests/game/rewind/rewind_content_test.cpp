// The rewind's content: a registration names one of the five types, and every enemy that a level
// with a recorder registers can be made again from a template of his name.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/content_library.h"
#include "engine/core/engine.h"
#include "engine/platform/content_check.h"
#include "engine/platform/engine_types.h"
#include "engine/reflect/registry.h"
#include "game/game_statics.h"
#include "game/register.h"
#include "game/rewind/rewind_controller.h"
#include "tests/support/scenario.h"

namespace {

// A type the recorder has no rule for would be recorded and never played back: the checker
// refuses it at its place.
TEST(RewindContent, ARegistrationIsOneOfTheFiveTypes) {
    engine::TypeRegistry registry;
    engine::registerEngineTypes(registry);
    game::registerComponents(registry);
    engine::ContentLibrary library(TEST_FIXTURES_DIR "/rewind/check", registry);
    const engine::CheckSummary s = engine::checkAllContent(library);
    std::vector<std::string> places;
    for (const engine::ContentError& e : s.errors) {
        places.push_back(e.place);
        EXPECT_NE(e.message.find("a registration type from 0 to 4"), std::string::npos) << e.message;
    }
    EXPECT_EQ(places,
              (std::vector<std::string>{"/objects/5/components/0/fields/type", "/objects/6/components/0/fields/type"}))
        << engine::toString(s.errors);
}

/// The scenes of the game with a RewindController.
std::vector<std::string> scenesWithARecorder() {
    engine::TypeRegistry registry;
    engine::registerEngineTypes(registry);
    game::registerComponents(registry);
    engine::ContentLibrary library(GAME_CONTENT_DIR, registry);
    engine::ContentErrors errors;
    std::vector<std::string> found;
    if (!library.loadProject(errors)) return found;
    for (const std::string& scene : library.project().scenes) {
        const auto bp = library.scene(scene, errors);
        if (!bp) continue;
        bool has = false;
        for (const auto& node : bp->nodes)
            for (const auto& c : node.components) has = has || (c.type && c.type->name == "RewindController");
        if (has) found.push_back(scene);
    }
    return found;
}

// An enemy's name decides the template a rewind makes him again from, after a death inside the
// history: a level's enemy named otherwise would stay dead while the rest goes back.
TEST(RewindContent, EveryRegisteredEnemyOfALevelHasATemplateOfHisName) {
    const std::vector<std::string> scenes = scenesWithARecorder();
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "3"), scenes.end()) << "level 3 is the rewind's";
    int checked = 0;
    for (const std::string& scene : scenes) {
        SCOPED_TRACE("scene " + scene);
        game::resetStatics();
        testing_support::Scenario s;
        s.settings().setInt("Music", 1);
        ASSERT_TRUE(s.load(scene));
        s.step(2);
        const game::RewindController* recorder = s.world().findObjectOfType<game::RewindController>();
        ASSERT_NE(recorder, nullptr);
        for (const game::RecordObject& r : recorder->objs) {
            if (r.type != 2) continue;
            ++checked;
            engine::ContentErrors errors;
            EXPECT_NE(s.engine().content().getTemplate("Prefabs/Enemies/" + r.objName, errors), nullptr)
                << r.obj->path() << " is registered as '" << r.objName << "'";
        }
    }
    EXPECT_GT(checked, 0) << "a level with a recorder registers its enemies";
    game::resetStatics();
}

}  // namespace
