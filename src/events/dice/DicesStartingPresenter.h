#pragma once
// The dice run's start on the map: the tournament's welcome, then, for a player who has not met the
// dice board yet, the spotlight at the dice badge that shows where the board opens
// (TournamentBadgeSpotlight). The flow ends with the spotlight, or with the welcome when none is due
// (learned, or no tip named by the board's views).
#include <memory>
#include <string>

#include "data/Knowledge.h"
#include "liveops/kits/tournaments/TournamentIntroSplash.h"
#include "liveops/presenters/EventPresenters.h"

namespace Tillbrook::Game {

class DicesManager;

class DicesStartingPresenter : public BaseEventStartingPresenter {
 public:
  DicesStartingPresenter(const std::shared_ptr<DicesManager>& dices, BaseBadgeContainer* badgeContainer,
                         EventMediatorMaker welcome, std::shared_ptr<BaseEventProgressPresenter> progress);
  void Show() override;
  // The welcome has gone: the badge's spotlight comes first when it is due.
  void Complete() override;
  void Destroy() override;
  // The spotlight waiting for the dialogs or on show is the flow's own show.
  bool ShowsBesideDialogs() const override { return spotlight_.UnderWay(); }
  // The spotlight was touched away: its lesson is kept (written at once) and reported.
  void TrackLearningProgress(Knowledge knowledge);
  bool IsTipUnderWay() const { return spotlight_.UnderWay(); }
  std::string ClassName() const override { return "Tillbrook.Game.DicesStartingPresenter"; }

 private:
  void Finish();
  std::weak_ptr<DicesManager> dices_;
  TournamentBadgeSpotlight spotlight_;
  bool finished_ = false;
};

}  // namespace Tillbrook::Game
