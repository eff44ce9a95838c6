#pragma once
// The catalogue of one-shot sounds: which clip field a sound name plays, at which entry, with
// which volume, pitch and start. AudioManager plays from it; `game --export-sound` names clips
// from it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/random.h"
#include "engine/reflect/arg.h"

namespace game {

/// What a sound name resolved to: a clip field and entry, and how to play it.
struct SoundChoice {
    std::string_view field;  ///< "Footsteps" (a list) or "PlayerAttacked" (a single clip).
    int index = -1;          ///< Entry of a list; -1 for a single clip.
    float volume = 1.0f;
    float pitch = 1.0f;
    bool randomStart = false;  ///< Start at a random position in [0, clip length].
    bool punchEcho = false;    ///< Played as the three-punch echo rather than once.
};

/// Number of entries of the list field `field` ("Footsteps"); single clips are never asked for.
using ListLength = std::function<int(std::string_view field)>;

/// Resolves `soundName` (exact, case included), drawing the entry, volume, pitch in that order
/// from `random`, each only when the catalogue gives a range. std::nullopt for a name outside
/// the catalogue. The index is not checked against `length`: a list shorter than the catalogue
/// expects yields an index past its end, which the caller treats as no clip.
std::optional<SoundChoice> chooseSound(std::string_view soundName, engine::Random& random, const ListLength& length);

/// The fewest entries the catalogue needs in list `field` (the largest entry it names, or 1 for
/// a list it draws from as a whole); 0 for a name that is not a list of the catalogue.
int catalogueMinimumEntries(std::string_view field);

/// The clip a sound name selects, named as clips are: "<ListField>/<index>" or "<SingleField>";
/// "" when the name selects nothing. Lists drawn from as a whole are taken at their guaranteed
/// length (catalogueMinimumEntries), since no scene is at hand to count them.
std::string catalogueClipName(std::string_view soundName, engine::Random& random);

/// Every sound name of the catalogue, in its order.
std::vector<std::string_view> catalogueSoundNames();

/// The content check of a sound name that content plays (the animation event SpawnSound): it must
/// be a name of the catalogue, case included, or the sound would stay silent in the game.
struct CatalogueSoundArg {
    static bool check(const engine::Arg& arg, engine::ArgContext& ctx);
};

}  // namespace game
