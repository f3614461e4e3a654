#pragma once
// The squirrel market's configuration assets. SquirrelMarketConfig holds the economy of a run: the
// boxes in order (each a cost in points and its rewards; past them the endless box gathers the score),
// the streak game's bar layouts, the turn game's caterpillar settings, the level backgrounds the
// event may show and the level numbers it skips. SquirrelMarketViewConfig names the item kinds the
// boxes show and the event's in-level pieces.
#include <cstdint>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "data/ProgressBarPhases.h"
#include "economy/rewards/RewardPack.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

class SquirrelMarketData;

class SquirrelMarketConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(SquirrelMarketConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  float SquirrelBubbleVisibilityDuration = 0;
  int32_t TurnBasedMaxCounter = 2;
  int32_t TurnBasedMaxCardsAmount = 5;
  std::vector<float> CardSuitablePercentage{1.0f, 0.2f, 0.2f, 0.2f, 0.2f};
  std::vector<int32_t> LevelBackgrounds;
  // The boxes: `Id` is a box's index in the list, `Coast` the points it needs.
  std::vector<RewardPack> Boxes;
  int32_t ItemRepeatsOverGoal = 0;
  int32_t ExtraGoalsStartsFromLevelsInTheTop = 0;
  std::vector<ProgressBarPhases> AvailableProgressBarPhases;
  std::vector<ProgressBarPhases> AvailableProgressBarProPhases;
  std::vector<int32_t> LevelExceptions;

  // Box `currentBox` (from 1; below 1 counts as 1); past the list, the last box (the endless box).
  // None only with no box configured.
  const RewardPack* GetCurrentBox(int32_t currentBox) const;
  int32_t BoxesCount() const { return static_cast<int32_t>(Boxes.size()); }
  // The phases of layout `amountPlayedGames` modulo the layouts' count (none without layouts).
  std::vector<PhaseData> GetProgressPhases(int32_t amountPlayedGames) const;
  std::vector<PhaseData> GetProgressProPhases(int32_t amountPlayedGames) const;

  template <class V>
  void Fields(V& v) {
    TB_F(SquirrelBubbleVisibilityDuration);
    TB_F(TurnBasedMaxCounter);
    TB_F(TurnBasedMaxCardsAmount);
    TB_F(CardSuitablePercentage);
    TB_F(LevelBackgrounds);
    TB_F(Boxes);
    TB_F(ItemRepeatsOverGoal);
    TB_F(ExtraGoalsStartsFromLevelsInTheTop);
    TB_F(AvailableProgressBarPhases);
    TB_F(AvailableProgressBarProPhases);
    TB_F(LevelExceptions);
  }
  // Costs below 1, negative reward counts, phases whose totals do not add up and an item repeat
  // below 1 are mended as the asset loads and reported.
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<SquirrelMarketConfig>& c);
};

class SquirrelMarketViewConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(SquirrelMarketViewConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  std::string FtueBadgeTipTemplateName = "SquirrelMarketBadgeTip";
  std::string FtueFeatureIntroducingTemplateName = "SquirrelMarketFeatureTip";
  std::string FtueEndlessBxIntroducingTemplateName = "SquirrelMarketEndlessBoxTip";
  std::string FtueStreakMeterIntroducingTemplateName = "SquirrelMarketStreakMeterTip";
  std::string FtueProgressBarIntroducingTemplateName = "SquirrelMarketProgressBarTip";
  std::string FtueCaterpillarIntroducingTemplateName = "SquirrelMarketCaterpillarTip";
  std::string ProgressBarViewName = "SquirrelGameProgressView";
  std::string GameTurnTemplateName = "SquirrelGameTurnProgressView";
  std::string LightBehindWcTemplateName = "SquirrelWcLight";
  std::string StreakIconName = "SquirrelStreakIcon";
  std::string FlyingPointsName = "FlyingPoints";
  std::string FlyingPointsBadgeName = "FlyingPointsBadge";
  std::string LevelEndBadgeTemplateName = "SquirrelMarketLevelEndBadge";
  std::string SquirrelMarketOverBadgeHint = "SquirrelMarketOverBadgeHint";
  std::vector<std::string> SupportedItems;
  std::vector<std::string> BoxesItems;
  std::vector<std::string> FruitIconsOnCard;

  // The item kind the current box shows: box `CurrentBox`, or in the endless box the record's
  // `CurrentMixedItem`; empty when out of the list or not supported.
  std::string GetCurrentItemType(const SquirrelMarketData& record) const;
  // The item kind of box index `index` (from 0); empty when out of the list or not supported.
  std::string GetCurrentItemType(int32_t index) const;

  template <class V>
  void Fields(V& v) {
    TB_F(FtueBadgeTipTemplateName);
    TB_F(FtueFeatureIntroducingTemplateName);
    TB_F(FtueEndlessBxIntroducingTemplateName);
    TB_F(FtueStreakMeterIntroducingTemplateName);
    TB_F(FtueProgressBarIntroducingTemplateName);
    TB_F(FtueCaterpillarIntroducingTemplateName);
    TB_F(ProgressBarViewName);
    TB_F(GameTurnTemplateName);
    TB_F(LightBehindWcTemplateName);
    TB_F(StreakIconName);
    TB_F(FlyingPointsName);
    TB_F(FlyingPointsBadgeName);
    TB_F(LevelEndBadgeTemplateName);
    TB_F(SquirrelMarketOverBadgeHint);
    TB_F(SupportedItems);
    TB_F(BoxesItems);
    TB_F(FruitIconsOnCard);
  }
};

// The phase whose steps hold `points`: phase k covers the steps after the previous phase's total up
// to its own total; below 1 the first phase, past the last step the last phase. None without phases.
const PhaseData* PhaseOfPoints(const std::vector<PhaseData>& phases, int32_t points);
// The last phase is complete at `points` (false without phases).
bool IsLastPhaseComplete(const std::vector<PhaseData>& phases, int32_t points);

}  // namespace Tillbrook::Game
