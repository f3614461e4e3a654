#pragma once
// A slider: a value between a minimum and a maximum, shown by a fill image filled to the value's
// share of the range. Code sets the value; a change raises onValueChanged.
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"

namespace Platform {

class Image;

class Slider : public Component {
 public:
  std::string ClassName() const override { return "Slider"; }

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  float value() const { return value_; }
  // The range; a maximum below the minimum is raised to it. The value is clamped into the range.
  void SetRange(float min, float max);
  void SetValue(float v);
  // Whole numbers only (a counting slider).
  bool wholeNumbers = false;
  // The value's place in the range, 0..1 (0 for an empty range).
  float normalizedValue() const;

  Image* fillImage() const { return fill_.get(); }
  void SetFillImage(Image* image);
  // The fill image's object (switched off by bars that hide an empty fill).
  SceneObject* fillObject() const;

  Event<float> onValueChanged;

 private:
  void UpdateFill();
  float min_ = 0, max_ = 1, value_ = 0;
  Handle<Image> fill_;
};

}  // namespace Platform
