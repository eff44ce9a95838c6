#pragma once
// The boss arena's staging of a boss's entrance. The arena's EnemyPlace starts "bossShowing_N" by
// name when the player walks in: the HUD hides, the player is walked into the arena, the boss
// makes its entrance, the level music gives way to the boss music, and then the fight opens (HP
// bar, HUD, the boss's brain, the blockers, the camera framing the boss).
//
// An arena stages its introduction once: entering it again while the introduction runs, or after
// the fight has opened, starts nothing (a second walk-in would hide the HUD in the middle of the
// fight and could walk the player into the boss for good).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/script/sequence.h"

namespace game {

class PlayerMovement;

class BossPlace : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> blockers;  ///< The arena's barriers, shown when the fight opens.
    bool IsRocksDown = false;                               ///< The falling body of boss 2's introduction has landed.

    engine::Sequence bossShowing_1();   ///< Teleports in beside the player and hops across.
    engine::Sequence bossShowing_2();   ///< Walks the player in, then hands over to bossShowing_20.
    engine::Sequence bossShowing_20();  ///< The minion's flight, the falling body, the boss's rise.
    engine::Sequence bossShowing_3();   ///< Descends in front of the player.
    engine::Sequence bossShowing_4();   ///< Rises with its own "Start" animation.
    engine::Sequence bossShowing_5();   ///< Waits; its body drops when the fight opens.
    engine::Sequence bossShowing_76();  ///< Walks in under its own brain.
    /// Boss 2's rocks rise (each by its child index) until IsRocksDown, fall for 5 s and go.
    engine::Sequence RocksEvent();
    /// The music cross-fade: the level music (child 0 of "Songs") fades out, `timeToStart` seconds
    /// later the boss music (child 1) plays from 0 up to its authored volume at
    /// `soundGrowingMultiple` volume per second. Nothing happens while the music is switched off.
    engine::Sequence StartSound(float timeToStart, float soundGrowingMultiple);

    static void reflect(engine::TypeBuilder<BossPlace>& t);

private:
    /// Who an introduction stages, found at its start.
    struct Cast {
        engine::Ref<engine::GameObject> boss;
        engine::Ref<engine::GameObject> player;
        engine::Ref<engine::GameObject> hpBar;
    };
    enum class Brain { None, Enemy0, Boss2 };

    /// True the first time an arena's introduction begins; false ever after.
    bool beginIntroduction();
    /// The boss, the player and the HP bar (child 0 of the boss, or for boss 2 child 5 of its
    /// child 0). A boss without one is a content fault: logged once, and the fight opens at once
    /// without a bar (false), so that the level can still be played.
    bool findCast(Cast& cast, bool boss2Panel, Brain brain);
    /// Opening (a) to (c) of the introductions of a boss on the melee brain with its HP bar as
    /// child 0: the cast found, its bar and the HUD hidden. False as findCast.
    bool openCast(Cast& cast);
    /// Opening: the HP bar hidden, and/or the HUD hidden, and/or the player walked to the right.
    void hideBar(const Cast& cast) const;
    void hideHud() const;
    void walkPlayer(const Cast& cast) const;
    void releasePlayer(const Cast& cast) const;
    /// Waits until the player is at or right of `x`. The walk is held on the player meanwhile: a
    /// d-pad that was held when the HUD hid lets go a frame later and would stop it for good.
    engine::Sequence walkUntil(Cast cast, float x);
    /// Fight start, split where some introductions act between its steps: (a) HP bar shown,
    /// (b) HUD shown, (c) the brain woken; then (d) the arena holds the player, (e) blockers in
    /// order, (f) the camera frames the boss.
    void openFight(const Cast& cast, bool showBar, Brain brain);
    void closeArena(const Cast& cast);
    void wake(const Cast& cast, Brain brain) const;
    float arenaX() const;
    void crossFade(float timeToStart, float soundGrowingMultiple);

    bool introduced_ = false;
};

}  // namespace game
