/*
 * Carries the behaviour shared by all mechanic models, together with small calculations of single
 * records. A model's kind and trigger list come from its class, and the base uses them to match
 * actions and to tell listeners about changes. Item ids come from one counter common to all
 * models.
 */
#include <charconv>

#include "core/BaseAction.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/BaseMechanicsModel.h"
#include "game/mechanics/FeatureActionInfo.h"
#include "game/mechanics/MechanicAction.h"
#include "game/mechanics/MechanicModels.h"
#include "game/mechanics/MechanicUtils.h"

namespace Tillbrook::Game {

// ---- BaseMechanicsModel ---------------------------------------------------------------------

void BaseMechanicsModel::Destroy() {
  // Drops the listeners without calling them, so a later Remove or ChangeState reaches nobody who
  // subscribed before.
  OnRemove.Clear();
  OnStateChange.Clear();
}

bool BaseMechanicsModel::CheckActionType(std::string_view type) const {
  for (const auto& t : ActionTypesTriggers())
    if (t == type) return true;
  return false;
}

void BaseMechanicsModel::ChangeState(bool state, int32_t unlockedItemId) {
  if (!OnStateChange.Empty()) OnStateChange.Invoke(state, MechanicsType(), unlockedItemId);
}

void BaseMechanicsModel::Remove() { OnRemove.Invoke(); }

bool BaseMechanicsModel::ActionHasSameFeatureInfo(const BaseAction& action) const {
  // An action without feature info matches no mechanic.
  return action.featureActionInfo && action.featureActionInfo->MechanicsType == MechanicsType();
}

void BaseMechanicsModel::LinkMechanicItem(int32_t itemId) {
  MechanicUtils::mechanicIdCounter += 1;
  // Linking the same item again replaces its number with a new one.
  mechanicItemIds_[itemId] = MechanicUtils::mechanicIdCounter;
}

int32_t BaseMechanicsModel::GetMechanicItemId(int32_t localId) const {
  const auto it = mechanicItemIds_.find(localId);
  // 0 stands for an item that was never linked.
  return it == mechanicItemIds_.end() ? 0 : it->second;
}

// ---- Triggers of each kind ---------------------------------------------------------------------

namespace {
using Triggers = std::vector<std::string>;
}

// ---- Small operations of the records ------------------------------------------------------------

void DoorPatternModel::SaveCardsIds() {
  KeyCardsIds.clear();
  const std::string& text = cardsIdsRawString;
  size_t start = 0;
  // A separator at the very end leaves start equal to the size: that last piece is empty, start
  // moves past the size and the loop ends.
  while (start <= text.size()) {
    size_t end = text.find_first_of(", ;", start);
    if (end == std::string::npos) end = text.size();
    if (end == start) {  // an empty piece (", " or ";;") separates nothing: the next id follows
      start = end + 1;
      continue;
    }
    int32_t value = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + end;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // "3 4x 5" gives just 3, because parsing 4x stops before the end of the piece. A number too
    // large for int32_t ends the reading too; ids already read are kept.
    if (ec != std::errc() || ptr != last) break;  // not a whole number: the rest is not read
    KeyCardsIds.push_back(value);
    start = end + 1;
  }
}

float ValueRange::GetProgressInRange(int32_t value) const {
  if (value <= Min) return 0.0f;
  if (value >= Max) return 1.0f;
  // Here Min < value < Max, so the divisor is never zero, even for a range with Min equal to Max.
  // For Min 4, Max 8 and value 5 the result is 1 / 4 = 0.25.
  return static_cast<float>(value - Min) / static_cast<float>(Max - Min);
}

}  // namespace Tillbrook::Game
