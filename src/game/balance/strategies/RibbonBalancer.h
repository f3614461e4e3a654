#pragma once
// The strategy of regular levels. The predicted outcomes are drawn without putting back from a bag
// that lives in the player's profile and is filled from the configured box of the player's glade:
// over the rounds of one glade the outcomes follow the box's proportions exactly, one filling after
// another. A lock empties a bag that cannot serve it and picks from the new filling.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/balance/strategies/IBalanceStrategy.h"
#include "game/balance/strategies/RibbonStrategyConfig.h"

namespace Tillbrook::Game::BalanceStrategies {

class RibbonBalancer : public BaseBalancer {
 public:
  explicit RibbonBalancer(std::shared_ptr<const RibbonStrategyConfig> ribbonStrategyConfig);

  void UpdateBalance(GameSessionModel& model, const WinRateConfig& config, UserProfileData& profile) override;

  // The box of the player's glade (the profile's current glade id - 1) and its index.
  virtual const GameBalancersBox* GetRibbonSettingsForGladeId(const UserProfileData& profile, int32_t& index) const;
  virtual std::vector<GameBalancers> GetLastBalanceBag(const UserProfileData& profile) const;
  virtual int32_t GetLastBagId(const UserProfileData& profile) const;
  virtual void SetLastBagId(UserProfileData& profile, int32_t id) const;

  // Steps of the draw, on the bag taken out of the profile; the bag and its box index are saved
  // together when the draw stores the bag.
  void TryRefillBag(UserProfileData& profile, std::vector<GameBalancers>& bag) const;
  static void RefillBag(std::vector<GameBalancers>& bag, const GameBalancersBox& settings);
  std::vector<GameBalancers> GetList(const std::vector<GameBalancers>& bag) const;
  static GameBalancers TakeFromBag(const std::vector<GameBalancers>& candidates, std::vector<GameBalancers>& bag);
  static bool HasDefeatPredictionOnly(const std::vector<GameBalancers>& bag);
  static bool HasVictoryPredictionOnly(const std::vector<GameBalancers>& bag);

 private:
  std::shared_ptr<const RibbonStrategyConfig> ribbonStrategyConfig_;
};

}  // namespace Tillbrook::Game::BalanceStrategies
