#pragma once
// Level 1's sky event, on "Sky_Block": every few seconds the sky slowly reddens, an attack wave
// sweeps across the screen with a sound, a shake and a red flash, and the sky whitens again.
// Idle until it is first enabled. Boss 1's introduction stops the loop ("levelEvent") and brings
// the sky back ("returnColor").

#include "engine/content/template_ref.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/script/sequence.h"

namespace game {

class Level1 : public engine::Component {
public:
    engine::TemplateRef eventObject;  ///< The attack wave.

    void start() override;

    /// Starts "levelEvent" by name, so that it can be stopped by that name.
    void startLevelEvent();
    /// The repeating event; ends at its next turn once the component is disabled.
    engine::Sequence levelEvent();
    /// Brings the sky's green and blue back up to 1 at the darkening's own pace.
    engine::Sequence returnColor();
    /// Carries one wave leftwards for 5 scaled seconds, then destroys it.
    engine::Sequence moveEventObject(engine::Ref<engine::GameObject> obj);

    static void reflect(engine::TypeBuilder<Level1>& t);
};

}  // namespace game
