/*
 * Validates the loaded duel tuning and computes from it the concrete numbers of a duel. Check
 * edits the configuration itself, zeroing bad reward ranges and recomputing the weight total,
 * while Problems only reads it and lists what would leave the formulas without input. The formulas
 * keep no state between calls: results depend on the tuning, the arguments and the generator
 * passed in, so the number and order of draws matter when a run has to be repeated from one seed.
 */
#include "events/pvp/PvpCompetitionConfig.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/codec/Rounding.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(PvpCompetitionConfig)

namespace {
constexpr const char* kPvpCompetitionConfigArea = "PvpCompetition";
// How many times in a row a third copy of a card may be refused before the chest accepts it.
// Without the limit, a pool of one or two distinct rewards could keep the filling loop running
// forever.
constexpr int32_t kChestRetries = 10;

// Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647. Callers do their sums and
// products in 64 bits first, so that the excess is still there to be cut.
int32_t ClampToInt32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A finite single-precision value rounded with halves to the even neighbour; 0 for one that is
// not a number or does not fit.
int32_t RoundHalfEven(float v) {
  const auto r = Platform::RoundHalfEven(v);
  return r ? ClampToInt32(*r) : 0;
}

size_t IndexOf(OpponentDifficulty difficulty, size_t size) {
  const auto d = static_cast<int32_t>(difficulty);
  // The clamp below needs an upper bound of at least 0, so an empty list has to leave first. The 0
  // is no valid index then: callers test for an empty list before they read. With three entries
  // None (-1) maps to 0; with two, Hard maps to 1.
  if (size == 0) return 0;
  return static_cast<size_t>(std::clamp<int32_t>(d, 0, static_cast<int32_t>(size) - 1));
}

// All three fields must match, so 5 and 10 of the same reward count as different cards when the
// chest limits copies.
bool SameReward(const RewardData& a, const RewardData& b) {
  return a.RewardType == b.RewardType && a.Count == b.Count && a.Key == b.Key;
}
}  // namespace

// Copies field by field, so a new skill field reaches the played opponent only when it is added
// here too. Score, UsedWCTimes, UsedAddCardsTimes and MadeMistakes are not copied and keep their
// defaults.
FakeOpponentData FakeOpponentData::Clone() const {
  FakeOpponentData c;
  c.BotData = BotData.Clone();
  c.Id = Id;
  c.Difficulty = Difficulty;
  c.DropCardDelay = DropCardDelay;
  c.TakeCardDelay = TakeCardDelay;
  c.MissingTurnChance = MissingTurnChance;
  c.MaxUseWCTimes = MaxUseWCTimes;
  c.MaxUseAddCardsTimes = MaxUseAddCardsTimes;
  c.LastAddingCardsAvailableWhenUserUsedSameXTimes = LastAddingCardsAvailableWhenUserUsedSameXTimes;
  return c;
}

// Scans in asset order, and the last pack also serves places that no pack names. With packs 1, 2
// and 3, place 7 gets the rewards of pack 3, and so does place 0.
std::vector<RewardData> PvpRewardConfig::GetRewardsByPlace(int32_t place) const {
  if (_placeRewards.empty()) return {};
  for (const RewardPack& pack : _placeRewards)
    if (pack.Id == place) return pack.Rewards;
  return _placeRewards.back().Rewards;
}

int32_t PvpRewardConfig::BoxByPlace(int32_t place) {
  if (place <= 3) return place;
  if (place <= 10) return 4;
  return 0;
}

// --- checks ---

int32_t PvpCompetitionConfig::WeightsSum() const {
  // A negative weight adds 0, as it does in the draw of GetPointsStreakRewards. The two must treat
  // weights alike, or the draw's range would not fit its entries. Weights 5, -2 and 3 give 8.
  int64_t sum = 0;
  for (int32_t w : PointsStreakRewardWeights) sum += std::max(w, 0);
  return ClampToInt32(sum);
}

