/*
 * Decides when a daily gift is due, prepares it, pays it and moves the player's place on. Two
 * stamps in the profile's record carry the state: preparing writes lastCompletedDay, paying copies
 * it into lastRewardCollectedDay, and while they differ a gift is owed. The granter reads the
 * current day for its rewards and then calls back to save the day, holding the profile's
 * announcements meanwhile. Start-up must repair the stamps and build the granter before it settles
 * a gift left from another gift day.
 */
#include "economy/dailygift/ProgressiveDailyManager.h"

#include "core/TimeManager.h"
#include "data/DataTypes.h"
#include "data/UserProfileData.h"
#include "economy/dailygift/GiftTime.h"
#include "platform/engine/Log.h"
#include "services/BaseAnalyticsManager.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kArea = "ProgressiveDaily:";
using Corvanta::Analytics::AnalyticsValue;
}  // namespace

// The profile's announcements held from the first booking of a gift to its saved day, so that the
// rewards and the day that marks them paid reach the store in one write.
class NotifyHoldBox {
 public:
  explicit NotifyHoldBox(DataItem& item) : hold_(item) {}

 private:
  DataItem::NotifyHold hold_;
};

// ---- analytics ----

DailyGiftEvent::DailyGiftEvent(const std::vector<RewardData>& rewards, int64_t waitDelay, int32_t chain, int32_t daysInARow)
    : HACustomEvent("getDailyGift") {
  AddParams("waitDelay", AnalyticsValue(waitDelay));
  AddParams("chain", AnalyticsValue(static_cast<int64_t>(chain)));
  AddParams("daysInARow", AnalyticsValue(static_cast<int64_t>(daysInARow)));
  // A later reward of a type replaces an earlier one's count.
  for (const RewardData& r : rewards)
    AddParams(std::string(RewardTypeName(r.RewardType)), AnalyticsValue(static_cast<int64_t>(r.Count)));
}

// ---- the granter ----

ProgressiveDailyRewardManager::ProgressiveDailyRewardManager(RewardServices services, ProgressiveDailyManager& manager)
    : BaseRewardManager(std::move(services)), manager_(Platform::SceneObject::HandleOf(&manager)) {}

ProgressiveDailyRewardManager::~ProgressiveDailyRewardManager() = default;

std::vector<RewardData> ProgressiveDailyRewardManager::GetRewards() {
  const ProgressiveDailyManager* m = manager_.get();
  // After SaveDay the two stamps are equal, so a repeated collect gets an empty list here instead
  // of the next day's rewards.
  if (!m || !m->CheckPreviousInterrupted()) return {};
  return m->Config().GetRewardByDay(m->CurrentDay());
}

void ProgressiveDailyRewardManager::RewardHandler(const std::vector<RewardData>& rewards, const IRewardDropContainer* container,
                                                  const std::string& source) {
  if (const ProgressiveDailyManager* m = manager_.get()) {
    // The hold is built on a plain reference to the profile, so the shared pointer is kept beside
    // it and let go only after it.
    heldProfile_ = m->Profile();
    if (heldProfile_) hold_ = std::make_unique<NotifyHoldBox>(*heldProfile_);
  }
  BaseRewardManager::RewardHandler(rewards, container, source);
}

void ProgressiveDailyRewardManager::OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer*) {
  if (ProgressiveDailyManager* m = manager_.get()) {
    // The day is saved while the hold is still on, so its announcement joins that of the bookings;
    // the event goes out after the release and reads the counts SaveDay has just raised.
    m->SaveDay();
    hold_.reset();
    heldProfile_.reset();
    m->SendDailyGiftEvent(rewards, timeBeforePiecePlaced_);
  }
  hold_.reset();
  heldProfile_.reset();
}

void ProgressiveDailyRewardManager::ApplyRewardsSilent() {
  timeBeforePiecePlaced_ = -1;
  ApplyRewards(nullptr, AnalyticsRewardFrom());
}

// ---- the module ----

ProgressiveDailyManager::ProgressiveDailyManager() = default;
ProgressiveDailyManager::~ProgressiveDailyManager() {
  if (rewardManager_) rewardManager_->Destroy();
}

void ProgressiveDailyManager::SetAnalytics(Corvanta::Analytics::BaseAnalyticsManager* analytics) {
  analytics_ = Platform::SceneObject::HandleOf(analytics);
}

std::shared_ptr<ProgressiveDailyData> ProgressiveDailyManager::ProgressiveDaily() const {
  const auto profile = Profile();
  return profile ? profile->ProgressiveDaily : nullptr;
}

