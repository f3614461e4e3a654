#pragma once
// What every tournament shares: its configuration (place rewards, participation rewards), the
// points multipliers table, the reward granter, and the event manager base over the calendar event
// that holds both leaderboard engines. The engine is chosen by the start-up summary's cohorts: the
// time engine when "leaderboards_formula" or "leaderboards_formula_2" is above 1, else the tick
// engine; the other is a do-nothing manager, so every call is made on both.
//
// The road of a run: the calendar starts it (the record is reset, the engines are built again and
// draw their competitors); won rounds add points (AddPointsFromGame, then ApplyGamePoints puts them
// on the board); new play sessions move the tick engine's competitors; the stop gives them a last
// step, moves the league one step, keeps the result as the previous leaderboard and reports it;
// then the place reward is granted once: its flag is set in the same profile write that books the
// rewards, so a restart neither pays it again nor loses it. The participation rewards are pending
// from the run's start and paid the same way when the player's first points reach the board; a run
// that ends before that drops them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/PlayerAvatar.h"
#include "data/EventRecords.h"
#include "data/Knowledge.h"
#include "liveops/BaseCalendarEventManager.h"
#include "liveops/BaseEventRewardManager.h"
#include "liveops/EventBrowser.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/kits/leaderboards/BotsProfile.h"
#include "liveops/kits/leaderboards/Leagues.h"
#include "liveops/kits/leaderboards/TickLeaderboard.h"
#include "liveops/kits/leaderboards/TimeLeaderboard.h"
#include "liveops/kits/leaderboards/TournamentConfig.h"
#include "resources/BaseConfigAsset.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

class UserProfileData;
class TournamentViewConfig;
class IBaseDialogMediator;

struct Multiplier {
  std::vector<int32_t> steps;
  int32_t sum = 0;

  template <class V>
  void Fields(V& v) {
    TB_F(steps);
    TB_F(sum);
  }
};

// Multiplier level m (1-based) is entry m - 1; out of range: 0 or an empty list.
struct TournamentMultipliers {
  std::vector<Multiplier> multipliers;

  template <class V>
  void Fields(V& v) {
    TB_F(multipliers);
  }
  int32_t GetSum(int32_t m) const;
  std::vector<int32_t> GetValuesForMultiplier(int32_t m) const;
  int32_t GetNumberCardsPerLevel(int32_t m) const;
};

// What a tournament is made with (the composition root sets the game's; tests their own).
struct TournamentServices {
  std::function<std::shared_ptr<UserProfileData>()> profile;
  std::function<int32_t(const std::string&)> cohort;
  std::function<std::shared_ptr<const BotsConfig>()> bots;
  std::function<std::shared_ptr<const BotsRankConfig>()> ranks;
  std::function<int32_t()> playerRank;
  std::function<int32_t()> lastRank;
  std::function<std::string()> userName;
  // The player's picture address (empty for the social network's picture) and social id (empty
  // while not logged in), for the player's own row.
  std::function<std::string()> userAvatarLink;
  std::function<std::string()> userSocialId;
  std::function<int32_t()> sessionIndex;
  std::function<int64_t()> msSinceLastSessionEnd;
  Platform::RandomGenerator* random = nullptr;  // the game's global source when none
  // Where the leaderboard rows' pictures are loaded from; none: the rows keep their own portraits.
  std::function<AvatarLoader::Context()> avatars;
  // The granters of the place rewards; none: the game's (RewardServices::Default) when a reward is
  // granted.
  std::optional<RewardServices> rewards;
};

class TournamentEventManager;
struct ItemCounterRules;

// Grants a tournament's rewards, booked under the event type's name.
class TournamentEventRewardManager : public BaseEventRewardManager {
 public:
  TournamentEventRewardManager(TournamentEventManager& manager, RewardServices services, GameEventType currencyEvent,
                               std::string rewardDialogName);
  std::string RewardDialogName() const override { return rewardDialogName_; }
  std::vector<RewardData> GetRewards() override { return rewards_; }
  void SetRewards(std::vector<RewardData> rewards) { rewards_ = std::move(rewards); }
  GameEventType CollectCurrencyEventType() const override { return currencyEvent_; }
  virtual int32_t LastPrizePlace() const { return 25; }

