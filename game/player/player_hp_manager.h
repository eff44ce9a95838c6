#pragma once
// The player's HP: a count and a row of point images on the HUD. A hit removes points with a
// camera shake and a blink of an overlay; the last point starts a low-health blink; pickups add
// points up to kMaxHP; losing the last point kills the player unless canDeath is off.

#include "engine/content/template_ref.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

namespace game {

class PlayerHPManager : public engine::Component {
public:
    static constexpr int kMaxHP = 10;
    /// Real seconds after a hit during which further hits are ignored.
    static constexpr float kDamageCooldown = 0.1f;

    engine::Ref<engine::GameObject> panel;  ///< The HUD row; each child is one point with a HudImage.
    engine::TemplateRef point;              ///< One point image.
    engine::Ref<engine::GameObject> V;      ///< Overlay (HudImage) that blinks on a hit.
    int HP = 0;                             ///< Current points; the row has as many children.
    bool IsVBlinking = false;
    bool canDeath = false;  ///< Off for scripted fights: the last point then does not kill.
    bool canDamage = true;  ///< Off for kDamageCooldown real seconds after each removed point.

    /// Fills the row with HP points.
    void start() override;

    /// A hit: removes `amount` points at once, unless a hit was taken in the last
    /// kDamageCooldown real seconds.
    void removeHP(int amount);
    /// One more point, up to kMaxHP; ends the low-health blink.
    void addHP();
    /// Removes up to `amount` points with no shake, blink or death, whatever canDamage says.
    void RemoveHPInstantly(int amount);

    engine::Sequence removeHPEvent();
    engine::Sequence VBlinking();
    /// Low health: the whole row fades out and in until stopped or empty.
    engine::Sequence HPBlincking();
    /// Brings every point faded by HPBlincking back to full alpha, one after another.
    engine::Sequence returnHPPoint();

    static void reflect(engine::TypeBuilder<PlayerHPManager>& t);

private:
    void addPoint();
};

}  // namespace game
