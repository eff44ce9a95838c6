// The catalogue of one-shot sounds: which clip each name selects, and the volumes and pitches it
// draws. Statistics run over a seeded random source, so every run draws the same numbers.

#include <gtest/gtest.h>

#include <ostream>

#include <map>
#include <set>
#include <string>

#include "game/audio/sound_catalogue.h"

using game::SoundChoice;

namespace {

// Checks the table that turns a sound name into a clip, a volume and a pitch, without a scene or
// real audio. A closed range describes what each sound may draw, and parameterized tests compare
// thousands of seeded draws with it. Separate cases cover which list entries are drawn, names that
// must select nothing, the punch echo, and the smallest list sizes the catalogue needs. List
// lengths come from a callback that the tests supply, so no clips have to be loaded.
struct Span {
    float low, high;
};

struct CatalogueCase {
    const char* name;
    const char* clip;  ///< What catalogueClipName names (lists drawn as a whole: at their minimum).
    Span volume;
    Span pitch;
};
// GoogleTest finds this by argument lookup and prints the sound's name in failures instead of the
// raw bytes of the struct.
void PrintTo(const CatalogueCase& c, std::ostream* os) { *os << c.name; }

// The sound table of the game, as the designers wrote it.
const CatalogueCase kCatalogue[] = {
    {"footstep", "Footsteps/0", {0.2f, 0.6f}, {1, 1}},
    {"playerAttacked", "PlayerAttacked", {0.4f, 0.7f}, {1, 1}},
    {"enemyAttacked", "EnemyAttacked", {0.4f, 0.7f}, {1, 1}},
    {"playerSwing0", "PlayerSwings/0", {1, 1}, {1, 1}},
    {"playerSwing1", "PlayerSwings/0", {1, 1}, {1, 1}},
    {"playerSwing2", "PlayerSwings/2", {0.2f, 0.2f}, {1, 1}},
    {"playerSwing3", "PlayerSwings/1", {0.5f, 0.5f}, {1, 1}},
    {"playerSwing4", "PlayerSwings/3", {0.1f, 0.1f}, {1, 1}},
    {"magic0", "Magics/0", {0.2f, 0.2f}, {1, 1}},
    {"magic1", "Magics/0", {0.2f, 0.2f}, {2, 2}},
    {"placeInSheath", "PlaceInSheath", {0.2f, 0.8f}, {1, 2.5f}},
    {"glide", "Glides/1", {0.1f, 0.1f}, {2, 2.5f}},
    {"jump", "Footsteps/0", {0.6f, 1}, {1, 1}},
    {"playerDeath", "PlayerDeath", {0.1f, 0.1f}, {1, 1}},
    {"deathSnare", "DeathSnares/0", {0.6f, 0.6f}, {1, 2}},
    {"hpPoint", "HPPoint", {0.1f, 0.1f}, {1, 1}},
    {"dirt", "Dirts/0", {0.2f, 0.2f}, {0, 2}},
    {"stamp", "Stamps/0", {0.6f, 0.6f}, {0, 2}},
    {"smallBoss2Attack", "SmallBoss2Attck", {0.2f, 0.2f}, {1, 1}},
    {"boss2Falling", "Boss2Falling", {0.4f, 0.4f}, {1, 1}},
    {"boss2Clap", "Boss2Clap", {0.4f, 0.4f}, {1, 1}},
    {"laser", "Laser", {0.2f, 0.2f}, {1, 1}},
    {"boss2Fire", "Boss2Fire", {0.2f, 0.2f}, {1, 1}},
    {"boss5CutsceneFalling", "Boss5CutsceneFalling", {0.4f, 0.4f}, {1, 1}},
    {"stamp0", "Stamp0", {0.4f, 0.4f}, {1, 1}},
    {"boss4Start", "Boss4Start", {0.8f, 0.8f}, {1, 1}},
    {"playerDeathBoss4Cutscene", "PlayerDeathBoss4Cutscene", {0.6f, 0.6f}, {1, 1}},
    {"wind", "Wind", {0.3f, 0.3f}, {1, 1}},
    {"boss5Death", "Boss5Death", {0.6f, 0.6f}, {1, 1}},
    {"boss5Knees", "Knees", {0.6f, 0.6f}, {1, 1}},
    {"boss5Fall", "Boss5Fall", {0.6f, 0.6f}, {1, 1}},
    {"crowWings", "CrowWings", {0.6f, 0.6f}, {1, 1}},
    {"startTom", "StartTom", {1, 1}, {1, 1}},
    {"rewind", "Rewind", {0.5f, 0.5f}, {1, 1}},
    {"attackWave", "AttackWave", {0.8f, 1}, {0.8f, 1.4f}},
    {"click", "Click", {0.4f, 0.6f}, {0.6f, 1.6f}},
};

// Stands in for the manager's lists: each one reports five entries, more than the highest fixed
// index in the table, which is 3.
int fiveEntries(std::string_view) { return 5; }

class Catalogue : public ::testing::TestWithParam<CatalogueCase> {};

/// Checks that `values` stay in `span` and, for a range, reach both ends and centre on it.
void expectSpread(const std::vector<float>& values, Span span, const char* what) {
    // Starting from the first value means the vector must not be empty; the caller always passes
    // 2000 draws.
    float low = values.front(), high = values.front(), sum = 0;
    for (float v : values) {
        low = std::min(low, v);
        high = std::max(high, v);
        sum += v;
    }
    EXPECT_GE(low, span.low) << what;
    EXPECT_LE(high, span.high) << what;
    // Equal ends mean a constant: the two bounds above already pin it to the span, and this asks
    // that no draw differs from another.
    if (span.low == span.high) {
        EXPECT_EQ(low, high) << what << " is fixed";
        return;
    }
    // Tolerances scale with the width. For footstep, 0.2 to 0.6, the width is 0.4: the lowest draw
    // must be under 0.208, the highest over 0.592, and the mean within 0.012 of 0.4.
    const float width = span.high - span.low;
    EXPECT_LT(low, span.low + 0.02f * width) << what << " reaches its lower end";
    EXPECT_GT(high, span.high - 0.02f * width) << what << " reaches its upper end";
    // For a uniform draw the mean of 2000 values strays by about 0.65% of the width, so a 3%
    // margin leaves ample room while still catching a lopsided draw.
    EXPECT_NEAR(sum / static_cast<float>(values.size()), (span.low + span.high) / 2, 0.03f * width)
        << what << " is uniform";
}

}  // namespace

