#pragma once
// Boss 2's health: a row of HP icons and a flash of one body part on each hit. Special strikes do
// not hurt it; at 0 HP its stage director takes over.

#include <string>

#include "engine/content/template_ref.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/render/draw_list.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class Boss2HPManager : public engine::Component {
public:
    /// Scaled seconds of the hit flash, during which further hits are ignored.
    static constexpr float kHitFlash = 0.1f;

    int HPPoints = 0;                                              ///< Remaining HP; goes on below 0 after the defeat.
    engine::Ref<engine::GameObject> HPPanel;                       ///< Row whose children are the HP icons.
    engine::TemplateRef hpPoint;                                   ///< One HP icon.
    engine::Material StandartMaterial = engine::Material::Normal;  ///< The body part's usual look.
    engine::Material AttackedMaterial = engine::Material::Flat;    ///< Its look during the flash.
    engine::Ref<engine::SpriteRenderer> AttackedBodyPart;          ///< The part that flashes.
    bool a = false;                                                ///< Stage mode: the stage director fills the row.
    bool attacked = false;                                         ///< During the hit flash.

    /// Stage mode hands over to the stage director; otherwise the row gets its icons.
    void start() override;
    /// Keeps the row's icons side by side.
    void lateUpdate() override;

    /// A simple strike: one point, the flash and "enemyAttacked"; at 0 the stage director.
    void damageHP();
    /// Adds HPPoints icons.
    void fillHP();
    void setHP(int value);
    void changeHP(int val);
    void addHPToPanel();
    /// Destroys the first icon.
    void removeHPFromPanel();
    /// The icons in the row (what the player sees), not HPPoints.
    int getHP() const;
    /// Ends the flash.
    void returnAttacked();
    /// Empties the HP row (the defeat scene starts with it).
    void clearHP();

    static void reflect(engine::TypeBuilder<Boss2HPManager>& t);

private:
    /// The row, or nullptr (logged once) when the scene gives none.
    engine::GameObject* panel(const char* where) const;
    void missing(const char* where, const std::string& what) const;
};

}  // namespace game
