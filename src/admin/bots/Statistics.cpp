/*
 * Condenses a list of round records into a table of numbered rows and writes it as
 * semicolon-separated text. The constructor runs Calculate, which fills the public counters and
 * samples, and then MakeMap, which copies them into rows_; a field changed later does not reach
 * the rows. Titles and values are both written from rows_, so they keep one order. WilsonInterval
 * stands apart from the table.
 */
#include "admin/bots/Statistics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace Tillbrook::Game {

void StatPoint::AddValue(float value) {
  // Values that arrive in ascending order keep the flag: 3 then 5 needs no sort, while a following
  // 4 clears it until Sorted runs.
  if (!cache_.empty() && value < cache_.back()) sorted_ = false;
  cache_.push_back(value);
}

// Sorts the mutable cache in place, so the order of insertion is lost and a const getter may
// write. Threads that share a point need their own locking.
const std::vector<float>& StatPoint::Sorted() const {
  if (!sorted_) {
    std::sort(cache_.begin(), cache_.end());
    sorted_ = true;
  }
  return cache_;
}

float StatPoint::GetMin() const { return GetMinFromArray(Sorted()); }
float StatPoint::GetMax() const { return GetMaxFromArray(Sorted()); }
float StatPoint::GetMedian() const { return GetMedianFromArray(Sorted()); }
// Needs no sorting. The sum is kept in double so that small values are not lost against a large
// running total.
float StatPoint::GetAVG() const {
  if (cache_.empty()) return 0;
  double sum = 0;
  for (float v : cache_) sum += v;
  return static_cast<float>(sum / static_cast<double>(cache_.size()));
}

