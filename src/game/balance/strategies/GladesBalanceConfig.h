#pragma once
// The per-glade balance configuration: one record per glade (glade id n is element n - 1) with the
// glade's background, its star targets, its booster and coin prices, its win-rate record and its
// rewards. The map, the round and the economy read it. Every glade lookup answers an id outside the
// configured glades with the nearest configured glade (the last one for ids past the list), so a
// player who has gone beyond the configuration keeps playing on the last glade's values.
#include <cstdint>
#include <string>
#include <vector>

#include "data/BoosterTypes.h"
#include "data/DataItem.h"
#include "data/EventRecords.h"
#include "data/MapRecords.h"  // SemiRewards, the half-way reward of a glade
#include "game/table/LevelRecords.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

// The stored fields of a stepped price of a configuration (the level files read it on their own).
template <class V>
void VisitFields(ProgressivePrice& p, V& v) {
  v("startedPrice", p.startedPrice);
  v("maxPrice", p.maxPrice);
  v("additionalPrice", p.additionalPrice);
  v("definedSteps", p.definedSteps);
}

// The glade's win-rate record; handed to the strategy, which does not read it.
struct WinRateConfig {
  int32_t victoryWeight = 0;
  int32_t defeatWeight = 0;
  float winRate = 0;
  int32_t maxLooseStreak = 0;
  int32_t maxWinStreak = 0;

  template <class V>
  void Fields(V& v) {
    TB_F(victoryWeight);
    TB_F(defeatWeight);
    TB_F(winRate);
    TB_F(maxLooseStreak);
    TB_F(maxWinStreak);
  }
};

// The rewards for completing a glade.
struct FinalRewards {
  std::vector<RewardData> rewards;

  template <class V>
  void Fields(V& v) {
    TB_F(rewards);
  }
};

struct BoosterPrice {
  Game::BoosterType BoosterType = Game::BoosterType::None;
  int32_t Cost = 0;

  template <class V>
  void Fields(V& v) {
    TB_F(BoosterType);
    TB_F(Cost);
  }
};

// The booster prices of a glade.
using BoosterPriceList = std::vector<BoosterPrice>;

// The coin prices of a glade.
struct RadevoPrices {
  int32_t harvest = 0;
  int32_t levelPrice = 0;
  ProgressivePrice extraCards;
  ProgressivePrice undo;
  ProgressivePrice wildCard;
  int32_t goldCombo = 0;
  ProgressivePrice dropCard;
  ProgressivePrice unusedCards;
  float minCompensationCoef = 0;
  float maxCompensationCoef = 0;
  int32_t StarPrice = 0;

  template <class V>
  void Fields(V& v) {
    TB_F(harvest);
    TB_F(levelPrice);
    TB_F(extraCards);
    TB_F(undo);
    TB_F(wildCard);
    TB_F(goldCombo);
    TB_F(dropCard);
    TB_F(unusedCards);
    TB_F(minCompensationCoef);
    TB_F(maxCompensationCoef);
    TB_F(StarPrice);
  }
  // The first defined step of the extra-cards price, 0 when it has none.
  int32_t FirstExtraCardsStep() const { return extraCards.definedSteps.empty() ? 0 : extraCards.definedSteps.front(); }
};

struct GladeBalanceData {
  int32_t Background = 0;
  int32_t Stars = 0;         // stars needed to complete the glade
  int32_t OverallStars = 0;  // stars counted up to the end of this glade
  BoosterPriceList BoosterPrices;
  WinRateConfig WinRate;
  SemiRewards HalfRewards;
  Game::FinalRewards FinalRewards;
  RadevoPrices Prices;

  template <class V>
  void Fields(V& v) {
    TB_F(Background);
    TB_F(Stars);
    TB_F(OverallStars);
    TB_F(BoosterPrices);
    TB_F(WinRate);
    TB_F(HalfRewards);
    TB_F(FinalRewards);
    TB_F(Prices);
  }
};

class GladesBalanceConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(GladesBalanceConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  std::vector<GladeBalanceData> Glades;

  template <class V>
  void Fields(V& v) {
    TB_F(Glades);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<GladesBalanceConfig>& c);

  // As a variant asset: the one variant for every cohort.
  int32_t GetCohort() const { return 0; }
  const GladesBalanceConfig& GetConfig() const { return *this; }

  int32_t Count() const { return static_cast<int32_t>(Glades.size()); }
  // The glade of the id (ids from 1), clamped to the configured glades; nullptr without glades.
  const GladeBalanceData* GetGlade(int32_t gladeId) const;

  // The smallest index (from 0) whose OverallStars is at least `stars`; the number of glades when
  // the stars exceed every glade. A binary search: the list is expected in ascending order.
  int32_t GetGladeIdByStars(int32_t stars) const;
  int32_t GetLevelBackgroundIdByGlade(int32_t gladeId) const;
  Game::FinalRewards GetFinalRewardsByGlade(int32_t gladeId) const;
  SemiRewards GetSemiRewardsByGlade(int32_t gladeId) const;
  WinRateConfig GetWinRateConfigByGlade(int32_t gladeId) const;
  int32_t GetStarsForGlade(int32_t gladeId) const;
  // The coin prices of the glade (defaults without glades).
  RadevoPrices GetPricesByGlade(int32_t gladeId) const;
  BoosterPriceList GetBoosterPricesByGlade(int32_t gladeId) const;

 private:
  // The glade of the id, warning under `what` when the id is outside the configured glades.
  const GladeBalanceData* Lookup(int32_t gladeId, const char* what) const;
};

}  // namespace Tillbrook::Game
