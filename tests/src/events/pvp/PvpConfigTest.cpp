// The duels' configuration and its formulas: the opponent's delays from the pace, its rank and
// score, the kind of pace change, the reward of a number of stars with its rounding, the streak
// chest's cards with their retry budget, the rewards by place; the checks at load (the indexed
// entries, the computed total weight); the two bags; and the packaged configuration, tuned so that
// a new player's first duels are predicted wins about half the time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "PvpTestSupport.h"
#include "data/PvpCompetitionData.h"
#include "data/StoredJson.h"
#include "events/pvp/PvpBagManager.h"
#include "events/pvp/PvpCompetitionConfig.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {

using namespace PvpTesting;
using Kind = PvpCompetitionConfig::PaceChangerType;

TEST(PvpFormulas, TheOpponentsDelaysFollowThePaceAndTheDifficultysStep) {
  struct Case {
    OpponentDifficulty difficulty;
    float pace;
    bool withStep;
    FloatPair drop, take;
  };
  // drop = pace x 2 (+ step), take = pace / 4 (+ step); the delays are 0.5 and 1.5 times them.
  const Case cases[] = {
      {OpponentDifficulty::Easy, 1.5f, true, Pair(1.75f, 5.25f), Pair(0.4375f, 1.3125f)},  // step +0.5
      {OpponentDifficulty::Medium, 1.5f, true, Pair(1.5f, 4.5f), Pair(0.1875f, 0.5625f)},  // step 0
      {OpponentDifficulty::Hard, 1.5f, true, Pair(1.25f, 3.75f), Pair(0.0f, 0.0f)},        // -0.5 below 0
      {OpponentDifficulty::Hard, 1.5f, false, Pair(1.5f, 4.5f), Pair(0.1875f, 0.5625f)},   // the pace alone
      {OpponentDifficulty::Easy, 0.0f, false, Pair(0.0f, 0.0f), Pair(0.0f, 0.0f)},
  };
  const auto config = Rules();
  Platform::RandomGenerator random(3);
  for (const Case& c : cases) {
    FakeOpponentData o = Template(1, c.difficulty, 0);
    // The two setters differ in the generator: SetPaceForOpponent draws a step from the
    // difficulty's list, while SetSamePaceForOpponent takes no generator and applies the pace as
    // given. That is why the two Hard rows at the same pace expect different delays.
    if (c.withStep)
      config->SetPaceForOpponent(o, c.pace, random);
    else
      config->SetSamePaceForOpponent(o, c.pace);
    SCOPED_TRACE(static_cast<int>(c.difficulty));
    EXPECT_FLOAT_EQ(o.DropCardDelay.x, c.drop.x);
    EXPECT_FLOAT_EQ(o.DropCardDelay.y, c.drop.y);
    EXPECT_FLOAT_EQ(o.TakeCardDelay.x, c.take.x);
    EXPECT_FLOAT_EQ(o.TakeCardDelay.y, c.take.y);
  }
}

TEST(PvpFormulas, TheStepIsOneOfTheDifficultysOwn) {
  auto config = Rules();
  // Index 2 is the Hard entry, the third in the list. Three distinct steps replace the configured
  // ones, so a draw that kept returning one of them would show.
  config->OpponentPaceSteps[2].Steps = {-0.2f, 0.0f, 0.4f};
  Platform::RandomGenerator random(11);
  std::set<float> seen;
  for (int i = 0; i < 200; ++i) {
    FakeOpponentData o = Template(3, OpponentDifficulty::Hard, 0);
    config->SetPaceForOpponent(o, 1.0f, random);
    // Recovers the drawn step from the upper bound by undoing the formula at pace 1: the bound is
    // 1.5 x (2 + step), so a step of 0.4 gives 3.6, and 3.6 / 1.5 - 2 is 0.4 again.
    seen.insert(o.DropCardDelay.y / 1.5f - 2.0f);
  }
  // Equal steps go through the same float arithmetic and give identical values, so the set
  // collapses them to one entry per step. The comparison with the configured steps below still
  // needs a tolerance, because multiplying and dividing back rounds.
  ASSERT_EQ(seen.size(), 3u);
  for (float step : {-0.2f, 0.0f, 0.4f})
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](float s) { return std::abs(s - step) < 1e-5f; })) << step;
}

