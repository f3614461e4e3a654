/*
 * Keeps the player's XP and derives level and rank from it on demand, so neither is stored. A gain
 * enters through AddPendingXp, which reports it, adds it to the pending pools and asks the active
 * screen to show it; GotPendingXp later moves it into XP and reports a new rank or level. Lookups
 * read config_, which starts as a default table and is replaced in Init. Without a profile or
 * record the getters give 0 and the XP writes do nothing.
 */
#include "game/status/PlayerStatusManager.h"

#include <algorithm>
#include <cmath>

#include "core/StringUtils.h"
#include "core/TimeManager.h"
#include "data/UserProfileData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Input.h"
#include "services/BaseAnalyticsManager.h"

namespace Tillbrook::Game {

namespace {
// XP stops at the most a record holds (no play comes near it), so that it reads back as stored.
int32_t CappedXp(int64_t xp) { return static_cast<int32_t>(std::clamp<int64_t>(xp, 0, static_cast<int64_t>(kMaxStoredXp))); }
constexpr const char* kArea = "PlayerStatus:";
using Corvanta::Analytics::AnalyticsValue;
}  // namespace

GetExpEvent::GetExpEvent(int32_t amount, const std::string& from, int32_t currentRank) : HACustomEvent("getExp") {
  AddParams("amount", amount);
  AddParams("from", from);
  AddParams("currentRank", currentRank);
}

// The values levels and time are differences against the baseline of the last level-up: 120 levels
// played now and 100 at the baseline send 20.
LevelUpEvent::LevelUpEvent(int32_t level, int64_t levels, int64_t time, const std::string& character) : HACustomEvent("levelUp") {
  AddParams("level", level);
  AddParams("levels", AnalyticsValue(levels));
  AddParams("time", AnalyticsValue(time));
  AddParams("character", character);
}

RankChangeEvent::RankChangeEvent(int32_t rank) : HACustomEvent("rankChange") { AddParams("rank", rank); }

void PlayerStatusManager::SetAnalytics(Corvanta::Analytics::BaseAnalyticsManager* analytics) {
  analytics_ = Platform::SceneObject::HandleOf(analytics);
}

void PlayerStatusManager::Send(const Corvanta::Analytics::HACustomEvent& e) const {
  // Without an analytics module the event is dropped silently and the XP change goes on.
  if (auto* analytics = analytics_.get()) analytics->Send(e);
}

std::shared_ptr<PlayerStatusUserData> PlayerStatusManager::Record() const {
  const auto profile = Profile();
  return profile ? profile->PlayerStatusUserData : nullptr;
}

Platform::Routine PlayerStatusManager::Init() {
  // A missing source or a null result leaves the default config_ in place, so the lookups can
  // dereference it without a check.
  if (configSource_)
    if (auto config = configSource_()) {
      config_ = std::move(config);
      configLoaded_ = true;
    }
  if (!configLoaded_) Platform::Log::Error(kArea, "no PlayerStatusConfig; every XP is level 0 in this run");
  const auto profile = Profile();
  if (!profile) {
    Platform::Log::Error(kArea, "no player profile; the player status is off in this run");
    // The module counts as initialized on the failing paths too; the status then works without a
    // record.
    SetIsInitialized(true);
    co_return;
  }
  // Every profile is made with its record (and the profile forwards the record's saves).
  if (!profile->PlayerStatusUserData) {
    Platform::Log::Error(kArea, "the profile has no player status record; the player status is off in this run");
    SetIsInitialized(true);
    co_return;
  }
  auto& record = *profile->PlayerStatusUserData;
  // This runs at each start while XP is still 0, so the baseline is renewed until the first XP
  // arrives. The hold joins the notifications of both calls into one write.
  if (record.Xp == 0) {
    const DataItem::NotifyHold hold(*profile);
    StoreLevelUpBaseline(record, *profile);
    GiveExperienceForOldPlayers(record, *profile);
  }
  SetIsInitialized(true);
  co_return;
}

void PlayerStatusManager::StoreLevelUpBaseline(PlayerStatusUserData& record, const UserProfileData& profile) {
  record.PlayedLevelsOnLastLevelUp = profile.totalPlayedLevelsAmount;
  record.TimestampOnLastLevelUp = TimeManager::Now();
  record.Notify();
}

void PlayerStatusManager::GiveExperienceForOldPlayers(PlayerStatusUserData& record, const UserProfileData& profile) {
  if (profile.CurrentGladeId() <= 1) return;
  // A player who played before the status came: the XP of the rank of the map reached.
  record.Xp = XpByRank(profile.CurrentMapId());
  record.Notify();
}

// ---- levels ----

int32_t PlayerStatusManager::CurrentXp() const {
  const auto record = Record();
  return record ? record->Xp : 0;
}

int32_t PlayerStatusManager::PendingXp() const {
  const auto record = Record();
  return record ? record->PendingXp : 0;
}

int32_t PlayerStatusManager::PendingBadgeXp() const {
  const auto record = Record();
  return record ? record->PendingBadgeXp : 0;
}

int32_t PlayerStatusManager::LevelOfXp(int32_t xp) const {
  const auto& levels = config_->levelRewardsList;
  int32_t level = 0;
  // The last level whose cost fits wins, which needs rising costs: with 0, 100, 250, an XP of 120
  // gives level 1. XP below 0 gives level 0.
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i].Cost <= xp) level = static_cast<int32_t>(i);
  return level;
}

