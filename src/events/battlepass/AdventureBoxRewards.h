#pragma once
// The battle pass's reward track: the run's points become a stage, a tier and a bar (a stage is
// reached when the points are at least its threshold; -1: none yet); the controller knows which
// stage rewards, free and premium, are reached and not claimed, sums them, and records claims. The
// granter pays a claim through the game's reward granters and then marks it.
//
// A claim and its mark are one write: the granter's Claim holds the profile's announcements while
// it books the rewards and marks them, so a process killed half-way has paid and marked all or none.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/AdventureBoxData.h"
#include "data/EventRecords.h"
#include "economy/rewards/BaseRewardManager.h"
#include "events/battlepass/AdventureBoxConfigs.h"
#include "platform/engine/Event.h"

namespace Tillbrook::Game {

class AdventureBoxManager;
class UserProfileData;

// Stage numbers of the free and of the premium track (claimed ones, or the ones one claim pays).
struct RewardsSet {
  std::set<std::int32_t> rewardsFree;
  std::set<std::int32_t> rewardsPremium;
  bool IsEmpty() const { return rewardsFree.empty() && rewardsPremium.empty(); }
  bool operator==(const RewardsSet&) const = default;
};

enum class AdventureBoxRewardType : std::int32_t {
  AllUnclaimed = 0,  // every reached, unclaimed stage reward
  LastPremium = 1,   // the premium rewards of the completed tiers
};

struct BattlePassProgressState {
  bool isRewardPending = false;
  bool isMaxExperienceReached = false;
  std::int32_t levelExperience = 0;      // points above the reached stage's threshold
  std::int32_t nextLevelExperience = 0;  // points between the reached stage and the next
  std::int32_t nextStageNumber = 0;
  std::int32_t stageNumber = 0;
  std::int32_t tier = 0;

  float NormalizedLevelExperience() const {
    return nextLevelExperience == 0 ? 0.0f : static_cast<float>(levelExperience) / static_cast<float>(nextLevelExperience);
  }
  // By stage, then by the points above it.
  int CompareTo(const BattlePassProgressState& other) const;
  BattlePassProgressState Clone() const { return *this; }
  bool operator==(const BattlePassProgressState&) const = default;
};

struct BattlePassRewardsPack {
  std::vector<RewardData> rewards;
  bool isPremium = false;
  bool isClaimed = false;
};

// One stage as the main dialog shows it.
struct StageData {
  std::int32_t stage = 0;
  std::int32_t tier = 0;
  BattlePassRewardsPack freeRewardsPack;
  BattlePassRewardsPack premiumRewardsPack;
};

// Sums rewards into one per kind: the same type (and, for album packs, the same pack) adds up; the
// order is the order the kinds first came in. Keys other than a pack's are dropped.
class RewardDataComposite {
 public:
  void AddRewardData(const RewardData& reward);
  void AddRewardDatas(const std::vector<RewardData>& rewards);
  void AddRewardData(const RewardDataComposite& other) { AddRewardDatas(other.GetRewards()); }
  std::vector<RewardData> GetRewards() const;

 private:
  struct Sum {
    RewardTypes type;
    std::string key;
    std::int64_t count;
  };
  std::vector<Sum> sums_;
};

// What the track reads of the run (the manager gives its own; tests theirs).
struct RewardTrackSource {
  std::function<std::shared_ptr<const StagesConfig>()> stages;
  std::function<std::int32_t()> points;
  // The rewards of the completed missions not claimed yet.
  std::function<std::int32_t()> pendingPoints;
  std::function<bool()> hasPremium;
  std::function<BattlePassData*()> track;
  std::function<void()> save;
};

class AdventureBoxRewardsController {
 public:
  static constexpr std::int32_t STAGES_PER_TIER = StagesConfig::STAGES_PER_TIER;

  explicit AdventureBoxRewardsController(RewardTrackSource source) : source_(std::move(source)) {}

  // The claimed sets become copies of the record's lists.
  void Init(const BattlePassData& data);
  void Reset() { claimed_ = RewardsSet{}; }
  const RewardsSet& GetClaimedRewards() const { return claimed_; }

  // --- stages and tiers ---
  std::int32_t GetStageByPoints(std::int32_t points) const;
  std::int32_t GetCurrentStage() const { return GetStageByPoints(Points()); }
  std::int32_t GetStageWithPendingPoints() const;
  // The last stage of the track (-1 on an empty one).
  std::int32_t GetLastStageId() const;
  bool IsLastStagePassed() const;
  std::int32_t GetCurrentTierByStage(std::int32_t stage) const;
  std::int32_t GetCurrentTier() const { return GetCurrentTierByStage(GetCurrentStage()); }
  std::int32_t GetLastStageByTier(std::int32_t tier) const;
  bool IsTierPassed(std::int32_t tier) const { return GetCurrentStage() >= GetLastStageByTier(tier); }
  std::int32_t GetLastPassedTier() const;
  std::int32_t GetMaxTier() const;
  static bool IsStageLastInTier(std::int32_t stage) { return stage >= 1 && (stage + 1) % STAGES_PER_TIER == 0; }

