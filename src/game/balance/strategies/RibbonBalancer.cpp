/*
 * Chooses the predicted outcome of a round and writes it to the model's TypeOfBalancer.
 * UpdateBalance copies the bag out of the profile, empties it when it cannot serve the lock,
 * refills it if needed, draws one entry and stores the rest back. Between rounds the state lives
 * in the profile, as the bag and the index of the box that filled it. Unusable boxes or an empty
 * draw fall back to the plain deal.
 */
#include "game/balance/strategies/RibbonBalancer.h"

#include <algorithm>

#include "data/UserProfileData.h"
#include "game/balance/GameBalancersName.h"
#include "game/balance/strategies/BalanceLog.h"
#include "game/table/GameResult.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game::BalanceStrategies {
namespace {

std::string LockName(GamePredictionLock lock) {
  switch (lock) {
    case GamePredictionLock::None: return "None";
    case GamePredictionLock::LockVictory: return "LockVictory";
    case GamePredictionLock::LockDefeat: return "LockDefeat";
    case GamePredictionLock::LockVictoryIfPossible: return "LockVictoryIfPossible";
    case GamePredictionLock::LockDefeatIfPossible: return "LockDefeatIfPossible";
  }
  return std::to_string(static_cast<int32_t>(lock));
}

}  // namespace

RibbonBalancer::RibbonBalancer(std::shared_ptr<const RibbonStrategyConfig> ribbonStrategyConfig)
    : ribbonStrategyConfig_(std::move(ribbonStrategyConfig)) {}

const GameBalancersBox* RibbonBalancer::GetRibbonSettingsForGladeId(const UserProfileData& profile, int32_t& index) const {
  if (!ribbonStrategyConfig_) {
    index = -1;
    return nullptr;
  }
  // Glade ids count from 1 and boxes from 0. With three boxes, glade 2 gives index 1, while glade
  // 5 asks for 4 and gets the last box, index 2.
  return ribbonStrategyConfig_->GetRibbonSettingsForGladeId(profile.CurrentGladeId() - 1, index);
}

std::vector<GameBalancers> RibbonBalancer::GetLastBalanceBag(const UserProfileData& profile) const {
  return profile.LastBalanceBag();
}

int32_t RibbonBalancer::GetLastBagId(const UserProfileData& profile) const { return profile.LastBalanceBagId(); }

void RibbonBalancer::SetLastBagId(UserProfileData& profile, int32_t id) const { profile.SetLastBalanceBagId(id); }

bool RibbonBalancer::HasDefeatPredictionOnly(const std::vector<GameBalancers>& bag) {
  return std::all_of(bag.begin(), bag.end(), [](GameBalancers b) { return GameResult::IsNegativePrediction(b); });
}

bool RibbonBalancer::HasVictoryPredictionOnly(const std::vector<GameBalancers>& bag) {
  return std::all_of(bag.begin(), bag.end(), [](GameBalancers b) { return GameResult::IsPositivePrediction(b); });
}

// A count of 2 for one outcome and 1 for another gives three entries, so the counts are the odds
// of the first draw. Counts of 0 or less add nothing.
void RibbonBalancer::RefillBag(std::vector<GameBalancers>& bag, const GameBalancersBox& settings) {
  bag.clear();
  for (const auto& [outcome, count] : settings)
    for (int32_t i = 0; i < count; ++i) bag.push_back(outcome);
}

void RibbonBalancer::TryRefillBag(UserProfileData& profile, std::vector<GameBalancers>& bag) const {
  int32_t index = -1;
  const GameBalancersBox* box = GetRibbonSettingsForGladeId(profile, index);
  if (!box) return;
  // A different box index replaces the bag even when entries are left. Glades that share the last
  // box have the same index, so moving between them goes on with the started bag.
  if (index != GetLastBagId(profile)) {
    // Saved with the bag at the end of the draw.
    profile.lastBalanceBagId = index;
    RefillBag(bag, *box);
  } else if (bag.empty()) {
    RefillBag(bag, *box);
  }
}

