#pragma once
// The duels' two kinds of reward. Each won duel is a point on the run's board of simulated
// competitors (the time engine of the leaderboard kit, over the duel record); the final place of a
// run pays a reward pack. A win streak of the configured length earns a streak chest: a row of
// face-down cards of which the player opens a few, the opened ones paid out.
//
// Chest layout (PendingPointsStreakRewards): TotalRewardedCards entries; the first
// RewardedCardsCount are what the player receives, the one at position RewardedCardsCount (when
// there is one) is a placeholder (none, 0) and the rest fill the chest's other cards. Coins are
// already scaled to the level price, so they are booked as they stand.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/rewards/BaseRewardManager.h"
#include "liveops/kits/leaderboards/TimeLeaderboard.h"

namespace Corvanta::Analytics {
class HACustomEvent;
}

namespace Tillbrook::Game {

class PvpBagManager;
class PvpCompetitionConfig;
class PvpCompetitionData;

// The duel board: the time engine over the duel record (TournamentWorld::board). Its result event
// reports the player's place and points from the record's saved row, as the duel record answers.
class PvpLeaderboardManager : public LeaderboardManager {
 public:
  using LeaderboardManager::LeaderboardManager;
};

// What the chest dialog offers the chest's granter: where an opened card of the chest lies on
// screen (none when the card is not shown).
class IPvpChestCardPositions {
 public:
  virtual ~IPvpChestCardPositions() = default;
  virtual std::optional<Platform::Vector3> ChestCardPosition(int32_t cardId) const = 0;
};

// Grants the final place's rewards of a stopped run ("PvpLeaderboard"); its completion empties
// the pending list.
class PvpLeaderboardRewardManager : public BaseRewardManager {
 public:
  PvpLeaderboardRewardManager(RewardServices services, std::function<PvpCompetitionData*()> data, std::function<void()> applied);
  std::string RewardDialogName() const override { return {}; }
  std::string AnalyticsRewardFrom() const override { return "PvpLeaderboard"; }
  std::vector<RewardData> GetRewards() override;

 protected:
  void OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer* container) override;

 private:
  std::function<PvpCompetitionData*()> data_;
  std::function<void()> applied_;
};

// Computes and grants the streak chest ("PvpChest").
class PvpPointsStreakRewardManager : public BaseRewardManager {
 public:
  using Send = std::function<void(const Corvanta::Analytics::HACustomEvent&)>;
  // `levelPrice`: the current level price; `chestSeed`: the seed of the generator each chest is
  // drawn from (the clock's in the game).
  PvpPointsStreakRewardManager(RewardServices services, std::function<std::shared_ptr<const PvpCompetitionConfig>()> config,
                               std::function<PvpCompetitionData*()> data, std::function<PvpBagManager*()> bag,
                               std::function<int32_t()> levelPrice, std::function<uint32_t()> chestSeed, Send send);
  std::string RewardDialogName() const override { return {}; }
  std::string AnalyticsRewardFrom() const override { return "PvpChest"; }
  // The cards the player receives: the first RewardedCardsCount of the chest (none without one).
  std::vector<RewardData> GetRewards() override;
  // The chest of a reached streak: its open count from the bag, its cards drawn, nothing opened yet;
  // saved.
  void CalculateRewards();
  // The chest is collected: reported, cleared, the streak back to 0 and one more chest counted;
  // saved. Also for a chest with nothing to receive.
  void ClearCollectedChest();

 protected:
  void HandleReward(const RewardData& reward, const IRewardDropContainer* container, const std::string& source) override;
  void OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer* container) override;

 private:
  std::function<std::shared_ptr<const PvpCompetitionConfig>()> config_;
  std::function<PvpCompetitionData*()> data_;
  std::function<PvpBagManager*()> bag_;
  std::function<int32_t()> levelPrice_;
  std::function<uint32_t()> chestSeed_;
  Send send_;
};

}  // namespace Tillbrook::Game
