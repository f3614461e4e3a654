#pragma once
// The endless levels ("EndlessLevels"): the contest of the post-game. Once the player stands on the
// endless glade (the last glade of the map), every star a level wins is a point on a leaderboard
// against simulated competitors. The contest runs in rounds of configured hours: a round's end pays
// a reward by place (when the round's stars reach the minimum) and the next round starts at once.
// The same stars fill a chain of progress chests. When new glades arrive the contest closes and the
// player goes back to the map's progression. The event chooses no level: the ordinary level start
// gives them; it only counts the stars each level wins.
//
// Not a calendar event: its one calendar entry ("endless_levels1") spans the game's lifetime, and
// its rounds are timed by the record's own end (endTimestamp), whose seconds left go negative after
// the end without stopping the event; the dialog ends the round and starts the next.
//
// Stars from a level (AddPendingStars) wait as pending until the dialog has shown them or a chest
// was paid (GotPendingStars) and, on the badge, until the map has filled its bar
// (GotPendingBadgeStars). Both engines are kept; the one the cohorts do not choose does nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/rewards/BaseRewardManager.h"
#include "liveops/LiveopsEventManager.h"
#include "liveops/kits/leaderboards/BotsProfile.h"
#include "liveops/kits/leaderboards/Leagues.h"
#include "liveops/kits/leaderboards/StarContestConfig.h"
#include "liveops/kits/leaderboards/StarContestRewards.h"
#include "liveops/kits/leaderboards/TickLeaderboard.h"
#include "liveops/kits/leaderboards/TimeLeaderboard.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

class ActionManager;
class EndlessLevelsUserData;
class IBaseDialogMediator;
class UserProfileData;

// What the endless levels are made with (the composition root sets the game's; tests their own).
// The endless levels' tips: `Hint` queues the tip of that kind at what `target` answers when the
// tip's turn comes and runs `done` when it is over, with whether the player saw it.
namespace EndlessLevelsHints {
enum class Kind { Ftue, NewGlades };
using Target = std::function<Platform::Handle<Platform::SceneObject>()>;
using Hint = std::function<void(Kind kind, Target target, std::function<void(bool seen)> done)>;
}  // namespace EndlessLevelsHints

struct EndlessLevelsServices {
  std::function<std::shared_ptr<UserProfileData>()> profile;
  // The main action queue, where the dialogs are queued.
  std::function<ActionManager*()> actions;
  std::function<int32_t(const std::string&)> cohort;
  // The number of the player's glade records, and the star progress of one of them set to 0.
  std::function<int32_t()> gladeCount;
  std::function<void(int32_t gladeId)> dropGladeStars;
  std::function<std::shared_ptr<const EndlessLevelsBalanceConfig>()> balance;
  std::function<std::shared_ptr<const EndlessLevelsConfig>()> config;
  std::function<std::shared_ptr<const EndlessLevelsLeaderboardConfig>()> leaderboard;
  std::function<std::shared_ptr<const BotsConfig>()> bots;
  std::function<std::shared_ptr<const BotsRankConfig>()> ranks;
  std::function<int32_t()> playerRank;
  std::function<int32_t()> lastRank;
  std::function<std::string()> userName;
  std::function<int32_t()> sessionIndex;
  std::function<int64_t()> msSinceLastSessionEnd;
  Platform::RandomGenerator* random = nullptr;  // the game's global source when none
  // The granters' services; none: the game's (RewardServices::Default) when a chest is paid.
  std::optional<RewardServices> rewards;
  // The tips' look (the composition root's); none: no tip, the dialog follows at once.
  EndlessLevelsHints::Hint hint;
  // Whether a level starts through the level-start dialog, and that dialog opened by the player from
  // `origin`; none: levels start from the map's button.
  std::function<bool()> levelStartByDialog;
  std::function<void(const std::string& origin)> openLevelStart;
};

// What the manager asks of the map's badge while one is shown.
class IEndlessLevelsBadge {
 public:
  virtual ~IEndlessLevelsBadge() = default;
  virtual void Lock() = 0;
  virtual void UpdateProgressBar() = 0;
};

// Queues a dialog on the main queue ("SHOW_DIALOG", MAJOR); `closed` runs once it has gone. False
// without a queue or a mediator.
bool QueueEndlessDialog(ActionManager* actions, std::shared_ptr<IBaseDialogMediator> mediator, const std::string& from,
                        std::function<void()> closed);

class EndlessLevelsManager : public LiveopsEventManager {
 public:
  static constexpr const char* kFirstEventId = "endless_levels1";
  static constexpr const char* kRestartEventId = "endless_levels";
  static constexpr const char* kBundle = "endless_levels";
  static constexpr const char* kBadgeBundle = "endless_levels_badge";
  static constexpr const char* kFormulaCohort = "leaderboards_formula";
  static constexpr const char* kFormulaCohort2 = "leaderboards_formula_2";
  static constexpr int64_t kMsPerHour = 3'600'000;

  explicit EndlessLevelsManager(EndlessLevelsServices services);
  ~EndlessLevelsManager() override;