int32_t PlayerStatusManager::MaxLevel() const {
  return std::max<int32_t>(0, static_cast<int32_t>(config_->levelRewardsList.size()) - 1);
}

int32_t PlayerStatusManager::CurrentLevelXp() const {
  const auto& levels = config_->levelRewardsList;
  const int32_t level = CurrentLevel();
  return level < static_cast<int32_t>(levels.size()) ? levels[level].Cost : 0;
}

// Returns a reference into config_, so it must not be kept across Init, which may replace the
// tables.
const RewardsWithCostData& PlayerStatusManager::NextReward(int32_t level) const {
  static const RewardsWithCostData kNone;
  const auto& levels = config_->levelRewardsList;
  if (levels.empty()) return kNone;
  const int32_t next = std::max(0, level + 1);
  return next >= static_cast<int32_t>(levels.size()) ? levels.back() : levels[next];
}

int32_t PlayerStatusManager::NextLevelProgressXp(int32_t level) const {
  // NextReward(level - 1) is the entry of the level itself. With costs 0, 100, 250, level 1 spans
  // 250 - 100 = 150, and the top level 2 gives 250 - 250 = 0.
  return NextReward(level).Cost - NextReward(level - 1).Cost;
}

std::vector<RewardData> PlayerStatusManager::Rewards(int32_t level) const {
  const auto& levels = config_->levelRewardsList;
  if (level < 0 || level >= static_cast<int32_t>(levels.size())) return {};
  return levels[level].Rewards;
}

// At the top level NextReward gives that level's own cost, so this is true there; NeedToShowDialog
// therefore tests for the top level separately.
bool PlayerStatusManager::EnoughForNextLevel() const { return CurrentXp() + PendingXp() >= NextReward(CurrentLevel()).Cost; }

bool PlayerStatusManager::HasKnowledge(Knowledge knowledge) const {
  const auto profile = Profile();
  return profile && profile->learningProgressData && profile->learningProgressData->Has(knowledge);
}

void PlayerStatusManager::KnowledgeWasGot(Knowledge knowledge) {
  const auto profile = Profile();
  // Knowledge already held returns early, so a repeated call causes no further save.
  if (!profile || HasKnowledge(knowledge)) return;
  if (!profile->learningProgressData) profile->learningProgressData = std::make_shared<LearningProgressData>();
  profile->learningProgressData->KnowledgeWasGot(knowledge);
  profile->NotifyAboutUpdating();
}

bool PlayerStatusManager::NeedToShowBadgeFtue() const {
  return !HasKnowledge(Knowledge::PLAYER_STATUS_BADGE) && (EnoughForNextLevel() || TappedOnBadge);
}

bool PlayerStatusManager::NeedToShowDialogFtue() const {
  const bool learned =
      HasKnowledge(Knowledge::PLAYER_STATUS_RANK_PROGRESS) && HasKnowledge(Knowledge::CUSTOMIZATION_EDIT_PROFILE);
  // With thresholds 0, 3, 6, level 2 has rank 0 and the next rank starts at 3, so the intro is
  // due. At the last rank NextRang returns a threshold already reached, which can't equal the next
  // level.
  return !learned && (NextRang(CurrentRank()) == CurrentLevel() + 1 || TappedOnBadge);
}

// ---- ranks ----

