#pragma once
// The progressive daily gift: one gift per gift day (days that begin at the player's install time
// of day), shown on the first map visit after a level was played in this run of the game. The
// player's place in the cycle is the gifts collected in a row plus seven per whole week kept from
// earlier runs; missing a whole gift day restarts the run at the first day of the broken week.
//
//   if (gift.NeedToShow()) {
//     const ProgressiveDailyGift g = gift.PrepareGift();   // from here the gift counts as interrupted
//     ... the puzzle dialog, then a reward dialog over gift.rewardManager() ...
//   }
//
// A gift that was prepared and not paid is shown again on the same gift day and paid without a
// dialog at the next start on a later one, by the same granter as a shown gift (every reward, coins
// at the player's price level). Only the device's clock is read, through the game's clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/BaseAppModule.h"
#include "data/EventRecords.h"
#include "economy/dailygift/ProgressiveDailyConfig.h"
#include "economy/rewards/BaseRewardManager.h"
#include "platform/engine/SceneObject.h"
#include "services/AnalyticsEvent.h"

namespace Corvanta::Analytics {
class BaseAnalyticsManager;
}

namespace Tillbrook::Game {

class NotifyHoldBox;
class ProgressiveDailyData;
class ProgressiveDailyManager;
class UserProfileData;

// "getDailyGift".
class DailyGiftEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  DailyGiftEvent(const std::vector<RewardData>& rewards, int64_t waitDelay, int32_t chain, int32_t daysInARow);
};

// What the puzzle dialog shows for the prepared gift.
struct ProgressiveDailyGift {
  bool MissedDay = false;
  int32_t CurrentDay = 0;
  int32_t DayOfWeek = 0;
  int32_t CurrentWeek = 0;
  std::vector<int32_t> SetPieces;       // already in place
  int32_t NextPiece = 0;                // today's piece
  std::vector<RewardData> RewardDatas;  // the week's six day rewards
  std::vector<RewardData> BigDayRewards;
};

// The gift's granter: the rewards of the current day; after they are booked the day is saved (in
// the same write of the profile) and reported. It pays only a prepared, unpaid gift, so a second
// collect of the same gift books nothing.
class ProgressiveDailyRewardManager : public BaseRewardManager {
 public:
  ProgressiveDailyRewardManager(RewardServices services, ProgressiveDailyManager& manager);
  ~ProgressiveDailyRewardManager() override;

  std::string RewardDialogName() const override { return "RewardDialog"; }
  std::string AnalyticsRewardFrom() const override { return "ProgressiveDailyGift"; }
  std::vector<RewardData> GetRewards() override;
  // The seconds part of the time the player took to place the piece ("waitDelay"); -1 when paid
  // without a dialog.
  void SetAnalyticsEventData(int64_t seconds) { timeBeforePiecePlaced_ = seconds; }
  int64_t timeBeforePiecePlaced() const { return timeBeforePiecePlaced_; }
  // Pays without a dialog and without flights, through the same grant as a shown gift.
  void ApplyRewardsSilent();

 protected:
  void RewardHandler(const std::vector<RewardData>& rewards, const IRewardDropContainer* container,
                     const std::string& source) override;
  void OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer* container) override;

 private:
  Platform::Handle<ProgressiveDailyManager> manager_;
  std::shared_ptr<UserProfileData> heldProfile_;
  std::unique_ptr<NotifyHoldBox> hold_;
  int64_t timeBeforePiecePlaced_ = 0;
};

class ProgressiveDailyManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  static constexpr int32_t REWARD_CHEST_TYPE = 7;
  static constexpr const char* SIMPLE_REWARD_DIALOG = "SimpleRewardDialog";
  static constexpr const char* kRewardSource = "DailyBonus";

  ProgressiveDailyManager();
  ~ProgressiveDailyManager() override;

  // Wiring (the composition root).
  void SetProfileSource(std::function<std::shared_ptr<UserProfileData>()> source) { profile_ = std::move(source); }
  void SetConfigSource(std::function<std::shared_ptr<ProgressiveDailyConfig>()> source) { configSource_ = std::move(source); }
  void SetRewardServices(RewardServices services) { rewardServices_ = std::move(services); }
  void SetAnalytics(Corvanta::Analytics::BaseAnalyticsManager* analytics);
  // The levels played in this run of the game.
  void SetPlayedLevelsInCurrentSession(std::function<int32_t()> source) { playedInSession_ = std::move(source); }
  void SetDependencies(std::vector<Corvanta::Core::Structure::IAppModule*> modules) { dependencies_ = std::move(modules); }
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override { return dependencies_; }
  // Takes the configuration, repairs the stored stamps, makes the granter, sets the first-run gate
  // and pays an interrupted gift of an earlier gift day without a dialog.
  Platform::Routine Init() override;
  std::string ClassName() const override { return "ProgressiveDailyManager"; }

  std::shared_ptr<ProgressiveDailyData> ProgressiveDaily() const;
  int32_t CurrentDay() const;
  int32_t DayOfWeek() const { return config_->DayOfWeek(CurrentDay()); }
  const ProgressiveDailyConfig& Config() const { return *config_; }
  const std::shared_ptr<ProgressiveDailyRewardManager>& rewardManager() const { return rewardManager_; }

  // Availability.
  bool CheckGiftAvailable() const;
  bool CheckPuzzleAvailable() const;
  bool NeedToShow() const { return CheckGiftAvailable() && !AdminIgnore; }
  bool NeedToShowPuzzle() const { return CheckPuzzleAvailable() && !AdminIgnore; }
  bool CheckPreviousInterrupted() const;
  bool CheckInterruptedOtherDay() const;
  bool CheckGiftTime(int64_t nowTime) const;
  bool CheckLevelCondition() const;
  int64_t GetGiftIntervalIndex(int64_t timestamp) const;

  // Resets the run after a missed gift day, keeping its whole weeks; true when it did.
  bool TryDropDayInARow();
  // Prepares the dialog's gift: the missed-day reset, then the day's puzzle and rewards; stamps the
  // gift as prepared (interrupted until it is paid). Empty without weeks: nothing is stamped.
  std::optional<ProgressiveDailyGift> PrepareGift();
  // The current day's gift as the dialog shows it, without the missed-day reset and without the
  // stamp; empty without weeks.
  std::optional<ProgressiveDailyGift> GiftOfCurrentDay(bool missedDay) const;
  // The developer panel's day: `day` gifts in a row and no whole weeks kept, saved (false, changing
  // nothing, for a day below 0).
  bool SetTestDay(int32_t day);
  int32_t GetNextPieceIndex() const;
  int32_t GetPuzzleIndex() const { return config_->WeekIndex(CurrentDay()); }
  void GiveRewardsSilent();

  // The paid day: one more in a row, and the prepared gift's stamp becomes the paid one.
  void SaveDay();
  void SendDailyGiftEvent(const std::vector<RewardData>& rewards, int64_t waitDelay) const;

  // Set only by the developer panel: the gift is neither shown nor badged.
  bool AdminIgnore = false;
  bool firstSessionLocked() const { return firstSessionLocker_; }

 private:
  friend class ProgressiveDailyRewardManager;
  std::shared_ptr<UserProfileData> Profile() const { return profile_ ? profile_() : nullptr; }
  void Save() const;
  // Stamps written as ticks by older saves become Unix ms; a stamp the loader refused (it keeps 0)
  // takes the other one, so that a damaged stamp never pays a gift nobody prepared, nor one already
  // paid.
  void TryFixLastSavedTime();
  bool FirstSessionGate() const { return firstSessionLocker_ && !config_->canAppearInFirstSession; }

  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies_;
  std::function<std::shared_ptr<UserProfileData>()> profile_;
  std::function<std::shared_ptr<ProgressiveDailyConfig>()> configSource_;
  std::function<int32_t()> playedInSession_;
  RewardServices rewardServices_;
  Platform::Handle<Corvanta::Analytics::BaseAnalyticsManager> analytics_;
  std::shared_ptr<ProgressiveDailyConfig> config_ = std::make_shared<ProgressiveDailyConfig>();
  std::shared_ptr<ProgressiveDailyRewardManager> rewardManager_;
  bool firstSessionLocker_ = false;
};

}  // namespace Tillbrook::Game
