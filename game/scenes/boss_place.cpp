/*
 * Runs the boss entrances as coroutines built from one set of shared steps: claim the one-time
 * flag, fill a Cast, walk the player in, play the boss's own movement frame by frame, then
 * openFight and closeArena. Boss 2's entrance spans several sequences, with bossShowing_2 handing
 * over to bossShowing_20, which starts RocksEvent beside itself and signals it through
 * IsRocksDown. The music change is also a separate sequence, so its fades do not hold up the
 * staging. If findCast returns false it has already opened the fight, and the introduction must
 * simply end.
 */
#include "game/scenes/boss_place.h"

#include <algorithm>

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/audio/audio_manager.h"
#include "game/bosses/boss_2.h"
#include "game/enemies/enemy_0.h"
#include "game/enemies/enemy_place.h"
#include "game/player/player_movement.h"
#include "game/rewind/rewind_controller.h"
#include "game/scenery/camera_movement.h"
#include "game/scenes/level1.h"
#include "game/scenes/level3.h"
#include "game/ui/ui_manager.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Sequence;
using engine::Vec3;

namespace {

Ref<GameObject> named(const engine::World& world, std::string_view name) { return world.find(name); }

// Hands back a plain reference, so the object must carry the component. The two helpers below have
// the same precondition.
PlayerMovement& movementOf(const Ref<GameObject>& player) {
    return *Ref<PlayerMovement>(player->getComponent<PlayerMovement>());
}

engine::Animator& animatorOf(const Ref<GameObject>& go) {
    return *Ref<engine::Animator>(go->getComponent<engine::Animator>());
}

engine::Rigidbody2D& bodyOf(const Ref<GameObject>& go) {
    return *Ref<engine::Rigidbody2D>(go->getComponent<engine::Rigidbody2D>());
}

// Songs are picked by their position under "Songs", so the order of its children in the scene
// matters.
Ref<engine::AudioSource> songOf(const engine::World& world, int child) {
    return named(world, "Songs")->transform().child(child).gameObject().getComponent<engine::AudioSource>();
}

/// The camera that shakes: the main camera's follow component.
CameraMovement& mainCamera(const engine::World& world) {
    return *Ref<CameraMovement>(Ref<GameObject>(world.findWithTag("MainCamera"))->getComponent<CameraMovement>());
}

float xOf(const Ref<GameObject>& go) { return go->transform().position().x; }
float yOf(const Ref<GameObject>& go) { return go->transform().position().y; }

// Works on the local position, so the offset is in the parent's space, while xOf and yOf read
// position().
void moveLocal(const Ref<GameObject>& go, Vec3 by) {
    go->transform().setLocalPosition(go->transform().localPosition() + by);
}

}  // namespace

// ---- shared steps ------------------------------------------------------------------------

bool BossPlace::beginIntroduction() {
    // The flag is set before the introduction reaches its first wait, so a second start finds it
    // set even while the first run is suspended.
    if (introduced_) return false;
    introduced_ = true;
    return true;
}

bool BossPlace::findCast(Cast& cast, bool boss2Panel, Brain brain) {
    cast.boss = Ref<EnemyPlace>(gameObject().getComponent<EnemyPlace>())->target;
    cast.player = named(world(), "Player");
    engine::Transform& boss = cast.boss->transform();
    // An index is read only after the child count has been tested: more than five children means
    // that index 5 exists. Otherwise hpBar stays empty and the fallback below runs.
    if (!boss2Panel) {
        if (boss.childCount() > 0) cast.hpBar = boss.child(0).gameObject();
    } else if (boss.childCount() > 0 && boss.child(0).childCount() > 5) {
        cast.hpBar = boss.child(0).child(5).gameObject();
    }
    if (cast.hpBar) return true;
    engine::log::once("boss-hp-bar:" + gameObject().path(), engine::log::Level::Error,
                      "BossPlace on '" + gameObject().path() + "': the boss '" + cast.boss->path() +
                          "' has no HP bar (" + (boss2Panel ? "child 5 of its child 0" : "its child 0") +
                          "); the fight opens at once without one");
    // These are the closing steps of an introduction, so a caller that gets false must not run
    // them again. openFight receives false because there is no bar to activate.
    releasePlayer(cast);
    openFight(cast, false, brain);
    closeArena(cast);
    return false;
}

