/*
 * Enrols the component's object with the recorder at start, and checks the type number when the
 * field is read from content.
 */
#include "game/rewind/subscribe.h"

#include "engine/reflect/field_checks.h"
#include "game/rewind/rewind_controller.h"

namespace game {

void Subscribe::start() {
    if (RewindController* recorder = RewindController::Instance()) recorder->Add(gameObject(), type);
}

namespace {

struct RegistrationType {
    static engine::FieldSetter<std::uint8_t> compile(const nlohmann::json& j, engine::CompileContext& ctx) {
        // The recorder's playback has cases for 0 to 4; an object of type 5 would be recorded but
        // not restored.
        return engine::codec::checked<std::uint8_t>(
            j, ctx, [](std::uint8_t v) { return v <= 4; },
            "a registration type from 0 to 4 (0 player, 1 camera, 2 enemy, 3 marker, 4 HP pickup)");
    }
};

}  // namespace

void Subscribe::reflect(engine::TypeBuilder<Subscribe>& t) { t.fieldWith<RegistrationType>("type", &Subscribe::type); }

}  // namespace game
