/*
 * Manages the player's pre-level boosters: stock, unlocking, selection for a round and the
 * prolong-session bonus. Stock and unlock marks live in the profile's record, reached through
 * Record(), while the current selection is the in-memory list boostersInUse_. Init runs the unlock
 * pass, rebuilds the selection from the record and subscribes to the second tick, which drops what
 * has run out. Gifts and rewards both go through AddBooster; ApplySelectedBoosters later spends a
 * piece of each selected booster that has no running period. Notify serves listeners of the
 * record, BoostersInUseChangeEvent those of the selection.
 */
#include "game/boosters/GameBoostersManager.h"

#include <algorithm>

#include "core/TimeManager.h"
#include "data/UserProfileData.h"
#include "game/boosters/GameBoostersUtils.h"
#include "platform/engine/Log.h"
#include "resources/ConfigAssetJson.h"
#include "services/BaseAnalyticsManager.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(GameBoostersConfig)

namespace {
constexpr const char* kArea = "GameBoostersManager:";

int64_t Now() { return TimeManager::NowInSeconds(); }

bool Contains(const std::vector<BoosterType>& list, BoosterType booster) {
  return std::find(list.begin(), list.end(), booster) != list.end();
}
}  // namespace

GetBoosterEvent::GetBoosterEvent(const std::string& booster, int32_t amount, const std::string& from)
    : HACustomEvent("getBooster") {
  AddParams("type", Corvanta::Analytics::AnalyticsValue(booster));
  AddParams("amount", amount);
  AddParams("from", Corvanta::Analytics::AnalyticsValue(from));
}

// ---- the stock wrapper ----

GameBoostersDataWrapper::GameBoostersDataWrapper(GameBoostersData& data, std::function<int64_t()> now)
    : ListWrapper(data.BoosterProfiles, [&data] { data.Notify(); }), now_(std::move(now)) {}

// Timestamps are end points in seconds, so the time left in b is what gets added. With now at
// 1000, a ending at 1300 and b at 1600, the result is 1300 + 600 = 1900; had a ended at 500, it
// would count from now and give 1600.
void GameBoostersDataWrapper::Accumulate(GameBoosterProfile& a, const GameBoosterProfile& b) const {
  const int64_t now = now_();
  a.Amount = static_cast<int32_t>(std::clamp<int64_t>(int64_t(a.Amount) + b.Amount, INT32_MIN, INT32_MAX));
  a.ReachTimestamp = std::max(a.ReachTimestamp, b.ReachTimestamp);
  // An end of 0 means b brings no period; without this test a booster given as pieces would move
  // an expired end up to now.
  if (b.InfiniteTimestamp >= 1)
    a.InfiniteTimestamp = std::max(a.InfiniteTimestamp, now) + std::max<int64_t>(0, b.InfiniteTimestamp - now);
}

// The reverse of Accumulate: with now at 1000, an end of 1900 less b's 1600 gives 1300. The amount
// may drop below 0, which IsValueIsEmpty treats like 0. ReachTimestamp is left as it was.
void GameBoostersDataWrapper::Subtract(GameBoosterProfile& a, const GameBoosterProfile& b) const {
  const int64_t now = now_();
  a.Amount = static_cast<int32_t>(std::clamp<int64_t>(int64_t(a.Amount) - b.Amount, INT32_MIN, INT32_MAX));
  if (b.InfiniteTimestamp >= 1)
    a.InfiniteTimestamp = std::max(a.InfiniteTimestamp, now) - std::max<int64_t>(0, b.InfiniteTimestamp - now);
}

bool GameBoostersDataWrapper::IsValueIsEmpty(const GameBoosterProfile& a) const {
  return a.Amount <= 0 && now_() >= a.InfiniteTimestamp;
}

bool GameBoostersDataWrapper::IsBoosterOnInfiniteUsage(BoosterType booster) {
  const GameBoosterProfile* r = (*this)[booster];
  return r && now_() < r->InfiniteTimestamp;
}

// ---- the module ----

const std::vector<BoosterType>& GameBoostersManager::AllBoosterTypes() {
  static const std::vector<BoosterType> all = {BoosterType::BoosterTornado, BoosterType::BoosterWildCards,
                                               BoosterType::BoosterExtraCards, BoosterType::None};
  return all;
}

