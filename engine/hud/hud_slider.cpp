/*
 * Holds a value between two bounds and mirrors its fraction into a fill image. Every change ends
 * in clampAndShow, which needs min_ <= max_ because std::clamp is undefined otherwise; the bound
 * setters and onEnable therefore order the bounds before calling it.
 */
#include "engine/hud/hud_slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void HudSlider::setValue(float value) {
    value_ = value;
    clampAndShow();
}

void HudSlider::setMinValue(float value) {
    if (std::isnan(value)) return;
    min_ = value;
    max_ = std::max(max_, min_);
    clampAndShow();
}

void HudSlider::setMaxValue(float value) {
    if (std::isnan(value)) return;
    max_ = value;
    min_ = std::min(min_, max_);
    clampAndShow();
}

// Bounds of 20 and 120 with a value of 45 give 0.25. Equal bounds would divide by zero, so they
// count as full.
float HudSlider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 1.0f; }

void HudSlider::setFill(HudImage* image) {
    fill_ = image;
    clampAndShow();
}

void HudSlider::onEnable() {
    // The maximum gives way here: content with bounds 5 and 1 ends up as 5 and 5.
    max_ = std::max(max_, min_);
    clampAndShow();
}

void HudSlider::clampAndShow() {
    // A NaN from game arithmetic would otherwise stick and blank the bar.
    value_ = std::isnan(value_) ? min_ : std::clamp(value_, min_, max_);
    if (HudImage* image = fill_.get()) image->fillAmount = normalizedValue();
}

void HudSlider::reflect(TypeBuilder<HudSlider>& t) {
    t.field("minValue", &HudSlider::min_)
        .field("maxValue", &HudSlider::max_)
        .field("value", &HudSlider::value_)
        .field("fill", &HudSlider::fill_)
        .method("setValue", &HudSlider::setValue)
        .method("setMinValue", &HudSlider::setMinValue)
        .method("setMaxValue", &HudSlider::setMaxValue);
}

}  // namespace engine