// Members that can be named by pointer go through the checker with their bounds. The ranges nested
// in Rewards and the weight total need a loop or a sum and are corrected here directly. Rules that
// tie several lists together are left to Problems.
void PvpCompetitionConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<PvpCompetitionConfig>& c) {
  using Self = PvpCompetitionConfig;
  c.Range("ResetTimerPrice", &Self::ResetTimerPrice, 0, 1'000'000);
  c.Range("DefeatTimerInSeconds", &Self::DefeatTimerInSeconds, 0, 7 * 24 * 3600);
  c.Range("ResetTimerFreeTillLevel", &Self::ResetTimerFreeTillLevel, 0, 1'000'000);
  c.Range("EndGameTimer", &Self::EndGameTimer, 0.0f, 3600.0f);
  c.Range("AlertEndGameTimerSeconds", &Self::AlertEndGameTimerSeconds, 0.0f, 3600.0f);
  c.Range("DisconnectionTimeLimitSec", &Self::DisconnectionTimeLimitSec, 0, 3600);
  c.Range("PointsStreakTarget", &Self::PointsStreakTarget, 0, 1000);
  c.Range("TotalRewardedCards", &Self::TotalRewardedCards, 0, 100);
  c.Range("FirstPointsStreakRewardedCardCount", &Self::FirstPointsStreakRewardedCardCount, 0, 100);
  // Equal ends pass and stand for a fixed duration. The finite test is needed because an infinite
  // upper bound would satisfy both comparisons.
  const auto pair = [](const FloatPair& p) { return std::isfinite(p.x) && std::isfinite(p.y) && p.x >= 0 && p.x <= p.y; };
  c.That("EndGameTimerForOpponent", &Self::EndGameTimerForOpponent, pair, "must be a range of seconds from its min to its max");
  c.That("SearchingTimeRange", &Self::SearchingTimeRange, pair, "must be a range of seconds from its min to its max");
  c.That(
      "StarGrades", &Self::StarGrades,
      [](const std::vector<int32_t>& g) {
        // The empty test has to come first, as front and back need an element. Equal neighbours
        // count as sorted, so 20, 40, 40 passes.
        return !g.empty() && std::is_sorted(g.begin(), g.end()) && g.front() >= 0 && g.back() <= 100;
      },
      "must hold rising shares of 0 to 100 percent");
  c.That(
      "LeaderboardConfig", &Self::LeaderboardConfig, [](const PvpLeaderboardConfig& b) { return b.Params.IsValid(); },
      "must hold a results table of 10 or more values above 0 and a points step of 1 or more");
  for (auto& [currency, list] : Rewards)
    for (FloatPair& p : list.Percentage)
      if (!pair(p) || p.y > 1000.0f) {
        c.Report("Rewards", "holds a percentage range that is not from 0 up to its max");
        // A rejected range becomes 0 to 0: that star count pays nothing, while the list keeps its
        // length and the other star counts their positions.
        p = FloatPair{};
      }
  // The draws of the chest run against the weights' own sum.
  const int32_t sum = WeightsSum();
  if (TotalWeight != sum) {
    // A total of 0, the default, is filled in silently; only a configured total that disagrees is
    // logged.
    if (TotalWeight != 0)
      Platform::Log::Warning(kPvpCompetitionConfigArea, "PvpCompetitionConfig.TotalWeight " + std::to_string(TotalWeight) +
                                                            " is not the sum of the weights; " + std::to_string(sum) +
                                                            " is used");
    TotalWeight = sum;
  }
}

