/*
 * Decides what a spin pays, finds three symbols that show it, and books the reward. GetReward
 * works from the config's tables and the losing-run counters in the event record, while
 * GetCombinationForReward needs only the table and a random source. ApplyReward and
 * ApplyRewardSilent both go through Book and clear notCollectedReward under one NotifyHold; the
 * first goes on to a flight and a callback, the second settles a full collection.
 * TryGiveNotCollectedReward feeds a reward still held in the record into the silent path.
 */
#include "events/slotsforgold/SlotsForGoldRewardManager.h"

#include <algorithm>
#include <array>

#include "core/KeepUnit.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kSlotsForGoldRewardManagerArea = "SlotsForGoldRewardManager::";
// Bounds the re-rolls in GetCombinationForReward, so that a pattern whose every filling matches an
// earlier row cannot keep it looping.
constexpr int kCombinationPasses = 31;

std::string Describe(const RewardData& r) { return std::to_string(r.Count) + " " + std::string(RewardTypeName(r.RewardType)); }
}  // namespace

// Fills the pattern's Any reels at random and rolls again while the result matches a row above the
// reward's own. Table order is therefore part of the rule: with the own row third, a candidate
// matching the first or second row is rejected, while one matching the fourth is kept.
Combination GetCombinationForReward(const std::vector<SlotsWeightedRewardConfigMap>& rewardsMap, const RewardData& reward,
                                    Platform::RandomGenerator& random, std::array<bool, 3>* importantSymbols) {
  auto own = std::find_if(rewardsMap.begin(), rewardsMap.end(),
                          [&](const SlotsWeightedRewardConfigMap& row) { return SameSlotReward(row.Reward, reward); });
  if (own == rewardsMap.end()) {
    Platform::Log::Error(kSlotsForGoldRewardManagerArea,
                         "no row of the combination table shows " + Describe(reward) + "; the reels show a loss");
    own = std::find_if(rewardsMap.begin(), rewardsMap.end(),
                       [](const SlotsWeightedRewardConfigMap& r) { return r.Reward.Count == 0; });
    // With neither the reward nor a row of Count 0 in the table, three fixed, different symbols
    // are shown and no reel is marked.
    if (own == rewardsMap.end()) {
      if (importantSymbols) importantSymbols->fill(false);
      return {SlotRewardType::Seven, SlotRewardType::Heart, SlotRewardType::Undo};
    }
  }
  const Combination& target = own->Combination;
  // A reel the pattern fixes is marked and one left to Any is not: Heart, Heart, Any gives true,
  // true, false.
  if (importantSymbols)
    for (int i = 0; i < 3; ++i) (*importantSymbols)[static_cast<size_t>(i)] = target.At(i) != SlotRewardType::Any;
  Combination candidate = target.RandomizeAnySymbols(random);
  for (int pass = 0; pass < kCombinationPasses; ++pass) {
    bool regenerated = false;
    for (auto row = rewardsMap.begin(); row != own; ++row)
      if (candidate.Match(row->Combination)) {
        candidate = target.RandomizeAnySymbols(random);
        regenerated = true;
        break;
      }
    if (!regenerated) return candidate;
  }
  return candidate;
}

// Config, profile and random source come as functions that are asked at each use, so a replaced
// config or profile is picked up by the next call.
SlotsForGoldRewardManager::SlotsForGoldRewardManager(RewardServices services,
                                                     std::function<std::shared_ptr<const SlotsForGoldConfig>()> config,
                                                     std::function<std::shared_ptr<UserProfileData>()> profile,
                                                     std::function<Platform::RandomGenerator&()> random)
    : BaseRewardManager(std::move(services)),
      config_(std::move(config)),
      profile_(std::move(profile)),
      random_(std::move(random)) {}

// The pointer is borrowed from the profile, and the local reference to the profile ends on return,
// so callers fetch it anew in each call and do not store it.
SlotsForGoldUserData* SlotsForGoldRewardManager::Record() const {
  const auto p = profile_ ? profile_() : nullptr;
  return p ? p->SlotsForGoldUserData.get() : nullptr;
}

// The roll starts at 0, so a chance of 0 never gives a card. `reward` is written only when the
// result is true.
bool SlotsForGoldRewardManager::TryGetCollectionCard(int32_t collectionCards, RewardData& reward) {
  const auto config = config_ ? config_() : nullptr;
  if (!config) return false;
  if (random_().Range(0, 100) >= config->CardChance(collectionCards)) return false;
  reward = CollectionCardReward();
  return true;
}

