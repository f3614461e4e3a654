#pragma once
// A number that counts on reward and win screens. The shown number follows a percentage `progress`
// (0..100) that the counter's clip drives, so the timing and easing of the count are authored in
// the clip while the code turns the percentage into a number. A counter without a clip of its own
// drives the percentage linearly over countSeconds of game time. Variants show coins behind an
// inline coin icon, keep an icon in place beside a growing number, count a badge from an old value
// to a new one, or count taps.
#include <string>

#include "core/BaseComponent.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class ClipPlayer;
class TextLabel;
class RectTransform;
class LayoutGroup;
class Button;
}  // namespace Platform

namespace Tillbrook::Game {

// Names the coin icon of a screen: the object that coins fly to and from is found by this marker.
class CoinIcon : public Platform::Component {
 public:
  std::string ClassName() const override { return "CoinIcon"; }
};

class AnimatedCounter : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::TextLabel> label;    // rich text
  Platform::Handle<Platform::TextLabel> labelUI;  // plain
  Platform::Event<> OnStart;
  Platform::Event<> OnComplete;
  bool skipAnimation = false;
  int progress = 0;
  Platform::Handle<Platform::RectTransform> rectTransform;
  // The pop-up label beside the counter.
  Platform::Handle<Platform::TextLabel> floatingLabel;
  bool updatableByAds = false;
  Platform::Handle<Platform::SceneObject> iconTransform;
  // The length of the count of a counter without a clip of its own.
  float countSeconds = 1.0f;

  virtual int from() const { return fromValue_; }
  virtual void SetFrom(int value);
  virtual int to() const { return toValue_; }
  virtual void SetTo(int value);

  void EnableAnimation(bool enable);
  bool AnimationEnabled() const { return animationEnabled_; }
  void Drop();
  void SetMaxValue();
  void SetFloatingLabel(const std::string& text);
  void ShowFloatingLabel();
  void SetStartFromMinValue(bool fromMin) { isFromMinValue_ = fromMin; }
  Platform::ClipPlayer* GetAnimation();
  void PlayAnimation(const std::string& clipName);
  void Destroy() { started_ = false; }
  void Clear();
  bool started() const { return started_; }
  bool finished() const { return finished_; }

  // The number shown for the present progress.
  virtual std::string ValueText() const;
  std::string ClassName() const override { return "AnimatedCounter"; }

 protected:
  void Update() override;
  virtual void UpdateText();
  void WriteText(const std::string& text);
  void ResetCount();

  bool finished_ = false, started_ = false;
  int toValue_ = 0, fromValue_ = 0;
  bool isFromMinValue_ = false;
  bool animationEnabled_ = false;
  float ownProgress_ = 0;
};

class CounterCoinsAnimation : public AnimatedCounter {
 public:
  std::string ValueText() const override;
  std::string ClassName() const override { return "CounterCoinsAnimation"; }

 protected:
  void UpdateText() override;
};

class CounterWithFixedIconAnimation : public AnimatedCounter {
 public:
  Platform::Handle<Platform::LayoutGroup> layoutGroup_;
  void SetTo(int value) override;
  std::string ClassName() const override { return "CounterWithFixedIconAnimation"; }

 protected:
  void OnEnable() override;

 private:
  Platform::Routine PlaceIcon();
  Platform::RoutineHandle placing_;
};

class BadgeCounterAnimation : public AnimatedCounter {
 public:
  void SetValue(int v);
  void UpdateValueAnimation(int newValue);
  std::string ValueText() const override;
  std::string ClassName() const override { return "BadgeCounterAnimation"; }

 private:
  int value_ = 0;
};

// Counts taps on its button.
class Counter : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::Button> button;
  Platform::Handle<Platform::TextLabel> label;
  int points() const { return points_; }
  std::string ClassName() const override { return "Counter"; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  int points_ = 0;
  Platform::HandlerId click_ = 0;
};

}  // namespace Tillbrook::Game
