#pragma once
// A bar that shows a value between two bounds: the stamina bar, the boss's health. The value
// stays within the bounds whatever is set, and the fill image shows its fraction from the left.
// Display only: it does not take pointers.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/hud/hud_image.h"
#include "engine/reflect/registry.h"

namespace engine {

class HudSlider : public Component {
public:
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return value_; }
    /// The value, clamped to [minValue, maxValue]; NaN becomes minValue.
    void setValue(float value);
    /// Raising the minimum past the maximum raises the maximum with it; the value is clamped again.
    /// NaN is ignored.
    void setMinValue(float value);
    /// Lowering the maximum past the minimum lowers the minimum with it; the value is clamped again.
    /// NaN is ignored.
    void setMaxValue(float value);
    /// Where the value sits between the bounds, 0..1; 1 when the bounds are equal.
    float normalizedValue() const;

    /// The image whose fillAmount follows the value, or nullptr.
    HudImage* fill() const { return fill_.get(); }
    void setFill(HudImage* image);

    /// Content sets the fields directly, so the bounds and the fill are made consistent here (a
    /// bar that starts inactive reads its content values as written until it is first enabled).
    void onEnable() override;

    static void reflect(TypeBuilder<HudSlider>& t);

private:
    void clampAndShow();

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 1.0f;
    Ref<HudImage> fill_;
};

}  // namespace engine
