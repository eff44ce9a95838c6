// The art a run holds: the shared atlases and the loaded scene's own, found from what the scene's
// content names (sprite fields, controllers' clips, templates instanced or named in template
// fields); a scene change lets go of the previous scene's atlases while kept objects keep their
// sprites; a sprite only code names loads its atlas on the spot and says so once. The fixture is
// tests/fixtures/scene_art (see its project.json).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/art/scene_art.h"
#include "engine/content/content_library.h"
#include "engine/core/engine.h"
#include "engine/platform/content_check.h"
#include "engine/platform/engine_types.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/art/art_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/probe.h"
#include "tests/support/temp_dir.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

const fs::path kSceneArtFixture = TEST_FIXTURES_DIR "/scene_art";

// An engine on a content folder with its scene art started as a game starts it: nothing kept in
// the process, so that the pages of an atlas let go of are really freed.
struct ArtRun {
    explicit ArtRun(const fs::path& content = kSceneArtFixture) {
        EngineConfig config;
        config.contentDir = content;
        config.settingsDir = settings.path();
        engine = std::make_unique<Engine>(config, withEngineTypes(testing_support::registerProbes));
        ContentErrors errors;
        EXPECT_TRUE(loadSceneArt(*engine, errors)) << toString(errors);
    }
    art::SceneArt& art() { return engine->service<art::SceneArt>(); }
    SpriteLibrary& sprites() { return engine->service<SpriteLibrary>(); }
    void load(std::string_view scene) {
        ContentErrors errors;
        ASSERT_TRUE(engine->loadSceneNow(scene, &errors)) << toString(errors);
    }
    SpritePtr spriteOf(std::string_view object) {
        GameObject* go = engine->world().find(object);
        auto* r = go ? go->getComponent<SpriteRenderer>() : nullptr;
        return r ? r->sprite : nullptr;
    }

    TempDir settings;
    std::unique_ptr<Engine> engine;
};

using Held = std::vector<std::string>;

}  // namespace

