#pragma once
// The star wheel's saved record (the profile's UserRouletteData) and the prize kinds it stores.
// Every star won in a round goes into the wheel; a full wheel is spun once for free (and, from a
// configured wheel on, once more for a purchase); collecting a prize starts the next wheel with
// the stars that were beyond the target.
#include <cstdint>
#include <functional>
#include <string>

#include "data/DataItem.h"

namespace Tillbrook::Game {

// The prize kinds; the numbers are stored.
enum class RouletteRewardType : std::int32_t {
  None = 0,
  Jackpot = 1,
  CoinsMedium = 2,
  CoinsSmall = 3,
  FreeRoundsSmall = 4,
  FreeRoundsMedium = 5,
  LevelBonusMultiplierSmall = 6,
  LevelBonusMultiplierMedium = 7,
  HarvestSpeedUp = 8,
  AddCardsMedium = 9,
  WildCardMedium = 10,
  UndoMedium = 11,
  CoinsBig = 12,
  BoosterTornadoTime = 13,
  BoosterWcTime = 14,
  BoosterDiceTime = 15,
  PackCommon = 16,
  PackRare = 17,
  PackLegendary = 18,
};

inline constexpr double kLastRouletteRewardType = static_cast<double>(RouletteRewardType::PackLegendary);

// "CoinsSmall" for CoinsSmall; "Unknown" for a number outside the list.
const char* RouletteRewardTypeName(RouletteRewardType type);
// Whether the number names one of the kinds above.
bool IsKnownRouletteRewardType(RouletteRewardType type);

// States of a step of the old per-glade wheel.
enum class RouletteState : std::int32_t { Locked = 0, Ready = 1, Complete = 2 };

class RadevoRouletteData : public DataItem {
  TB_DATA_ITEM(RadevoRouletteData)
 public:
  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    // 0: no target set yet (a new wheel is written before its module sets the target).
    RangedField(v, "starsToComplete", starsToComplete_, Within(0, kMaxStoredAmount));
    RangedField(v, "starsProgress", starsProgress_, Clamped(0, kMaxStoredAmount));
    RangedField(v, "starsRemains", starsRemains_, Clamped(0, kMaxStoredAmount));
    RangedField(v, "progressStarsToShow", progressStarsToShow_, Clamped(0, kMaxStoredAmount));
    RangedField(v, "pendingReward", pendingReward_, Within(0, kLastRouletteRewardType));
    RangedField(v, "pendingPaidReward", pendingPaidReward_, Within(0, kLastRouletteRewardType));
    RangedField(v, "_index", index_, Clamped(0, kMaxStoredAmount));
  }

  // Not stored: what the paid wheel's map step calls when it ends (set for a paid spin pending from
  // an earlier visit).
  std::function<void()> CallBack;

  std::int32_t StarsToComplete() const { return starsToComplete_; }
  std::int32_t StarsProgress() const { return starsProgress_; }
  std::int32_t StarsRemains() const { return starsRemains_; }
  std::int32_t ProgressStarsToShow() const { return progressStarsToShow_; }
  RouletteRewardType PendingReward() const { return pendingReward_; }
  RouletteRewardType PendingPaidReward() const { return pendingPaidReward_; }
  std::int32_t Index() const { return index_; }

  // Each setter announces the change (the profile saves at once); a value equal to the stored one
  // announces nothing.
  void SetStarsToComplete(std::int32_t value) { Set(starsToComplete_, value); }
  void SetStarsProgress(std::int32_t value) { Set(starsProgress_, value); }
  void SetStarsRemains(std::int32_t value) { Set(starsRemains_, value); }
  void SetProgressStarsToShow(std::int32_t value) { Set(progressStarsToShow_, value); }
  void SetPendingReward(RouletteRewardType value) { Set(pendingReward_, value); }
  void SetPendingPaidReward(RouletteRewardType value) { Set(pendingPaidReward_, value); }
  void SetIndex(std::int32_t value) { Set(index_, value); }

  bool IsComplete() const { return starsProgress_ >= starsToComplete_; }
  // Stars into the wheel up to its target; the rest wait in the remains for the next wheel (they
  // replace earlier remains), and what went in is what the badge has to show. A wheel beyond its
  // target (a smaller target after the wheel number rose) gives the excess back to the remains.
  void AddStars(std::int32_t stars);
  // The next wheel: number up by one, both pending prizes cleared, and the carried stars put in.
  // The stars carried are the remains; when the wheel was not complete any more (the paid prize
  // collected right after the free one, which already started the next wheel) the stars already in
  // the new wheel are carried too, so that no collected prize drops stars.
  void Complete();
  void OnProgressShown() { SetProgressStarsToShow(0); }
  // Whether AddStars(stars) would leave the wheel complete; changes nothing.
  bool IsFullAfterFilling(std::int32_t stars) const;

 private:
  // How many of `stars` go into the wheel now (negative: progress beyond the target comes out).
  std::int32_t Taken(std::int32_t stars) const;
  template <class T>
  void Set(T& field, T value) {
    if (field == value) return;
    field = value;
    NotifyAboutUpdating();
  }

  std::int32_t starsToComplete_ = 0;
  std::int32_t starsProgress_ = 0;
  std::int32_t starsRemains_ = 0;
  std::int32_t progressStarsToShow_ = 0;
  RouletteRewardType pendingReward_ = RouletteRewardType::None;
  RouletteRewardType pendingPaidReward_ = RouletteRewardType::None;
  std::int32_t index_ = 0;
};

}  // namespace Tillbrook::Game
