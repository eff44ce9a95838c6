#pragma once
// The cutscene director of boss 5's level: the props and colours of the fight's three cutscenes,
// offered as sequences that boss 5's stage events start on the boss's director with the boss and
// the player. The cutscenes themselves are not written yet: each one logs that and ends, so the
// fight's stages already advance through them; the fields are here so that scenes can set them.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/reflect/registry.h"
#include "engine/script/sequence.h"

namespace game {

class SceneManager : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> other_0;  ///< The first cutscene's props, by index.
    std::vector<engine::Ref<engine::GameObject>> other_1;  ///< The escape's and the fall's props.
    std::vector<engine::Ref<engine::GameObject>> other_2;  ///< The fall's props.
    std::vector<engine::Ref<engine::GameObject>> other_3;  ///< The sunrise's props.
    engine::Color blue, purple;                            ///< The ends of the after-images' colour range.
    engine::Color LakeLighted, BGLighted;                  ///< The lake's and the sky's colours after sunrise.

    /// The boss's first strike and the quick-time escape.
    engine::Sequence event_0(engine::Ref<engine::GameObject> boss, engine::Ref<engine::GameObject> player);
    /// The fall.
    engine::Sequence event_1(engine::Ref<engine::GameObject> boss, engine::Ref<engine::GameObject> player);
    /// The boss's death and the sunrise.
    engine::Sequence event_2(engine::Ref<engine::GameObject> boss, engine::Ref<engine::GameObject> player);

    static void reflect(engine::TypeBuilder<SceneManager>& t);
};

}  // namespace game
