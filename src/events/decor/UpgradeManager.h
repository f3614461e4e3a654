#pragma once
// The book-keeping of a decor run's upgrades over the configuration and the run's record: which
// upgrades are on offer (the current phase's not bought yet), the current phase and stage (derived
// from the number bought against the configuration's cumulative thresholds, never stored), and the
// purchase itself.
//
// Phase p holds the upgrades whose phaze is p, ascending. The current phase is the first whose
// threshold is above the number bought; the current stage likewise; once every upgrade is bought the
// run is complete and both stay at their last index.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tillbrook::Game {

class DecorConfig;
class DecorUserData;

class UpgradeManager {
 public:
  // An analytics event: its name, its text and its number parameters.
  using Send = std::function<void(const std::string&, const std::vector<std::pair<std::string, std::string>>&,
                                  const std::vector<std::pair<std::string, int64_t>>&)>;
  // `record` answers the run's record each time (the profile may be read back in between).
  UpgradeManager(std::shared_ptr<const DecorConfig> config, std::function<DecorUserData*()> record, Send send = {});

  int32_t GetPriceForUpgrade(int32_t index) const;
  // The balance covers the upgrade's price.
  bool IsEnoughForUpgrade(int32_t index) const;
  int32_t UpgradesAmount() const;
  bool IsEventCompleted() const;
  int32_t GetCurrentStage() const;
  int32_t GetCurrentPhase() const;
  // The phase after the current one; -1 in the last.
  int32_t GetNextPhase() const;
  std::vector<int32_t> GetUpgradesForPhase(int32_t phase) const;
  std::vector<int32_t> GetCurrentPhazeNotBoughtUpgrades() const;
  std::vector<int32_t> GetNextPhazeNotBoughtUpgrades() const;
  // Some upgrade on offer costs no more than the balance.
  bool IsEnoughCurrencyForUpgrade() const;
  bool IsBought(int32_t index) const;
  // On offer now: an upgrade of the current phase not bought yet.
  bool IsOnOffer(int32_t index) const;

  // The purchase, unguarded: appends the index, takes the price from the balance, saves the record
  // and reports the spent currency. Callers check IsOnOffer and IsEnoughForUpgrade first.
  void Decorate(int32_t index);

  const DecorConfig& Config() const { return *config_; }

  // The run's decor currency.
  int32_t Balance() const;

 private:
  const std::vector<int32_t>& Bought() const;
  // The index of the first threshold above the number bought (the last once complete).
  int32_t IndexIn(const std::vector<int32_t>& thresholds) const;

  std::shared_ptr<const DecorConfig> config_;
  std::function<DecorUserData*()> record_;
  Send send_;
};

}  // namespace Tillbrook::Game