void BossPlace::hideBar(const Cast& cast) const { cast.hpBar->setActive(false); }

// Both hides come after the cast is found. With no bar the fight is already open at that point,
// and hiding the HUD then would leave the player fighting without it.
bool BossPlace::openCast(Cast& cast) {
    if (!findCast(cast, false, Brain::Enemy0)) return false;
    hideBar(cast);
    hideHud();
    return true;
}

void BossPlace::hideHud() const { Ref<UIManager>(world().findObjectOfType<UIManager>())->SetAllUI(false); }

// Writes the input fields of the movement component instead of moving the player, so the walking
// itself stays with that component.
void BossPlace::walkPlayer(const Cast& cast) const {
    PlayerMovement& pm = movementOf(cast.player);
    pm.pressed = true;
    pm.h_axis = 1.0f;
}

void BossPlace::releasePlayer(const Cast& cast) const { movementOf(cast.player).pressed = false; }

// Cast is taken by value, so the coroutine owns a copy that lives through the wait, and the lambda
// may refer to it. The limit x is also fixed at the call and does not follow a moving target.
// Position is tested before the input is renewed, so the step that finds the player at x writes no
// further walk.
Sequence BossPlace::walkUntil(Cast cast, float x) {
    co_await engine::until([this, &cast, x] {
        if (xOf(cast.player) >= x) return true;
        walkPlayer(cast);
        return false;
    });
}

// Brain::None matches neither branch and wakes nothing, which suits a boss that is already awake.
void BossPlace::wake(const Cast& cast, Brain brain) const {
    if (brain == Brain::Enemy0) Ref<Enemy_0>(cast.boss->getComponent<Enemy_0>())->setEnabled(true);
    else if (brain == Brain::Boss2) Ref<Boss_2>(cast.boss->getComponent<Boss_2>())->setEnabled(true);
}

void BossPlace::openFight(const Cast& cast, bool showBar, Brain brain) {
    // showBar is false when the boss has no bar, or when the caller has already shown it, as
    // bossShowing_3 does.
    if (showBar) cast.hpBar->setActive(true);
    Ref<UIManager>(world().findObjectOfType<UIManager>())->SetAllUI(true);
    wake(cast, brain);
}

void BossPlace::closeArena(const Cast& cast) {
    Ref<EnemyPlace>(gameObject().getComponent<EnemyPlace>())->hasPlayer = true;
    for (const Ref<GameObject>& blocker : blockers) blocker->setActive(true);
    Ref<CameraMovement>(world().findObjectOfType<CameraMovement>())->enemyTarget = cast.boss;
}

float BossPlace::arenaX() const { return transform().position().x; }

// Started as a sequence of its own, so the caller goes straight on while the music changes.
void BossPlace::crossFade(float timeToStart, float soundGrowingMultiple) {
    startSequence(StartSound(timeToStart, soundGrowingMultiple), "StartSound");
}

Sequence BossPlace::StartSound(float timeToStart, float soundGrowingMultiple) {
    if (engine().settings().getInt("Music") == 1) co_return;
    Ref<engine::AudioSource> level = songOf(world(), 0);
    // Faded out, not stopped.
    while (level->volume > 0.0f) {
        // The volume falls by 1 a second, so a song at 0.7 is silent after about 0.7 s. Only then
        // does the timeToStart wait begin.
        level->volume -= time().deltaTime();
        co_await engine::nextFrame();
    }
    co_await engine::seconds(timeToStart);
    Ref<engine::AudioSource> boss = songOf(world(), 1);
    // The song's volume must be read before it is zeroed, as it is the level the rise ends on.
    // With a target of 0.7 and a rate of 0.4 a second the rise takes 1.75 s.
    const float target = boss->volume;
    boss->volume = 0.0f;
    boss->play();
    while (boss->volume < target) {
        // The last step lands on the song's own volume: boss 4's grows 100 a second, and stepping
        // past the target played his song louder than it was made (1.67 for 0.7 at 60 frames).
        boss->volume = std::min(target, boss->volume + time().deltaTime() * soundGrowingMultiple);
        co_await engine::nextFrame();
    }
}

// ---- the introductions -------------------------------------------------------------------

