/*
 * Answers a character's animation events and drives the after-images of its sprite. Helpers at the
 * top turn clip arguments into a lunge or a template path, and both the content checks and the
 * events use them, so the two agree on what is valid. Event methods act at once or start a
 * sequence on this component. Most of the shade work runs over later frames: makeShade builds the
 * object, and a sequence then moves, fades or destroys it. glideShading and glideShading_0 start a
 * separate sequence per shade instead of awaiting it, so the shades overlap in time.
 */
#include "game/animation_events/events.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_catalogue.h"
#include "game/enemies/archer.h"
#include "game/enemies/enemy_brain.h"
#include "game/enemies/enemy_data.h"
#include "game/scenery/camera_movement.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Sequence;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;

namespace {

/// Enemies strike through their receiver only when a melee or witch brain (an EnemyBrain) or an
/// archer drives them; a boss with a strike creator of its own ignores createSwing.
bool hasStrikingBrain(const GameObject& go) { return go.getComponent<EnemyBrain>() || go.getComponent<Archer>(); }

// The object must carry a SpriteRenderer: callers get a plain reference and cannot test for a
// missing one.
SpriteRenderer& spriteOf(const GameObject& go) { return *Ref<SpriteRenderer>(go.getComponent<SpriteRenderer>()); }

// std::from_chars accepts a minus sign but no plus, so one leading plus is dropped first.
// Comparing end with the end of the text refuses leftovers: "12a" stops at "a" and fails, as do an
// empty text and a value too large for int.
bool parseWhole(std::string_view text, int& out) {
    if (text.starts_with('+')) text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool parseNumber(std::string_view text, float& out) {
    if (text.starts_with('+')) text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars also reads "inf" and "nan" as floats; isfinite keeps them out of the impulse.
    return ec == std::errc() && end == text.data() + text.size() && !text.empty() && std::isfinite(out);
}

// The direction is a factor, not just a sign: "2_3" parses and pushes with 6.
struct Lunge {
    int direction;
    float force;
};

/// "direction_force" as the lunge clips write it: "-1_12", "1_7.5" (a decimal point).
std::optional<Lunge> parseLunge(std::string_view text) {
    const auto cut = text.find('_');
    if (cut == std::string_view::npos) return std::nullopt;
    Lunge l{};
    // Each piece must be a number as a whole: "1.5_3" and "1_2_3" are refused.
    if (!parseWhole(text.substr(0, cut), l.direction) || !parseNumber(text.substr(cut + 1), l.force))
        return std::nullopt;
    return l;
}

/// The strike that createSwing places for `id` ("00_L").
std::string strikeTemplate(std::string_view id) { return "Prefabs/FX/Swings/Attack_" + std::string(id); }

// Content checks of the arguments that clips write for these events: what would otherwise do
// nothing in the game, silently.

/// createSwing's id must name a strike template.
struct StrikeArg {
    static bool check(const engine::Arg& arg, engine::ArgContext& ctx) {
        // std::get throws when arg holds another type, so this check only suits events that take a
        // string.
        const std::string path = strikeTemplate(std::get<std::string>(arg));
        std::string why;
        if (ctx.templateExists(path, why)) return true;
        ctx.error("createSwing places the template '" + path + "', which cannot be found: " + why);
        return false;
    }
};

/// move's argument must be a lunge, "direction_force".
struct LungeArg {
    static bool check(const engine::Arg& arg, engine::ArgContext& ctx) {
        const std::string& text = std::get<std::string>(arg);
        if (parseLunge(text)) return true;
        ctx.error("expected a lunge \"direction_force\" such as \"-1_12\", found \"" + text + "\"");
        return false;
    }
};

}  // namespace

SpriteRenderer& Events::ownSprite() const { return spriteOf(gameObject()); }

// Callers use the value as a signed factor on x offsets, so its size scales the distance as well
// as choosing the side.
float Events::moveDir() const {
    return Ref<engine::Animator>(gameObject().getComponent<engine::Animator>())->getFloat("MoveDir");
}

// Colour is not copied: callers set it themselves or, like glideShading_0, keep the new renderer's
// own. The position is read at the call, so a caller that also moves the owner must make the shade
// first to mark the old spot.
GameObject& Events::makeShade(const SpriteRenderer& from, bool copyFlip, int orderOffset) {
    GameObject& shade = world().createObject("Shade");
    shade.transform().setPosition(transform().position());
    auto& sprite = shade.addComponent<SpriteRenderer>();
    sprite.sprite = from.sprite;
    sprite.material = from.material;
    sprite.sortingLayer = from.sortingLayer;
    sprite.sortingOrder = from.sortingOrder + orderOffset;
    if (copyFlip) sprite.flipX = from.flipX;
    return shade;
}

void Events::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().compareTag("Leaves_0")) IsLeaves = true;
}

void Events::onTriggerExit(engine::Collider& other) {
    if (other.gameObject().compareTag("Leaves_0")) IsLeaves = false;
}

