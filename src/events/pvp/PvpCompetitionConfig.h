#pragma once
// The duels' configuration ("PvpCompetitionConfig", asset type "GameConfigs", in the
// "pvp_competition" bundle) with the small formulas that turn its tuning into a concrete duel: the
// opponent's delays from the player's pace, the opponent's rank and score, the kind of pace change
// after a result, the reward of a number of stars, the opponent's difficulty for the win streak and
// the cards of a streak chest. The values are content; the defaults are those of an empty asset.
//
// The formulas draw from the generator they are given (the game's global one unless a caller says
// otherwise): integer draws exclude their upper bound, real draws include both ends. Their
// arithmetic is single precision, each step rounded to a float, and a whole number is taken with
// halves to the even neighbour where the rule rounds.
//
// The configuration is checked when it loads. The entries the formulas index must be there (an
// opponent template and a list of pace steps for every difficulty, a difficulty for every streak
// below the chest's target, a reward range for every star count of coins, a weight for every pool
// entry of the chest with one above 0, coefficients above 0): Problems() names each one missing,
// and the duel event refuses a configuration that has any and stays closed. The chest's total weight
// is the sum of its weights, computed at load (a configured total is not trusted). The formulas
// still hold their indices within the lists they read, so no value makes them read outside.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/DataItem.h"
#include "data/EventRecords.h"
#include "data/GameBalancers.h"
#include "data/GameResult.h"
#include "data/SerializableDictionary.h"
#include "economy/Currency.h"
#include "economy/rewards/RewardPack.h"
#include "game/balance/strategies/RibbonStrategyConfig.h"
#include "liveops/kits/leaderboards/BotsProfile.h"
#include "liveops/kits/leaderboards/TimeLeaderboard.h"
#include "resources/BaseConfigAsset.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

// Two reals: a lower bound `x` and an upper bound `y` (the configuration's pairs).
struct FloatPair {
  float x = 0;
  float y = 0;

  template <class V>
  void Fields(V& v) {
    TB_F(x);
    TB_F(y);
  }
  bool operator==(const FloatPair&) const = default;
};

// The skill of a simulated duel opponent. The templates of the configuration are never played: a
// duel plays a clone, whose per-round counters start at 0.
struct FakeOpponentData {
  enum class DifficultyType : int32_t { None = -1, Easy = 0, Medium = 1, Hard = 2 };
  static constexpr int32_t kDifficulties = 3;

  ::Tillbrook::Game::BotData BotData;  // the identity shown to the player
  int32_t Id = 0;
  DifficultyType Difficulty = DifficultyType::Easy;
  FloatPair DropCardDelay;  // seconds after a drop (and an idle step)
  FloatPair TakeCardDelay;  // seconds after a draw or a booster
  float MissingTurnChance = 0;
  int32_t MaxUseAddCardsTimes = 0;
  int32_t MaxUseWCTimes = 0;
  int32_t LastAddingCardsAvailableWhenUserUsedSameXTimes = 0;
  int32_t Score = 0;
  int32_t UsedWCTimes = 0;
  int32_t UsedAddCardsTimes = 0;
  int32_t MadeMistakes = 0;

  template <class V>
  void Fields(V& v) {
    TB_F(BotData);
    TB_F(Id);
    TB_F(Difficulty);
    TB_F(DropCardDelay);
    TB_F(TakeCardDelay);
    TB_F(MissingTurnChance);
    TB_F(MaxUseAddCardsTimes);
    TB_F(MaxUseWCTimes);
    TB_F(LastAddingCardsAvailableWhenUserUsedSameXTimes);
    TB_F(Score);
    TB_F(UsedWCTimes);
    TB_F(UsedAddCardsTimes);
    TB_F(MadeMistakes);
  }

  bool IsAllowUseWC() const { return UsedWCTimes < MaxUseWCTimes; }
  bool IsAllowUseAddCards() const { return UsedAddCardsTimes < MaxUseAddCardsTimes; }
  bool IsLastAddCardsUse() const { return MaxUseAddCardsTimes - UsedAddCardsTimes == 1; }
  // The skill and the identity; the counters and the score at 0.
  FakeOpponentData Clone() const;
};

using OpponentDifficulty = FakeOpponentData::DifficultyType;

// The random offsets added to the delays of one difficulty's opponents.
struct PaceStepList {
  OpponentDifficulty Difficulty = OpponentDifficulty::Easy;  // informative: the list's index serves
  std::vector<float> Steps;

  template <class V>
  void Fields(V& v) {
    TB_F(Difficulty);
    TB_F(Steps);
  }
};