TEST(SceneArt, EachSceneHoldsTheAtlasesItsContentNamesAndTheSharedOnes) {
    ArtRun run;
    EXPECT_EQ(run.art().held(), Held{"shared"}) << "before any scene only what every scene has";

    struct Case {
        const char* scene;
        Held held;
        std::vector<std::string> present, absent;
    };
    const Case cases[] = {
        // levela by a sprite field, foe through the instanced template's controller and its clip,
        // reffed through the template field (which names its own template again).
        {"A",
         {"foe", "levela", "reffed", "shared"},
         {"levela/ground", "foe/stand", "foe/step", "reffed/star", "shared/dot"},
         {"levelb/ground", "spawned/star"}},
        {"B",
         {"levelb", "shared"},
         {"levelb/ground", "shared/dot"},
         {"levela/ground", "foe/stand", "reffed/star", "spawned/star"}},
        {"A", {"foe", "levela", "reffed", "shared"}, {"levela/ground", "foe/step"}, {"levelb/ground"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        run.load(c.scene);
        EXPECT_EQ(run.art().held(), c.held);
        for (const std::string& name : c.present) EXPECT_NE(run.sprites().find(name), nullptr) << name;
        for (const std::string& name : c.absent) EXPECT_EQ(run.sprites().find(name), nullptr) << name;
        const art::SceneArt::Stats stats = run.art().stats();
        EXPECT_EQ(stats.atlases, static_cast<int>(c.held.size()));
        EXPECT_EQ(static_cast<std::size_t>(stats.sprites), run.sprites().size())
            << "the library holds only held sprites";
    }
    // The scene's own objects got their sprites: the field's and the clip's first key.
    run.engine->runFrame(1.0f / 60.0f);
    ASSERT_NE(run.spriteOf("Ground"), nullptr);
    ASSERT_NE(run.spriteOf("Foe"), nullptr);
    EXPECT_EQ(run.spriteOf("Foe")->name, "foe/stand");
    EXPECT_EQ(run.art().stats().loadedOnMiss, 0) << "nothing the content names is loaded late";
}

TEST(SceneArt, ASceneChangeFreesThePreviousScenesPagesButNotAKeptObjectsSprite) {
    ArtRun run;
    run.load("A");
    const std::weak_ptr<Texture> foePage = run.sprites().find("foe/stand")->texture;
    // The ground is kept across the load; the foe is not.
    run.engine->keepAcrossLoads(*run.engine->world().find("Ground"));
    const SpritePtr kept = run.spriteOf("Ground");
    ASSERT_NE(kept, nullptr);
    const std::uint32_t middle =
        kept->texture->pixel(kept->rect.x + kept->rect.width / 2, kept->rect.y + kept->rect.height / 2);
    ASSERT_NE(middle, 0u);
    const std::size_t heldBytes = run.art().stats().bytes;

    run.load("B");
    EXPECT_TRUE(foePage.expired()) << "nothing holds the foe's page any more";
    EXPECT_EQ(run.sprites().find("levela/ground"), nullptr) << "the old level's sprites are out of the library";
    EXPECT_EQ(run.art().held(), (Held{"levelb", "shared"}));
    EXPECT_LT(run.art().stats().bytes, heldBytes);

    GameObject* ground = nullptr;
    for (const auto& go : run.engine->world().objects())
        if (go->name() == "Ground" && go->getComponent<SpriteRenderer>()->sprite == kept) ground = go.get();
    ASSERT_NE(ground, nullptr) << "the kept ground is still there";
    EXPECT_EQ(kept->name, "levela/ground");
    EXPECT_EQ(kept->texture->pixel(kept->rect.x + kept->rect.width / 2, kept->rect.y + kept->rect.height / 2), middle)
        << "its page lives while it shows it";
    run.engine->runFrame(1.0f / 60.0f);
}

TEST(SceneArt, ASpriteOnlyCodeNamesLoadsItsAtlasOnTheSpotAndSaysSoOnce) {
    ArtRun run;
    run.load("A");
    LogCapture log;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        GameObject* made = run.engine->instantiate("Prefabs/Spawned", {});
        ASSERT_NE(made, nullptr);
        const SpritePtr s = made->getComponent<SpriteRenderer>()->sprite;
        ASSERT_NE(s, nullptr) << "never drawn empty";
        EXPECT_EQ(s->name, "spawned/star");
    }
    EXPECT_EQ(log.count("the atlas 'spawned'"), 1) << log.all();
    EXPECT_EQ(log.count("the scene 'A'"), 1) << log.all();
    EXPECT_EQ(run.art().stats().loadedOnMiss, 1);
    EXPECT_EQ(run.art().held(), (Held{"foe", "levela", "reffed", "shared", "spawned"}));

    run.load("B");
    EXPECT_EQ(run.art().held(), (Held{"levelb", "shared"})) << "what a miss loaded goes with its scene";
    EXPECT_EQ(run.sprites().resolve("nowhere/star"), nullptr) << "a name of no atlas loads nothing";
    EXPECT_EQ(run.sprites().resolve("levelb/moon"), nullptr) << "a name its held atlas does not make loads nothing";
}

TEST(SceneArt, ASpriteOfAMissingAtlasIsAContentErrorAndAtRunTimeEmptyAndReportedOnce) {
    TempDir content;
    fs::copy(kSceneArtFixture, content.path(), fs::copy_options::recursive);
    {
        // A level whose atlas is gone is caught by the checker, at the sprite that names it.
        TempDir checked;
        fs::copy(kSceneArtFixture, checked.path(), fs::copy_options::recursive);
        fs::remove(checked.path() / "art/levela.json");
        TypeRegistry registry;
        registerEngineTypes(registry);
        testing_support::registerProbes(registry);
        ContentLibrary library(checked.path(), registry);
        const CheckSummary summary = checkAllContent(library);
        ASSERT_EQ(summary.errors.size(), 1u) << toString(summary.errors);
        EXPECT_TRUE(summary.errors[0].file.ends_with("A.json"));
        EXPECT_EQ(summary.errors[0].place, "/objects/0/components/0/sprite");
        EXPECT_NE(summary.errors[0].message.find("'levela/ground'"), std::string::npos);
    }
    // At run time the files compiled before their atlases went: the sprites stay empty and are
    // reported once each, and nothing else breaks.
    ArtRun run(content.path());
    ContentErrors errors;
    ASSERT_NE(run.engine->content().scene("A", errors), nullptr) << toString(errors);
    ASSERT_NE(run.engine->content().getTemplate("Prefabs/Spawned", errors), nullptr) << toString(errors);
    fs::remove(content.path() / "art/levela.json");
    fs::remove(content.path() / "art/spawned.json");
    LogCapture log;
    run.load("A");
    EXPECT_EQ(run.spriteOf("Ground"), nullptr);
    for (int i = 0; i < 2; ++i) {
        GameObject* made = run.engine->instantiate("Prefabs/Spawned", {});
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getComponent<SpriteRenderer>()->sprite, nullptr);
    }
    run.engine->runFrame(1.0f / 60.0f);
    EXPECT_EQ(log.count("levela/ground"), 1) << log.all();
    EXPECT_EQ(log.count("spawned/star"), 1) << log.all();
    EXPECT_EQ(run.art().held(), (Held{"foe", "reffed", "shared"}));
    EXPECT_NE(run.spriteOf("Foe"), nullptr) << "the scene's other art is there";
}
