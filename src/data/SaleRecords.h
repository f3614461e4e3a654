#pragma once
// A sale as the purchase history keeps it and as the sale list configures it: the run's identity,
// kind, calendar window, timing, state, products, repeat limits, triggers and discount. What a sale
// does with these fields (its windows, runs, limits and dialogs) is the sale framework's; these
// are only its stored and configured form, under the keys configuration overrides use.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/DataItem.h"
#include "data/DataTypes.h"
#include "data/EventRecords.h"

namespace Tillbrook::Game {

enum class SaleRecordType : std::int32_t { Base = 0, Dummy = 1, Tournament = 2, Dynamic = 3 };

enum class SaleCategories : std::int32_t {
  None = 0,
  MainSale = 1,
  PersonalOffer = 2,
  PersonalPackOffer = 3,
  TournamentOffer = 4,
  DynamicOffer = 5,
  FlashOffer = 6,
  MiniOffer = 7
};

// The situations features report that may make an offer show by itself.
enum class EntryPoints : std::int32_t {
  MarketWasClosedAndWithoutPurchase = 0,
  StartGameDialogWasClosedAndNotEnoughMoney = 1,
  TimeIsUp = 2,
  OpenLevelMap = 3,
  NotEnoughCoinsForBet = 4,
  TournamentScreenSecondTime = 5,
  NotEnoughCoinsToPlayNextGame = 6,
  NotEnoughCoinsForTournamentBet = 7
};

enum class DiscountType : std::int32_t { None = 0, BoosterDiscount = 1, DynamicBonus = 2 };
enum class BoosterDiscountType : std::int32_t { None = 0, WildCard = 1, ExtraCards = 2, WildCardAndExtraCard = 3 };

struct DiscountData {
  DiscountType discountType = DiscountType::None;
  std::uint32_t discountPercent = 0;
  BoosterDiscountType boostersDiscountType = BoosterDiscountType::None;
  std::int32_t BonusMultiplierIndex = 0;

  template <class V>
  void Fields(V& v) {
    TB_FR(discountType, Kinds(DiscountType::None, DiscountType::DynamicBonus));
    // A booster discount takes a share of the price off, at most all of it; a dynamic bonus adds a
    // share to the product (150: half as much again), at most ten times it. The type is read first.
    if (discountType == DiscountType::BoosterDiscount)
      TB_FR(discountPercent, Within(0, 100));
    else
      TB_FR(discountPercent, Within(0, 1000));
    TB_FR(boostersDiscountType, Kinds(BoosterDiscountType::None, BoosterDiscountType::WildCardAndExtraCard));
    TB_FR(BonusMultiplierIndex, Clamped(0, kMaxStoredAmount));
  }
};

// A gift's coins are the level's price times this at most: with the largest level price they still
// fit an int.
inline constexpr double kMaxGiftLevelPrices = 100;

// The gifts a main sale promises for purchases during its run: every gift once; a gift drawn and
// shown waits in pendingReward until it is collected.
struct MarketGiftData {
  std::int32_t CoinsByLevelPriceMultiplier = 5;
  std::vector<RewardData> rewards;
  std::vector<RewardData> receivedRewards;
  bool rewardShowed = false;
  std::optional<RewardData> pendingReward;

  std::int32_t GiftsLeft() const {
    return static_cast<std::int32_t>(rewards.size()) - static_cast<std::int32_t>(receivedRewards.size());
  }

  template <class V>
  void Fields(V& v) {
    TB_FR(CoinsByLevelPriceMultiplier, Clamped(0, kMaxGiftLevelPrices));
    TB_F(rewards);
    TB_F(receivedRewards);
    TB_F(rewardShowed);
    TB_F(pendingReward);
  }
};

struct BaseSale {
  SaleRecordType saleType = SaleRecordType::Base;
  std::int32_t Id = 0;
  std::int64_t EntityID = 0;  // ticks of the clock when the run started; 0 before
  std::string kind;
  std::string startDateString;  // "dd.MM.yyyy HH:mm", UTC; empty: no window
  std::string endDateString;
  std::int32_t priority = 0;
  bool onlyForNonPayment = false;
  std::int64_t totalTimeInMinutes = 0;
  bool flashOffer = false;
  std::int64_t startedTime = 0;    // ticks; 0: never started
  std::int64_t expiredTime = 0;    // ticks
  std::int64_t lastShownTime = 0;  // ticks from which the cool-down counts
  std::int64_t timeOutInMinutes = 0;
  bool stopped = false;
  std::vector<std::string> ProductIds;
  bool hasFirstSpecificLaunch = false;
  EntryPoints firstSpecificLaunchEntryPoint = EntryPoints::MarketWasClosedAndWithoutPurchase;
  bool supportLastChance = false;
  bool wasShowed = false;
  bool wasShowedForLastChance = false;
  std::int32_t availableFromLevel = 0;
  std::vector<PayerSegments> segments;
  std::int32_t showedSameSaleTimes = 0;
  std::int32_t maxRepeatTimes = 0;  // negative: no limit and no cool-down
  bool stackable = false;
  std::vector<EntryPoints> supportedTriggers;
  DiscountData discountData;
  // Our authoring of windows relative to the player: when at least 0, the window opens this many
  // hours after the player's install time and lasts windowLengthHours; the date texts are written
  // from it when the sale is copied for the player.
  std::int32_t windowFromInstallHours = -1;
  std::int32_t windowLengthHours = 0;
  // A dynamic offer's: while it runs, sales of these kinds are not offered beside it.
  std::vector<std::string> OfferKindsToHide;
  // A main sale's gifts for purchases (none: the sale gives no gifts).
  std::optional<MarketGiftData> marketGiftData;
  // A tournament sale's: the name of the live-ops event type of the tournament it belongs to.
  std::string tournamentType;

