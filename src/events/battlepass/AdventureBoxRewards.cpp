/*
 * Turns a run's points into stages and tiers, works out which rewards are still unclaimed, and
 * pays them. The controller reads the configuration, the saved record and the pending points
 * through source_, and keeps the claimed stages in claimed_, which Init fills from the record. The
 * granter gets its pending set and list from Init or SetReward, pays them in Claim, and has them
 * marked with the controller in OnApplyRewardsComplete. Stages lie in one row that opens with
 * stage -1, so stage s is expected at index s + 1; much of the index arithmetic rests on that.
 */
#include "events/battlepass/AdventureBoxRewards.h"

#include <algorithm>

#include "data/UserProfileData.h"
#include "events/battlepass/AdventureBoxAnalytics.h"
#include "events/battlepass/AdventureBoxManager.h"
#include "game/cosmetics/CardShirtsManager.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kAdventureBoxRewardsArea = "AdventureBox";
// Stages() returns a reference, so the empty row it falls back on has to outlive the call.
const std::vector<BattlePassStageConfig> kNoStages;
}  // namespace

// --- value types ---

int BattlePassProgressState::CompareTo(const BattlePassProgressState& other) const {
  // The stage decides first and the experience inside it second; the other fields do not count, so
  // states that differ only there compare equal.
  if (stageNumber != other.stageNumber) return stageNumber > other.stageNumber ? 1 : -1;
  if (levelExperience != other.levelExperience) return levelExperience > other.levelExperience ? 1 : -1;
  return 0;
}

// Rewards of the same type and key are added into one sum, and a new pair goes to the end, so the
// order of first appearance is kept. Counts of 5 and 3 of one type become a single 8, while two
// album packs with different keys stay apart.
void RewardDataComposite::AddRewardData(const RewardData& reward) {
  // Only an album pack keeps its key: the pack it opens.
  const std::string key = reward.RewardType == RewardTypes::AlbumPack ? reward.Key : std::string();
  for (auto& s : sums_)
    if (s.type == reward.RewardType && s.key == key) {
      s.count += reward.Count;
      return;
    }
  sums_.push_back(Sum{reward.RewardType, key, reward.Count});
}

void RewardDataComposite::AddRewardDatas(const std::vector<RewardData>& rewards) {
  for (const auto& r : rewards) AddRewardData(r);
}

std::vector<RewardData> RewardDataComposite::GetRewards() const {
  std::vector<RewardData> out;
  out.reserve(sums_.size());
  // The sums are clamped to what a reward's count can hold: a negative sum becomes 0 and one above
  // INT32_MAX stops there.
  for (const auto& s : sums_)
    out.push_back(RewardData{s.type, static_cast<int32_t>(std::clamp<int64_t>(s.count, 0, INT32_MAX)), s.key});
  return out;
}

// --- the track ---

const std::vector<BattlePassStageConfig>& AdventureBoxRewardsController::Stages() const {
  // The reference points into the configuration the source hands out, so it is good only while
  // that configuration lives.
  const auto config = source_.stages ? source_.stages() : nullptr;
  return config ? config->GetStagesInARow() : kNoStages;
}

const BattlePassStageConfig* AdventureBoxRewardsController::EntryOf(int32_t stage) const {
  const auto& row = Stages();
  // Stage -1 is looked for at index 0 and stage 0 at index 1; the 64-bit sum keeps stage + 1 from
  // overflowing. If the entry there carries another number, as in a row with a hole, the whole row
  // is searched instead.
  const int64_t position = static_cast<int64_t>(stage) + 1;
  if (position >= 0 && position < static_cast<int64_t>(row.size()) && row[static_cast<size_t>(position)].stage == stage)
    return &row[static_cast<size_t>(position)];
  for (const auto& e : row)
    if (e.stage == stage) return &e;
  return nullptr;
}

