#pragma once
// The consolation prize of a lost round: a coin amount drawn once from the glade's compensation
// range of the level price, times the bet. It is granted once; asking again grants nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/DataTypes.h"
#include "data/EventRecords.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

class AccountantManager;
class ActionManager;
struct RadevoPrices;

class RadevoGameRewardManager {
 public:
  RadevoGameRewardManager(AccountantManager* accountantManager, ActionManager* actionManager, const RadevoPrices& prices,
                          int32_t bet);

  // The cached list; drawn on the first call.
  const std::vector<RewardData>& GetRewards();
  // Grants every reward with a count above 0 (coins through the ledger under `source`), then
  // OnApplyRewardsComplete. Only the first call grants; later ones answer false and change nothing.
  bool ApplyRewards(const std::string& source);
  void OnApplyRewardsComplete(const std::vector<RewardData>& rewards);
  bool WasApplied() const { return applied_; }

 private:
  Platform::Handle<AccountantManager> accountantManager_;
  ActionManager* actionManager_;
  int32_t levelPrice_;
  float minCompensationCoef_;
  float maxCompensationCoef_;
  int32_t bet_;
  std::optional<std::vector<RewardData>> currentRewards_;
  bool applied_ = false;
};

}  // namespace Tillbrook::Game