void GameBoostersManager::SetAnalyticsManager(Corvanta::Analytics::BaseAnalyticsManager* analytics) {
  analytics_ =
      analytics ? Platform::SceneObject::HandleOf(analytics) : Platform::Handle<Corvanta::Analytics::BaseAnalyticsManager>();
}

std::vector<Corvanta::Core::Structure::IAppModule*> GameBoostersManager::dependencies() const {
  if (dataManager_) return {dataManager_};
  return {};
}

// Does not return null: without a loaded asset callers get the shared default, so they use the
// result unchecked.
std::shared_ptr<const GameBoostersConfig> GameBoostersManager::Config() const {
  static const auto defaults = std::make_shared<const GameBoostersConfig>();
  const auto config = config_ ? config_() : nullptr;
  return config ? config : defaults;
}

// Creates the record on first use, so null means there is no profile. The pointer is not owning:
// the profile keeps the record alive.
GameBoostersData* GameBoostersManager::Record() const {
  const auto profile = Profile();
  if (!profile) return nullptr;
  if (!profile->GameBoostersData) profile->GameBoostersData = std::make_shared<GameBoostersData>();
  return profile->GameBoostersData.get();
}

Platform::Routine GameBoostersManager::Init() {
  const auto config = Config();
  if (GameBoostersData* record = Record()) {
    bool changed = false;
    if (!record->FirstInitCompleted) {
      record->FirstInitCompleted = true;
      // Fixes how far the player was at the first start. GetLevelBoosterUnlocked reads it, so it
      // must be set before OnScreenChanged runs the unlock pass below.
      record->FirstInitOnLevel = Profile()->CompleteLevelsAmount();
      changed = true;
    }
    if (record->ProlongSessionBox.empty() && !config->ProlongSessionBox.empty()) {
      record->ProlongSessionBox = config->ProlongSessionBox;
      changed = true;
    }
    if (changed) record->Notify();
    OnScreenChanged();
    // ToggleBoosterUse takes out a booster that is already listed, so a second Init without this
    // would switch selections off instead of restoring them.
    boostersInUse_.clear();
    const int64_t now = Now();
    const auto stock = record->BoosterProfiles;
    for (const auto& s : stock)
      if (s.IsSelected || now < s.InfiniteTimestamp) ToggleBoosterUse(s.BoosterType, true);
    RefreshBoostersInUse();
  }
  // Subscribes once even if Init runs again; a zero id means not subscribed.
  if (!secondTick_) secondTick_ = TimeManager::SecondPassedEvent().Add([this] { OnSecondPassed(); });
  SetIsInitialized(true);
  return {};
}

void GameBoostersManager::OnDestroy() {
  if (secondTick_) TimeManager::SecondPassedEvent().Remove(secondTick_);
  secondTick_ = 0;
}

bool GameBoostersManager::IsRewardBoosterAmount(RewardTypes type) {
  return type == RewardTypes::boosterTornadoAmount || type == RewardTypes::boosterWildCardsAmount ||
         type == RewardTypes::boosterExtraCardsAmount;
}

bool GameBoostersManager::IsRewardBoosterTime(RewardTypes type) {
  return type == RewardTypes::boosterTornadoTime || type == RewardTypes::boosterWildCardsTime ||
         type == RewardTypes::boosterExtraCardsTime;
}

bool GameBoostersManager::IsRewardBooster(RewardTypes type) { return IsRewardBoosterAmount(type) || IsRewardBoosterTime(type); }

RewardTypes GameBoostersManager::GetRewardTypeByBoosterType(BoosterType booster, bool time) {
  return GameBoostersUtils::GetRewardTypeByBoosterType(booster, time);
}

// Looks without creating a record. The pointer is into the stock list, so it must not be kept
// across a call that adds or removes stock.
const GameBoosterProfile* GameBoostersManager::TryGetBoosterProfile(BoosterType booster) const {
  const auto profile = Profile();
  if (!profile || !profile->GameBoostersData) return nullptr;
  for (const auto& stock : profile->GameBoostersData->BoosterProfiles)
    if (stock.BoosterType == booster) return &stock;
  return nullptr;
}

