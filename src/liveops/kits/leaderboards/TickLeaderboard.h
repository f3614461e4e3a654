#pragma once
// The tick engine of a tournament: simulated competitors that do not play but follow configured
// curves of point steps. A strategy prepares each competitor's next step at new play sessions
// (keeping it near the player's score), releases the active half's steps in partial steps at every
// refresh and completes whole steps for the sleeping half; after the player's absence it adds up to
// two catch-up steps, and the run's end may give one last step. Places are dense (50, 50, 40 -> 1,
// 1, 2). Everything that must survive lives in the tournament record, which the engine asks for
// afresh at every use.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "liveops/kits/leaderboards/BotsProfile.h"

namespace Corvanta::Analytics {
class HACustomEvent;
}
namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

// The curves of the competitors.
struct TournamentLeaderboardConfig {
  std::vector<BotProgressData> _botsProgressDefault;
  std::vector<BotProgressData> _botsProgressPayed;
  std::vector<BotProgressData> _botsProgressDefaultTimer;
  std::vector<BotProgressData> _botsProgressPayedTimer;
  std::vector<int32_t> _botPartialTicksValues;

  template <class V>
  void Fields(V& v) {
    TB_F(_botsProgressDefault);
    TB_F(_botsProgressPayed);
    TB_F(_botsProgressDefaultTimer);
    TB_F(_botsProgressPayedTimer);
    TB_F(_botPartialTicksValues);
  }
  const std::vector<BotProgressData>& GetBotsProgressDataList(bool modifiedBots, bool payingPlayer) const;
  const std::vector<int32_t>& GetPartialTickValues() const { return _botPartialTicksValues; }
};

// What a tournament's engines read of the game; tests hand their own.
struct TournamentWorld {
  std::function<BaseTournamentDataItem*()> record;
  // The record of a time-engine board that is not a tournament record (the duels'); none: `record`.
  std::function<ILeaderboardUserData*()> board;
  // Unix ms of now, of the run's start and of its end (the player's shift included).
  std::function<int64_t()> nowMs;
  std::function<int64_t()> runStartMs;
  std::function<int64_t()> runEndMs;
  std::function<bool()> payingPlayer;
  std::function<int32_t()> playerRank;
  std::function<int32_t()> lastRank;
  std::function<std::string()> userName;
  // The play session's index (0 without one) and the ms since the last session of this run of the
  // application ended.
  std::function<int32_t()> sessionIndex;
  std::function<int64_t()> msSinceLastSessionEnd;
  std::shared_ptr<BotsProfileManager> bots;
  std::shared_ptr<const BotsRankConfig> ranks;
  Platform::RandomGenerator* random = nullptr;  // the game's global source when none
  std::function<void(const Corvanta::Analytics::HACustomEvent&)> send;
  std::string typeName;  // the "type" of the analytics events

  int64_t NowTicks() const;
  Platform::RandomGenerator& Random() const;
  BaseTournamentDataItem* Record() const { return record ? record() : nullptr; }
  ILeaderboardUserData* Board() const { return board ? board() : Record(); }
  void Send(const Corvanta::Analytics::HACustomEvent& e) const;
  // A run's competitors: `amount` identities from the rotation (that share of them registered),
  // numbered from 1 and ranked around the player's rank; none without identities.
  std::vector<TournamentPlayerData> RankedBotRows(int32_t amount, float registeredShare) const;

  // The player's side as a contest's services give it: every contest's services name the player's
  // rank, last rank, name, play session, ranks table and random source alike. Without a ranks
  // table the default ranks stand.
  template <class TServices>
  void TakePlayer(const TServices& s) {
    playerRank = s.playerRank;
    lastRank = s.lastRank;
    userName = s.userName;
    sessionIndex = s.sessionIndex;
    msSinceLastSessionEnd = s.msSinceLastSessionEnd;
    ranks = s.ranks ? s.ranks() : nullptr;
    if (!ranks) ranks = std::make_shared<BotsRankConfig>();
    random = s.random;
  }
};