  // --- the event base ---
  LiveOpsEventType EventType() const override { return LiveOpsEventType::EndlessLevels; }
  EventDurationType DurationType() const override { return EventDurationType::None; }
  std::vector<std::string> EssentialBundles() const override { return {kBundle, kBadgeBundle}; }
  BaseEventDataItem* EventRecord() const override;
  void InitParts() override;
  bool CheckSuitableEvent(std::string& eventId) const override;
  void InitEvent(const std::string& eventId) override;
  void ActivateEvent(const std::string& eventId) override;
  void LogTournamentStart(const std::string& eventId) override;
  void RefreshEvent() override;
  void StopEvent() override;
  void ForceStopEvent() override;
  void LogEventStop() override;
  bool NeedToShowDialog() const override;
  void OnSceneChanged() override;
  std::string GetSkin() const override;
  bool IsCurrentMetaGameEventActive() const override;
  bool HasEndingEventFlow() const override { return false; }

  // The results of the round logged, then the next round at once.
  void RestartEvent();
  std::shared_ptr<IBaseDialogMediator> GetMediator();

  // --- what the record, the profile and the balance give ---
  EndlessLevelsUserData* Record() const;
  std::shared_ptr<const EndlessLevelsBalanceConfig> BalanceConfig() const { return balance_; }
  std::shared_ptr<const EndlessLevelsConfig> Config() const { return config_; }
  int32_t CurrentStarsAmount() const;
  int32_t CurrentPendingStarsAmount() const;
  int32_t ProgressMax() const;
  bool IsProgressGiftAvailable() const;
  int32_t CurrentPlayerPlace() const;
  int64_t RoundStartTimestamp() const;
  int64_t RoundEndTimestamp() const;
  // Seconds left of the round; negative after its end, and reading it changes nothing.
  int64_t SecondsLeft() const;
  bool IsPlayerInPostgame() const;
  bool NewGladesAvailable() const;
  bool OpenedByChangePlace() const;
  int32_t ElGladeIndex() const;
  int32_t GladeCount() const;

  // --- stars ---
  void AddPendingStars(int32_t amount);
  void GotPendingStars();
  void GotPendingBadgeStars();
  void SetPoints(int32_t points);
  void AddPoints(int32_t points);
  void DropCurrentGladeScore();

  // --- the badge ---
  void SetBadge(IEndlessLevelsBadge* badge);
  void ClearBadge(IEndlessLevelsBadge* badge);
  IEndlessLevelsBadge* Badge() const { return badge_; }
  // The badge saw the round's time run out: the end-of-round dialog, once until it has gone.
  void ShowDialogOnTimeEnds();
  bool IsListeningToTimeEnds() const { return listensToTimeEnds_; }
  void TryLockBadge();
  void SetAlreadyPlaceChangedSignificantly() { shownPlaceChangeAutoOpen_ = true; }
  // The badge's introduction: whether the player has learned it, and learning it (saved with the
  // profile, so it shows once per player).
  bool KnowsBadge() const;
  void BadgeIntroduced();
  bool ShownPlaceChangeAutoOpen() const { return shownPlaceChangeAutoOpen_; }

  // --- leaderboards and rewards ---
  bool UsesTimeEngine() const;
  void CreateLeaderboardManager();
  TournamentLeaderboardManager::Data GetLeaderboardData() const;
  // The rows in display order: the competitors and the player's row by place.
  std::vector<TournamentPlayerData> GetLOrderedPlayers() const;
  bool IsValidLeaderboardTime() const;
  void RefreshBots();
  bool PlaceChangedSignificantly() const;
  std::vector<RewardData> RewardsByPlace(int32_t place) const;
  std::vector<RewardData> UsersRewardsByPlace() const;
  static int32_t BoxByPlace(int32_t place);
  std::vector<RewardData> ProgressReward();
  bool IsAllRewardsGot() const;
  void ApplyProgressReward(const IRewardDropContainer* container);
  void ApplyParticipationReward(const IRewardDropContainer* container);
  // What the dialog reports it showed.
  void ChangeLastShownPlace(int32_t rowPosition, int32_t place);
  void ChangeShownTopPlaces(const std::vector<TournamentPlayerData>& rows);
  // New glades: the contest closes and the badge locks.
  void CloseByNewGlade();
  void LogTournamentResults();
  void LogStageComplete();

  ILeaderboardManager* LeaderboardManager() const { return time_.get(); }
  TournamentLeaderboardManager* TournamentLeaderboardManager_() const { return tick_.get(); }
  const EndlessLevelsServices& services() const { return services_; }
  ActionManager* Actions() const { return services_.actions ? services_.actions() : nullptr; }

 private:
  std::shared_ptr<UserProfileData> ProfileRecord() const;
  TournamentWorld World() const;
  RewardServices Rewards() const;
  void MakeRewardManagers();

  EndlessLevelsServices services_;
  std::unique_ptr<TournamentLeaderboardManager> tick_;
  std::unique_ptr<EndlessLevelsProgressRewardManager> progressRewards_;
  std::unique_ptr<EndlessLevelsParticipationRewardManager> participationRewards_;
  bool shownPlaceChangeAutoOpen_ = false;
  IEndlessLevelsBadge* badge_ = nullptr;
  bool listensToTimeEnds_ = false;
  std::shared_ptr<const EndlessLevelsBalanceConfig> balance_;
  std::shared_ptr<const EndlessLevelsLeaderboardConfig> leaderboardConfig_;
  std::unique_ptr<ILeaderboardManager> time_;
  std::shared_ptr<const EndlessLevelsConfig> config_;
  bool isDialogQueued_ = false;
  std::shared_ptr<BotsProfileManager> botsProfile_;
  std::unique_ptr<LeaguesManager> leagues_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tillbrook::Game
