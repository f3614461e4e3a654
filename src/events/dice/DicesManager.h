#pragma once
// The dice board's event ("Dices"): a calendar tournament against simulated competitors. The player
// wins dice tickets in levels (the streak goals of a round, booked when the won round ends) and
// throws them on the board (DicesBoard.h); every step of the pointer and every won round brings
// tournament points. The run's record holds the ticket balance, the pointer's cell, the laps and
// the throws: a new run puts the pointer back on the first cell and counts its throws from 0, and
// keeps the laps and any cell reward not yet paid. The first level of each application session
// counts as one of the run's sessions (the competitors move by them). The player goes up a league
// when the run ends within the prize places with points, else down.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "events/dice/DicesViewConfig.h"
#include "liveops/EventPvpSupport.h"
#include "liveops/LiveOpsInterfaces.h"
#include "liveops/kits/leaderboards/TickLeaderboard.h"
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
  // What a ticket left on the balance of an ended run is worth in coins.
  int32_t coinsPerLeftTicket = 1;

  template <class V>
  void Fields(V& v) {
    TournamentConfig::Fields(v);
    TB_F(pointsPerWin);
    TB_F(defaultBotStep);
    TB_F(lastPrizePlace);
    TB_F(coinsPerLeftTicket);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<DicesTournamentConfig>& c);
};

class DicesLeaderboardConfig : public LeaderboardConfig {
  TB_CONFIG_ASSET(DicesLeaderboardConfig)
 public:
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<DicesLeaderboardConfig>& c);
};

// The board's tick engine: the competitors move by the tickets the player wins per session of the
// run (A), 25 x ((A / 10) x 178 / 100) a tick, each division dropping its remainder (A = 130 gives
// 575).
class DicesTournamentLeaderboardManager : public TournamentLeaderboardManager {
 public:
  using TournamentLeaderboardManager::TournamentLeaderboardManager;
  int32_t GetPlayerTick() const override { return PlayerTickFor(GetAverageCurrencyPerSession()); }
  static int32_t PlayerTickFor(int32_t averageTickets) { return 25 * ((averageTickets / 10) * 178 / 100); }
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
  // Opens the board's screen; false when it cannot (none: there is no board to open).
  std::function<bool()> openBoard;
  // The tickets one throw of the board costs at the lowest bet, the board's own price (none: there
  // is nothing to throw, and the leaderboard invites nobody back for throws).
  std::function<int32_t()> throwPrice;
};