TEST(PvpFormulas, RankAndScoreStayInTheirBoundsAndMoveAsTheDifficultySays) {
  struct Case {
    OpponentDifficulty difficulty;
    int32_t baseRank, wins, maxRank;
  };
  // The rows at rank 4 of 8 with 20 wins have room both ways and show the shares. Hard at rank 8
  // with 0 wins and Easy at rank 1 with 3 wins start at the edges, where a step outwards has to be
  // held inside the bounds.
  const Case cases[] = {{OpponentDifficulty::Easy, 4, 20, 8}, {OpponentDifficulty::Medium, 4, 20, 8},
                        {OpponentDifficulty::Hard, 4, 20, 8}, {OpponentDifficulty::Hard, 8, 0, 8},
                        {OpponentDifficulty::Easy, 1, 3, 8},  {OpponentDifficulty::None, 4, 20, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE("difficulty " + std::to_string(static_cast<int>(c.difficulty)) + " rank " + std::to_string(c.baseRank));
    // Each case starts its own generator from the same seed, so its outcome does not depend on
    // which rows ran before it and a failure repeats exactly.
    Platform::RandomGenerator random(17);
    int up = 0, down = 0;
    for (int i = 0; i < 2000; ++i) {
      FakeOpponentData o = Template(1, c.difficulty, 0);
      PvpCompetitionConfig::SetRankAndScore(o, c.baseRank, c.wins, c.maxRank, random);
      ASSERT_GE(o.BotData.rank, 1);
      ASSERT_LE(o.BotData.rank, c.maxRank);
      ASSERT_GE(o.BotData.score, 0);
      // The score is judged as a distance from the player's wins, so the same ranges serve every
      // row whatever its win count.
      const int32_t delta = o.BotData.score - c.wins;
      if (c.difficulty == OpponentDifficulty::Medium) {
        // Mostly the same rank and a score 2 below to 1 above; else a rank step and 3 either way.
        if (o.BotData.rank == c.baseRank) {
          ASSERT_TRUE((delta >= -2 && delta <= 1) || std::abs(delta) == 3) << delta;
        } else {
          ASSERT_EQ(std::abs(delta), 3);
        }
        continue;
      }
      // Hard: a rank above and 5 to 14 more wins four times in five; Easy the other way round.
      const bool stronger = delta > 0;
      // The distance is checked only from 14 wins up, since the largest step down is 14: 20 - 14
      // leaves 6. With 3 wins a step of 5 down would be -2, is held at 0, and shows as a distance
      // of 3, outside the 5 to 14 range.
      if (c.wins >= 14) {
        ASSERT_TRUE(std::abs(delta) >= 5 && std::abs(delta) <= 14) << delta;
      }
      (stronger ? up : down) += 1;
    }
    // Medium has no four-in-five lean to measure, and with few wins the lower bound distorts the
    // distances, so the shares are compared only for the other rows.
    if (c.difficulty == OpponentDifficulty::Medium || c.wins < 14) continue;
    const double upShare = up / 2000.0;
    // None falls into the other branch and is expected to behave as Easy does. With 2000 draws the
    // standard deviation of the share is about 0.009, so 0.04 leaves more than four deviations
    // either way.
    if (c.difficulty == OpponentDifficulty::Hard)
      EXPECT_NEAR(upShare, 0.8, 0.04);
    else
      EXPECT_NEAR(upShare, 0.2, 0.04);
  }
}

TEST(PvpFormulas, TheKindOfPaceChangeByResultAndDifficulty) {
  struct Case {
    GameResultTypes result;
    OpponentDifficulty difficulty;
    Kind kind;
  };
  // A result with a booster counts like the same result without one, and NONE counts as a defeat.
  // Beating an Easy opponent or losing to a Hard one changes nothing, and neither does a win over
  // a difficulty of None.
  const Case cases[] = {
      {GameResultTypes::VICTORY, OpponentDifficulty::Easy, Kind::None},
      {GameResultTypes::VICTORY, OpponentDifficulty::Medium, Kind::VictoryWithMediumOpponent},
      {GameResultTypes::VICTORY_WITH_BOOSTER, OpponentDifficulty::Medium, Kind::VictoryWithMediumOpponent},
      {GameResultTypes::VICTORY, OpponentDifficulty::Hard, Kind::VictoryWithHardOpponent},
      {GameResultTypes::DEFEAT, OpponentDifficulty::Easy, Kind::DefeatWithEasyOpponent},
      {GameResultTypes::DEFEAT_WITH_BOOSTER, OpponentDifficulty::Easy, Kind::DefeatWithEasyOpponent},
      {GameResultTypes::DEFEAT, OpponentDifficulty::Medium, Kind::DefeatWithMediumOpponent},
      {GameResultTypes::DEFEAT, OpponentDifficulty::Hard, Kind::None},
      {GameResultTypes::NONE, OpponentDifficulty::Easy, Kind::DefeatWithEasyOpponent},
      {GameResultTypes::VICTORY, OpponentDifficulty::None, Kind::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PvpCompetitionConfig::GetPaceChangerType(c.result, c.difficulty), c.kind)
        << static_cast<int>(c.result) << " against " << static_cast<int>(c.difficulty);
}

TEST(PvpFormulas, AFixedRewardShareIsTruncatedAndTheAmountRoundsHalvesToEven) {
  struct Case {
    float percent;
    int32_t capacity;
    int32_t amount;
  };
  // The capacity is a base, not a ceiling: 150 percent of 80 pays 120. A zero share or a zero
  // capacity pays nothing.
  const Case cases[] = {
      {37.9f, 100, 37},  // a fixed share is truncated
      {50, 5, 2},        // 2.5 -> 2
      {50, 7, 4},        // 3.5 -> 4
      {25, 2, 0},        // 0.5 -> 0
      {25, 6, 2},        // 1.5 -> 2
      {10, 25, 2},       // 0.1 x 25 is 2.5 in single precision -> 2
      {150, 80, 120},   {0, 500, 0}, {100, 0, 0},
  };
  auto config = Rules();
  Platform::RandomGenerator random(1);
  for (const Case& c : cases) {
    PercentagesList list;
    // Both ends of the range are equal, which is what makes the share a fixed one. It then takes
    // the truncating path: 37.9 becomes 37, where the ceiling used for a real range would give 38.
    list.Percentage = {Pair(c.percent, c.percent)};
    config->Rewards.Set(CurrencyTypes::Coin, list);
    EXPECT_EQ(config->GetRewardAmount(CurrencyTypes::Coin, 1, c.capacity, random), c.amount)
        << c.percent << "% of " << c.capacity;
  }
}

TEST(PvpFormulas, ARewardRangeDrawsAWholePercentByItsCeiling) {
  auto config = Rules();
  PercentagesList list;
  // The first range serves one star and the second two stars. The second has fractional ends to
  // show that the ceiling can leave the range: a draw of 11.2 becomes 12, above the configured
  // 11.5.
  list.Percentage = {Pair(10, 20), Pair(10.5f, 11.5f)};
  config->Rewards.Set(CurrencyTypes::Coin, list);
  Platform::RandomGenerator random(5);
  std::set<int32_t> whole, half;
  for (int i = 0; i < 3000; ++i) {
    // With a capacity of 100 the amount equals the whole percent that was drawn, so the set holds
    // the percents themselves.
    whole.insert(config->GetRewardAmount(CurrencyTypes::Coin, 1, 100, random));
    half.insert(config->GetRewardAmount(CurrencyTypes::Coin, 2, 100, random));
  }
  // 10 itself only for a draw of exactly 10.0.
  EXPECT_GE(*whole.begin(), 10);
  // The top percent must turn up: any draw above 19 is taken up to 20, about a tenth of the range,
  // so 3000 draws reach it.
  EXPECT_EQ(*whole.rbegin(), 20);
  EXPECT_GE(whole.size(), 10u) << "every whole percent above 10 up to 20";
  EXPECT_EQ(half, (std::set<int32_t>{11, 12})) << "a draw of 10.5 to 11.5 is taken up to 11 or 12";
}

TEST(PvpFormulas, StarsBeyondTheRangesTakeTheNearestAndAMissingCurrencyPaysNothing) {
  const auto config = Rules();
  Platform::RandomGenerator random(1);
  // The first range is 10 percent and the fifth 100 percent, so 200 pays 20 and 200. Stars of 9
  // are held to the fifth range and stars of 0 to the first, which keeps the lookup inside the
  // list.
  EXPECT_EQ(config->GetRewardAmount(CurrencyTypes::Coin, 1, 200, random), 20);
  EXPECT_EQ(config->GetRewardAmount(CurrencyTypes::Coin, 5, 200, random), 200);
  EXPECT_EQ(config->GetRewardAmount(CurrencyTypes::Coin, 9, 200, random), 200);
  EXPECT_EQ(config->GetRewardAmount(CurrencyTypes::Coin, 0, 200, random), 20);
  EXPECT_EQ(config->GetRewardAmount(CurrencyTypes::Gem, 3, 200, random), 0);
  auto gems = Rules();
  PercentagesList list;
  list.Percentage = {Pair(50, 50)};
  gems->Rewards.Set(CurrencyTypes::Gem, list);
  gems->RewardCapacity.Set(CurrencyTypes::Gem, 30);
  // This overload takes no capacity from the caller and reads RewardCapacity instead: 50 percent
  // of 30 is 15. A currency with ranges therefore also needs a capacity entry, which Problems()
  // checks.
  EXPECT_EQ(gems->GetRewardAmount(CurrencyTypes::Gem, 1, random), 15) << "the configured capacity";
}

TEST(PvpFormulas, TheChestsCardsHoldThePlaceholderAtTheBoundaryAndScaleTheirCoins) {
  auto config = Rules();
  config->TotalRewardedCards = 6;
  config->PointsStreakRewards = {RewardData{RewardTypes::coins, 150, ""}, RewardData{RewardTypes::freeUndo, 1, ""},
                                 RewardData{RewardTypes::freeWildCard, 1, ""}};
  config->PointsStreakRewardWeights = {1, 1, 1};
  // The values put the boundary at the first card, in the middle, at the last card and past the
  // end. With 6 of 6 rewarded no index equals the boundary, so the chest has no placeholder at
  // all.
  for (int32_t rewarded : {0, 2, 5, 6}) {
    SCOPED_TRACE("rewarded " + std::to_string(rewarded));
    Platform::RandomGenerator random(static_cast<uint32_t>(rewarded) + 1);
    const auto chest = config->GetPointsStreakRewards(80, rewarded, random);
    ASSERT_EQ(chest.size(), 6u);
    for (int32_t i = 0; i < 6; ++i) {
      const RewardData& r = chest[static_cast<size_t>(i)];
      if (i == rewarded) {
        EXPECT_EQ(r.RewardType, RewardTypes::none);
        EXPECT_EQ(r.Count, 0);
        continue;
      }
      ASSERT_NE(r.RewardType, RewardTypes::none) << i;
      // A pool entry of 150 coins at a level price of 80.
      if (r.RewardType == RewardTypes::coins) {
        // The pool's coin count is a percentage of the level price: 80 x 150 / 100 = 120.
        EXPECT_EQ(r.Count, 120);
      }
    }
  }
  Platform::RandomGenerator random(9);
  config->PointsStreakRewards = {RewardData{RewardTypes::coins, 33, ""}};
  config->PointsStreakRewardWeights = {1};
  config->TotalRewardedCards = 1;
  // 10 x 33 / 100 is 3.3 and the fraction is dropped. One card of which one is rewarded leaves no
  // placeholder, so the front entry is the coin reward itself.
  EXPECT_EQ(config->GetPointsStreakRewards(10, 1, random).front().Count, 3) << "10 x 33 / 100 in whole numbers";
}

TEST(PvpFormulas, WeightedCardsNeverDrawAnEntryWithoutWeightWhileTheOthersDraw) {
  auto config = Rules();
  config->TotalRewardedCards = 8;
  config->PointsStreakRewards = {RewardData{RewardTypes::coins, 100, ""}, RewardData{RewardTypes::freeUndo, 1, ""},
                                 RewardData{RewardTypes::freeLevels, 1, ""}, RewardData{RewardTypes::freeWildCard, 1, ""},
                                 RewardData{RewardTypes::freeExtraCards, 1, ""}};
  // The weights match the pool by position, so the 0 belongs to freeLevels.
  config->PointsStreakRewardWeights = {3, 2, 0, 1, 1};
  int zeroAfter = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    Platform::RandomGenerator random(seed);
    // A boundary of 3 splits the eight cards: 0 to 2 are drawn by weight, 3 is the placeholder,
    // and 4 to 7 are drawn with equal chances. The two loops below check the two sides separately
    // and step over the placeholder.
    const auto chest = config->GetPointsStreakRewards(100, 3, random);
    for (size_t i = 0; i < 3; ++i) ASSERT_NE(chest[i].RewardType, RewardTypes::freeLevels) << "seed " << seed;
    for (size_t i = 4; i < chest.size(); ++i) zeroAfter += chest[i].RewardType == RewardTypes::freeLevels ? 1 : 0;
  }
  // The zero weight must not leak into the uniform draws. With four such cards in each of 300
  // chests, freeLevels is one entry of five and is certain enough to appear.
  EXPECT_GT(zeroAfter, 0) << "the cards after the boundary draw every entry alike";
}

TEST(PvpFormulas, AChestHoldsAtMostTwoCopiesUnlessTenDrawsInARowWereRejected) {
  auto config = Rules();
  config->TotalRewardedCards = 6;
  config->PointsStreakRewards.clear();
  // The six counts differ, and at a level price of 100 the scaling leaves them as they are. The
  // count therefore identifies the pool entry, and the map below can use it as a key for counting
  // copies.
  for (int32_t n = 1; n <= 6; ++n) config->PointsStreakRewards.push_back(RewardData{RewardTypes::coins, 10 * n, ""});
  config->PointsStreakRewardWeights.assign(6, 1);
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    Platform::RandomGenerator random(seed);
    const auto chest = config->GetPointsStreakRewards(100, 6, random);
    std::map<int32_t, int> copies;
    for (const auto& r : chest) ++copies[r.Count];
    // A third copy would need ten rejections in a row. Five cards can fill at most two of the six
    // entries, so one draw is rejected with a chance of at most 1 in 3, and ten in a row with
    // about 1 in 59,000. The fixed seeds keep the outcome the same on every run.
    for (const auto& [count, n] : copies) ASSERT_LE(n, 2) << "seed " << seed;
  }
  // One entry and four cards: two copies go in at once; each further one after ten rejected draws,
  // the budget then starting again at ten. Every draw is one number of the generator.
  config->PointsStreakRewards = {RewardData{RewardTypes::freeUndo, 1, ""}};
  config->PointsStreakRewardWeights = {1};
  config->TotalRewardedCards = 4;
  // Two generators with the same seed give the same sequence. The second is stepped by the
  // expected number of draws, so equal next numbers show that the chest took exactly that many.
  Platform::RandomGenerator random(4), reference(4);
  const auto chest = config->GetPointsStreakRewards(100, 4, random);
  EXPECT_EQ(chest.size(), 4u);
  // The first two copies cost 2 draws, and the third and fourth cost 10 rejected plus 1 taken
  // each: 24 in all. Any change in how often the chest asks for a number breaks this match, even
  // when the cards stay the same.
  for (int i = 0; i < 2 + 11 + 11; ++i) reference.NextUInt();
  EXPECT_EQ(random.NextUInt(), reference.NextUInt()) << "2 draws, then 10 rejected and 1 taken, twice";
}

