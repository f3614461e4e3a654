#pragma once
// The garden decor ("Decor"): a calendar event whose currency comes from winning levels (every
// third win in a row pays currencyForThreeLevels) and is spent on upgrades of a garden, phase by
// phase; each completed stage pays a chest, and the run is complete once every upgrade is bought
// (it then earns nothing more until its calendar end).
//
// Wins are counted from the profile's win-in-a-row count against the copy taken at the last check
// (TryUpdateVictoryCount: when a won round is booked, on every refresh of the running event and
// whenever a level-end dialog builds its badges): a change with a won last round counts one win, a change with a lost one
// starts the count over. The badge state follows the count (Lose, None, One, Two, Win; Completed
// once complete) and lives in memory, rebuilt from the record's count at each start.
//
// A purchase (Buy) takes only an upgrade on offer that the balance covers, and pays the chest of a
// stage it completes in the same write as the upgrade, so that a kill cannot keep one without the
// other.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataTypes.h"
#include "data/GameResult.h"
#include "data/Knowledge.h"
#include "economy/rewards/BaseRewardManager.h"
#include "events/decor/DecorConfig.h"
#include "events/decor/UpgradeManager.h"
#include "liveops/BaseCalendarEventManager.h"
#include "liveops/LiveOpsInterfaces.h"
#include "liveops/LiveOpsManager.h"

namespace Tillbrook::Game {

class ActionManager;
class DecorUserData;
class DecorManager;

// The states of an event badge; the decor badge stores Lose, None, One, Two and Win, reports
// Completed, and plays the others as animations.
enum class BadgeStates : int32_t {
  AppearSilent = -3,
  Appear = -2,
  Lose = -1,
  None = 0,
  One = 1,
  Two = 2,
  Three = 3,
  Win = 4,
  Completed = 5,
};
std::string BadgeStateName(BadgeStates state);

// What the decor event is made with (the composition root sets the game's; tests their own).
struct DecorServices {
  std::function<std::shared_ptr<UserProfileData>()> profile;
  std::function<std::shared_ptr<const DecorConfig>()> config;
  std::function<std::shared_ptr<const DecorationLinksConfig>()> links;
  // The result of the round started last; none before any round of this run of the game.
  std::function<std::optional<GameResultTypes>()> lastRoundResult;
  // The main action queue, where the award's game event goes for the trackers.
  std::function<ActionManager*()> actions;
  // Pays a stage's chest; none: the game's granters (RewardServices::Default).
  std::function<void(const std::vector<RewardData>&)> grant;
  std::optional<RewardServices> rewards;
};

// The chest of a completed stage.
class DecorRewardManager : public BaseRewardManager {
 public:
  DecorRewardManager(RewardServices services, const DecorManager& manager);
  std::string RewardDialogName() const override { return "DecorChestRewardDialog"; }
  std::string AnalyticsRewardFrom() const override { return "Decor"; }
  // The stage just completed: the current stage - 1 while the run is not complete, the last once
  // it is.
  std::vector<RewardData> GetRewards() override;
  std::vector<RewardData> GetRewardsForStage(int32_t stage) const;

 protected:
  void OnApplyRewardsComplete(const std::vector<RewardData>&, const IRewardDropContainer*) override {}

 private:
  const DecorManager& manager_;
};

class DecorManager : public BaseCalendarEventManager, public IHasPushNotification, public IHasEndGameHandler {
 public:
  static constexpr const char* LEVEL_END_BADGE_NAME = "DecorLevelEndBadge";
  static constexpr const char* kFallbackSkin = "garden";
  static constexpr int32_t kWinsForAward = 3;
  static constexpr int64_t kMiddlePushAfterMs = 259'200'000;  // 3 days
  static constexpr int64_t kEndPushAfterMs = 518'400'000;     // 6 days
  static constexpr int64_t kLastDayPushBeforeEndMs = 86'400'000;

  explicit DecorManager(DecorServices services);
  ~DecorManager() override;

  // --- the event base ---
  LiveOpsEventType EventType() const override { return LiveOpsEventType::Decor; }
  EventDurationType DurationType() const override { return EventDurationType::Long; }
  bool IsSendingToOtherScene() const override { return true; }
  // The economy, and the two skins' gardens (the run's skin bundle is added to these).
  std::vector<std::string> EssentialBundles() const override { return {"decor", "decor_skin_coast", "decor_skin_garden"}; }
  BaseEventDataItem* EventRecord() const override;
  void InitParts() override;
  bool CheckSuitableEvent(std::string& eventId) const override;
  void InitEvent(const std::string& eventId) override;
  void RefreshEvent() override;
  void LogEventStop() override;
  std::string GetSkin() const override;
  bool NeedToShowDialog() const override { return NeedToShowStartingFlow(); }
  bool NeedToShowStartingFlow() const override;
  bool NeedToShowProgressFlow() const override { return false; }
  bool NeedToShowEndingFlow() const override { return false; }
  bool HasEndingEventFlow() const override { return false; }

