/*
 * Runs a tutorial mark from trigger to finish and holds the steps its lessons share. Entering the
 * trigger shows the prompt, and Interact or a click starts animationEvent, which sets the stage,
 * starts the sprite copier and launches the lesson by name. Lessons combine steps such as
 * enemyEntrance, tapIndicator and closing, then finish with stop(), which must come last because
 * it restarts the time closing froze and ends the endless copiers. The sequences run side by side
 * and meet through the figures' transforms, animators and image colours.
 */
#include "game/tutorial/instruction_mark.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/hud/hud_image.h"
#include "engine/physics/collider.h"
#include "engine/reflect/field_checks.h"
#include "engine/render/sprite_renderer.h"
#include "game/scenes/level1.h"
#include "game/scenes/level3.h"
#include "game/ui/ui_manager.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Sequence;
using engine::SpriteRenderer;
using engine::Vec3;

// ---- the mark ------------------------------------------------------------------------------

void InstructionMark::update() {
    // The keyboard's and the controller's way to the prompt: only while it is shown to a player
    // standing here, and not on the pause panel.
    if (!playerInside_ || UIManager::IsPaused || !input().wasPressed(engine::Key::Interact)) return;
    // animationEvent switches the prompt off as its first step, so while it stays off another
    // press starts no second lesson.
    if (button && button->activeSelf()) StartAnimation();
}

void InstructionMark::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    playerInside_ = true;
    button->setActive(true);
}

void InstructionMark::onTriggerExit(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    playerInside_ = false;
    animatorOf(button).setTrigger("End");
    // The prompt stays active for another 0.3 seconds, because switching it off at once would cut
    // its "End" animation short.
    invoke("SetButtonFalse", kButtonHideDelay);
}

void InstructionMark::SetButtonFalse() { button->setActive(false); }

void InstructionMark::StartAnimation() { startSequence("animationEvent"); }

void InstructionMark::stop() {
    // The sprite copiers have no exit of their own, so they are stopped here, before the objects
    // they read are switched off.
    stopAllSequences();
    BG->setActive(false);
    player->setActive(false);
    button->setActive(false);
    ui().SetAllUI(true);
    mutableTime().setTimeScale(1.0f);
    // The level script is enabled only after the HUD and the time scale are back. Types 0 and 1
    // match neither branch, which leaves their mark active.
    if (type == 2) {
        Ref<Level1>(Ref<GameObject>(world().find("Sky_Block"))->getComponent<Level1>())->setEnabled(true);
        gameObject().setActive(false);
    } else if (type == 3) {
        Ref<Level3>(Ref<GameObject>(world().find("Sky_Block"))->getComponent<Level3>())->setEnabled(true);
        gameObject().setActive(false);
    }
}

// ---- opening -------------------------------------------------------------------------------

Sequence InstructionMark::animationEvent() {
    button->setActive(false);
    BG->setActive(true);
    backdrop().color = Color(0, 0, 0, 0);
    // A short first dimming: alpha grows by the frame time and reaches 0.2 after about 0.2
    // seconds. The colour is cleared again afterwards so that the white fade starts from zero.
    while (backdrop().color.a < 0.2f) {
        backdrop().color.a += time().deltaTime();
        co_await engine::nextFrame();
    }

    Ref<GameObject> real = world().find("Player");
    player->transform().setPosition(real->transform().position());
    startSequence("updatePlayerSprites");
    ui().SetAllUI(false);
    backdrop().color = Color(0, 0, 0, 0);
    imageOf(*player).color = Color(0, 0, 0, 0);
    player->setActive(true);
    animatorOf(player).setBool("IsMoving", true);
    co_await engine::nextFrame();

    engine::Animator& animator = animatorOf(player);
    animator.setBool("IsMoving", false);
    // figureDir() reads this value from the figure's own animator, so the copy decides which way
    // the figure glides and on which side the enemy appears.
    animator.setFloat("MoveDir", animatorOf(real).getFloat("MoveDir"));
    // The backdrop goes from clear to opaque white in a second; the figure fades in as a black
    // silhouette against it.
    while (backdrop().color.a < 1.0f) {
        const float d = time().deltaTime();
        engine::HudImage& overlay = backdrop();
        overlay.color = Color(overlay.color.r + d, overlay.color.g + d, overlay.color.b + d, overlay.color.a + d);
        imageOf(*player).color.a += d;
        co_await engine::nextFrame();
    }
    co_await engine::seconds(1.0f);
    // Types 2 and 3 share AnimationEvent_2 and differ only in the level script that stop()
    // enables.
    startSequence("AnimationEvent_" + std::to_string(type == 3 ? 2 : type));
}