  // --- rewards ---
  // The stage's free rewards, then its premium ones when the premium is owned.
  std::vector<RewardData> GetRewardsByStage(std::int32_t stage) const;
  std::vector<RewardData> GetRewardForTier(std::int32_t tier) const;
  std::string GetShirtForSkin(const std::string& skin) const;
  bool IsRewardClaimed(std::int32_t stage, bool isPremium) const;
  // Anything reached up to the stage and not claimed (premium ones only with the premium).
  bool IsAnyPossibleUnclaimedRewardForStage(std::int32_t stage) const;
  bool IsAnyClaimableReward() const { return IsAnyPossibleUnclaimedRewardForStage(GetCurrentStage()); }
  bool IsAnyPossibleUnclaimedReward() const;
  // Whether the tier holds a stage reward neither claimed nor in `claimInProgress`.
  bool IsTierHasClaimableReward(std::int32_t tier, const RewardsSet& claimInProgress = {}) const;
  RewardsSet GetClaimableRewardsSetForStage(std::int32_t stage) const;
  RewardsSet GetClaimableRewardsSet() const { return GetClaimableRewardsSetForStage(GetCurrentStage()); }
  std::vector<RewardData> GetRewardDatasByRewardsSet(const RewardsSet& set) const;
  std::vector<RewardData> GetClaimableRewardDatas(const RewardsSet& set) const { return GetRewardDatasByRewardsSet(set); }
  // The premium rewards of the passed tiers not claimed yet (none without the premium).
  std::vector<RewardData> GetUnclaimedTierRewards() const;
  std::vector<RewardData> GetAllPremiumRewards() const;
  std::vector<RewardData> GetAllPremiumRewardsBeforeCurrentStage() const;
  std::vector<StageData> GetStageViewStates() const;
  BattlePassRewardsPack GenerateRewardsPack(const std::vector<RewardData>& rewards, std::int32_t stage, bool isPremium) const;

  // --- progress ---
  BattlePassProgressState GetBattlePassProgressState(std::int32_t points) const;
  std::int32_t GetNextStageExperience(std::int32_t stage) const;

  // --- marking ---
  void MarkRewardAsClaimed(std::int32_t stage, bool isPremium);
  void MarkRewardsAsClaimed(const RewardsSet& set);
  // The record's last claimed tier becomes the last passed one, saved.
  void MarkTierRewardsClaimed();
  // Developer: the points just below the next stage, every stage up to it claimed.
  void SetCurrentStage(std::int32_t stage, const std::function<void(std::int32_t)>& setPoints);

  // Raised by the two marking operations.
  Platform::Event<> RewardClaimedEvent;

  const std::vector<BattlePassStageConfig>& Stages() const;
  // The entry of a stage (its position in the row), none without one.
  const BattlePassStageConfig* EntryOf(std::int32_t stage) const;

 private:
  std::int32_t Points() const { return source_.points ? source_.points() : 0; }
  bool HasPremium() const { return source_.hasPremium && source_.hasPremium(); }

  RewardTrackSource source_;
  RewardsSet claimed_;
};

// The granter of the battle pass's claims: the stages' rewards (AllUnclaimed) or the completed
// tiers' premium rewards (LastPremium). The run's card back is the one its skin unlocks; event
// points are battle pass points.
class AdventureBoxRewardManager : public BaseRewardManager {
 public:
  static constexpr const char* kDialogName = "AdventureBoxRewardDialog";
  static constexpr const char* kSource = "AdventureBox";

  AdventureBoxRewardManager(RewardServices services, AdventureBoxManager& manager);

  // The claim of a kind over the track as it is now.
  void Init(AdventureBoxRewardType type, const RewardsSet& unused = {});
  void SetReward(RewardsSet set, std::vector<RewardData> rewards, AdventureBoxRewardType type);
  std::vector<RewardData> GetRewards() override { return pendingRewards_; }
  const RewardsSet& PendingRewardsSet() const { return pendingRewardsSet_; }
  AdventureBoxRewardType Type() const { return type_; }
  std::string RewardDialogName() const override { return kDialogName; }
  std::string AnalyticsRewardFrom() const override { return kSource; }
  // Pays the pending claim and marks it; `source` as ApplyRewards. The pending claim is then empty:
  // a second call pays nothing. (ApplyRewards itself pays and marks in one write of the profile.)
  void Claim(const IRewardDropContainer* container = nullptr, std::optional<std::string> source = std::nullopt);

 protected:
  void HandleReward(const RewardData& reward, const IRewardDropContainer* container, const std::string& source) override;
  void RewardHandler(const std::vector<RewardData>& rewards, const IRewardDropContainer* container,
                     const std::string& source) override;
  void OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer* container) override;

 private:
  AdventureBoxManager& manager_;
  // Held from the first reward booked to the claim's mark.
  std::shared_ptr<UserProfileData> held_;
  AdventureBoxRewardType type_ = AdventureBoxRewardType::AllUnclaimed;
  RewardsSet pendingRewardsSet_;
  std::vector<RewardData> pendingRewards_;
};

}  // namespace Tillbrook::Game
