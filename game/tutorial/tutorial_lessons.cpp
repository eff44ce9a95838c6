// The three lessons an instruction mark plays after its opening, on scaled time, each ending with
// the mark's closing and stop(). The enemy and the panel only imitate the real rules: they are
// pure animation.

#include <cmath>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "game/tutorial/instruction_mark.h"
#include "game/ui/ui_manager.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Sequence;
using engine::SpriteRenderer;
using engine::Vec3;

namespace {

/// Where the wave starts, right of the figure and off the screen, and where it has gone by.
constexpr Vec3 kWaveStart(24.0f, 2.59f, 0.0f);
constexpr float kWaveEnd = -74.0f;
constexpr float kWaveSpeed = 100.0f;

using Icons = std::vector<Ref<SpriteRenderer>>;

Icons iconsIn(GameObject& row) {
    Icons icons;
    for (engine::Transform* icon : row.transform().children())
        icons.emplace_back(icon->gameObject().getComponent<SpriteRenderer>());
    return icons;
}

void setAlpha(const Icons& icons, float alpha) {
    for (const Ref<SpriteRenderer>& icon : icons) icon->color = Color(0, 0, 0, alpha);
}

}  // namespace

// The figures and props are held by reference across the frames, so that one gone in the
// meantime ends the lesson with the engine's one line instead of a crash.

Sequence InstructionMark::AnimationEvent_0() {
    const Ref<GameObject> enemy = &enemyFigure();
    co_await enemyEntrance();
    co_await engine::seconds(1.0f);
    // The first blow lands; the second one the figure glides out of.
    animatorOf(enemy).setTrigger("Attack_0");
    co_await engine::seconds(0.3f);
    animatorOf(player).setTrigger("Attacked");
    co_await engine::seconds(4.0f);
    animatorOf(enemy).setTrigger("Attack_0");
    co_await engine::seconds(0.2f);
    placeTapIndicator();
    startSequence("playerGliding");
    co_await tapIndicator({});
    co_await engine::seconds(1.0f);
    co_await enemyExit();
    co_await closing();
    ui().SetActiveGlidingButton();
    stop();
}

Sequence InstructionMark::AnimationEvent_1() {
    const Ref<GameObject> enemy = &enemyFigure();
    co_await enemyEntrance();

    HPEnemy->transform().setPosition(enemy->transform().position() + Vec3(0, 4.5f, 0));
    const Ref<GameObject> hpRow = &HPEnemy->transform().child(0).child(0).gameObject();
    const Ref<GameObject> defenceRow = &HPEnemy->transform().child(1).child(0).gameObject();
    const Icons hp = iconsIn(*hpRow);
    const Icons defence = iconsIn(*defenceRow);
    Icons icons = hp;
    icons.insert(icons.end(), defence.begin(), defence.end());
    setAlpha(icons, 0.0f);
    HPEnemy->setActive(true);
    for (float t = 0.0f; t < 1.0f;) {
        t += time().deltaTime();
        setAlpha(icons, t);
        co_await engine::nextFrame();
    }
    co_await engine::seconds(1.0f);

    // The simple attack against full defence: the shields only blink.
    animatorOf(player).setTrigger("Attack_00");
    co_await engine::seconds(0.2f);
    const Ref<SpriteRenderer> firstShield = defence.at(0);
    for (int cycle = 0; cycle < 3; ++cycle) {
        while (firstShield->color.a > 0.0f) {
            for (const Ref<SpriteRenderer>& icon : defence) icon->color.a -= 3.0f * time().deltaTime();
            co_await engine::nextFrame();
        }
        while (firstShield->color.a < 1.0f) {
            for (const Ref<SpriteRenderer>& icon : defence) icon->color.a += 3.0f * time().deltaTime();
            co_await engine::nextFrame();
        }
    }
    co_await engine::seconds(4.0f);

    // The special attack breaks a shield as its blade passes, not as it starts.
    animatorOf(player).setTrigger("Attack_10");
    placeTapIndicator();
    bool broken = false;
    co_await tapIndicator([&](float t) {
        if (broken || t < 0.3f) return;
        broken = true;
        defenceRow->transform().child(0).gameObject().setActive(false);
    });
    co_await engine::seconds(1.0f);

    // Now the simple attack takes a point of HP.
    animatorOf(player).setTrigger("Attack_00");
    co_await engine::seconds(0.3f);
    animatorOf(enemy).setTrigger("Attacked");
    hpRow->transform().child(0).gameObject().setActive(false);
    co_await engine::seconds(3.0f);

    for (float t = 1.0f; t > 0.0f;) {
        t -= time().deltaTime();
        setAlpha(icons, t);
        co_await engine::nextFrame();
    }
    // Whole again for the next time the lesson plays.
    HPEnemy->setActive(false);
    hpRow->transform().child(0).gameObject().setActive(true);
    defenceRow->transform().child(0).gameObject().setActive(true);
    setAlpha(icons, 1.0f);

    co_await enemyExit();
    co_await closing();
    ui().SetActiveAttackButtons();
    stop();
}

Sequence InstructionMark::AnimationEvent_2() {
    const Ref<GameObject> waveObject = &prop(4).transform().child(0).gameObject();
    const auto wave = [&]() -> engine::Transform& { return waveObject->transform(); };
    wave().setLocalPosition(kWaveStart);
    waveObject->setActive(true);
    co_await engine::seconds(3.0f);

    // First pass: the wave hits the figure, once however long they overlap.
    bool played = false;
    while (wave().localPosition().x > kWaveEnd) {
        if (!played && std::fabs(player->transform().position().x - wave().position().x) < 1.0f) {
            played = true;
            animatorOf(player).setTrigger("Attacked");
        }
        wave().setLocalPosition(wave().localPosition() - Vec3(kWaveSpeed * time().deltaTime(), 0, 0));
        co_await engine::nextFrame();
    }
    co_await engine::seconds(3.0f);
    wave().setLocalPosition(kWaveStart);
    co_await engine::seconds(3.0f);

    // Second pass: the figure glides through it as it comes within 4 units.
    played = false;
    while (wave().localPosition().x > kWaveEnd) {
        if (!played && std::fabs(player->transform().position().x - wave().position().x) < 4.0f) {
            played = true;
            engine::Animator& figure = animatorOf(player);
            figure.setFloat("MoveDir", 1.0f);
            figure.setBool("IsMoving", true);
            figure.setBool("IsMoving", false);
            startSequence("buttonSpawn");
            startSequence("playerGliding");
        }
        wave().setLocalPosition(wave().localPosition() - Vec3(kWaveSpeed * time().deltaTime(), 0, 0));
        co_await engine::nextFrame();
    }
    co_await engine::seconds(3.0f);

    transform().child(0).gameObject().setActive(false);
    co_await closing();
    waveObject->setActive(false);
    stop();
}

}  // namespace game
