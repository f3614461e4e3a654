#pragma once
// The racing event ("Racing", a calendar event of the long kind). While a run goes on, every level
// the player wins moves the player's racer one step on a track shared with the simulated rivals
// (events/racing/RacingBots.h). A race is one stage (a league): every racer starts at the stage's
// start mark and races to its target mark; the first three to reach it take places 1, 2 and 3. On
// the podium the player takes the stage's victory reward and moves up a league; when three rivals
// fill the podium first the race is lost and the same stage starts again. Every won level also fills
// the progress gift.
//
// Progress is shown before it counts: a win goes to the player's pending score (and the gift's
// pending score); the main dialog replays the moves and then applies the pending scores. The rivals
// play only when asked (a refresh of the event, the end of a round, the map's flows, the run's
// stop), every game due since the race began at once; not during the first-time tutorial, and not
// past the run's end. Places are handed out 1, 2, 3... in the order racers are found at the target;
// a racer that has a place keeps it.
//
// The two boards order the racers by place (finished first), then by score capped at the target,
// then the player before a rival: one by the shown scores, one by the totals with the pending ones.
//
// A run ends by the calendar: its last race stays open (IsLastRaceUnfinished) until the ending flow
// has paid what the race decided (a podium or a due gift, in the main dialog) and closed it. A run
// skipped for a player away too long pays a decided podium and a due gift at once, without a
// dialog, as it resets. A new run waits until the last run's race is closed.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/PlayerAvatarView.h"
#include "data/Knowledge.h"
#include "data/RacingRecords.h"
#include "events/racing/RacingBots.h"
#include "events/racing/RacingConfig.h"
#include "events/racing/RacingRewards.h"
#include "liveops/BaseCalendarEventManager.h"
#include "liveops/LiveOpsInterfaces.h"
#include "liveops/kits/leaderboards/BotsProfile.h"
#include "round/hud/LevelEndBadges.h"
#include "ui/components/MetaGameEventManager.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

class ActionManager;
class IBaseDialogMediator;
class UserProfileData;

// What the racing event is made with (the composition root sets the game's; tests their own).
struct RacingServices {
  std::function<std::shared_ptr<UserProfileData>()> profile;
  std::function<std::shared_ptr<const RacingConfig>()> config;
  std::function<std::shared_ptr<const RacingBotsConfig>()> bots;
  // The competitors' identities and rank shares, as the tournaments have them.
  std::function<std::shared_ptr<const BotsConfig>()> identities;
  std::function<std::shared_ptr<const BotsRankConfig>()> ranks;
  // The rank of the player's status level, and the highest rank.
  std::function<int32_t()> playerRank;
  std::function<int32_t()> lastRank;
  std::function<std::string()> userName;
  std::function<std::string()> userAvatarLink;
  std::function<std::string()> userSocialId;
  AvatarContextSource avatars;
  // The game's global generator when none.
  Platform::RandomGenerator* random = nullptr;
  // The granters' services; none: the game's (RewardServices::Default) when a reward is paid.
  std::optional<RewardServices> rewards;
  // The main action queue (the dialogs, the tips and the hints go there).
  std::function<ActionManager*()> actions;
  // Whether the level start goes through its dialog, and the opening of that dialog by an origin.
  std::function<bool()> levelStartByDialog;
  std::function<void(const std::string& origin)> openLevelStart;
};