// Dense places: by points descending (equal points keep their order); equal points share a place.
void SetDensePlaces(const std::vector<TournamentPlayerData*>& rows);

class BaseTournamentBotsStrategy {
 public:
  static constexpr int32_t BOT_WITH_NAMES_COUNT = 30;
  BaseTournamentBotsStrategy(TournamentWorld world, TournamentLeaderboardConfig config)
      : world_(std::move(world)), config_(std::move(config)) {}
  virtual ~BaseTournamentBotsStrategy() = default;

  virtual void Init();
  // The run's competitors, drawn anew.
  void OnTournamentStart();
  virtual bool TryTickOnNewSession(int32_t minutesFromLastSession, int32_t playerTick, int64_t nowTicks,
                                   std::string& tickFrom) = 0;
  virtual bool TryTickOnTournamentStop(int32_t /*playerTick*/) { return false; }
  virtual std::vector<TournamentBotModel> CreateBotsModels();
  virtual void OnLevelComplete() = 0;
  virtual void Recalculate() {}
  virtual TournamentBotStrategy GetStrategyType() const = 0;
  // The competitors' rows, in the record's order (pointers into the record).
  std::vector<TournamentPlayerData*> GetBotPlayersList() const;
  // Dense places over the competitors and the player's row.
  void SetPlayersPlaces(TournamentPlayerData& userPlayer, const std::vector<TournamentPlayerData*>& players) const;
  int64_t GetTimeFromStartMs() const;
  void StartNewSession();
  const TournamentWorld& world() const { return world_; }

 protected:
  std::vector<TournamentPlayerData> CreateBots(int32_t count, int32_t countUnknown) const;
  const std::vector<BotProgressData>& GetBotsProgressDataList() const;

  TournamentWorld world_;
  TournamentLeaderboardConfig config_;
  int32_t lastSessionTimeOutMinutes_ = 0;
};

class DefaultTournamentBotsStrategy : public BaseTournamentBotsStrategy {
 public:
  static constexpr int32_t TOURNAMENT_START_BOTS_AFTER_HOURS = 48;
  static constexpr int32_t LAST_TICK_BEFORE_END_TIMEOUT_THRESHOLD_HOURS = 8;
  static constexpr int32_t LAST_TICK_TIMEOUT_THRESHOLD_HOURS = 8;
  static constexpr int32_t LAST_SESSION_TIMEOUT_THRESHOLD_MINUTES = 30;
  static constexpr const char* kNewSession = "NewSession";
  static constexpr const char* kUserOutTime = "UserOutTime";

  DefaultTournamentBotsStrategy(TournamentWorld world, TournamentLeaderboardConfig config, int32_t defaultBotStep)
      : BaseTournamentBotsStrategy(std::move(world), std::move(config)), defaultBotStep_(defaultBotStep) {}

  TournamentBotStrategy GetStrategyType() const override { return TournamentBotStrategy::Default; }
  bool TryTickOnNewSession(int32_t minutesFromLastSession, int32_t playerTick, int64_t nowTicks, std::string& tickFrom) override;
  bool TryTickOnTournamentStop(int32_t playerTick) override;
  void OnLevelComplete() override { DoBotsPartialTick(activeBots_); }
  void Recalculate() override { DoBotsPartialTick(activeBots_); }
  virtual int32_t tickFactor() const { return 1; }
  // Catch-up steps for an absence since the last tick: 0 up to 8 hours, 1 up to 16, else 2.
  static int32_t ExtraTicksForAbsence(int64_t lastBotTickTicks, int64_t nowTicks);

  // The halves as last prepared (ids of the competitors).
  std::vector<int32_t> ActiveIds() const;
  std::vector<int32_t> SleepIds() const;

 protected:
  void PrepareBotsOnNewSession(int32_t playerTick, bool ignoreSpecialConditions);
  void InitPointsAfterTick(TournamentBotModel& bot, int32_t playerTick, bool ignoreSpecialConditions) const;
  void DoBotsPartialTick(const std::vector<int32_t>& ids);
  void DoBotsTick(const std::vector<int32_t>& ids);
  TournamentBotModel* Find(int32_t id) const;

