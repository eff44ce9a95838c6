#pragma once
// Level 3's sky event, on "Sky_Block": every few seconds the rewind recorder is switched on, the
// sky brightens, an attack wave sweeps across with a sound, a shake and a white flash, and the sky
// fades back to its own colour. Idle until it is first enabled; once running it goes on, whatever
// its enabled flag, until a cycle begins without a rewind recorder (boss 3's introduction
// disables the recorder).

#include "engine/content/template_ref.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/script/sequence.h"

namespace game {

class Level3 : public engine::Component {
public:
    engine::TemplateRef eventObject;  ///< The attack wave.

    void start() override;

    /// Starts another run of levelEvent.
    void startLevelEvent();
    /// The repeating event.
    engine::Sequence levelEvent();
    /// Carries one wave leftwards for 5 real seconds, holding still while the game is paused,
    /// then destroys it.
    engine::Sequence moveEventObject(engine::Ref<engine::GameObject> obj);

    static void reflect(engine::TypeBuilder<Level3>& t);
};

}  // namespace game