// Keeps going after a finding, so the list can name several lacks at once. IsUsable asks whether
// it is empty, which makes every line added here a condition for using the configuration.
std::vector<std::string> PvpCompetitionConfig::Problems() const {
  std::vector<std::string> p;
  const auto k = static_cast<size_t>(FakeOpponentData::kDifficulties);
  if (TemplateOpponentData.size() < k) p.push_back("TemplateOpponentData needs a template for Easy, Medium and Hard");
  if (OpponentPaceSteps.size() < k) p.push_back("OpponentPaceSteps needs a list for Easy, Medium and Hard");
  for (size_t i = 0; i < std::min(OpponentPaceSteps.size(), k); ++i)
    if (OpponentPaceSteps[i].Steps.empty()) p.push_back("OpponentPaceSteps[" + std::to_string(i) + "] has no step");
  if (!TutorialRegularOpponentData) p.push_back("TutorialRegularOpponentData is missing");
  if (PointsStreakTarget < 1) p.push_back("PointsStreakTarget must be 1 or more");
  // Streaks below the target run from 0 to target - 1, so a target of 5 needs five entries.
  if (static_cast<int32_t>(OpponentDifficultyTypes.size()) < PointsStreakTarget)
    p.push_back("OpponentDifficultyTypes needs a difficulty for every streak below PointsStreakTarget");
  for (OpponentDifficulty d : OpponentDifficultyTypes)
    if (static_cast<int32_t>(d) < 0 || static_cast<int32_t>(d) >= FakeOpponentData::kDifficulties) {
      p.push_back("OpponentDifficultyTypes holds a value that is no difficulty");
      break;
    }
  // The negated comparison also catches NaN: NaN > 0 is false, whereas a test for <= 0 would let
  // it through.
  if (!(DropCardPaceCoef > 0) || !(TakeCardPaceCoef > 0)) p.push_back("DropCardPaceCoef and TakeCardPaceCoef must be above 0");
  // The opponent's speed factors multiply its waits' bounds: 0 or less would make its waits 0.
  if (!(CoefSlowDownOpponent > 0) || !(CoefSpeedUpOpponent > 0))
    p.push_back("CoefSlowDownOpponent and CoefSpeedUpOpponent must be above 0");
  if (!(CoefSlowDownTutorialOpponent > 0) || !(CoefSpeedUpTutorialOpponent > 0))
    p.push_back("CoefSlowDownTutorialOpponent and CoefSpeedUpTutorialOpponent must be above 0");
  if (!Rewards.ContainsKey(CurrencyTypes::Coin)) p.push_back("Rewards has no coins entry");
  for (const auto& [currency, list] : Rewards) {
    // Ranges are indexed by stars, so five StarGrades ask for five ranges. Currencies other than
    // coins need a capacity too, because GetRewardAmount falls back to 0 without one and would pay
    // nothing.
    if (list.Percentage.size() < StarGrades.size())
      p.push_back("Rewards of currency " + std::to_string(static_cast<int32_t>(currency)) +
                  " needs a range for every star count");
    if (currency != CurrencyTypes::Coin && !RewardCapacity.ContainsKey(currency))
      p.push_back("RewardCapacity has no entry for currency " + std::to_string(static_cast<int32_t>(currency)));
  }
  if (GameBalancerBags.empty() ||
      std::none_of(GameBalancerBags.front().begin(), GameBalancerBags.front().end(), [](const auto& e) { return e.second > 0; }))
    p.push_back("GameBalancerBags needs a first box with an outcome");
  if (FtueGameBalancersBags.empty()) p.push_back("FtueGameBalancersBags is empty");
  if (PointsStreakRewards.empty()) p.push_back("PointsStreakRewards is empty");
  if (PointsStreakRewardWeights.size() != PointsStreakRewards.size())
    p.push_back("PointsStreakRewardWeights needs one weight per entry of PointsStreakRewards");
  if (WeightsSum() < 1) p.push_back("PointsStreakRewardWeights needs a weight above 0");
  if (TotalRewardedCards < 1) p.push_back("TotalRewardedCards must be 1 or more");
  // A value equal to TotalRewardedCards is allowed: the chest is then full before it reaches the
  // placeholder, and its cards all come from the weighted draw.
  if (RewardedCardsBag.empty() ||
      std::any_of(RewardedCardsBag.begin(), RewardedCardsBag.end(), [&](int32_t n) { return n < 1 || n > TotalRewardedCards; }))
    p.push_back("RewardedCardsBag needs values from 1 to TotalRewardedCards");
  if (FirstPointsStreakRewardedCardCount < 1 || FirstPointsStreakRewardedCardCount > TotalRewardedCards)
    p.push_back("FirstPointsStreakRewardedCardCount must be from 1 to TotalRewardedCards");
  if (DefeatTimerInSeconds < 1) p.push_back("DefeatTimerInSeconds must be 1 or more");
  return p;
}

// --- formulas ---

void PvpCompetitionConfig::SetPaceForOpponent(FakeOpponentData& opponentData, float playerPace,
                                              Platform::RandomGenerator& random) const {
  // One step is drawn and shared by both delays. With a pace of 2, DropCardPaceCoef 1.5,
  // TakeCardPaceCoef 2 and a step of 0.5, drop is 3.5 and its delay runs from 1.75 to 5.25, while
  // take is 1.5 and runs from 0.75 to 2.25.
  float step = 0;
  if (!OpponentPaceSteps.empty()) {
    const std::vector<float>& steps = OpponentPaceSteps[IndexOf(opponentData.Difficulty, OpponentPaceSteps.size())].Steps;
    if (!steps.empty()) step = steps[static_cast<size_t>(random.Range(0, static_cast<int32_t>(steps.size())))];
  }
  const float drop = playerPace * DropCardPaceCoef + step;
  const float take = (TakeCardPaceCoef > 0 ? playerPace / TakeCardPaceCoef : 0.0f) + step;
  // A negative wait is no wait.
  opponentData.DropCardDelay = FloatPair{std::max(0.5f * drop, 0.0f), std::max(1.5f * drop, 0.0f)};
  opponentData.TakeCardDelay = FloatPair{std::max(0.5f * take, 0.0f), std::max(1.5f * take, 0.0f)};
}

