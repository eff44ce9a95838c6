/*
 * Runs the in-game HUD: it turns button events into player actions and drives the pause panel, the
 * death screen and the level title. Button handlers look the player up on demand and do nothing
 * during a rewind. The longer screens are sequences that wait on scaled time, except the return to
 * the menu, which must run while time is stopped. IsPaused, the first HUD child's active state and
 * the pause panel together decide whether play is live, and automatic pauses depend on that test.
 */
#include "game/ui/ui_manager.h"

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/hud/hud_text.h"
#include "game/audio/audio_manager.h"
#include "game/player/player_combat.h"
#include "game/player/player_hp_manager.h"
#include "game/player/player_movement.h"
#include "game/rewind/rewind_controller.h"
#include "game/ui/transition_controller.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::HudImage;
using engine::Ref;
using engine::Sequence;

// Static, so it outlives the scene: Pause and the death screen set it, and Menu::start clears it
// when the player returns to the title.
bool UIManager::IsPaused = false;

namespace {

Ref<HudImage> imageOf(const GameObject& object) { return object.getComponent<HudImage>(); }

// Overwrites the whole colour, so any tint the image had is replaced by white.
void setWhiteAlpha(HudImage& image, float alpha) { image.color = Color(1, 1, 1, alpha); }

/// Where the transition cover is, or nullptr when no menu has made one (a level started on its
/// own): the screens then skip the cover rather than stop halfway.
TransitionController* transition() { return TransitionController::Instance.get(); }

/// The cover is on screen, or fading away: a pause now would freeze it over the pause panel.
bool coverShown() {
    // The cover object stays active until Fading has finished and switches it off, so its active
    // state covers both cases.
    const TransitionController* t = transition();
    return t && t->AnimatedTransition && t->AnimatedTransition->activeSelf();
}

}  // namespace

void UIManager::start() {
    Player = world().find("Player");
    // Before anything that may throw: a phone call in the middle of a fight must pause it.
    engine().addApplicationPauseListener(*this, [this](bool paused) {
        // Only the way out is handled. When the app comes back the pause panel is still up, and
        // the player resumes from there.
        if (paused) pauseLivePlay();
    });
    V->setActive(true);
}

Ref<GameObject> UIManager::player() {
    // Searches again while the reference is empty, which lets a handler work when start found no
    // player.
    if (!Player) Player = world().find("Player");
    return Player;
}

Ref<PlayerMovement> UIManager::movement() { return player()->getComponent<PlayerMovement>(); }

// ---- controls ----------------------------------------------------------------------------

void UIManager::dPad(int child, float axis, bool pressed) {
    if (RewindController::IsRewind()) return;
    PlayerMovement& pm = *movement();
    // Release sets the axis back to zero whichever side was held, and the button image fades
    // between kDPadReleasedAlpha and 0 in the matching direction.
    pm.h_axis = pressed ? axis : 0.0f;
    pm.pressed = pressed;
    Ref<HudImage> image = imageOf(DPad->transform().child(child).gameObject());
    if (pressed) startSequence(fade(image, 0.0f, kDPadReleasedAlpha), "fade");
    else startSequence(fade(image, kDPadReleasedAlpha, 0.0f), "fade");
}

// Child 0 of DPad must be the left button and child 1 the right one; SetAllUI relies on the same
// two indices.
void UIManager::leftDPadEvent(bool pressed) { dPad(0, -1.0f, pressed); }
void UIManager::rightDPadEvent(bool pressed) { dPad(1, 1.0f, pressed); }

void UIManager::jump() {
    if (!RewindController::IsRewind()) movement()->startJump();
}

void UIManager::holdJump() {
    if (!RewindController::IsRewind()) movement()->holdJump();
}

void UIManager::gliding() {
    if (!RewindController::IsRewind()) movement()->startGliding();
}

void UIManager::attack_0() {
    if (!RewindController::IsRewind()) Ref<PlayerCombat>(player()->getComponent<PlayerCombat>())->simple_attack();
}

void UIManager::attack_1() {
    if (!RewindController::IsRewind()) Ref<PlayerCombat>(player()->getComponent<PlayerCombat>())->special_attack();
}

