#pragma once
// The album event's granters: one album's reward, the collection's reward (or, once the run is
// over, everything still owed, gathered), and the coins of one duplicate card. The manager makes
// one of each and pays through them inside its own writes (CollectionManager::Collect*).
#include <cstdint>
#include <string>
#include <vector>

#include "economy/rewards/BaseRewardManager.h"

namespace Tillbrook::Game {

class CollectionManager;

class AlbumRewardManager : public BaseRewardManager {
 public:
  AlbumRewardManager(RewardServices services, const CollectionManager& albums)
      : BaseRewardManager(std::move(services)), albums_(albums) {}
  void SetAlbumIndex(int32_t index) { albumIndex_ = index; }
  std::string RewardDialogName() const override { return "AlbumDialog"; }
  std::string AnalyticsRewardFrom() const override { return "AlbumDialog"; }
  std::vector<RewardData> GetRewards() override;

 protected:
  void OnApplyRewardsComplete(const std::vector<RewardData>&, const IRewardDropContainer*) override {}

 private:
  const CollectionManager& albums_;
  int32_t albumIndex_ = 0;
};

class CollectionRewardManager : public BaseRewardManager {
 public:
  CollectionRewardManager(RewardServices services, const CollectionManager& albums)
      : BaseRewardManager(std::move(services)), albums_(albums) {}
  std::string RewardDialogName() const override { return "CollectionDialog"; }
  std::string AnalyticsRewardFrom() const override { return "CollectionDialog"; }
  // The gathered rewards while the ending is due, else the collection's own reward.
  std::vector<RewardData> GetRewards() override;
  std::vector<RewardData> MainRewards() const;
  // While the ending is due: the rewards of the albums that wait and were never shown finished,
  // then the collection's reward when it is owed, the coins of all of them summed into one coin
  // reward at the end; empty otherwise.
  std::vector<RewardData> AccumulatedRewards() const;

 protected:
  void OnApplyRewardsComplete(const std::vector<RewardData>&, const IRewardDropContainer*) override {}

 private:
  const CollectionManager& albums_;
};

class CollectionDupesRewardManager : public BaseRewardManager {
 public:
  CollectionDupesRewardManager(RewardServices services, const CollectionManager& albums)
      : BaseRewardManager(std::move(services)), albums_(albums) {}
  void SetCardRarity(int32_t rarity) { cardRarity_ = rarity; }
  std::string RewardDialogName() const override { return "PackDialog"; }
  std::string AnalyticsRewardFrom() const override { return "Dupes"; }
  std::vector<RewardData> GetRewards() override;

 protected:
  void OnApplyRewardsComplete(const std::vector<RewardData>&, const IRewardDropContainer*) override {}

 private:
  const CollectionManager& albums_;
  int32_t cardRarity_ = 0;
};

}  // namespace Tillbrook::Game