// ---- figures -------------------------------------------------------------------------------

Sequence InstructionMark::updatePlayerSprites() {
    while (true) {
        copySprite(*player);
        co_await engine::nextFrame();
    }
}

// The enemy comes in by value, so the sequence keeps its own reference across frames. It goes on
// after enemyExit hides the enemy, until stop().
Sequence InstructionMark::updateEnemySprites(Ref<GameObject> enemy) {
    while (true) {
        copySprite(*enemy);
        co_await engine::nextFrame();
    }
}

Sequence InstructionMark::playerGliding() {
    animatorOf(player).setTrigger("Glide");
    startSequence("glideShading");
    // Whole frames are applied, so the distance depends on their length: two frames of 0.1 seconds
    // move the figure 4 units, two of 0.15 seconds move it 6.
    for (float left = 0.2f; left > 0.0f; left -= time().deltaTime()) {
        player->transform().translate(Vec3(figureDir() * 20.0f * time().deltaTime(), 0, 0));
        co_await engine::nextFrame();
    }
}

Sequence InstructionMark::glideShading() {
    // One afterimage is placed per frame, at the spot and in the pose the figure has just then,
    // which spreads them along the glide. The index sets the delay before each gives chase: 0,
    // 0.1, 0.2 and 0.3 seconds.
    for (int i = 0; i < 4; ++i) {
        Ref<GameObject> shade = &prop(1).transform().child(i).gameObject();
        shade->setActive(true);
        shade->transform().setPosition(player->transform().position());
        SpriteRenderer& image = rendererOf(*shade);
        const SpriteRenderer& figure = imageOf(*player);
        image.sprite = figure.sprite;
        image.flipX = figure.flipX;
        image.color = Color(0, 0, 0, 0);
        startSequence(moveToPlayer(shade, static_cast<float>(i)));
        co_await engine::nextFrame();
    }
}

Sequence InstructionMark::moveToPlayer(Ref<GameObject> obj, float startTimer) {
    co_await engine::seconds(startTimer * 0.1f);
    float t = 0.0f;
    const auto distanceSq = [&] {
        const Vec3 d = player->transform().position() - obj->transform().position();
        return d.x * d.x + d.y * d.y;
    };
    // The thresholds are squared distances: the chase ends at about 0.55 units, and within about
    // 0.77 the shade takes the figure's current pose so that the two merge. A shade already that
    // near after its wait is hidden without a chase.
    while (distanceSq() > 0.3f) {
        SpriteRenderer& image = rendererOf(*obj);
        if (distanceSq() < 0.6f) {
            const SpriteRenderer& figure = imageOf(*player);
            image.sprite = figure.sprite;
            image.flipX = figure.flipX;
        }
        // t is the time spent chasing, used as the fraction of the remaining gap to close, so the
        // pull grows: nothing on the first step, half the gap per frame once t is 0.5.
        obj->transform().setPosition(engine::lerp(obj->transform().position(), player->transform().position(), t));
        image.color.a += 4.0f * time().deltaTime();
        t += time().deltaTime();
        co_await engine::nextFrame();
    }
    obj->setActive(false);
}

Sequence InstructionMark::buttonSpawn() {
    placeTapIndicator();
    co_await tapIndicator({});
}

