#pragma once
// Hiding of the HUD while dialogs are shown: each hideable HUD part is a UIHideComponent; the HUD's
// UIHideManager holds them and, per dialog name, the parts that stay while that dialog is shown. When
// the last dialog has gone every part comes back. While the HUD is hidden its input is locked through
// the active screen's LockUI.
//
// A HUD with no parts counts as shown as soon as it is asked to show (its input is unlocked then),
// instead of staying locked for ever.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseComponent.h"
#include "platform/engine/Routine.h"
#include "ui/views/EventableAnimation.h"

namespace Tillbrook::Game {

class UIHideComponent : public EventableAnimation {
 public:
  static constexpr const char* kShow = "Show";
  static constexpr const char* kHide = "Hide";
  static constexpr const char* kDefaultHiddenState = "DefaultHiddenState";
  static constexpr const char* kStay = "Stay";
  static constexpr const char* kShowAsStayed = "ShowAsStayed";
  static constexpr const char* kResume = "Resume";

  bool IsShown() const { return isShown_; }
  bool IsStaying() const { return isStaying_; }
  bool IsStarted() const { return started_; }

  void Show() override;
  void Hide() override;
  virtual Platform::Routine AsyncShow(std::function<void()> callback);
  virtual void OnShown() {}
  virtual void Stay();
  virtual void ShowAsStayed();
  void HideByDefault();
  void ResetState(bool shown);

  std::string ClassName() const override { return "UIHideComponent"; }

 protected:
  void Awake() override;

 private:
  bool isShown_ = false;
  bool isStaying_ = false;
  bool started_ = false;
};

// The coin counter's part: when coins arrive while the HUD is hidden it shows itself, counts, and
// hides again only when its count is over.
class CoinsCounterHideComponent : public UIHideComponent {
 public:
  bool Animating() const { return animating_; }
  void SetAnimating(bool value);
  void RequestHidingAfterActiveAnimation() { hideRequest_ = true; }
  bool HideRequested() const { return hideRequest_; }

  void Hide() override;
  void Stay() override;
  void ShowAsStayed() override;
  void OnShown() override;

  std::string ClassName() const override { return "CoinsCounterHideComponent"; }

 private:
  bool animating_ = false;
  bool hideRequest_ = false;
};

// The parts that stay while the dialog of a name is shown.
class DialogUIHideIgnoreInfo {
 public:
  DialogUIHideIgnoreInfo() = default;
  DialogUIHideIgnoreInfo(std::string dialogName, std::vector<UIHideComponent*> parts);

  const std::string& DialogName() const { return dialogName_; }
  void AddComponent(UIHideComponent* component);
  // The record's parts that exist, in order, when the name matches exactly; else none.
  std::vector<UIHideComponent*> GetIgnoreComponents(const std::string& dialogName) const;

 private:
  std::string dialogName_;
  std::vector<Platform::Handle<UIHideComponent>> ignoreHideComponents_;
};

class UIHideManager : public Corvanta::Core::Structure::BaseComponent, public IDestroyable {
 public:
  static constexpr const char* STAY = "Stay";
  static constexpr const char* SHOW_AS_STAYED = "ShowAsStayed";
  static constexpr const char* RESUME = "Resume";

  UIHideManager();
  ~UIHideManager() override;

  bool IsShown = false;
  bool IsShowing = false;
  bool IsEnable = true;

  void Hide(const std::string& dialogName);
  // The name is not used: every part comes back.
  void Show(const std::string& dialogName);
  void ForceHideUI(const std::string& dialogName);
  void HideByDefault();
  void AddComponentsToHide(const std::vector<UIHideComponent*>& components);
  void RemoveComponentsToHide(const std::vector<UIHideComponent*>& components);
  void AddIgnoredComponentToTarget(const std::string& key, UIHideComponent* component);
  void AddIgnoreInfo(DialogUIHideIgnoreInfo info) { ignoreUIList_.push_back(std::move(info)); }
  void Destroy() override;

  // Who locks the HUD's input while it is hidden: the active screen's LockUI by default.
  void SetLockHandler(std::function<void(bool)> lock) { lockHandler_ = std::move(lock); }
  // Raised when the HUD has fully come back.
  Platform::Event<> onShown;

  int awaitingAnimations() const { return awaitingAnimations_; }
  size_t ComponentCount() const { return components_.size(); }

  std::string ClassName() const override { return "UIHideManager"; }

 private:
  std::vector<UIHideComponent*> KeptFor(const std::string& dialogName) const;
  void StopAllRoutines();
  void CountAnimation();
  void OnUIShown();
  void LockUI(bool isLock);

  std::vector<Platform::Handle<UIHideComponent>> components_;
  std::vector<DialogUIHideIgnoreInfo> ignoreUIList_;
  int awaitingAnimations_ = 0;
  std::vector<Platform::RoutineHandle> routines_;
  std::unique_ptr<Platform::RoutineHost> host_;
  std::function<void(bool)> lockHandler_;
};

}  // namespace Tillbrook::Game
