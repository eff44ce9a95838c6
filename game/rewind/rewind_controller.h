#pragma once
// The time rewind: records the registered objects once a frame (the player, the camera, enemies,
// the disarming marker and HP pickups), at most the last 10 seconds, and when the player touches a
// "Rewind" object freezes the world and plays the history back, newest first, one snapshot a frame.
//
// Snapshots are kept lean: 32 bytes, the sprite as an index into the controller's table of the
// sprites seen since the history began, so that 50 objects over 10 s at 60 fps hold about 1 MB.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/template_ref.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/render/sprite.h"

namespace game {

class EnemyHPManager;
class PlayerHPManager;
class StaminaController;

/// One snapshot of a registered object. Each registration type fills only its own fields.
struct EventRecord {
    engine::Vec3 pos;
    std::uint32_t sprite = 0;  ///< Index in the controller's sprite table; 0 for none.
    float camSize = 0.0f;
    float stamima = 0.0f;  ///< The stamina bar's value.
    std::int16_t hp = 0;
    std::int16_t dp = 0;  ///< Defence points.
    bool hasObject = false;
    bool flip = false;
};

/// One registered object and its history.
struct RecordObject {
    std::string objName;                    ///< Type 2: the enemy's name up to its first "(", the template's name.
    engine::Ref<EnemyHPManager> enemyhp;    ///< Type 2: found among the enemy's children.
    engine::Ref<PlayerHPManager> playerhp;  ///< Type 0: the HUD's HP row under "Stats".
    engine::Ref<StaminaController> playerStamina;  ///< Type 0: the HUD's stamina bar under "Stats".
    engine::Ref<engine::GameObject> obj;           ///< Replaced when a playback re-creates it.
    engine::Ref<engine::GameObject> enemyPlace;    ///< Type 2: the enemy's arena at registration.
    std::uint8_t type = 0;  ///< 0 player, 1 camera, 2 enemy, 3 PlayerCantAttack marker, 4 HP pickup.
    bool toDestr = false;   ///< Re-created by a playback; dropped when the rewind ends.
    /// The object came after the history began (its first snapshot is not the history's first), so
    /// a playback that reaches its oldest snapshot takes it away again (types 3 and 4).
    bool bornInHistory = false;
    /// Oldest first: the newest is at the back, where Insert puts it and CallForData takes it
    /// (a push and a pop at the back instead of moving the whole history a frame).
    std::vector<EventRecord> events;

    void Insert(const EventRecord& er) { events.push_back(er); }
    /// Takes the newest snapshot, or nothing when the history is empty.
    std::optional<EventRecord> CallForData();
    void ClearEvents() { events.clear(); }
    int getCount() const { return static_cast<int>(events.size()); }
    /// Enables or disables the object's animator, when both exist.
    void SetAnimator(bool value) const;
};

class RewindController : public engine::Component {
public:
    /// Real seconds of history kept; past it the history is dropped and recording starts over.
    static constexpr float kMaxHistory = 10.0f;

    /// The scene's controller: set when it is enabled (the scene's building) and at start, cleared
    /// when it is disabled.
    static engine::Ref<RewindController> _instance;
    /// A rewind is playing; the HUD ignores its buttons meanwhile.
    static bool _isRewind;
    /// _instance, or nullptr.
    static RewindController* Instance();
    static bool IsRewind();

    float rewindTime = 0.0f;  ///< Real seconds: recorded so far, or still to play back.
    std::vector<RecordObject> objs;
    engine::TemplateRef playerCantAttack;          ///< Re-creates a marker during playback.
    engine::TemplateRef hppoint;                   ///< Re-creates an HP pickup during playback.
    engine::Ref<engine::GameObject> rewindScreen;  ///< Overlay shown during a rewind.
    bool isRecord = false;
    bool IsUpdate = false;  ///< Set by StopUpdate: ends the recorder for good.

    void start() override;
    void onEnable() override;
    void onDisable() override;

    /// Registers `obj` with registration type `type` (see RecordObject::type).
    void Add(engine::GameObject& obj, std::uint8_t type);
    void StartRec();
    void StopUpdate();
    void StartRewind();
    /// Ends a rewind (or drops the history while recording): time runs, the overlay goes, the
    /// records of objects that are gone or were re-created are dropped and every history cleared.
    /// The HUD comes back only when this ends a playing rewind, which hid it.
    void StopRewind();

    /// Once per frame: records while isRecord is on and the game is not paused (dropping the
    /// history past 10 s), plays a snapshot per record while a rewind runs, and ends the rewind
    /// when its time is played. Registered as the sequence "update" (Component::update's name).
    engine::Sequence updateEvent();

    /// Bytes the histories and the sprite table hold (their capacity), for the benchmark.
    std::size_t historyBytes() const;

    static void reflect(engine::TypeBuilder<RewindController>& t);

private:
    void record();
    void playBack();
    EventRecord snapshotOf(RecordObject& r);
    void restorePlayer(RecordObject& r, const EventRecord& e);
    void restoreCamera(RecordObject& r, const EventRecord& e);
    void restoreEnemy(RecordObject& r, const EventRecord& e);
    void restoreShortLived(RecordObject& r, const EventRecord& e, const engine::TemplateRef& tpl);
    /// Index of `sprite` in the table (adding it), 0 for none.
    std::uint32_t spriteIndex(const engine::SpritePtr& sprite);
    engine::SpritePtr spriteAt(std::uint32_t index) const;
    void clearSprites();
    /// The HUD's HP row and stamina bar for the player's record, found under "Stats" or else as the
    /// scene's own, when not yet known.
    void findPlayerParts(RecordObject& r);
    void showHud();

    std::vector<engine::SpritePtr> sprites_{nullptr};  ///< Index 0 is "no sprite".
    std::unordered_map<const engine::Sprite*, std::uint32_t> spriteIndex_;
    int passes_ = 0;            ///< Recording passes since the history began.
    bool settleHpRow_ = false;  ///< The playback changed the player's HP: refresh the row's look after.
    bool missingScreenLogged_ = false;
};

}  // namespace game
