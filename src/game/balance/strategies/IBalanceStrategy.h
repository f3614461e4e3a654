#pragma once
// A balance strategy: given the round record, the glade's win-rate record and the player's
// profile, it writes the round's predicted outcome into the record's TypeOfBalancer. The lock set
// before the call forbids victory (or defeat) where the strategy can honour it.
#include <memory>

#include "data/GameBalancers.h"

namespace Tillbrook::Game {

class DataManager;
class GameSessionModel;
class GladesBalanceConfig;
class UserProfileData;
struct WinRateConfig;

namespace BalanceStrategies {

using ::Tillbrook::Game::GamePredictionLock;

class IBalanceStrategy {
 public:
  virtual ~IBalanceStrategy() = default;
  virtual void SetPredictionLock(GamePredictionLock predictionLock) = 0;
  virtual void UpdateBalance(GameSessionModel& model, const WinRateConfig& config, UserProfileData& profile) = 0;
};

// The shared part of the strategies: the data module and the glade configuration given at start-up,
// and the lock of the current call.
class BaseBalancer : public IBalanceStrategy {
 public:
  void Init(DataManager* dataManager, std::shared_ptr<const GladesBalanceConfig> configs) {
    dataManager_ = dataManager;
    config_ = std::move(configs);
  }
  void SetPredictionLock(GamePredictionLock predictionLock) override { lock_ = predictionLock; }
  GamePredictionLock PredictionLock() const { return lock_; }

 protected:
  std::shared_ptr<const GladesBalanceConfig> config_;
  DataManager* dataManager_ = nullptr;
  GamePredictionLock lock_ = GamePredictionLock::None;
};

}  // namespace BalanceStrategies
}  // namespace Tillbrook::Game
