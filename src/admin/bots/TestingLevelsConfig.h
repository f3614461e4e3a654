#pragma once
// The settings of a level test run: which levels (a folder of level files), how many simulated
// players and how many bot rounds each plays per level, and the run's mode. Kept as a stored
// record, so that the editor and the panel keep the settings a designer last used.
#include <cstdint>
#include <string>

#include "data/DataItem.h"

namespace Tillbrook::Game {

enum class TestModeTypes : int32_t {
  Game = 0,
  BalanceTester = 1,
  SingleTryingTester = 2,
  MultyTryingTester = 3,
  MultyWinTester = 4,
  SingleWinTester = 5,
  CheckCards = 6,
  GladeTester = 7,
};

struct TestingLevelsConfig {
  bool testingOfLevels = false;
  bool testingOfBalance = false;
  std::string pathToFolder;      // the folder of level files under test
  int32_t targetIterations = 0;  // bot rounds per simulated player and level
  int32_t numberOfUsers = 0;     // simulated players
  std::string checkLockedCards;
  std::string pathToScreenShots;
  TestModeTypes CurrentMode = TestModeTypes::Game;
  bool UseLuckyIndex = false;

  template <class V>
  void Fields(V& v) {
    TB_F(testingOfLevels);
    TB_F(testingOfBalance);
    TB_F(pathToFolder);
    TB_F(targetIterations);
    TB_F(numberOfUsers);
    TB_F(checkLockedCards);
    TB_F(pathToScreenShots);
    TB_F(CurrentMode);
    TB_F(UseLuckyIndex);
  }

  // Rounds the run plays per level: players times rounds, 0 when either is not above 0.
  int64_t RoundsPerLevel() const {
    return targetIterations > 0 && numberOfUsers > 0 ? static_cast<int64_t>(targetIterations) * numberOfUsers : 0;
  }
};

}  // namespace Tillbrook::Game