BoosterProfileStatus GameBoostersManager::GetBoosterProfileStatus(BoosterType booster) const {
  const GameBoosterProfile* p = TryGetBoosterProfile(booster);
  if (!p) return BoosterProfileStatus::Empty;
  if (Now() < p->InfiniteTimestamp) return BoosterProfileStatus::Infinite;
  if (p->Amount > 0) return BoosterProfileStatus::InStock;
  return BoosterProfileStatus::Empty;
}

int32_t GameBoostersManager::GetLevelBoosterUnlocked(BoosterType booster) const {
  const auto config = Config();
  int32_t level = 0;
  if (!config->BoostersUnlockMap.TryGetValue(booster, level)) return 0;
  const GameBoostersData* record = Record();
  const int32_t firstInitOnLevel = record ? record->FirstInitOnLevel : 0;
  // Puts the unlock later for players who had progress when boosters were first set up: with a
  // reference level of 10, a first start at 25 and a configured level of 12, the booster unlocks
  // at 12 + 25 - 10 = 27.
  if (config->MinLevelBoosterUnlock < firstInitOnLevel) return level + firstInitOnLevel - config->MinLevelBoosterUnlock;
  return level;
}

BoosterGameStatus* GameBoostersManager::InUse(BoosterType booster) {
  for (auto& [b, status] : boostersInUse_)
    if (b == booster) return &status;
  return nullptr;
}

BoosterGameStatus GameBoostersManager::GetBoosterGameStatus(BoosterType booster) const {
  const GameBoostersData* record = Record();
  const auto profile = Profile();
  const auto config = Config();
  const BoosterProfileStatus stock = GetBoosterProfileStatus(booster);
  const bool sampled = record && Contains(record->SampleBoosters, booster);
  // Completed levels plus 1 is the level to be played next, so with 11 completed a booster of
  // level 12 is open. A booster once received or still in stock is not locked, whatever the level.
  if (!sampled && config->BoostersUnlockMap.ContainsKey(booster) && profile &&
      profile->CompleteLevelsAmount() + 1 < GetLevelBoosterUnlocked(booster) && stock == BoosterProfileStatus::Empty)
    return BoosterGameStatus::Locked;
  if (stock == BoosterProfileStatus::Empty) return BoosterGameStatus::PurchaseAvailable;
  for (const auto& [b, status] : boostersInUse_)
    if (b == booster) return status;
  return BoosterGameStatus::NotInUse;
}

// Returns true when the selection changed. A booster that is locked or out of stock cannot be
// switched on, and a running period cannot be switched off. With notify false the change stays out
// of the record, while BoostersInUseChangeEvent is still raised.
bool GameBoostersManager::ToggleBoosterUse(BoosterType booster, bool notify) {
  if (GetBoosterGameStatus(booster) == BoosterGameStatus::Locked) return false;
  const BoosterProfileStatus stock = GetBoosterProfileStatus(booster);
  auto setSelected = [&](bool selected) {
    if (!notify) return;
    GameBoostersData* record = Record();
    if (!record) return;
    for (auto& s : record->BoosterProfiles)
      if (s.BoosterType == booster && s.IsSelected != selected) {
        s.IsSelected = selected;
        record->Notify();
      }
  };
  if (BoosterGameStatus* status = InUse(booster)) {
    if (stock == BoosterProfileStatus::Infinite) {
      // A running period cannot be deselected.
      *status = BoosterGameStatus::Infinite;
      return false;
    }
    boostersInUse_.erase(
        std::find_if(boostersInUse_.begin(), boostersInUse_.end(), [booster](const auto& e) { return e.first == booster; }));
    setSelected(false);
  } else {
    if (stock == BoosterProfileStatus::Empty) return false;
    boostersInUse_.emplace_back(booster,
                                stock == BoosterProfileStatus::Infinite ? BoosterGameStatus::Infinite : BoosterGameStatus::InUse);
    setSelected(true);
  }
  BoostersInUseChangeEvent.Invoke();
  return true;
}

