#pragma once
// The dice board's jackpot: a cell that pays several rewards at once shows them in a dialog over the board. It
// opens closed (the jackpot and its open button, "OK"); opening it reveals the rewards and the
// collect button ("APPLY"). Collecting grants them through the board's cell granter, the grant and
// the clearing of the record's pending reward in one write; a close without collecting grants too
// (the reward dialogs' rule), and a second collect grants nothing. Until then the reward stays
// pending in the record, so a game killed over the dialog shows it again on the next visit.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/rewards/views/RewardDialog.h"

namespace Tillbrook::Game {

class DicesJackpotRewardDialog : public RewardDialog {
 public:
  static constexpr const char* kClassName = "DicesJackpotRewardDialog";
  static constexpr const char* kOpenAction = "OK";
  static constexpr const char* kCollectAction = "APPLY";

  // The closed jackpot and the button that opens it.
  Platform::Handle<Platform::SceneObject> jackpotAnimation, openButton;

  // Closed: the jackpot and its open button; no reward and no collect button yet.
  void Show() override;
  // Opens the jackpot: the rewards and the collect button (again is harmless).
  void ShowGifts();
  void OnShowGiftsAnimationComplete();
  bool Opened() const { return opened_; }
  std::string ClassName() const override { return kClassName; }

 private:
  bool opened_ = false;
};

class DicesJackpotRewardDialogMediator : public RewardDialogMediator<DicesJackpotRewardDialog> {
  using Base = RewardDialogMediator<DicesJackpotRewardDialog>;

 public:
  // `grant` books the rewards with the dialog as the place the flights start (none without a view).
  using Grant = std::function<void(const IRewardDropContainer* container)>;
  DicesJackpotRewardDialogMediator(std::vector<RewardData> rewards, std::string dialogName, std::string rewardFrom, Grant grant);
  void ActionHandler(const std::string& action) override;
};

namespace DicesRewardDialogTemplates {
// Registers the jackpot dialog's template (again is harmless).
void Register();
}  // namespace DicesRewardDialogTemplates

}  // namespace Tillbrook::Game
