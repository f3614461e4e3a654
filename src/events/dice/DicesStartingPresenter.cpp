#include "events/dice/DicesStartingPresenter.h"

#include <utility>

#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/dice/DicesManager.h"
#include "liveops/kits/tournaments/TournamentViewConfig.h"
#include "liveops/presenters/BadgeTipPresenters.h"
#include "tutorial/TutorialEvents.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {

DicesStartingPresenter::DicesStartingPresenter(const std::shared_ptr<DicesManager>& dices, BaseBadgeContainer* badgeContainer,
                                               EventMediatorMaker welcome, std::shared_ptr<BaseEventProgressPresenter> progress)
    : BaseEventStartingPresenter(dices, badgeContainer, std::move(welcome), std::move(progress)), dices_(dices) {}

DicesStartingPresenter::~DicesStartingPresenter() { *alive_ = false; }

bool DicesStartingPresenter::TipDue() const {
  const auto m = dices_.lock();
  const auto profile = m ? m->PlayerProfile() : nullptr;
  const auto view = m ? m->ViewConfig() : nullptr;
  if (!profile || !profile->learningProgressData || !view || view->ResourceConfig.TournamentBadgeHint.empty()) return false;
  return UiServices::mainActionManager && !profile->learningProgressData->Has(Knowledge::DICES_SPOTLIGHT_ON_WIDGET);
}

void DicesStartingPresenter::Show() {
  finished_ = false;
  tipUnderWay_ = false;
  BaseEventStartingPresenter::Show();
}

void DicesStartingPresenter::Complete() {
  // The welcome's close and its view's end both ask: the tip under way is the flow's own end.
  if (finished_ || tipUnderWay_) return;
  if (!TipDue()) return Finish();
  tipUnderWay_ = true;
  DialogsManager* dialogs = UiServices::dialogsManager.get();
  if (!dialogs) return QueueTip();
  std::weak_ptr<bool> alive = alive_;
  noDialogs_ = dialogs->WhenNoDialogs([this, alive] {
    if (auto a = alive.lock(); a && *a) QueueTip();
  });
}

void DicesStartingPresenter::QueueTip() {
  ActionManager* queue = UiServices::mainActionManager.get();
  const auto m = dices_.lock();
  const auto view = m ? m->ViewConfig() : nullptr;
  if (!queue || !view) return Finish();
  std::weak_ptr<bool> alive = alive_;
  QueueBadgeTip(
      *queue, {Knowledge::DICES_SPOTLIGHT_ON_WIDGET, view->ResourceConfig.TournamentBadgeHint, "dices_badge_hint"},
      badgeContainer_,
      [this, alive](Knowledge k) {
        if (auto a = alive.lock(); a && *a) TrackLearningProgress(k);
      },
      [this, alive] {
        if (auto a = alive.lock(); a && *a) Finish();
      });
}

void DicesStartingPresenter::Finish() {
  if (finished_) return;
  noDialogs_ = {};
  tipUnderWay_ = false;
  finished_ = true;
  BaseEventStartingPresenter::Complete();
}

void DicesStartingPresenter::Destroy() {
  // A screen going away takes the wait for its dialogs with it; the tip comes at the next visit.
  noDialogs_ = {};
  tipUnderWay_ = false;
  BaseEventStartingPresenter::Destroy();
}

void DicesStartingPresenter::TrackLearningProgress(Knowledge knowledge) {
  const auto m = dices_.lock();
  const auto profile = m ? m->PlayerProfile() : nullptr;
  if (!profile || !profile->learningProgressData || profile->learningProgressData->Has(knowledge)) return;
  profile->learningProgressData->KnowledgeWasGot(knowledge);
  m->SendAnalytics(LearningEvent(knowledge, profile->completeLevelsAmount));
}

}  // namespace Tillbrook::Game
