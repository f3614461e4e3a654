/*
 * Flags are drawn without replacement, so a full copy holding one true and two false gives true
 * exactly once in three draws, in random order.
 */
#include "game/balance/ExtraCardBoxes.h"

#include <algorithm>

#include "platform/engine/Random.h"

namespace Tillbrook::Game {

bool ExtraCardBoxes::HasBox(int32_t id, bool ads) const {
  const auto& list = List(ads);
  return std::any_of(list.begin(), list.end(), [id](const VictoryBox& box) { return box.Id == id; });
}

// The returned reference points into the list's vector: adding another box to that list can
// invalidate it.
VictoryBox& ExtraCardBoxes::CreateBox(const VictoryBox& baseBox, bool ads) {
  auto& list = List(ads);
  for (auto& box : list)
    if (box.Id == baseBox.Id) return box;
  list.push_back(baseBox);
  Save();
  return list.back();
}

bool ExtraCardBoxes::PopFromExtraCardBox(const VictoryBox& baseBox, bool ads) {
  VictoryBox& box = CreateBox(baseBox, ads);
  if (box.Box.empty()) box.Box = baseBox.Box;
  if (box.Box.empty()) return false;
  // The upper bound is exclusive, so three flags give index 0 to 2.
  const auto at = static_cast<size_t>(Platform::Random::Range(0, static_cast<int32_t>(box.Box.size())));
  const bool value = box.Box[at];
  box.Box.erase(box.Box.begin() + static_cast<std::ptrdiff_t>(at));
  Save();
  return value;
}

}  // namespace Tillbrook::Game
