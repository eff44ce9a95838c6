#pragma once
// The time rewind: freezes the world when the player touches a "Rewind" object and plays the
// recorded history back, newest first.
//
// Partial for now: the controller keeps the history's length (rewindTime) while recording,
// freezes the world for that long when a rewind starts, and ends the rewind as the full version
// will. The per-object snapshots (positions, sprites, health, stamina, camera) are not recorded
// or played back yet, so a rewind restores nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/template_ref.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

namespace game {

/// One snapshot of a registered object. Each registration type fills only its own fields.
struct EventRecord {
    engine::Vec3 pos;
    std::string sprite;  ///< Sprite name; "" for none.
    float camSize = 0.0f;
    bool hasObject = false;
    bool flip = false;
    int hp = 0;
    int dp = 0;
    float stamima = 0.0f;
};

/// One registered object and its history.
struct RecordObject {
    std::string objName;  ///< Type 2: the enemy's name up to its first "(".
    engine::Ref<engine::GameObject> obj;
    engine::Ref<engine::GameObject> enemyPlace;  ///< Type 2: the enemy's arena at registration.
    std::uint8_t type = 0;            ///< 0 player, 1 camera, 2 enemy, 3 PlayerCantAttack marker, 4 HP pickup.
    bool toDestr = false;             ///< Re-created by a playback; dropped when the rewind ends.
    std::vector<EventRecord> events;  ///< Newest first.

    /// Enables or disables the object's animator, when both exist.
    void SetAnimator(bool value) const;
    void ClearEvents() { events.clear(); }
    int getCount() const { return static_cast<int>(events.size()); }
};

class RewindController : public engine::Component {
public:
    /// The scene's controller: set at start, cleared when it is disabled.
    static engine::Ref<RewindController> _instance;
    /// A rewind is playing; the HUD ignores its buttons meanwhile.
    static bool _isRewind;
    /// _instance, or nullptr.
    static RewindController* Instance();
    static bool IsRewind();

    float rewindTime = 0.0f;  ///< Real seconds: recorded so far, or still to play back.
    std::vector<RecordObject> objs;
    engine::TemplateRef playerCantAttack;
    engine::TemplateRef hppoint;
    engine::Ref<engine::GameObject> rewindScreen;  ///< Overlay shown during a rewind.
    bool isRecord = false;
    bool IsUpdate = false;  ///< Set by StopUpdate: ends the recorder for good.

    void start() override;
    void onDisable() override;

    /// Registers `obj` with registration type `type` (see RecordObject::type).
    void Add(engine::GameObject& obj, std::uint8_t type);
    void StartRec();
    void StopUpdate();
    void StartRewind();
    void StopRewind();

    /// Once per frame: grows the history while recording (dropping it past 10 s), counts it down
    /// while a rewind plays and ends the rewind when it runs out.
    /// Registered as the sequence "update" (the name Component::update takes in C++).
    engine::Sequence updateEvent();

    static void reflect(engine::TypeBuilder<RewindController>& t);
};

}  // namespace game
