/*
 * Pays out the two kinds of duel reward, with the duel record as the state both share. The place
 * rewards are read from its pending list, and a callback is told once they are applied. A streak
 * chest is first drawn into the record by CalculateRewards, then read by GetRewards, paid by
 * HandleReward and wiped by ClearCollectedChest. The record, config and bag are fetched through
 * callbacks at each use, and a null one ends the step early.
 */
#include "events/pvp/PvpLeaderboard.h"

#include <algorithm>

#include "data/PvpCompetitionData.h"
#include "economy/AccountantManager.h"
#include "events/pvp/PvpAnalytics.h"
#include "events/pvp/PvpBagManager.h"
#include "events/pvp/PvpCompetitionConfig.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

// --- place rewards ---

PvpLeaderboardRewardManager::PvpLeaderboardRewardManager(RewardServices services, std::function<PvpCompetitionData*()> data,
                                                         std::function<void()> applied)
    : BaseRewardManager(std::move(services)), data_(std::move(data)), applied_(std::move(applied)) {}

std::vector<RewardData> PvpLeaderboardRewardManager::GetRewards() {
  const PvpCompetitionData* data = data_ ? data_() : nullptr;
  // A copy, so emptying the record's list later leaves the caller's rewards intact.
  return data ? data->pendingLeaderboardRewards : std::vector<RewardData>{};
}

void PvpLeaderboardRewardManager::OnApplyRewardsComplete(const std::vector<RewardData>&, const IRewardDropContainer*) {
  if (applied_) applied_();
}

// --- the streak chest ---

PvpPointsStreakRewardManager::PvpPointsStreakRewardManager(RewardServices services,
                                                           std::function<std::shared_ptr<const PvpCompetitionConfig>()> config,
                                                           std::function<PvpCompetitionData*()> data,
                                                           std::function<PvpBagManager*()> bag,
                                                           std::function<int32_t()> levelPrice,
                                                           std::function<uint32_t()> chestSeed, Send send)
    : BaseRewardManager(std::move(services)),
      config_(std::move(config)),
      data_(std::move(data)),
      bag_(std::move(bag)),
      levelPrice_(std::move(levelPrice)),
      chestSeed_(std::move(chestSeed)),
      send_(std::move(send)) {}

std::vector<RewardData> PvpPointsStreakRewardManager::GetRewards() {
  const PvpCompetitionData* data = data_ ? data_() : nullptr;
  if (!data || data->PendingPointsStreakRewards.empty()) return {};
  // The negative check comes before the cast, since -1 as size_t would be huge and clamp to the
  // whole chest. With 8 cards, a count of 3 gives 3, -1 gives 0 and 10 gives 8.
  const auto n =
      std::clamp<size_t>(static_cast<size_t>(std::max(data->RewardedCardsCount, 0)), 0, data->PendingPointsStreakRewards.size());
  return {data->PendingPointsStreakRewards.begin(), data->PendingPointsStreakRewards.begin() + static_cast<std::ptrdiff_t>(n)};
}

void PvpPointsStreakRewardManager::CalculateRewards() {
  PvpCompetitionData* data = data_ ? data_() : nullptr;
  const auto config = config_ ? config_() : nullptr;
  PvpBagManager* bag = bag_ ? bag_() : nullptr;
  // Checked before the bag is touched, so a missing record or config doesn't use up a draw.
  if (!data || !config || !bag) return;
  const int32_t levelPrice = levelPrice_ ? levelPrice_() : 0;
  // Popped before the cards are drawn: the draw needs this count, and GetRewards later cuts the
  // row by it.
  data->RewardedCardsCount = bag->PopRewardedCardsFromBag();
  // Each chest is drawn from a generator of its own, seeded afresh.
  Platform::RandomGenerator chest(chestSeed_ ? chestSeed_() : 0u);
  data->PendingPointsStreakRewards = config->GetPointsStreakRewards(levelPrice, data->RewardedCardsCount, chest);
  // Picks left from an earlier chest would give HandleReward wrong start positions for the coins.
  data->AlreadyPickedPointsStreakRewards = IdRewardMap{};
  data->PickedPointsStreakRewardCounter = 0;
  data->Notify();
}

void PvpPointsStreakRewardManager::HandleReward(const RewardData& reward, const IRewardDropContainer* container,
                                                const std::string& source) {
  if (reward.RewardType != RewardTypes::coins) {
    BaseRewardManager::HandleReward(reward, container, source);
    return;
  }
  // Coins skip the base handling and are booked here unchanged, because the draw already scaled
  // them to the level price.
  AccountantManager* l = ledger();
  if (!l) {
    Platform::Log::Error("PvpCompetition", "no coin ledger; " + std::to_string(reward.Count) + " chest coins not granted");
    return;
  }
  Platform::Vector3 from{0, 0, 0};
  const PvpCompetitionData* data = data_ ? data_() : nullptr;
  // The opened card is found by comparing rewards, and the first equal pick decides. Without a
  // match, or when that card isn't shown, the coins fly from the origin.
  if (const auto* cards = dynamic_cast<const IPvpChestCardPositions*>(container); cards && data)
    for (const auto& [cardId, picked] : data->AlreadyPickedPointsStreakRewards)
      if (picked == reward) {
        if (const auto at = cards->ChestCardPosition(cardId)) from = *at;
        break;
      }
  const Currency booked = l->ChangeAmountCoins(reward.Count, source.empty() ? AnalyticsRewardFrom() : source, false);
  // The flight shows the difference the ledger booked, not the requested count.
  ShowFlyingCoins(booked.GetDiff(), source, from, container ? container->OnFlyingAnimationCompleted() : std::function<void()>{});
}

// The chest is cleared only here, since HandleReward still needs the record's picks while coins
// are paid.
void PvpPointsStreakRewardManager::OnApplyRewardsComplete(const std::vector<RewardData>&, const IRewardDropContainer*) {
  ClearCollectedChest();
}

void PvpPointsStreakRewardManager::ClearCollectedChest() {
  PvpCompetitionData* data = data_ ? data_() : nullptr;
  if (!data) return;
  // Reported first, because the count it carries is zeroed below.
  if (send_) send_(PvpAnalytics::ChestOpen(data->RewardedCardsCount));
  data->PendingPointsStreakRewards.clear();
  data->AlreadyPickedPointsStreakRewards = IdRewardMap{};
  data->PickedPointsStreakRewardCounter = 0;
  data->RewardedCardsCount = 0;
  data->PointsStreak = 0;
  data->ClaimedPointsStreakRewardCounter += 1;
  data->Notify();
}

}  // namespace Tillbrook::Game