// The same arithmetic as SetPaceForOpponent without a step or a draw. The 0.5 and 1.5 factors
// appear in both and have to be changed together.
void PvpCompetitionConfig::SetSamePaceForOpponent(FakeOpponentData& opponentData, float playerPace) const {
  const float drop = playerPace * DropCardPaceCoef;
  const float take = TakeCardPaceCoef > 0 ? playerPace / TakeCardPaceCoef : 0.0f;
  opponentData.DropCardDelay = FloatPair{std::max(0.5f * drop, 0.0f), std::max(1.5f * drop, 0.0f)};
  opponentData.TakeCardDelay = FloatPair{std::max(0.5f * take, 0.0f), std::max(1.5f * take, 0.0f)};
}

void PvpCompetitionConfig::SetRankAndScore(FakeOpponentData& opponentData, int32_t baseRank, int32_t baseVictoryCount,
                                           int32_t maxRank, Platform::RandomGenerator& random) {
  int32_t rank = baseRank;
  int32_t delta = 0;
  switch (opponentData.Difficulty) {
    case OpponentDifficulty::Hard: {
      // One sign drives both rank and score, so they move together, upwards four times in five.
      // With base rank 10, 20 victories and an offset of 9 the opponent gets rank 11 and score 29.
      // The offset is 5 to 14, as 15 is excluded.
      const int32_t sign = random.Value() < 0.8f ? 1 : -1;
      rank = baseRank + sign;
      delta = sign * random.Range(5, 15);
      break;
    }
    case OpponentDifficulty::Medium:
      if (random.Value() < 0.8f) {
        delta = random.Range(-2, 2);
        rank = baseRank;
      } else {
        // Two separate draws, so here rank and score may move in opposite directions.
        rank = baseRank + (random.Value() < 0.5f ? 1 : -1);
        delta = 3 * (random.Value() < 0.5f ? 1 : -1);
      }
      break;
    default: {
      // Mirrors the Hard case with down as the likely direction. None lands here along with Easy.
      const int32_t sign = random.Value() < 0.8f ? -1 : 1;
      rank = baseRank + sign;
      delta = sign * random.Range(5, 15);
      break;
    }
  }
  opponentData.BotData.score = std::max(0, ClampToInt32(static_cast<int64_t>(baseVictoryCount) + delta));
  // maxRank is applied last and wins over the lower bound of 1.
  opponentData.BotData.rank = std::min(maxRank, std::max(1, rank));
}

PvpCompetitionConfig::PaceChangerType PvpCompetitionConfig::GetPaceChangerType(GameResultTypes gameResult,
                                                                               OpponentDifficulty difficulty) {
  const bool victory = GameResult::IsVictory(gameResult);
  // Shifts the comparison by the result: a victory is matched against Medium (1) and Hard (2), a
  // defeat against Easy (0) and Medium (1). A victory over Easy or a defeat by Hard gives None.
  // This relies on the numeric values of the difficulties.
  const int32_t v = victory ? 1 : 0;
  const auto d = static_cast<int32_t>(difficulty);
  if (d == v) return victory ? PaceChangerType::VictoryWithMediumOpponent : PaceChangerType::DefeatWithEasyOpponent;
  if (d == v + 1) return victory ? PaceChangerType::VictoryWithHardOpponent : PaceChangerType::DefeatWithMediumOpponent;
  return PaceChangerType::None;
}

float PvpCompetitionConfig::PaceChange(PaceChangerType kind) const {
  const float* change = PaceChangerMap.Find(kind);
  return change ? *change : 0.0f;
}

int32_t PvpCompetitionConfig::GetRewardAmount(CurrencyTypes currency, int32_t stars, Platform::RandomGenerator& random) const {
  const int32_t* capacity = RewardCapacity.Find(currency);
  return GetRewardAmount(currency, stars, capacity ? *capacity : 0, random);
}