void ProgressiveDailyManager::Save() const {
  // The record does not forward its own changes: the profile is announced, which writes it now.
  if (const auto profile = Profile()) profile->NotifyAboutUpdating();
}

Platform::Routine ProgressiveDailyManager::Init() {
  // A missing source or a null result leaves the default configuration in place, which has no
  // weeks, so config_ is never null and the gift checks answer false.
  if (configSource_)
    if (auto config = configSource_()) config_ = std::move(config);
  if (config_->weeks.empty())
    Platform::Log::Error(kArea, "no weeks of the daily gift are configured; the gift is off in this run");
  const auto profile = Profile();
  if (profile && !profile->ProgressiveDaily) profile->ProgressiveDaily = std::make_shared<ProgressiveDailyData>();
  TryFixLastSavedTime();
  rewardManager_ = std::make_shared<ProgressiveDailyRewardManager>(rewardServices_, *this);
  SetIsInitialized(true);
  if (profile && profile->LevelPlayedSessionCount() < 1) firstSessionLocker_ = true;
  // Only a gift from another gift day is paid here; one prepared today waits for its dialog. No
  // missed-day reset runs first, so the player gets the rewards of the day that was prepared.
  if (CheckPreviousInterrupted() && CheckInterruptedOtherDay()) GiveRewardsSilent();
  co_return;
}

void ProgressiveDailyManager::TryFixLastSavedTime() {
  const auto record = ProgressiveDaily();
  if (!record) return;
  bool changed = false;
  for (int64_t* stamp : {&record->lastCompletedDay, &record->lastRewardCollectedDay}) {
    const int64_t repaired = GiftTime::RepairStoredTime(*stamp);
    if (repaired == *stamp) continue;
    Platform::Log::Info(kArea, "a stored stamp in ticks was read as Unix ms: " + std::to_string(repaired));
    *stamp = repaired;
    changed = true;
  }
  // Play prepares a gift before it pays one, and pays one before it counts a day: a paid gift
  // without a prepared stamp, or counted days without a paid one, is a stamp that was damaged.
  if (record->lastCompletedDay == 0 && record->lastRewardCollectedDay != 0) {
    Platform::Log::Error(kArea, "the stored record pays a gift but prepared none (a damaged stamp): no gift waits");
    record->lastCompletedDay = record->lastRewardCollectedDay;
    changed = true;
  } else if (record->lastRewardCollectedDay == 0 && record->lastCompletedDay != 0 &&
             (record->daysInARow > 0 || record->chain > 0)) {
    Platform::Log::Error(kArea,
                         "the stored record counts gift days but paid none (a damaged stamp): the prepared gift counts as paid");
    // A record with prepared stamp T, no paid stamp and 3 days in a row ends with both at T. A
    // first gift prepared with both counts at 0 does not get here and stays owed.
    record->lastRewardCollectedDay = record->lastCompletedDay;
    changed = true;
  }
  if (changed) Save();
}

int32_t ProgressiveDailyManager::CurrentDay() const {
  const auto record = ProgressiveDaily();
  // For example, 3 in a row with 2 whole weeks kept is day 17; the configuration wraps it into its
  // cycle.
  return record ? record->daysInARow + 7 * record->chain : 0;
}

int64_t ProgressiveDailyManager::GetGiftIntervalIndex(int64_t timestamp) const {
  const auto profile = Profile();
  return GiftTime::GiftDay(timestamp, profile ? profile->InstallTimeRounded() : 0);
}

bool ProgressiveDailyManager::CheckPreviousInterrupted() const {
  const auto record = ProgressiveDaily();
  return record && record->lastCompletedDay != record->lastRewardCollectedDay;
}

bool ProgressiveDailyManager::CheckInterruptedOtherDay() const {
  const auto record = ProgressiveDaily();
  return record && GetGiftIntervalIndex(TimeManager::Now()) != GetGiftIntervalIndex(record->lastCompletedDay);
}

bool ProgressiveDailyManager::CheckGiftTime(int64_t nowTime) const {
  const auto record = ProgressiveDaily();
  if (!record) return false;
  if (record->lastRewardCollectedDay < 1) return true;
  // Strictly later: a clock set back to an earlier gift day offers no new gift.
  return GetGiftIntervalIndex(record->lastRewardCollectedDay) < GetGiftIntervalIndex(nowTime);
}

bool ProgressiveDailyManager::CheckLevelCondition() const {
  const auto profile = Profile();
  return profile && profile->PlayedLevelsAmount() >= config_->minLevel;
}