 protected:
  // After a level's rewards: its pending points go onto the board.
  void OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer* container) override;

 private:
  TournamentEventManager& manager_;
  GameEventType currencyEvent_;
  std::string rewardDialogName_;
  std::vector<RewardData> rewards_;
};

// Grants a run's participation rewards; once they are booked the record marks them given.
class TournamentParticipationRewardManager : public BaseEventRewardManager {
 public:
  TournamentParticipationRewardManager(TournamentEventManager& manager, RewardServices services, std::vector<RewardData> rewards);
  std::string RewardDialogName() const override { return {}; }
  std::vector<RewardData> GetRewards() override { return rewards_; }
  GameEventType CollectCurrencyEventType() const override { return GameEventType::None; }

 protected:
  void OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer* container) override;

 private:
  TournamentEventManager& manager_;
  std::vector<RewardData> rewards_;
};

class TournamentEventManager : public BaseCalendarEventManager, public IHasCounterLastPlayedDays {
 public:
  static constexpr const char* kFormulaCohort = "leaderboards_formula";
  static constexpr const char* kFormulaCohort2 = "leaderboards_formula_2";

  explicit TournamentEventManager(TournamentServices services);
  ~TournamentEventManager() override;

  // --- what the concrete tournament gives ---
  virtual BaseTournamentDataItem* TournamentRecord() const = 0;
  virtual std::shared_ptr<const TournamentConfig> Config() const = 0;
  virtual std::shared_ptr<const LeaderboardConfig> BoardConfig() const = 0;
  virtual int32_t DefaultBotStep() const = 0;
  virtual bool CheckLeagueUpgradeConditions() const = 0;
  virtual void ShowTournamentCompleteAnimations(int32_t /*place*/) {}
  // The game event that announces the tournament's collected currency, and the dialog that shows
  // its rewards.
  virtual GameEventType CurrencyEventType() const { return GameEventType::None; }
  virtual std::string RewardDialogName() const { return {}; }
  // The names of the templates and dialogs of its views, and its items' timers (none: no
  // configuration).
  virtual std::shared_ptr<const TournamentViewConfig> ViewConfig() const { return nullptr; }
  virtual std::shared_ptr<const BaseEventGameplayTimerConfig> TimerConfig() const { return nullptr; }
  // The conditions under which the event invites the player back to its leaderboard (none: never).
  virtual std::unique_ptr<IEventBrowserConditions> MakeBrowserConditions() { return nullptr; }
  // The tick engine of a run (the kit's, moving the competitors by the player's points per session,
  // unless the tournament moves them its own way).
  virtual std::unique_ptr<TournamentLeaderboardManager> MakeTickEngine(TournamentWorld world,
                                                                       const TournamentLeaderboardConfig& params,
                                                                       int32_t defaultBotStep) const;
  // The points a won round brings, for the rules' text (0: rounds bring none).
  virtual int32_t PointsForWin() const { return 0; }
  // Opens the game the points are played for, from the leaderboard or the badge (false: the
  // tournament has no game of its own to open).
  virtual bool OpenBoard() const { return false; }

  // The dialogs of the views' configuration ("" without one).
  std::string TournamentWelcomeDialog() const;
  std::string TournamentIntroducingLeaderboardDialog() const;
  std::string GameHUDFlyingTournamentPoints() const;
  // The tip template the map shows at the tournament's badge to a player new to it.
  std::string GetLinkToMainBadgeTip() const;
  // The player's lessons of the tournament: whether one is learned; one kept (saved at once) and
  // reported as "learning" with the levels he has completed.
  bool IsLearned(Knowledge knowledge) const;
  void TrackLearningProgress(Knowledge knowledge);
  // The main HUD element that marks the tournament's currency in a duel's result: the views'
  // configuration's, else `fallback`.
  std::string TournamentPvpValueItem(const char* fallback) const;
  std::vector<RewardData> participationRewards() const;

