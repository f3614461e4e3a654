#pragma once
// The profile's record of the one-time conversion of old-map progress: what was converted (levels to
// stars, VIP status and points to coins, stars for the current glade and the star wheel) and which
// of its steps on the map have run, so that an interrupted presentation never gives anything twice.
#include <cstdint>
#include <vector>

#include "data/DataItem.h"
#include "data/EventRecords.h"
#include "data/GameResult.h"

namespace Tillbrook::Game {

class RadevoConvertResultsData : public DataItem {
  TB_DATA_ITEM(RadevoConvertResultsData)
 public:
  std::int32_t levels = 0;
  std::int32_t stars = 0;
  bool ConvertComplete = false;
  PrestigeLevelType vipStatus = PrestigeLevelType::None;
  std::int32_t vipStatusCoins = 0;
  std::int32_t vipPoints = 0;
  std::int32_t vipPointsCoins = 0;
  std::vector<RewardData> rewards;
  bool rewardsApplied = false;
  std::int32_t rouletteStars = 0;
  std::int32_t rouletteStarsToComplete = 0;
  std::int32_t gladeStars = 0;
  bool IsFirstShow = false;
  // The steps of the results' presentation that have run (each at most once).
  bool gladeStarsAdded = false;
  bool rouletteStarsAdded = false;
  // The conversion's steps that have run (a conversion cut short is resumed, never repeated).
  bool gladesConverted = false;
  bool vipConverted = false;

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_FR(levels, Clamped(0, kMaxStoredAmount));
    TB_FR(stars, Clamped(0, kMaxStoredAmount));
    TB_F(ConvertComplete);
    TB_FR(vipStatus, Kinds(PrestigeLevelType::None, PrestigeLevelType::Level_5));
    TB_FR(vipStatusCoins, Clamped(0, kMaxStoredAmount));
    TB_FR(vipPoints, Clamped(0, kMaxStoredAmount));
    TB_FR(vipPointsCoins, Clamped(0, kMaxStoredAmount));
    TB_F(rewards);
    TB_F(rewardsApplied);
    TB_FR(rouletteStars, Clamped(0, kMaxStoredAmount));
    TB_FR(rouletteStarsToComplete, Clamped(0, kMaxStoredAmount));
    TB_FR(gladeStars, Clamped(0, kMaxStoredAmount));
    TB_F(IsFirstShow);
    TB_F(gladeStarsAdded);
    TB_F(rouletteStarsAdded);
    TB_F(gladesConverted);
    TB_F(vipConverted);
  }

  void Save() { NotifyAboutUpdating(); }
  // Back to a blank record (a new conversion starts from it).
  void Reset();
};

}  // namespace Tillbrook::Game