TEST(PvpFormulas, RewardsByPlaceAndTheChestPictureOfAPlace) {
  const auto config = Rules();
  struct Case {
    int32_t place, coins, box;
  };
  // Packs for places 1, 2, 3 and 30: any other place takes the last pack.
  const Case cases[] = {{1, 1000, 1}, {2, 500, 2}, {3, 333, 3}, {4, 33, 4}, {10, 33, 4}, {11, 33, 0}, {30, 33, 0}, {0, 33, 0}};
  // The coins and the picture follow different rules. Places 4 and 11 pay the same 33 coins from
  // the last pack, but places 4 to 10 share picture 4, while 0 and places from 11 on have picture
  // 0.
  for (const Case& c : cases) {
    const auto rewards = config->RewardConfig.GetRewardsByPlace(c.place);
    ASSERT_EQ(rewards.size(), 1u) << c.place;
    EXPECT_EQ(rewards.front().Count, c.coins) << c.place;
    EXPECT_EQ(PvpRewardConfig::BoxByPlace(c.place), c.box) << c.place;
  }
  EXPECT_TRUE(PvpRewardConfig{}.GetRewardsByPlace(1).empty()) << "no packs, no rewards";
}

TEST(PvpFormulas, TheDifficultyOfAStreakAndTheTemplatesStayWithinTheirLists) {
  const auto config = Rules();
  EXPECT_EQ(config->GetOpponentDifficulty(0), OpponentDifficulty::Easy);
  EXPECT_EQ(config->GetOpponentDifficulty(2), OpponentDifficulty::Hard);
  EXPECT_EQ(config->GetOpponentDifficulty(7), OpponentDifficulty::Hard) << "a streak past the list takes its last";
  // None has no template of its own and falls back to the first, so a caller gets a usable
  // template even before a difficulty has been chosen.
  EXPECT_EQ(config->TemplateOf(OpponentDifficulty::None)->Id, 1);
  EXPECT_EQ(config->TemplateOf(OpponentDifficulty::Hard)->Id, 3);
  // The clone starts with its score and its wild card counter at zero, while its limits and its
  // name come from the template. A duel can then count on the clone without touching the shared
  // configuration.
  const FakeOpponentData clone = config->TemplateOf(OpponentDifficulty::Hard)->Clone();
  EXPECT_EQ(clone.Score, 0);
  EXPECT_EQ(clone.UsedWCTimes, 0);
  EXPECT_EQ(clone.MaxUseAddCardsTimes, 3);
  EXPECT_EQ(clone.BotData.name, "Template 3");
}