void GameBoostersManager::AddBooster(const GameBoosterProfile& added, bool notify) {
  GameBoostersData* record = Record();
  if (!record) {
    Platform::Log::Error(kArea, "no player profile; a booster was not added to the stock");
    return;
  }
  // Marks the booster as received: the unlock pass will not gift it again and it no longer counts
  // as locked. TryToSetupPendingProlongSessionReward compares the size of this list with the
  // unlock map, so it must hold no duplicates.
  if (!Contains(record->SampleBoosters, added.BoosterType)) record->SampleBoosters.push_back(added.BoosterType);
  // Read before the stock is changed; afterwards a new period and an extended one would look the
  // same.
  const BoosterProfileStatus before = GetBoosterProfileStatus(added.BoosterType);
  GameBoostersDataWrapper(*record, Now).Add(added);
  earlyRewarded_.push_back(added);
  if (Now() < added.InfiniteTimestamp) {
    if (before != BoosterProfileStatus::Infinite && !Contains(record->AwaitingForStart, added.BoosterType))
      record->AwaitingForStart.push_back(added.BoosterType);
    // Does not switch a listed booster off: the stock now has a running period, so the entry just
    // gets the Infinite status.
    ToggleBoosterUse(added.BoosterType, notify);
  }
  record->Notify();
  OnBoosterAdded.Invoke(added);
}

// Count means pieces for an amount reward and minutes for a time reward: 30 minutes end at now +
// 1800 seconds. For a reward without a booster an error is logged and an empty value returned.
GameBoosterProfile GameBoostersManager::AddBoosterFromReward(const RewardData& reward, const std::string& from, bool notify) {
  GameBoosterProfile added;
  if (!IsRewardBooster(reward.RewardType)) {
    Platform::Log::Error(kArea, "reward type " + std::string(GameBoostersUtils::RewardTypeName(reward.RewardType)) +
                                    " carries no booster; nothing added");
    return added;
  }
  added.BoosterType = GameBoostersUtils::GetBoosterTypeByRewardType(reward.RewardType);
  if (IsRewardBoosterAmount(reward.RewardType)) {
    added.Amount = reward.Count;
  } else {
    const int64_t now = Now();
    added.InfiniteTimestamp = now + int64_t(reward.Count) * 60;
    added.ReachTimestamp = now;
    added.IsSelected = true;
  }
  AddBooster(added, notify);
  SendBoosterEvent(std::string(GameBoostersUtils::RewardTypeName(reward.RewardType)), reward.Count, from);
  return added;
}

// The time is an end point, not a duration: to take off 5 minutes, pass now + 300. With 0 the
// period is left alone.
void GameBoostersManager::RemoveBooster(BoosterType booster, int32_t amount, int64_t time) {
  GameBoostersData* record = Record();
  if (!record) return;
  GameBoosterProfile removed;
  removed.BoosterType = booster;
  removed.Amount = amount;
  removed.InfiniteTimestamp = time;
  GameBoostersDataWrapper(*record, Now).Remove(removed);
}

void GameBoostersManager::SetBoosterStatus(BoosterType booster, BoosterGameStatus status) {
  const bool inUse = status == BoosterGameStatus::InUse || status == BoosterGameStatus::Infinite;
  if (BoosterGameStatus* current = InUse(booster)) {
    if (inUse)
      *current = status;
    else
      boostersInUse_.erase(
          std::find_if(boostersInUse_.begin(), boostersInUse_.end(), [booster](const auto& e) { return e.first == booster; }));
  } else if (inUse) {
    boostersInUse_.emplace_back(booster, status);
  }
  BoostersInUseChangeEvent.Invoke();
}

void GameBoostersManager::ClearSelection() {
  boostersInUse_.clear();
  BoostersInUseChangeEvent.Invoke();
}

void GameBoostersManager::ApplySelectedBoosters() {
  // Keeps the list of this round's boosters apart from the selection, which a refresh may shorten
  // once the last piece is spent.
  cachedBoostersForGameUse_.clear();
  for (const auto& [booster, status] : boostersInUse_) cachedBoostersForGameUse_.push_back(booster);
  if (boostersInUse_.empty()) return;
  GameBoostersData* record = Record();
  if (!record) return;
  // The loop runs over a copy, so a listener that changes the selection when stock is removed does
  // not upset it.
  const auto inUse = boostersInUse_;
  for (const auto& [booster, status] : inUse) {
    UsedBooster* used = record->GetUsedBooster(booster);
    if (!used) {
      record->UsedBoosters.push_back(UsedBooster{booster, 0});
      used = &record->UsedBoosters.back();
    }
    ++used->CountGames;
    // The booster stays selected here even when its last piece goes; RefreshBoostersInUse drops it
    // once it finds the stock empty.
    if (GetBoosterProfileStatus(booster) != BoosterProfileStatus::Infinite) RemoveBooster(booster, 1, 0);
  }
  record->Notify();
}

