#pragma once
// Tips: small views laid over a screen to teach one thing: a dimmed screen with a lit hole over a
// target (the light pointer) and a hint bubble with text. A tip animation places the tip at its
// target, waits until it has appeared, waits for the player's touch, hides it, reports back and
// completes. Tip templates come from the asset type "Tutorial" through the tip factory.
//
// Template contract: the tip's "Appear" clip raises PREPARING_COMPLETED when the spotlight should
// open and ANIMATION_COMPLETED at its end; "Disappear" raises ANIMATION_COMPLETED at its end. A
// missing clip completes at once (the evented views' rule), so no tip can hold its queue.
#include <functional>
#include <memory>
#include <string>

#include "data/Knowledge.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "resources/BaseFactory.h"
#include "resources/ObjectTemplate.h"
#include "ui/views/BaseAnimation.h"
#include "ui/views/EventableAnimation.h"

namespace Platform {
class Button;
class RectTransform;
}  // namespace Platform

namespace Tillbrook::Game {

// What the tip animations tell when the player has reacted to a tip.
class ILearningManager {
 public:
  virtual ~ILearningManager() = default;
  virtual void DetectTouchScreen() = 0;
};

// The spotlight: a hole (Target) and four shades around it that cover the rest of the pointer's
// area and take the touches that fall on them.
class LightPointer : public Platform::Component {
 public:
  Platform::Vector2 endSize{320, 200};
  Platform::Handle<Platform::RectTransform> LeftTop, LeftBottom, RightTop, RightBottom, Target;
  // Sizes the four shades around the hole (the hole's centre and size in the pointer's area).
  void UpdateHeight();
  void Show();
  // A touch on a shade.
  Platform::Event<> onShadeTouched;
  std::string ClassName() const override { return "LightPointer"; }
};

class Tip : public EventableAnimation {
 public:
  std::string assetType() const override { return "Tutorial"; }
  void Show() override;
  void Hide() override;
  // Whether a disappear clip was played.
  bool TryHide();
  std::string ClassName() const override { return "Tip"; }
};

class TipWithLightPointer : public Tip {
 public:
  Platform::Handle<LightPointer> lightPointer;
  void Show() override;
  std::string ClassName() const override { return "TipWithLightPointer"; }
};

class TipWithHint : public TipWithLightPointer {
 public:
  Platform::Handle<Platform::SceneObject> hint;
  std::string ClassName() const override { return "TipWithHint"; }
};

// The factory of tip templates (asset type "Tutorial"): templates by name, made under a container.
class TutorialFactory : public Corvanta::Core::ResourceManagement::MapFactory<Corvanta::Core::ResourceManagement::ObjectTemplate> {
 public:
  static constexpr const char* BundleName = "Tutorial";
  static constexpr const char* TipOfRadevoPlayButtonWithDoderi = "DoderiTipOfRadevoPlayButton";
  static constexpr const char* TipOfRadevoBetButton = "TipOfRadevoBetButton";
  std::string AssetType() const override { return "Tutorial"; }
  bool DontDestroyPackage() const override { return true; }
  // The tip view made from the template under the container, or none for an unknown name (logged).
  TipWithHint* CreateTip(const std::string& name, Platform::SceneObject* container) const;
  bool DestroyTip(Tip* tip) const;
};

// A hint at a target: shown over it; the player's touch (on the shade or on the target button)
// tells the learning manager, hides the tip and calls the data's callback with its knowledge.
class ShowRadevoLearningTipWithTargetAnimation : public BaseAnimation {
 public:
  struct Data {
    std::function<void(Knowledge)> callback;
    Knowledge tipByKnowledge = Knowledge::NONE;
  };
  ShowRadevoLearningTipWithTargetAnimation(Platform::Handle<TipWithHint> tip, Platform::Handle<Platform::SceneObject> target,
                                           Data data, ILearningManager* learningManager);
  ~ShowRadevoLearningTipWithTargetAnimation() override;
  std::string_view ClassName() const override { return "ShowRadevoLearningTipWithTargetAnimation"; }
  void OnInitialStart() override;
  void OnTouch();
  bool appeared() const { return appeared_; }

 protected:
  void DoDestroy() override;

 private:
  void PrepareTip();
  void AddListeners();
  void RemoveListeners();
  void Hide();
  Platform::Handle<TipWithHint> tip_;
  Platform::Handle<Platform::SceneObject> target_;
  Data data_;
  ILearningManager* learningManager_;
  bool appeared_ = false, hiding_ = false;
  Platform::HandlerId label_ = 0, shade_ = 0, click_ = 0;
};

namespace TipTemplates {
void Register();
}

}  // namespace Tillbrook::Game