// --- the checks at load ---

TEST(PvpConfigCheck, TheTotalWeightIsTheSumOfTheWeightsWhateverWasConfigured) {
  // The value 7 happens to equal the right sum; the others are too low or too high. All must end
  // at 3 + 4 = 7, so the stored total has no influence on the draws.
  for (int32_t configured : {0, 2, 7, 1000}) {
    auto config = Rules();
    config->PointsStreakRewardWeights = {3, 4};
    config->TotalWeight = configured;
    // The configuration goes through its JSON text into a new object because the total is computed
    // on loading; setting the field on an existing object would not show that.
    const std::string text = config->ToJsonText();
    PvpCompetitionConfig loaded;
    ASSERT_TRUE(loaded.LoadFromJson(Corvanta::Core::ResourceManagement::Json::parse(text)));
    EXPECT_EQ(loaded.TotalWeight, 7) << "configured " << configured;
  }
}

TEST(PvpConfigCheck, AConfigurationMissingAnIndexedEntryNamesItAndIsNotUsable) {
  struct Case {
    const char* what;
    std::function<void(PvpCompetitionConfig&)> spoil;
  };
  // Each row breaks one rule, and its text must appear in a reported problem.
  // OpponentDifficultyTypes has two rows because it can fail in two ways: too short for the streak
  // target, or holding None as an entry.
  const Case cases[] = {
      {"TemplateOpponentData", [](PvpCompetitionConfig& c) { c.TemplateOpponentData.pop_back(); }},
      {"OpponentPaceSteps", [](PvpCompetitionConfig& c) { c.OpponentPaceSteps[1].Steps.clear(); }},
      {"OpponentDifficultyTypes", [](PvpCompetitionConfig& c) { c.PointsStreakTarget = 4; }},
      {"OpponentDifficultyTypes", [](PvpCompetitionConfig& c) { c.OpponentDifficultyTypes[0] = OpponentDifficulty::None; }},
      {"Rewards", [](PvpCompetitionConfig& c) { c.Rewards.At(CurrencyTypes::Coin).Percentage.pop_back(); }},
      {"Rewards has no coins", [](PvpCompetitionConfig& c) { c.Rewards = {}; }},
      {"RewardCapacity",
       [](PvpCompetitionConfig& c) {
         // The gems get a full set of five ranges, so the ranges themselves raise no complaint and
         // what remains wrong is the absent capacity.
         PercentagesList gems;
         gems.Percentage.assign(5, Pair(1, 2));
         c.Rewards.Set(CurrencyTypes::Gem, gems);
       }},
      {"PointsStreakRewardWeights", [](PvpCompetitionConfig& c) { c.PointsStreakRewardWeights = {1}; }},
      {"a weight above 0",
       [](PvpCompetitionConfig& c) {
         // Both weights are present here, so the length is right and the problem is that their sum
         // is 0, which would leave the weighted draw nothing to pick.
         c.PointsStreakRewardWeights = {0, 0};
       }},
      {"RewardedCardsBag", [](PvpCompetitionConfig& c) { c.RewardedCardsBag = {5}; }},
      {"DropCardPaceCoef", [](PvpCompetitionConfig& c) { c.TakeCardPaceCoef = 0; }},
      {"CoefSlowDownOpponent", [](PvpCompetitionConfig& c) { c.CoefSlowDownOpponent = 0; }},
      {"CoefSpeedUpOpponent", [](PvpCompetitionConfig& c) { c.CoefSpeedUpOpponent = -1; }},
      {"CoefSpeedUpTutorialOpponent", [](PvpCompetitionConfig& c) { c.CoefSpeedUpTutorialOpponent = 0; }},
      {"GameBalancerBags", [](PvpCompetitionConfig& c) { c.GameBalancerBags.clear(); }},
      {"TutorialRegularOpponentData", [](PvpCompetitionConfig& c) { c.TutorialRegularOpponentData.reset(); }},
  };
  // The rules without any change must report nothing; otherwise a problem found below could not be
  // put down to the change made in its row.
  EXPECT_TRUE(Rules()->Problems().empty());
  for (const Case& c : cases) {
    // The rules are built anew for each row, so one row's change cannot carry over into the next.
    auto config = Rules();
    c.spoil(*config);
    const auto problems = config->Problems();
    // This has to stop the test rather than merely record a failure: the message of the next check
    // reads problems.front(), which is undefined on an empty list.
    ASSERT_FALSE(problems.empty()) << c.what;
    // One change may raise several problems, and their order is not part of the check, so it is
    // enough that one of them names the entry.
    EXPECT_TRUE(
        std::any_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.find(c.what) != std::string::npos; }))
        << c.what << ": " << problems.front();
  }
}