TEST_P(Catalogue, NamesItsClipAndDrawsItsVolumeAndPitch) {
    const CatalogueCase& c = GetParam();
    engine::Random random(7);
    // This lookup gets no list length, so a sound drawn from a whole list can name only the
    // entries the catalogue guarantees: footstep gives Footsteps/0, though chooseSound may pick
    // any of five.
    EXPECT_EQ(game::catalogueClipName(c.name, random), c.clip);

    std::vector<float> volumes, pitches;
    for (int i = 0; i < 2000; ++i) {
        const auto choice = game::chooseSound(c.name, random, fiveEntries);
        // The choice is dereferenced below, so an unknown name has to end the test here.
        ASSERT_TRUE(choice);
        EXPECT_FALSE(choice->punchEcho);
        // The name is wrapped in a string because comparing two char pointers would compare
        // addresses, not text.
        EXPECT_EQ(choice->randomStart, std::string(c.name) == "crowWings");
        volumes.push_back(choice->volume);
        pitches.push_back(choice->pitch);
    }
    expectSpread(volumes, c.volume, "volume");
    expectSpread(pitches, c.pitch, "pitch");
}

INSTANTIATE_TEST_SUITE_P(Sounds, Catalogue, ::testing::ValuesIn(kCatalogue),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
// Pairs a sound with the list field it draws from and the exact set of indices it may give. An
// index of -1 marks a field that is a single clip, as for rewind.
struct DrawCase {
    const char* name;
    const char* field;
    std::set<int> entries;  ///< Every entry drawn, with a list of five.
};
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }
class CatalogueDraws : public ::testing::TestWithParam<DrawCase> {};
}  // namespace