// Reward percentage ranges: entry k for k + 1 stars, each (min, max) in percent.
struct PercentagesList {
  std::vector<FloatPair> Percentage;

  template <class V>
  void Fields(V& v) {
    TB_F(Percentage);
  }
};

// The rewards by final place on the board.
struct PvpRewardConfig {
  std::vector<RewardPack> _placeRewards;

  template <class V>
  void Fields(V& v) {
    TB_F(_placeRewards);
  }
  // The rewards of the first pack whose Id is the place; the last pack's when none is; none without
  // packs.
  std::vector<RewardData> GetRewardsByPlace(int32_t place) const;
  // The chest picture of a place: the place itself up to 3, 4 for places 4 to 10, else 0.
  static int32_t BoxByPlace(int32_t place);
};

// The board's parameters (the time engine's).
struct PvpLeaderboardConfig {
  LeaderboardParams Params;

  template <class V>
  void Fields(V& v) {
    TB_F(Params);
  }
};

class PvpCompetitionConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(PvpCompetitionConfig)
 public:
  enum class PaceChangerType : int32_t {
    None = 0,
    DefeatWithEasyOpponent = 1,
    VictoryWithHardOpponent = 2,
    VictoryWithMediumOpponent = 3,
    DefeatWithMediumOpponent = 4,
  };
  using PvpRewardOptionsMap = SerializableDictionary<CurrencyTypes, PercentagesList>;
  using PvpRewardCapacityMap = SerializableDictionary<CurrencyTypes, int32_t>;

  std::string AssetType() const override { return "GameConfigs"; }

  // --- the tutorial duel ---
  int32_t FreePlayScore = 0;
  std::optional<FakeOpponentData> TutorialRegularOpponentData;
  std::optional<FakeOpponentData> TutorialFastOpponentData;
  float CoefSpeedUpTutorialOpponent = 0;
  float CoefSlowDownTutorialOpponent = 0;
  int32_t DiffCardsToChangeTutorialOpponentSpeed = 0;
  std::string FtueBadgeTipTemplateName;
  std::string FtuePlayerScoreHintTemplateName;
  std::string FtueOpponentStartPlayingHintTemplateName;
  std::string FtueOpponentScreenIntroducingHintTemplateName;
  std::string FtueOpponentReachPlayerHintTemplateName;
  std::string FtueRestartEventHintTemplateName;
  // --- the opponents ---
  float CoefSpeedUpOpponent = 0;
  float CoefSlowDownOpponent = 0;
  int32_t DiffCardsToChangeOpponentSpeed = 0;
  // --- the cool-down after a lost duel ---
  int32_t ResetTimerPrice = 0;
  int32_t DefeatTimerInSeconds = 0;
  int32_t ResetTimerFreeTillLevel = 0;
  // --- opponents, deals and pace ---
  std::vector<FakeOpponentData> TemplateOpponentData;  // by difficulty value
  std::vector<GameBalancersBox> GameBalancerBags;      // only the first box is used
  std::vector<GameBalancers> FtueGameBalancersBags;
  std::vector<OpponentDifficulty> OpponentDifficultyTypes;  // by the current win streak
  float StartingPace = 0;
  float DropCardPaceCoef = 0;                                     // multiplies the pace
  float TakeCardPaceCoef = 0;                                     // divides the pace
  std::vector<PaceStepList> OpponentPaceSteps;                    // by difficulty value
  SerializableDictionary<PaceChangerType, float> PaceChangerMap;  // the pace change by kind of result
  float TutorVictoryPaceStep = 0;
  float DefaultPaceStep = 0;
  // --- rewards of a duel ---
  PvpRewardOptionsMap Rewards;
  PvpRewardCapacityMap RewardCapacity;
  std::vector<int32_t> StarGrades{20, 40, 60, 80, 100};
  // --- the end of a duel ---
  float EndGameTimer = 0;
  FloatPair EndGameTimerForOpponent;
  float AlertEndGameTimerSeconds = 0;
  int32_t AlertEndGameCardsLeft = 0;  // kept in the asset; no rule reads it
  int32_t DisconnectionTimeLimitSec = 0;
  FloatPair SearchingTimeRange;
  // --- the board and the streak chest ---
  PvpLeaderboardConfig LeaderboardConfig;
  PvpRewardConfig RewardConfig;
  int32_t PointsStreakTarget = 0;
  std::vector<RewardData> PointsStreakRewards;
  std::vector<int32_t> PointsStreakRewardWeights;
  int32_t TotalWeight = 0;  // the weights' sum, computed when the configuration loads
  std::vector<int32_t> RewardedCardsBag;
  int32_t TotalRewardedCards = 0;
  int32_t FirstPointsStreakRewardedCardCount = 0;

  template <class V>
  void Fields(V& v) {
    TB_F(FreePlayScore);
    TB_F(TutorialRegularOpponentData);
    TB_F(TutorialFastOpponentData);
    TB_F(CoefSpeedUpTutorialOpponent);
    TB_F(CoefSlowDownTutorialOpponent);
    TB_F(DiffCardsToChangeTutorialOpponentSpeed);
    TB_F(FtueBadgeTipTemplateName);
    TB_F(FtuePlayerScoreHintTemplateName);
    TB_F(FtueOpponentStartPlayingHintTemplateName);
    TB_F(FtueOpponentScreenIntroducingHintTemplateName);
    TB_F(FtueOpponentReachPlayerHintTemplateName);
    TB_F(FtueRestartEventHintTemplateName);
    TB_F(CoefSpeedUpOpponent);
    TB_F(CoefSlowDownOpponent);
    TB_F(DiffCardsToChangeOpponentSpeed);
    TB_F(ResetTimerPrice);
    TB_F(DefeatTimerInSeconds);
    TB_F(ResetTimerFreeTillLevel);
    TB_F(TemplateOpponentData);
    TB_F(GameBalancerBags);
    TB_F(FtueGameBalancersBags);
    TB_F(OpponentDifficultyTypes);
    TB_F(StartingPace);
    TB_F(DropCardPaceCoef);
    TB_F(TakeCardPaceCoef);
    TB_F(OpponentPaceSteps);
    TB_F(PaceChangerMap);
    TB_F(TutorVictoryPaceStep);
    TB_F(DefaultPaceStep);
    TB_F(Rewards);
    TB_F(RewardCapacity);
    TB_F(StarGrades);
    TB_F(EndGameTimer);
    TB_F(EndGameTimerForOpponent);
    TB_F(AlertEndGameTimerSeconds);
    TB_F(AlertEndGameCardsLeft);
    TB_F(DisconnectionTimeLimitSec);
    TB_F(SearchingTimeRange);
    TB_F(LeaderboardConfig);
    TB_F(RewardConfig);
    TB_F(PointsStreakTarget);
    TB_F(PointsStreakRewards);
    TB_F(PointsStreakRewardWeights);
    TB_F(TotalWeight);
    TB_F(RewardedCardsBag);
    TB_F(TotalRewardedCards);
    TB_F(FirstPointsStreakRewardedCardCount);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<PvpCompetitionConfig>& c);
  // What the formulas need and this configuration lacks, one line each; empty when it is usable.
  std::vector<std::string> Problems() const;
  bool IsUsable() const { return Problems().empty(); }
  // The sum of the chest's weights (negative weights count 0).
  int32_t WeightsSum() const;

  // --- the formulas ---
  // The delays from the pace with a random step of the opponent's difficulty.
  void SetPaceForOpponent(FakeOpponentData& opponentData, float playerPace, Platform::RandomGenerator& random) const;
  // The delays from the pace alone.
  void SetSamePaceForOpponent(FakeOpponentData& opponentData, float playerPace) const;
  // The opponent identity's rank (1..maxRank) and score (0 or more) around the player's.
  static void SetRankAndScore(FakeOpponentData& opponentData, int32_t baseRank, int32_t baseVictoryCount, int32_t maxRank,
                              Platform::RandomGenerator& random);
  static PaceChangerType GetPaceChangerType(GameResultTypes gameResult, OpponentDifficulty difficulty);
  // The pace change of a kind; 0 for a kind without an entry.
  float PaceChange(PaceChangerType kind) const;
  // The reward of a currency for the stars, 100 % being the configured capacity (or `rewardCapacity`).
  int32_t GetRewardAmount(CurrencyTypes currency, int32_t stars, Platform::RandomGenerator& random) const;
  int32_t GetRewardAmount(CurrencyTypes currency, int32_t stars, int32_t rewardCapacity, Platform::RandomGenerator& random) const;
  // The cards of a streak chest: the first `rewardedCards` are what the player receives, a
  // placeholder (none, 0) marks the boundary, the rest fill the other cards; coins scaled to the
  // level price.
  std::vector<RewardData> GetPointsStreakRewards(int32_t levelPrice, int32_t rewardedCards,
                                                 Platform::RandomGenerator& random) const;
  // The difficulty of the opponent at the win streak (the last entry beyond the list; Easy without).
  OpponentDifficulty GetOpponentDifficulty(int32_t pointsStreak) const;
  // The template of a difficulty (the nearest configured one); none without templates.
  const FakeOpponentData* TemplateOf(OpponentDifficulty difficulty) const;
};

}  // namespace Tillbrook::Game