  bool WasStarted() const { return startedTime > 0; }
  bool IsDummy() const { return saleType == SaleRecordType::Dummy; }
  bool Stopped() const { return stopped; }
  // The sale that stands for no offer: no kind, last in priority, shown and past its last chance.
  static BaseSale Dummy() {
    BaseSale s;
    s.saleType = SaleRecordType::Dummy;
    s.priority = 100;
    s.wasShowed = true;
    s.wasShowedForLastChance = true;
    return s;
  }

  template <class V>
  void Fields(V& v) {
    TB_FR(saleType, Kinds(SaleRecordType::Base, SaleRecordType::Dynamic));
    TB_FR(Id, Clamped(0, kMaxStoredAmount));
    TB_FR(EntityID, Clamped(0, kLatestStoredTicks));
    TB_F(kind);
    TB_F(startDateString);
    TB_F(endDateString);
    TB_FR(priority, Clamped(0, kMaxStoredAmount));
    TB_F(onlyForNonPayment);
    TB_FR(totalTimeInMinutes, Clamped(0, kMaxStoredAmount));
    TB_F(flashOffer);
    TB_FR(startedTime, Clamped(0, kLatestStoredTicks));
    TB_FR(expiredTime, Clamped(0, kLatestStoredTicks));
    TB_FR(lastShownTime, Clamped(0, kLatestStoredTicks));
    TB_FR(timeOutInMinutes, Clamped(0, kMaxStoredAmount));
    TB_F(stopped);
    TB_F(ProductIds);
    TB_F(hasFirstSpecificLaunch);
    TB_FR(firstSpecificLaunchEntryPoint,
          Kinds(EntryPoints::MarketWasClosedAndWithoutPurchase, EntryPoints::NotEnoughCoinsForTournamentBet));
    TB_F(supportLastChance);
    TB_F(wasShowed);
    TB_F(wasShowedForLastChance);
    TB_FR(availableFromLevel, Clamped(0, kMaxStoredAmount));
    TB_FR(segments, Kinds(PayerSegments::None, PayerSegments::Spent50AndMoreDollars));
    TB_FR(showedSameSaleTimes, Clamped(0, kMaxStoredAmount));
    TB_FR(maxRepeatTimes, Clamped(-1, kMaxStoredAmount));
    TB_F(stackable);
    TB_FR(supportedTriggers, Kinds(EntryPoints::MarketWasClosedAndWithoutPurchase, EntryPoints::NotEnoughCoinsForTournamentBet));
    TB_F(discountData);
    TB_FR(windowFromInstallHours, Clamped(-1, kMaxStoredAmount));
    TB_FR(windowLengthHours, Clamped(0, kMaxStoredAmount));
    TB_F(OfferKindsToHide);
    TB_F(marketGiftData);
    TB_F(tournamentType);
  }
};

// The state of a running dynamic or flash offer.
struct DynamicSalesData {
  BaseSale sale;
  std::string dynamicSaleKind;
  float offerPrice = 0;
  bool wasBought = false;
  std::int32_t bonusMultiplierIndex = 0;

  template <class V>
  void Fields(V& v) {
    TB_F(sale);
    TB_F(dynamicSaleKind);
    TB_FR(offerPrice, Clamped(0, kMaxStoredAmount));
    TB_F(wasBought);
    TB_FR(bonusMultiplierIndex, Clamped(0, kMaxStoredAmount));
  }
};

}  // namespace Tillbrook::Game
