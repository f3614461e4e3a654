/*
 * Decides when an event's dialogs appear and what happens when they close. Each presenter asks the
 * manager whether its flow is due, makes its dialog through the mediator maker and completes when
 * that dialog closes. Badge taps lead to the general and progress presenters, while a stopped run
 * can bring up the ending. Managers are looked up on each use, and the queries answer false or 0
 * without one. Subscriptions capture the presenter itself, so Destroy releases them and the
 * destructors call it.
 */
#include "liveops/presenters/EventPresenters.h"

#include "liveops/BaseCalendarEventManager.h"
#include "liveops/LiveopsEventManager.h"
#include "platform/engine/Log.h"
#include "ui/components/Badges.h"
#include "ui/framework/IBaseDialogMediator.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kEventPresentersArea = "EventPresenters:";

// The event's dialog for this flow; without one the presenter completes at once (logged).
std::shared_ptr<IBaseDialogMediator> MediatorOf(const EventMediatorMaker& mediator, const std::string& presenter) {
  // The maker itself may be empty, as it is for BadgeTipStartingPresenter, which passes nullptr;
  // calling an empty one would throw.
  auto m = mediator ? mediator() : nullptr;
  if (!m) Platform::Log::Warning(kEventPresentersArea, presenter + ": its event supplies no dialog; completed at once");
  return m;
}
}  // namespace

// --- BaseEventPresenter ---

BaseEventPresenter::BaseEventPresenter(std::shared_ptr<LiveopsEventManager> manager, BaseBadgeContainer* badgeContainer,
                                       EventMediatorMaker mediator)
    : manager_(manager), mediator_(std::move(mediator)) {
  if (manager) stopped_ = manager->OnEventWasStopped.Subscribe([this](const std::string& id) { OnEventWasStopped(id); });
  if (badgeContainer)
    badgeClick_ = badgeContainer->OnBadgeClick.Subscribe([this](const std::string& name) { OnBadgeClick(name); });
}

// The call is qualified because a derived override can no longer run at this point; it drops the
// subscriptions that capture this.
BaseEventPresenter::~BaseEventPresenter() { BaseEventPresenter::Destroy(); }

bool BaseEventPresenter::NeedToAutoshow() {
  const auto manager = Manager();
  return manager && manager->NeedToShowDialog();
}

void BaseEventPresenter::RemoveEventListeners() {
  BasePresenterWithAutoshow::RemoveEventListeners();
  callToShow_ = nullptr;
}

void BaseEventPresenter::Show() {
  // The dialog step: completes the presenter when the dialog has disappeared, or at once without one.
  ShowDialogAndCompleteOnClose(MediatorOf(mediator_, ClassName()));
}

// Forgetting the earlier show first lets a tap open the dialog again after it has already been
// shown.
void BaseEventPresenter::OnBadgeClick(const std::string&) {
  ForgetShown();
  Show();
}

// Reacts to one stop only: the subscription is dropped on the first.
void BaseEventPresenter::OnEventWasStopped(const std::string&) { stopped_.Reset(); }

void BaseEventPresenter::Destroy() {
  stopped_.Reset();
  badgeClick_.Reset();
}

// --- BasicEventPresenter ---

BasicEventPresenter::BasicEventPresenter(std::shared_ptr<BaseCalendarEventManager> manager, BaseBadgeContainer* badgeContainer,
                                         EventMediatorMaker mediator)
    : badgeContainer_(Platform::SceneObject::HandleOf(badgeContainer)), manager_(manager), mediator_(std::move(mediator)) {}

bool BasicEventPresenter::IsSendingToOtherScene() const {
  const auto m = Manager();
  return m && m->IsSendingToOtherScene();
}

bool BasicEventPresenter::IsPrimaryEvent() const {
  const auto m = Manager();
  return m && m->IsPrimaryEvent();
}

// The manager's timer is scaled by 1000, so 90 gives 90,000. TimePassedSinceSeen and EventDuration
// return their values unscaled.
int64_t BasicEventPresenter::TimeUntilEventEnd() const {
  const auto m = Manager();
  return m ? m->GetCurrentMetaGameEventTimer() * 1000 : 0;
}

// A result of 0 can mean either seen just now or no record to tell from. A stored timestamp of 0
// gives the whole of Now().
int64_t BasicEventPresenter::TimePassedSinceSeen() const {
  const auto m = Manager();
  const BaseEventDataItem* record = m ? m->EventRecord() : nullptr;
  return m && record ? m->Now() - record->lastSeenDialogTimestamp : 0;
}

