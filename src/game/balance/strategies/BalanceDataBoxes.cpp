/*
 * Draws win flags from the player's own copies of the victory boxes, without putting them back.
 * PopFromExtraCardBox gets the copy through CreateBox, refills it when it is used up, and removes
 * the drawn flag before it notifies the record.
 */
#include "game/balance/strategies/BalanceDataBoxes.h"

#include <algorithm>

#include "data/ProfileSubRecords.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

std::vector<VictoryBox>& BalanceDataBoxes::List(bool ads) { return ads ? record_->AdExtraCardBoxes : record_->ExtraCardBoxes; }

bool BalanceDataBoxes::HasBox(int32_t id, bool ads) const {
  const auto& list = ads ? record_->AdExtraCardBoxes : record_->ExtraCardBoxes;
  return std::any_of(list.begin(), list.end(), [id](const VictoryBox& box) { return box.Id == id; });
}

VictoryBox& BalanceDataBoxes::CreateBox(const VictoryBox& baseBox, bool ads) {
  auto& list = List(ads);
  for (auto& box : list)
    if (box.Id == baseBox.Id) return box;
  list.push_back(baseBox);
  record_->Notify();
  return list.back();
}

bool BalanceDataBoxes::PopFromExtraCardBox(const VictoryBox& baseBox, bool ads) {
  VictoryBox& box = CreateBox(baseBox, ads);
  // Refilling only when empty keeps the base box's mix exact: {true, false, false} gives one true
  // in each three draws.
  if (box.Box.empty()) box.Box = baseBox.Box;
  if (box.Box.empty()) return false;
  const auto at = static_cast<size_t>(Platform::Random::Range(0, static_cast<int32_t>(box.Box.size())));
  const bool value = box.Box[at];
  // One occurrence of the drawn value leaves the box.
  box.Box.erase(box.Box.begin() + static_cast<std::ptrdiff_t>(at));
  record_->Notify();
  return value;
}

}  // namespace Tillbrook::Game
