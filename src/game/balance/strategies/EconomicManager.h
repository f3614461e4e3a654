#pragma once
// The balance module of the application: it chooses each round's predicted outcome (the derived
// RadevoEconomicManager) and books round starts and results in the player's profile.
//
// What it needs of modules that are not its dependencies (the split-test cohorts, the play
// session's clock and index, the glade prices, the completed levels) comes through
// EconomicServices; each has a default that stands in until the application wires the real one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/BaseAppModule.h"
#include "game/table/GameResult.h"

namespace Tillbrook::Game {

class DataManager;
class GameResourceManager;
class GameSessionModel;
class UserProfileData;
struct RadevoPrices;

struct EconomicServices {
  // The player's group in a split test (0 and 1 control, 2 and above test); default 0.
  std::function<int32_t(std::string_view testName)> cohort;
  // The map's completed levels; default the profile's count.
  std::function<int32_t()> completedLevels;
  // Whole seconds since the play session started; default the seconds since the module started.
  std::function<double()> secondsFromPlaySessionStart;
  // The play session's number (1 for the player's first); default 0, unknown.
  std::function<int64_t()> playSessionIndex;
  // The coin prices of a glade (the coin prices module); default the glade configuration's.
  std::function<RadevoPrices(int32_t gladeId)> pricesByGlade;
  // The server's offset to the device clock, in seconds; default 0.
  std::function<int32_t()> utcTimeSpanSeconds;
};

class EconomicManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  EconomicManager();
  ~EconomicManager() override;

  // Wiring, before start-up: the resource module, the data module, the game resource module and
  // the market module, in this order; an empty one is left out of the dependencies.
  void SetDependencies(Corvanta::Core::Structure::IAppModule* resourceManager, DataManager* dataManager,
                       GameResourceManager* gameResourceManager, Corvanta::Core::Structure::IAppModule* marketManager);
  // The profile without a data module (tools, tests).
  void SetProfileSource(std::function<std::shared_ptr<UserProfileData>()> source) { profileSource_ = std::move(source); }
  EconomicServices& services() { return services_; }

  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override;

  // The record of the last started round (the decor event reads it).
  std::shared_ptr<GameSessionModel> lastStartedGame;

  virtual void SaveGameResult(const GameResult& result);
  // Chooses the predicted outcome of the round; nothing here.
  virtual void UpdateBalance(GameSessionModel& model, int32_t priceOfLevel);
  virtual void SaveNewNumberAttemptToWin(GameSessionModel& model);
  virtual int32_t GetAmountOfCompletedLevels() const;
  virtual std::shared_ptr<UserProfileData> GetProfile() const;
  // False for a learning level.
  virtual bool IsPredictedGameResultAvailable(const GameSessionModel& model) const;

  // Books the start of a round: the last started record, the played day, the day's level count and
  // the attempts on the level.
  void GameWasStarted(const std::shared_ptr<GameSessionModel>& gameSessionModel);
  // On the first launch of a day, a new record of the day's bonus coins with the day's limit.
  void RefreshHistoryOfLimitForEarnCoins();

  std::string ClassName() const override { return "EconomicManager"; }

 protected:
  int32_t Cohort(std::string_view testName) const { return services_.cohort ? services_.cohort(testName) : 0; }
  double SecondsFromPlaySessionStart() const;
  int64_t PlaySessionIndex() const { return services_.playSessionIndex ? services_.playSessionIndex() : 0; }
  void MarkStarted();

  Corvanta::Core::Structure::IAppModule* resourceManager_ = nullptr;
  DataManager* dataManager_ = nullptr;
  GameResourceManager* gameResourceManager_ = nullptr;
  Corvanta::Core::Structure::IAppModule* marketManager_ = nullptr;
  std::function<std::shared_ptr<UserProfileData>()> profileSource_;
  EconomicServices services_;
  int64_t startedAtMs_ = 0;
};

}  // namespace Tillbrook::Game
