#pragma once
// The player's extra-card victory boxes as the predicted-result deal draws from them: the copies
// live in the profile's balance record, and every change of them saves it.
#include <memory>

#include "game/balance/ExtraCardBoxes.h"

namespace Tillbrook::Game {

class BalanceData;

class BalanceDataBoxes : public IExtraCardBoxes {
 public:
  explicit BalanceDataBoxes(std::shared_ptr<BalanceData> record) : record_(std::move(record)) {}

  bool HasBox(int32_t id, bool ads) const override;
  // The player's copy of the base box; a new copy of it when there is none yet (saved).
  VictoryBox& CreateBox(const VictoryBox& baseBox, bool ads) override;
  // One flag drawn at random and removed from the player's copy (refilled from the base box when
  // empty), then saved; false when the base box itself is empty.
  bool PopFromExtraCardBox(const VictoryBox& baseBox, bool ads) override;

 private:
  std::vector<VictoryBox>& List(bool ads);
  std::shared_ptr<BalanceData> record_;
};

}  // namespace Tillbrook::Game