TEST(PvpConfigCheck, TheDuelsRefuseAnUnusableConfigurationAndStayClosed) {
  World w;
  // The templates are removed before Start(), where the configuration is checked, so the refusal
  // happens there.
  w.config->TemplateOpponentData.clear();
  w.PastTutorial();
  // The capture must exist before Start(), or the refusal would be logged before anything listens.
  Platform::LogCapture log;
  const auto m = w.Start();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(log.Contains("PvpCompetitionConfig refused"));
  EXPECT_FALSE(m->Model().isActive) << "the calendar's run is not started";
  m->PrepareOpponentData();  // the formulas stay within their lists all the same
  ASSERT_TRUE(m->LastActiveOpponentData());
}

// --- the bags ---

TEST(PvpBags, TheTutorialTakesTheListsFirstEntryEveryTimeAndTheRealDuelsItsRest) {
  World w;
  PvpCompetitionData record;
  bool tutorial = true;
  Platform::RandomGenerator random(2);
  // The bag reaches the record, the configuration and the tutorial flag through callbacks.
  // Changing the local flag further down therefore takes effect at the next pop, without building
  // a new bag.
  PvpBagManager bag([&] { return &record; }, [&] { return std::shared_ptr<const PvpCompetitionConfig>(w.config); },
                    [&] { return tutorial; }, &random);
  EXPECT_EQ(bag.PopGameBalancerFromBag(), GameBalancers::VictoryWith4OrMoreCards);
  // The second pop returns the same value as the first: during the tutorial the entry is read but
  // not used up, so a repeated tutorial duel keeps its prediction.
  EXPECT_EQ(bag.PopGameBalancerFromBag(), GameBalancers::VictoryWith4OrMoreCards);
  tutorial = false;
  EXPECT_EQ(bag.PopGameBalancerFromBag(), GameBalancers::DefeatWith1Or2Cards) << "the rest of the list, in order";
  EXPECT_EQ(bag.PopGameBalancerFromBag(), GameBalancers::DefeatWith30PercentOfCards);
  // Then the first box: two narrow wins and a half-field defeat, rebuilt only once all three went.
  std::multiset<GameBalancers> first, second;
  for (int i = 0; i < 3; ++i) first.insert(bag.PopGameBalancerFromBag());
  // The bag stays empty after its last entry is taken and is filled at the next pop, not at this
  // one. The boxes are compared as multisets because their order is shuffled.
  EXPECT_TRUE(record.GameBalanceBag.empty());
  for (int i = 0; i < 3; ++i) second.insert(bag.PopGameBalancerFromBag());
  const std::multiset<GameBalancers> box{GameBalancers::VictoryWith1Or2Cards, GameBalancers::VictoryWith1Or2Cards,
                                         GameBalancers::DefeatWith50PercentOfCards};
  EXPECT_EQ(first, box);
  EXPECT_EQ(second, box);
}

