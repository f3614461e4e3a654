#pragma once
// The presenters of the live-ops events' popups: each takes part in the start-of-screen queue
// (ui/framework/StartViewManager.h) and opens its event's dialog when the player taps the event's
// badge. BaseEventPresenter serves the events built directly on the manager base; the calendar
// events (liveops/BaseCalendarEventManager.h) have three flows, each its own presenter: starting,
// progress and ending. A presenter asks its manager whether its flow is due and shows the dialog the
// event supplies (GetMediator); the dialog's mediator records the time the player saw it.
//
// An event that supplies no dialog, or whose dialog cannot be made, completes its presenter at once:
// the queue behind it never waits for a dialog that will not come.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "ui/components/Badges.h"
#include "ui/framework/BasePresenterWithAutoshow.h"

namespace Tillbrook::Game {

class BaseCalendarEventManager;
class IBaseDialogMediator;
class LiveopsEventManager;

// The dialog an event's presenter shows (none: the event has no dialog for this flow).
using EventMediatorMaker = std::function<std::shared_ptr<IBaseDialogMediator>()>;

class BaseEventPresenter : public BasePresenterWithAutoshow {
 public:
  BaseEventPresenter(std::shared_ptr<LiveopsEventManager> manager, BaseBadgeContainer* badgeContainer,
                     EventMediatorMaker mediator);
  ~BaseEventPresenter() override;

  // The manager's NeedToShowDialog.
  bool NeedToAutoshow() override;
  void RequestToShow(std::function<void()> callback) override { callToShow_ = std::move(callback); }
  void RemoveEventListeners() override;
  void Show() override;
  // A badge tap opens the dialog again, also after the presenter has completed once.
  virtual void OnBadgeClick(const std::string& eventName);
  virtual void OnEventWasStopped(const std::string& eventId);
  void Destroy() override;
  std::string ClassName() const override { return "Tillbrook.Game.BaseEventPresenter"; }

 protected:
  std::shared_ptr<LiveopsEventManager> Manager() const { return manager_.lock(); }

 private:
  std::weak_ptr<LiveopsEventManager> manager_;
  EventMediatorMaker mediator_;
  std::function<void()> callToShow_;
  Platform::Subscription stopped_, badgeClick_;
  bool reshowing_ = false;
};

// The flows of a calendar event: what they share (the keys the order of event popups sorts by).
class BasicEventPresenter : public BasePresenterWithAutoshow {
 public:
  BasicEventPresenter(std::shared_ptr<BaseCalendarEventManager> manager, BaseBadgeContainer* badgeContainer,
                      EventMediatorMaker mediator);

  // The manager's flags (both false unless the event says otherwise).
  bool IsSendingToOtherScene() const;
  bool IsPrimaryEvent() const;
  // The run's time left in ms (0 when it does not run). The read is pure: it never stops the event.
  int64_t TimeUntilEventEnd() const;
  // Since the player last saw the event's dialog, in ms.
  int64_t TimePassedSinceSeen() const;
  // The event's run length in ms.
  int64_t EventDuration() const;

  void RequestToShow(std::function<void()>) override {}
  void Show() override;
  virtual void OnSceneChangedByAction() {}
  void Destroy() override {}

 protected:
  std::shared_ptr<BaseCalendarEventManager> Manager() const { return manager_.lock(); }
  BaseBadgeContainer* BadgeContainer() const { return badgeContainer_.get(); }
  Platform::Handle<BaseBadgeContainer> badgeContainer_;

 private:
  std::weak_ptr<BaseCalendarEventManager> manager_;
  EventMediatorMaker mediator_;
};

class BaseEventProgressPresenter;

class BaseEventStartingPresenter : public BasicEventPresenter {
 public:
  BaseEventStartingPresenter(std::shared_ptr<BaseCalendarEventManager> manager, BaseBadgeContainer* badgeContainer,
                             EventMediatorMaker mediator, std::shared_ptr<BaseEventProgressPresenter> progress = nullptr);
  // The manager's NeedToShowStartingFlow.
  bool NeedToAutoshow() override;
  const std::shared_ptr<BaseEventProgressPresenter>& ProgressPresenter() const { return progress_; }
  std::string ClassName() const override { return "Tillbrook.Game.BaseEventStartingPresenter"; }

 private:
  std::shared_ptr<BaseEventProgressPresenter> progress_;
};

class BaseEventProgressPresenter : public BasicEventPresenter {
 public:
  BaseEventProgressPresenter(std::shared_ptr<BaseCalendarEventManager> manager, BaseBadgeContainer* badgeContainer,
                             EventMediatorMaker mediator);
  ~BaseEventProgressPresenter() override;

  // The event's progress flow is due, or the order forced this presenter and the event can show it.
  bool NeedToAutoshow() override;
  // The event runs with time left and does not need its starting flow.
  bool CanShowForceProgressFlow() const;
  void SetForceShowToTrue() { forceShow_ = true; }
  bool ForceShow() const { return forceShow_; }
  // Run once when the flow next completes.
  void SetOnCompleteCallback(std::function<void()> callback) { onComplete_ = std::move(callback); }
  // Ignored while a tap's dialog is open: two quick taps open one dialog.
  virtual void OnBadgeClick(const std::string& eventName);
  void Complete() override;
  void Destroy() override;
  std::string ClassName() const override { return "Tillbrook.Game.BaseEventProgressPresenter"; }

 private:
  bool forceShow_ = false;
  bool isBadgeClicked_ = false;
  std::function<void()> onComplete_;
  Platform::Subscription badgeClick_;
};

class BaseEventEndingPresenter : public BasicEventPresenter {
 public:
  BaseEventEndingPresenter(std::shared_ptr<BaseCalendarEventManager> manager, BaseBadgeContainer* badgeContainer,
                           EventMediatorMaker mediator);
  ~BaseEventEndingPresenter() override;
  // The manager's NeedToShowEndingFlow.
  bool NeedToAutoshow() override;
  // The event stopped while the screen is open: the ending may show by itself, at once when due.
  virtual void OnEventWasStopped(const std::string& eventId);
  void Destroy() override;
  std::string ClassName() const override { return "Tillbrook.Game.BaseEventEndingPresenter"; }

 private:
  Platform::Subscription stopped_;
};

}  // namespace Tillbrook::Game