// The input must already be sorted. An even count averages the middle pair: 1, 2, 4, 9 gives (2 +
// 4) / 2 = 3, while 1, 2, 9 gives 2.
float StatPoint::GetMedianFromArray(const std::vector<float>& sorted) {
  const size_t n = sorted.size();
  if (n == 0) return 0;
  if (n % 2 == 1) return sorted[n / 2];
  return (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0f;
}
float StatPoint::GetMinFromArray(const std::vector<float>& sorted) { return sorted.empty() ? 0 : sorted.front(); }
float StatPoint::GetMaxFromArray(const std::vector<float>& sorted) { return sorted.empty() ? 0 : sorted.back(); }

CalculatorOfResult::CalculatorOfResult(const std::vector<ResultOfTestGame>& results) {
  Calculate(results);
  MakeMap();
}

// Adds onto the members' initial zeros without resetting them, so it is meant to run once per
// object.
void CalculatorOfResult::Calculate(const std::vector<ResultOfTestGame>& results) {
  totalCountOfTrying = static_cast<int32_t>(results.size());
  std::vector<float> medians, mins, maxes, avgs;
  for (const ResultOfTestGame& r : results) {
    countOfVictories += r.won;
    countOfWinningTurn += r.winningTurn;
    spentCoins += r.spentCoinsInGame;
    // This sample holds the number of chains in each round, not their lengths.
    chains.AddValue(static_cast<float>(r.countOfChains));
    // The record keeps its chains in order of play, so a copy is sorted for the median.
    std::vector<float> own = r.chains;
    std::sort(own.begin(), own.end());
    medians.push_back(StatPoint::GetMedianFromArray(own));
    mins.push_back(static_cast<float>(r.minLengthChain));
    maxes.push_back(static_cast<float>(r.maxLengthChain));
    avgs.push_back(r.avgLengthChain);
    countOfWinningAfterUsingWildCard += r.haveWonAfterUsingWildCard;
    countOfWinningAfterUsingAdditionalCards += r.haveWonAfterUsingAdditionalCards;
    // If one round is saved by both helpers and another by the wild card alone, the wild card
    // counts 2, the extra cards 1, both 1 and either 2.
    countOfWinningAfterUsingAdditionalCardsAndWildCard += r.haveWonAfterUsingAdditionalCards && r.haveWonAfterUsingWildCard;
    countOfWinningAfterUsingAdditionalCardsOrWildCard += r.haveWonAfterUsingAdditionalCards || r.haveWonAfterUsingWildCard;
    // A round that only a replay cleared has won unset, so it goes to the defeat samples.
    if (r.won) {
      cardsInHand.AddValue(static_cast<float>(r.countOfCardsInHand));
      turnsToVictory.AddValue(static_cast<float>(r.countOfTurns));
      gotCoinsWithVictory.AddValue(static_cast<float>(r.collectedCoinsInGame));
      switch (r.stars) {
        case 0: ++countOfWinningWith0stars; break;
        case 1:
          ++countOfWinningWith1stars;
          scoreInGameWith1stars.AddValue(static_cast<float>(r.score));
          break;
        case 2:
          ++countOfWinningWith2stars;
          scoreInGameWith2stars.AddValue(static_cast<float>(r.score));
          break;
        case 3:
          ++countOfWinningWith3stars;
          scoreInGameWith3stars.AddValue(static_cast<float>(r.score));
          break;
        // More than three stars fall in no bucket, so the four star counts can add up to less than
        // countOfVictories.
        default: break;
      }
    } else {
      cardsOnField.AddValue(static_cast<float>(r.countOfCardsOnField));
      turnsToDefeat.AddValue(static_cast<float>(r.countOfTurns));
      gotCoinsWithDefeat.AddValue(static_cast<float>(r.collectedCoinsInGame));
      scoreInLostGame.AddValue(static_cast<float>(r.score));
    }
  }
  // The last record speaks for all, as the rounds are expected to be of one level; with no rounds
  // it stays -1.
  if (!results.empty()) mechanic = results.back().mechanic;
  // Over no rounds there is no rate; 0 keeps the exported row a row of numbers.
  countOfTrying =
      totalCountOfTrying == 0 ? 0.0f : static_cast<float>(countOfVictories) / static_cast<float>(totalCountOfTrying) * 100.0f;
  // The four lists were filled in round order, and the median needs them sorted.
  for (auto* list : {&medians, &mins, &maxes, &avgs}) std::sort(list->begin(), list->end());
  // These are medians over the rounds, not extremes: longest chains of 4, 9 and 5 give a maximum
  // of 5, so one unusual round does not set the figure. A round without chains enters as 0.
  minLengthOfChain = StatPoint::GetMedianFromArray(mins);
  maxLengthOfChain = StatPoint::GetMedianFromArray(maxes);
  medianLengthOfChain = StatPoint::GetMedianFromArray(medians);
  avgLengthOfChain = StatPoint::GetMedianFromArray(avgs);
}

void CalculatorOfResult::Add(const std::string& title, float value) {
  char key[16];
  // The number comes from the row's position, so the seventh row gets "007. " and a row inserted
  // earlier renumbers all that follow.
  std::snprintf(key, sizeof key, "%03zu. ", rows_.size() + 1);
  rows_.emplace_back(key + title, value);
}

// An empty sample still adds its four rows, as zeros, so the number of columns does not depend on
// the results.
void CalculatorOfResult::AddFour(const std::string& suffix, const StatPoint& point) {
  Add("MIN " + suffix, point.GetMin());
  Add("MAX " + suffix, point.GetMax());
  Add("MEDIAN " + suffix, point.GetMedian());
  Add("AVG " + suffix, point.GetAVG());
}

// The order of these calls is the export's column order: the win percentage is row 9 and the turns
// to victory take rows 10 to 13.
void CalculatorOfResult::MakeMap() {
  // A float holds whole numbers exactly up to 16,777,216; larger counts are rounded.
  const auto f = [](int32_t v) { return static_cast<float>(v); };
  Add("Механиика", f(mechanic));
  Add("Попытки", f(totalCountOfTrying));
  Add("Победы", f(countOfVictories));
  Add("Победы с 0 карт в руке", f(countOfWinningTurn));
  Add("Едва не выиграл WC", f(countOfWinningAfterUsingWildCard));
  Add("Едва не выиграл 5 Cards", f(countOfWinningAfterUsingAdditionalCards));
  Add("Едва не выиграл 5 Cards И WC", f(countOfWinningAfterUsingAdditionalCardsAndWildCard));
  Add("Едва не выиграл 5 Cards ИЛИ WC", f(countOfWinningAfterUsingAdditionalCardsOrWildCard));
  Add("Процент побед", countOfTrying);
  AddFour("кол-во ходов до победы", turnsToVictory);
  AddFour("кол-во ходов до поражения", turnsToDefeat);
  AddFour("кол-во серий", chains);
  Add("MIN длина серии", minLengthOfChain);
  Add("MAX длина серии", maxLengthOfChain);
  Add("MEDIAN длина серии", medianLengthOfChain);
  Add("AVG длина серии", avgLengthOfChain);
  AddFour("Карт на столе после поражения", cardsOnField);
  AddFour("Карт в руке после победы", cardsInHand);
  Add("Денег потрачено", f(spentCoins));
  AddFour("получено денег с уровня с победой", gotCoinsWithVictory);
  AddFour("получено денег с уровня с поражением", gotCoinsWithDefeat);
  Add("Побед со звездами 0", f(countOfWinningWith0stars));
  Add("Побед со звездами 1", f(countOfWinningWith1stars));
  Add("Побед со звездами 2", f(countOfWinningWith2stars));
  Add("Побед со звездами 3", f(countOfWinningWith3stars));
  AddFour("очков заработано с 1 звездой", scoreInGameWith1stars);
  AddFour("очков заработано с 2 звездой", scoreInGameWith2stars);
  AddFour("очков заработано с 3 звездой", scoreInGameWith3stars);
  AddFour("очков заработано в поражении", scoreInLostGame);
}

// The leading file column has no value in GetResultInRow, so whoever writes the row puts the
// level's file name and a separator before it.
std::string CalculatorOfResult::GetTitles() const {
  std::string out = "Файл уровня";
  for (const auto& [key, value] : rows_) out += ";" + key;
  return out;
}

std::string CalculatorOfResult::GetResultInRow() const {
  std::string out;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (i) out += ';';
    out += FloatText(rows_[i].second);
  }
  return out;
}

