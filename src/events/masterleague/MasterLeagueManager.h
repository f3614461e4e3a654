#pragma once
// The master league ("MasterLeague"): the star contest of the calendar for players who have not
// reached the endless glade yet. During a run every star a won level brings is a point on a
// leaderboard against simulated competitors (the time engine or the tick engine, by cohort); the
// same stars fill a chain of progress chests, and the run's end pays a reward by place to a player
// whose stars reached the minimum. Once the player reaches the endless glade the running league
// ends at once and no new run starts: the endless levels take over.
//
// Stars from a level (AddPendingStars) wait as pending until the dialog has played them in or a
// chest was paid (GotPendingStars). The run's end is due when its time is up or the endless glade is
// reached, and stays due until the end was shown (EndEventShown) or the place reward was paid
// (GotParticipationReward): both mark the run stopped, so the end pays once, also across a restart.
// A new run waits until the previous run's end has been shown.
//
// The running state's checks on the clock are the live-ops module's per-second step: a run whose
// time is up stops there, and an idle league is checked there when its next run begins.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/masterleague/MasterLeagueConfig.h"
#include "liveops/BaseCalendarEventManager.h"
#include "liveops/kits/leaderboards/BotsProfile.h"
#include "liveops/kits/leaderboards/Leagues.h"
#include "liveops/kits/leaderboards/StarContestRewards.h"
#include "liveops/kits/leaderboards/TickLeaderboard.h"
#include "liveops/kits/leaderboards/TimeLeaderboard.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "ui/components/MetaGameEventManager.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

class ActionManager;
class IBaseDialogMediator;
class MasterLeagueUserData;
enum class Knowledge : std::int32_t;

// What the master league is made with (the composition root sets the game's, the competitors'
// services those of the tournaments; tests their own).
struct MasterLeagueServices {
  std::function<std::shared_ptr<UserProfileData>()> profile;
  // The split-test groups that choose the leaderboard engine.
  std::function<int32_t(const std::string&)> cohort;
  std::function<std::shared_ptr<const BotsConfig>()> bots;
  std::function<std::shared_ptr<const BotsRankConfig>()> ranks;
  std::function<int32_t()> playerRank;
  std::function<int32_t()> lastRank;
  std::function<std::string()> userName;
  std::function<int32_t()> sessionIndex;
  std::function<int64_t()> msSinceLastSessionEnd;
  Platform::RandomGenerator* random = nullptr;  // the game's global source when none
  // The granters' services; none: the game's (RewardServices::Default) when a reward is paid.
  std::optional<RewardServices> rewards;
  // The main action queue, where the dialogs and the start hint are queued.
  std::function<ActionManager*()> actions;
  std::function<std::shared_ptr<const MasterLeagueConfig>()> config;
  std::function<std::shared_ptr<const MasterLeagueBalanceConfig>()> balance;
  std::function<std::shared_ptr<const MasterLeagueLeaderboardConfig>()> leaderboard;
  // The number of the player's glade records.
  std::function<int32_t()> gladeCount;
  // The glade of the endless levels; none: the endless levels' own.
  std::function<int32_t()> endlessGlade;
  // The hints' looks (the composition root's): the start hint queued at what `target` answers when
  // its turn comes, `done` told whether the player saw it; the final-score hint the end dialog shows
  // at the player's place before the place chest. None: no hint, the flow goes on at once.
  using HintTarget = std::function<Platform::Handle<Platform::SceneObject>()>;
  std::function<void(HintTarget target, std::function<void(bool seen)> done)> startHint;
  std::function<void(Platform::Handle<Platform::SceneObject> anchor, int32_t place, std::function<void()> done)> finalScoreHint;
};

class MasterLeagueManager : public BaseCalendarEventManager, public IHasPendingReward {
 public:
  static constexpr const char* kBundle = "endless_levels";
  static constexpr const char* kBadgeBundle = "master_league_badge";
  static constexpr const char* kFormulaCohort = "leaderboards_formula";
  static constexpr const char* kFormulaCohort2 = "leaderboards_formula_2";

  explicit MasterLeagueManager(MasterLeagueServices services);
  ~MasterLeagueManager() override;

  // --- the event base ---
  LiveOpsEventType EventType() const override { return LiveOpsEventType::MasterLeague; }
  EventDurationType DurationType() const override { return EventDurationType::None; }
  std::vector<std::string> EssentialBundles() const override { return {kBundle, kBadgeBundle}; }
  BaseEventDataItem* EventRecord() const override;
  // The stop of a run always moves the league one step down.
  bool CheckLeagueUpgradeConditions() const { return false; }
  void InitParts() override;
  bool CheckSuitableEvent(std::string& eventId) const override;
  void InitEvent(const std::string& eventId) override;
  void ActivateEvent(const std::string& eventId) override;
  void RefreshEvent() override;
  void StopEvent() override;
  void LogEventStop() override;
  void ForceStopEvent() override;
  void OnSceneChanged() override;
  std::string GetSkin() const override;
  bool NeedToShowDialog() const override { return false; }
  bool NeedToShowStartingFlow() const override;
  bool NeedToShowProgressFlow() const override;
  bool NeedToShowEndingFlow() const override;
  bool HasPendingRewards() const override { return BadgeStateIsActive(); }

