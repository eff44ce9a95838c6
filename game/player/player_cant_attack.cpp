/*
 * Keeps a static flag raised while a marker lives and blinks the player's sprite meanwhile. start
 * raises the flag, finds the player, starts the blink and schedules the marker's removal;
 * onDestroy lowers the flag and restores the normal look, so this also happens if the marker goes
 * early. The lifetime runs on scaled time but the blink on real time. The codec at the end
 * converts the looks from and to JSON.
 */
#include "game/player/player_cant_attack.h"

#include "engine/core/engine.h"
#include "engine/render/render_codecs.h"
#include "engine/render/sprite_renderer.h"
#include "game/rewind/rewind_controller.h"

namespace game {

using engine::Ref;
using engine::Sequence;

bool PlayerCantAttack::instance = false;

void SpriteLook::applyTo(engine::SpriteRenderer& sprite) const {
    sprite.material = material;
    sprite.color = color;
}

void PlayerCantAttack::start() {
    instance = true;
    player = world().find("Player");
    startSequence(blinking(), "blinking");
    // Without a rewind controller the marker works the same but is not recorded.
    if (RewindController* rewind = RewindController::Instance()) rewind->Add(gameObject(), kRewindType);
    engine().destroy(gameObject(), kLifetime);
}

Sequence PlayerCantAttack::blinking() {
    for (;;) {
        // Real time: the blink goes on through a rewind's frozen world.
        const Ref<engine::SpriteRenderer> sprite = player->getComponent<engine::SpriteRenderer>();
        transform().setPosition(player->transform().position());
        _t += time().unscaledDeltaTime();
        // With frames of 0.03 s, the first look shows up to 0.09 and the second from 0.12 to 0.18;
        // at 0.21 the clock restarts and the second look stays for that frame.
        if (_t <= 0.1f) _b.applyTo(*sprite);
        else if (_t <= 0.2f) _w.applyTo(*sprite);
        else _t = 0.0f;
        co_await engine::nextFrame();
    }
}

void PlayerCantAttack::onDestroy() {
    instance = false;
    // The player or its sprite may already be gone when the marker is destroyed, so both are
    // checked.
    if (player)
        if (auto* sprite = player->getComponent<engine::SpriteRenderer>()) usuall.applyTo(*sprite);
}

void PlayerCantAttack::reflect(engine::TypeBuilder<PlayerCantAttack>& t) {
    t.field("_b", &PlayerCantAttack::_b)
        .field("_w", &PlayerCantAttack::_w)
        .field("usuall", &PlayerCantAttack::usuall)
        .field("player", &PlayerCantAttack::player)
        .field("_t", &PlayerCantAttack::_t)
        .sequence("blinking", &PlayerCantAttack::blinking);
}

}  // namespace game

namespace engine {

FieldSetter<game::SpriteLook> FieldCodec<game::SpriteLook>::compile(const nlohmann::json& j, CompileContext& ctx) {
    if (!j.is_object()) {
        codec::expected(ctx, "an object with \"material\" and \"color\"", j);
        return {};
    }
    game::SpriteLook look;
    bool ok = true;
    for (const auto& [key, value] : j.items()) {
        CompileContext::Scope scope(ctx, key);
        if (key == "material") {
            const FieldSetter<Material> set = FieldCodec<Material>::compile(value, ctx);
            // The material setter asks for an instance context; a material refers to no objects,
            // so an empty list will do.
            const std::vector<GameObject*> noObjects;
            if (set) set(look.material, InstanceContext{noObjects}, 0);
            else ok = false;
        } else if (key == "color") {
            // decode stands before `ok` so that it still runs, and reports its own errors, after
            // an earlier key has failed.
            ok = codec::decode(value, look.color, ctx) && ok;
        } else {
            ctx.error("unknown key '" + key + "' (material, color)");
            ok = false;
        }
    }
    if (!ok) return {};
    // The setter captures a copy of the look, so it stays valid after this function returns.
    return [look](game::SpriteLook& out, const InstanceContext&, int) { out = look; };
}

nlohmann::json FieldCodec<game::SpriteLook>::encode(const game::SpriteLook& look) {
    return {{"material", codec::nameOf(look.material, kMaterialNames)}, {"color", codec::encode(look.color)}};
}

}  // namespace engine
