/*
 * Maps a sound name to the clip field it plays and to how it is played, from one constant table.
 * Playback, the naming of clips and the content check all look names up in that table, so a sound
 * is added or changed in a single row. Resolving a name draws from the caller's random source but
 * never touches a clip; the caller supplies list lengths and fetches the clip itself. Where no
 * scene exists, the table's own minimum lengths stand in for the real ones.
 */
#include "game/audio/sound_catalogue.h"

#include <algorithm>
#include <array>

namespace game {

namespace {

/// How a name picks its entry of a clip field.
enum class Pick {
    Single,  ///< a single clip field
    Entry,   ///< entry `n` of a list
    Any,     ///< any entry of the whole list
    FirstN,  ///< any of the first `n` entries
    Echo,    ///< the single clip, as the three-punch echo
};

// An interval for volume or pitch; equal ends mean a constant.
struct Range {
    float low, high;
    // A constant takes nothing from the random source, so turning a fixed value into a range
    // shifts the later draws of a seeded run.
    float draw(engine::Random& random) const { return low == high ? low : random.range(low, high); }
};

constexpr Range fixed(float v) { return {v, v}; }

struct Entry {
    std::string_view name;
    std::string_view field;
    Pick pick;
    // Stays 0 and unread for the other kinds of pick.
    int n;  ///< The entry (Entry) or the count (FirstN).
    Range volume;
    Range pitch;
    bool randomStart = false;
};

// Names must be unique, as the search stops at the first match. Several names may share a field:
// "jump" draws from Footsteps like "footstep", only louder, and "magic1" is the clip of "magic0"
// at double pitch.
constexpr std::array kCatalogue{
    Entry{"footstep", "Footsteps", Pick::Any, 0, {0.2f, 0.6f}, fixed(1)},
    Entry{"playerAttacked", "PlayerAttacked", Pick::Single, 0, {0.4f, 0.7f}, fixed(1)},
    Entry{"enemyAttacked", "EnemyAttacked", Pick::Single, 0, {0.4f, 0.7f}, fixed(1)},
    Entry{"playerSwing0", "PlayerSwings", Pick::Entry, 0, fixed(1), fixed(1)},
    Entry{"playerSwing1", "PlayerSwings", Pick::Entry, 0, fixed(1), fixed(1)},
    Entry{"playerSwing2", "PlayerSwings", Pick::Entry, 2, fixed(0.2f), fixed(1)},
    Entry{"playerSwing3", "PlayerSwings", Pick::Entry, 1, fixed(0.5f), fixed(1)},
    Entry{"playerSwing4", "PlayerSwings", Pick::Entry, 3, fixed(0.1f), fixed(1)},
    Entry{"magic0", "Magics", Pick::Entry, 0, fixed(0.2f), fixed(1)},
    Entry{"magic1", "Magics", Pick::Entry, 0, fixed(0.2f), fixed(2)},
    Entry{"placeInSheath", "PlaceInSheath", Pick::Single, 0, {0.2f, 0.8f}, {1.0f, 2.5f}},
    Entry{"glide", "Glides", Pick::Entry, 1, fixed(0.1f), {2.0f, 2.5f}},
    Entry{"jump", "Footsteps", Pick::Any, 0, {0.6f, 1.0f}, fixed(1)},
    Entry{"playerDeath", "PlayerDeath", Pick::Single, 0, fixed(0.1f), fixed(1)},
    Entry{"deathSnare", "DeathSnares", Pick::Any, 0, fixed(0.6f), {1.0f, 2.0f}},
    Entry{"hpPoint", "HPPoint", Pick::Single, 0, fixed(0.1f), fixed(1)},
    Entry{"dirt", "Dirts", Pick::Any, 0, fixed(0.2f), {0.0f, 2.0f}},
    Entry{"stamp", "Stamps", Pick::Any, 0, fixed(0.6f), {0.0f, 2.0f}},
    Entry{"smallBoss2Attack", "SmallBoss2Attck", Pick::Single, 0, fixed(0.2f), fixed(1)},
    Entry{"boss2Falling", "Boss2Falling", Pick::Single, 0, fixed(0.4f), fixed(1)},
    Entry{"boss2Clap", "Boss2Clap", Pick::Single, 0, fixed(0.4f), fixed(1)},
    Entry{"laser", "Laser", Pick::Single, 0, fixed(0.2f), fixed(1)},
    Entry{"boss2Fire", "Boss2Fire", Pick::Single, 0, fixed(0.2f), fixed(1)},
    Entry{"boss5CutsceneFalling", "Boss5CutsceneFalling", Pick::Single, 0, fixed(0.4f), fixed(1)},
    Entry{"stamp0", "Stamp0", Pick::Single, 0, fixed(0.4f), fixed(1)},
    Entry{"boss4Start", "Boss4Start", Pick::Single, 0, fixed(0.8f), fixed(1)},
    Entry{"playerDeathBoss4Cutscene", "PlayerDeathBoss4Cutscene", Pick::Single, 0, fixed(0.6f), fixed(1)},
    // The echo sets its own volumes (0.3, 0.2, 0.1).
    Entry{"boss5PunchCutscene", "Boss5PunchCutscene", Pick::Echo, 0, fixed(1), fixed(1)},
    Entry{"wind", "Wind", Pick::Single, 0, fixed(0.3f), fixed(1)},
    Entry{"boss5Death", "Boss5Death", Pick::Single, 0, fixed(0.6f), fixed(1)},
    Entry{"boss5Knees", "Knees", Pick::Single, 0, fixed(0.6f), fixed(1)},
    Entry{"boss5Fall", "Boss5Fall", Pick::Single, 0, fixed(0.6f), fixed(1)},
    Entry{"crow", "Crow", Pick::FirstN, 3, {0.2f, 0.6f}, {0.8f, 1.0f}},
    Entry{"crowWings", "CrowWings", Pick::Single, 0, fixed(0.6f), fixed(1), true},
    Entry{"startTom", "StartTom", Pick::Single, 0, fixed(1), fixed(1)},
    Entry{"transitionLine", "Transitions", Pick::FirstN, 2, {0.4f, 0.8f}, {0.8f, 1.0f}},
    Entry{"thunder", "Thunders", Pick::FirstN, 3, {0.6f, 1.0f}, {0.8f, 1.0f}},
    Entry{"rewind", "Rewind", Pick::Single, 0, fixed(0.5f), fixed(1)},
    Entry{"attackWave", "AttackWave", Pick::Single, 0, {0.8f, 1.0f}, {0.8f, 1.4f}},
    Entry{"click", "Click", Pick::Single, 0, {0.4f, 0.6f}, {0.6f, 1.6f}},
};

// The pointer leads into the constant table, so it stays valid for the whole run; nullptr means an
// unknown name.
const Entry* lookUp(std::string_view name) {
    const auto it = std::find_if(kCatalogue.begin(), kCatalogue.end(), [&](const Entry& e) { return e.name == name; });
    return it == kCatalogue.end() ? nullptr : &*it;
}

}  // namespace

std::optional<SoundChoice> chooseSound(std::string_view soundName, engine::Random& random, const ListLength& length) {
    const Entry* e = lookUp(soundName);
    if (!e) return std::nullopt;
    SoundChoice c;
    // A view of a string literal in the table, so the choice can be kept after this call returns.
    c.field = e->field;
    switch (e->pick) {
        // The index stays at -1, which tells the caller to look for a single clip.
        case Pick::Single: break;
        case Pick::Echo: c.punchEcho = true; break;
        case Pick::Entry: c.index = e->n; break;
        // The upper bound is exclusive: a list of 4 clips gives 0 to 3. With an empty list there
        // is no valid entry, and the caller's own bounds check has to reject the result.
        case Pick::Any: c.index = random.range(0, length(e->field)); break;
        // Uses the catalogue's count and not the real length, so further clips in the list are
        // never drawn: "crow" stays within entries 0 to 2.
        case Pick::FirstN: c.index = random.range(0, e->n); break;
    }
    // Volume comes before pitch, and both after the entry; swapping them would change what a given
    // seed plays. "footstep" makes two draws, entry and volume, as its pitch is fixed.
    c.volume = e->volume.draw(random);
    c.pitch = e->pitch.draw(random);
    c.randomStart = e->randomStart;
    return c;
}

// Takes the largest need of all rows that use the field. PlayerSwings is read at entries 0, 0, 2,
// 1 and 3, so it needs 4; Crow needs 3 for its first three; Footsteps, drawn as a whole, needs 1.
// Single and echo rows add nothing, which leaves 0.
int catalogueMinimumEntries(std::string_view field) {
    int needed = 0;
    for (const Entry& e : kCatalogue) {
        if (e.field != field) continue;
        if (e.pick == Pick::Entry) needed = std::max(needed, e.n + 1);
        else if (e.pick == Pick::FirstN) needed = std::max(needed, e.n);
        else if (e.pick == Pick::Any) needed = std::max(needed, 1);
    }
    return needed;
}

std::string catalogueClipName(std::string_view soundName, engine::Random& random) {
    // The minimum length stands in for the scene's, so "jump" always gives "Footsteps/0", while
    // "thunder" can give "Thunders/0" to "Thunders/2". Volume and pitch are drawn as well and
    // dropped, so the random source advances as it would in play.
    const auto choice = chooseSound(soundName, random, catalogueMinimumEntries);
    if (!choice) return {};
    std::string name(choice->field);
    // Single clips carry no index: "click" gives just "Click".
    if (choice->index >= 0) name += "/" + std::to_string(choice->index);
    return name;
}

std::vector<std::string_view> catalogueSoundNames() {
    std::vector<std::string_view> names;
    for (const Entry& e : kCatalogue) names.push_back(e.name);
    return names;
}

// Uses the same exact lookup as playback, so a name accepted here is one chooseSound resolves. It
// says nothing about whether a scene has set the clip.
bool CatalogueSoundArg::check(const engine::Arg& arg, engine::ArgContext& ctx) {
    // Expects the argument to hold a string already.
    const std::string& name = std::get<std::string>(arg);
    if (lookUp(name)) return true;
    std::string known;
    // The error lists the known names in table order, so that a misspelling can be corrected from
    // the message alone.
    for (const std::string_view n : catalogueSoundNames()) known += (known.empty() ? "" : ", ") + std::string(n);
    ctx.error("unknown sound '" + name + "' (known: " + known + ")");
    return false;
}

}  // namespace game