int64_t BasicEventPresenter::EventDuration() const {
  const auto m = Manager();
  return m ? m->GetEventDuration() : 0;
}

void BasicEventPresenter::Show() { ShowDialogAndCompleteOnClose(MediatorOf(mediator_, ClassName())); }

// --- the three flows ---

BaseEventStartingPresenter::BaseEventStartingPresenter(std::shared_ptr<BaseCalendarEventManager> manager,
                                                       BaseBadgeContainer* badgeContainer, EventMediatorMaker mediator,
                                                       std::shared_ptr<BaseEventProgressPresenter> progress)
    : BasicEventPresenter(std::move(manager), badgeContainer, std::move(mediator)), progress_(std::move(progress)) {}

bool BaseEventStartingPresenter::NeedToAutoshow() {
  const auto m = Manager();
  return m && m->NeedToShowStartingFlow();
}

BaseEventProgressPresenter::BaseEventProgressPresenter(std::shared_ptr<BaseCalendarEventManager> manager,
                                                       BaseBadgeContainer* badgeContainer, EventMediatorMaker mediator)
    : BasicEventPresenter(std::move(manager), badgeContainer, std::move(mediator)) {
  if (badgeContainer)
    badgeClick_ = badgeContainer->OnBadgeClick.Subscribe([this](const std::string& name) { OnBadgeClick(name); });
}

BaseEventProgressPresenter::~BaseEventProgressPresenter() { BaseEventProgressPresenter::Destroy(); }

bool BaseEventProgressPresenter::NeedToAutoshow() {
  const auto m = Manager();
  if (!m) return false;
  // A forced show still needs the manager's consent. Unlike CanShowForceProgressFlow below, this
  // test does not look at whether the starting flow is due.
  return m->NeedToShowProgressFlow() || (forceShow_ && m->CanShowForceProgressFlow());
}

// The starting flow goes first: while it is due, progress may not be forced.
bool BaseEventProgressPresenter::CanShowForceProgressFlow() const {
  const auto m = Manager();
  return m && m->CanShowForceProgressFlow() && !m->NeedToShowStartingFlow();
}

void BaseEventProgressPresenter::OnBadgeClick(const std::string&) {
  // Further taps are ignored until Complete clears the flag, so quick taps do not open the dialog
  // twice.
  if (isBadgeClicked_) return;
  ForgetShown();
  // Must be set before Show: without a dialog the presenter completes inside that call, and
  // setting the flag afterwards would block every later tap.
  isBadgeClicked_ = true;
  Show();
}

void BaseEventProgressPresenter::Complete() {
  if (BaseBadgeContainer* badge = BadgeContainer()) badge->TryUpdateSign();
  // The callback is moved to a local and the member cleared before the call, so it runs once. It
  // can then safely reset the member while running, as BadgeTipStartingPresenter::Complete does,
  // or set a new callback that is kept for the next completion.
  if (auto callback = std::move(onComplete_)) {
    onComplete_ = nullptr;
    callback();
  }
  isBadgeClicked_ = false;
  BasePresenterWithAutoshow::Complete();
  // A forced show is used up by one completion.
  forceShow_ = false;
}

void BaseEventProgressPresenter::Destroy() {
  badgeClick_.Reset();
  onComplete_ = nullptr;
}

// The manager is copied into the base rather than moved, because the body still needs it to
// subscribe.
BaseEventEndingPresenter::BaseEventEndingPresenter(std::shared_ptr<BaseCalendarEventManager> manager,
                                                   BaseBadgeContainer* badgeContainer, EventMediatorMaker mediator)
    : BasicEventPresenter(manager, badgeContainer, std::move(mediator)) {
  if (manager) stopped_ = manager->OnEventWasStopped.Subscribe([this](const std::string& id) { OnEventWasStopped(id); });
}

BaseEventEndingPresenter::~BaseEventEndingPresenter() { BaseEventEndingPresenter::Destroy(); }

bool BaseEventEndingPresenter::NeedToAutoshow() {
  const auto m = Manager();
  return m && m->NeedToShowEndingFlow();
}

// Shows the ending as soon as the run stops, if it is due and has not been shown. Autoshow is
// allowed even when nothing is shown here, and the subscription is dropped first, so a later stop
// does not come back to this method.
void BaseEventEndingPresenter::OnEventWasStopped(const std::string&) {
  stopped_.Reset();
  SetCanAutoshow(true);
  if (NeedToAutoshow() && !WasShown()) Show();
}

void BaseEventEndingPresenter::Destroy() { stopped_.Reset(); }

}  // namespace Tillbrook::Game
