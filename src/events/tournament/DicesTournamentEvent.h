#pragma once
// The dice tournament ("Dices"): a calendar tournament against simulated competitors. Until the
// dice board joins it, its points come from won rounds: a win brings pointsPerWin, put on the board
// when the round's result is booked. The player
// goes up a league when the run ends within the prize places with points, else down.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "events/tournament/DicesViewConfig.h"
#include "liveops/LiveOpsInterfaces.h"
#include "liveops/kits/tournaments/TournamentEvent.h"
#include "round/hud/LevelEndBadges.h"
#include "ui/framework/IBaseDialogMediator.h"

namespace Tillbrook::Game {

class DicesUserData;

class DicesTournamentConfig : public TournamentConfig {
  TB_CONFIG_ASSET(DicesTournamentConfig)
 public:
  int32_t pointsPerWin = 15;
  int32_t defaultBotStep = 5;
  int32_t lastPrizePlace = 25;

  template <class V>
  void Fields(V& v) {
    TournamentConfig::Fields(v);
    TB_F(pointsPerWin);
    TB_F(defaultBotStep);
    TB_F(lastPrizePlace);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<DicesTournamentConfig>& c);
};

class DicesLeaderboardConfig : public LeaderboardConfig {
  TB_CONFIG_ASSET(DicesLeaderboardConfig)
 public:
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<DicesLeaderboardConfig>& c);
};

// Where the dice tournament's configurations come from (the composition root provides the game's).
struct DicesTournamentConfigs {
  std::function<std::shared_ptr<const DicesTournamentConfig>()> tournament;
  std::function<std::shared_ptr<const DicesLeaderboardConfig>()> leaderboard;
  std::function<std::shared_ptr<const DicesViewConfig>()> view;
  std::function<std::shared_ptr<const DicesGameplayTimerConfig>()> timer;
};

// What the dice board brings to the tournament (the composition root gives the board's).
struct DicesBoardHooks {
  // The board's part in a level (none: the tournament has none).
  std::function<std::shared_ptr<LiveOpsGameManager>()> gameManager;
  // The board's dialog, opened from the leaderboard (none: the leaderboard offers no board).
  std::function<std::shared_ptr<IBaseDialogMediator>()> board;
  // The tickets one throw of the board costs at the lowest bet, the board's own price (none: there
  // is nothing to throw, and the leaderboard invites nobody back for throws).
  std::function<int32_t()> throwPrice;
};

class DicesTournamentEvent : public TournamentEventManager,
                             public IHasEndGameHandler,
                             public IHasGameManager,
                             public IHasGameCollectables,
                             public IHasPushNotification,
                             public IHasLevelEndBadge {
 public:
  static constexpr const char* kRewardDialog = "DicesTournamentRewardDialog";
  DicesTournamentEvent(TournamentServices services, DicesTournamentConfigs configs, DicesBoardHooks board = {});

  LiveOpsEventType EventType() const override { return LiveOpsEventType::Dices; }
  BaseTournamentDataItem* TournamentRecord() const override;
  std::shared_ptr<const TournamentConfig> Config() const override { return config_; }
  std::shared_ptr<const LeaderboardConfig> BoardConfig() const override { return board_; }
  int32_t DefaultBotStep() const override { return config_ ? config_->defaultBotStep : 0; }
  bool CheckLeagueUpgradeConditions() const override;
  GameEventType CurrencyEventType() const override { return GameEventType::CollectEventCurrencyDices; }
  // The view configuration's reward dialog (the default one without it).
  std::string RewardDialogName() const override;
  // The result dialog shows once a run has ended and its place was paid, until the player has
  // seen it; the leaderboard opens from the badge, never by itself.
  bool NeedToShowEndingFlow() const override;
  void StopEvent() override;
  std::shared_ptr<const TournamentViewConfig> ViewConfig() const override { return view_; }
  std::shared_ptr<const BaseEventGameplayTimerConfig> TimerConfig() const override { return timer_; }
  // The board invites the player back when his points changed since his last look and the tickets
  // he holds pay the threshold's number of throws (of the live-ops module's browse configuration)
  // at the board's own price.
  std::unique_ptr<IEventBrowserConditions> MakeBrowserConditions() override;

  void InitParts() override;
  // A won round's points onto the board.
  void OnEndGame(GameSessionModel& session) override;
  // The points a won round brings.
  int32_t PointsForWin() const;

  // The dice tickets: a signed change of the balance (gains count toward the run's total too),
  // saved and reported; callers that spend check the balance first.
  void ChangeCurrency(int32_t value) override;
  // The tickets a won level brought: into the balance, announced and reported.
  void ApplyCollectedCurrency(int32_t amount) override;
  bool IsAffectedByAd() const override { return true; }
  std::shared_ptr<LiveOpsGameManager> CreateGameManager() override;
  std::shared_ptr<LiveOpsGameManager> GameManager() const override { return gameManager_; }
  void DestroyGameManager() override { gameManager_.reset(); }
  // "DicesStart" at the run's start and "DicesEnd" a day before its end, for a player the run is
  // open to.
  std::vector<Corvanta::Notifications::PushNotificationData> GetPushesForTimeInterval(int64_t start, int64_t end) override;
  static constexpr int64_t kEndPushBeforeMs = 86'400'000;
  // The win dialog counts the tickets the level brought onto the balance they join (no badge for a
  // level that brought none).
  static constexpr const char* kLevelEndCounter = "DicesLevelEndCounter";
  int32_t BadgePriority() const override { return 3; }
  std::string ProviderName() const override { return "Dices"; }
  void AddBadgeToWinDialog(const GameSessionModel& model, RadevoLevelEndDialogData& data) override;
  std::shared_ptr<IBaseDialogMediator> GameLevelEndInfoDialogMediator() override { return nullptr; }
  // A new mediator of the dice board's dialog, or none.
  std::shared_ptr<IBaseDialogMediator> BoardDialog() const { return boardHooks_.board ? boardHooks_.board() : nullptr; }
  // The board's own analytics events, sent as the event's.
  void SendBoardEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& texts,
                      const std::vector<std::pair<std::string, int64_t>>& numbers) const {
    Send(name, texts, numbers);
  }

 private:
  std::shared_ptr<const DicesTournamentConfig> config_;
  std::shared_ptr<const DicesLeaderboardConfig> board_;
  std::shared_ptr<const DicesViewConfig> view_;
  std::shared_ptr<const DicesGameplayTimerConfig> timer_;
  DicesTournamentConfigs configs_;
  DicesBoardHooks boardHooks_;
  std::shared_ptr<LiveOpsGameManager> gameManager_;
};

}  // namespace Tillbrook::Game