TEST(PvpBags, TheBoxIsShuffledUniformly) {
  World w;
  w.config->GameBalancerBags = {GameBalancersBox{
      {GameBalancers::VictoryWith0Cards, 1}, {GameBalancers::DefeatWith1Card, 1}, {GameBalancers::DefeatWith1Or2Cards, 1}}};
  PvpCompetitionData record;
  Platform::RandomGenerator random(8);
  PvpBagManager bag([&] { return &record; }, [&] { return std::shared_ptr<const PvpCompetitionConfig>(w.config); },
                    [] { return false; }, &random);
  std::map<GameBalancers, int> firsts;
  for (int i = 0; i < 3000; ++i) {
    // Emptying the record's bag forces a new fill and shuffle on each round, so the pop returns
    // the first entry of a fresh shuffle rather than the remainder of an old one.
    record.GameBalanceBag.clear();
    ++firsts[bag.PopGameBalancerFromBag()];
  }
  ASSERT_EQ(firsts.size(), 3u);
  // Each of the three entries should come first about 1000 times in 3000. The standard deviation
  // is about 26, so 90 allows some three and a half deviations.
  for (const auto& [b, n] : firsts) EXPECT_NEAR(n, 1000, 90) << static_cast<int>(b);
}

TEST(PvpBags, TheFirstChestOpensTheFirstCountAndLaterChestsTakeTheBagsLastEntry) {
  World w;
  w.config->RewardedCardsBag = {1, 2, 3};
  w.config->FirstPointsStreakRewardedCardCount = 2;
  PvpCompetitionData record;
  Platform::RandomGenerator random(6);
  PvpBagManager bag([&] { return &record; }, [&] { return std::shared_ptr<const PvpCompetitionConfig>(w.config); },
                    [] { return false; }, &random);
  EXPECT_EQ(bag.PopRewardedCardsFromBag(), 2);
  EXPECT_EQ(std::multiset<int32_t>(record.RewardedCardsBag.begin(), record.RewardedCardsBag.end()),
            (std::multiset<int32_t>{1, 3}))
      << "the first chest took its count out of the bag";
  // The claimed counter decides which path is taken: at 0 the configured first count is given,
  // above 0 the bag's own entries are.
  record.ClaimedPointsStreakRewardCounter = 1;
  // The last entry is read before the pop, because the pop removes it.
  const int32_t last = record.RewardedCardsBag.back();
  EXPECT_EQ(bag.PopRewardedCardsFromBag(), last);
  // The bag goes from three entries to two with the first chest, to one here and to none with the
  // next pop. The pop after that refills it with three and takes one, leaving two.
  EXPECT_EQ(record.RewardedCardsBag.size(), 1u);
  bag.PopRewardedCardsFromBag();
  EXPECT_TRUE(record.RewardedCardsBag.empty());
  const int32_t refilled = bag.PopRewardedCardsFromBag();
  EXPECT_TRUE(refilled >= 1 && refilled <= 3);
  EXPECT_EQ(record.RewardedCardsBag.size(), 2u) << "an empty bag is refilled from the configuration";
  // A first count the bag does not hold is still what the first chest opens.
  PvpCompetitionData fresh;
  w.config->FirstPointsStreakRewardedCardCount = 4;
  PvpBagManager other([&] { return &fresh; }, [&] { return std::shared_ptr<const PvpCompetitionConfig>(w.config); },
                      [] { return false; }, &random);
  // The bag is filled with 1, 2 and 3, and since 4 is not among them nothing is removed: the chest
  // opens 4 cards and all three entries stay for later chests.
  EXPECT_EQ(other.PopRewardedCardsFromBag(), 4);
  EXPECT_EQ(fresh.RewardedCardsBag.size(), 3u);
}