Sequence BossPlace::bossShowing_76() {
    if (!beginIntroduction()) co_return;
    Cast cast;
    if (!openCast(cast)) co_return;
    crossFade(0.0f, 0.5f);
    walkPlayer(cast);
    co_await walkUntil(cast, arenaX());

    releasePlayer(cast);
    // The stop point is fixed here and does not follow the player: with the player at x = 20, the
    // boss walks left until its x is 23 or less.
    const float stopX = xOf(cast.player) + 3.0f;
    // The boss walks in under its own brain.
    wake(cast, Brain::Enemy0);
    co_await engine::until([&cast, stopX] { return xOf(cast.boss) <= stopX; });

    // Brain::None, because the boss was woken above for its walk.
    openFight(cast, true, Brain::None);
    closeArena(cast);
}

Sequence BossPlace::bossShowing_1() {
    if (!beginIntroduction()) co_return;
    Level1& sky = *Ref<Level1>(named(world(), "Sky_Block")->getComponent<Level1>());
    // levelEvent has to stop before returnColor starts, since both change the sky's colour and
    // would work against each other. This comes before openCast, so the sky recovers even if the
    // boss has no HP bar.
    sky.stopSequence("levelEvent");
    sky.startSequence("returnColor");
    Cast cast;
    if (!openCast(cast)) co_return;
    walkPlayer(cast);
    co_await walkUntil(cast, xOf(cast.boss));

    crossFade(1.0f, 0.1f);
    releasePlayer(cast);
    co_await engine::seconds(3.0f);

    // Only x is taken from the player; the boss keeps its own height.
    cast.boss->transform().setPosition({xOf(cast.player), yOf(cast.boss), 0.0f});
    animatorOf(cast.boss).setTrigger("Start");
    co_await engine::seconds(1.0f);

    // The hop: back to the left first, then across; in front of the player once it is airborne.
    float t = 0.0f;
    do {
        const float dt = time().deltaTime();
        t += dt;
        // The angle is in radians. The speed starts near -16.7 units a second, crosses zero at
        // about t = 0.4 and stays positive up to t = 1. The boss thus goes about 4.4 units left
        // and ends about 2.8 units right of where it began.
        moveLocal(cast.boss, {200.0f * std::cos(4.0f * t - 110.0f) / 12.0f * dt, 0.0f, 0.0f});
        if (t > 0.3f) {
            engine::SpriteRenderer& sprite =
                *Ref<engine::SpriteRenderer>(cast.boss->getComponent<engine::SpriteRenderer>());
            sprite.sortingLayer = "Player";
            sprite.sortingOrder = 1;
        }
        co_await engine::nextFrame();
    } while (t < 1.0f);
    co_await engine::seconds(2.0f);

    openFight(cast, true, Brain::Enemy0);
    closeArena(cast);
}

Sequence BossPlace::bossShowing_2() {
    if (!beginIntroduction()) co_return;
    Cast cast;
    if (!findCast(cast, true, Brain::Boss2)) co_return;
    hideHud();
    walkPlayer(cast);
    transform().setLocalScale({1.0f, 1.0f, 1.0f});
    co_await walkUntil(cast, xOf(cast.boss));

    releasePlayer(cast);
    co_await engine::seconds(3.0f);
    // This sequence ends here, and its Cast with it; the next one looks up its own.
    startSequence(bossShowing_20(), "bossShowing_20");
}

