/*
 * Opens a calendar event's run with a tip at its map badge. Show waits for the dialogs to clear,
 * QueueTip puts the steps on the action queue, and Complete ends the flow. Complete is reached
 * from the tip's own end or, after a tap on the badge, from the progress presenter's completion.
 * The callbacks given to the dialogs, the queue and the progress presenter check alive_ first,
 * because they can run after this presenter is gone.
 */
#include "liveops/presenters/BadgeTipPresenters.h"

#include <utility>

#include "core/ActionManager.h"
#include "tutorial/LearningActions.h"
#include "tutorial/Tips.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/UiServices.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

BadgeTipStartingPresenter::BadgeTipStartingPresenter(std::shared_ptr<BaseCalendarEventManager> manager,
                                                     BaseBadgeContainer* badgeContainer,
                                                     std::shared_ptr<BaseEventProgressPresenter> progress)
    : BaseEventStartingPresenter(std::move(manager), badgeContainer, nullptr, std::move(progress)) {
  if (badgeContainer)
    badgeClick_ = badgeContainer->OnBadgeClick.Subscribe([this](const std::string&) {
      // Taps count only between queueing the tip and its end; an earlier one must not leave the
      // flow waiting for a dialog.
      if (tipShowing_) badgeTapped_ = true;
    });
}

// The flag goes false before the members are destroyed, so a late callback sees that the presenter
// is gone. The progress presenter is shared and may live longer, so its callback is withdrawn too.
BadgeTipStartingPresenter::~BadgeTipStartingPresenter() {
  *alive_ = false;
  if (const auto& progress = ProgressPresenter()) progress->SetOnCompleteCallback(nullptr);
}

void BadgeTipStartingPresenter::Complete() {
  // The tip's end and the progress completion can both arrive; the second does nothing until Show
  // clears the flag.
  if (completed_) return;
  completed_ = true;
  noDialogs_ = {};
  waitingForDialogs_ = false;
  if (const auto& progress = ProgressPresenter()) progress->SetOnCompleteCallback(nullptr);
  BaseEventStartingPresenter::Complete();
}

void BadgeTipStartingPresenter::Destroy() {
  noDialogs_ = {};
  waitingForDialogs_ = false;
  BaseEventStartingPresenter::Destroy();
}

void BadgeTipStartingPresenter::Show() {
  if (!TipQueue()) return Complete();
  completed_ = false;
  DialogsManager* dialogs = UiServices::dialogsManager.get();
  if (!dialogs) return QueueTip();
  std::weak_ptr<bool> alive = alive_;
  // Set before the call, so a callback run inside WhenNoDialogs still leaves it false.
  waitingForDialogs_ = true;
  noDialogs_ = dialogs->WhenNoDialogs([this, alive] {
    if (auto a = alive.lock(); !a || !*a || completed_) return;
    waitingForDialogs_ = false;
    QueueTip();
  });
}

void QueueBadgeTip(ActionManager& queue, BadgeTip tip, Platform::Handle<BaseBadgeContainer> slot,
                   std::function<void(Knowledge)> learned, std::function<void()> ended) {
  queue.AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
  ShowTipToTargetData data;
  data.tipByKnowledge = tip.knowledge;
  data.offsetX = 0.1f;
  // The badge is looked up when the hint is asked for, not when it is queued, as the slot or its
  // badge may be gone or hidden by then. Empty HintData means there is nothing to show.
  data.GetHintData = [slot, tip](const std::string&) {
    BaseBadgeContainer* container = slot.get();
    BaseEventBadge* badge = container ? container->Badge() : nullptr;
    if (!badge || !badge->gameObject().activeInHierarchy() || tip.templateName.empty()) return HintData{};
    return HintData{tip.templateName, badge->gameObject().handle(), tip.textKey};
  };
  data.callback = std::move(learned);
  data.EndedCallback = std::move(ended);
  queue.AddAction(std::make_shared<LearningActions>(std::move(data), tip.knowledge,
                                                    LearningActionTypes::SHOW_TOURNAMENT_BADGE_HINT, Priority::MAJOR));
}

void BadgeTipStartingPresenter::QueueTip() {
  ActionManager* queue = TipQueue();
  if (!queue) return Complete();
  std::weak_ptr<bool> alive = alive_;
  tipShowing_ = true;
  badgeTapped_ = false;
  // Hooked up before the tip is queued, so that the dialog opened by a tap finds the callback in
  // place when it completes.
  if (const auto& progress = ProgressPresenter())
    progress->SetOnCompleteCallback([this, alive] {
      if (auto a = alive.lock(); a && *a) Complete();
    });
  QueueBadgeTip(
      *queue, Tip(), badgeContainer_,
      [this, alive](Knowledge k) {
        if (auto a = alive.lock(); a && *a) TrackLearningProgress(k);
      },
      // A tip touched away elsewhere, or one that found no badge, leaves nothing to wait for; a tap
      // on the badge waits for the dialog it opened.
      [this, alive] {
        if (auto a = alive.lock(); !a || !*a) return;
        tipShowing_ = false;
        if (!badgeTapped_) Complete();
      });
}

}  // namespace Tillbrook::Game
