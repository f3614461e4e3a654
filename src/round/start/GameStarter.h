#pragma once
// The start of a round: the record of the level is made current, the price is taken (free levels
// first, one per unit of the bet, coins for the rest), the selected boosters are taken into use,
// forced predictions are decided, the balance module chooses the predicted outcome, the game scene
// is switched to, and the start is booked in the player's counters and analytics.
//
// A start is all or nothing for the player's coins: what can refuse a start (a missing module, a
// scene that cannot be switched to) is asked before anything is charged, and a failure after the
// charge (an error in the balance choice or in the scene switch) gives the coins and free levels
// back, restores the start's bookkeeping and reports the failure.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/GameBalancers.h"
#include "game/mechanics/Mechanics.h"
#include "round/start/GameStartServices.h"
#include "round/start/ISkippableLevelMechanics.h"

namespace Tillbrook::Game {

class GameSessionModel;

enum class StartGameResult {
  Started,         // the round is on its way
  AlreadyStarted,  // this starter already started its round
  NotEnoughCoins,  // deficit reported, market requested, nothing changed
  NoLevel,         // the level's record could not be built; nothing changed
  Failed,          // refused or failed; the player's coins and free levels are as before
};

const char* StartGameResultName(StartGameResult result);

class GameStarter {
 public:
  static constexpr const char* kRegularScene = "RadevoGameScene";
  static constexpr const char* kPvpScene = "PvpGameScene";
  static constexpr int32_t kBoosterPauseSeconds = 300;

  explicit GameStarter(std::vector<std::shared_ptr<ISkippableLevelMechanics>> mechanicExceptions);
  virtual ~GameStarter();
  GameStarter(const GameStarter&) = delete;
  GameStarter& operator=(const GameStarter&) = delete;

  // ---- virtual operations, in slot order ----
  virtual std::string GetSpendCoinsSource() const { return "LevelStart"; }
  // The shared start sequence on the record; a starter without a record builds one.
  virtual StartGameResult StartGame(const std::string& from, std::shared_ptr<GameSessionModel> gameSessionModel);
  // Takes the free-level part of the price and answers the coin change still to book (0 or below).
  virtual int32_t WithdrawCoinsAndFreeLevels(GameSessionModel& gameSessionModel);
  virtual bool IsCoinsEnough(const GameSessionModel& gameSessionModel) const;
  virtual bool IsCoinsEnough(int32_t levelPrice, int32_t bet) const;
  virtual void OnGameSessionStart(GameSessionModel& gameSessionModel);
  // The record of the level to play; none (with LastError) when it cannot be built.
  virtual std::shared_ptr<GameSessionModel> CreateGameSessionModel() = 0;
  virtual void Destroy() {}
  virtual std::string ClassName() const { return "GameStarter"; }

  // Whether the player's coins cover one level price (the bet and free levels left aside).
  bool IsStartAffordable(const GameSessionModel& gameSessionModel) const;
  // 0 while the player holds a free level, else the level's price.
  int32_t GetPriceOfLevel(const GameSessionModel& gameSessionModel) const;
  // Queues the market's automatic showing on the main action queue.
  void ShowBankWindow(std::function<void()> completeCallback);
  // The mechanics every source of skippable mechanics names, in order.
  std::vector<Mechanics> GetMechanicExceptionsList() const;

  // Why the last start was refused or failed.
  const std::string& LastError() const { return lastError_; }

  // The collaborators of every starter.
  static GameStartServices& Services();
  // The round records of the starts (the services' holder; made on first use when none was given).
  static GameSessionStorage& Sessions();
  // Forgets what the starts of this run remembered of each other (tests).
  static void ResetSharedState();
  static bool LastGameUsedBooster() { return lastGameUsedBooster_; }
  static int64_t LastGameStartTimestamp() { return lastGameStartTimestamp_; }

 protected:
  // The coin part of the price: what the bet costs beyond the free levels that cover it.
  struct Charge {
    int32_t freeLevels = 0;  // free levels taken
    int64_t coins = 0;       // coins to pay
  };
  Charge ChargeFor(int32_t levelPrice, int32_t bet) const;
  int32_t FreeLevels() const;
  std::shared_ptr<UserProfileData> Profile() const;
  // The services with the application's modules filled in (fixed for one start).
  const GameStartServices& S() const { return services_; }
  void ResolveServices();
  void SendAnalytics(const Corvanta::Analytics::HACustomEvent& event) const;
  // The round's learning step; the first map level begins the opening tutorial.
  void BeginLearningStep(const GameSessionModel& model) const;
  void Fail(std::string why);

  std::vector<std::shared_ptr<ISkippableLevelMechanics>> mechanicExceptions_;
  std::string lastError_;
  GameStartServices services_;

  static inline bool lastGameUsedBooster_ = false;
  static inline bool lastGameWasTutor_ = false;
  static inline int64_t lastGameStartTimestamp_ = 0;

 private:
  struct Snapshot;
  void TakeSnapshot(Snapshot& s, const GameSessionModel& model) const;
  void RollBack(const Snapshot& s, GameSessionModel& model);
  // Steps of the start, each named as the rule it applies.
  int32_t ApplyBoosters(GameSessionModel& model);
  void TryAddProlongSessionBonus(GameSessionModel& model);
  void LockDefeatWhenIntroduceBooster(GameSessionModel& model);
  void ForcePredictionByMechanicFTUE(GameSessionModel& model);
  void ForcePredictionFor2BoostersInUseInFirstTime(GameSessionModel& model, int32_t boosters);
  void ForcePredictionForFirstGameWithoutBooster(GameSessionModel& model, int32_t boosters);
  void BookStart(const std::shared_ptr<GameSessionModel>& model, const std::string& from);
  bool Preflight(const GameSessionModel& model, const std::string& scene);
};

}  // namespace Tillbrook::Game