void InstructionMark::placeTapIndicator() {
    engine::Transform& indicator = prop(3).transform();
    const Vec3 at = indicator.position();
    // Placed once, the indicator does not follow the figure. Lessons with a glide place it before
    // starting the glide, so it marks where the figure stood.
    indicator.setPosition(Vec3(player->transform().position().x, at.y, at.z));
}

Sequence InstructionMark::tapIndicator(std::function<void(float)> onStep) {
    // References, not plain pointers, across the frames: a prop gone in the meantime ends the
    // sequence with the engine's one line instead of a crash.
    const Ref<GameObject> indicator = &prop(3);
    const Ref<SpriteRenderer> disc = &rendererOf(*indicator);
    const Ref<SpriteRenderer> icon = &rendererOf(indicator->transform().child(0).gameObject());
    // The loop takes about 2 off each alpha, well past zero, so the starting values are kept to be
    // put back for the next run.
    const float discAlpha = disc->color.a;
    const float iconAlpha = icon->color.a;
    indicator->transform().setLocalScale(Vec3(1, 1, 1));
    indicator->setActive(true);
    for (float t = 0.0f; t < 2.0f;) {
        // The timer runs at half speed: after one second t is 0.5, the scale 1.25 and each alpha
        // 0.5 lower. A step that waits for t to reach 0.3, as in AnimationEvent_1, therefore acts
        // after about 0.6 seconds.
        const float a = time().deltaTime() * 0.5f;
        t += a;
        indicator->transform().setLocalScale(indicator->transform().localScale() + Vec3(a, a, a) * 0.5f);
        disc->color.a -= a;
        icon->color.a -= a;
        if (onStep) onStep(t);
        co_await engine::nextFrame();
    }
    indicator->setActive(false);
    disc->color = Color(0, 0, 0, discAlpha);
    icon->color = Color(1, 1, 1, iconAlpha);
}

Sequence InstructionMark::enemyEntrance() {
    const Ref<GameObject> enemy = &enemyFigure();
    const Ref<GameObject> appear = &prop(2).transform().child(1).gameObject();
    // Two units in front of the figure: with the figure at x 10 and facing -1, the enemy stands at
    // 8 and gets MoveDir 1, so they face each other.
    const Vec3 at = player->transform().position() + Vec3(2.0f * figureDir(), 0, 0);
    enemy->transform().setPosition(at);
    appear->transform().setPosition(at);
    appear->setActive(true);
    co_await engine::seconds(0.58f);
    enemy->setActive(true);
    appear->setActive(false);
    animatorOf(enemy).setFloat("MoveDir", -figureDir());
    startSequence(updateEnemySprites(enemy), "updateEnemySprites");
}

Sequence InstructionMark::enemyExit() {
    GameObject& enemy = enemyFigure();
    const Ref<GameObject> vanish = &prop(2).transform().child(2).gameObject();
    vanish->transform().setPosition(enemy.transform().position());
    vanish->setActive(true);
    enemy.setActive(false);
    co_await engine::seconds(0.6f);
    vanish->setActive(false);
    co_await engine::seconds(1.0f);
}

Sequence InstructionMark::closing() {
    // With scaled time stopped, the wait and the fade below must run on real time; a loop on
    // deltaTime() would never end. The caller has to follow with stop() to set time going again.
    mutableTime().setTimeScale(0.0f);
    co_await engine::realSeconds(0.1f);
    // Done while the backdrop is still opaque, so the player's jump is hidden.
    Ref<GameObject>(world().find("Player"))->transform().setPosition(player->transform().position());
    while (backdrop().color.a > 0.0f) {
        const float u = time().unscaledDeltaTime();
        engine::HudImage& overlay = backdrop();
        overlay.color = Color(overlay.color.r - u, overlay.color.g - u, overlay.color.b - u, overlay.color.a - u);
        imageOf(*player).color.a -= u;
        co_await engine::nextFrame();
    }
}

