#include "events/dice/DicesStartingPresenter.h"

#include <utility>

#include "events/dice/DicesManager.h"

namespace Tillbrook::Game {

DicesStartingPresenter::DicesStartingPresenter(const std::shared_ptr<DicesManager>& dices, BaseBadgeContainer* badgeContainer,
                                               EventMediatorMaker welcome, std::shared_ptr<BaseEventProgressPresenter> progress)
    : BaseEventStartingPresenter(dices, badgeContainer, std::move(welcome), std::move(progress)), dices_(dices) {}

void DicesStartingPresenter::Show() {
  finished_ = false;
  spotlight_.Cancel();
  BaseEventStartingPresenter::Show();
}

void DicesStartingPresenter::Complete() {
  // The welcome's close and its view's end both ask: the spotlight under way is the flow's own end.
  if (finished_ || spotlight_.UnderWay()) return;
  const auto m = dices_.lock();
  if (!m || !TournamentBadgeSpotlight::IsDue(*m, Knowledge::DICES_SPOTLIGHT_ON_WIDGET)) return Finish();
  spotlight_.Start(
      *m, Knowledge::DICES_SPOTLIGHT_ON_WIDGET, "dices_badge_hint", badgeContainer_,
      [this](Knowledge k) { TrackLearningProgress(k); }, [this] { Finish(); });
}

void DicesStartingPresenter::Finish() {
  if (finished_) return;
  spotlight_.Cancel();
  finished_ = true;
  BaseEventStartingPresenter::Complete();
}

void DicesStartingPresenter::Destroy() {
  // A screen going away takes the wait for its dialogs with it; the spotlight comes at the next visit.
  spotlight_.Cancel();
  BaseEventStartingPresenter::Destroy();
}

void DicesStartingPresenter::TrackLearningProgress(Knowledge knowledge) {
  if (const auto m = dices_.lock()) m->TrackLearningProgress(knowledge);
}

}  // namespace Tillbrook::Game