  // --- the leaderboards: both engines, the one the cohorts do not choose does nothing ---
  bool UsesTimeEngine() const;
  void BuildLeaderboards();
  bool IsValidLeaderboardTime() const;
  TournamentLeaderboardManager::Data GetLeaderboardData() const;
  TournamentLeaderboardManager* TickManager() const { return tick_.get(); }
  ILeaderboardManager* TimeManagerOfBoard() const { return time_.get(); }
  LeaguesManager* Leagues() const { return leagues_.get(); }
  std::string TypeName() const { return LiveOpsEventTypeName(EventType()); }

  // --- what the record, the profile and the balance give ---
  MasterLeagueUserData* Record() const;
  std::shared_ptr<const MasterLeagueBalanceConfig> BalanceConfig() const { return balance_; }
  std::shared_ptr<const MasterLeagueConfig> LeagueConfig() const { return config_; }
  const MasterLeagueServices& leagueServices() const { return league_; }
  ActionManager* Actions() const { return league_.actions ? league_.actions() : nullptr; }
  int32_t CurrentStarsAmount() const;
  int32_t CurrentPendingStarsAmount() const;
  // A run started whose end has not been shown yet.
  bool BadgeStateIsActive() const;
  bool MaxGladePassed() const;
  bool IsReachedElGlade() const;
  bool HaveMinStarsToEnter() const;
  // The run earned a place prize that has not been paid yet.
  bool PlaceRewardDue() const;
  int32_t ProgressMax() const;
  bool IsProgressGiftAvailable() const;
  int32_t CurrentPlayerPlace() const;
  // Seconds to the next run for this player (0 while one runs now).
  int64_t TimeBeforeNextEvent() const;
  // The run's end is due: its time is up or the endless glade is reached, and the end was not shown.
  bool NeedToShowEndFlow() const;
  bool NeedToShowFtueSpotlight() const;
  // Whether the map shows the badge: the league's requirements are met (or a developer run goes
  // on); past the last glade of the league only while a started run's end has not been shown.
  bool EventShown() const;

  // --- stars ---
  void AddPendingStars(int32_t amount);
  void GotPendingStars();

  // --- the end and the rewards ---
  void EndEventShown();
  void GotParticipationReward();
  std::vector<RewardData> ProgressReward();
  bool IsAllRewardsGot() const;
  void ApplyProgressReward(const IRewardDropContainer* container);
  // The place reward of the run, once: the flag and the booked rewards reach the profile together.
  void ApplyParticipationReward(const IRewardDropContainer* container);
  std::vector<RewardData> RewardsByPlace(int32_t place) const;
  std::vector<RewardData> UsersRewardsByPlace() const;
  int32_t BoxByPlace(int32_t place) const;
  bool PlaceChangedSignificantly() const;
  bool OpenedByChangePlace() const;
  void SetAlreadyPlaceChangedSignificantly() { shownPlaceChangeAutoOpen_ = true; }
  // The rows in display order: the competitors and the player's row by place.
  std::vector<TournamentPlayerData> GetLOrderedPlayers() const;
  // What the dialog reports it showed.
  void ChangeLastShownPlace(int32_t place, int32_t actualPlace);
  void ChangeShownTopPlaces(const std::vector<TournamentPlayerData>& rows);
  void LogTournamentResults();
  // The start hint was seen.
  void FtueSpotlightShown();
  // A tap on the map's badge (the progress presenter opens the dialog while the badge is active).
  Platform::Event<const std::string&> OnBadgeClick;
  void BadgeClicked(const std::string& name) { OnBadgeClick.Invoke(name); }

  std::shared_ptr<IBaseDialogMediator> GetMediator();

 private:
  RewardServices Rewards() const;
  std::shared_ptr<UserProfileData> ProfileRecord() const;
  TournamentWorld World() const;

  MasterLeagueServices league_;
  std::unique_ptr<TournamentLeaderboardManager> tick_;
  std::unique_ptr<ILeaderboardManager> time_;
  std::shared_ptr<BotsProfileManager> botsProfile_;
  std::unique_ptr<LeaguesManager> leagues_;
  std::shared_ptr<const MasterLeagueConfig> config_;
  std::shared_ptr<const MasterLeagueBalanceConfig> balance_;
  std::shared_ptr<const MasterLeagueLeaderboardConfig> leaderboard_;
  std::unique_ptr<EndlessLevelsProgressRewardManager> progressRewards_;
  std::unique_ptr<EndlessLevelsParticipationRewardManager> participationRewards_;
  bool shownPlaceChangeAutoOpen_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tillbrook::Game
