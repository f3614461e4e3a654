/*
 * Turns the battle pass manager's dialogs and hints into steps of the map's popup flow, each
 * reporting completion when its dialog is done with. The presenters hold the manager weakly, and a
 * Show that finds it gone completes at once, so the steps behind it are not held up. Callbacks
 * handed to the manager carry a weak reference to alive_, so a dialog that outlives its presenter
 * calls nothing on it. The starting flow leans on the progress flow: it takes that presenter's
 * completion callback and reads its badge tap. A static registration near the end offers the badge
 * flows under the event's name.
 */
#include "events/battlepass/AdventureBoxPresenters.h"

#include <any>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "events/battlepass/AdventureBoxDialog.h"
#include "events/battlepass/AdventureBoxManager.h"
#include "liveops/presenters/LiveopsPresentersOrder.h"
#include "map/EventBadgeFlows.h"
#include "map/MapHUD.h"
#include "ui/framework/DialogFramework.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {
// The base flows take a dialog factory; the flows here open their dialogs through the manager in
// Show instead, so the factory yields none.
std::shared_ptr<IBaseDialogMediator> AdventureBoxPresentersNoDialog() { return nullptr; }
}  // namespace

// --- progress ---

AdventureBoxProgressPresenter::AdventureBoxProgressPresenter(const std::shared_ptr<AdventureBoxManager>& manager,
                                                             BaseBadgeContainer* badge)
    : BaseEventProgressPresenter(manager, badge, AdventureBoxPresentersNoDialog), box_(manager) {}

// The flag goes false before the members and the base are torn down, so a callback arriving during
// the teardown is turned away as well.
AdventureBoxProgressPresenter::~AdventureBoxProgressPresenter() { *alive_ = false; }

void AdventureBoxProgressPresenter::Show() {
  const auto box = box_.lock();
  if (!box) {
    Complete();
    return;
  }
  // The short interval is queued before the dialog is asked for; without an action manager the
  // dialog is asked for straight away.
  if (ActionManager* queue = box->services().actions ? box->services().actions() : nullptr)
    queue->AddAction(std::make_shared<FXAction>(std::any(0.3f), FXAction::TIME_INTERVAL, Priority::MAJOR));
  std::weak_ptr<bool> alive = alive_;
  box->ShowMainDialogAuto(TabType::Missions, [this, alive] {
    if (!alive.expired() && *alive.lock()) Complete();
  });
}

// Missions() is reached only while the manager is available, the same guard the other users of
// this flag keep.
void AdventureBoxProgressPresenter::ClearIntroduceFlag() const {
  if (const auto box = box_.lock(); box && box->IsAvailable()) box->Missions().Model().IsAvailableMissionsToIntroduce = false;
}

// badgeTapped_ falls before the base completes, so anything run from the base's completion already
// sees the tap as answered.
void AdventureBoxProgressPresenter::Complete() {
  badgeTapped_ = false;
  BaseEventProgressPresenter::Complete();
  ClearIntroduceFlag();
}

void AdventureBoxProgressPresenter::Destroy() {
  BaseEventProgressPresenter::Destroy();
  ClearIntroduceFlag();
}

void AdventureBoxProgressPresenter::OnBadgeClick(const std::string& eventName) {
  if (const auto box = box_.lock()) {
    box->HardcodeMissionRefresher();
    box->TrackLearningProgress(Knowledge::ADVENTURE_BOX_SPOTLIGHT_ON_WIDGET);
  }
  // Set before the base handles the tap: if the starting flow's hint closes meanwhile, its
  // callback must find the tap and leave completion to the progress flow.
  badgeTapped_ = true;
  BaseEventProgressPresenter::OnBadgeClick(eventName);
}

// --- starting ---

AdventureBoxStartingPresenter::AdventureBoxStartingPresenter(const std::shared_ptr<AdventureBoxManager>& manager,
                                                             BaseBadgeContainer* badge,
                                                             std::shared_ptr<AdventureBoxProgressPresenter> progress)
    : BaseEventStartingPresenter(manager, badge, AdventureBoxPresentersNoDialog, progress),
      box_(manager),
      progress_(std::move(progress)) {}

