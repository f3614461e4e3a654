#pragma once
// The one progress widget: a slider whose fill moves to a fraction at once or animated, with an
// optional count title (12/40) that counts along with the fill, and events when an animation has
// completed and when the bar is full. A bar made only of a fill image (no slider) fills that image
// over 0..1. Variants: a title whose font shrinks for long texts, a bar stretched between two
// neighbours, and a labelled integer slider.
#include <string>

#include "core/BaseComponent.h"
#include "platform/anim/Tween.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class Image;
class Slider;
class TextLabel;
class RectTransform;
class Camera;
}  // namespace Platform

namespace Tillbrook::Game {

class ProgressBar : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Event<> OnProgressBarFilled;
  Platform::Event<> OnProgressBarAnimationCompleted;
  float DURATION_OF_PROGRESS_FILLING = 0.5f;
  float DELAY_OF_PROGRESS_FILLING = 0;
  Platform::Handle<Platform::Slider> slider;
  // The fill image of a bar without a slider.
  Platform::Handle<Platform::Image> fill;
  Platform::Handle<Platform::TextLabel> text_;
  bool hideFillIfZero = false;

  float CurrentValue() const { return currentValue_; }
  // Animates the fill by a single tween (a running one is not killed first).
  void SetCurrentValue(float v);
  int CurrentNumberValue() const { return currentNumberValue_; }
  void SetDelay(float seconds) { DELAY_OF_PROGRESS_FILLING = seconds; }
  void SetDurationOfProgress(float seconds) { DURATION_OF_PROGRESS_FILLING = seconds; }

  void SetNewValue(float value);
  void SetNewValue(float percentOfProgress, int value, int total);
  void SetAnimatedProgress(float percentOfProgress);
  void SetAnimatedTitledProgress(float percentOfProgress, int currentValue, int total);
  Platform::Routine SetAnimatedTitledProgressRoutine(float percentOfProgress, int currentValue, int total);
  Platform::Routine SetAnimatedProgressRoutine(float percentOfProgress);
  void DisableText();
  void EnableText();
  virtual void SetText(const std::string& text);
  virtual void Destroy();

  // "{0}/{1}" with kilo formats, or the count alone when it is above the total or the total is 0.
  static std::string TitleFor(int value, int total);

  // Where the fill is going (the last value asked for) and where it is now.
  float target() const { return currentValue_; }
  float value() const;
  bool IsSequencePlaying() const;

  std::string ClassName() const override { return "ProgressBar"; }

 protected:
  virtual void OnAnimationCompleted();
  virtual void OnFillingCompleted();
  void OnDestroy() override;

 private:
  bool HasBar() const;
  float BarValue() const;
  void SetBarValue(float v);
  float BarMax() const;
  Platform::SceneObject* FillObject() const;
  Platform::Tween BarTween(float to, float duration);
  void KillAll();

  Platform::Tween tweener_;
  Platform::Sequence sequence_;
  float currentValue_ = 0;
  int currentNumberValue_ = 0;
};

class FittedProgressBar : public ProgressBar {
 public:
  int maxFontSize = 40;
  int maxLength = 5;
  int fontStep = 2;
  void SetText(const std::string& text) override;
  std::string ClassName() const override { return "FittedProgressBar"; }
};

// A layout marker holding one rectangle (the neighbours of a chained bar).
class NeighborBounds : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::RectTransform> rect;
  std::string ClassName() const override { return "NeighborBounds"; }
};

class ChainedProgressBar : public ProgressBar {
 public:
  Platform::Handle<Platform::Camera> camera;
  Platform::Handle<NeighborBounds> prev, next;
  Platform::Handle<ChainedProgressBar> PreviousProgressBar, NextProgressBar;
  // Stretches the bar over the gap between prev's right edge and next's left edge.
  void Prepare();
  std::string ClassName() const override { return "ChainedProgressBar"; }
};

class TitledSlider : public Corvanta::Core::Structure::BaseComponent {
 public:
  std::string Title;
  Platform::Handle<Platform::Slider> slider_;
  Platform::Handle<Platform::TextLabel> text_;
  int minValue = 0, maxValue = 10, defaultValue = 0;
  void OnChanged();
  int GetValue() const;
  std::string ClassName() const override { return "TitledSlider"; }

 protected:
  void Start() override;

 private:
  Platform::HandlerId changed_ = 0;
};

}  // namespace Tillbrook::Game