Sequence UIManager::fade(Ref<HudImage> obj, float target, float origin) {
    setWhiteAlpha(*obj, origin);
    // Moves the alpha towards the target by one unit per scaled second from either side, stops
    // within 0.1 and then snaps. From 0.5 to 0 it steps for about 0.4 seconds. Without that
    // margin, a step past the target could swing back and forth and never match it exactly.
    while (std::fabs(obj->color.a - target) > 0.1f) {
        obj->color.a -= engine::sign(obj->color.a - target) * time().deltaTime();
        co_await engine::endOfFrame();
    }
    setWhiteAlpha(*obj, target);
}

void UIManager::SetAllUI(bool value) {
    if (value) {
        setWhiteAlpha(*imageOf(DPad->transform().child(0).gameObject()), kDPadRestAlpha);
        setWhiteAlpha(*imageOf(DPad->transform().child(1).gameObject()), kDPadRestAlpha);
    } else {
        // Hiding the buttons does not go through dPad, so the held flag is cleared here; otherwise
        // the player could keep a press whose button is gone.
        movement()->pressed = false;
    }
    // Only direct children are switched. The HUD object itself is left alone, so this component's
    // own state is not touched.
    for (engine::Transform* child : transform().children()) child->gameObject().setActive(value);
}

void UIManager::SetActiveAttackButtons() {
    ActiveAttacks = true;
    Attack_0Button->setActive(true);
    Attack_1Button->setActive(true);
}

void UIManager::SetActiveGlidingButton() {
    ActiveGliding = true;
    GlidingButton->setActive(true);
}

// The first child stands for the whole HUD, because SetAllUI switches all children together.
// Switching that child on its own would change what counts as live play.
bool UIManager::isActive() const { return transform().child(0).gameObject().activeSelf(); }

void UIManager::ClickSound() {}

// ---- screens -----------------------------------------------------------------------------

void UIManager::Pause(bool isPause) {
    // One body serves both directions and does not check whether play is live; pauseLivePlay makes
    // that check before it calls here.
    PausePanel->setActive(isPause);
    SetAllUI(!isPause);
    setTitleAside(isPause);
    Ref<engine::Animator>(AnimatedCircle->getComponent<engine::Animator>())->setBool("Anim", isPause);
    // Scale 0 holds every wait and fade that uses scaled time, including the title sequence, until
    // the scale is 1 again.
    mutableTime().setTimeScale(isPause ? 0.0f : 1.0f);
    IsPaused = isPause;
}

void UIManager::setTitleAside(bool aside) {
    // The level's caption and glyph sort over the transition cover, and so over the pause panel:
    // a pause during the title would show "ACT n" across the panel. They step aside while it is
    // up and come back as they were; the title's own timing is on scaled time, frozen meanwhile.
    if (aside) {
        auto putAside = [this](const Ref<GameObject>& object) {
            // Objects already hidden are not recorded, so resuming cannot show a glyph that was
            // not on screen. A second call with true finds them inactive and adds nothing twice.
            if (!object || !object->activeSelf()) return;
            object->setActive(false);
            titleAside_.push_back(object);
        };
        putAside(ACTText);
        for (const Ref<GameObject>& glyph : Hieroglyps) putAside(glyph);
        return;
    }
    for (const Ref<GameObject>& object : titleAside_)
        if (object) object->setActive(true);
    // Emptied so that a later resume does not bring back a title that has ended since.
    titleAside_.clear();
}

bool UIManager::livePlay() const { return !IsPaused && isActive() && !(PausePanel && PausePanel->activeSelf()); }

void UIManager::pauseLivePlay() {
    // The death screen and scripted scenes (HUD hidden) go on; a level whose cover is still
    // lifting pauses as soon as the player can see the panel.
    if (!livePlay()) return;
    // With the cover up the pause is put off, and the running check keeps repeated requests from
    // queuing more than one waiter.
    if (!coverShown()) Pause(true);
    else if (!isSequenceRunning("pauseWhenUncovered")) startSequence(pauseWhenUncovered(), "pauseWhenUncovered");
}

