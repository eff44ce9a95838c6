/*
 * Turns held keys into attack sequences that run across frames. update() calls the two entry
 * methods, and each of them either starts a sequence or raises a flag that queues the next step.
 * Both combos share one loop, comboSteps(), which reads and writes this component's fields through
 * references, so later clicks reach a combo already playing. The loop locks movement and jumping
 * and leaves them locked when it ends, while the dash attack gets them back from
 * PlayerMovement::dashAndLand().
 */
#include "game/player/player_combat.h"

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/player/player_movement.h"
#include "game/player/stamina_controller.h"

namespace game {

using engine::Key;
using engine::Ref;
using engine::Sequence;

namespace {
// Each queued step extends the window by the playing step's length minus this many seconds,
// so the next click must come a little before the step ends.
constexpr float kStepOverlap = 0.3f;
}  // namespace

// Joins the two digits with no separator: combo 1, step 2 gives "Attack_12".
std::string PlayerCombat::stepTrigger(int combo, int step) {
    return "Attack_" + std::to_string(combo) + std::to_string(step);
}

void PlayerCombat::start() {
    _pm = gameObject().getComponent<PlayerMovement>();
    _a = gameObject().getComponent<engine::Animator>();
    _rb = gameObject().getComponent<engine::Rigidbody2D>();
}

void PlayerCombat::update() {
    // A held key calls this again on each frame, so holding Space starts the combo and then keeps
    // queueing its next step.
    if (input().isHeld(Key::Space)) simple_attack();
    if (input().isHeld(Key::Backspace)) special_attack();
}

bool PlayerCombat::staminaSuffices() const {
    return Ref<StaminaController>(world().findObjectOfType<StaminaController>())->canUseSkill();
}

void PlayerCombat::resetSteps(int combo, int amount) {
    for (int k = 0; k < amount; ++k) _a->resetTrigger(stepTrigger(combo, k));
}

void PlayerCombat::simple_attack() {
    if (!_pm->isGrounded()) return;
    // Tested before the combo, so with too little stamina the same click falls through to an
    // ordinary attack.
    if (_pm->pressed && staminaSuffices()) {
        startSequence(startGliding(), "startGliding");
        return;
    }
    if (!simpleAttackEventStarted && _pm->canAttack()) {
        startSequence(simpleAttackEvent(), "simpleAttackEvent");
        simpleAttackEventStarted = true;
        return;
    }
    // The flag holds one click at most, however many arrive during a step. With 3 steps it is
    // raised only while step 0 or 1 plays, so no step past 2 is requested.
    if (simpleAttackClicked < simpleAttackAmount - 1) simpleAttacked = true;
}

void PlayerCombat::special_attack() {
    if (!_pm->isGrounded()) return;
    if (!specialAttackEventStarted && _pm->canAttack()) {
        startSequence(specialAttackEvent(), "specialAttackEvent");
        specialAttackEventStarted = true;
        return;
    }
    if (specialAttackClicked < specialAttackAmount - 1) specialAttacked = true;
}

Sequence PlayerCombat::simpleAttackEvent() {
    // The braces follow the member order of Combo. The step count is copied, so changing it during
    // a combo does not affect the one playing.
    return comboSteps(
        {0, simpleAttackClicked, simpleAttacked, simpleAttackEventStarted, simpleAttackAmount, false, true});
}

Sequence PlayerCombat::specialAttackEvent() {
    return comboSteps(
        {1, specialAttackClicked, specialAttacked, specialAttackEventStarted, specialAttackAmount, true, false});
}

Sequence PlayerCombat::comboSteps(Combo c) {
    _rb->setVelocity({0.0f, 0.0f});
    // These locks also make canAttack() false, which keeps the other combo from starting
    // meanwhile.
    _pm->canMove = false;
    _pm->canJump = false;
    c.clicked = 0;
    _a->setTrigger(stepTrigger(c.index, 0));
    float timer = 0.0f;
    float window = kFirstWindow;
    for (;;) {
        if (c.standsStill) _rb->setVelocity({0.0f, 0.0f});  // every pass, not only at the start
        if (c.queued) {
            if (c.mayBecomeDash && _pm->pressed && staminaSuffices()) {
                // The queued click becomes a dash attack's animation; the stamina is not spent
                // here and the click stays queued.
                _pm->canMove = false;
                _rb->setVelocity({0.0f, 0.0f});
                _a->setTrigger("Attack_20");
                break;
            }
            c.queued = false;
            timer = 0.0f;
            ++c.clicked;
            // The length is read before the next trigger is set. The window grows from its
            // previous value while the timer restarts at 0: with a state of 0.5 s, 0.8 becomes 0.8
            // + 0.5 - 0.3 = 1.0 s.
            window += _a->currentStateLength() - kStepOverlap;
            _a->setTrigger(stepTrigger(c.index, c.clicked));
        }
        timer += time().deltaTime();
        co_await engine::nextFrame();
        if (timer >= window) break;
    }
    // Reached by the timeout and by the dash branch alike. "Attack_20" is not among the triggers
    // cleared here, so the dash request survives.
    resetSteps(c.index, c.amount);
    c.clicked = 0;
    c.running = false;
}

Sequence PlayerCombat::startGliding() {
    if (_a->getBool("Gliding")) co_return;  // a glide or a dash is already under way
    _a->setTrigger("Attack_20");
    _rb->setVelocity({0.0f, 0.0f});
    _pm->canMove = false;
    _pm->canJump = false;
    // Set before the wind-up, so calls from a key still held return at the top, and
    // PlayerHPAccepter already ignores strikes during the wind-up.
    _a->setBool("Gliding", true);
    co_await engine::seconds(kDashAttackWindUp);
    // Paid only once the wind-up is over. The dash then covers about 15 * 0.2 = 3 units.
    Ref<StaminaController>(world().findObjectOfType<StaminaController>())->useSkill_1();
    co_await _pm->dashAndLand(kDashAttackSpeed);
}

void PlayerCombat::attacked() {
    stopSequence("simpleAttackEvent");
    stopSequence("specialAttackEvent");
    // Only the simple steps: the special combo's triggers are left as they are.
    resetSteps(0, simpleAttackAmount);
    // A stopped sequence never reaches the cleanup at the end of comboSteps(), so it is done here.
    // A started flag left true would block every later combo of its kind.
    simpleAttackClicked = 0;
    specialAttackClicked = 0;
    simpleAttacked = false;
    simpleAttackEventStarted = false;
    specialAttacked = false;
    specialAttackEventStarted = false;
}

void PlayerCombat::setCanMoveTrue() {
    _a->setBool("IsMoving", false);
    _pm->canMove = true;
    _pm->canJump = true;
}

// The sequence names match the strings given to startSequence() and stopSequence() above; keep
// them in step when renaming.
void PlayerCombat::reflect(engine::TypeBuilder<PlayerCombat>& t) {
    t.field("simpleAttackClicked", &PlayerCombat::simpleAttackClicked)
        .field("simpleAttackAmount", &PlayerCombat::simpleAttackAmount)
        .field("specialAttackClicked", &PlayerCombat::specialAttackClicked)
        .field("specialAttackAmount", &PlayerCombat::specialAttackAmount)
        .field("simpleAttacked", &PlayerCombat::simpleAttacked)
        .field("simpleAttackEventStarted", &PlayerCombat::simpleAttackEventStarted)
        .field("specialAttacked", &PlayerCombat::specialAttacked)
        .field("specialAttackEventStarted", &PlayerCombat::specialAttackEventStarted)
        .method("simple_attack", &PlayerCombat::simple_attack)
        .method("special_attack", &PlayerCombat::special_attack)
        .method("attacked", &PlayerCombat::attacked)
        .method("setCanMoveTrue", &PlayerCombat::setCanMoveTrue)
        .sequence("simpleAttackEvent", &PlayerCombat::simpleAttackEvent)
        .sequence("specialAttackEvent", &PlayerCombat::specialAttackEvent)
        .sequence("startGliding", &PlayerCombat::startGliding);
}

}  // namespace game