// --- the packaged configuration ---

std::filesystem::path PackagedConfig() {
  return std::filesystem::path(TB_SOURCE_DIR) / "assets/bundles/pvp_competition/GameConfigs/PvpCompetitionConfig.json";
}

TEST(PvpPackagedConfig, ItLoadsCleanIsUsableAndANewPlayersFirstDuelsArePredictedWinsAboutHalfTheTime) {
  std::ifstream in(PackagedConfig());
  ASSERT_TRUE(in) << PackagedConfig();
  const auto json = Corvanta::Core::ResourceManagement::Json::parse(in);
  PvpCompetitionConfig config;
  // The capture stands before the load, so that a warning about an unknown or unreadable entry in
  // the packaged file would be counted.
  Platform::LogCapture log;
  ASSERT_TRUE(config.LoadFromJson(json));
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0u);
  const auto problems = config.Problems();
  EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
  EXPECT_EQ(config.TotalWeight, config.WeightsSum());
  // A new player's duels after the tutorial duel: the rest of the tutorial list, then the box.
  PvpCompetitionData record;
  bool tutorial = true;
  Platform::RandomGenerator random(12);
  // The configuration lives on the stack, so the shared pointer gets a deleter that does nothing;
  // the default one would try to delete a local object. The configuration must outlive the bag,
  // which holds here because it is declared first and so destroyed last.
  PvpBagManager bag([&] { return &record; }, [&] { return std::shared_ptr<const PvpCompetitionConfig>(&config, [](auto*) {}); },
                    [&] { return tutorial; }, &random);
  EXPECT_TRUE(GameResult::IsPositivePrediction(bag.PopGameBalancerFromBag())) << "the tutorial duel is won";
  tutorial = false;
  int wins = 0;
  const int duels = 20;
  // The pops must follow the tutorial one, since they continue with the rest of the tutorial list
  // before reaching the box. 8 to 12 wins in 20 is 40 to 60 percent.
  for (int i = 0; i < duels; ++i) wins += GameResult::IsPositivePrediction(bag.PopGameBalancerFromBag()) ? 1 : 0;
  EXPECT_GE(wins, 8);
  EXPECT_LE(wins, 12);
  // A player who never lost meets the easy template; it misses more turns than the others.
  ASSERT_GE(config.TemplateOpponentData.size(), 3u);
  EXPECT_GT(config.TemplateOpponentData[0].MissingTurnChance, config.TemplateOpponentData[1].MissingTurnChance);
  EXPECT_GT(config.TemplateOpponentData[1].MissingTurnChance, config.TemplateOpponentData[2].MissingTurnChance);
}

