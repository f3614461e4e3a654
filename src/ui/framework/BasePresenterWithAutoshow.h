#pragma once
// The base of nearly every start-of-screen presenter: it shows at most once in its life, and only
// when its owner allows it to show by itself and it has something to show.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Routine.h"
#include "ui/framework/IStartViewPresenter.h"

namespace Tillbrook::Game {

class IBaseDialogMediator;

class BasePresenterWithAutoshow : public IPresenterWithAutoshow {
 public:
  ~BasePresenterWithAutoshow() override { *alive_ = false; }

  // NeedToAutoshow, RequestToShow, Show and Destroy are the derived presenter's.
  bool NeedsToShowView() final;
  // A derived presenter that overrides Complete does its own work first and then calls this one.
  void Complete() override;
  void WaitComplete(std::function<void(IStartViewPresenter*)> callback) final { callToComplete_ = std::move(callback); }
  void RemoveEventListeners() override { callToComplete_ = nullptr; }
  bool WasShown() const final { return wasShown_; }
  bool CanAutoshow() const final { return canAutoshow_; }
  void SetCanAutoshow(bool value) final { canAutoshow_ = value; }
  std::string ClassName() const override { return "Tillbrook.Game.BasePresenterWithAutoshow"; }

 protected:
  // A badge tap may show a presenter again after it has completed once.
  void ForgetShown() { wasShown_ = false; }
  // Shows a mediator's dialog queued and completes the presenter once the player has closed it.
  // A dialog that could not be made (its template is missing) leaves nothing to wait for, so the
  // presenter completes at once instead of holding the queue. Returns whether a dialog was shown.
  bool ShowDialogAndCompleteOnClose(const std::shared_ptr<IBaseDialogMediator>& mediator, bool forced = false);

 private:
  bool wasShown_ = false;
  bool canAutoshow_ = false;
  // Read by callbacks that may outlive the presenter (a dialog's events).
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::function<void(IStartViewPresenter*)> callToComplete_;
  // The dialog's mediator answers its buttons: it lives as long as the presenter (shown once), or a
  // mediator made for the show alone would leave a dialog that no button closes.
  std::shared_ptr<IBaseDialogMediator> shownMediator_;
};

// A presenter that only waits: a pause in the queue, or a pause with a side effect (locking the HUD,
// a placeholder in the order of event popups).
class EmptyPresenter : public BasePresenterWithAutoshow {
 public:
  explicit EmptyPresenter(float seconds);
  ~EmptyPresenter() override;

  void SetShowAction(std::function<void()> onShow) { onShow_ = std::move(onShow); }

  bool NeedToAutoshow() override { return !WasShown(); }
  void RequestToShow(std::function<void()>) override {}
  void Show() override;
  void Destroy() override;
  std::string ClassName() const override { return "Tillbrook.Game.EmptyPresenter"; }

 private:
  Platform::Routine Wait();
  std::function<void()> onShow_;
  float seconds_;
  Platform::RoutineHandle routine_;
  std::unique_ptr<Platform::RoutineHost> host_;
};

}  // namespace Tillbrook::Game