class DicesManager : public TournamentEventManager,
                     public IHasEndGameHandler,
                     public IHasLevelStartHandler,
                     public IHasGameManager,
                     public IHasGameCollectables,
                     public IHasPushNotification,
                     public IHasLevelEndBadge,
                     public EventPvpSupport {
 public:
  static constexpr const char* kRewardDialog = "DicesTournamentRewardDialog";
  static constexpr const char* kFlyingCurrency = "Dices_FlyingCurrency";
  DicesManager(TournamentServices services, DicesTournamentConfigs configs, DicesBoardHooks board = {});

  LiveOpsEventType EventType() const override { return LiveOpsEventType::Dices; }
  BaseTournamentDataItem* TournamentRecord() const override;
  std::shared_ptr<const TournamentConfig> Config() const override { return config_; }
  std::shared_ptr<const LeaderboardConfig> BoardConfig() const override { return board_; }
  int32_t DefaultBotStep() const override { return config_ ? config_->defaultBotStep : 0; }
  bool CheckLeagueUpgradeConditions() const override;
  std::unique_ptr<TournamentLeaderboardManager> MakeTickEngine(TournamentWorld world, const TournamentLeaderboardConfig& params,
                                                               int32_t defaultBotStep) const override {
    return std::make_unique<DicesTournamentLeaderboardManager>(std::move(world), params, defaultBotStep);
  }
  GameEventType CurrencyEventType() const override { return GameEventType::CollectEventCurrencyDices; }
  // The view configuration's reward dialog (the default one without it).
  std::string RewardDialogName() const override;
  // The ending shows once a run has ended and its place was paid, until the player has seen its
  // result, and while tickets of the ended run are left to exchange; the leaderboard opens from the
  // badge, never by itself.
  bool NeedToShowEndingFlow() const override;
  void StopEvent() override;
  // The run's ending is skipped (the player was away too long, or the developer stops it): the
  // points and tickets a level left pending join the run, its place pays nothing and there is no
  // result to show; tickets left stay to exchange.
  void ForceStopEvent() override;
  // The points and tickets a level left pending join the run (nothing when none wait).
  void ApplyCollectedCurrencies();
  // The run's time is over while its board is open: the run stops (when the calendar has not
  // stopped it yet) and its place is paid, once. True when this call paid it.
  bool TryToGetRewards();
  // The tickets left on the balance of an ended run and the coins they are worth (0 while the run
  // goes on: they are still to be thrown).
  int32_t LeftTickets() const;
  int32_t CoinsForLeftTickets() const;
  // Gives the ended run's tickets up for their coins, both in one write; the coins fly from the
  // container. False (nothing changed) when no tickets are left.
  bool ExchangeLeftTickets(const IRewardDropContainer* container);
  std::shared_ptr<const TournamentViewConfig> ViewConfig() const override { return view_; }
  // The player's profile (its lessons: the run's start teaches the dice badge).
  std::shared_ptr<UserProfileData> PlayerProfile() const { return ProfileRecord(); }
  std::shared_ptr<const BaseEventGameplayTimerConfig> TimerConfig() const override { return timer_; }
  // The board invites the player back when his points changed since his last look and the tickets
  // he holds pay the threshold's number of throws (of the live-ops module's browse configuration)
  // at the board's own price.
  std::unique_ptr<IEventBrowserConditions> MakeBrowserConditions() override;

  void InitParts() override;
  // A new run: the tournament's reset, then the pointer on the first cell and no throw yet.
  void InitEvent(const std::string& eventId) override;
  // The first level started in an application session counts one session of the run.
  void OnLevelStart() override;
  // A won round's points onto the board.
  void OnEndGame(GameSessionModel& session) override;
  // The points a won round brings.
  int32_t PointsForWin() const override;

  // The market's purchases may hold dice tickets: they come here while the run is on.
  bool IsCurrencyAvailableForMarket() const override { return true; }
  RewardTypes EventRewardCurrency() const override { return RewardTypes::DicesTickets; }
  // The dice tickets: a signed change of the balance (gains count toward the run's total too),
  // saved and reported; callers that spend check the balance first.
  void ChangeCurrency(int32_t value) override;
  // The tickets a won level brought: into the balance, announced and reported.
  void ApplyCollectedCurrency(int32_t amount) override;
  // After a throw: the player's row ranked again with the run's points (both boards), stored.
  void RefreshOnlyPlayer();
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
  // Duels pay tickets, counted on from the balance; their row in the duel's result shows the view
  // configuration's value item.
  std::string PvpValueItem() const override;
  std::string FlyingCurrency() const override { return kFlyingCurrency; }
  // Opens the board's screen: false when there is none to open.
  bool OpenBoard() const override { return boardHooks_.openBoard && boardHooks_.openBoard(); }
  // The tickets one throw costs at the lowest bet (0 without a board).
  int32_t ThrowPrice() const { return boardHooks_.throwPrice ? boardHooks_.throwPrice() : 0; }
  // The board's own analytics events, sent as the event's.
  void SendBoardEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& texts,
                      const std::vector<std::pair<std::string, int64_t>>& numbers) const {
    Send(name, texts, numbers);
  }

 private:
  const LiveopsEventManager& PvpEvent() const override { return *this; }
  CurrencyTypes PvpCurrency() const override { return CurrencyTypes::Ticket; }

  std::shared_ptr<const DicesTournamentConfig> config_;
  std::shared_ptr<const DicesLeaderboardConfig> board_;
  std::shared_ptr<const DicesViewConfig> view_;
  std::shared_ptr<const DicesGameplayTimerConfig> timer_;
  DicesTournamentConfigs configs_;
  DicesBoardHooks boardHooks_;
  std::shared_ptr<LiveOpsGameManager> gameManager_;
  std::unique_ptr<TournamentEventRewardManager> exchange_;
  // The application session has been counted (in memory only: a new process is a new session).
  bool newSessionIsCounted_ = false;
};

}  // namespace Tillbrook::Game