// Does not ask beginIntroduction: bossShowing_2 has already set the flag, so asking would end this
// sequence at once.
Sequence BossPlace::bossShowing_20() {
    Cast cast;
    if (!findCast(cast, true, Brain::Boss2)) co_return;
    Ref<GameObject> small = named(world(), "SmallEnemy");
    engine::Transform* flock = small->transform().parent();
    // The falling body is child 1 of the minion's parent, so the order of the children there
    // matters.
    Ref<GameObject> big = Ref<GameObject>(flock ? &flock->gameObject() : nullptr)->transform().child(1).gameObject();
    float timer = 0.0f;
    bool pushed = false;
    bool attacked = false;

    // The minion flies in from the right, bobbing; it pushes the camera once and calls once.
    while (xOf(small) > xOf(cast.player)) {
        // The wait is inside the flight loop, so the minion hangs still and timer stands for that
        // second. The shake comes about 8 s after the start and the call about 9 s after it. The
        // minion covers 1 unit a second, so if it starts only 5 units from the player the loop
        // ends before either.
        if (timer > 7.0f && !pushed) {
            co_await engine::seconds(1.0f);
            pushed = true;
            mainCamera(world()).shake({1.0f, 1.0f}, false);
        }
        if (timer > 8.0f && !attacked) {
            AudioManager::SpawnSound(engine(), "smallBoss2Attack");
            attacked = true;
        }
        const float dt = time().deltaTime();
        small->transform().translate({-1.0f * dt, 0.0f, 0.0f});
        // The vertical speed peaks at 100 / 140, about 0.71 units a second, and repeats every 2 pi
        // / 5, about 1.26 s. Each bob therefore rises about 0.29 units and comes back.
        small->transform().translate({0.0f, std::sin(5.0f * timer) / 140.0f * 100.0f * dt, 0.0f});
        timer += dt;
        co_await engine::nextFrame();
    }
    animatorOf(small).setTrigger("Fly");
    co_await engine::seconds(2.0f);

    // A dip, a pause, and away upwards.
    for (timer = 0.0f; timer < 0.2f; co_await engine::nextFrame()) {
        timer += time().deltaTime();
        small->transform().translate({0.0f, -2.0f * time().deltaTime(), 0.0f});
    }
    co_await engine::seconds(0.2f);
    for (timer = 0.0f; timer < 3.0f; co_await engine::nextFrame()) {
        timer += time().deltaTime();
        small->transform().translate({0.0f, 8.0f * time().deltaTime(), 0.0f});
    }
    small->setActive(false);
    // Runs beside this sequence: the rocks rise during the fall below, until IsRocksDown is set.
    startSequence("RocksEvent");
    co_await engine::seconds(1.0f);

    // The big body falls; it is heard once, as it passes y = 0.
    attacked = false;
    // At 30 units a second, a body starting at y = 25 passes 0 after about 0.83 s and leaves the
    // loop after 2.5 s. The attacked flag is reused to limit the sound to one.
    while (yOf(big) > -50.0f) {
        big->transform().translate({0.0f, -30.0f * time().deltaTime(), 0.0f});
        if (!attacked && yOf(big) < 0.0f) {
            AudioManager::SpawnSound(engine(), "boss2Falling");
            attacked = true;
        }
        co_await engine::nextFrame();
    }
    for (int i = 0; i < 20; ++i) {
        const float x = random().range(-0.4f, 0.4f);
        const float y = random().range(-0.4f, 0.4f);
        mainCamera(world()).shake({x, y}, false);
        co_await engine::seconds(0.01f);
    }
    // RocksEvent polls this flag, so the rocks turn from rising to falling once the shaking is
    // over.
    IsRocksDown = true;
    co_await engine::seconds(1.0f);

    crossFade(1.0f, 0.4f);
    timer = 0.0f;
    const Vec3 risen{transform().localPosition().x, -4.0f, 0.0f};
    while (yOf(cast.boss) < -4.0f && timer <= 1.0f) {
        timer += time().deltaTime();
        // Each frame covers 5% of the distance left, so the boss slows as it nears -4 and the
        // one-second limit normally ends the loop. From -20 at 60 frames a second, about 0.74 of
        // the 16 units remain after 60 steps. A boss already at -4 or higher skips the loop.
        cast.boss->transform().setLocalPosition(engine::lerp(cast.boss->transform().localPosition(), risen, 0.05f));
        co_await engine::nextFrame();
    }
    co_await engine::seconds(2.0f);

    openFight(cast, true, Brain::Boss2);
    closeArena(cast);
}

Sequence BossPlace::RocksEvent() {
    Ref<GameObject> rocks = named(world(), "RocksCutscene");
    // Each rock i moves at i times the speed of the first moving one; rock 0 stays put.
    auto move = [&rocks](float perIndex) {
        engine::Transform& t = rocks->transform();
        for (int i = 0; i < t.childCount(); ++i) t.child(i).translate({0.0f, perIndex * static_cast<float>(i), 0.0f});
    };
    while (!IsRocksDown) {
        // Rock 1 rises 4 units a second and rock 3 rises 12. The fall below uses -20, so in 5 s
        // rock 1 drops about 100 units and rock 3 about 300.
        move(4.0f * time().deltaTime());
        co_await engine::nextFrame();
    }
    for (float countdown = 5.0f; countdown > 0.0f; co_await engine::nextFrame()) {
        countdown -= time().deltaTime();
        move(-20.0f * time().deltaTime());
    }
    for (engine::Transform* rock : rocks->transform().children()) world().destroy(rock->gameObject());
}