  BaseEventDataItem* EventRecord() const override { return TournamentRecord(); }
  void InitParts() override;
  void InitEvent(const std::string& eventId) override;
  void RefreshEvent() override;
  void StopEvent() override;
  void LogEventStop() override;
  void OnSceneChanged() override;
  std::string GetSkin() const override;
  // The welcome of a run: due while the run goes on and the player has not seen the event's dialog
  // since it started.
  bool NeedToShowStartingFlow() const override;
  // The introduction of the leaderboard is due, or the browse conditions invite the player back.
  bool NeedToShowProgressFlow() const override;
  // The run's first points are on the board and its leaderboard has not been introduced.
  bool NeedToIntroduceLeaderboard() const;
  void MarkLeaderboardIntroduced();
  IEventBrowserConditions* BrowserConditions() const { return browserConditions_.get(); }

  // The time engine is chosen by the cohorts.
  bool UsesTimeEngine() const;
  // Builds both engines for the current run (the chosen one and the do-nothing one).
  void BuildLeaderboards();
  bool IsValidLeaderboardTime() const;
  // The one entry of applied points: the record, then the time engine.
  void AddPoints(int32_t points);
  void SetPointsToLeaderboardManager(int32_t amount);
  // The level's pending points onto the board: applied, the board refreshed, the place kept and
  // "tournamentGetPoints" sent; below 1 nothing happens.
  void ApplyGamePoints();
  // The rows to show, by the chosen engine.
  TournamentLeaderboardManager::Data GetLeaderboardData();
  // The player's place on the chosen engine's board now (0 before a board).
  int32_t PlayerPlace();
  void SetLastPlayedDay(int64_t ticks) override;
  // Grants the place reward of a stopped run once; false when there is nothing to grant.
  virtual bool TryApplyPlaceReward();
  // Grants the run's participation rewards once the player's first points are on the board; false
  // when none is pending (or the player has no points yet).
  bool TryApplyParticipationReward();
  // An event whose participation reward is paid in a dialog of its own: the points reaching the
  // board do not pay it, and the run's stop leaves an earned one waiting for that dialog.
  virtual bool ParticipationRewardHasItsDialog() const { return false; }
  // The participation rewards are booked: the record marks them given; the first run teaches its
  // first prize; reported.
  void OnParticipationRewardComplete();

  TournamentLeaderboardManager* TickManager() const { return tick_.get(); }
  ILeaderboardManager* TimeManagerOfBoard() const { return time_.get(); }
  LeaguesManager* Leagues() const { return leagues_.get(); }
  BotsProfileManager* BotsProfile() const { return botsProfile_.get(); }
  TournamentEventRewardManager* RewardManager() const { return rewards_.get(); }
  const TournamentServices& services() const { return services_; }
  std::string TypeName() const;

 protected:
  TournamentWorld World() const;
  std::shared_ptr<UserProfileData> ProfileRecord() const;
  // The player's lessons for the counters' tips of the items on cards (read; recorded and saved at
  // once, so that a game closed during the tip does not show it again), and whether the level's
  // fireworks are still to fly (the tips wait for them, the seconds stand).
  void FillCounterTips(ItemCounterRules& rules) const;

  TournamentServices services_;
  std::unique_ptr<TournamentLeaderboardManager> tick_;
  std::unique_ptr<ILeaderboardManager> time_;
  std::shared_ptr<BotsProfileManager> botsProfile_;
  std::unique_ptr<LeaguesManager> leagues_;
  std::unique_ptr<TournamentEventRewardManager> rewards_;
  std::unique_ptr<TournamentParticipationRewardManager> participation_;
  std::unique_ptr<IEventBrowserConditions> browserConditions_;
};

}  // namespace Tillbrook::Game