  // --- pushes ---
  std::vector<Corvanta::Notifications::PushNotificationData> GetPushesForTimeInterval(int64_t eventStart,
                                                                                      int64_t eventEnd) override;

  // --- wins and the badge ---
  // A won round has been booked (the wins in a row already count it): counted at once, so that the
  // level-end badge shows it.
  void OnEndGame(GameSessionModel&) override;
  void TryUpdateVictoryCount();
  void AddLevelInRow();
  // Completed once the run is complete; else the stored state, a stored Lose read once (then None).
  BadgeStates GetBadgeState();
  void ResetBadgeState() { badgeState_ = BadgeStates::None; }
  void SetBadgeState(BadgeStates state) { badgeState_ = state; }
  // The level-end badge's values for a won round (previous and new multiplier: the state + 1 before
  // and after the round; an award shown before counts as none); none while the run is not active or
  // already complete. `wonRoundNotBookedYet`: asked by the win dialog, whose round may not be booked
  // yet; it is then shown as the win its booking will count (a round booked before the dialog is
  // shown from the state before its booking).
  struct LevelEndStep {
    int32_t prevMultiplier = 0;
    int32_t newMultiplier = 0;
  };
  std::optional<LevelEndStep> CountRoundForLevelEnd(bool wonRoundNotBookedYet = false);

  // --- the upgrades ---
  struct Purchase {
    bool bought = false;
    bool stageCompleted = false;
    bool newPhase = false;
    bool completed = false;
    int32_t price = 0;
    std::vector<RewardData> chest;  // paid with the purchase when it completed a stage
  };
  // Buys the upgrade when the run is active, the upgrade is on offer and the balance covers it: the
  // upgrade, its price and a completed stage's chest go in one write of the profile.
  Purchase Buy(int32_t index);
  UpgradeManager* Upgrades() const { return upgrades_.get(); }
  DecorRewardManager* StageRewards() const { return rewards_.get(); }
  std::shared_ptr<const DecorConfig> Config() const { return config_; }
  std::shared_ptr<const DecorationLinksConfig> Links() const { return links_; }
  int32_t CurrentCollectedCurrency() const;

  // --- the first-use guide ---
  std::string SkinName() const;
  bool NeedToShowEndOfFtue() const { return needToShowEndOfFtue_; }
  void ShownFtueFirstPart() { needToShowEndOfFtue_ = true; }
  bool NeedToShowLastFtue() const;
  void GotLastFtueKnowledge();
  void LearnKnowledge(Knowledge k);
  // "tournamentLearning" for a step of the guide (a knowledge's name).
  void SendLearning(const std::string& step);
  // "learning" for a task of the guide done, with the player's completed levels.
  void SendLearningDone(const std::string& name, int32_t completedLevels);
  bool IsLearned(Knowledge k) const;

  // --- a skin that cannot be drawn ---
  // What the error log is told: the run's skin, the skin its calendar names, whether each bundle
  // of the event is there, and the error.
  std::string BrokenSkinReport(const std::string& error) const;
  // The run goes on in the garden's skin, saved at once.
  void FallBackToGardenSkin();

  // Restarts the current run (the developer panel's).
  void ResetEvent();

  DecorUserData* Record() const;
  const DecorServices& decorServices() const { return decor_; }

 private:
  std::shared_ptr<UserProfileData> ProfileRecord() const;
  int32_t WinsInARow() const;
  void Grant(const std::vector<RewardData>& rewards);

  DecorServices decor_;
  std::shared_ptr<const DecorConfig> config_;
  std::shared_ptr<const DecorationLinksConfig> links_;
  std::unique_ptr<UpgradeManager> upgrades_;
  std::unique_ptr<DecorRewardManager> rewards_;
  BadgeStates badgeState_ = BadgeStates::None;
  bool needToShowEndOfFtue_ = false;
  // A won round's booking counted it before its level-end dialog asked; the state it found.
  bool roundBookedBeforeDialog_ = false;
  BadgeStates stateBeforeBooking_ = BadgeStates::None;
};

}  // namespace Tillbrook::Game
