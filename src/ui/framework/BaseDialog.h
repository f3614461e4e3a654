#pragma once
// The base of every popup view. The dialogs manager clones the view's template, gives it its data and
// calls Show when its turn comes; the view wires its buttons, plays its appear animation (its own
// "Appear" clip, or its parts one after another by their delays), turns every button click into an
// action string for its mediator, closes on request, plays its disappear animation, and reports
// through its events: appear completed, job completed (closed: the manager hides it), disappear
// completed (the manager destroys it). A closed dialog ignores every further action.
//
// Nothing to wait for: a dialog whose appear or disappear has nothing that animates (no own clip, no
// active part that waits) completes that step at once, so that a view with no animated parts can
// never hold the dialog queue or a loader that waits for it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/ui/RectTransform.h"
#include "resources/PoolList.h"
#include "ui/framework/IBaseDialogData.h"
#include "ui/views/EventableAnimation.h"
#include "ui/views/WaitForEventOfAnimation.h"

namespace Tillbrook::Game {

class DialogButton;
class PartOfDialog;

class BaseDialog : public EventableAnimation, public Corvanta::Core::ResourceManagement::IPoolableView<BaseDialog> {
 public:
  static constexpr float kDefaultIgnoreCloseByShadowTimeGap = 0.5f;
  // Every view class names itself (template names and analytics use it): kClassName for the type,
  // ClassName() for the instance.
  static constexpr const char* kClassName = "BaseDialog";

  BaseDialog();
  ~BaseDialog() override;

  // How long after opening a backdrop tap is ignored, in seconds; set per template.
  float ignoreCloseByShadowTimeGap_ = kDefaultIgnoreCloseByShadowTimeGap;

  Platform::Event<BaseDialog*> onAppearAnimationCompleted;
  Platform::Event<BaseDialog*> onDisappearAnimationCompleted;
  Platform::Event<> onShowAfterForced;
  Platform::Event<const std::string&> onDialogAction;
  Platform::Event<BaseDialog*> onJobCompleted;
  // Raised once when the view is released (Destroy), before its events are cleared; owners that wait
  // for the dialog to be gone (presenters, loaders) listen here, since a scene switch clears dialogs
  // without closing them.
  Platform::Event<> onDestroyed;
  // Raised once, when the view is first shown on screen. A dialog that waited behind others and was
  // cleared with its screen before its turn never raises it: what counts a dialog as opened or seen
  // listens here, not at the request.
  Platform::Event<BaseDialog*> onFirstShown;

  // Views are never pooled.
  void SetPool(std::shared_ptr<Corvanta::Core::ResourceManagement::PoolList<BaseDialog>>) override {}
  void RemoveToPool() override {}

  virtual bool HideOnForcedDialogShow() const { return true; }
  // A dialog that answers true makes the manager raise OnSetUiVisible(false) while it is current.
  virtual bool HideUiUnderDialog() const { return false; }
  // The dialog is shown over the snapshot backdrop.
  virtual bool SupportDialogShadow() const { return true; }
  virtual bool canBeClosedByShadowTap() const { return true; }
  // canBeClosedByShadowTap and open strictly longer than the time gap.
  bool CanBeClosedByShadowTap() const;
  std::string assetType() const override { return "Dialog"; }

  bool IsAlreadyShown() const { return isAlreadyShown_; }
  bool IsAppearing() const { return isAppearing_; }
  bool IsWaitingAnimation() const { return isWaitingAnimation_; }
  int64_t TimeOpened() const { return timeOpened_; }
  bool IsClosed() const { return isClosed_; }
  bool IsStarted() const { return started_; }
  bool AutoClosed() const { return autoClosed_; }

