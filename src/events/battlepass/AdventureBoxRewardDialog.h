#pragma once
// The battle pass's own reward dialog, shown stand-alone for the stages' claims and the run's end:
// the rewards sit in two rows (the battle pass's row layout: five rewards three and two, six two
// and four with the second row smaller) and appear one after another.
#include <memory>
#include <optional>
#include <string>

#include "economy/rewards/views/RewardDialog.h"

namespace Tillbrook::Game {

class AdventureBoxRewardManager;

class AdventureBoxRewardDialog : public RewardDialog {
 public:
  static constexpr const char* kClassName = "AdventureBoxRewardDialog";
  // How many slots the template holds: the row layout's largest claim.
  static constexpr int kBattlePassSlots = 12;

  float delayBetweenRewardAppears = 0.15f;

  void ShowGiftsAnimation() override;
  std::string ClassName() const override { return kClassName; }
  // How many cells have appeared so far (the rest wait their turn, transparent).
  int AppearedCount() const { return appeared_; }

 private:
  Platform::Routine AppearItems(int count);
  int appeared_ = 0;
};

// Shows the battle pass reward dialog over a granter; "APPLY" (or any close) pays the granter's
// pending claim once with the dialog as the flights' start, under the given source.
class AdventureBoxRewardDialogMediator : public RewardDialogMediator<AdventureBoxRewardDialog, RewardDialogData> {
 public:
  AdventureBoxRewardDialogMediator(std::shared_ptr<AdventureBoxRewardManager> granter, std::string rewardFrom);
};

namespace AdventureBoxRewardDialogTemplates {
void Register();
}

}  // namespace Tillbrook::Game
