#include "game/rewind/rewind_controller.h"

#include <algorithm>
#include <limits>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/audio/audio_manager.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_hp_manager.h"
#include "game/player/player_hp_manager.h"
#include "game/player/stamina_controller.h"
#include "game/ui/ui_manager.h"

namespace game {

using engine::GameObject;
using engine::SpriteRenderer;

engine::Ref<RewindController> RewindController::_instance;
bool RewindController::_isRewind = false;

namespace {

enum Kind : std::uint8_t { kPlayer = 0, kCamera = 1, kEnemy = 2, kMarker = 3, kPickup = 4 };

std::int16_t small(int v) {
    return static_cast<std::int16_t>(
        std::clamp(v, int{std::numeric_limits<std::int16_t>::min()}, int{std::numeric_limits<std::int16_t>::max()}));
}

/// The template name of an enemy: "Melee (2)" and "Melee(Clone)" are both copies of "Melee".
std::string templateName(const std::string& name) {
    std::string base = name.substr(0, name.find('('));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    return base;
}

/// One step of a shown count towards a recorded one: -1, 0 or +1.
int stepTowards(int now, int recorded) { return now > recorded ? -1 : (now < recorded ? 1 : 0); }

}  // namespace

std::optional<EventRecord> RecordObject::CallForData() {
    if (events.empty()) return std::nullopt;
    EventRecord newest = events.back();
    events.pop_back();
    return newest;
}

void RecordObject::SetAnimator(bool value) const {
    if (const GameObject* go = obj.get())
        if (auto* animator = go->getComponent<engine::Animator>()) animator->setEnabled(value);
}

RewindController* RewindController::Instance() { return _instance.get(); }
bool RewindController::IsRewind() { return _isRewind; }

void RewindController::start() {
    _instance = this;
    startSequence("update");
}

// Already when the scene is built, so that every Subscribe finds the recorder at its own start,
// whether it comes before or after the recorder in the scene.
void RewindController::onEnable() { _instance = this; }

void RewindController::onDisable() {
    if (_instance.get() == this) _instance.reset();
}

void RewindController::findPlayerParts(RecordObject& r) {
    if (r.playerhp && r.playerStamina) return;
    // The HUD's "Stats" holds both (its child 0 holds the HP row, then the bar); a HUD laid out
    // otherwise still has one of each.
    const GameObject* stats = world().find("Stats");
    if (!r.playerhp) {
        PlayerHPManager* hp = stats ? stats->getComponentInChildren<PlayerHPManager>(true) : nullptr;
        r.playerhp = hp ? hp : world().findObjectOfType<PlayerHPManager>();
    }
    if (!r.playerStamina) {
        StaminaController* sc = stats ? stats->getComponentInChildren<StaminaController>(true) : nullptr;
        r.playerStamina = sc ? sc : world().findObjectOfType<StaminaController>();
    }
}

void RewindController::Add(GameObject& obj, std::uint8_t type) {
    RecordObject record;
    record.obj = obj;
    record.type = type;
    if (type == kPlayer) findPlayerParts(record);
    if (type == kEnemy) {
        record.objName = templateName(obj.name());
        record.enemyhp = obj.getComponentInChildren<EnemyHPManager>(true);
        if (const EnemyData* data = obj.getComponent<EnemyData>()) record.enemyPlace = data->place;
    }
    objs.push_back(std::move(record));
}

void RewindController::StartRec() { isRecord = true; }
void RewindController::StopUpdate() { IsUpdate = true; }

void RewindController::StartRewind() {
    mutableTime().setTimeScale(0.0f);
    _isRewind = true;
    isRecord = false;
    if (GameObject* screen = rewindScreen.get()) screen->setActive(true);
    else if (!missingScreenLogged_) {
        missingScreenLogged_ = true;
        engine::log::warning(gameObject().path() + ": RewindController has no rewindScreen to show");
    }
    AudioManager::SpawnSound(engine(), "rewind");
    // Playback sets the sprites itself.
    for (const RecordObject& r : objs) r.SetAnimator(false);
    if (UIManager* ui = world().findObjectOfType<UIManager>()) ui->SetAllUI(false);
}

void RewindController::StopRewind() {
    const bool wasPlaying = _isRewind;
    mutableTime().setTimeScale(1.0f);
    _isRewind = false;
    if (GameObject* screen = rewindScreen.get()) screen->setActive(false);
    rewindTime = 0.0f;
    // The player's and the camera's records stay even without their object.
    std::erase_if(objs, [](const RecordObject& r) { return r.toDestr || (r.type >= kEnemy && !r.obj); });
    for (RecordObject& r : objs) {
        r.SetAnimator(true);
        r.ClearEvents();
        r.bornInHistory = false;
    }
    passes_ = 0;
    clearSprites();
    // The rewind hid the HUD; nothing else would show it again in a level that plays on.
    if (wasPlaying) showHud();
}

void RewindController::showHud() {
    if (UIManager* ui = world().findObjectOfType<UIManager>()) ui->SetAllUI(true);
    if (!settleHpRow_) return;
    settleHpRow_ = false;
    // Points came and went while the row was hidden, where its sequences cannot run: give the
    // row the look its count calls for.
    for (const RecordObject& r : objs) {
        PlayerHPManager* hp = r.type == kPlayer ? r.playerhp.get() : nullptr;
        if (!hp || !hp->isActiveAndEnabled()) continue;
        if (hp->HP == 1) {
            if (!hp->isSequenceRunning("HPBlincking")) hp->startSequence("HPBlincking");
        } else {
            hp->stopSequence("HPBlincking");
            hp->startSequence("returnHPPoint");
        }
    }
}

engine::Sequence RewindController::updateEvent() {
    while (true) {
        const float dt = time().unscaledDeltaTime();
        if (_isRewind) {
            // A pause during the playback holds it, and its end must not let the world run.
            if (!UIManager::IsPaused) {
                mutableTime().setTimeScale(0.0f);
                rewindTime -= dt;
                if (IsUpdate) {
                    // The recorder ends here; the frozen world and the hidden HUD go with it.
                    StopRewind();
                    co_return;
                }
                // Half a frame of slack: the sums of the frames' deltas round differently each way,
                // and the oldest snapshot must still play.
                if (rewindTime < -0.5f * dt) StopRewind();
                else playBack();
            }
        } else if (isRecord && !UIManager::IsPaused) {
            if (IsUpdate) co_return;
            rewindTime += dt;
            if (rewindTime > kMaxHistory) {
                StopRewind();
                rewindTime = dt;  // this frame is the new history's first
            }
            record();
        }
        co_await engine::realSeconds(0.0f);
    }
}

// ---- recording ----------------------------------------------------------------------------

std::uint32_t RewindController::spriteIndex(const engine::SpritePtr& sprite) {
    if (!sprite) return 0;
    const auto [it, added] = spriteIndex_.try_emplace(sprite.get(), static_cast<std::uint32_t>(sprites_.size()));
    if (added) sprites_.push_back(sprite);
    return it->second;
}

engine::SpritePtr RewindController::spriteAt(std::uint32_t index) const {
    return index < sprites_.size() ? sprites_[index] : nullptr;
}

void RewindController::clearSprites() {
    sprites_.assign(1, nullptr);
    spriteIndex_.clear();
}

EventRecord RewindController::snapshotOf(RecordObject& r) {
    EventRecord e;
    GameObject* go = r.obj.get();
    if (!go) return e;  // gone: no position, no sprite, zeros
    e.hasObject = true;
    e.pos = go->transform().position();
    const SpriteRenderer* sprite =
        r.type == kCamera || r.type == kPickup ? nullptr : go->getComponent<SpriteRenderer>();
    if (sprite) e.sprite = spriteIndex(sprite->sprite);
    switch (r.type) {
        case kPlayer:
            findPlayerParts(r);
            if (const PlayerHPManager* hp = r.playerhp.get()) e.hp = small(hp->HP);
            if (const StaminaController* sc = r.playerStamina.get())
                if (const engine::HudSlider* bar = sc->stamSlider.get()) e.stamima = bar->value();
            break;
        case kCamera:
            if (const auto* camera = go->getComponent<engine::Camera>()) e.camSize = camera->size;
            break;
        case kEnemy:
            if (sprite) e.flip = sprite->flipX;
            if (const EnemyHPManager* hp = r.enemyhp.get()) {
                e.hp = small(hp->getHP());
                e.dp = small(hp->getDefPoints());
            }
            break;
        default: break;
    }
    return e;
}

void RewindController::record() {
    for (RecordObject& r : objs) {
        if (r.events.empty() && passes_ > 0) r.bornInHistory = true;
        // An object without what its type reads (an enemy's rows) is logged and recorded empty;
        // the others and the recorder go on.
        EventRecord e;
        guarded(*this, "update", [&] { e = snapshotOf(r); });
        r.Insert(e);
    }
    ++passes_;
}

// ---- playback -----------------------------------------------------------------------------

void RewindController::playBack() {
    // By index: a re-created object's own registration lands at the end only at its start.
    const std::size_t count = objs.size();
    for (std::size_t i = 0; i < count; ++i) {
        RecordObject& r = objs[i];
        const std::optional<EventRecord> e = r.CallForData();
        if (!e) continue;
        guarded(*this, "update", [&] {
            switch (r.type) {
                case kPlayer: restorePlayer(r, *e); break;
                case kCamera: restoreCamera(r, *e); break;
                case kEnemy: restoreEnemy(r, *e); break;
                case kMarker: restoreShortLived(r, *e, playerCantAttack); break;
                case kPickup: restoreShortLived(r, *e, hppoint); break;
                default: break;
            }
        });
    }
}

void RewindController::restorePlayer(RecordObject& r, const EventRecord& e) {
    GameObject* go = r.obj.get();
    if (!go) return;
    go->transform().setPosition(e.pos);
    if (auto* sprite = go->getComponent<SpriteRenderer>()) sprite->sprite = spriteAt(e.sprite);
    findPlayerParts(r);
    if (StaminaController* sc = r.playerStamina.get())
        if (engine::HudSlider* bar = sc->stamSlider.get()) bar->setValue(e.stamima);
    // One point a frame. The rewind has hidden the HUD, where the row's sequences cannot run, so
    // a point goes without the hit's shake and blink (it was a pickup's, taken back).
    if (PlayerHPManager* hp = r.playerhp.get()) {
        const int step = stepTowards(hp->HP, e.hp);
        if (step < 0) hp->RemoveHPInstantly(1);
        if (step > 0) hp->addHP();
        if (step != 0) settleHpRow_ = true;
    }
}

void RewindController::restoreCamera(RecordObject& r, const EventRecord& e) {
    GameObject* go = r.obj.get();
    if (!go) return;
    go->transform().setPosition(e.pos);
    if (auto* camera = go->getComponent<engine::Camera>()) camera->size = e.camSize;
}

void RewindController::restoreEnemy(RecordObject& r, const EventRecord& e) {
    GameObject* go = r.obj.get();
    if (!go) {
        if (!e.hasObject) return;
        // Killed inside the history: back from its template, bound to its arena before its start.
        GameObject* made = engine().instantiate("Prefabs/Enemies/" + r.objName, e.pos);
        if (!made) return;  // logged once by the engine
        r.obj = made;
        r.enemyhp = made->getComponentInChildren<EnemyHPManager>(true);
        if (auto* data = made->getComponent<EnemyData>()) data->place = r.enemyPlace;
        r.toDestr = true;
        r.SetAnimator(false);
        return;
    }
    go->transform().setPosition(e.pos);
    if (auto* sprite = go->getComponent<SpriteRenderer>()) {
        sprite->sprite = spriteAt(e.sprite);
        sprite->flipX = e.flip;
    }
    EnemyHPManager* hp = r.enemyhp.get();
    if (!hp) return;
    const int def = stepTowards(hp->getDefPoints(), e.dp);
    if (def != 0) hp->changeDef(def);
    if (def < 0) hp->removeDefFromPanel();
    if (def > 0) hp->addDefToPanel();
    const int health = stepTowards(hp->getHP(), e.hp);
    if (health != 0) hp->changeHP(health);
    if (health < 0) hp->removeHPFromPanel();
    if (health > 0) hp->addHPToPanel();
}

void RewindController::restoreShortLived(RecordObject& r, const EventRecord& e, const engine::TemplateRef& tpl) {
    if (!r.obj && e.hasObject) {
        if (GameObject* made = engine().instantiate(tpl, e.pos)) {
            r.obj = made;
            r.toDestr = true;
            r.SetAnimator(false);
        }
    }
    GameObject* go = r.obj.get();
    if (!go) return;
    go->transform().setPosition(e.pos);
    if (r.type == kMarker)
        if (auto* sprite = go->getComponent<SpriteRenderer>()) sprite->sprite = spriteAt(e.sprite);
    // Made inside the history: before its oldest snapshot it was not there.
    if (r.getCount() == 0 && r.bornInHistory) engine().destroy(*go);
}

std::size_t RewindController::historyBytes() const {
    std::size_t bytes =
        objs.capacity() * sizeof(RecordObject) + sprites_.capacity() * sizeof(engine::SpritePtr) +
        spriteIndex_.bucket_count() * sizeof(void*) +
        spriteIndex_.size() * (sizeof(std::pair<const engine::Sprite*, std::uint32_t>) + 2 * sizeof(void*));
    for (const RecordObject& r : objs) bytes += r.events.capacity() * sizeof(EventRecord) + r.objName.capacity();
    return bytes;
}

void RewindController::reflect(engine::TypeBuilder<RewindController>& t) {
    t.field("rewindTime", &RewindController::rewindTime)
        .field("playerCantAttack", &RewindController::playerCantAttack)
        .field("hppoint", &RewindController::hppoint)
        .field("rewindScreen", &RewindController::rewindScreen)
        .field("isRecord", &RewindController::isRecord)
        .field("IsUpdate", &RewindController::IsUpdate)
        .method("StartRec", &RewindController::StartRec)
        .method("StopUpdate", &RewindController::StopUpdate)
        .method("StartRewind", &RewindController::StartRewind)
        .method("StopRewind", &RewindController::StopRewind)
        .sequence("update", &RewindController::updateEvent);
}

}  // namespace game
