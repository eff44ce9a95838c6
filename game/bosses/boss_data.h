#pragma once
// A boss's stage director: each defeat reported by the boss's health (or the scene start, for a
// health component in boss mode) starts the stage event "stageEvent_<type><curStage>" and moves on
// to the next stage. A stage event is a sequence of this type; while one runs (started), further
// defeats are ignored.
//
// The stage events are written in three files by the kind of ending they stage:
//   boss_data.cpp             the director, the shared steps (halt, hand-over, music, shakes) and
//                             the events that kill the boss, refill it or hand over to a cutscene;
//   boss_quick_time.cpp       the quick-time finishes of bosses 1 and 4 and their cinematics;
//   boss_defeat_scenes.cpp    the scripted defeats of bosses 2 and 3.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/script/sequence.h"

namespace engine {
class Animator;
}

namespace game {

class EnemyHPManager;
class SceneManager;
class UIManager;

class BossData : public engine::Component {
public:
    engine::Ref<engine::GameObject> BossAnims;           ///< Boss 1: holder of the phase-change overlay.
    engine::Ref<engine::GameObject> eventObject;         ///< Boss 1 and 4: shown or hidden by their stage events.
    std::vector<engine::Ref<engine::GameObject>> other;  ///< Per-boss props of the stage events, by index.
    std::uint8_t type = 0;                               ///< The boss number, 0 to 5.
    int curStage = 0;                                    ///< The next stage.
    bool started = false;                                ///< A stage event runs.
    bool pressed = false;                                ///< The quick-time input was given.

    /// Starts the stage event of this boss and stage unless one runs; a stage without an event
    /// starts nothing but is used up all the same. Returns at once.
    void callStageTransition();
    /// The quick-time input was given.
    void setPress();
    /// Fades out every area ambience of the scene, unless sounds are switched off.
    void StopAllSounds();

    // Shared sequences, started by name by the stage events.
    engine::Sequence StopSound(float soundGrowingMultiple);  ///< Fades the boss music out, then stops it.
    engine::Sequence camShake();                             ///< Ten strong camera shakes, 0.1 s apart.

    // Stage events: the director's own (boss_data.cpp).
    engine::Sequence stageEvent_00();  ///< Boss 0 dies; level "1".
    engine::Sequence stageEvent_10();  ///< Boss 1's phase change: refilled, the fight goes on.
    engine::Sequence stageEvent_50();  ///< Boss 5: hands over to the first cutscene.
    engine::Sequence stageEvent_51();  ///< Boss 5: hands over to the fall.
    engine::Sequence stageEvent_52();  ///< Boss 5: hands over to the final cutscene.

    // Quick-time finishes (boss_quick_time.cpp).
    engine::Sequence stageEvent_11();  ///< Boss 1's slow-motion window.
    engine::Sequence stageEvent_40();  ///< Boss 4's two windows.
    engine::Sequence Attack_QTE();     ///< Boss 1's finishing cinematic; level "2".
    engine::Sequence Attack_QTE_00();  ///< Boss 4's first flash.
    engine::Sequence Attack_QTE_01();  ///< Boss 4's second flash.
    engine::Sequence Attack_QTE_02();  ///< Boss 4's finishing cinematic; level "5".
    engine::Sequence birdMovement();   ///< Boss 4's bird flies out to the left.

    // Defeat scenes (boss_defeat_scenes.cpp).
    engine::Sequence stageEvent_20();  ///< Boss 2 sways and its part falls; level "3".
    engine::Sequence stageEvent_30();  ///< Boss 3's doubles in slow motion; level "4".
    engine::Sequence Shaking();        ///< Jitters boss 2's falling part until stopped.
    engine::Sequence Rotation();       ///< Rocks boss 2 about z until stopped.
    engine::Sequence SpawnSounds();    ///< Five falling sounds, 1 to 2 s apart.
    engine::Sequence setPlayerSprites(
        engine::Ref<engine::GameObject> gameObject);  ///< Mirrors a sprite on a HUD image.

    static void reflect(engine::TypeBuilder<BossData>& t);

    // Steps that several stage events share (boss_data.cpp).

    /// The boss halt: empties the health panels, sets started, stops the body, disables the brain,
    /// clears "IsMoving".
    void haltBoss();
    /// `other[index]`, or an empty reference after logging one line (once per index) that names
    /// this object and the event, when the scene supplies no such element.
    engine::Ref<engine::GameObject> otherAt(std::size_t index, const char* event);
    /// The level hand-over: the cover, its time, the time scale, "LastLevel" and the load.
    /// `realTime` picks the clock of the wait; `resetTimeScale` sets the scale to 1 before storing.
    engine::Sequence handOver(std::string level, bool realTime = true, bool resetTimeScale = true);
    /// Shows or hides the scene's HUD; logs one line naming this object and the event when the
    /// scene has no UIManager.
    void setHUD(bool shown, const char* event);
    /// The scene's UIManager, or nullptr after logging one line naming this object and the event.
    UIManager* hud(const char* event);
    /// The boss's animator, or nullptr after logging one line naming this object and the event.
    engine::Animator* animator(const char* event);

private:
    /// The health component on the boss's child 0 (the HP bar), or nullptr after hpBarMissing.
    EnemyHPManager* healthBar();
    /// Logs, once per object, that the boss has no HP bar.
    void hpBarMissing();
    using Cutscene = engine::Sequence (SceneManager::*)(engine::Ref<engine::GameObject>,
                                                        engine::Ref<engine::GameObject>);
    /// Starts one of boss 5's cutscenes with the boss and "Player", and shields the director from
    /// further stage calls for its first second.
    engine::Sequence handToCutscene(Cutscene cutscene, const char* event);
    /// Boss 4's window: polls `pressed` once a frame for `length` scaled seconds; `hit` tells
    /// whether the press came in time.
    engine::Sequence scaledWindow(float length, bool& hit);
    /// Boss 4's flash: brightens other[0]'s HudImage by `rate` per scaled second on red, green
    /// and blue until its red reaches 1.
    engine::Sequence flash(float rate, const char* event);
    /// One frame of boss 1's finishing drift: the boss's actor (other[4]) slides along `bossDir`,
    /// the effect (other[5]) grows.
    void drift(float bossDir);
    /// Shows or hides other[index] when the scene supplies it.
    void showOther(std::size_t index, bool shown, const char* event);
    /// The player's animator, or nullptr after logging one line naming this object and the event.
    engine::Animator* playerAnimator(const char* event);
    /// Logs, once per object, event and thing, that the scene does not supply `what`.
    void missing(const char* event, const std::string& what);
};

}  // namespace game