Sequence BossPlace::bossShowing_3() {
    if (!beginIntroduction()) co_return;
    // The sky event and the recorder stop for the fight (the sky's loop ends at its next cycle).
    Ref<Level3>(named(world(), "Sky_Block")->getComponent<Level3>())->setEnabled(false);
    Ref<RewindController>(world().findObjectOfType<RewindController>())->setEnabled(false);
    Cast cast;
    if (!openCast(cast)) co_return;
    walkPlayer(cast);
    co_await walkUntil(cast, xOf(cast.boss));

    releasePlayer(cast);
    co_await engine::seconds(3.0f);

    // The boss is set 4 units to the player's right at its own height. The loop below then lowers
    // it by 14.9 units a second for about one second, so that height decides where it ends up.
    cast.boss->transform().setPosition({xOf(cast.player) + 4.0f, yOf(cast.boss), 0.0f});
    animatorOf(cast.boss).setTrigger("Start");
    float t = 0.0f;
    do {
        t += time().deltaTime();
        moveLocal(cast.boss, {0.0f, -14.9f * time().deltaTime(), 0.0f});
        co_await engine::nextFrame();
    } while (t < 1.0f);
    crossFade(1.0f, 0.4f);
    co_await engine::seconds(2.0f);

    cast.hpBar->setActive(true);
    // Physics moves a dynamic, simulated body, so the switch waits until the scripted descent is
    // over. It is made before openFight wakes the brain.
    engine::Rigidbody2D& body = bodyOf(cast.boss);
    body.setBodyType(engine::BodyType::Dynamic);
    body.setSimulated(true);
    openFight(cast, false, Brain::Enemy0);
    closeArena(cast);
}

Sequence BossPlace::bossShowing_4() {
    if (!beginIntroduction()) co_return;
    Cast cast;
    if (!openCast(cast)) co_return;
    walkPlayer(cast);
    co_await walkUntil(cast, arenaX());

    releasePlayer(cast);
    co_await engine::seconds(3.0f);
    animatorOf(cast.boss).setTrigger("Start");
    // The end of the animation is not checked. This fixed wait alone separates the trigger from
    // the fight, so a longer clip would run on into it.
    co_await engine::seconds(4.0f);

    // At 100 a second a song of volume 0.7 needs 0.007 s, less than a frame at 60 frames a second,
    // so it enters at full volume.
    crossFade(1.0f, 100.0f);
    openFight(cast, true, Brain::Enemy0);
    closeArena(cast);
}

Sequence BossPlace::bossShowing_5() {
    if (!beginIntroduction()) co_return;
    Cast cast;
    if (!openCast(cast)) co_return;
    walkPlayer(cast);
    // Started before the walk is awaited, so the music changes while the player is still coming
    // in.
    crossFade(1.0f, 0.4f);
    co_await walkUntil(cast, arenaX());

    releasePlayer(cast);
    co_await engine::seconds(3.0f);
    openFight(cast, true, Brain::Enemy0);
    bodyOf(cast.boss).setBodyType(engine::BodyType::Dynamic);
    closeArena(cast);
}

// The strings are the names by which sequences are started, as "RocksEvent" is above, so they must
// stay in step with those callers. StartSound takes arguments and is not listed; crossFade starts
// it from the Sequence it returns.
void BossPlace::reflect(engine::TypeBuilder<BossPlace>& t) {
    t.field("blockers", &BossPlace::blockers)
        .field("IsRocksDown", &BossPlace::IsRocksDown)
        .sequence("bossShowing_1", &BossPlace::bossShowing_1)
        .sequence("bossShowing_2", &BossPlace::bossShowing_2)
        .sequence("bossShowing_20", &BossPlace::bossShowing_20)
        .sequence("bossShowing_3", &BossPlace::bossShowing_3)
        .sequence("bossShowing_4", &BossPlace::bossShowing_4)
        .sequence("bossShowing_5", &BossPlace::bossShowing_5)
        .sequence("bossShowing_76", &BossPlace::bossShowing_76)
        .sequence("RocksEvent", &BossPlace::RocksEvent);
}

}  // namespace game