bool ProgressiveDailyManager::CheckGiftAvailable() const {
  if (config_->weeks.empty() || FirstSessionGate()) return false;
  // An owed gift skips the time, level and played-level conditions, but not the first-session gate
  // above.
  if (CheckPreviousInterrupted()) return true;
  const int32_t played = playedInSession_ ? playedInSession_() : 0;
  return CheckGiftTime(TimeManager::Now()) && CheckLevelCondition() && played != 0;
}

bool ProgressiveDailyManager::CheckPuzzleAvailable() const {
  if (config_->weeks.empty() || FirstSessionGate()) return false;
  if (CheckPreviousInterrupted()) return true;
  return CheckGiftTime(TimeManager::Now());
}

bool ProgressiveDailyManager::TryDropDayInARow() {
  const auto record = ProgressiveDaily();
  if (!record) return false;
  const int64_t missed = GetGiftIntervalIndex(TimeManager::Now()) - GetGiftIntervalIndex(record->lastRewardCollectedDay);
  // Collected on gift day 100, a player on day 101 has missed nothing; on day 102 the difference
  // is 2 and one whole day was missed.
  if (missed < 2 || record->daysInARow == 0) return false;
  // Ten in a row with no weeks kept is day 10; this leaves one week kept and none in a row, so day
  // 7, the start of the broken week.
  record->chain += record->daysInARow / 7;
  record->daysInARow = 0;
  Save();
  return true;
}

std::optional<ProgressiveDailyGift> ProgressiveDailyManager::PrepareGift() {
  const auto record = ProgressiveDaily();
  if (!record || config_->weeks.empty()) return std::nullopt;
  // The reset comes first because it can change the current day the gift is built from. The stamp
  // comes last and makes the gift owed.
  const bool missed = TryDropDayInARow();
  std::optional<ProgressiveDailyGift> gift = GiftOfCurrentDay(missed);
  record->lastCompletedDay = TimeManager::Now();
  Save();
  return gift;
}

std::optional<ProgressiveDailyGift> ProgressiveDailyManager::GiftOfCurrentDay(bool missedDay) const {
  const WeekOfDailyGift* week = ProgressiveDaily() ? config_->Week(CurrentDay()) : nullptr;
  if (!week) return std::nullopt;
  ProgressiveDailyGift gift;
  gift.MissedDay = missedDay;
  gift.CurrentDay = CurrentDay();
  gift.DayOfWeek = config_->DayOfWeek(gift.CurrentDay);
  gift.CurrentWeek = config_->WeekIndex(gift.CurrentDay);
  // Day 0 finds entries 0 and 1 in place and adds entry 2; day 6 finds entries 0 to 7 and adds
  // entry 8, the last of nine. The index stays in range because incomplete weeks were dropped at
  // load.
  for (int i = 0; i <= gift.DayOfWeek + 1; ++i) gift.SetPieces.push_back(week->piecesPlacingQueue[static_cast<size_t>(i)]);
  gift.NextPiece = week->piecesPlacingQueue[static_cast<size_t>(gift.DayOfWeek + 2)];
  gift.RewardDatas = week->daysRewards;
  gift.BigDayRewards = week->lastDayRewards;
  return gift;
}

bool ProgressiveDailyManager::SetTestDay(int32_t day) {
  const auto record = ProgressiveDaily();
  if (!record || day < 0) return false;
  record->daysInARow = day;
  record->chain = 0;
  Save();
  return true;
}

int32_t ProgressiveDailyManager::GetNextPieceIndex() const {
  const WeekOfDailyGift* week = config_->Week(CurrentDay());
  return week ? week->piecesPlacingQueue[static_cast<size_t>(DayOfWeek() + 2)] : 0;
}

void ProgressiveDailyManager::GiveRewardsSilent() {
  if (rewardManager_) rewardManager_->ApplyRewardsSilent();
}

void ProgressiveDailyManager::SaveDay() {
  const auto record = ProgressiveDaily();
  if (!record) return;
  record->daysInARow += 1;
  // The paid stamp takes the time of preparation, not of payment: a gift prepared before the gift
  // day turns and paid after it leaves the new day's gift due.
  record->lastRewardCollectedDay = record->lastCompletedDay;
  Save();
}

void ProgressiveDailyManager::SendDailyGiftEvent(const std::vector<RewardData>& rewards, int64_t waitDelay) const {
  // Runs after SaveDay, so the paid gift is counted: with one week kept, the seventh gift in a row
  // reports a chain of 2.
  const auto record = ProgressiveDaily();
  if (!record) return;
  if (auto* analytics = analytics_.get())
    analytics->Send(DailyGiftEvent(rewards, waitDelay, record->chain + record->daysInARow / 7, record->daysInARow));
}

}  // namespace Tillbrook::Game