AdventureBoxStartingPresenter::~AdventureBoxStartingPresenter() { *alive_ = false; }

void AdventureBoxStartingPresenter::Show() {
  const auto box = box_.lock();
  if (!box || !progress_) {
    Complete();
    return;
  }
  // Reset for each showing, since CompleteOnce lets only the first of the two ends below through.
  completed_ = false;
  box->RefreshWidgetView();
  // Done when the player has opened the battle pass from its badge and it has gone; a hint touched
  // away elsewhere, or one that found no badge to show at, leaves nothing to wait for.
  std::weak_ptr<bool> alive = alive_;
  // Wired before the hint is shown, so the progress flow cannot complete unheard while the hint is
  // up.
  progress_->SetOnCompleteCallback([this, alive] {
    if (!alive.expired() && *alive.lock()) CompleteOnce();
  });
  box->ShowWelcomeDialog([this, alive] {
    if (alive.expired() || !*alive.lock()) return;
    if (!progress_->BadgeTapped()) CompleteOnce();
  });
}

// One showing can reach both ends, the hint closing and the battle pass closing. The first one
// completes the flow and takes the callback off the progress presenter, so later taps on the badge
// do not complete a finished starting flow again.
void AdventureBoxStartingPresenter::CompleteOnce() {
  if (completed_) return;
  completed_ = true;
  progress_->SetOnCompleteCallback(nullptr);
  Complete();
}

// --- ending ---

AdventureBoxEndingPresenter::AdventureBoxEndingPresenter(const std::shared_ptr<AdventureBoxManager>& manager,
                                                         BaseBadgeContainer* badge)
    : BaseEventEndingPresenter(manager, badge, AdventureBoxPresentersNoDialog), box_(manager) {}

AdventureBoxEndingPresenter::~AdventureBoxEndingPresenter() { *alive_ = false; }