TEST_P(CatalogueDraws, DrawEveryAllowedEntryAndNoOther) {
    engine::Random random(11);
    std::set<int> seen;
    // With five equally likely entries, the chance that 500 draws miss one is negligible, so a gap
    // in the set means the entry is not drawn.
    for (int i = 0; i < 500; ++i) {
        const auto choice = game::chooseSound(GetParam().name, random, fiveEntries);
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->field, GetParam().field);
        seen.insert(choice->index);
    }
    // Comparing whole sets catches both a missing entry and an extra one: crow must stay within 0
    // to 2 although the list reports five.
    EXPECT_EQ(seen, GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, CatalogueDraws,
    ::testing::Values(DrawCase{"footstep", "Footsteps", {0, 1, 2, 3, 4}},
                      DrawCase{"deathSnare", "DeathSnares", {0, 1, 2, 3, 4}}, DrawCase{"crow", "Crow", {0, 1, 2}},
                      DrawCase{"transitionLine", "Transitions", {0, 1}}, DrawCase{"thunder", "Thunders", {0, 1, 2}},
                      DrawCase{"playerSwing4", "PlayerSwings", {3}}, DrawCase{"rewind", "Rewind", {-1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CatalogueNames, OnlyExactNamesSelectAClip) {
    engine::Random random(3);
    // Near misses: wrong case, a trailing space, a cut-off name, and Rewind, which is the clip
    // field while the sound is called rewind.
    for (const char* name : {"Footstep", "footstep ", "", "boss5Knee", "Rewind", "AUDIOCLIP"}) {
        EXPECT_EQ(game::catalogueClipName(name, random), "") << '"' << name << '"';
        EXPECT_FALSE(game::chooseSound(name, random, fiveEntries)) << '"' << name << '"';
    }
}

// Kept out of the main table because that test requires punchEcho to be false for its sounds.
TEST(CatalogueNames, ThePunchIsAnEchoOfItsOwnClip) {
    engine::Random random(3);
    const auto choice = game::chooseSound("boss5PunchCutscene", random, fiveEntries);
    ASSERT_TRUE(choice);
    EXPECT_TRUE(choice->punchEcho);
    EXPECT_EQ(game::catalogueClipName("boss5PunchCutscene", random), "Boss5PunchCutscene");
}

TEST(CatalogueNames, FirstEntriesOfAListAreNamedAcrossTheirRange) {
    engine::Random random(5);
    std::set<std::string> names;
    // The crow's index is drawn on each call, so one lookup cannot show the range; 300 calls
    // collect all three names.
    for (int i = 0; i < 300; ++i) names.insert(game::catalogueClipName("crow", random));
    EXPECT_EQ(names, (std::set<std::string>{"Crow/0", "Crow/1", "Crow/2"}));
}

TEST(CatalogueNames, ListsHoldAtLeastTheEntriesTheCatalogueNames) {
    // A list needs one entry more than the highest index the catalogue can ask for: PlayerSwings
    // reaches index 3, so 4. Footsteps is drawn across whatever length it has and needs just 1,
    // while PlayerAttacked is a single clip, not a list, and gives 0.
    const std::map<std::string, int> expected{{"PlayerSwings", 4}, {"Magics", 1},      {"Glides", 2},
                                              {"Crow", 3},         {"Transitions", 2}, {"Thunders", 3},
                                              {"Footsteps", 1},    {"Dirts", 1},       {"PlayerAttacked", 0}};
    for (const auto& [field, n] : expected) EXPECT_EQ(game::catalogueMinimumEntries(field), n) << field;
}
