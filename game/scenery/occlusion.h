#pragma once
// Decoration that costs nothing away from the camera: the selected parts (the children, the
// animator, the sprite, the raven) are switched off at start and on only while the camera's
// trigger area (tag "MainCamera") overlaps this object's own.

#include "engine/core/component.h"
#include "engine/reflect/registry.h"

namespace game {

class Occlusion : public engine::Component {
public:
    bool disableSR = false;    ///< The object's sprite.
    bool disableAnim = false;  ///< The object's animator.
    bool disableGOs = false;   ///< Every child object.
    bool disableBird = false;  ///< The object's Raven.

    /// Switches the selected parts off.
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void reflect(engine::TypeBuilder<Occlusion>& t);

private:
    /// Switches the selected parts on or off, in the order of the fields.
    void show(bool on);
};

}  // namespace game