// ---- animation events ----------------------------------------------------------------------

void Events::spawn() {
    // The shake is started on the camera, not on this component, so it belongs to the camera and
    // does not end when this object is destroyed.
    if (isPlayer) {
        if (CameraMovement* camera = world().findObjectOfType<CameraMovement>()) {
            const float x = random().range(-0.1f, 0.1f);
            const float y = random().range(-0.1f, 0.1f);
            camera->startSequence(camera->shakeEvent(Vec2(x, y), false), "shakeEvent");
        }
    }
    const Vec3 at = point->transform().position();
    if (IsLeaves) engine().instantiate(PrefabLeaves, at + Vec3(0.0f, 0.2f, 0.0f));
    else engine().instantiate(prefab, at);
}

void Events::SpawnSound(std::string value) { AudioManager::SpawnSound(engine(), value); }

// Only objects tagged "Enemy" need a striking brain; any other tag passes. With MoveDir at -1 the
// strike appears 0.6 to the left. A null result from instantiate ends the event quietly.
void Events::createSwing(std::string id) {
    if (gameObject().compareTag("Enemy") && !hasStrikingBrain(gameObject())) return;
    const Vec3 at = transform().position() + Vec3(0.6f * moveDir(), 0.0f, 0.0f);
    GameObject* strike = engine().instantiate(strikeTemplate(id), at);
    if (!strike) return;
    // A strike lives as long as its animation; one without an animator is left to others.
    if (auto* animator = strike->getComponent<engine::Animator>())
        engine().destroy(*strike, animator->currentStateLength());
}

void Events::move(std::string parameters) {
    // Set before the argument is parsed, so glide is on even when the lunge is refused and no push
    // follows.
    glide = true;
    const auto lunge = parseLunge(parameters);
    if (!lunge) return;
    engine::Rigidbody2D& body = *Ref<engine::Rigidbody2D>(gameObject().getComponent<engine::Rigidbody2D>());
    // Releases the position lock a brain may have set, so the push can move the body.
    body.setConstraints(engine::RigidbodyConstraints::FreezeRotation);
    // "-1_12" gives the impulse (-12, 0).
    body.addImpulse(Vec2(static_cast<float>(lunge->direction) * lunge->force, 0.0f));
}

void Events::setGlideFalse() { glide = false; }

// Takes only x from the place, keeping the boss's own height and depth. Without enemy data or a
// place the boss stays where it is.
void Events::Boss4_Teleport() {
    const EnemyData* data = gameObject().getComponent<EnemyData>();
    if (!data || !data->place) return;
    const Vec3 own = transform().position();
    transform().setPosition(Vec3(data->place->transform().position().x, own.y, own.z));
}

// The sequence runs up to its first wait inside this call, so the owner has already been moved
// when it returns.
void Events::move_0() { startSequence(move_0Event(), "move_0Event"); }

void Events::createShade() { startSequence(shading(), "shading"); }

// ---- shades ----------------------------------------------------------------------------------

Sequence Events::move_0Event() {
    const Vec3 playerAt = Ref<GameObject>(world().find("Player"))->transform().position();
    const SpriteRenderer& own = ownSprite();
    // Must come before the owner is moved below, because the shade takes the owner's current
    // position.
    Ref<GameObject> shade = makeShade(own, false, -1);
    spriteOf(*shade).color = own.color;
    transform().setPosition(playerAt + Vec3(4.0f * moveDir(), 0.0f, 0.0f));

    const Vec2 start = shade->transform().position().xy();
    // Each pass jumps up to 1 unit on either axis, holds 0.1 s, then snaps back to start so the
    // jumps do not add up. Six passes take about 0.66 s and lower alpha by 0.6 in total, for
    // instance from 1 to 0.4.
    for (int i = 0; i < 6; ++i) {
        const float x = random().range(-1.0f, 1.0f);
        const float y = random().range(-1.0f, 1.0f);
        shade->transform().translate(Vec3(x, y, 0.0f));
        co_await engine::seconds(0.1f);
        shade->transform().setPosition(Vec3(start.x, start.y, 0.0f));
        co_await engine::seconds(0.01f);
        spriteOf(*shade).color.a -= 0.1f;
    }
    engine().destroy(*shade);
    co_await engine::nextFrame();
}

// One shade per frame, each transparent at first; moveToPlayer fades it in. The index staggers the
// chases by 0.1 s.
Sequence Events::glideShading() {
    for (int i = 0; i < 4; ++i) {
        Ref<GameObject> shade = makeShade(ownSprite(), true, -1);
        spriteOf(*shade).color = engine::Color::clear();
        startSequence(moveToPlayer(shade, static_cast<float>(i)), "moveToPlayer");
        co_await engine::nextFrame();
    }
}