int32_t PvpCompetitionConfig::GetRewardAmount(CurrencyTypes currency, int32_t stars, int32_t rewardCapacity,
                                              Platform::RandomGenerator& random) const {
  const PercentagesList* list = Rewards.Find(currency);
  if (!list || list->Percentage.empty()) return 0;
  // Stars count from 1 and indices from 0: 3 stars read entry 2, 0 stars read the first entry, and
  // a count beyond the list reads the last.
  const size_t index = static_cast<size_t>(std::clamp<int32_t>(stars - 1, 0, static_cast<int32_t>(list->Percentage.size()) - 1));
  const FloatPair range = list->Percentage[index];
  // A range draws a whole percent by its ceiling; a fixed value is truncated.
  const float percent = range.x != range.y ? std::ceil(random.Range(range.x, range.y)) : std::trunc(range.x);
  // A fixed 25 percent of a capacity of 50 is 12.5 and pays 12. In a range, a draw of 12.3 counts
  // as 13 percent.
  const float share = percent / 100.0f;
  const float amount = share * static_cast<float>(rewardCapacity);
  return RoundHalfEven(amount);
}

std::vector<RewardData> PvpCompetitionConfig::GetPointsStreakRewards(int32_t levelPrice, int32_t rewardedCards,
                                                                     Platform::RandomGenerator& random) const {
  std::vector<RewardData> list;
  const auto pool = static_cast<int32_t>(PointsStreakRewards.size());
  if (pool == 0 || TotalRewardedCards < 1) return list;
  const int32_t totalWeight = WeightsSum();
  const auto weighted = [&]() -> int32_t {
    // Against the weights' own sum every draw finds its entry.
    if (totalWeight < 1) return random.Range(0, pool);
    // With weights 5, 0 and 3 the draw is 0 to 7: 0 to 4 pick entry 0 and 5 to 7 pick entry 2.
    // Entry 1 never raises the running sum, so it is not picked.
    const int32_t r = random.Range(0, totalWeight);
    int32_t running = 0;
    for (int32_t i = 0; i < pool; ++i) {
      running += i < static_cast<int32_t>(PointsStreakRewardWeights.size()) ? std::max(PointsStreakRewardWeights[i], 0) : 0;
      if (running > r) return i;
    }
    return pool - 1;
  };
  int32_t budget = kChestRetries;
  // With five cards of which two are rewarded, positions 0 and 1 draw by weight, position 2 takes
  // the placeholder, and 3 and 4 draw evenly from the pool. The placeholder counts towards
  // TotalRewardedCards.
  while (static_cast<int32_t>(list.size()) < TotalRewardedCards) {
    const auto position = static_cast<int32_t>(list.size());
    if (position == rewardedCards) {
      list.push_back(RewardData{RewardTypes::none, 0, {}});
      continue;
    }
    const int32_t index = position < rewardedCards ? weighted() : random.Range(0, pool);
    const RewardData& entry = PointsStreakRewards[static_cast<size_t>(index)];
    const auto copies = std::count_if(list.begin(), list.end(), [&](const RewardData& r) { return SameReward(r, entry); });
    // A third equal card is refused until ten refusals in a row have used up the budget; the next
    // draw is then taken whatever it is.
    if (copies < 2 || budget < 1) {
      list.push_back(entry);
      budget = kChestRetries;
    } else {
      --budget;
    }
  }
  // Logged before the coins are scaled, so coin counts in this text are still percentages of the
  // level price.
  std::string text = "#:: rewards";
  for (const RewardData& r : list)
    text += " " + std::string(RewardTypeName(r.RewardType)) + " " + std::to_string(r.Count) + " " + r.Key + ";";
  Platform::Log::Debug(kPvpCompetitionConfigArea, text);
  // Has to wait until the list is full: the copy count compares cards with the unscaled pool, and
  // scaled coins would no longer match. A count of 30 at a level price of 250 becomes 75;
  // fractions are cut off.
  for (RewardData& r : list)
    if (r.RewardType == RewardTypes::coins) r.Count = ClampToInt32(static_cast<int64_t>(levelPrice) * r.Count / 100);
  return list;
}

OpponentDifficulty PvpCompetitionConfig::GetOpponentDifficulty(int32_t pointsStreak) const {
  if (OpponentDifficultyTypes.empty()) return OpponentDifficulty::Easy;
  const auto last = static_cast<int32_t>(OpponentDifficultyTypes.size()) - 1;
  return OpponentDifficultyTypes[static_cast<size_t>(std::clamp(pointsStreak, 0, last))];
}

// The pointer leads into TemplateOpponentData and holds only while that list is unchanged.
const FakeOpponentData* PvpCompetitionConfig::TemplateOf(OpponentDifficulty difficulty) const {
  if (TemplateOpponentData.empty()) return nullptr;
  return &TemplateOpponentData[IndexOf(difficulty, TemplateOpponentData.size())];
}

}  // namespace Tillbrook::Game
