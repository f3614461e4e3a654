#pragma once
// What a spin of the coin slots pays and what the reels show for it. The reward is chosen first (a
// developer's pick in developer builds, the jackpot the spin won, a collection card by its chance,
// else a draw from the paid or the free-spin table with the guarantee against long losing runs),
// then the three symbols that show it: a combination made from the reward's pattern that matches no
// winning row before the reward's own row.
//
// Grants: a reward is booked and the pending reward cleared in one write of the profile, so that a
// killed process pays a spin's reward either later (from the pending reward) or already, never
// twice. Free helpers and coins go through the ledger with the source "SlotsForGold"; free spins
// (tournamentCurrency) are added up to maxFreespins; a collection card adds one to the collection's
// count; the jackpot marker is never granted itself (the spin turns it into its coins).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "economy/rewards/BaseRewardManager.h"
#include "events/slotsforgold/SlotsForGoldConfig.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

class SlotsForGoldUserData;
class UserProfileData;

// The symbols to show for `reward` with the combination table `rewardsMap` (the paid table); which
// reels belong to the winning pattern go to `importantSymbols`. A reward no row has shows the
// losing row's pattern (logged).
Combination GetCombinationForReward(const std::vector<SlotsWeightedRewardConfigMap>& rewardsMap, const RewardData& reward,
                                    Platform::RandomGenerator& random, std::array<bool, 3>* importantSymbols = nullptr);

class SlotsForGoldRewardManager : public BaseRewardManager {
 public:
  static constexpr const char* kSource = "SlotsForGold";
  static RewardData JackPotReward() { return {RewardTypes::VIPPoints, 1, {}}; }
  static RewardData CollectionCardReward() { return {RewardTypes::tournamentPoints, 1, {}}; }

  SlotsForGoldRewardManager(RewardServices services, std::function<std::shared_ptr<const SlotsForGoldConfig>()> config,
                            std::function<std::shared_ptr<UserProfileData>()> profile,
                            std::function<Platform::RandomGenerator&()> random);

  std::string RewardDialogName() const override { return "SlotsForGoldRewardDialog"; }
  std::string AnalyticsRewardFrom() const override { return kSource; }
  // The slots grant one reward at a time, never a list.
  std::vector<RewardData> GetRewards() override { return {}; }

  // The reward of a spin (none when the table's weights add up to nothing).
  std::optional<RewardData> GetReward(int32_t jackpot, int32_t collectionCards, bool isFreeSpin);
  bool TryGetCollectionCard(int32_t collectionCards, RewardData& reward);
  // Grants with its animation (a coin flight from the container's coin position); `callback` runs
  // once it is booked. The jackpot marker and unknown types are not granted and call nothing.
  void ApplyReward(const IRewardDropContainer* container, const RewardData& reward, std::function<void()> callback);
  // Grants at once; a completed collection pays its reward in the same write.
  void ApplyRewardSilent(const RewardData& reward);
  // The reward a spin left pending, granted silently (one below 1 is only cleared).
  void TryGiveNotCollectedReward();

#ifdef TILLBROOK_DEV_TOOLS
  // The developer panel's pick: every spin pays it while it is set.
  std::optional<RewardData> AdminSelectedReward;
#endif

 protected:
  void OnApplyRewardsComplete(const std::vector<RewardData>&, const IRewardDropContainer*) override {}

 private:
  SlotsForGoldUserData* Record() const;
  // Books the reward into the ledger or the record; nothing is announced (the caller's write does).
  void Book(const RewardData& reward, bool coinsView);

  std::function<std::shared_ptr<const SlotsForGoldConfig>()> config_;
  std::function<std::shared_ptr<UserProfileData>()> profile_;
  std::function<Platform::RandomGenerator&()> random_;
};

}  // namespace Tillbrook::Game
