#pragma once
// What every event that pays its own currency for duels shares: its reward for a duel's stars, from
// the duel event's table, and its row of the duel's result (counted up from the balance the player
// holds, flying to the HUD's counter of the currency). An event pays for duels as it pays for levels:
// only once the player has met it in the run (its in-level part is available to him); before, it
// adds no row and its reward is none.
#include <cstdint>
#include <optional>
#include <vector>

#include "liveops/LiveOpsInterfaces.h"

namespace Tillbrook::Game {

class LiveOpsManager;
class LiveopsEventManager;

class EventPvpSupport : public IHasPvpSupport {
 public:
  LiveOpsEventType PvpEventType() const override;
  int32_t GetRewardAmount(int32_t stars) override;
  void AddPvpMatchResult(std::vector<PvpResultRow>& rows, int32_t stars) override;

  // The duel event's table among the live-ops module's events (none without a duel event).
  static IPvpRewardTable* RewardTable(const LiveOpsManager* liveOps);

 protected:
  // The event itself.
  virtual const LiveopsEventManager& PvpEvent() const = 0;
  virtual CurrencyTypes PvpCurrency() const = 0;
  // The balance of the currency the row counts up from: the record's collected currency.
  virtual int32_t PvpBalance() const;
  // A capacity of the event's own (none: the duel configuration's for the currency).
  virtual std::optional<int32_t> PvpRewardCapacity() const { return std::nullopt; }
  // The player has met the event in this run: its in-level part is his.
  bool PaysInDuels() const;
};

}  // namespace Tillbrook::Game
