/*
 * Works out the album event's rewards afresh on each call, from the balance and, for the gathered
 * ones, the player's record. Nothing is cached or paid here, and a missing balance or an album
 * index or rarity outside its list gives an empty result.
 */
#include "events/albums/CollectionRewards.h"

#include "events/albums/CollectionManager.h"

namespace Tillbrook::Game {

std::vector<RewardData> AlbumRewardManager::GetRewards() {
  const CollectionBalanceConfig* balance = albums_.Balance();
  if (!balance || albumIndex_ < 0 || albumIndex_ >= static_cast<int32_t>(balance->AlbumBalanceDatas.size())) return {};
  return balance->AlbumBalanceDatas[static_cast<size_t>(albumIndex_)].Reward;
}

std::vector<RewardData> CollectionRewardManager::GetRewards() {
  // Decided on each call, so the same object can give another list once the ending is no longer
  // due.
  return albums_.NeedToShowEndingFlow() ? AccumulatedRewards() : MainRewards();
}

std::vector<RewardData> CollectionRewardManager::MainRewards() const {
  const CollectionBalanceConfig* balance = albums_.Balance();
  return balance ? balance->CollectionReward : std::vector<RewardData>{};
}

std::vector<RewardData> CollectionRewardManager::AccumulatedRewards() const {
  const CollectionBalanceConfig* balance = albums_.Balance();
  const CollectionUserData* record = albums_.Record();
  if (!balance || !record || !albums_.NeedToShowEndingFlow()) return {};
  std::vector<RewardData> gathered;
  for (int32_t a = 0; a < albums_.AlbumsCount(); ++a) {
    const auto i = static_cast<size_t>(a);
    if (i < record->Albums.size() && !record->Albums[i].IsFinishedShown && albums_.IsAlbumPendingCollected(a))
      gathered.insert(gathered.end(), balance->AlbumBalanceDatas[i].Reward.begin(), balance->AlbumBalanceDatas[i].Reward.end());
  }
  if (albums_.IsCollectionRewardPending())
    gathered.insert(gathered.end(), balance->CollectionReward.begin(), balance->CollectionReward.end());
  // Other rewards keep their order and the coins become one last entry: coins 100, an item, coins
  // 50 gives the item, then coins 150. A sum of zero adds no entry.
  std::vector<RewardData> out;
  int32_t coins = 0;
  for (const RewardData& r : gathered)
    if (r.RewardType == RewardTypes::coins)
      coins += r.Count;
    else
      out.push_back(r);
  if (coins > 0) out.push_back(RewardData{RewardTypes::coins, coins, {}});
  return out;
}

std::vector<RewardData> CollectionDupesRewardManager::GetRewards() {
  const CollectionBalanceConfig* balance = albums_.Balance();
  if (!balance || cardRarity_ < 0 || cardRarity_ >= static_cast<int32_t>(balance->DupesRewardsList.size())) return {};
  // The rarity is the index into the list: with {5, 10, 20}, rarity 1 gives 10 coins.
  return {RewardData{RewardTypes::coins, balance->DupesRewardsList[static_cast<size_t>(cardRarity_)], {}}};
}

}  // namespace Tillbrook::Game
