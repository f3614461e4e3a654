/*
 * Keeps a finite value inside a range and mirrors it in a fill image; range and value changes both
 * go through SetValue, which clamps, refills and notifies.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/ui/Image.h"

namespace Platform {

void Slider::SetRange(float min, float max) {
  if (!std::isfinite(min) || !std::isfinite(max)) return;
  min_ = min;
  max_ = max < min ? min : max;
  // Brings the old value into the new range: 8 in 0..5 becomes 5 and raises the event.
  SetValue(value_);
}

void Slider::SetValue(float v) {
  if (!std::isfinite(v)) return;
  if (wholeNumbers) v = std::round(v);
  v = v < min_ ? min_ : (v > max_ ? max_ : v);
  const bool changed = v != value_;
  value_ = v;
  // Refilled even for an unchanged value, since the range may have moved around it.
  UpdateFill();
  if (changed) onValueChanged(value_);
}

float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

void Slider::SetFillImage(Image* image) {
  fill_ = SceneObject::HandleOf(image);
  if (image && image->fillMethod() == FillMethod::None) image->SetFillMethod(FillMethod::Horizontal);
  UpdateFill();
}

SceneObject* Slider::fillObject() const {
  Image* image = fill_.get();
  return image ? &image->gameObject() : nullptr;
}

void Slider::UpdateFill() {
  if (Image* image = fill_.get()) image->SetFillAmount(normalizedValue());
}

}  // namespace Platform