int32_t PlayerStatusManager::RankByLevel(int32_t level) const {
  const auto& ranks = config_->rangCostList;
  int32_t value = ranks.empty() ? 0 : ranks.front();
  // With thresholds 0, 3, 3, 6, level 4 ends with the value 3, and the search below gives rank 1.
  for (int32_t threshold : ranks)
    if (threshold <= level) value = threshold;
  // A repeated threshold counts at its first position.
  const auto first = std::find(ranks.begin(), ranks.end(), value);
  return first == ranks.end() ? 0 : static_cast<int32_t>(first - ranks.begin());
}

int32_t PlayerStatusManager::LastRankIndex() const {
  return std::max<int32_t>(0, static_cast<int32_t>(config_->rangCostList.size()) - 1);
}

int32_t PlayerStatusManager::LevelByRank(int32_t rank) const {
  const auto& ranks = config_->rangCostList;
  if (ranks.empty()) return 0;
  if (rank < 0) return ranks.front();
  // A rank past the end gives the last threshold, and NextRang relies on this at the last rank.
  return rank >= static_cast<int32_t>(ranks.size()) ? ranks.back() : ranks[rank];
}

int32_t PlayerStatusManager::NextRang(int32_t index) const { return LevelByRank(index + 1); }

int32_t PlayerStatusManager::XpByRank(int32_t rank) const {
  const auto& levels = config_->levelRewardsList;
  const int32_t level = LevelByRank(rank);
  // The empty list must be caught before the clamp, whose upper bound would be -1. The clamp
  // itself is needed because a rank threshold may name a level beyond the level list.
  if (levels.empty()) return 0;
  return levels[std::clamp<int32_t>(level, 0, static_cast<int32_t>(levels.size()) - 1)].Cost;
}

std::string PlayerStatusManager::GetRankName(int32_t rank) const {
  const std::string key = RankLocalizationString + std::to_string(rank);
  const std::string text = Corvanta::Core::Utils::CStringUtils::Localize(key);
  // An empty text or the key itself coming back counts as no translation, and the plain "Rank N"
  // is used.
  return text.empty() || text == key ? "Rank " + std::to_string(rank) : text;
}

// ---- XP ----

bool PlayerStatusManager::AddPendingXp(const std::string& fromKey, int32_t multiplier) {
  return AddPendingXp(fromKey, lastTouchPosition_, multiplier);
}

bool PlayerStatusManager::AddPendingXp(const std::string& fromKey, const Platform::Vector3& position, int32_t multiplier) {
  int32_t perUnit = 0;
  if (!config_->PlayerStatusXpTable.TryGetValue(fromKey, perUnit)) {
    Platform::Log::Error(kArea, "No such key: " + fromKey);
    return false;
  }
  // The product is formed in 64 bits so that it can't overflow before the cap of 1,000,000 per
  // gain. A negative multiplier counts as 0: the call still succeeds, but SavePendingXp then
  // stores nothing.
  const int64_t amount = static_cast<int64_t>(perUnit) * std::max(0, multiplier);
  const int32_t xp = static_cast<int32_t>(std::min<int64_t>(amount, 1'000'000));
  Send(GetExpEvent(xp, fromKey, CurrentRank()));
  SavePendingXp(xp);
  // Between screens there are no effects: the XP is already pending by then, only the pop-up and
  // the check are skipped.
  if (IPlayerStatusEffects* effects = effects_ ? effects_() : nullptr) {
    effects->ShowXpGain(XpAnimationModel{xp, position});
    TryToQueueProgressCheck(*effects);
  }
  return true;
}

void PlayerStatusManager::TryToQueueProgressCheck(IPlayerStatusEffects& effects) {
  if (isCheckQueued_) return;
  // A screen that refuses leaves the flag false, so the next gain asks again; once a check is
  // queued, further gains share it.
  isCheckQueued_ = effects.QueueProgressCheck();
}

void PlayerStatusManager::OnXpGainCheck() {
  // The flag is cleared before the event, so a listener that gains XP during it can queue a new
  // check.
  isCheckQueued_ = false;
  OnXpGain.Invoke();
}

Platform::Vector3 PlayerStatusManager::SafeTouchPosition(Platform::Vector2 touch, int32_t screenWidth) {
  // At a width of 1080 the margin is 64 (64.8 rounded down), so x = 10 becomes 64 and x = 1060
  // becomes 1016. The max keeps the upper bound from falling below the lower one, which std::clamp
  // requires; y passes unchanged.
  const float margin = std::floor(static_cast<float>(screenWidth) * SAFE_WIDTH_PERCENT);
  const float right = std::max(margin, static_cast<float>(screenWidth) - margin);
  return {std::clamp(touch.x, margin, right), touch.y, 0};
}