std::vector<GameBoostersManager::GameBoosterViewData> GameBoostersManager::GetBoosterViewData() {
  std::vector<GameBoosterViewData> out;
  for (BoosterType booster : AllBoosterTypes()) {
    GameBoosterViewData d;
    if (const GameBoosterProfile* p = TryGetBoosterProfile(booster))
      d.Profile = *p;
    else
      d.Profile.BoosterType = booster;
    // The profile above is a copy but the status is asked live. The callback and the event pointer
    // refer to this manager, so the view data must not be used after it is gone.
    d.GetStatus = [this, booster] { return GetBoosterGameStatus(booster); };
    d.BoostersInUseChangeEvent = &BoostersInUseChangeEvent;
    out.push_back(std::move(d));
  }
  return out;
}

int32_t GameBoostersManager::GetPurchaseBoosterAmount() const { return Config()->PurchaseAmount; }

std::map<std::string, int64_t> GameBoostersManager::GetGameStatusData() const {
  std::map<std::string, int64_t> out;
  const int64_t now = Now();
  for (BoosterType booster : AllBoosterTypes()) {
    if (booster == BoosterType::None) continue;
    const GameBoosterProfile* p = TryGetBoosterProfile(booster);
    const std::string time(GameBoostersUtils::RewardTypeName(GameBoostersUtils::GetRewardTypeByBoosterType(booster, true)));
    const std::string amount(GameBoostersUtils::RewardTypeName(GameBoostersUtils::GetRewardTypeByBoosterType(booster, false)));
    // Reports the whole period, not what is left: reached at 1000 and ending at 2800 gives 30
    // minutes until it runs out, then 0.
    out[time] = p && now < p->InfiniteTimestamp ? (p->InfiniteTimestamp - p->ReachTimestamp) / 60 : 0;
    out[amount] = p ? p->Amount : 0;
  }
  return out;
}

// ---- the once-a-second refresh, the unlock pass and the clock ----

void GameBoostersManager::OnSecondPassed() {
  // A clock set back is not repaired: a running period keeps its end (moving it back with the clock
  // would hand the set-back out again once the clock returns), and its timer shows at most the
  // period (GameBoosterProfile::SecondsLeft).
  RefreshBoostersInUse();
}

void GameBoostersManager::RefreshBoostersInUse() {
  // A copy, since entries are erased from the real list inside the loop.
  const auto inUse = boostersInUse_;
  for (const auto& [booster, status] : inUse) {
    const BoosterProfileStatus stock = GetBoosterProfileStatus(booster);
    if (stock == BoosterProfileStatus::Empty) {
      boostersInUse_.erase(
          std::find_if(boostersInUse_.begin(), boostersInUse_.end(), [b = booster](const auto& e) { return e.first == b; }));
      BoostersInUseChangeEvent.Invoke();
    } else if (status == BoosterGameStatus::Infinite && stock == BoosterProfileStatus::InStock) {
      // The period is over but pieces remain: the booster stays selected and the next round will
      // cost one.
      if (BoosterGameStatus* s = InUse(booster)) *s = BoosterGameStatus::InUse;
      BoostersInUseChangeEvent.Invoke();
    }
  }
}

void GameBoostersManager::OnScreenChanged() { UnlockPass(); }

// Gives each gift once however often it runs: AddBooster marks the booster in SampleBoosters, and
// the first test in the loop skips it from then on. A gift of pieces is not selected by itself.
void GameBoostersManager::UnlockPass() {
  GameBoostersData* record = Record();
  if (!record) return;
  const auto config = Config();
  const auto profile = Profile();
  bool gifted = false;
  for (const auto& [booster, level] : config->BoostersUnlockMap) {
    if (Contains(record->SampleBoosters, booster)) continue;
    if (profile->CompleteLevelsAmount() + 1 < GetLevelBoosterUnlocked(booster)) continue;
    GameBoosterProfile gift;
    gift.BoosterType = booster;
    gift.Amount = config->SampleBoosterCount;
    AddBooster(gift, true);
    SendBoosterEvent(std::string(GameBoostersUtils::RewardTypeName(GameBoostersUtils::GetRewardTypeByBoosterType(booster, true))),
                     config->SampleBoosterCount, "BoosterFTUE");
    gifted = true;
  }
  if (gifted) record->Notify();
}