// Shade i appears at about i x 0.06 s and starts fading i x 0.2 s later, so the last one (i = 5)
// appears at 0.3 s and starts fading at about 1.3 s.
Sequence Events::glideShading_0() {
    for (int i = 0; i < 6; ++i) {
        Ref<GameObject> shade = makeShade(ownSprite(), true, -1);
        startSequence(destrShading(shade, static_cast<float>(i)), "destrShading");
        co_await engine::seconds(0.06f);
    }
}

Sequence Events::shading() {
    float remaining = 0.4f;
    float countdown = 0.04f;
    do {
        const float dt = time().deltaTime();
        remaining -= dt;
        countdown -= dt;
        // The countdown restarts in full, so a long frame yields one shade and no catching up. At
        // 0.016 s per frame it drops below zero on every third frame, giving 8 shades in 0.4 s.
        if (countdown < 0.0f) {
            countdown = 0.04f;
            const SpriteRenderer& own = ownSprite();
            GameObject& shade = makeShade(own, true, 0);
            const engine::Color c = own.color;
            spriteOf(shade).color = engine::Color(c.r / 3.0f, c.g / 3.0f, c.b / 3.0f, c.a / 3.0f);
            engine().destroy(shade, 0.2f);
        }
        co_await engine::nextFrame();
    } while (remaining > 0.0f);
}

// Covers about 0.8 x length units: length 5 lasts 0.2 s and moves 4 units, plus up to a frame's
// overshoot. A length of 0 or less ends without moving or waiting.
Sequence Events::Move(Ref<GameObject> obj, float length) {
    float timer = 0.0f;
    while (timer < length * 0.04f) {
        const float dt = time().deltaTime();
        // Read again each frame, so a flip of the owner midway reverses the slide.
        const float direction = ownSprite().flipX ? 1.0f : -1.0f;
        obj->transform().translate(Vec3(20.0f * dt * direction, 0.0f, 0.0f));
        timer += dt;
        co_await engine::nextFrame();
    }
}

// obj is taken by value so that the coroutine frame keeps its own Ref across the waits. A shade
// whose alpha is already 0 is destroyed right after the first wait.
Sequence Events::destrShading(Ref<GameObject> obj, float startTimer) {
    co_await engine::seconds(startTimer * 0.2f);
    while (spriteOf(*obj).color.a > 0.0f) {
        spriteOf(*obj).color.a -= time().deltaTime();
        co_await engine::nextFrame();
    }
    engine().destroy(*obj);
}

Sequence Events::moveToPlayer(Ref<GameObject> obj, float startTimer) {
    co_await engine::seconds(startTimer * 0.1f);
    float t = 0.0f;
    while (true) {
        const Vec3 at = obj->transform().position();
        const Vec3 owner = transform().position();
        // Squared distance, ignoring z: 0.3 means about 0.55 units and 0.6 about 0.77. A shade
        // starts on its owner, so if the owner has hardly moved by the end of the delay, it is
        // destroyed without being shown.
        const float apart = (at.xy() - owner.xy()).lengthSquared();
        if (apart <= 0.3f) {
            engine().destroy(*obj);
            co_return;
        }
        SpriteRenderer& sprite = spriteOf(*obj);
        // Close to arrival the shade takes the owner's present sprite, replacing the pose copied
        // when it was made.
        if (apart < 0.6f) sprite.sprite = ownSprite().sprite;
        // Interpolates from the current position, not the starting one, while t grows by the frame
        // time. The pull therefore strengthens: the first step moves nothing, and at t = 0.5 one
        // frame closes half the remaining gap.
        obj->transform().setPosition(engine::lerp(at, owner, t));
        sprite.color.a += 4.0f * time().deltaTime();
        t += time().deltaTime();
        co_await engine::nextFrame();
    }
}

// Content refers to members by these strings, so renaming a C++ member should leave its string
// unchanged. methodWith ties an argument check to the event; the per-shade sequences take
// arguments and are not listed.
void Events::reflect(engine::TypeBuilder<Events>& t) {
    t.field("point", &Events::point)
        .field("prefab", &Events::prefab)
        .field("PrefabLeaves", &Events::PrefabLeaves)
        .field("isPlayer", &Events::isPlayer)
        .field("IsLeaves", &Events::IsLeaves)
        .field("glide", &Events::glide)
        .method("spawn", &Events::spawn)
        .methodWith<CatalogueSoundArg>("SpawnSound", &Events::SpawnSound)
        .methodWith<StrikeArg>("createSwing", &Events::createSwing)
        .methodWith<LungeArg>("move", &Events::move)
        .method("setGlideFalse", &Events::setGlideFalse)
        .method("Boss4_Teleport", &Events::Boss4_Teleport)
        .method("move_0", &Events::move_0)
        .method("createShade", &Events::createShade)
        .sequence("glideShading", &Events::glideShading)
        .sequence("glideShading_0", &Events::glideShading_0)
        .sequence("shading", &Events::shading)
        .sequence("move_0Event", &Events::move_0Event);
}

}  // namespace game