void AdventureBoxEndingPresenter::Show() {
  const auto box = box_.lock();
  if (!box) {
    Complete();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  // The claim in the dialog completes the run's stop.
  box->ShowEndEventDialog([this, alive] {
    if (!alive.expired() && *alive.lock()) Complete();
  });
}

// --- the presenter of the screens' own ---

AdventureBoxPresenter::AdventureBoxPresenter(const std::shared_ptr<AdventureBoxManager>& manager, BaseBadgeContainer* badge)
    : BaseEventPresenter(manager, badge,
                         [weak = std::weak_ptr<AdventureBoxManager>(manager)]() -> std::shared_ptr<IBaseDialogMediator> {
                           // The factory holds the manager weakly too, so the presenter does not
                           // keep it alive; with the manager gone there is no mediator.
                           const auto box = weak.lock();
                           return box ? box->GetMediator(TabType::Missions) : nullptr;
                         }),
      box_(manager) {
  if (manager && manager->IsAvailable())
    expired_ = manager->Missions().MissionIsExpired.Subscribe([this] { OnMissionIsExpired(); });
}

AdventureBoxPresenter::~AdventureBoxPresenter() {
  *alive_ = false;
  expired_ = Platform::Subscription();
}

void AdventureBoxPresenter::Show() {
  const auto box = box_.lock();
  if (!box) {
    Complete();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  box->ShowMainDialogAuto(TabType::Missions, [this, alive] {
    if (!alive.expired() && *alive.lock()) Complete();
  });
}

void AdventureBoxPresenter::OnBadgeClick(const std::string& eventName) {
  const auto box = box_.lock();
  // While the badge's hint is due, a tap is dropped before the slots are refreshed or the base
  // sees it.
  if (!box || box->NeedToShowBadgeHint()) return;
  box->HardcodeMissionRefresher();
  BaseEventPresenter::OnBadgeClick(eventName);
}

void AdventureBoxPresenter::Destroy() {
  if (const auto box = box_.lock(); box && box->IsAvailable()) box->Missions().Model().IsAvailableMissionsToIntroduce = false;
  expired_ = Platform::Subscription();
  BaseEventPresenter::Destroy();
}

void AdventureBoxPresenter::OnMissionIsExpired() {
  const auto box = box_.lock();
  if (!box || !box->IsCurrentMetaGameEventActive()) return;
  // Over a dialog the new missions wait for the next look at the battle pass.
  if (DialogsManager* dialogs = DialogFramework::Dialogs(); dialogs && dialogs->IsAnyActiveDialogAvailable()) return;
  TryToShowChanges();
  wasShownByExpiration_ = true;
}

// Once an expiry has been handled with no dialog open, further calls answer true and open nothing.
// Before that the hint goes ahead of the dialog, and the dialog opens only when the test further
// down finds it worthwhile.
bool AdventureBoxPresenter::TryToShowChanges() {
  if (wasShownByExpiration_) return true;
  const auto box = box_.lock();
  if (!box || !box->IsAvailable() || !box->IsCurrentMetaGameEventActive()) return false;
  box->RefreshWidgetView();
  // The badge's hint comes first while it is due (and the map's badge can show it).
  if (box->NeedToShowStartingFlow()) {
    box->ShowWelcomeDialog(nullptr);
    return true;
  }
  MissionsController& missions = box->Missions();
  const BattlePassProgressState state = box->RewardsController().GetBattlePassProgressState(missions.GetCurrentExperience());
  const int32_t pending = missions.PendingPoints();
  const size_t completed = missions.Model().MissionsReadyToClaim().size();
  // Read and cleared together, so newly started missions can open the dialog on their own account
  // only once.
  const bool introduce = missions.Model().IsAvailableMissionsToIntroduce;
  missions.Model().IsAvailableMissionsToIntroduce = false;
  // The dialog needs one of three reasons: claiming would fill the current stage, two or more
  // tasks are completed, or there are missions to introduce. With 80 of 100 points in the stage,
  // 30 pending make 110 and open it; 10 pending make 90, which with a single completed task and
  // nothing to introduce does not.
  if (pending + state.levelExperience < state.nextLevelExperience && completed <= 1 && !introduce) return false;
  if (ActionManager* queue = box->services().actions ? box->services().actions() : nullptr)
    queue->AddAction(std::make_shared<FXAction>(std::any(0.3f), FXAction::TIME_INTERVAL, Priority::MAJOR));
  box->ShowMainDialogAuto(TabType::Missions, nullptr);
  return true;
}

// --- the end of a run as a presenter of its own ---

AdventureBoxEndDialogPresenter::AdventureBoxEndDialogPresenter(const std::shared_ptr<AdventureBoxManager>& manager)
    : box_(manager) {}

AdventureBoxEndDialogPresenter::~AdventureBoxEndDialogPresenter() { *alive_ = false; }

bool AdventureBoxEndDialogPresenter::NeedsToShowView() {
  const auto box = box_.lock();
  return box && box->AreResourcesAvailable() && box->HasPendingRewards();
}

void AdventureBoxEndDialogPresenter::Show() {
  const auto box = box_.lock();
  if (!box) {
    Complete();
    return;
  }
  wasShown_ = true;
  std::weak_ptr<bool> alive = alive_;
  box->ShowEndEventDialog([this, alive] {
    if (!alive.expired() && *alive.lock()) Complete();
  });
}

void AdventureBoxEndDialogPresenter::Complete() {
  // The callback is copied before the call, so it may clear complete_ through RemoveEventListeners
  // without destroying the function that is running.
  if (const auto callback = complete_) callback(this);
}

namespace {
const EventPresenterTypes::Registration kAdventureBoxPresentersFlows(
    "AdventureBox", [](const std::shared_ptr<BaseCalendarEventManager>& manager, const EventPresentersContext& context) {
      EventPresenterSet set;
      // A manager of another type gets the empty set, so no battle pass flow is built around it.
      auto box = std::dynamic_pointer_cast<AdventureBoxManager>(manager);
      if (!box) return set;
      // The map's badge: its tap opens the battle pass through the progress flow.
      return BadgeFlows<AdventureBoxBadgeContainer, AdventureBoxStartingPresenter, AdventureBoxProgressPresenter,
                        AdventureBoxEndingPresenter>(box, context);
    });
}  // namespace

}  // namespace Tillbrook::Game

// The registration above happens in a static object's constructor, so it takes place only when
// this unit is linked into the program.
TB_KEEP_UNIT(AdventureBoxPresenters)