class RacingManager : public BaseCalendarEventManager,
                      public IHasEndGameHandler,
                      public IHasLevelEndBadge,
                      public IHasPendingReward,
                      public std::enable_shared_from_this<RacingManager> {
 public:
  static constexpr const char* LEVEL_END_BADGE_NAME = "RacingLevelEndBadge";
  static constexpr const char* kTypeName = "Racing";

  explicit RacingManager(RacingServices services);
  ~RacingManager() override;

  // --- the event base ---
  void InitParts() override;
  std::vector<std::string> EssentialBundles() const override { return {"racing_common", "racing_map", "racing_skin_snails"}; }
  LiveOpsEventType EventType() const override { return LiveOpsEventType::Racing; }
  EventDurationType DurationType() const override { return EventDurationType::Long; }
  BaseEventDataItem* EventRecord() const override;
  bool CheckSuitableEvent(std::string& eventId) const override;
  void InitEvent(const std::string& eventId) override;
  void RefreshEvent() override;
  void StopEvent() override;
  void ForceStopEvent() override;
  void LogEventStop() override;
  bool NeedToShowDialog() const override;
  bool NeedToShowStartingFlow() const override;
  bool NeedToShowProgressFlow() const override;
  bool NeedToShowEndingFlow() const override;
  bool HasPendingRewards() const override;
  // The knowledge the event's tutorials teach, in order.
  static std::vector<Knowledge> AllFtueKnowledge();
  std::string GetLinkToMainBadgeTip() const;

  // --- the round's end and the win dialog ---
  void OnEndGame(GameSessionModel& gameSessionModel) override;
  int32_t BadgePriority() const override { return 2; }
  std::string ProviderName() const override { return kTypeName; }
  void AddBadgeToWinDialog(const GameSessionModel& model, RadevoLevelEndDialogData& data) override;
  std::shared_ptr<IBaseDialogMediator> GameLevelEndInfoDialogMediator() override;

  // --- stages and races ---
  void StartNewStage();
  void StartCurrentStage();
  void ContinueRace();
  void ApplyPendingScore();
  void RefreshLeaderboard(bool withReset);
  std::vector<RacerProfile> GetLeaderboardByCurrentScore() const;
  std::vector<RacerProfile> GetLeaderboardByPendingScore() const;
  std::vector<RacerProfile> GetLeaderBoardForFtue() const;
  // Stage k runs from mark k to mark k + 1; past the list the marks go on by the list's last step.
  int32_t GetScoreForStage(int32_t stage) const;
  int32_t GetStartingScoreForCurrentStage() const;
  int32_t GetTargetScoreForCurrentStage() const;
  int32_t GetDeltaScoreForCurrentStage() const;
  int32_t LeaguesAmount() const;
  void OnRacerFinished(RacerProfile& profile);
  int32_t GetPlayerCurrentPlace() const;
  void BotsMakeTurn();
  bool IsBotOnline(int32_t id) const;
  void CheckWin();
  // A rival took place 3: the podium is full (a loss unless the player is on it).
  bool IsStageCompleted() const;
  bool IsPlayerWonRace() const;
  bool IsProgressGiftAvailable() const;
  // The podium reward of the current stage was paid.
  bool IsVictoryRewardClaimed() const;
  // The race holds something to pay: a podium not paid yet or a due gift.
  bool HasDecidedRewards() const;
  // Wins or gift points wait to be shown in the dialog.
  bool HasUnshownProgress() const;
  bool FtueInProgress() const;
  bool NeedToOpenByFtue() const;
  bool NeedToShowHideBadgeHint() const;
  // Closes the last race (saved) and stops the run through the calendar.
  void EndLastRace();
  // The tutorial is over: the race clock starts again from now, and the info dialog shows.
  void OnFtuePassed();
  void KnowledgeWasGot(Knowledge knowledge);
  bool HasKnowledge(Knowledge knowledge) const;
  // The player's wins of the stage for "stageComplete", sent when a decided race is left.
  void LogStageComplete();

  // --- the rewards, each paid in one write with its claim ---
  // The current gift, when it is due.
  void ApplyProgressGift(const IRewardDropContainer* container);
  // The stage's podium reward, when the player is on the podium and it is not paid yet.
  void ApplyVictoryReward(const IRewardDropContainer* container);
  RacingProgressRewardManager& ProgressRewards() const { return *progressRewards_; }
  RacingVictoryRewardManager& VictoryRewards() const { return *victoryRewards_; }

  // --- dialogs (events/racing/RacingDialog.cpp) ---
  std::shared_ptr<IBaseDialogMediator> CreateMainDialogMediator(bool autoShow);
  std::shared_ptr<IBaseDialogMediator> GetMediator() { return CreateMainDialogMediator(false); }
  void ShowInfoDialog();

  // A rival's face (name, picture, country) by its identity id; none for an id the catalogue lacks.
  std::optional<BotData> RivalIdentity(int32_t id) const;
  RacingUserData* Record() const;
  std::shared_ptr<const RacingConfig> Config() const { return config_; }
  const RacingServices& services() const { return services_; }
  ActionManager* Actions() const { return services_.actions ? services_.actions() : nullptr; }
  const RacingBotsController& Bots() const { return bots_; }
  // Ms since the race began, up to the run's end.
  int64_t RaceTime() const;
  // Whether the event's configuration can run races.
  bool IsUsable() const { return config_ && config_->IsUsable(); }
  // The record holds a race made for it (the player's racer is there).
  bool HasRace() const;

 private:
  std::shared_ptr<UserProfileData> ProfileRecord() const;
  RewardServices Rewards() const;
  RacerProfile NewPlayerRacer() const;
  // Restores the bots once per start of the game, before they first play.
  void EnsureBots();
  // The board's order when it matches the record's racers, else the record's own order.
  std::vector<int32_t> CurrentOrder() const;
  std::vector<RacerProfile> Sorted(const std::vector<int32_t>& order, bool totals) const;
  std::vector<int32_t> SortedOrder(std::vector<int32_t> order, bool totals) const;
  // Pays a decided podium and a due gift without a dialog.
  void PayDecidedRewards();

  RacingServices services_;
  std::shared_ptr<const RacingConfig> config_;
  std::shared_ptr<const RacingBotsConfig> botsConfig_;
  RacingBotsController bots_;
  std::unique_ptr<RacingProgressRewardManager> progressRewards_;
  std::unique_ptr<RacingVictoryRewardManager> victoryRewards_;
  // The racers of the race in shown-score order: -1 the player, else the index in Opponents.
  std::vector<int32_t> leaderboard_;
  bool firstRefreshInSession_ = true;
  bool botsRestored_ = false;
  int32_t placeBeforeGame_ = 0;
  // The info dialog shown at the tutorial's end (its mediator answers its button).
  std::shared_ptr<IBaseDialogMediator> infoMediator_;
};

}  // namespace Tillbrook::Game
