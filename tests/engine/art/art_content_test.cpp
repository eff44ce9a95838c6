// The art in the rest of the content: sprite fields and clips naming sprites the definitions do
// not produce are errors, the checker reports the definitions' own mistakes, the contact sheets
// show every sprite, and the game's art has every sprite the game names.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/art/art_library.h"
#include "engine/art/art_names.h"
#include "engine/art/contact_sheet.h"
#include "engine/content/content_library.h"
#include "engine/platform/command_line.h"
#include "engine/platform/content_check.h"
#include "engine/platform/engine_types.h"
#include "engine/reflect/registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_loader.h"
#include "tests/engine/art/art_fixture.h"
#include "tests/support/scenario.h"
#include "tests/support/temp_dir.h"

using namespace engine;
using testing_support::Scenario;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// The default argument is the shared fixture folder, which tests only read; a test that has to add
// or change files works on a copy in a `TempDir`.
Scenario::Options fixtureOptions(const fs::path& content = art_test::kFixture) {
    Scenario::Options o;
    o.content = content;
    o.gameComponents = false;
    return o;
}

// Looks for one error that matches in all three ways. The file is compared by its ending, so
// "Wrong.json" matches whatever folder the content was loaded from; the place must be equal, so an
// empty place matches only an error that points at no spot inside its file; the message need only
// contain `part`, which leaves its wording free to grow.
bool hasError(const ContentErrors& errors, const std::string& fileEnd, const std::string& place,
              const std::string& part) {
    for (const ContentError& e : errors)
        if (e.file.ends_with(fileEnd) && e.place == place && e.message.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

// Runs in two halves whose order matters: the wrong scene is refused while no art has been loaded,
// then the art is loaded and a good scene's field must hold the real sprite. Loading the art first
// would no longer show that the names are known without drawing.
TEST(ArtContent, SpriteFieldsNameOnlySpritesTheDefinitionsProduce) {
    Scenario s{fixtureOptions()};
    ContentErrors errors;
    EXPECT_FALSE(s.engine().loadSceneNow("Wrong", &errors)) << "checked when the file is compiled, before any drawing";
    // The place is a path into the scene's JSON with indexes from 0: first object, first
    // component, its `sprite` field. The name is just one past the end: run_3 resolves below,
    // run_4 does not exist.
    EXPECT_TRUE(hasError(errors, "Wrong.json", "/objects/0/components/0/sprite", "no sprite named 'hero/run_4'"))
        << toString(errors);

    ContentErrors artErrors;
    ASSERT_TRUE(loadArt(s.engine(), artErrors)) << toString(artErrors);
    ASSERT_TRUE(s.load("Sprites"));
    auto* runner = s.component<SpriteRenderer>("Runner");
    // ASSERT rather than EXPECT, because it leaves the test on failure; the lines after it
    // dereference these pointers.
    ASSERT_NE(runner, nullptr);
    ASSERT_NE(runner->sprite, nullptr);
    EXPECT_EQ(runner->sprite->name, "hero/run_3");
}

// Works on a copy of the fixture, since it adds files. Two of the four expected errors come with
// the fixture (Wrong.json and Jump.clip.json), the other two from the files written here.
TEST(ArtContent, TheCheckerReportsArtMistakesAndClipsNamingMissingSprites) {
    TempDir dir;
    art_test::copyFixture(dir.path());
    // The unknown key "atlas" is the one mistake expected here; the empty shape list brings no
    // error of its own, or the total at the end would be higher.
    art_test::writeFile(dir.path() / "art/broken.json",
                        R"({ "sprites": { "x": { "shapes": [] } }, "atlas": "broken" })");
    art_test::writeFile(dir.path() / "art/notes.txt", "sketches");
    // A scene naming a sprite of the broken atlas: what that atlas makes is unsure, so only the
    // atlas's own mistake is reported.
    art_test::writeFile(
        dir.path() / "scenes/Sprites.json",
        R"({ "objects": [ { "name": "A", "components": [ { "type": "SpriteRenderer", "sprite": "broken/y" } ] } ] })");
    TypeRegistry registry;
    registerEngineTypes(registry);
    ContentLibrary library(dir.path(), registry);
    const CheckSummary s = checkAllContent(library);
    EXPECT_TRUE(hasError(s.errors, "Wrong.json", "/objects/0/components/0/sprite", "no sprite named 'hero/run_4'"));
    // Indexes count from 0 here too: the first track, its second key, and the second element of
    // that key.
    EXPECT_TRUE(hasError(s.errors, "Jump.clip.json", "/tracks/0/keys/1/1", "no sprite named 'hero/jump_1'"));
    EXPECT_TRUE(hasError(s.errors, "broken.json", "/atlas", "unknown key 'atlas'"));
    EXPECT_TRUE(hasError(s.errors, "notes.txt", "", "not an art definition"));
    // The exact total is what proves the silence about "broken/y"; the checks above only show that
    // the expected errors are present.
    EXPECT_EQ(s.errors.size(), 4u) << toString(s.errors);
}

// Asks for the names of one folder three times: twice with nothing changed, then after an edit to
// a definition. The edit is made in a copy, so the fixture stays as other tests need it.
TEST(ArtContent, SpriteNamesAreReadAgainWhenADefinitionChanges) {
    TempDir dir;
    art_test::copyFixture(dir.path());
    const auto before = art::artNamesFor(dir.path());
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(before->accepts("hero/run_3"));
    EXPECT_FALSE(before->accepts("hero/run_5"));
    // Compares the pointers, not the names behind them: a second reading with equal contents would
    // fail here.
    EXPECT_EQ(art::artNamesFor(dir.path()), before) << "kept while nothing changed";

    const fs::path hero = dir.path() / "art/hero.json";
    std::string text = art_test::readFile(hero);
    const std::string from = R"("length": 0.4, "loop": true)";
    // With 6 frames the run goes from run_0 to run_5, so the name refused above becomes valid. If
    // the fixture's text no longer holds `from`, `find` gives npos and `replace` throws, so the
    // test fails at once instead of going on with an unedited file.
    text.replace(text.find(from), from.size(), R"("length": 0.4, "frames": 6, "loop": true)");
    art_test::writeFile(hero, text);
    const auto after = art::artNamesFor(dir.path());
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->accepts("hero/run_5"));

    TempDir none;
    // Null is not the same as an empty set of names, which would turn down every sprite.
    EXPECT_EQ(art::artNamesFor(none.path()), nullptr)
        << "no art folder: sprites come from elsewhere and names are not checked";
}

TEST(ArtContent, ContactSheetsShowEverySpriteOnce) {
    art::ArtLibrary library(art_test::kFixture, {});
    ContentErrors errors;
    ASSERT_TRUE(library.load(errors)) << toString(errors);
    TempDir out;
    std::string error;
    ASSERT_TRUE(art::writeContactSheets(library.atlases(), out.path() / "sheets", nullptr, error)) << error;
    const auto index = nlohmann::json::parse(art_test::readFile(out.path() / "sheets/index.json"));
    // A multiset, so that a sprite shown in two cells counts twice and the comparison at the end
    // fails; a set would hide the repeat.
    std::multiset<std::string> shown;
    std::set<std::string> files;
    for (const auto& sheet : index["sheets"]) {
        files.insert(sheet["file"].get<std::string>());
        // Reads each listed sheet back as a texture, so an index entry without a readable image
        // fails.
        EXPECT_NE(loadTexture(out.path() / "sheets" / sheet["file"].get<std::string>()), nullptr) << sheet["file"];
        for (const auto& cell : sheet["cells"]) shown.insert(cell["sprite"].get<std::string>());
    }
    EXPECT_EQ(files, (std::set<std::string>{"hero.png", "hero_fall.png", "hero_run.png", "icons.png"}));
    std::multiset<std::string> all;
    for (const auto& atlas : library.atlases())
        for (const auto& sprite : atlas.sprites) all.insert(sprite.name);
    // Equality works both ways: it fails on a sprite left out, one shown twice, and one that no
    // atlas has.
    EXPECT_EQ(shown, all);
}

TEST(ArtContent, TheContactSheetFlagTakesAFolder) {
    std::string error;
    const char* given[] = {"--contact-sheet", "out/sheets"};
    // The arguments are passed without a program name, so the count of 2 is the flag and its
    // folder; the count of 1 below leaves the flag with no value.
    const auto options = parseCommandLine(2, given, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->contactSheet, fs::path("out/sheets"));
    const char* missing[] = {"--contact-sheet"};
    EXPECT_FALSE(parseCommandLine(1, missing, error));
    EXPECT_NE(error.find("--contact-sheet"), std::string::npos) << error;
}

TEST(ArtContent, TheGamesArtHasEverySpriteTheGameNames) {
    ContentErrors errors;
    // Reads only the names from the game's definitions; no atlas is loaded or drawn for this test.
    const art::ArtNames names = art::readArtNames(GAME_CONTENT_DIR, errors);
    EXPECT_TRUE(errors.empty()) << toString(errors);
    EXPECT_TRUE(names.brokenAtlases.empty());
    // Names of animations without their frame number, which the loop appends. A number already at
    // the end belongs to the name: "player/attack0_0" is looked up as "player/attack0_0_0" and
    // "player/attack0_0_1".
    const std::vector<std::string> animations = {"player/idle",
                                                 "player/run",
                                                 "player/jump",
                                                 "player/land",
                                                 "player/glide",
                                                 "player/attacked",
                                                 "player/death",
                                                 "player/attack0_0",
                                                 "player/attack0_1",
                                                 "player/attack0_2",
                                                 "player/attack1_0",
                                                 "player/attack1_1",
                                                 "player/attack2_0",
                                                 "fx/swing_attack0_0",
                                                 "fx/swing_attack0_1",
                                                 "fx/swing_attack0_2",
                                                 "fx/swing_attack1_0",
                                                 "fx/swing_attack1_1",
                                                 "fx/swing_attack2_0",
                                                 "fx/ad_0",
                                                 "fx/ad_1",
                                                 "fx/ad_2",
                                                 "fx/ad_3",
                                                 "fx/hp_burst",
                                                 "cover/ink",
                                                 "cover/iris",
                                                 "enemy/idle",
                                                 "enemy/walk",
                                                 "enemy/attack0",
                                                 "enemy/attack1",
                                                 "enemy/attack2",
                                                 "enemy/hurt",
                                                 "enemy/death",
                                                 "witch/idle",
                                                 "witch/walk",
                                                 "witch/attack0",
                                                 "witch/attack1",
                                                 "witch/hurt",
                                                 "witch/death",
                                                 "boss0/idle",
                                                 "boss0/walk",
                                                 "boss0/attack0",
                                                 "boss0/attack1",
                                                 "boss0/attack2",
                                                 "boss0/hurt",
                                                 "boss0/death"};
    for (const std::string& a : animations) {
        // Looks in the set itself, so a name counts only when it was read from a definition.
        // EXPECT lets one run list every missing name.
        EXPECT_TRUE(names.sprites.contains(a + "_0")) << a;
        EXPECT_TRUE(names.sprites.contains(a + "_1")) << a << " has more than one frame";
    }
    // Full sprite names, looked up as they stand: the "_0" in "level0/tree_0" is part of the name.
    // A sprite with a single image belongs here, since the list above demands a second frame.
    const std::vector<std::string> statics = {
        "fx/hp_point",        "hud/arrow_left",     "hud/arrow_right",  "hud/jump",         "hud/glide",
        "hud/attack_simple",  "hud/attack_special", "hud/pause",        "hud/hp_point",     "hud/enemy_hp",
        "hud/enemy_defence",  "hud/stamina_back",   "hud/stamina_fill", "level0/sky",       "level0/sun",
        "level0/far_0",       "level0/far_1",       "level0/near_0",    "level0/near_1",    "level0/ground",
        "level0/ground_fill", "level0/platform",    "level0/tree_0",    "level0/tree_1",    "level0/tree_2",
        "level0/grass_0",     "level0/grass_1",     "level0/grass_2",   "level0/rock_0",    "level0/rock_1",
        "level0/rock_2",      "level0/ruin_pillar", "level0/ruin_arch", "level0/ruin_wall", "level0/stone_edge",
        "ui/glyph_0",         "ui/glyph_1",         "ui/glyph_2",       "ui/glyph_3",       "ui/glyph_4",
        "ui/glyph_5",         "ui/glyph_death",     "ui/panel",         "ui/circle",        "ui/vignette",
        "ui/button",          "cover/black",        "enemy/remains",    "witch/remains"};
    for (const std::string& s : statics) EXPECT_TRUE(names.sprites.contains(s)) << s;
}
