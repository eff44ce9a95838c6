/*
 * Keeps the camera on the player, or on the midpoint between player and enemy once setEnemy has
 * given one. start picks the level's opening, remembers the initial zoom and finds the player;
 * lateUpdate then eases position and zoom towards targets worked out anew each frame. A smooth
 * shake works through shared state: the sequence sets shaking and power, and lateUpdate replaces
 * the follow target with a push while they hold.
 */
#include "game/scenery/camera_movement.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/player/player_movement.h"
#include "game/ui/transition_controller.h"
#include "game/ui/ui_manager.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {

engine::Camera& cameraOf(const engine::GameObject& go) {
    return *engine::Ref<engine::Camera>(go.getComponent<engine::Camera>());
}

}  // namespace

void CameraMovement::start() {
    engine::SettingsStore& settings = engine().settings();
    // Death is a one-shot flag: clearing it lets the next ordinary load show the title again.
    if (settings.getInt("Death") == 1) {
        // Reloaded after a death: straight back into the fight, no level title.
        settings.setInt("Death", 0);
        if (TransitionController* t = TransitionController::Instance.get()) t->Fade(true);
    } else if (UIManager* ui = world().findObjectOfType<UIManager>()) {
        ui->StartHieroglyphShowing();
    }
    if (settings.getInt("Music") == 0) invoke("StartMusic", 4.0f);
    UIManager::IsPaused = false;
    // startCamSize keeps the zoom to return to when there is no enemy, while camSize changes with
    // the fight.
    camSize = startCamSize = cameraOf(gameObject()).size;
    if (!followTarget) followTarget = world().find("Player");
    player = followTarget;
}

void CameraMovement::lateUpdate() {
    // While IsDontFollow is set the camera stays where it is. A frame that has to look the target
    // up does not move it either.
    if (!followTarget || IsDontFollow) {
        followTarget = world().find("Player");
        return;
    }
    engine::Transform& t = transform();
    // The fraction of the remaining gap closed this frame: moveSpeed 5 at 0.02 s gives 0.1, a
    // tenth of the way.
    const float ease = moveSpeed * time().deltaTime();
    Vec3 target;
    if (shaking) {
        // The zoom holds still during the push.
        lerpTo = t.position() + Vec3(power.x, power.y, 0.0f);
        // The target is relative to the current position, so each frame moves the camera by power
        // times ease: power 1 with ease 0.1 shifts it 0.1.
        target = lerpTo;
    } else {
        if (enemyTarget) {
            const float apart = std::fabs(player->transform().position().x - enemyTarget->transform().position().x);
            // Half the horizontal distance, so 16 units apart asks for a size of 8. std::clamp
            // needs minOffsetCamSize to be no greater than maxOffsetCamSize.
            camSize = std::clamp(apart * 0.5f, minOffsetCamSize, maxOffsetCamSize);
        } else {
            camSize = startCamSize;
        }
        // A running player sees further: up to 2 more units of half-height at full input.
        const PlayerMovement* pm = player->getComponent<PlayerMovement>();
        const float h = pm ? pm->h_axis : 0.0f;
        engine::Camera& camera = cameraOf(gameObject());
        // The zoom eases at half the rate of the movement.
        camera.size = engine::lerp(camera.size, camSize + 2.0f * std::fabs(h), ease * 0.5f);

        const Vec2 center = getCenterPoint();
        // Aims 3 units above the centre and keeps the camera's own z, so following does not change
        // its depth.
        targetPos = Vec3(center.x, center.y + 3.0f, t.position().z);
        target = targetPos;
    }
    t.setPosition(engine::lerp(t.position(), target, ease));
}

void CameraMovement::StartMusic() {
    engine::Ref<engine::GameObject> songs = world().find("Songs");
    // The music source is expected on the first child of "Songs", so the order of its children
    // matters.
    engine::Ref<engine::AudioSource>(songs->transform().child(0).gameObject().getComponent<engine::AudioSource>())
        ->play();
}

void CameraMovement::setEnemy(engine::Ref<engine::GameObject> enemy) { enemyTarget = enemy; }

Vec2 CameraMovement::getCenterPoint() const {
    const Vec2 p = player->transform().position().xy();
    if (!enemyTarget) return p;
    const Vec2 e = enemyTarget->transform().position().xy();
    return (p + e) * 0.5f;
}

void CameraMovement::shake(Vec2 power, bool smooth) { startSequence(shakeEvent(power, smooth), "shakeEvent"); }

engine::Sequence CameraMovement::shakeEvent(Vec2 power, bool smooth) {
    if (smooth) {
        shaking = true;
        // The parameter hides the field of the same name, and lateUpdate reads the field.
        this->power = power;
        co_await engine::seconds(0.1f);
        shaking = false;
        lerpTo = Vec3();
        co_await engine::nextFrame();
    } else {
        // A single jump; while following is on, lateUpdate eases the camera back to its target.
        transform().translate(Vec3(power.x, power.y, 0.0f));
        co_await engine::nextFrame();
    }
}

void CameraMovement::reflect(engine::TypeBuilder<CameraMovement>& t) {
    t.field("IsDontFollow", &CameraMovement::IsDontFollow)
        .field("followTarget", &CameraMovement::followTarget)
        .field("player", &CameraMovement::player)
        .field("moveSpeed", &CameraMovement::moveSpeed)
        .field("camSize", &CameraMovement::camSize)
        .field("startCamSize", &CameraMovement::startCamSize)
        .field("targetPos", &CameraMovement::targetPos)
        .field("enemyTarget", &CameraMovement::enemyTarget)
        .field("lerpTo", &CameraMovement::lerpTo)
        .field("minOffsetCamSize", &CameraMovement::minOffsetCamSize)
        .field("maxOffsetCamSize", &CameraMovement::maxOffsetCamSize)
        .field("power", &CameraMovement::power)
        .field("shaking", &CameraMovement::shaking)
        .method("StartMusic", &CameraMovement::StartMusic);
}

}  // namespace game
