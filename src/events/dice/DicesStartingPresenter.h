#pragma once
// The dice run's start on the map: the tournament's welcome, then, for a player who has not met the
// dice board yet, a tip at the dice badge that shows where the board opens. The tip waits until no
// dialog is up (its spotlight would cut into one) and ends with a touch; the flow ends with it, or
// with the welcome when no tip is due (learned, or no tip named by the board's views).
#include <memory>
#include <string>

#include "data/Knowledge.h"
#include "liveops/presenters/EventPresenters.h"
#include "platform/engine/Event.h"

namespace Tillbrook::Game {

class DicesManager;

class DicesStartingPresenter : public BaseEventStartingPresenter {
 public:
  DicesStartingPresenter(const std::shared_ptr<DicesManager>& dices, BaseBadgeContainer* badgeContainer,
                         EventMediatorMaker welcome, std::shared_ptr<BaseEventProgressPresenter> progress);
  ~DicesStartingPresenter() override;
  void Show() override;
  // The welcome has gone: the badge's tip comes first when it is due.
  void Complete() override;
  void Destroy() override;
  // The tip waiting for the dialogs or on show is the flow's own show.
  bool ShowsBesideDialogs() const override { return tipUnderWay_; }
  // The tip was touched away: its lesson is kept (written at once) and reported.
  void TrackLearningProgress(Knowledge knowledge);
  bool IsTipUnderWay() const { return tipUnderWay_; }
  std::string ClassName() const override { return "Tillbrook.Game.DicesStartingPresenter"; }

 private:
  bool TipDue() const;
  void QueueTip();
  void Finish();
  std::weak_ptr<DicesManager> dices_;
  Platform::Subscription noDialogs_;
  bool tipUnderWay_ = false, finished_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tillbrook::Game