void AdventureBoxRewardsController::Init(const BattlePassData& data) {
  // Starts from an empty set, so claims held from an earlier Init do not mix with those of the
  // given record.
  claimed_ = RewardsSet{};
  claimed_.rewardsFree.insert(data.claimedRewardsFree.begin(), data.claimedRewardsFree.end());
  claimed_.rewardsPremium.insert(data.claimedRewardsPremium.begin(), data.claimedRewardsPremium.end());
}

// Finds the last stage whose experience the points reach, which needs the row in ascending order
// of experience. With stage 1 at 100 and stage 2 at 250, 100 and 249 points both give stage 1 and
// 250 gives stage 2. No points give -1; positive points with an empty row give 0.
int32_t AdventureBoxRewardsController::GetStageByPoints(int32_t points) const {
  if (points <= 0) return -1;
  int32_t stage = 0;
  for (const auto& e : Stages()) {
    if (e.experience > points) break;
    stage = e.stage;
  }
  return stage;
}

int32_t AdventureBoxRewardsController::GetStageWithPendingPoints() const {
  return GetStageByPoints(Points() + (source_.pendingPoints ? source_.pendingPoints() : 0));
}

// One is taken off for the leading stage -1 and one because stages count from 0: a row of 12
// entries ends at stage 10. An empty row gives -2, which keeps range checks against it false.
int32_t AdventureBoxRewardsController::GetLastStageId() const { return static_cast<int32_t>(Stages().size()) - 2; }

bool AdventureBoxRewardsController::IsLastStagePassed() const {
  const auto& row = Stages();
  return !row.empty() && Points() >= row.back().experience;
}

int32_t AdventureBoxRewardsController::GetCurrentTierByStage(int32_t stage) const {
  const auto& row = Stages();
  // The direct lookup trusts the stage to sit at index stage + 1; stages outside the range are
  // searched for by number, and an unknown one counts as tier 0.
  if (stage >= 0 && stage <= GetLastStageId()) return row[static_cast<size_t>(stage) + 1].tier;
  for (const auto& e : row)
    if (e.stage == stage) return e.tier;
  return 0;
}

int32_t AdventureBoxRewardsController::GetLastStageByTier(int32_t tier) const {
  const auto config = source_.stages ? source_.stages() : nullptr;
  // An unknown or empty tier answers 0, the same value as a tier that ends at stage 0.
  if (!config || tier < 0 || tier >= static_cast<int32_t>(config->Stage.size())) return 0;
  const auto& map = config->Stage[static_cast<size_t>(tier)];
  return map.Empty() ? 0 : (map.end() - 1)->second.stage;
}

int32_t AdventureBoxRewardsController::GetLastPassedTier() const {
  const int32_t stage = GetCurrentStage();
  const int32_t tier = GetCurrentTierByStage(stage);
  // A tier is passed only once its last stage is reached: in the middle of tier 2 the answer is 1,
  // at its last stage 2, and in the middle of tier 0 it is -1, meaning none.
  return IsStageLastInTier(stage) ? tier : tier - 1;
}

int32_t AdventureBoxRewardsController::GetMaxTier() const {
  const auto config = source_.stages ? source_.stages() : nullptr;
  return config ? static_cast<int32_t>(config->Stage.size()) - 1 : -1;
}

// The premium rewards follow the free ones and are left out without premium. Nothing is merged
// here, so a type present in both columns appears twice.
std::vector<RewardData> AdventureBoxRewardsController::GetRewardsByStage(int32_t stage) const {
  const auto config = source_.stages ? source_.stages() : nullptr;
  if (!config) return {};
  for (const auto& map : config->Stage)
    if (const BattlePassStageConfig* e = map.Find(stage)) {
      std::vector<RewardData> out = e->freeRewards;
      if (HasPremium()) out.insert(out.end(), e->premiumRewards.begin(), e->premiumRewards.end());
      return out;
    }
  return {};
}