std::string FloatText(float value) {
  if (std::isnan(value)) return "0";
  char buf[32];
  // Most values written are whole numbers (every chain's length). Below 10^5 a whole number's
  // shortest form is its digits, which the integer conversion writes at a fraction of the cost;
  // a negative zero keeps its sign through the float conversion.
  if (value > -100000.0f && value < 100000.0f && !(value == 0.0f && std::signbit(value))) {
    // The range check comes first because converting a float that does not fit the integer is
    // undefined; infinities fail it and take the float path.
    const auto whole = static_cast<int32_t>(value);
    // 12.5 truncates to 12, differs, and goes on to the float conversion.
    if (static_cast<float>(whole) == value) {
      const auto r = std::to_chars(buf, buf + sizeof buf, whole);
      return std::string(buf, r.ptr);
    }
  }
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  // to_chars writes no terminating zero, so the end pointer gives the length.
  return std::string(buf, r.ptr);
}

// Expects wins between 0 and n, or the root could be taken of a negative number. For 5 of 10 the
// result is about 0.237 to 0.763; for 0 of 10 it is 0 to about 0.278, so a small sample without
// wins still shows its uncertainty.
std::pair<double, double> WilsonInterval(int64_t wins, int64_t n) {
  if (n <= 0) return {0.0, 1.0};
  constexpr double z = 1.959963984540054;
  const double p = static_cast<double>(wins) / static_cast<double>(n);
  const double nn = static_cast<double>(n);
  const double denom = 1 + z * z / nn;
  // Pulls the share towards one half, the more so the fewer the rounds.
  const double centre = (p + z * z / (2 * nn)) / denom;
  const double half = z * std::sqrt(p * (1 - p) / nn + z * z / (4 * nn * nn)) / denom;
  // Rounding can carry an end slightly past 0 or 1, hence the clamp.
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

}  // namespace Tillbrook::Game
