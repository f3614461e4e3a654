#pragma once
// The dice board's configuration: the price and bets of a throw, the points per step, which cells of
// the ring of 24 pay which rewards, the prizes by lap, and the weighted tables from which every
// throw is drawn. A throw does not add two dice: it first decides whether it lands on a reward cell
// (a prize roll, then a reward cell of a drawn type in the window 2 to 6 or 7 to 12 cells ahead),
// otherwise it draws a total whose parity avoids the reward cells' when they all share one. The
// two dice on screen are split from the total afterwards.
//
// The tables are checked at load: a broken table is logged and repaired (entries out of range are
// dropped), and whatever is still missing at a throw falls back to a roll without prize, then to
// any total the tables hold, so a throw always moves 2 to 12 cells.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "liveops/kits/tournaments/WeightList.h"
#include "resources/BaseConfigAsset.h"

namespace Platform {
class RandomGenerator;
}
namespace Corvanta::Core::ResourceManagement {
template <class T>
class ConfigCheck;
}

namespace Tillbrook::Game {

// The prizes of one lap number.
struct DiceRoundPrize {
  int32_t round = 0;
  std::vector<RewardData> rewards;

  template <class V>
  void Fields(V& v) {
    TB_F(round);
    TB_F(rewards);
  }
};

// The lap prize lookup's answer.
struct DiceRoundRewards {
  std::vector<RewardData> rewards;  // the prizes of the lap, empty when it has none
  int32_t round = 0;                // the lap asked for, 0 once past the last prize lap
  int32_t roundCounter = 0;         // laps since the last prize lap
  int32_t roundsToNextPrize = 0;    // laps from the last prize lap to the next
};

class DicesConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(DicesConfig)
 public:
  static constexpr int32_t CELLS_COUNT = 24;
  static constexpr int32_t DICE_MIN_VALUE = 1;
  static constexpr int32_t DICE_MAX_VALUE = 6;

  std::string AssetType() const override { return "GameConfigs"; }

  int32_t StreakCurrencyReward = 15;
  std::vector<int32_t> betList = {1, 2, 3};
  int32_t RollDicePrice = 20;
  int32_t _pointsPerStep = 0;
  WeightBoolList _prizeRollValues;
  WeightBoolList _prizeRoll6PlusValues;
  WeightBoolList _nonPrizeRoll6PlusValues;
  WeightDiceCellRewardList _diceCellRewardValues;
  WeightIntList _diceValues;
  std::vector<DiceCellReward> _cellRewards;
  std::vector<DiceRoundPrize> _roundPrizes;
  int32_t TutorialRollResult = 7;
  int32_t TestRollResult = 0;

  template <class V>
  void Fields(V& v) {
    TB_F(StreakCurrencyReward);
    TB_F(betList);
    TB_F(RollDicePrice);
    TB_F(_pointsPerStep);
    TB_F(_prizeRollValues);
    TB_F(_prizeRoll6PlusValues);
    TB_F(_nonPrizeRoll6PlusValues);
    TB_F(_diceCellRewardValues);
    TB_F(_diceValues);
    TB_F(_cellRewards);
    TB_F(_roundPrizes);
    TB_F(TutorialRollResult);
    TB_F(TestRollResult);
  }
  // Prices, bets and steps in range; reward cells on the ring with counts not negative; totals 2
  // to 12; weights not negative; a table missing what a throw draws from is reported.
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<DicesConfig>& c);

  int32_t PointsPerStep() const { return _pointsPerStep; }
  // The number of cells the next throw from `currentCellIndex` moves (2 to 12).
  int32_t GetDiceRollResult(int32_t currentCellIndex, Platform::RandomGenerator* random = nullptr) const;
  // The cell `addSteps` (0 to 24) ahead of `startIndex`, cell 24 followed by cell 1.
  static int32_t GetCellIndexAfterSteps(int32_t startIndex, int32_t addSteps);
  // The forward distance from one cell to another; from a cell to itself a whole lap (24).
  static int32_t GetValueBetweenCells(int32_t startIndex, int32_t endIndex);
  // The first reward cell at the index, or none.
  const DiceCellReward* GetCellRewards(int32_t targetCellIndex) const;
  DiceRoundRewards GetRoundRewards(int32_t round) const;
  void ResetTestValues() { TestRollResult = 0; }
  // The bets a board uses: the configured list, or 1, 2, 3 when it is empty.
  std::vector<int32_t> BetsInUse() const;

 private:
  std::optional<int32_t> PrizeRoll(int32_t currentCellIndex, Platform::RandomGenerator* random) const;
  int32_t NonPrizeRoll(int32_t currentCellIndex, Platform::RandomGenerator* random) const;
};

// The board's leaderboard parameters (the time engine's Params, the tick engine's TournamentParams)
// are those of the dice tournament's leaderboard configuration; the board adds nothing to them.

}  // namespace Tillbrook::Game
