#include "events/battlepass/AdventureBoxPresenters.h"

#include <any>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "events/battlepass/AdventureBoxManager.h"
#include "liveops/presenters/LiveopsPresentersOrder.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {
std::shared_ptr<IBaseDialogMediator> NoDialog() { return nullptr; }
}  // namespace

// --- progress ---

AdventureBoxProgressPresenter::AdventureBoxProgressPresenter(const std::shared_ptr<AdventureBoxManager>& manager,
                                                             BaseBadgeContainer* badge)
    : BaseEventProgressPresenter(manager, badge, NoDialog), box_(manager) {}

AdventureBoxProgressPresenter::~AdventureBoxProgressPresenter() { *alive_ = false; }

void AdventureBoxProgressPresenter::Show() {
  const auto box = box_.lock();
  if (!box) {
    Complete();
    return;
  }
  if (ActionManager* queue = box->services().actions ? box->services().actions() : nullptr)
    queue->AddAction(std::make_shared<FXAction>(std::any(0.3f), FXAction::TIME_INTERVAL, Priority::MAJOR));
  std::weak_ptr<bool> alive = alive_;
  box->ShowMainDialogAuto(TabType::Missions, [this, alive] {
    if (!alive.expired() && *alive.lock()) Complete();
  });
}

void AdventureBoxProgressPresenter::ClearIntroduceFlag() const {
  if (const auto box = box_.lock(); box && box->IsAvailable()) box->Missions().Model().IsAvailableMissionsToIntroduce = false;
}

void AdventureBoxProgressPresenter::Complete() {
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
  BaseEventProgressPresenter::OnBadgeClick(eventName);
}

// --- starting ---

AdventureBoxStartingPresenter::AdventureBoxStartingPresenter(const std::shared_ptr<AdventureBoxManager>& manager,
                                                             BaseBadgeContainer* badge,
                                                             std::shared_ptr<AdventureBoxProgressPresenter> progress)
    : BaseEventStartingPresenter(manager, badge, NoDialog, progress), box_(manager), progress_(std::move(progress)) {}

AdventureBoxStartingPresenter::~AdventureBoxStartingPresenter() { *alive_ = false; }

void AdventureBoxStartingPresenter::Show() {
  const auto box = box_.lock();
  if (!box || !progress_) {
    Complete();
    return;
  }
  box->RefreshWidgetView();
  box->ShowWelcomeDialog(nullptr);
  // Done when the player has opened the battle pass from its badge.
  std::weak_ptr<bool> alive = alive_;
  progress_->SetOnCompleteCallback([this, alive] {
    if (!alive.expired() && *alive.lock()) Complete();
  });
}

// --- ending ---

AdventureBoxEndingPresenter::AdventureBoxEndingPresenter(const std::shared_ptr<AdventureBoxManager>& manager,
                                                         BaseBadgeContainer* badge)
    : BaseEventEndingPresenter(manager, badge, NoDialog), box_(manager) {}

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

namespace {
const EventPresenterTypes::Registration kFlows("AdventureBox", [](const std::shared_ptr<BaseCalendarEventManager>& manager,
                                                                  const EventPresentersContext&) {
  EventPresenterSet set;
  auto box = std::dynamic_pointer_cast<AdventureBoxManager>(manager);
  if (!box) return set;
  // The battle pass's badge comes with its views; until then its slot stays empty.
  auto progress = std::make_shared<AdventureBoxProgressPresenter>(box, nullptr);
  set.starting = std::make_shared<AdventureBoxStartingPresenter>(box, nullptr, progress);
  set.progress = progress;
  set.ending = std::make_shared<AdventureBoxEndingPresenter>(box, nullptr);
  return set;
});
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(AdventureBoxPresenters)