Sequence UIManager::pauseWhenUncovered() {
    co_await engine::until([] { return !coverShown(); });
    // Tested again because the state may have changed during the wait, for example when the death
    // screen has begun.
    if (livePlay()) Pause(true);
}

void UIManager::GoToMenu() { startSequence(LoadMenuEvent(), "LoadMenuEvent"); }

Sequence UIManager::LoadMenuEvent() {
    if (TransitionController* t = transition()) t->ShowTransition();
    // Real seconds: the menu button sits on the pause panel, where the time scale is 0.
    co_await engine::realSeconds(TransitionController::currentAnimTimer());
    // The pause left the scale at 0, so it is restored before the menu loads. IsPaused stays set
    // until Menu::start clears it.
    mutableTime().setTimeScale(1.0f);
    engine().loadScene("Menu");
}

void UIManager::StartDeathScreen() { startSequence(DeathScreenEvent(), "DeathScreenEvent"); }

GameObject& UIManager::hieroglyph(int index) const {
    // The sign is checked before the cast, since -1 as an unsigned index would become a huge
    // number. A bad index throws instead of reading outside the list.
    if (index < 0 || index >= static_cast<int>(Hieroglyps.size()))
        throw engine::MissingReference("UIManager.Hieroglyps has no entry " + std::to_string(index));
    return *Hieroglyps[static_cast<std::size_t>(index)];
}

Sequence UIManager::DeathScreenEvent() {
    // The waits and fades below use scaled time and would never advance at scale 0.
    mutableTime().setTimeScale(1.0f);
    player()->transform().child(1).gameObject().setActive(true);
    // Existing sources are stopped before the two death sounds are spawned, so those sounds are
    // not cut off with the rest.
    for (engine::AudioSource* source : world().findObjectsOfType<engine::AudioSource>()) source->stop();
    AudioManager::SpawnSound(engine(), "deathSnare");
    AudioManager::SpawnSound(engine(), "playerDeath");
    // Marks play as not live, so neither Escape nor an application pause can open the panel over
    // this screen.
    IsPaused = true;
    SetAllUI(false);
    co_await engine::seconds(2.0f);

    // Entry 6 is the death image; the level titles take their glyphs from the same list by level
    // number.
    GameObject& deathImage = hieroglyph(6);
    Ref<HudImage> image = imageOf(deathImage);
    setWhiteAlpha(*image, 0.0f);
    deathImage.setActive(true);
    // Fades in over about one second, holds for one, then fades out at half speed over about two.
    while (image->color.a < 1.0f) {
        image->color.a += time().deltaTime();
        co_await engine::nextFrame();
    }
    co_await engine::seconds(1.0f);
    while (image->color.a > 0.0f) {
        image->color.a -= 0.5f * time().deltaTime();
        co_await engine::nextFrame();
    }

    // Stored before the reload, so the value is already there when the level starts again.
    engine().settings().setInt("Death", 1);
    if (TransitionController* t = transition()) t->ShowTransition();
    co_await engine::seconds(TransitionController::currentAnimTimer());
    engine().loadScene(engine().activeSceneName());
}

void UIManager::StartHieroglyphShowing() { startSequence(HieroglyphShowingEvent(), "HieroglyphShowingEvent"); }

