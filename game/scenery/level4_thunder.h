#pragma once
// The fourth level's thunder: every four to six seconds the sky flashes white one to three times
// with a thunder sound, until boss 4's quick-time stage sets StopThunder; the sky is then left in
// the colour it had at start.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/reflect/registry.h"
#include "engine/script/sequence.h"

namespace game {

class Level4Thunder : public engine::Component {
public:
    engine::Ref<engine::GameObject> sky;  ///< A sprite whose children are sprites too.
    bool StopThunder = false;             ///< Ends the thunder at its next step, the sky restored.

    /// Starts "Thunder".
    void start() override;
    /// Colours the sky's sprite and the sprite of each of its children.
    void setSkyColor(engine::Color value);

    engine::Sequence Thunder();

    static void reflect(engine::TypeBuilder<Level4Thunder>& t);
};

}  // namespace game