std::vector<RewardData> AdventureBoxRewardsController::GetRewardForTier(int32_t tier) const {
  const auto config = source_.stages ? source_.stages() : nullptr;
  if (!config || config->PremiumRewardsForTier.empty() || tier < 0) return {};
  // Tiers beyond the list repeat its last entry: with three entries, tier 5 gets the one at index
  // 2.
  const size_t i = std::min(static_cast<size_t>(tier), config->PremiumRewardsForTier.size() - 1);
  return config->PremiumRewardsForTier[i].rewards;
}

std::string AdventureBoxRewardsController::GetShirtForSkin(const std::string& skin) const {
  const auto config = source_.stages ? source_.stages() : nullptr;
  const std::string* shirt = config ? config->ShirtSkinMap.Find(skin) : nullptr;
  // A skin without an entry in the map serves as its own shirt id.
  return shirt ? *shirt : skin;
}

bool AdventureBoxRewardsController::IsRewardClaimed(int32_t stage, bool isPremium) const {
  const auto& set = isPremium ? claimed_.rewardsPremium : claimed_.rewardsFree;
  return set.contains(stage);
}

bool AdventureBoxRewardsController::IsAnyPossibleUnclaimedRewardForStage(int32_t stage) const {
  const auto& row = Stages();
  // Capped at the last stage of the row, so index i + 1 stays inside it; for an empty row the cap
  // is -2 and neither loop runs.
  const int32_t last = std::min(stage, static_cast<int32_t>(row.size()) - 2);
  if (HasPremium())
    for (int32_t i = 0; i <= last; ++i)
      if (!claimed_.rewardsPremium.contains(i) && !row[static_cast<size_t>(i) + 1].premiumRewards.empty()) return true;
  for (int32_t i = 0; i <= last; ++i)
    if (!claimed_.rewardsFree.contains(i) && !row[static_cast<size_t>(i) + 1].freeRewards.empty()) return true;
  return false;
}

bool AdventureBoxRewardsController::IsAnyPossibleUnclaimedReward() const {
  // Asks up to the end of the last tier, whatever the points, so rewards of stages not reached yet
  // count too.
  return IsAnyPossibleUnclaimedRewardForStage(GetLastStageByTier(GetMaxTier()));
}

bool AdventureBoxRewardsController::IsTierHasClaimableReward(int32_t tier, const RewardsSet& inProgress) const {
  const auto config = source_.stages ? source_.stages() : nullptr;
  if (!config || config->Stage.empty()) return false;
  const auto& map = tier >= 0 && tier < static_cast<int32_t>(config->Stage.size()) ? config->Stage[static_cast<size_t>(tier)]
                                                                                   : config->Stage.front();
  if (map.Empty()) return false;
  const int32_t end = (map.end() - 1)->second.stage;
  // The start relies on every earlier tier holding STAGES_PER_TIER stages, while the end comes
  // from the tier's own map, so a shorter last tier still works. Stages in inProgress are treated
  // as claimed already.
  const int32_t start = tier * STAGES_PER_TIER;
  const auto& row = Stages();
  const int32_t last = std::min(end, static_cast<int32_t>(row.size()) - 2);
  if (HasPremium())
    for (int32_t i = std::max(start, 0); i <= last; ++i)
      if (!claimed_.rewardsPremium.contains(i) && !inProgress.rewardsPremium.contains(i) &&
          !row[static_cast<size_t>(i) + 1].premiumRewards.empty())
        return true;
  for (int32_t i = std::max(start, 0); i <= last; ++i)
    if (!claimed_.rewardsFree.contains(i) && !inProgress.rewardsFree.contains(i) &&
        !row[static_cast<size_t>(i) + 1].freeRewards.empty())
      return true;
  return false;
}

