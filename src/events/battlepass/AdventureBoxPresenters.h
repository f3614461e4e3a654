#pragma once
// The battle pass's flows on the map: the starting flow (the badge's first hint; it completes with
// the progress flow, once the player opened the battle pass from the badge), the progress flow (the
// main dialog on the missions tab when tasks or stages moved, or at a tap of the badge) and the
// ending flow (every reached reward a stopped run holds). They take their places in the order of
// the events' popups through the event presenters' table.
//
// The battle pass's badge is the next step's view: without it, the map's slot is empty, no badge is
// tapped and the starting flow is never due (the manager asks the views whether the hint shows).
#include <memory>
#include <string>

#include "liveops/presenters/EventPresenters.h"

namespace Tillbrook::Game {

class AdventureBoxManager;

class AdventureBoxProgressPresenter : public BaseEventProgressPresenter {
 public:
  AdventureBoxProgressPresenter(const std::shared_ptr<AdventureBoxManager>& manager, BaseBadgeContainer* badge);
  ~AdventureBoxProgressPresenter() override;
  void Show() override;
  void Complete() override;
  void Destroy() override;
  void OnBadgeClick(const std::string& eventName) override;
  std::string ClassName() const override { return "Tillbrook.Game.AdventureBoxProgressPresenter"; }

 private:
  void ClearIntroduceFlag() const;
  std::weak_ptr<AdventureBoxManager> box_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class AdventureBoxStartingPresenter : public BaseEventStartingPresenter {
 public:
  AdventureBoxStartingPresenter(const std::shared_ptr<AdventureBoxManager>& manager, BaseBadgeContainer* badge,
                                std::shared_ptr<AdventureBoxProgressPresenter> progress);
  ~AdventureBoxStartingPresenter() override;
  void Show() override;
  std::string ClassName() const override { return "Tillbrook.Game.AdventureBoxStartingPresenter"; }

 private:
  std::weak_ptr<AdventureBoxManager> box_;
  std::shared_ptr<AdventureBoxProgressPresenter> progress_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class AdventureBoxEndingPresenter : public BaseEventEndingPresenter {
 public:
  AdventureBoxEndingPresenter(const std::shared_ptr<AdventureBoxManager>& manager, BaseBadgeContainer* badge);
  ~AdventureBoxEndingPresenter() override;
  void Show() override;
  std::string ClassName() const override { return "Tillbrook.Game.AdventureBoxEndingPresenter"; }

 private:
  std::weak_ptr<AdventureBoxManager> box_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tillbrook::Game