Sequence UIManager::HieroglyphShowingEvent() {
    co_await engine::seconds(2.0f);
    // Read after the wait, so setting the flag during the first two seconds still cancels the
    // title.
    if (dontShowH) co_return;
    // Level scene "n" sits at build index n + 1, after the menu.
    const int hID = engine().activeSceneBuildIndex() - 1;
    ACTText->setActive(true);
    Ref<engine::HudText> caption = ACTText->getComponent<engine::HudText>();
    caption->text = "ACT " + std::to_string(hID);
    AudioManager::SpawnSound(engine(), "startTom");
    co_await engine::seconds(2.0f);

    Ref<GameObject> glyph = hieroglyph(hID);
    glyph->setActive(true);
    // Runs alongside this sequence and ends only when HieroglypScaleStopping is raised below.
    startSequence(HieroglypScale(glyph), "HieroglypScale");
    AudioManager::SpawnSound(engine(), "startTom");
    co_await engine::seconds(2.0f);

    // The cover starts to lift only now, about six seconds in; until then the caption and glyph
    // appear over it.
    if (TransitionController* t = transition()) t->Fade(true);
    while (caption->color.a > 0.0f) {
        caption->color.a -= time().deltaTime();
        co_await engine::nextFrame();
    }
    // Hidden first and made opaque afterwards, so the caption is ready for another showing without
    // flashing back.
    ACTText->setActive(false);
    caption->color = Color::white();
    co_await engine::seconds(1.0f);

    Ref<HudImage> image = imageOf(*glyph);
    while (image->color.a > 0.0f) {
        image->color.a -= time().deltaTime();
        co_await engine::nextFrame();
    }
    HieroglypScaleStopping = true;
    glyph->setActive(false);
    image->color = Color::white();
    // Gives HieroglypScale time to see the flag and restore the scale before the flag is lowered
    // for the next title.
    co_await engine::seconds(0.1f);
    HieroglypScaleStopping = false;
}

Sequence UIManager::HieroglypScale(Ref<GameObject> _h) {
    // Remembered so the growth can be undone. At 0.05 per second, a glyph of scale 1 reaches about
    // 1.25 over the five seconds or so it is shown.
    const engine::Vec3 scale = _h->transform().localScale();
    while (!HieroglypScaleStopping) {
        const float grow = 0.05f * time().deltaTime();
        _h->transform().setLocalScale(_h->transform().localScale() + engine::Vec3(grow, grow, grow));
        co_await engine::nextFrame();
    }
    _h->transform().setLocalScale(scale);
}

void UIManager::reflect(engine::TypeBuilder<UIManager>& t) {
    // The strings are the names by which members are reached from outside C++. holdJump is not
    // among them, as KeyboardControls calls it directly.
    t.field("Player", &UIManager::Player)
        .field("DPad", &UIManager::DPad)
        .field("V", &UIManager::V)
        .field("Attack_0Button", &UIManager::Attack_0Button)
        .field("Attack_1Button", &UIManager::Attack_1Button)
        .field("GlidingButton", &UIManager::GlidingButton)
        .field("ActiveAttacks", &UIManager::ActiveAttacks)
        .field("ActiveGliding", &UIManager::ActiveGliding)
        .field("_pHPm", &UIManager::_pHPm)
        .field("PausePanel", &UIManager::PausePanel)
        .field("AnimatedCircle", &UIManager::AnimatedCircle)
        .field("ACTText", &UIManager::ACTText)
        .field("Hieroglyps", &UIManager::Hieroglyps)
        .field("dontShowH", &UIManager::dontShowH)
        .field("HieroglypScaleStopping", &UIManager::HieroglypScaleStopping)
        .method("leftDPadEvent", &UIManager::leftDPadEvent)
        .method("rightDPadEvent", &UIManager::rightDPadEvent)
        .method("jump", &UIManager::jump)
        .method("gliding", &UIManager::gliding)
        .method("attack_0", &UIManager::attack_0)
        .method("attack_1", &UIManager::attack_1)
        .method("SetAllUI", &UIManager::SetAllUI)
        .method("SetActiveAttackButtons", &UIManager::SetActiveAttackButtons)
        .method("SetActiveGlidingButton", &UIManager::SetActiveGlidingButton)
        .method("ClickSound", &UIManager::ClickSound)
        .method("Pause", &UIManager::Pause)
        .method("GoToMenu", &UIManager::GoToMenu)
        .method("StartDeathScreen", &UIManager::StartDeathScreen)
        .method("StartHieroglyphShowing", &UIManager::StartHieroglyphShowing)
        .sequence("DeathScreenEvent", &UIManager::DeathScreenEvent)
        .sequence("HieroglyphShowingEvent", &UIManager::HieroglyphShowingEvent)
        .sequence("LoadMenuEvent", &UIManager::LoadMenuEvent)
        .sequence("pauseWhenUncovered", &UIManager::pauseWhenUncovered);
}

}  // namespace game