// Premium is checked at the time of the call: a stage whose free reward was claimed earlier comes
// back with its premium reward once the run has premium. Stages without rewards in a column are
// not put in that column's set.
RewardsSet AdventureBoxRewardsController::GetClaimableRewardsSetForStage(int32_t stage) const {
  RewardsSet set;
  for (const auto& e : Stages()) {
    if (e.stage > stage) break;
    if (HasPremium() && !claimed_.rewardsPremium.contains(e.stage) && !e.premiumRewards.empty())
      set.rewardsPremium.insert(e.stage);
    if (!claimed_.rewardsFree.contains(e.stage) && !e.freeRewards.empty()) set.rewardsFree.insert(e.stage);
  }
  return set;
}

// Stages the row does not know add nothing, and equal rewards from different stages are merged
// into one.
std::vector<RewardData> AdventureBoxRewardsController::GetRewardDatasByRewardsSet(const RewardsSet& set) const {
  RewardDataComposite sum;
  for (int32_t stage : set.rewardsFree)
    if (const BattlePassStageConfig* e = EntryOf(stage)) sum.AddRewardDatas(e->freeRewards);
  for (int32_t stage : set.rewardsPremium)
    if (const BattlePassStageConfig* e = EntryOf(stage)) sum.AddRewardDatas(e->premiumRewards);
  return sum.GetRewards();
}

std::vector<RewardData> AdventureBoxRewardsController::GetUnclaimedTierRewards() const {
  if (!HasPremium()) return {};
  const BattlePassData* track = source_.track ? source_.track() : nullptr;
  // The record holds the highest tier already paid, with -1 for none, which also stands in for a
  // missing record. With 0 paid and tier 2 passed, the loop sums tiers 1 and 2.
  const int32_t claimed = track ? track->claimedPremiumTierRewards : -1;
  const int32_t passed = GetLastPassedTier();
  if (claimed >= passed) return {};
  RewardDataComposite sum;
  for (int32_t t = claimed + 1; t <= passed; ++t)
    if (IsTierPassed(t)) sum.AddRewardDatas(GetRewardForTier(t));
  return sum.GetRewards();
}

std::vector<RewardData> AdventureBoxRewardsController::GetAllPremiumRewards() const {
  RewardDataComposite sum;
  for (const auto& e : Stages()) sum.AddRewardDatas(e.premiumRewards);
  return sum.GetRewards();
}

std::vector<RewardData> AdventureBoxRewardsController::GetAllPremiumRewardsBeforeCurrentStage() const {
  const int32_t current = GetCurrentStage();
  RewardDataComposite sum;
  for (const auto& e : Stages())
    if (e.stage <= current) sum.AddRewardDatas(e.premiumRewards);
  return sum.GetRewards();
}

std::vector<StageData> AdventureBoxRewardsController::GetStageViewStates() const {
  std::vector<StageData> out;
  for (const auto& e : Stages()) {
    // The entry for stage -1 is the start of the track and gets no view state.
    if (e.stage < 0) continue;
    out.push_back(StageData{e.stage, e.tier, GenerateRewardsPack(e.freeRewards, e.stage, false),
                            GenerateRewardsPack(e.premiumRewards, e.stage, true)});
  }
  return out;
}

BattlePassRewardsPack AdventureBoxRewardsController::GenerateRewardsPack(const std::vector<RewardData>& rewards, int32_t stage,
                                                                         bool isPremium) const {
  return BattlePassRewardsPack{rewards, isPremium, IsRewardClaimed(stage, isPremium)};
}

// With stage 1 at 100 and stage 2 at 250, 120 points give stage 1, a levelExperience of 20 and a
// nextLevelExperience of 150: both are measured from the start of the stage, not from the start of
// the run.
BattlePassProgressState AdventureBoxRewardsController::GetBattlePassProgressState(int32_t points) const {
  BattlePassProgressState state;
  state.stageNumber = GetStageByPoints(points);
  state.isRewardPending = IsAnyClaimableReward();
  state.tier = GetCurrentTierByStage(state.stageNumber);
  if (const BattlePassStageConfig* e = EntryOf(state.stageNumber)) {
    state.levelExperience = points - e->experience;
    state.nextStageNumber = state.stageNumber + 1;
  } else {
    state.isMaxExperienceReached = true;
  }
  state.nextLevelExperience = GetNextStageExperience(state.stageNumber);
  return state;
}

