/*
 * Repairs the dice board's tables at load, then answers from them how far a throw moves, where it
 * lands and what a lap pays. Check cleans the lists in place, and the draws rely on that: their
 * parity tests and cell windows assume totals from 2 to 12 and cells from 1 to 24.
 * GetDiceRollResult chooses between PrizeRoll, which works back from a reward cell to a distance,
 * and NonPrizeRoll, which draws the distance itself. The draws leave the configuration unchanged.
 */
#include "events/dice/DicesConfig.h"

#include <algorithm>
#include <string>

#include "core/KeepUnit.h"
#include "platform/engine/Log.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {
TB_CONFIG_ASSET_JSON(DicesConfig)

namespace {
constexpr int32_t kMinTotal = 2;
constexpr int32_t kMaxTotal = 12;

// Sets a negative weight to 0 and keeps its entry, so the list keeps its length. The answer tells
// Check whether there is anything to report.
template <class List>
bool DropNegativeWeights(List& list) {
  bool repaired = false;
  for (auto& item : list.items)
    if (item.weight < 0) {
      item.weight = 0;
      repaired = true;
    }
  return repaired;
}

bool IsRewardCell(const std::vector<DiceCellReward>& cells, int32_t index) {
  return std::any_of(cells.begin(), cells.end(), [&](const DiceCellReward& c) { return c.cellIndex == index; });
}
}  // namespace

void DicesConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<DicesConfig>& c) {
  c.Range("StreakCurrencyReward", &DicesConfig::StreakCurrencyReward, 0, 10'000);
  c.Range("RollDicePrice", &DicesConfig::RollDicePrice, 1, 100'000);
  c.Range("_pointsPerStep", &DicesConfig::_pointsPerStep, 0, 100'000);
  c.Range("TutorialRollResult", &DicesConfig::TutorialRollResult, kMinTotal, kMaxTotal);
  // 0 is allowed although no throw totals 0, because ResetTestValues clears the field to it.
  c.Range("TestRollResult", &DicesConfig::TestRollResult, 0, kMaxTotal);
  c.That(
      "betList", &DicesConfig::betList,
      [](const std::vector<int32_t>& bets) {
        return std::all_of(bets.begin(), bets.end(), [](int32_t b) { return b >= 1 && b <= 100; });
      },
      "bets must be from 1 to 100");
  if (DropNegativeWeights(_prizeRollValues)) c.Report("_prizeRollValues", "weights must not be negative");
  if (DropNegativeWeights(_prizeRoll6PlusValues)) c.Report("_prizeRoll6PlusValues", "weights must not be negative");
  if (DropNegativeWeights(_nonPrizeRoll6PlusValues)) c.Report("_nonPrizeRoll6PlusValues", "weights must not be negative");
  if (DropNegativeWeights(_diceCellRewardValues)) c.Report("_diceCellRewardValues", "weights must not be negative");
  if (DropNegativeWeights(_diceValues)) c.Report("_diceValues", "weights must not be negative");
  if (_prizeRollValues.empty()) c.Report("_prizeRollValues", "is empty: no throw is a prize roll");
  if (_prizeRoll6PlusValues.empty()) c.Report("_prizeRoll6PlusValues", "is empty: prize rolls go 2 to 6 cells");
  if (_nonPrizeRoll6PlusValues.empty()) c.Report("_nonPrizeRoll6PlusValues", "is empty: rolls without prize stay at 6 or less");

  const auto before = _diceValues.items.size();
  // Runs before the coverage check below, so that a dropped total does not count as held. It also
  // leaves just positive values, which the test value % 2 == 1 needs: in C++ -3 % 2 is -1.
  std::erase_if(_diceValues.items, [](const WeightIntValue& v) { return v.value < kMinTotal || v.value > kMaxTotal; });
  if (_diceValues.items.size() != before) c.Report("_diceValues", "totals must be from 2 to 12");
  // Looks for the four mixes of parity and height that NonPrizeRoll can ask for. A table of 2, 4,
  // 8 and 9 holds no odd total of 6 or less: that is reported and the table stays as it is.
  for (bool odd : {false, true})
    for (bool high : {false, true}) {
      const bool held = std::any_of(_diceValues.items.begin(), _diceValues.items.end(),
                                    [&](const WeightIntValue& v) { return (v.value % 2 == 1) == odd && (v.value > 6) == high; });
      if (!held)
        c.Report("_diceValues", std::string("holds no ") + (odd ? "odd" : "even") + " total " +
                                    (high ? "above 6" : "of 6 or less") + ": such a roll takes another total");
    }

  const auto cells = _cellRewards.size();
  // A cell off the ring would slip into PrizeRoll's wrapped window, where each pass tests a single
  // bound: with a window from 22 on, cell 30 would become a candidate.
  std::erase_if(_cellRewards, [](const DiceCellReward& r) { return r.cellIndex < 1 || r.cellIndex > CELLS_COUNT; });
  if (_cellRewards.size() != cells) c.Report("_cellRewards", "cells must be from 1 to 24");
  for (auto& cell : _cellRewards) {
    for (auto& r : cell.rewards)
      if (r.Count < 0) {
        c.Report("_cellRewards", "counts must not be negative");
        r.Count = 0;
      }
    if (cell.cellRewardType != DiceCellRewardType::Jackpot && cell.rewards.size() != 1)
      c.Report("_cellRewards", "a cell that is no jackpot should hold one reward; it is paid through the jackpot's dialog");
  }
  for (auto& prize : _roundPrizes)
    for (auto& r : prize.rewards)
      if (r.Count < 0) {
        c.Report("_roundPrizes", "counts must not be negative");
        r.Count = 0;
      }
}

std::vector<int32_t> DicesConfig::BetsInUse() const {
  if (betList.empty()) return {1, 2, 3};
  return betList;
}

// Wraps once at most, so the start must be on the ring. From cell 20, 4 steps give 24, which
// stays, and 7 steps give 27, which becomes 3.
int32_t DicesConfig::GetCellIndexAfterSteps(int32_t startIndex, int32_t addSteps) {
  const int32_t sum = startIndex + addSteps;
  return sum < CELLS_COUNT + 1 ? sum : sum - CELLS_COUNT;
}

// From 22 to 3 the difference is -19, and adding 24 gives 5.
int32_t DicesConfig::GetValueBetweenCells(int32_t startIndex, int32_t endIndex) {
  return endIndex - startIndex + (startIndex >= endIndex ? CELLS_COUNT : 0);
}

const DiceCellReward* DicesConfig::GetCellRewards(int32_t targetCellIndex) const {
  for (const DiceCellReward& cell : _cellRewards)
    if (cell.cellIndex == targetCellIndex) return &cell;
  return nullptr;
}

int32_t DicesConfig::GetDiceRollResult(int32_t currentCellIndex, Platform::RandomGenerator* random) const {
  if (_prizeRollValues.GetRandomValueByWeight(random)) {
    if (auto prize = PrizeRoll(currentCellIndex, random)) return *prize;
    Platform::Log::Warning("DicesConfig:", "no reward cell to land on from cell " + std::to_string(currentCellIndex) +
                                               ": the throw is a roll without prize");
  }
  return NonPrizeRoll(currentCellIndex, random);
}

// Gathers the reward cells of the near or far window, draws a type among those found and returns
// the distance to the first candidate of that type. Between two cells of one type the order of the
// candidates decides, not chance. An empty result sends the caller on to NonPrizeRoll.
std::optional<int32_t> DicesConfig::PrizeRoll(int32_t cur, Platform::RandomGenerator* random) const {
  const bool far = _prizeRoll6PlusValues.GetRandomValueByWeight(random);
  const int32_t from = GetCellIndexAfterSteps(cur, far ? 7 : 2);
  const int32_t to = GetCellIndexAfterSteps(cur, far ? 12 : 6);
  std::vector<const DiceCellReward*> candidates;
  // From cell 15 a far roll runs from 22 to 27, which wraps to 3, so the cells are gathered in two
  // passes: 22 to 24, then 1 to 3. From cell 20 it runs from 3 to 8 and one pass is enough.
  if (to > from) {
    for (const auto& cell : _cellRewards)
      if (cell.cellIndex >= from && cell.cellIndex <= to) candidates.push_back(&cell);
  } else {
    for (const auto& cell : _cellRewards)
      if (cell.cellIndex >= from) candidates.push_back(&cell);
    for (const auto& cell : _cellRewards)
      if (cell.cellIndex <= to) candidates.push_back(&cell);
  }
  // Types without a cell in the window are left out before the draw, otherwise it could pick one
  // that this throw cannot reach.
  const auto types = _diceCellRewardValues.GetSubList([&](const WeightDiceCellRewardValue& item) {
    return std::any_of(candidates.begin(), candidates.end(),
                       [&](const DiceCellReward* c) { return c->cellRewardType == item.value; });
  });
  if (types.empty()) return std::nullopt;
  const DiceCellRewardType drawn = types.GetRandomValueByWeight(random);
  for (const DiceCellReward* cell : candidates)
    if (cell->cellRewardType == drawn) return GetValueBetweenCells(cur, cell->cellIndex);
  return std::nullopt;
}

int32_t DicesConfig::NonPrizeRoll(int32_t cur, Platform::RandomGenerator* random) const {
  const bool high = _nonPrizeRoll6PlusValues.GetRandomValueByWeight(random);
  // From a reward cell an odd total, from a plain cell an even one: with the reward cells on one
  // parity of the ring, a roll without prize never lands on one.
  const bool odd = IsRewardCell(_cellRewards, cur);
  // Passing cell 24 does not upset the parity, since 24 is even. With the reward cells on odd
  // numbers, 23 plus an odd 7 is 30, which becomes 6, a plain cell.
  const auto ofParity = _diceValues.GetSubList([&](const WeightIntValue& v) { return (v.value % 2 == 1) == odd; });
  auto values = ofParity.GetSubList([&](const WeightIntValue& v) { return high ? v.value > 6 : v.value < 7; });
  // A table that lacks the combination (reported at load) takes what it has, nearest rule first.
  if (values.empty()) values = ofParity;
  // The step before gives up the height but keeps the parity. This one gives up the parity too, so
  // the throw may land on a reward cell.
  if (values.empty()) values = _diceValues;
  if (values.empty()) return TutorialRollResult;
  return values.GetRandomValueByWeight(random);
}

// The scans expect _roundPrizes in ascending order of round. With prizes at laps 3 and 7, lap 5
// has no rewards, next is 7 and last is 3, so roundsToNextPrize is 4 and roundCounter is 2.
DiceRoundRewards DicesConfig::GetRoundRewards(int32_t round) const {
  DiceRoundRewards answer;
  for (const auto& prize : _roundPrizes)
    if (prize.round == round) {
      answer.rewards = prize.rewards;
      break;
    }
  int32_t next = 0;
  bool found = false;
  for (const auto& prize : _roundPrizes)
    if (prize.round > round) {
      next = prize.round;
      found = true;
      break;
    }
  // Taken on the last prize lap as well as after it. Rewards found above stay in the answer, while
  // round becomes 0 and the counters give 1 lap to the next prize and 0 since the last.
  if (!found) {
    round = 0;
    next = 1;
  }
  int32_t last = 0;
  for (const auto& prize : _roundPrizes)
    if (prize.round <= round) last = prize.round;
  answer.round = round;
  answer.roundsToNextPrize = next - last;
  answer.roundCounter = round - last;
  return answer;
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(DicesConfig)