// ---- lookups -------------------------------------------------------------------------------

engine::Animator& InstructionMark::animatorOf(const Ref<GameObject>& object) const {
    return *Ref<engine::Animator>(object->getComponent<engine::Animator>());
}

SpriteRenderer& InstructionMark::imageOf(GameObject& figure) {
    return rendererOf(figure.transform().child(0).gameObject());
}

SpriteRenderer& InstructionMark::rendererOf(GameObject& object) {
    return *Ref<SpriteRenderer>(object.getComponent<SpriteRenderer>());
}

UIManager& InstructionMark::ui() const { return *Ref<UIManager>(world().findObjectOfType<UIManager>()); }

engine::HudImage& InstructionMark::backdrop() const {
    // Looked up anew on each call; the fades fetch it again every frame instead of holding a
    // reference across a wait.
    return *Ref<engine::HudImage>(BG->getComponent<engine::HudImage>());
}

GameObject& InstructionMark::prop(int index) const { return eventObjects->transform().child(index).gameObject(); }

GameObject& InstructionMark::enemyFigure() const { return prop(2).transform().child(0).gameObject(); }

void InstructionMark::copySprite(GameObject& figure) {
    const SpriteRenderer& drawn = rendererOf(figure);
    // A frame without a sprite leaves the last one showing. Colour is not copied, because the
    // fades write it on the image and a copy would undo them.
    if (!drawn.sprite) return;
    SpriteRenderer& image = imageOf(figure);
    image.sprite = drawn.sprite;
    image.flipX = drawn.flipX;
}

// Callers multiply by this, so it scales distance as well as choosing a side: 1 and -1 give full
// steps, 0 gives none.
float InstructionMark::figureDir() const { return animatorOf(player).getFloat("MoveDir"); }

namespace {

/// A lesson the mark has: a type past 3 would hide the HUD and raise the backdrop for a lesson
/// that never starts, and so never ends.
struct LessonType {
    static engine::FieldSetter<std::uint8_t> compile(const nlohmann::json& j, engine::CompileContext& ctx) {
        // Only the upper end is tested, since an unsigned value cannot be below 0. A type of 4
        // would ask for "AnimationEvent_4", which reflect does not register.
        return engine::codec::checked<std::uint8_t>(
            j, ctx, [](std::uint8_t v) { return v <= 3; },
            "a lesson from 0 to 3 (0 glide, 1 attacks, 2 and 3 the wave)");
    }
};

}  // namespace

// invoke and startSequence look members up by these strings, so a renamed entry must be changed at
// its callers too. updateEnemySprites and moveToPlayer take arguments and are started as Sequence
// objects instead.
void InstructionMark::reflect(engine::TypeBuilder<InstructionMark>& t) {
    t.field("button", &InstructionMark::button)
        .field("BG", &InstructionMark::BG)
        .field("eventObjects", &InstructionMark::eventObjects)
        .field("player", &InstructionMark::player)
        .field("HPEnemy", &InstructionMark::HPEnemy)
        .fieldWith<LessonType>("type", &InstructionMark::type)
        .method("SetButtonFalse", &InstructionMark::SetButtonFalse)
        .method("StartAnimation", &InstructionMark::StartAnimation)
        .method("stop", &InstructionMark::stop)
        .sequence("animationEvent", &InstructionMark::animationEvent)
        .sequence("updatePlayerSprites", &InstructionMark::updatePlayerSprites)
        .sequence("playerGliding", &InstructionMark::playerGliding)
        .sequence("glideShading", &InstructionMark::glideShading)
        .sequence("buttonSpawn", &InstructionMark::buttonSpawn)
        .sequence("AnimationEvent_0", &InstructionMark::AnimationEvent_0)
        .sequence("AnimationEvent_1", &InstructionMark::AnimationEvent_1)
        .sequence("AnimationEvent_2", &InstructionMark::AnimationEvent_2);
}

}  // namespace game