int32_t AdventureBoxRewardsController::GetNextStageExperience(int32_t stage) const {
  const BattlePassStageConfig* next = EntryOf(stage + 1);
  const BattlePassStageConfig* here = EntryOf(stage);
  // The span from this stage to the next. The last stage has no next one and reuses the span
  // before it: with the final entries at 900 and 1000 it answers 100. Fewer than two entries give
  // 0.
  if (next && here) return next->experience - here->experience;
  const auto& row = Stages();
  if (row.size() < 2) return 0;
  return row.back().experience - row[row.size() - 2].experience;
}

void AdventureBoxRewardsController::MarkRewardAsClaimed(int32_t stage, bool isPremium) {
  if (isPremium && !HasPremium()) return;
  auto& set = isPremium ? claimed_.rewardsPremium : claimed_.rewardsFree;
  // A stage marked before raises no second event; a premium mark without premium has already
  // returned above.
  if (!set.insert(stage).second) return;
  RewardClaimedEvent.Invoke();
}

// Marks a whole claim with a single event at the end, so listeners see both columns complete.
// Unlike the single mark, it raises the event even when nothing in the set is new.
void AdventureBoxRewardsController::MarkRewardsAsClaimed(const RewardsSet& set) {
  claimed_.rewardsFree.insert(set.rewardsFree.begin(), set.rewardsFree.end());
  claimed_.rewardsPremium.insert(set.rewardsPremium.begin(), set.rewardsPremium.end());
  RewardClaimedEvent.Invoke();
}

void AdventureBoxRewardsController::MarkTierRewardsClaimed() {
  // Stores the highest passed tier, the point after which GetUnclaimedTierRewards starts next
  // time.
  if (BattlePassData* track = source_.track ? source_.track() : nullptr) track->claimedPremiumTierRewards = GetLastPassedTier();
  if (source_.save) source_.save();
}

void AdventureBoxRewardsController::SetCurrentStage(int32_t stage, const std::function<void(int32_t)>& setPoints) {
  const auto& row = Stages();
  // The next stage's experience is needed below, so the last stage is refused: a row of 12 entries
  // accepts -1 to 9. For -1 the unsigned sum wraps round to 1, which is the index of stage 0.
  if (stage < -1 || static_cast<size_t>(stage) + 2 >= row.size()) {
    Platform::Log::Error(kAdventureBoxRewardsArea, "SetCurrentStage: " + std::to_string(stage) + " > GetStagesInARow Count");
    return;
  }
  // Just below the next stage, never below this one.
  const int32_t points =
      std::max(row[static_cast<size_t>(stage) + 2].experience - 20, row[static_cast<size_t>(stage) + 1].experience);
  // With this stage at 100 and the next at 250 the points become 230; with the next at 110 they
  // become 100, as 90 would fall back a stage. They are set before the marks, so listeners of the
  // claim event find the new points.
  if (setPoints) setPoints(points);
  for (int32_t i = 0; i <= stage; ++i) {
    if (HasPremium()) MarkRewardAsClaimed(i, true);
    MarkRewardAsClaimed(i, false);
  }
  if (BattlePassData* track = source_.track ? source_.track() : nullptr) track->lastShownTier = GetCurrentTierByStage(stage);
  if (source_.save) source_.save();
}

// --- the granter ---

AdventureBoxRewardManager::AdventureBoxRewardManager(RewardServices services, AdventureBoxManager& manager)
    : BaseRewardManager(std::move(services)), manager_(manager) {}