// ---- the prolong-session bonus ----

bool GameBoostersManager::TryToSetupPendingProlongSessionReward(bool isCoinsEnough, RewardData& reward) {
  reward = RewardData{};
  GameBoostersData* record = Record();
  const auto profile = Profile();
  if (!record || !profile) return false;
  const auto config = Config();
  if (record->SampleBoosters.size() != config->BoostersUnlockMap.Count()) return false;
  if (profile->CurrentGladeId() < config->StartGladeThreshold) return false;
  // This clock counts milliseconds, unlike Now() above: a gap of 7,200,000 gives 2 hours.
  const double hours = double(TimeManager::Now() - record->LastBonusActivatedTime) / 3600000.0;
  if (hours < config->HoursThresholdBetweenBonuses) return false;
  if (prolongBonusGiven_ || isCoinsEnough) return false;
  for (const auto& [booster, status] : boostersInUse_)
    if (status == BoosterGameStatus::Infinite) return false;
  if (record->ProlongSessionBox.empty()) record->ProlongSessionBox = config->ProlongSessionBox;
  // An empty box gives no bonus (drawing from nothing would hand out a tornado no one configured).
  if (record->ProlongSessionBox.empty()) return false;
  // Set when the bonus is offered, not when it is applied, so an offer that is not taken up also
  // starts the waiting time.
  record->LastBonusActivatedTime = TimeManager::Now();
  prolongBonusGiven_ = true;
  // Both bounds are included, hence size - 1; with an empty box that would wrap round to a huge
  // number, which the test above prevents.
  std::uniform_int_distribution<size_t> pick(0, record->ProlongSessionBox.size() - 1);
  const BoosterType drawn = record->ProlongSessionBox[pick(random_)];
  pendingProlongReward_ = drawn;
  // One copy leaves the box, so the bonuses run through the whole box before it is filled again.
  record->ProlongSessionBox.erase(std::find(record->ProlongSessionBox.begin(), record->ProlongSessionBox.end(), drawn));
  record->Notify();
  reward.RewardType = GameBoostersUtils::GetRewardTypeByBoosterType(drawn, true);
  reward.Count = config->BonusBoosterDuration;
  return true;
}

// The draw leaves its booster in memory, while ApplyPendingProlongSessionBooster reads the record:
// a bonus that is not saved here cannot be applied there.
void GameBoostersManager::SavePendingProlongSessionReward() {
  GameBoostersData* record = Record();
  if (!record || pendingProlongReward_ == BoosterType::None) return;
  record->PendingProlongSessionReward = pendingProlongReward_;
  record->Notify();
}

bool GameBoostersManager::NeedToShowPendingProlongSessionReward() const {
  const GameBoostersData* record = Record();
  return record && record->PendingProlongSessionReward != BoosterType::None;
}

GameBoosterProfile GameBoostersManager::ApplyPendingProlongSessionBooster() {
  GameBoostersData* record = Record();
  if (!record || record->PendingProlongSessionReward == BoosterType::None) return {};
  const BoosterType booster = record->PendingProlongSessionReward;
  // Cleared before the booster is added, so a listener that calls back in finds nothing pending
  // and the bonus is not given twice. The Notify in AddBooster announces the change.
  record->PendingProlongSessionReward = BoosterType::None;
  pendingProlongReward_ = BoosterType::None;
  RewardData reward;
  reward.RewardType = GameBoostersUtils::GetRewardTypeByBoosterType(booster, true);
  reward.Count = 10;
  return AddBoosterFromReward(reward, "ProlongSessionBonus", true);
}

void GameBoostersManager::SendBoosterEvent(const std::string& type, int32_t amount, const std::string& from) {
  if (auto* analytics = analytics_.get()) analytics->Send(GetBoosterEvent(type, amount, from));
}

}  // namespace Tillbrook::Game