// The lock names the outcome that is kept out: LockVictory leaves the negative predictions as
// candidates, LockDefeat the positive ones. The IfPossible locks do not narrow the draw here.
std::vector<GameBalancers> RibbonBalancer::GetList(const std::vector<GameBalancers>& bag) const {
  if (lock_ != GamePredictionLock::LockVictory && lock_ != GamePredictionLock::LockDefeat) return bag;
  std::vector<GameBalancers> selected;
  for (GameBalancers b : bag) {
    const bool wanted =
        lock_ == GamePredictionLock::LockVictory ? GameResult::IsNegativePrediction(b) : GameResult::IsPositivePrediction(b);
    if (wanted) selected.push_back(b);
  }
  // Even a fresh filling may hold nothing the lock wants; the whole bag then serves, so the lock
  // gives way rather than the draw failing.
  if (selected.empty()) return bag;
  BalanceLog::Diagnostic([&] {
    return " LOCKER IS " + LockName(lock_) + " : " + std::to_string(selected.size()) + " out of " + std::to_string(bag.size());
  });
  return selected;
}

GameBalancers RibbonBalancer::TakeFromBag(const std::vector<GameBalancers>& candidates, std::vector<GameBalancers>& bag) {
  if (candidates.empty()) return GameBalancers::None;
  const GameBalancers drawn =
      candidates[static_cast<size_t>(Platform::Random::Range(0, static_cast<int32_t>(candidates.size())))];
  // Removes one copy, so other entries with the same outcome stay for later rounds. The candidates
  // are a separate list and are not changed.
  if (auto it = std::find(bag.begin(), bag.end(), drawn); it != bag.end()) bag.erase(it);
  BalanceLog::Diagnostic([&] {
    return "IS " + std::string(GameBalancersName(drawn)) + " bag contains " + std::to_string(bag.size()) + " more results.";
  });
  return drawn;
}

void RibbonBalancer::UpdateBalance(GameSessionModel& model, const WinRateConfig& /*config*/, UserProfileData& profile) {
  if (!ribbonStrategyConfig_ || !ribbonStrategyConfig_->HasUsableBoxes()) {
    // A bag cannot be filled from this configuration: the round gets the plain deal.
    Platform::Log::Error(BalanceLog::kArea, "the ribbon configuration has no usable box; the round gets the plain deal");
    model.TypeOfBalancer = GameBalancers::Default;
    return;
  }
  std::vector<GameBalancers> bag = GetLastBalanceBag(profile);
  // Under LockDefeat a bag of defeats alone has no candidate, and likewise victories under
  // LockVictory. Emptying it makes TryRefillBag fill it again even when the box index is
  // unchanged.
  const bool clearForLock = (lock_ == GamePredictionLock::LockDefeat && HasDefeatPredictionOnly(bag)) ||
                            (lock_ == GamePredictionLock::LockVictory && HasVictoryPredictionOnly(bag));
  if (clearForLock) {
    bag.clear();
    BalanceLog::Diagnostic([&] { return " BAG IS CLEAR AND REFILL cause LOCKER IS " + LockName(lock_); });
  }
  TryRefillBag(profile, bag);
  const GameBalancers drawn = TakeFromBag(GetList(bag), bag);
  // Stored before the outcome is checked or replaced: the bag loses the drawn VictoryWith0Cards
  // entry, not the outcome dealt in its place.
  profile.SetLastBalanceBag(std::move(bag));
  if (drawn == GameBalancers::None) {
    Platform::Log::Error(BalanceLog::kArea, "the ribbon bag is empty after a refill; the round gets the plain deal");
    model.TypeOfBalancer = GameBalancers::Default;
    return;
  }
  GameBalancers outcome = drawn;
  // A victory without cards left is never dealt as such: it becomes a close victory either way.
  if (drawn == GameBalancers::VictoryWith0Cards)
    outcome =
        Platform::Random::Range(0.0f, 1.0f) >= 0.5f ? GameBalancers::VictoryWith1Or2Cards : GameBalancers::VictoryWith3Or4Cards;
  model.TypeOfBalancer = outcome;
}

}  // namespace Tillbrook::Game::BalanceStrategies