// LastPremium pays the tier rewards, whose mark is a tier number in the record, so its set plays
// no part in the marking. The other types pay the unclaimed stages up to the current one, and
// their set is what gets marked.
void AdventureBoxRewardManager::Init(AdventureBoxRewardType type, const RewardsSet&) {
  type_ = type;
  const AdventureBoxRewardsController& track = manager_.RewardsController();
  if (type == AdventureBoxRewardType::LastPremium) {
    pendingRewardsSet_ = RewardsSet{};
    pendingRewardsSet_.rewardsPremium.insert(track.GetLastStageId());
    pendingRewards_ = track.GetUnclaimedTierRewards();
  } else {
    pendingRewardsSet_ = track.GetClaimableRewardsSetForStage(track.GetCurrentStage());
    pendingRewards_ = track.GetRewardDatasByRewardsSet(pendingRewardsSet_);
  }
}

// The list is what gets paid and the set is what gets marked, so the caller has to pass two that
// belong together.
void AdventureBoxRewardManager::SetReward(RewardsSet set, std::vector<RewardData> rewards, AdventureBoxRewardType type) {
  pendingRewardsSet_ = std::move(set);
  pendingRewards_ = std::move(rewards);
  type_ = type;
}

// The set may be cleared only after ApplyRewards, because OnApplyRewardsComplete reads it to mark
// the stages. Afterwards nothing is pending, so a repeated claim has no rewards left to pay.
void AdventureBoxRewardManager::Claim(const IRewardDropContainer* container, std::optional<std::string> source) {
  ApplyRewards(container, std::move(source));
  pendingRewards_.clear();
  pendingRewardsSet_ = RewardsSet{};
}

void AdventureBoxRewardManager::HandleReward(const RewardData& reward, const IRewardDropContainer* container,
                                             const std::string& source) {
  // The card back comes from the current event rather than from the reward's key. Without the
  // card-back module the reward is logged and skipped, and the rest of the claim goes on.
  if (reward.RewardType == RewardTypes::cardShirt) {
    std::string shirt;
    manager_.TryGetCurrentEventCardShirtId(shirt);
    if (CardShirtsManager* shirts = services().cardShirts.get())
      shirts->UnlockShirt(shirt);
    else
      Platform::Log::Error(kAdventureBoxRewardsArea, "no card-back module; the run's card back " + shirt + " is not unlocked");
    return;
  }
  // Event points go back into the run's own progress, so paying a claim can itself move the stage.
  if (reward.RewardType == RewardTypes::eventPoints) {
    manager_.AddPoints(reward.Count);
    return;
  }
  BaseRewardManager::HandleReward(reward, container, source);
}

void AdventureBoxRewardManager::RewardHandler(const std::vector<RewardData>& rewards, const IRewardDropContainer* container,
                                              const std::string& source) {
  // The rewards and their mark are one write: released once the claim is marked.
  if (!held_ && (held_ = manager_.Profile())) held_->HoldNotify();
  // The hold is taken only while held_ is empty, so a second call before the release does not add
  // another one that nothing would let go.
  BaseRewardManager::RewardHandler(rewards, container, source);
  // The stage is read after the payment, so event points in the claim may already have raised it.
  manager_.Analytics().SendBattlePassRewardClaimed(rewards, manager_.RewardsController().GetCurrentStage(),
                                                   manager_.HasPremium());
}

void AdventureBoxRewardManager::OnApplyRewardsComplete(const std::vector<RewardData>&, const IRewardDropContainer*) {
  if (type_ == AdventureBoxRewardType::LastPremium)
    manager_.RewardsController().MarkTierRewardsClaimed();
  else
    manager_.RewardsController().MarkRewardsAsClaimed(pendingRewardsSet_);
  // Released only after the marking above, so rewards and mark go out together. Moving held_ out
  // lets the next claim take a hold of its own; a claim without a profile has nothing to release.
  if (auto held = std::move(held_)) held->ReleaseNotify();
}

}  // namespace Tillbrook::Game