  // Opens the dialog; the typed base supplies the data's IsFirstShow.
  virtual void Show() override {}
  // Plays the disappear animation; onDisappearAnimationCompleted when done.
  void Hide() override;
  // Marks the dialog closed and reports that its job is done.
  virtual void Close();
  // Raises "CLOSE", as the close button would (ignored before the first show).
  void RequestToClose(bool autoClosed);
  void ButtonClicked(const std::string& action);
  void InvokeAction(const std::string& action);
  // A backdrop tap passed on by the manager; hideOnAppear runs after the appear when the dialog is
  // still appearing.
  void OnShadowClicked(std::function<void(BaseDialog*)> hideOnAppear);
  void ShowAfterForced();
  // A wait condition for a routine: holds until onAppearAnimationCompleted is next raised.
  //   auto reappeared = dialog->WaitForReappear();
  //   co_await Platform::Until{reappeared};
  std::function<bool()> WaitForReappear();
  // Runs `then` when the view is first shown: at once when it has been already. Returns the handler
  // (0 when it ran at once), for callers that may go before the dialog does.
  Platform::HandlerId WhenFirstShown(std::function<void()> then);
  void ReleaseButtons();
  void CollectParts();
  void RecollectParts();
  void AppearAnimationOnCompleted();
  virtual void DisappearAnimationOnCompleted();
  virtual void OnHide() {}
  void Destroy() override;

  const std::vector<Platform::Handle<DialogButton>>& buttons() const { return buttons_; }
  const std::vector<Platform::Handle<PartOfDialog>>& partsOfDialog() const { return partsOfDialog_; }

  std::string ClassName() const override { return "BaseDialog"; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  // The show steps of every dialog, with the data's IsFirstShow.
  void ShowWith(bool isFirstShow);
  void SetWaitingAnimation(bool waiting) { isWaitingAnimation_ = waiting; }

 private:
  Platform::Routine ShowParts();
  Platform::Routine DelayedPartShow(Platform::Handle<PartOfDialog> part, float delay);
  void ShowPart(PartOfDialog& part);
  void ForceHide();
  void StopPartRoutines();
  void NewGate(bool appear);
  void DropGate();
  bool IsPartEligible(const PartOfDialog& part) const;
  bool PlayOwnClip(const std::string& clip, bool appear);

  bool isAlreadyShown_ = false;
  bool isAppearing_ = false;
  bool isWaitingAnimation_ = false;
  int64_t timeOpened_ = 0;
  bool isClosed_ = false;
  bool autoClosed_ = false;
  bool started_ = false;
  bool released_ = false;
  bool disappearReported_ = false;
  std::unique_ptr<WaitForEventOfAnimation> waitForEvent_;
  std::vector<std::unique_ptr<WaitForEventOfAnimation>> retiredGates_;
  Platform::HandlerId gateHandler_ = 0;
  size_t gateAdded_ = 0;
  std::vector<Platform::RoutineHandle> routines_;
  std::vector<Platform::Handle<DialogButton>> buttons_;
  std::vector<Platform::HandlerId> buttonHandlers_;
  std::vector<Platform::Handle<PartOfDialog>> partsOfDialog_;
  Platform::HandlerId hideOnAppearHandler_ = 0;
};

// A dialog that shows a data record.
template <IBaseDialogData TData>
class TypedBaseDialog : public BaseDialog {
 public:
  using DataType = TData;

  void SetData(TData data) {
    data_ = std::move(data);
    OnSetData();
  }
  const TData& data() const { return data_; }
  void Show() override { ShowWith(static_cast<bool>(data_.IsFirstShow)); }

 protected:
  virtual void OnSetData() {}
  TData data_{};
};

// A dialog that resizes its rectangle to its content after the frame in which it was shown.
template <IBaseDialogData TData>
class ElasticDialog : public TypedBaseDialog<TData> {
 public:
  void Show() override {
    TypedBaseDialog<TData>::Show();
    routine.Stop();
    routine = this->StartRoutine(Resize(), "ElasticDialog.Resize");
  }
  void Destroy() override {
    routine.Stop();
    TypedBaseDialog<TData>::Destroy();
  }
  virtual Platform::Vector2 GetSize() const { return {0, 0}; }

 protected:
  Platform::RoutineHandle routine;

 private:
  Platform::Routine Resize() {
    co_await Platform::EndOfFrame{};
    ApplySize(GetSize());
  }
  void ApplySize(Platform::Vector2 size) {
    if (auto* rect = this->template GetComponent<Platform::RectTransform>()) rect->SetSizeDelta(size);
  }
};

}  // namespace Tillbrook::Game