void PlayerStatusManager::Update() {
  if (!Platform::Engine::HasCurrent()) return;
  const auto& touches = Platform::Input::Current().touches();
  // A frame without touches keeps the earlier position, so a gain after the finger has lifted
  // still starts there.
  if (touches.empty()) return;
  lastTouchPosition_ = SafeTouchPosition(touches.back().position, Platform::Engine::Current().screenWidth());
}

void PlayerStatusManager::SavePendingXp(int32_t amount) {
  const auto record = Record();
  if (!record || amount <= 0) return;
  // Both pools grow by the same amount but empty differently: GotPendingXp takes its amount from
  // PendingXp and clears PendingBadgeXp whole. The sums are 64-bit so that the cap applies before
  // any overflow.
  record->PendingXp = CappedXp(int64_t(record->PendingXp) + amount);
  record->PendingBadgeXp = CappedXp(int64_t(record->PendingBadgeXp) + amount);
  record->Notify();
}

void PlayerStatusManager::GotAllPendingXp() { GotPendingXp(PendingXp()); }

void PlayerStatusManager::GotPendingXp(int32_t amount) {
  const auto record = Record();
  const auto profile = Profile();
  if (!record || !profile) return;
  amount = std::clamp(amount, 0, record->PendingXp);
  // Rank and level are read before XP changes, as both are computed from it and the comparisons
  // below need the old values. With costs 0, 100, 250, moving 20 of 200 pending onto 90 XP leaves
  // 110 XP and 180 pending, and the level goes from 0 to 1.
  const int32_t rank = CurrentRank();
  const int32_t level = CurrentLevel();
  const DataItem::NotifyHold hold(*profile);
  record->Xp = CappedXp(int64_t(record->Xp) + amount);
  record->PendingXp -= amount;
  record->PendingBadgeXp = 0;
  record->Notify();
  if (CurrentRank() != rank) Send(RankChangeEvent(CurrentRank()));
  // A move across several levels sends one event, carrying the level finally reached.
  if (CurrentLevel() != level) {
    Send(LevelUpEvent(CurrentLevel(), profile->totalPlayedLevelsAmount - record->PlayedLevelsOnLastLevelUp,
                      TimeManager::Now() - record->TimestampOnLastLevelUp, character_ ? character_() : std::string()));
    Platform::Log::Info(kArea, "AN: FB LevelUpEvent");
    // The baseline is renewed only after the event, which still measures from the old one.
    StoreLevelUpBaseline(*record, *profile);
  }
}

void PlayerStatusManager::GotLevelWithRewards(int32_t span, const std::function<void()>& grant) {
  const auto profile = Profile();
  if (!profile) return;
  // The hold must be taken before the grant and outlast GotPendingXp, so that rewards and XP are
  // written together. Without a profile the grant isn't run at all.
  const DataItem::NotifyHold hold(*profile);
  if (grant) grant();
  GotPendingXp(span);
}

bool HoldsCosmeticReward(const std::vector<RewardData>& rewards) {
  return std::any_of(rewards.begin(), rewards.end(), [](const RewardData& r) {
    return r.RewardType == RewardTypes::Cosmetic || r.RewardType == RewardTypes::cardShirt;
  });
}

// Plans the steps without changing any record. Here currentXp is the XP within the level, not the
// total. With spans 100 and 150, level 0 at 90, 60 pending and top level 2, the first step plays
// 10 and completes level 0; the second plays the remaining 50 into level 1 from 0 and leaves it
// unfinished.
std::vector<PlayerStatusReplayStep> PlanPendingXpReplay(int32_t level, int32_t currentXp, int32_t pendingXp, int32_t maxLevel,
                                                        const std::function<int32_t(int32_t level)>& span) {
  std::vector<PlayerStatusReplayStep> steps;
  while (level < maxLevel && pendingXp > 0) {
    const int32_t missing = std::max(0, span(level) - currentXp);
    // Pending XP that exactly equals the missing amount completes the level, and the loop then
    // ends with nothing left.
    if (pendingXp < missing) {
      steps.push_back({level, currentXp, pendingXp, false});
      break;
    }
    steps.push_back({level, currentXp, missing, true});
    pendingXp -= missing;
    currentXp = 0;
    ++level;
  }
  return steps;
}

}  // namespace Tillbrook::Game