  int32_t defaultBotStep_;
  // Competitor ids; the models live in the record.
  std::vector<int32_t> activeBots_, sleepBots_;
};

// The strategy every tick engine uses: the saved competitors are cleared of duplicates left by a
// corrupted save, and their curves take the strategy's factor.
class RadevoTournamentBotsStrategy : public DefaultTournamentBotsStrategy {
 public:
  using DefaultTournamentBotsStrategy::DefaultTournamentBotsStrategy;
  void Init() override;
  void RemoveDuplicatesAfterCorruptedSave();
};

class TournamentLeaderboardManager {
 public:
  static constexpr const char* kTournamentStop = "TournamentStop";
  struct Data {
    int32_t LastShownLBPlace = 0;
    int32_t LastShownLBPoints = 0;
    TournamentPlayerData userPlayer;
    std::vector<TournamentPlayerData> players;
    // The competitors and the player by place, the player first among equal places.
    std::vector<TournamentPlayerData> OrderedPlayerList() const;
  };

  TournamentLeaderboardManager(TournamentWorld world, TournamentLeaderboardConfig config, int32_t defaultBotStep)
      : world_(std::move(world)), config_(std::move(config)), defaultBotStep_(defaultBotStep) {}
  virtual ~TournamentLeaderboardManager() = default;

  virtual int32_t CurrentCollectedPoints() const;
  virtual void Init();
  virtual std::unique_ptr<BaseTournamentBotsStrategy> CreateBotsStrategy();
  virtual void OnTournamentStart();
  virtual void OnLevelStart() { TryRefreshBotsOnNewSession(); }
  virtual void Recalculate();
  virtual int32_t GetPlayerTick() const { return GetAveragePointsPerSession(); }
  virtual void Refresh(int32_t userPoints, bool onlyPlayer);
  virtual void TryRefreshBotsOnNewSession();
  void RefreshBotsTick(int32_t minutes, int32_t playerTick, int64_t nowTicks);
  virtual void OnTournamentStop();
  virtual void TrySaveDataToPreviousLb();
  virtual void SendTournamentResultEvent(int32_t prizes, const std::string& type);
  void CalculatePlaces();
  int32_t GetAveragePointsPerSession() const;
  int32_t GetAverageCurrencyPerSession() const;
  virtual Data GetLeaderboardData() const;

  BaseTournamentBotsStrategy* BotsStrategy() const { return strategy_.get(); }
  virtual int32_t UserPlace() const { return user_.place; }
  int32_t UserPoints() const { return user_.points; }
  const TournamentPlayerData& Player() const { return user_; }
  std::vector<TournamentPlayerData> PlayerList() const;
  virtual bool IsDummy() const { return false; }

 protected:
  void MakeUserRow();
  void SendBotTick(const std::string& from, int32_t playerTick, int32_t before, int32_t after) const;

  TournamentWorld world_;
  TournamentLeaderboardConfig config_;
  int32_t defaultBotStep_;
  std::unique_ptr<BaseTournamentBotsStrategy> strategy_;
  TournamentPlayerData user_;
  int32_t lastGameSessionIndex_ = 0;
};

// Stands in while the time engine is chosen: every call does nothing.
class DummyTournamentLeaderboardManager : public TournamentLeaderboardManager {
 public:
  DummyTournamentLeaderboardManager() : TournamentLeaderboardManager({}, {}, 0) {}
  int32_t CurrentCollectedPoints() const override { return 0; }
  void Init() override {}
  void OnTournamentStart() override {}
  void TryRefreshBotsOnNewSession() override {}
  void OnTournamentStop() override {}
  void Refresh(int32_t, bool) override {}
  void Recalculate() override {}
  int32_t GetPlayerTick() const override { return 0; }
  void TrySaveDataToPreviousLb() override {}
  void SendTournamentResultEvent(int32_t, const std::string&) override {}
  Data GetLeaderboardData() const override { return {}; }
  void OnLevelComplete() {}
  bool IsDummy() const override { return true; }
};

}  // namespace Tillbrook::Game
