#pragma once
// The numbers a designer reads off many bot rounds of one level: counts, the win percentage and
// minimum, maximum, median and average of turns, chains, cards left, coins and score, as one
// ordered table of named rows that exports as one semicolon-separated line.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "admin/bots/LevelBots.h"

namespace Tillbrook::Game {

// A sample of values; sorted once when first asked, not on every insert.
class StatPoint {
 public:
  void AddValue(float value);
  float GetMin() const;
  float GetMax() const;
  float GetMedian() const;
  float GetAVG() const;
  size_t Count() const { return cache_.size(); }

  // The same on an array sorted ascending; 0 for an empty one.
  static float GetMedianFromArray(const std::vector<float>& sorted);
  static float GetMinFromArray(const std::vector<float>& sorted);
  static float GetMaxFromArray(const std::vector<float>& sorted);

 private:
  const std::vector<float>& Sorted() const;
  mutable std::vector<float> cache_;
  mutable bool sorted_ = true;
};

class CalculatorOfResult {
 public:
  explicit CalculatorOfResult(const std::vector<ResultOfTestGame>& results);

  // The rows in order: key "NNN. title" (three digits, so the keys sort as text too) and value.
  const std::vector<std::pair<std::string, float>>& GetResultAsMappedTitles() const { return rows_; }
  // "Файл уровня;" and every key, separated by ";".
  std::string GetTitles() const;
  // Every value as the shortest text that reads back as the same 32-bit float, separated by ";".
  std::string GetResultInRow() const;

  int32_t totalCountOfTrying = 0;
  int32_t countOfVictories = 0;
  int32_t countOfWinningTurn = 0;
  int32_t countOfWinningAfterUsingWildCard = 0;
  int32_t countOfWinningAfterUsingAdditionalCards = 0;
  int32_t countOfWinningAfterUsingAdditionalCardsAndWildCard = 0;
  int32_t countOfWinningAfterUsingAdditionalCardsOrWildCard = 0;
  float countOfTrying = 0;  // the win percentage; 0 over no rounds
  StatPoint chains, cardsOnField, cardsInHand, turnsToVictory, turnsToDefeat, gotCoinsWithVictory, gotCoinsWithDefeat,
      scoreInLostGame, scoreInGameWith1stars, scoreInGameWith2stars, scoreInGameWith3stars;
  int32_t spentCoins = 0;
  float minLengthOfChain = 0, maxLengthOfChain = 0, medianLengthOfChain = 0, avgLengthOfChain = 0;
  int32_t countOfWinningWith0stars = 0, countOfWinningWith1stars = 0, countOfWinningWith2stars = 0, countOfWinningWith3stars = 0;
  int32_t mechanic = -1;

 private:
  void Calculate(const std::vector<ResultOfTestGame>& results);
  void MakeMap();
  void Add(const std::string& title, float value);
  void AddFour(const std::string& suffix, const StatPoint& point);

  std::vector<std::pair<std::string, float>> rows_;
};

// A float as the shortest decimal text that reads back as the same value ("0" for 0, "12.5").
std::string FloatText(float value);

// The 95 % Wilson score interval of `wins` out of `n`, as shares in [0, 1]; [0, 1] for n = 0.
std::pair<double, double> WilsonInterval(int64_t wins, int64_t n);

}  // namespace Tillbrook::Game