// The first source that answers wins. A developer's pick, the jackpot and a card return before the
// weighted draw, so they leave both losing-run counters as they were.
std::optional<RewardData> SlotsForGoldRewardManager::GetReward(int32_t jackpot, int32_t collectionCards, bool isFreeSpin) {
#ifdef TILLBROOK_DEV_TOOLS
  if (AdminSelectedReward && AdminSelectedReward->Count > 0) {
    Platform::Log::Info(kSlotsForGoldRewardManagerArea, " AdminSelected " + Describe(*AdminSelectedReward) + " reward.");
    return RewardData{AdminSelectedReward->RewardType, AdminSelectedReward->Count, {}};
  }
#endif
  if (jackpot >= 1) {
    Platform::Log::Info(kSlotsForGoldRewardManagerArea, " Predicted " + Describe(JackPotReward()) + " reward.");
    return JackPotReward();
  }
  RewardData card;
  if (TryGetCollectionCard(collectionCards, card)) {
    Platform::Log::Info(kSlotsForGoldRewardManagerArea, " Predicted " + Describe(card) + " reward.");
    return card;
  }
  const auto config = config_ ? config_() : nullptr;
  SlotsForGoldUserData* record = Record();
  if (!config || !record) return std::nullopt;
  const auto& table = isFreeSpin ? config->weightedFreeSpinRewards : config->weightedRewards;
  int32_t& counter = isFreeSpin ? record->freeSpinsWithoutWin : record->spinsWithoutWin;
  const int32_t guarantee = isFreeSpin ? config->guaranteeFreeWin : config->guaranteeWin;
  int64_t total = 0;
  for (const auto& row : table) total += row.weight;
  if (counter == guarantee && !table.empty()) {
    // The guaranteed spin: the last row, the losing one, cannot come.
    total -= table.back().weight;
    counter = 0;
  }
  // The draw picks the first row whose running sum exceeds r. With weights 10, 30 and 60, r = 9
  // gives the first row and r = 10 the second. On the guaranteed spin the total drops to 40, which
  // keeps r out of the last row's share.
  const int32_t r = total > 0 ? random_().Range(0, static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX))) : 0;
  int64_t sum = 0;
  for (const auto& row : table) {
    sum += row.weight;
    if (total <= 0 || sum <= r) continue;
    Platform::Log::Info(kSlotsForGoldRewardManagerArea, " Predicted " + Describe(row.Reward) + " reward.");
    // A reward of Count 0 is a loss and lengthens the run; a win starts it again from 0.
    counter = row.Reward.Count != 0 ? 0 : counter + 1;
    record->Notify();
    return RewardData{row.Reward.RewardType, row.Reward.Count, {}};
  }
  Platform::Log::Error(kSlotsForGoldRewardManagerArea, "Miscalculated reward weights");
  record->Notify();
  return std::nullopt;
}

// Must be called under the caller's hold and followed by its Notify. A type without a branch, such
// as the jackpot marker, changes nothing.
void SlotsForGoldRewardManager::Book(const RewardData& reward, bool coinsView) {
  SlotsForGoldUserData* record = Record();
  const auto config = config_ ? config_() : nullptr;
  if (IsRewardHelper(reward.RewardType)) {
    if (AccountantManager* l = ledger())
      l->ChangeFreeHelper(reward.RewardType, reward.Count, kSource);
    else
      Platform::Log::Error(kSlotsForGoldRewardManagerArea, "no ledger: the free helpers are not booked");
  } else if (reward.RewardType == RewardTypes::coins) {
    if (AccountantManager* l = ledger())
      l->ChangeAmountCoins(reward.Count, kSource, coinsView);
    else
      Platform::Log::Error(kSlotsForGoldRewardManagerArea, "no ledger: the coins are not booked");
  } else if (reward.RewardType == RewardTypes::tournamentCurrency) {
    if (record) record->freeSpins = std::min(config ? config->maxFreespins : INT32_MAX, record->freeSpins + reward.Count);
  } else if (reward.RewardType == RewardTypes::tournamentPoints) {
    // One card per reward, whatever its Count.
    if (record) record->currentCollectedCurrency += 1;
  }
}

// Books first and animates afterwards, so an interrupted flight costs the player nothing. A type
// that is not granted keeps its pending reward.
void SlotsForGoldRewardManager::ApplyReward(const IRewardDropContainer* container, const RewardData& reward,
                                            std::function<void()> callback) {
  SlotsForGoldUserData* record = Record();
  const auto profile = profile_ ? profile_() : nullptr;
  if (!record || !profile) return;
  const bool granted = IsRewardHelper(reward.RewardType) || reward.RewardType == RewardTypes::coins ||
                       reward.RewardType == RewardTypes::tournamentCurrency || reward.RewardType == RewardTypes::tournamentPoints;
  {
    // The booking and the pending reward's end reach the profile in one write.
    DataItem::NotifyHold hold(*profile);
    if (granted) {
      Book(reward, false);
      record->notCollectedReward.reset();
    }
    record->Notify();
  }
  if (!granted) return;
  if (reward.RewardType == RewardTypes::coins && container) {
    // Booked already: the flight only shows the coins arriving at the counter.
    ShowFlyingCoins(reward.Count, kSource, container->CoinsRewardPosition(), std::move(callback));
    return;
  }
  // Book was told not to update the coins view, and without a container there is no flight to do
  // it, so the view is refreshed here.
  if (reward.RewardType == RewardTypes::coins)
    if (AccountantManager* l = ledger()) l->UpdateCoinsView(nullptr);
  if (callback) callback();
}

// Unlike ApplyReward, this also settles a full collection: with collectionCardsAmount 5 and 4
// cards held, one more card resets the count to 0 and books collectionReward.
void SlotsForGoldRewardManager::ApplyRewardSilent(const RewardData& reward) {
  SlotsForGoldUserData* record = Record();
  const auto profile = profile_ ? profile_() : nullptr;
  const auto config = config_ ? config_() : nullptr;
  if (!record || !profile) return;
  DataItem::NotifyHold hold(*profile);
  Book(reward, true);
  if (config && record->currentCollectedCurrency >= config->collectionCardsAmount) {
    // Reset before booking, so that a collection reward that is itself a card counts towards the
    // next collection.
    record->currentCollectedCurrency = 0;
    Book(config->collectionReward, true);
  }
  record->notCollectedReward.reset();
  record->Notify();
}

void SlotsForGoldRewardManager::TryGiveNotCollectedReward() {
  SlotsForGoldUserData* record = Record();
  if (!record || !record->notCollectedReward) return;
  // Copied, because ApplyRewardSilent resets the optional it comes from.
  const RewardData pending = *record->notCollectedReward;
  if (pending.Count < 1) {
    record->notCollectedReward.reset();
    record->Notify();
    return;
  }
  Platform::Log::Info(kSlotsForGoldRewardManagerArea, "the reward of an interrupted spin is granted: " + Describe(pending));
  ApplyRewardSilent(pending);
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(SlotsForGoldRewardManager)
