#pragma once
// A foreground piece the player can be seen through: while the player is inside its trigger area
// it fades to half transparent, and back to opaque when he leaves, about half a second each way.

#include "engine/core/component.h"
#include "engine/reflect/registry.h"
#include "engine/script/sequence.h"

namespace game {

class FadeFX : public engine::Component {
public:
    bool hide = false;          ///< A fade-out is running (a fade-in waits for it).
    bool fadeChildren = false;  ///< Also fade the sprites of the children.

    /// The player (tag "Player") entering starts fadeout, leaving starts fadein.
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    /// Lowers the alpha by one a second until it is below 0.5, then leaves the sprite at 0.5.
    engine::Sequence fadeout();
    /// Raises the alpha by one a second (holding while a fade-out runs) until it passes 1, then
    /// leaves the sprite at 1.
    engine::Sequence fadein();

    static void reflect(engine::TypeBuilder<FadeFX>& t);

private:
    /// Adds `delta` to the alpha of the sprite and, with fadeChildren, of each child's sprite.
    void addAlpha(float delta);
    float alpha() const;
    void setAlpha(float value);
};

}  // namespace game