// What a won duel pays of each event's own currency by its stars, as the game ships it: the dice
// tickets, the slot currency and the drops by their configured capacities, the gems by the bag of
// the gem hunt's multiplier level (5 at the first level, 17 at the fourth); the same amount at every
// draw.
TEST(PvpPackagedConfig, EachEventCurrencyPaysItsAmountByTheStars) {
  std::ifstream in(PackagedConfig());
  ASSERT_TRUE(in) << PackagedConfig();
  PvpCompetitionConfig config;
  ASSERT_TRUE(config.LoadFromJson(Corvanta::Core::ResourceManagement::Json::parse(in)));
  struct Case {
    CurrencyTypes currency;
    std::optional<int32_t> capacity;  // the event's own; none: the configuration's
    int32_t byStars[5];
  };
  // The three-star amount is the whole capacity, and the other stars pay 0.5, 0.75, 1.3 and 1.6
  // times it. For 17 gems that is 8.5 -> 8, 12.75 -> 13, 17, 22.1 -> 22 and 27.2 -> 27.
  const Case cases[] = {
      {CurrencyTypes::Ticket, std::nullopt, {15, 22, 30, 39, 48}},  // 22.5 -> 22
      {CurrencyTypes::Bucks, std::nullopt, {20, 30, 40, 52, 64}},
      {CurrencyTypes::Drops, std::nullopt, {30, 45, 60, 78, 96}},
      {CurrencyTypes::Gem, 5, {2, 4, 5, 6, 8}},  // 2.5 -> 2, 3.75 -> 4, 6.5 -> 6
      {CurrencyTypes::Gem, 17, {8, 13, 17, 22, 27}},
  };
  Platform::RandomGenerator random(7);
  for (const Case& c : cases)
    for (int32_t stars = 1; stars <= 5; ++stars)
      for (int draw = 0; draw < 3; ++draw) {
        // An event that brings its own capacity uses the overload that takes it; without one the
        // configuration's capacity for that currency applies.
        const int32_t amount = c.capacity ? config.GetRewardAmount(c.currency, stars, *c.capacity, random)
                                          : config.GetRewardAmount(c.currency, stars, random);
        EXPECT_EQ(amount, c.byStars[stars - 1]) << "currency " << static_cast<int>(c.currency) << ", " << stars << " stars";
      }
}

}  // namespace
}  // namespace Tillbrook::Game

namespace Tillbrook::Game {
namespace {

// --- the record ---

TEST(PvpRecord, ItIsStoredUnderTheKeysOfTheDuelRecordInTheirOrder) {
  PvpCompetitionData record;
  std::vector<std::string> keys;
  const Json fresh = StoredJson::Encode(record);
  // Iterating gives the keys in the order in which they were written, so comparing the whole list
  // also fails when a field is moved, not just when one is added, dropped or renamed.
  for (const auto& [key, value] : fresh.items()) keys.push_back(key);
  const std::vector<std::string> expected{"Id",
                                          "version",
                                          "model",
                                          "lastSeenDialogTimestamp",
                                          "adminEventEndTimestamp",
                                          "tutorialEventEndTimestamp",
                                          "tutorialEventPassed",
                                          "currentCollectedCurrency",
                                          "eventCount",
                                          "prolongedEventEndTimestamp",
                                          "DefeatTime",
                                          "PendingGameResultTime",
                                          "PendingGameResult",
                                          "LastOpponentDifficulty",
                                          "PlayerPace",
                                          "HasAnyPvpDefeat",
                                          "PlayedLevelsCount",
                                          "CompletedLevelsCount",
                                          "LastPlayedLevelIndex",
                                          "Points",
                                          "PendingPoints",
                                          "PendingSaveStreakDecision",
                                          "pendingLeaderboardRewards",
                                          "PendingPointsStreakRewards",
                                          "AlreadyPickedPointsStreakRewards",
                                          "RewardedCardsBag",
                                          "PickedPointsStreakRewardCounter",
                                          "RewardedCardsCount",
                                          "ClaimedPointsStreakRewardCounter",
                                          "GameBalanceBag",
                                          "OpponentsBag",
                                          "PointsStreak",
                                          "previousLbData",
                                          "leaderboardPlace"};
  EXPECT_EQ(keys, expected) << "a new record has no board yet";
  // The board's parts are filled in here because they are left out of the stored record while
  // unset. Only after that can their keys be expected below.
  record.BotsList().push_back(TournamentPlayerData{});
  record.tournamentPlayerData = TournamentPlayerData{};
  record.CurrentTimePointsMap().push_back(TimePointsPair{0.5f, 1});
  record.LastShownLBPoints() = 4;
  record.TournamentIndex() = 2;
  const Json stored = StoredJson::Encode(record);
  for (const char* key : {"botsList", "tournamentPlayerData", "currentTimePointsMap"}) EXPECT_TRUE(stored.contains(key)) << key;
  for (const char* key : {"lastShownLBPoints", "LastShownLBPoints", "TournamentIndex", "tournamentIndex"})
    EXPECT_FALSE(stored.contains(key)) << key << " is held in memory only";
}

TEST(PvpRecord, StoredValuesOutsideWhatPlayProducesAreClampedOrRefused) {
  // Starting from a valid stored record means the four values changed below are the ones that can
  // damage the report.
  Json stored = StoredJson::Encode(PvpCompetitionData{});
  stored["Points"] = -5;
  // 2,100,000,000 still fits a 32-bit signed integer, so the result of 2,000,000,000 comes from
  // the field's own limit and not from an overflow.
  stored["PointsStreak"] = 2'100'000'000;
  stored["LastOpponentDifficulty"] = 7;
  stored["DefeatTime"] = -1;
  PvpCompetitionData record;
  JsonReadReport report;
  StoredJson::Decode(stored, record, report);
  // Numbers out of range are moved to the nearest limit: -5 points and a defeat time of -1 both
  // become 0. A difficulty of 7 is treated differently, since no nearest difficulty would have a
  // meaning, and the field keeps its default.
  EXPECT_EQ(record.Points, 0);
  EXPECT_EQ(record.PointsStreak, 2'000'000'000);
  EXPECT_EQ(record.LastOpponentDifficulty, 0) << "a value that is no difficulty keeps the default";
  EXPECT_EQ(record.DefeatTime, 0);
  EXPECT_FALSE(report.Clean()) << "the record counts as damaged, its text kept aside";
}

}  // namespace
}  // namespace Tillbrook::Game
