#pragma once
// A throw-away player for test runs: bot rounds are dealt for it as for a player at the tested
// level, and it is never the player's record. It is bound to no storage, so no change of it is
// ever written; the balance modules below read it in place of the player's profile.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "admin/bots/LevelBots.h"
#include "admin/bots/TestingLevelsConfig.h"
#include "data/UserProfileData.h"
#include "game/balance/strategies/RadevoEconomicManager.h"

namespace Tillbrook::Game {

class DataManager;
class GameResourceManager;
class GameSessionModel;

class TestProfile : public UserProfileData {
 public:
  static constexpr int32_t kStartCoins = 20'000;

  explicit TestProfile(std::string userId);
  const char* ClassName() const override { return "TestProfile"; }

  // The completed levels the deal plans for; the runner sets it to the tested level's place - 1.
  int32_t amountCompletedLevels = 0;
  int32_t NumberOfTrying = 0;
  std::shared_ptr<GameSessionModel> currentGameSessionModel;
  std::vector<ResultOfTestGame> GameResults;
  int32_t LoseWithOneCardOnField = 0;
  int32_t WinWithZeroCardsInHand = 0;
  bool boughtFTO = false;
  const std::string& UserId() const { return userId_; }

 private:
  std::string userId_;
};

// The game's balance module over a test profile: the predicted outcome of each bot round is chosen
// by the game's own strategies, which read the test profile and its completed levels.
class TestEconomicManager : public RadevoEconomicManager {
 public:
  TestEconomicManager(std::shared_ptr<TestProfile> profile, Corvanta::Core::Structure::IAppModule* resourceManager,
                      DataManager* dataManager, GameResourceManager* gameResourceManager,
                      Corvanta::Core::Structure::IAppModule* marketManager);
  int32_t GetAmountOfCompletedLevels() const override;
  std::shared_ptr<UserProfileData> GetProfile() const override;
  std::string ClassName() const override { return "TestEconomicManager"; }

 protected:
  std::shared_ptr<TestProfile> _profile;
};

// The same over a test profile, for the modes that test wins.
class TestWinGamesEconomicManager : public TestEconomicManager {
 public:
  using TestEconomicManager::TestEconomicManager;
  std::string ClassName() const override { return "TestWinGamesEconomicManager"; }
};

// The modes that count wins take TestWinGamesEconomicManager, every other one TestEconomicManager.
bool IsWinTestMode(TestModeTypes mode);

}  // namespace Tillbrook::Game
