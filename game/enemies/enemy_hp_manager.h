#pragma once
// An enemy's (or a boss's) HP and defence points, shown as two rows of icons, and what a player's
// strike does to them. It sits on the enemy's hit child: the parent carries the animator, the
// sprite, the body, the animation-event receiver and, for bosses, BossData.
//
// A simple strike (damageHP) hurts more the more defence points special strikes (damageDef) have
// broken; while most of the defence stands it only blinks the defence row. At 0 HP an ordinary
// enemy dies and leaves remains and a pickup burst; a boss hands over to its stage director.

#include "engine/content/template_ref.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

namespace game {

class EnemyHPManager : public engine::Component {
public:
    /// Scaled seconds after an accepted simple strike during which the next ones are ignored.
    static constexpr float kHitCooldown = 0.1f;
    /// Scaled seconds a hit effect stays.
    static constexpr float kHitEffectLifetime = 0.4f;

    int HPPoints = 0;   ///< Remaining HP points; the HP row holds as many icons.
    int DefPoints = 0;  ///< Remaining defence points; the defence row holds as many icons.
    /// Row of HP icons, one child per point: a world object over the head (icons with a
    /// SpriteRenderer) or a HUD container (icons with a HudRect and a HudImage).
    engine::Ref<engine::GameObject> HPPanel;
    /// Row of defence icons, as HPPanel; each icon's sprite or image colour is what defBlink fades.
    engine::Ref<engine::GameObject> DefPanel;
    engine::TemplateRef hpPoint;   ///< One HP icon.
    engine::TemplateRef defPoint;  ///< One defence icon.
    bool a = false;                ///< Boss: at start the stage director fills the rows instead.
    bool dontCreateHP = false;     ///< No HP pickup burst at death.
    bool blinking = false;         ///< defBlink is running.
    bool attacked = false;         ///< Within kHitCooldown of an accepted damageHP.
    int startDef = 0;              ///< DefPoints at start; the damage rule measures broken points from it.

    void start() override;
    /// Keeps each row centred on its panel as icons come and go.
    void lateUpdate() override;

    // Counts only; the callers keep the rows in step themselves.
    void setHP(int value);
    void setDef(int value);
    void changeHP(int val);
    void changeDef(int val);

    /// Adds HPPoints HP icons, then DefPoints defence icons.
    void fillHP();
    /// Destroys every icon of both rows (at the end of the frame).
    void clearHP();
    void addHPToPanel();
    void addDefToPanel();
    /// Destroys the first icon of a row that is not already going (at the end of the frame).
    void removeHPFromPanel();
    void removeDefFromPanel();
    /// Icons in the rows, counting those destroyed this frame; not the point fields.
    int getHP() const;
    int getDefPoints() const;

    void returnAttacked();
    /// A special strike: breaks one defence point with the "enemyAttacked" sound; nothing when
    /// none is left.
    void damageDef();
    /// A simple strike: HP damage by broken defence, hit effect, sound, death or hand-over.
    void damageHP();

    /// Three fade-out/fade-in cycles of the whole defence row, about a third of a second each.
    engine::Sequence defBlink();

    /// The enemy this component belongs to: its parent (or its own object without one).
    engine::GameObject& enemy() const;

    static void reflect(engine::TypeBuilder<EnemyHPManager>& t);

private:
    void die(engine::GameObject& body);
};

}  // namespace game
