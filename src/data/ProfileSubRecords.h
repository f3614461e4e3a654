#pragma once
// The sub-records of the player's profile. Each belongs to its feature, which adds its fields to the
// record's Fields list (in the order the feature stores them) as it is built; what is here is every
// field that the profile, the data module and the save migration read or write, so that every
// feature finds its record in place and old saves keep their values.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/AdventureBoxData.h"
#include "data/CollectionUserData.h"
#include "data/ConvertRecords.h"
#include "data/DataItem.h"
#include "data/DataTypes.h"
#include "data/EventRecords.h"
#include "data/HarvestRecords.h"
#include "data/PvpCompetitionData.h"
#include "data/RouletteRecords.h"
#include "data/SaleRecords.h"
#include "data/SerializableDictionary.h"
// The record types of the round and of the boosters that these records store (header only).
#include "data/BoosterTypes.h"
#include "data/GameBalancers.h"
#include "data/Knowledge.h"
#include "data/VictoryBox.h"
// The events' records that have a header of their own.
#include "data/RacingRecords.h"

// A sub-record type that stores no field of its own yet.
#define TB_PLAIN_SUB_RECORD(Type, Base) \
  class Type : public Base {            \
    TB_DATA_ITEM(Type)                  \
  };

namespace Tillbrook::Game {

// XP far beyond any status table's last level, low enough that XP and pending XP add up in an int.
inline constexpr double kMaxStoredXp = 1'000'000'000;
// Gift days of more than a lifetime of daily play; seven weeks of them and the days add up in an int.
inline constexpr double kMaxGiftDays = 100'000;

// The version numbers of the build that last saved a new player's profile.
class AppVersion : public DataItem {
  TB_DATA_ITEM(AppVersion)
 public:
  std::int32_t Major = 0;
  std::int32_t Minor = 0;

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_FR(Major, Clamped(0, kMaxStoredAmount));
    TB_FR(Minor, Clamped(0, kMaxStoredAmount));
  }
};

// One rewarded-ad placement's view counters. A period is an index of PeriodOffset-long spans counted
// from the day the current run of views began (see the ads' time condition).
class RewardedAdsData : public DataItem {
  TB_DATA_ITEM(RewardedAdsData)
 public:
  RewardedAdsData() = default;
  explicit RewardedAdsData(std::string placement) : placementId(std::move(placement)) {}
  std::string placementId;
  std::int64_t lastPeriod = 0;
  std::int64_t lastCollectedPeriod = 0;
  std::int64_t lastUpdateTimeInUnixSeconds = 0;
  std::int64_t lastCounterStartTimeUnixSeconds = 0;
  std::int32_t showCountPerPeriod = 0;
  std::int64_t showCountTotal = 0;
  std::int64_t showCountInSession = 0;

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_F(placementId);
    TB_FR(lastPeriod, Clamped(0, kLatestStoredSecond));
    TB_FR(lastCollectedPeriod, Clamped(0, kLatestStoredSecond));
    TB_FR(lastUpdateTimeInUnixSeconds, Clamped(0, kLatestStoredSecond));
    TB_FR(lastCounterStartTimeUnixSeconds, Clamped(0, kLatestStoredSecond));
    TB_FR(showCountPerPeriod, Clamped(0, kMaxStoredAmount));
    TB_FR(showCountTotal, Clamped(0, kMaxStoredAmount));
    TB_FR(showCountInSession, Clamped(0, kMaxStoredAmount));
  }

  void SetLastCollectedPeriod(std::int64_t v) { Set(lastCollectedPeriod, v); }
  void SetLastCounterStartTimeUnixSeconds(std::int64_t v) { Set(lastCounterStartTimeUnixSeconds, v); }
  void SetShowCountPerPeriod(std::int32_t v) { Set(showCountPerPeriod, v); }
  void SetShowCountInSession(std::int64_t v) { Set(showCountInSession, v); }
  // The clock's look at a full record is not worth a save.
  void SetLastUpdateTimeInUnixSeconds(std::int64_t v) { lastUpdateTimeInUnixSeconds = v; }
  // One rewarded view: every counter up by one, saved once.
  void CountView() {
    ++showCountPerPeriod;
    ++showCountTotal;
    ++showCountInSession;
    Notify();
  }
  // A new period ends the count of a run that began before it.
  void SetPeriod(std::int64_t period) {
    if (period == lastPeriod) return;
    if (lastCollectedPeriod < period) showCountPerPeriod = 0;
    lastPeriod = period;
    Notify();
  }
  void DropAll() {
    lastPeriod = 0;
    showCountPerPeriod = 0;
    showCountInSession = 0;
    Notify();
  }
  void DropPeriod() { Set(lastPeriod, std::int64_t{0}); }

 private:
  template <class T>
  void Set(T& field, T value) {
    if (field == value) return;
    field = value;
    Notify();
  }
};

// The daily gift's run: gifts collected in a row, whole weeks kept from earlier runs, and the two
// stamps (Unix ms) of the last paid gift and of the last prepared one; they differ while a prepared
// gift waits to be paid.
class ProgressiveDailyData : public DataItem {
  TB_DATA_ITEM(ProgressiveDailyData)
 public:
  std::int32_t daysInARow = 0;
  std::int32_t chain = 0;
  std::int64_t lastRewardCollectedDay = 0;
  std::int64_t lastCompletedDay = 0;

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_FR(daysInARow, Clamped(0, kMaxGiftDays));
    TB_FR(chain, Clamped(0, kMaxGiftDays));
    TB_FR(lastRewardCollectedDay, Within(0, kLatestStoredTicks));
    TB_FR(lastCompletedDay, Within(0, kLatestStoredTicks));
  }
};

// One counter of free helpers.
struct FreeHelper {
  std::int32_t value = 0;
  RewardTypes type = RewardTypes::none;

  template <class V>
  void Fields(V& v) {
    TB_FR(value, Clamped(0, kMaxStoredAmount));
    TB_FR(type, Kinds(RewardTypes::freeLevels, RewardTypes::freeExtraCards));
  }
};

class FreeHelpersData : public DataItem {
  TB_DATA_ITEM(FreeHelpersData)
 public:
  FreeHelper freeRound{0, RewardTypes::freeLevels};
  FreeHelper freeUndo{0, RewardTypes::freeUndo};
  FreeHelper freeWildCard{0, RewardTypes::freeWildCard};
  FreeHelper freeAdditionalCard{0, RewardTypes::freeExtraCards};

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_F(freeRound);
    TB_F(freeUndo);
    TB_F(freeWildCard);
    TB_F(freeAdditionalCard);
  }

  // The count of the counter of that type; 0 for any other type.
  std::int32_t GetCountByType(RewardTypes type) const {
    for (const FreeHelper* h : {&freeRound, &freeUndo, &freeWildCard, &freeAdditionalCard})
      if (h->type == type) return h->value;
    return 0;
  }
  // Adds the signed value to the counter of that type (none for any other type; the count stops at
  // the largest and the smallest count instead of overflowing), then announces the record, so that
  // the profile is saved either way. Only the coin ledger calls it during play.
  void ChangeValue(RewardTypes type, std::int32_t value) {
    for (FreeHelper* h : {&freeRound, &freeUndo, &freeWildCard, &freeAdditionalCard})
      if (h->type == type) {
        const std::int64_t sum = std::int64_t(h->value) + value;
        h->value = static_cast<std::int32_t>(sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : sum);
        break;
      }
    Notify();
  }
  // All four counts to 0 (a new player's first start); announces nothing: the caller saves.
  void Clear() {
    for (FreeHelper* h : {&freeRound, &freeUndo, &freeWildCard, &freeAdditionalCard}) h->value = 0;
  }
};

// The purchase history: every confirmed purchase, and the sales the player was shown and bought.
// The sale framework decides what the sale slots mean for the offers; the history keeps them and
// saves them with the profile. A sale is a stored record here, changed only through the history's
// operations, so every change of one is announced (and saved) by the history itself.
class PaymentHistoryData : public DataItem {
  TB_DATA_ITEM(PaymentHistoryData)
 public:
  PayerSegments lastPayerSegment = PayerSegments::NoOnePurchase;
  std::int64_t dateOfChangingPayerSegment = 0;  // date ticks
  // Confirmed purchases, oldest first, in the stored form of a transaction.
  std::vector<Json> completedTransactions;
  // Purchases per game id ("item" of a transaction); rebuilt by Prepare, not stored.
  std::map<std::string, std::int32_t> transactionCount;
  bool starterPackWasPurchased = false;
  bool buyButtonWasClickedOnce = false;
  float maxPurchaseValue = 0;  // the highest local price of a purchase; 0 until known
  std::int32_t firstPurchaseOnCompletedLevel = 0;
  // The last active sale of each category (none: no sale yet).
  std::optional<BaseSale> lastActiveSale;
  std::optional<BaseSale> lastActiveMiniSale;
  std::optional<BaseSale> lastActivePersonalOffer;
  std::optional<BaseSale> lastActiveTournamentOffer;  // a tournament sale only
  std::optional<BaseSale> lastActiveDynamicOffer;     // a dynamic sale only
  std::optional<DynamicSalesData> currentDynamicOffer;
  std::optional<BaseSale> lastActiveFlashOffer;  // a dynamic sale only
  std::optional<DynamicSalesData> currentFlashOffer;
  std::optional<BaseSale> lastActivePersonalPackOffer;
  // The sale whose rewards wait to be granted; the dummy sale once cleared.
  std::optional<BaseSale> salePendingRewards;
  std::vector<BaseSale> showedSales;  // at most one per kind
  std::vector<BaseSale> boughtSales;
  std::int32_t lastDynamicOfferTournamentEndBonus = 0;
  std::int32_t lastDynamicOfferBonusCounter = 0;
  std::string baseDynamicOfferKind;
  bool changeNextDynamicOfferKindWhenOfferDined = false;
  std::int32_t offerThresholdCoinsTrigger = 0;
  float lastNonPayerFlashOfferPrice = 0;

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_FR(lastPayerSegment, Kinds(PayerSegments::None, PayerSegments::Spent50AndMoreDollars));
    TB_FR(dateOfChangingPayerSegment, Clamped(0, kLatestStoredTicks));
    TB_F(completedTransactions);
    TB_F(starterPackWasPurchased);
    TB_F(buyButtonWasClickedOnce);
    TB_FR(maxPurchaseValue, Clamped(0, kMaxStoredAmount));
    TB_FR(firstPurchaseOnCompletedLevel, Clamped(0, kMaxStoredAmount));
    TB_F(lastActiveSale);
    TB_F(lastActiveMiniSale);
    TB_F(lastActivePersonalOffer);
    TB_F(lastActiveTournamentOffer);
    TB_F(lastActiveDynamicOffer);
    TB_F(currentDynamicOffer);
    TB_F(lastActiveFlashOffer);
    TB_F(currentFlashOffer);
    TB_F(lastActivePersonalPackOffer);
    TB_F(salePendingRewards);
    TB_F(showedSales);
    TB_F(boughtSales);
    TB_FR(lastDynamicOfferTournamentEndBonus, Clamped(0, kMaxStoredAmount));
    TB_FR(lastDynamicOfferBonusCounter, Clamped(0, kMaxStoredAmount));
    TB_F(baseDynamicOfferKind);
    TB_F(changeNextDynamicOfferKindWhenOfferDined);
    TB_FR(offerThresholdCoinsTrigger, Clamped(0, kMaxStoredAmount));
    TB_FR(lastNonPayerFlashOfferPrice, Clamped(0, kMaxStoredAmount));
  }

  bool HasPayments() const { return !completedTransactions.empty(); }
  std::int32_t GetTransactionsAmount(const std::string& gameId) const {
    auto it = transactionCount.find(gameId);
    return it == transactionCount.end() ? 0 : it->second;
  }
  // Appends a confirmed purchase (its stored form), keeps the maximum price and the level of the
  // first purchase, counts it, and saves.
  void CompleteTransaction(const Json& transaction, std::int32_t completedLevels);
  void MapTransaction(const Json& transaction);
  // The sum of the purchases' USD prices (the name is the one the sales use).
  float GetTotalPurchaseLocalValue();
  float GetMaxPurchaseLocalValue();
  std::int64_t DateOfChangingPayerSegment() const { return dateOfChangingPayerSegment; }
  void SetDateOfChangingPayerSegment(std::int64_t ticks) {
    dateOfChangingPayerSegment = ticks;
    NotifyAboutUpdating();
  }
  PayerSegments LastPayerSegment() const { return lastPayerSegment; }
  void SetLastPayerSegment(PayerSegments segment) {
    lastPayerSegment = segment;
    NotifyAboutUpdating();
  }
  void SetStarterPackWasPurchased(bool value) { Set(starterPackWasPurchased, value); }
  void SetBuyButtonWasClickedOnce(bool value) { Set(buyButtonWasClickedOnce, value); }
  void SetMaxPurchaseValue(float value) { Set(maxPurchaseValue, value); }
  void SetFirstPurchaseOnCompletedLevel(std::int32_t value) { Set(firstPurchaseOnCompletedLevel, value); }
  void SetOfferThresholdCoinsTrigger(std::int32_t value) { Set(offerThresholdCoinsTrigger, value); }
  void SetLastNonPayerFlashOfferPrice(float value) { Set(lastNonPayerFlashOfferPrice, value); }
  void SetLastDynamicOfferTournamentEndBonus(std::int32_t value) { Set(lastDynamicOfferTournamentEndBonus, value); }
  void SetLastDynamicOfferBonusCounter(std::int32_t value) { Set(lastDynamicOfferBonusCounter, value); }
  void SetBaseDynamicOfferKind(const std::string& value) { Set(baseDynamicOfferKind, value); }
  void SetChangeNextDynamicOfferKindWhenOfferDined(bool value) { Set(changeNextDynamicOfferKindWhenOfferDined, value); }
  void SetCurrentDynamicOffer(std::optional<DynamicSalesData> offer) { Set(currentDynamicOffer, std::move(offer)); }
  void SetCurrentFlashOffer(std::optional<DynamicSalesData> offer) { Set(currentFlashOffer, std::move(offer)); }

  // A sale shown: replaces the shown sale of the same kind, counting the showings (a last-chance
  // showing is not counted), and makes it the last active sale of its category.
  void ShowedSale(BaseSale sale, SaleCategories category, bool lastChance);
  // The category's slot takes the sale (a sale without a kind is not recorded; a slot of tournament
  // or dynamic sales given another kind of sale holds none).
  void SetLastActiveSale(const BaseSale& sale, SaleCategories category);
  // A run's state changed (started, shown, given its last chance, stopped): its slot and its shown
  // record take it, the shown record keeping its count.
  void UpdateSale(const BaseSale& sale, SaleCategories category);
  void SetSalePendingRewards(const BaseSale& sale);
  void RemoveSalePendingReward();
  // A sale bought: a dynamic offer marks the running dynamic offer bought when it is that sale.
  void BoughtSale(const BaseSale& sale);
  // The main, personal, personal pack, tournament, dynamic and flash slots, in that order (none
  // for an empty slot).
  std::vector<std::optional<BaseSale>> GetLastActiveSales() const;
  // Whether a last active sale runs: started, not stopped, not bought, not a placeholder, its kind
  // not ignored, and not expired by the sale framework's clock.
  bool HasActiveOffer(const std::vector<std::string>& kindsToIgnore, const std::function<bool(const BaseSale&)>& isExpired) const;
  // Resets the purchase side (developer tools): purchases, bought and shown sales, the main,
  // personal and tournament slots, the payer segment. The other slots and counters stay.
  void Clear();
  // Indexes the stored purchases.
  void Prepare();

 private:
  template <class T, class U>
  void Set(T& field, U&& value) {
    field = std::forward<U>(value);
    NotifyAboutUpdating();
  }
  float totalUsdPurchaseValue_ = 0;  // 0: not computed
 public:
  // The history's sales are its own records; nothing to attach after loading.
  void Init() {}
};

// The kind of level result a mission task counts.
enum class MissionEventType : std::int32_t { None = 0, LevelComplete = 1, GetStars = 2, GetStreak = 3, GetCards = 4 };
// The missions event's mission kinds: repeating (Default) and staged (Event).
enum class MissionType : std::int32_t { None = 0, Default = 1, Event = 2 };

// One level result handed to the missions event at the end of a round.
struct GameEvent {
  MissionEventType Type = MissionEventType::None;
  std::int32_t Value = 0;
  template <class V>
  void Fields(V& v) {
    TB_FR(Type, Kinds(MissionEventType::None, MissionEventType::GetCards));
    TB_FR(Value, Clamped(0, kMaxStoredPoints));
  }
  bool operator==(const GameEvent&) const = default;
};

// A finished task's rewards, waiting in the record until the player collects them.
struct MissionReward {
  std::int32_t IdTask = 0;
  std::int32_t MissionId = 0;
  ::Tillbrook::Game::MissionType MissionType = ::Tillbrook::Game::MissionType::None;
  std::vector<RewardData> Rewards;
  template <class V>
  void Fields(V& v) {
    TB_FR(IdTask, Clamped(0, kMaxStoredAmount));
    TB_FR(MissionId, Clamped(0, kMaxStoredAmount));
    TB_FR(MissionType, Kinds(::Tillbrook::Game::MissionType::None, ::Tillbrook::Game::MissionType::Event));
    TB_F(Rewards);
  }
  bool operator==(const MissionReward&) const = default;
};

// The missions event's record: the running mission and its task (the mission fields), and what
// outlives a mission: the stopped staged missions, the running counters, the day's task count and the
// rewards not yet collected. Times are seconds since 1970; lastDayPlayedMission is the date ticks of
// a UTC midnight.
class UserSimpleMissionData : public BaseEventDataItem {
  TB_DATA_ITEM(UserSimpleMissionData)
 public:
  std::vector<std::string> completedMissionsIds;
  MissionType missionType = MissionType::None;
  std::int32_t repeats = 0;
  std::string missionName;
  std::string missionId;
  std::int32_t startStageIndex = 0;
  std::int32_t stageIndex = 0;
  std::int32_t taskIndex = 0;
  std::int32_t taskValue = 0;
  double startTime = 0;
  double startTaskTime = 0;
  double endTime = 0;
  std::vector<RewardData> rewards;
  std::vector<MissionReward> availableRewards;
  std::int32_t numberCompletedTask = 0;
  std::int32_t numberCompletedMission = 0;
  std::int64_t lastDayPlayedMission = 0;
  std::int32_t todayTaskNumber = 0;
  std::vector<GameEvent> pendingGameEvents;
  // What the mission dialog showed the player last (the mission, its task and count): a start
  // finding the same does not show it again.
  std::string seenNotice;

  template <class V>
  void Fields(V& v) {
    BaseEventDataItem::Fields(v);
    TB_F(completedMissionsIds);
    TB_FR(missionType, Kinds(::Tillbrook::Game::MissionType::None, ::Tillbrook::Game::MissionType::Event));
    TB_FR(repeats, Clamped(0, kMaxStoredAmount));
    TB_F(missionName);
    TB_F(missionId);
    TB_FR(startStageIndex, Clamped(0, kMaxStoredAmount));
    TB_FR(stageIndex, Clamped(0, kMaxStoredAmount));
    TB_FR(taskIndex, Clamped(0, kMaxStoredAmount));
    TB_FR(taskValue, Clamped(0, kMaxStoredPoints));
    TB_FR(startTime, Clamped(0, kLatestStoredSecond));
    TB_FR(startTaskTime, Clamped(0, kLatestStoredSecond));
    TB_FR(endTime, Clamped(0, kLatestStoredSecond));
    TB_F(rewards);
    TB_F(availableRewards);
    TB_FR(numberCompletedTask, Clamped(0, kMaxStoredAmount));
    TB_FR(numberCompletedMission, Clamped(0, kMaxStoredAmount));
    TB_FR(lastDayPlayedMission, Clamped(0, kLatestStoredTicks));
    TB_FR(todayTaskNumber, Clamped(0, kMaxStoredAmount));
    TB_F(pendingGameEvents);
    TB_F(seenNotice);
  }

  void AddGameEvent(const GameEvent& e) {
    pendingGameEvents.push_back(e);
    Notify();
  }
  std::vector<GameEvent> TakePendingGameEvents() {
    std::vector<GameEvent> out;
    out.swap(pendingGameEvents);
    if (!out.empty()) Notify();
    return out;
  }
  // The current task's fields (the task's rewards are replaced by the next task's draw).
  void ResetTaskData() {
    stageIndex = 0;
    taskIndex = 0;
    taskValue = 0;
    pendingGameEvents.clear();
    Notify();
  }
  // The running mission's fields only: the history, the counters, the day fields, the name, the
  // task's rewards and the rewards not yet collected stay.
  void ResetMissionData() {
    startStageIndex = 0;
    repeats = 0;
    startTime = 0;
    endTime = 0;
    missionType = MissionType::None;
    missionId.clear();
    ResetTaskData();
  }
  void AddCompletedMissionId(const std::string& id) {
    completedMissionsIds.push_back(id);
    Notify();
  }
  void AddRewardsToAvailableList(const MissionReward& reward) {
    availableRewards.push_back(reward);
    Notify();
  }
  // The oldest waiting entry with exactly these rewards leaves the list; false when none has them.
  bool RemoveRewardsFromAvailableList(const std::vector<RewardData>& granted, MissionReward* removed = nullptr);
  // Entries without rewards go.
  void ClearEmptyRewardsFromAvailableList();
};

// A tournament model of the older tournament design, still kept in the stored format.
struct TournamentModel : EventModel {
  LiveOpsEventType TOURNAMENT_TYPE{};

  template <class V>
  void Fields(V& v) {
    EventModel::Fields(v);
    TB_FR(TOURNAMENT_TYPE, Kinds(LiveOpsEventType::None, LiveOpsEventType::MarketGift));
  }
};

class UserTournamentData : public DataItem {
  TB_DATA_ITEM(UserTournamentData)
 public:
  SerializableDictionary<std::string, TournamentModel> tournamentModels;
  std::vector<std::string> startedTournaments;
  std::int32_t lastStartedLevel = 0;
  std::string lastActiveTournamentEntityId;
  std::string lastActiveWeeklyTournamentEntityId;
  bool isTournamentScreenAlreadyVisited = false;
  bool isTournamentSaleAlreadyBought = false;
  std::vector<std::string> earlierIntroducedTournaments;

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_F(tournamentModels);
    TB_F(startedTournaments);
    TB_FR(lastStartedLevel, Clamped(0, kMaxStoredAmount));
    TB_F(lastActiveTournamentEntityId);
    TB_F(lastActiveWeeklyTournamentEntityId);
    TB_F(isTournamentScreenAlreadyVisited);
    TB_F(isTournamentSaleAlreadyBought);
    TB_F(earlierIntroducedTournaments);
  }
};

// Which flight of coins the map still has to play into the piggy bank's badge.
enum class DepositAnimation : std::int32_t { None = 0, DepositToAlmostFullBank = 1, DepositToFullBank = 2 };

// The current piggy bank (the coin jar): its state, its balance and the coins not yet shown.
struct PiggyBankModel {
  bool unlocked = false;
  bool featureIsIntroduced = false;
  bool featureWidgetIsRestarted = true;
  std::int32_t pendingCoinAmount = 0;
  std::int32_t currentCoinAmount = 0;
  bool fullPiggyDialogWasShown = false;
  std::int64_t startTime = 0;  // Unix ms
  DepositAnimation pendingDepositAnimation = DepositAnimation::None;

  template <class V>
  void Fields(V& v) {
    TB_F(unlocked);
    TB_F(featureIsIntroduced);
    TB_F(featureWidgetIsRestarted);
    TB_FR(pendingCoinAmount, Clamped(0, kMaxStoredAmount));
    TB_FR(currentCoinAmount, Clamped(0, kMaxStoredAmount));
    TB_F(fullPiggyDialogWasShown);
    TB_FR(startTime, Clamped(0, kLatestStoredMs));
    TB_FR(pendingDepositAnimation, Kinds(DepositAnimation::None, DepositAnimation::DepositToFullBank));
  }
};

// The piggy bank's record: how often it was bought and the current jar (shared with its manager).
class PiggyBankData : public DataItem {
  TB_DATA_ITEM(PiggyBankData)
 public:
  std::int32_t purchases = 0;
  bool usedFreeChance = false;
  std::shared_ptr<PiggyBankModel> model;

  void SaveModel(std::shared_ptr<PiggyBankModel> m) {
    model = std::move(m);
    Notify();
  }
  void AddPurchase() {
    ++purchases;
    Notify();
  }
  void UseFreeChance() {
    usedFreeChance = true;
    Notify();
  }

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_FR(purchases, Clamped(0, kMaxStoredAmount));
    TB_F(usedFreeChance);
    TB_F(model);
  }
};
// The kinds of time-limited bonus a purchase starts (stored by number).
enum class BuffType : std::int32_t { None = 0, DoubleGems = 1, BattlePassHarvest = 2, FreeSpins = 3 };

// One running buff. Times are Unix ms of the buffs' clock (the server's time when known).
struct BuffModel {
  BuffType buffType = BuffType::None;
  std::int64_t startTime = 0;
  std::int64_t endTime = 0;
  std::int64_t lastTimeDialogShown = 0;
  bool isActive = false;
  std::int32_t lastShowSessionIndex = -1;

  template <class V>
  void Fields(V& v) {
    TB_FR(buffType, Kinds(BuffType::None, BuffType::FreeSpins));
    TB_FR(startTime, Clamped(0, kLatestStoredMs));
    TB_FR(endTime, Clamped(0, kLatestStoredMs));
    TB_FR(lastTimeDialogShown, Clamped(0, kLatestStoredMs));
    TB_F(isActive);
    TB_FR(lastShowSessionIndex, Clamped(-1, kMaxStoredAmount));
  }
};

// `lastSeenTime` (Unix ms, an added key) is the latest clock reading the buffs were checked at (0:
// never seen); a clock set back moves no buff (a buff keeps its end).
struct BuffsModel {
  std::vector<BuffModel> buffModels;
  std::int64_t lastSeenTime = 0;

  template <class V>
  void Fields(V& v) {
    TB_F(buffModels);
    TB_FR(lastSeenTime, Clamped(0, kLatestStoredMs));
  }
};

// The running buffs; setting the model saves the profile.
class BuffsData : public DataItem {
  TB_DATA_ITEM(BuffsData)
 public:
  const std::shared_ptr<BuffsModel>& Model() const { return model_; }
  void SetModel(std::shared_ptr<BuffsModel> m) {
    model_ = std::move(m);
    Notify();
  }

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    v("_model", model_);
  }

 private:
  std::shared_ptr<BuffsModel> model_;
};

// One winner of the coin slots' jackpot (Unix ms of the win).
struct JackPotWinner {
  std::string nickname;
  std::int32_t amount = 0;
  std::int64_t timestamp = 0;

  template <class V>
  void Fields(V& v) {
    TB_F(nickname);
    TB_FR(amount, Clamped(0, kMaxStoredAmount));
    TB_FR(timestamp, Clamped(0, kLatestStoredMs));
  }
  bool operator==(const JackPotWinner&) const = default;
};

// The coin slots' run: free spins, the losing runs, the jackpot's count and its last winners, the
// chosen bet, a spin's reward not granted yet (already multiplied by its bet) and the run's totals.
// `totalSpins` and `betIndex` outlive a run. `lastViewedWinnersTimestamp` is the time up to which
// the simulated spins of the jackpot are counted.
class SlotsForGoldUserData : public BaseEventDataItem {
  TB_DATA_ITEM(SlotsForGoldUserData)
 public:
  std::int64_t lastViewedWinnersTimestamp = 0;
  std::int32_t freeSpins = 0;
  std::int32_t spinsWithoutWin = 0;
  std::int32_t freeSpinsWithoutWin = 0;
  std::int32_t currentJackpotSpin = 0;
  std::int32_t totalSpins = 0;
  std::int32_t currentSpin = 0;
  std::vector<JackPotWinner> jackPotWinners;
  std::int32_t betIndex = 0;
  std::optional<RewardData> notCollectedReward;
  std::int32_t coinsSpent = 0;
  std::int32_t rewardsGot = 0;

  template <class V>
  void Fields(V& v) {
    BaseEventDataItem::Fields(v);
    TB_FR(lastViewedWinnersTimestamp, Clamped(0, kLatestStoredMs));
    TB_FR(freeSpins, Clamped(0, kMaxStoredAmount));
    TB_FR(spinsWithoutWin, Clamped(0, kMaxStoredAmount));
    TB_FR(freeSpinsWithoutWin, Clamped(0, kMaxStoredAmount));
    TB_FR(currentJackpotSpin, Clamped(0, kMaxStoredAmount));
    TB_FR(totalSpins, Clamped(0, kMaxStoredAmount));
    TB_FR(currentSpin, Clamped(0, kMaxStoredAmount));
    TB_F(jackPotWinners);
    TB_FR(betIndex, Clamped(0, 1000));
    TB_F(notCollectedReward);
    TB_FR(coinsSpent, Clamped(0, kMaxStoredAmount));
    TB_FR(rewardsGot, Clamped(0, kMaxStoredAmount));
  }
};

class SlotsUserData : public BaseTournamentDataItem {
  TB_DATA_ITEM(SlotsUserData)
 public:
  // The reward of the last paid spin until it has been granted (a restart shows and grants it); a
  // count of 0 is none.
  RewardData pendingRewardItem;
  // Paid spins in the current run.
  std::int32_t spinAmount = 0;

  template <class V>
  void Fields(V& v) {
    BaseTournamentDataItem::Fields(v);
    TB_F(pendingRewardItem);
    TB_FR(spinAmount, Clamped(0, kMaxStoredAmount));
  }
};

class DicesUserData : public BaseTournamentDataItem {
  TB_DATA_ITEM(DicesUserData)
 public:
  // The stored names of these two begin with the Cyrillic letter es (U+0441), as old saves and the
  // dice board's own record have them; the members are spelt with a Latin c.
  static constexpr const char* kCurrentCellIndexName = "\xD1\x81urrentCellIndex";
  static constexpr const char* kCurrentRoundName = "\xD1\x81urrentRound";

  DiceCellReward pendingCellReward;
  std::int32_t currentCellIndex = 0;
  std::int32_t currentRound = 0;
  std::vector<RewardData> pendingRoundRewards;
  // Throws made in the run.
  std::int32_t throwAmount = 0;

  template <class V>
  void Fields(V& v) {
    BaseTournamentDataItem::Fields(v);
    TB_F(pendingCellReward);
    RangedField(v, kCurrentCellIndexName, currentCellIndex, Clamped(0, kMaxStoredAmount));
    RangedField(v, kCurrentRoundName, currentRound, Clamped(0, kMaxStoredAmount));
    TB_F(pendingRoundRewards);
    TB_FR(throwAmount, Clamped(0, kMaxStoredAmount));
  }
};

class VegetablesUserData : public BaseTournamentDataItem {
  TB_DATA_ITEM(VegetablesUserData)
 public:
  std::vector<bool> stagesCompleted = std::vector<bool>(5, false);
  EventProgressData eventProgressData;
  std::string lastEventId;
  std::int32_t tryIndex = 0;
  std::int32_t pouredDrops = 0;
  std::int32_t lastGolderCarrotSpawned = 0;
  bool freeDropsClaimed = false;
  std::vector<std::int32_t> rewardClaimedStages{0};
  std::int32_t currentCollectedLBPoints = 0;
  VegetableState mainVegetableState{0, 5, 0, GrowType::Common};
  std::vector<VegetableState> secondaryVegetablesState;
  // The player has confirmed the end of the run.
  bool isCompleted = true;

  template <class V>
  void Fields(V& v) {
    BaseTournamentDataItem::Fields(v);
    TB_F(stagesCompleted);
    TB_F(eventProgressData);
    TB_F(lastEventId);
    TB_FR(tryIndex, Clamped(0, kMaxStoredAmount));
    TB_FR(pouredDrops, Clamped(0, kMaxStoredPoints));
    TB_FR(lastGolderCarrotSpawned, Clamped(0, kMaxStoredAmount));
    TB_F(freeDropsClaimed);
    TB_FR(rewardClaimedStages, Clamped(0, kMaxStoredAmount));
    TB_FR(currentCollectedLBPoints, Clamped(0, kMaxStoredPoints));
    TB_F(mainVegetableState);
    TB_F(secondaryVegetablesState);
    TB_F(isCompleted);
  }
};

// The card backs' record: which backs the player owns and which one is on the cards. A new
// profile holds no model; the card-back module makes the default one at its start.
struct CardShirtsModel {
  std::string currentShirtId = "default";
  std::vector<std::string> unlockedShirts{"default"};

  template <class V>
  void Fields(V& v) {
    TB_F(currentShirtId);
    TB_F(unlockedShirts);
  }
};

class CardShirtsUserData : public DataItem {
  TB_DATA_ITEM(CardShirtsUserData)
 public:
  std::optional<CardShirtsModel> _model;

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_F(_model);
  }
};
// The chest beside the play button: one configured reward of the chest (its card's icon, its size
// for the size guarantees and its weight in the draw).
enum class ChestRewardSize : std::int32_t { Small = 0, Medium = 1, Large = 2 };

struct ChestRewardData : RewardData {
  std::int32_t IconId = 0;
  ChestRewardSize Size = ChestRewardSize::Small;
  std::int32_t RewardWeight = 0;

  template <class V>
  void Fields(V& v) {
    RewardData::Fields(v);
    TB_FR(IconId, Clamped(0, 64));
    TB_FR(Size, Kinds(ChestRewardSize::Small, ChestRewardSize::Large));
    TB_FR(RewardWeight, Clamped(0, kMaxStoredAmount));
  }
  bool operator==(const ChestRewardData&) const = default;
};

// The chest under way: its countdown (Unix ms, 0 before it starts), the keys of the level being
// played or just won and not yet counted, the keys counted, the reward fixed once the keys are in
// and the cards the dialog showed after the player's pick.
struct ChestEventModel {
  std::int32_t LaunchNumber = 0;
  std::int64_t StartTime = 0;
  std::int64_t EndTime = 0;
  std::int32_t PendingCollectedKeys = 0;
  std::int32_t CollectedKeys = 0;
  bool WasShown = false;
  std::optional<ChestRewardData> PendingReward;
  std::vector<ChestRewardData> LaseShownRewards;
  std::int32_t LastSelectedCardIndex = -1;

  template <class V>
  void Fields(V& v) {
    TB_F(LaunchNumber);
    TB_FR(StartTime, Clamped(0, kLatestStoredMs));
    TB_FR(EndTime, Clamped(0, kLatestStoredMs));
    TB_FR(PendingCollectedKeys, Clamped(0, kMaxStoredAmount));
    TB_FR(CollectedKeys, Clamped(0, kMaxStoredAmount));
    TB_F(WasShown);
    TB_F(PendingReward);
    TB_F(LaseShownRewards);
    TB_FR(LastSelectedCardIndex, Clamped(-1, 64));
  }
  // A pending reward of nothing is dropped.
  void Validate() {
    if (PendingReward && PendingReward->Count < 1) PendingReward.reset();
  }
};

class ChestEventData : public DataItem {
  TB_DATA_ITEM(ChestEventData)
 public:
  static constexpr std::int32_t LIMIT_REWARDS = 6;
  std::int32_t _rewardCounter = 0;
  std::vector<ChestRewardData> _claimedRewards;
  std::int32_t _collectedChests = 0;
  std::int32_t _triggerCounter = 0;
  std::optional<ChestEventModel> _model;

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_FR(_rewardCounter, Clamped(0, LIMIT_REWARDS - 1));
    TB_F(_claimedRewards);
    TB_FR(_collectedChests, Clamped(0, kMaxStoredAmount));
    TB_FR(_triggerCounter, Clamped(0, kMaxStoredAmount));
    TB_F(_model);
  }
  // The claim goes into the history of the last six (the oldest drops out) and the cycle's count
  // moves on, back to 0 after six; saved.
  void ClaimReward(const ChestRewardData& reward) {
    if (static_cast<std::int32_t>(_claimedRewards.size()) >= LIMIT_REWARDS) _claimedRewards.erase(_claimedRewards.begin());
    _claimedRewards.push_back(reward);
    _rewardCounter = _rewardCounter + 1 >= LIMIT_REWARDS ? 0 : _rewardCounter + 1;
    Notify();
  }
  void SaveModel(const ChestEventModel& model) {
    _model = model;
    Notify();
  }
};
// The garden decor run: the upgrades bought in this run (indexes into the configuration's list, in
// buying order), the wins counted towards the next award and the win-in-a-row count seen at the last
// check. The balance is the base's currentCollectedCurrency.
class DecorUserData : public BaseEventWithGameManagerDataItem {
  TB_DATA_ITEM(DecorUserData)
 public:
  std::vector<std::int32_t> stagesBought;
  std::int32_t completeLevelInARow = 0;
  std::int32_t lastSavedWinsInARow = 0;
  bool badgeDisappear = false;
  std::int32_t lastCollectedCurrency = 0;

  template <class V>
  void Fields(V& v) {
    BaseEventWithGameManagerDataItem::Fields(v);
    TB_F(stagesBought);
    TB_FR(completeLevelInARow, Clamped(0, 2));
    TB_FR(lastSavedWinsInARow, Clamped(0, kMaxStoredAmount));
    TB_F(badgeDisappear);
    TB_FR(lastCollectedCurrency, Clamped(0, kMaxStoredAmount));
  }
};
// The fireworks run: the fireworks the player holds, one per won level in a row, at most three.
class FireworksUserData : public BaseEventWithGameManagerDataItem {
  TB_DATA_ITEM(FireworksUserData)
 public:
  static constexpr std::int32_t MAX_FIREWORKS_AMOUNT = 3;
  std::int32_t currentWinStreak = 0;
  // The player's wins in a row as the count last followed them (-1: not known, a record written
  // before it was kept): a round that ended after the last check of a process that then closed is
  // counted at the next start.
  std::int32_t countedWinsInRow = -1;

  template <class V>
  void Fields(V& v) {
    BaseEventWithGameManagerDataItem::Fields(v);
    TB_FR(currentWinStreak, Clamped(0, MAX_FIREWORKS_AMOUNT));
    TB_F(countedWinsInRow);
  }
};

class GemHuntUserData : public BaseTournamentDataItem {
  TB_DATA_ITEM(GemHuntUserData)
 public:
  std::int32_t prevMultiplier = 0;
  // Per progress stage (index = stage number - 1): its reward was collected.
  std::vector<bool> stagesCompleted;
  // The gem cards the last won level asked for, and those of them collected in time.
  std::int32_t lastCardsWithItemsOnLevelStart = 0;
  std::int32_t lastCollectedCardsCount = 0;

  template <class V>
  void Fields(V& v) {
    BaseTournamentDataItem::Fields(v);
    TB_FR(prevMultiplier, Clamped(0, kMaxStoredAmount));
    TB_F(stagesCompleted);
    TB_FR(lastCardsWithItemsOnLevelStart, Clamped(0, kMaxStoredAmount));
    TB_FR(lastCollectedCardsCount, Clamped(0, kMaxStoredAmount));
  }
};

// The offer wall's coins: the reward waiting under its transaction id, and the id of the last one
// the player was paid.
class OfferWallData : public DataItem {
  TB_DATA_ITEM(OfferWallData)
 public:
  std::string LastTransactionId;
  std::string StoredTransactionId;
  std::int32_t StoredReward = 0;
  // The ids claimed before the last one, newest last, at most kClaimedIdsKept: a service that
  // sends an older payment again is not paid again.
  std::vector<std::string> ClaimedTransactionIds;
  static constexpr size_t kClaimedIdsKept = 64;

  bool WasClaimed(const std::string& id) const;
  // The waiting id becomes the last claimed one; the one before joins the claimed ids.
  void MarkStoredClaimed();

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_F(LastTransactionId);
    TB_F(StoredTransactionId);
    TB_FR(StoredReward, Clamped(0, kMaxStoredAmount));
    TB_F(ClaimedTransactionIds);
  }
};
// The squirrel market run: points won in levels wait as pending progress until the market's dialog
// moves them into the current box; a full box pays its rewards and gives way to the next (the last
// configured one repeats as the endless box). Fields the event does not use keep their stored names
// so that stored records keep their shape.
class SquirrelMarketData : public BaseEventWithGameManagerDataItem {
  TB_DATA_ITEM(SquirrelMarketData)
 public:
  std::int32_t PendingBoxProgress = 0;
  std::int32_t CurrentBoxProgress = 0;
  std::int32_t lastGamePoints = 0;
  std::int32_t CurrentBox = 0;
  std::int32_t CurrentMixedItem = 0;
  std::int32_t AmountPlayedGamesOnLastStage = 0;
  std::int32_t AmountPlayedGames = 0;
  bool IsCompleted = false;
  std::int32_t LevelsAmountInTheTop = 0;
  std::int32_t VictoryPerBox = 0;
  std::int32_t LbFrom = 0;
  std::int32_t LbTo = 0;
  std::optional<TournamentSessionStatistics> currentSessionStats;
  std::int32_t leaderboardPlace = 0;
  std::vector<TournamentBotModel> allBots;
  std::int64_t lastTournamentPlayedDay = 0;  // date ticks
  std::int32_t defaultPlayerTick = 0;
  std::int32_t tournamentTickCount = 0;
  std::int64_t lastBotTickTimestamp = 0;  // date ticks
  bool wasStopped = false;
  std::int32_t currentCollectedPoints = 0;
  std::int32_t totalCollectedCurrency = 0;
  bool wasStarted = false;
  std::int32_t pendingCollectedPoints = 0;
  bool pendingParticipationReward = false;
  bool participationRewardApplied = false;
  std::int32_t previousLeaderboardPlace = 0;
  std::int32_t pendingCollectedCurrency = 0;

  // The pending points go into the current box (saved).
  void ApplyPendingCollectionItems() {
    CurrentBoxProgress += PendingBoxProgress;
    currentCollectedPoints += PendingBoxProgress;
    PendingBoxProgress = 0;
    lastGamePoints = 0;
    Notify();
  }
  // The current box of cost `maxProgress` is complete: the points beyond it stay pending for the
  // next box (saved).
  void CompleteBox(std::int32_t maxProgress) {
    currentCollectedPoints += maxProgress - CurrentBoxProgress;
    PendingBoxProgress = CurrentBoxProgress + PendingBoxProgress - maxProgress;
    CurrentBoxProgress = 0;
    lastGamePoints = 0;
    VictoryPerBox = 0;
    CurrentBox += 1;
    Notify();
  }
  void CompleteEvent() {
    IsCompleted = true;
    Notify();
  }

  template <class V>
  void Fields(V& v) {
    BaseEventWithGameManagerDataItem::Fields(v);
    TB_FR(PendingBoxProgress, Clamped(0, kMaxStoredPoints));
    TB_FR(CurrentBoxProgress, Clamped(0, kMaxStoredPoints));
    RangedField(v, "LastGamePoints", lastGamePoints, Clamped(0, kMaxStoredPoints));
    TB_FR(CurrentBox, Clamped(0, kMaxStoredAmount));
    TB_FR(CurrentMixedItem, Clamped(0, kMaxStoredAmount));
    TB_FR(AmountPlayedGamesOnLastStage, Clamped(0, kMaxStoredAmount));
    TB_FR(AmountPlayedGames, Clamped(0, kMaxStoredAmount));
    TB_F(IsCompleted);
    RangedField(v, "AmountLevelsInTheTop", LevelsAmountInTheTop, Clamped(0, kMaxStoredAmount));
    TB_FR(VictoryPerBox, Clamped(0, kMaxStoredAmount));
    TB_FR(LbFrom, Clamped(0, kMaxStoredAmount));
    TB_FR(LbTo, Clamped(0, kMaxStoredAmount));
    TB_F(currentSessionStats);
    TB_FR(leaderboardPlace, Clamped(0, kMaxStoredAmount));
    TB_F(allBots);
    TB_FR(lastTournamentPlayedDay, Clamped(0, kLatestStoredTicks));
    TB_FR(defaultPlayerTick, Clamped(0, kMaxStoredPoints));
    TB_FR(tournamentTickCount, Clamped(0, kMaxStoredAmount));
    TB_FR(lastBotTickTimestamp, Clamped(0, kLatestStoredTicks));
    TB_F(wasStopped);
    TB_FR(currentCollectedPoints, Clamped(0, kMaxStoredPoints));
    TB_FR(totalCollectedCurrency, Clamped(0, kMaxStoredPoints));
    TB_F(wasStarted);
    TB_FR(pendingCollectedPoints, Clamped(0, kMaxStoredPoints));
    TB_F(pendingParticipationReward);
    TB_F(participationRewardApplied);
    TB_FR(previousLeaderboardPlace, Clamped(0, kMaxStoredAmount));
    TB_FR(pendingCollectedCurrency, Clamped(0, kMaxStoredPoints));
  }
};
// The post-game contest: the round (a timed period) under way, where its stars started, the badge's
// share of them and the next progress chest.
class EndlessLevelsUserData : public BaseTournamentDataItem {
  TB_DATA_ITEM(EndlessLevelsUserData)
 public:
  std::int32_t currentMaxGlade = 0;
  bool unlocked = false;
  std::int32_t starsAtStart = 0;
  std::int32_t levelsPlayed = 0;
  std::int32_t badgeStars = 0;
  std::int32_t pendingBadgeStars = 0;
  std::int32_t roundNumber = 0;
  std::int32_t progressionIndex = 0;
  std::int64_t endTimestamp = 0;
  std::optional<std::vector<TournamentPlayerData>> lastShownTopPlaces;
  std::int32_t lastShownActualPlace = 0;

  template <class V>
  void Fields(V& v) {
    BaseTournamentDataItem::Fields(v);
    TB_FR(currentMaxGlade, Clamped(0, kMaxStoredAmount));
    TB_F(unlocked);
    TB_FR(starsAtStart, Clamped(0, kMaxStoredAmount));
    TB_FR(levelsPlayed, Clamped(0, kMaxStoredAmount));
    TB_FR(badgeStars, Clamped(0, kMaxStoredAmount));
    TB_FR(pendingBadgeStars, Clamped(0, kMaxStoredAmount));
    TB_FR(roundNumber, Clamped(0, kMaxStoredAmount));
    TB_FR(progressionIndex, Clamped(0, kMaxStoredAmount));
    TB_FR(endTimestamp, Clamped(0, kLatestStoredMs));
    TB_F(lastShownTopPlaces);
    TB_FR(lastShownActualPlace, Clamped(0, kMaxStoredAmount));
  }
};
// The master league's run: the star contest before the endless glade keeps the same fields as the
// endless levels' round (where its stars started, the badge's share of them, the next chest).
TB_PLAIN_SUB_RECORD(MasterLeagueUserData, EndlessLevelsUserData)

// The invite record.
class ViralData : public BaseEventDataItem {
  TB_DATA_ITEM(ViralData)
 public:
  std::string ReferralKey;
  std::string InvitationKey;
  std::int32_t FriendsAmount = 0;
  bool WelcomeFriendClaimed = false;
  bool WelcomeFriendDialogShown = false;
  bool IsReferralRegistered = false;
  std::int32_t InvitationAmount = 0;

  template <class V>
  void Fields(V& v) {
    BaseEventDataItem::Fields(v);
    TB_F(ReferralKey);
    TB_F(InvitationKey);
    TB_FR(FriendsAmount, Clamped(0, kMaxStoredAmount));
    TB_F(WelcomeFriendClaimed);
    TB_F(WelcomeFriendDialogShown);
    TB_F(IsReferralRegistered);
    TB_FR(InvitationAmount, Clamped(0, kMaxStoredAmount));
  }
  bool HasInvitation() const { return !InvitationKey.empty(); }
};

// How many levels were started with one booster.
struct UsedBooster {
  Game::BoosterType BoosterType = Game::BoosterType::None;
  std::int32_t CountGames = 0;

  template <class V>
  void Fields(V& v) {
    TB_FR(BoosterType, Kinds(Game::BoosterType::None, Game::BoosterType::BoosterExtraCards));
    TB_FR(CountGames, Clamped(0, kMaxStoredAmount));
  }
  bool operator==(const UsedBooster&) const = default;
};

// One booster's stock: pieces and a running time period.
struct GameBoosterProfile {
  Game::BoosterType BoosterType = Game::BoosterType::None;
  std::int64_t InfiniteTimestamp = 0;  // Unix seconds: end of the running period; 0 when none
  std::int64_t ReachTimestamp = 0;     // Unix seconds: the latest time grant
  std::int32_t Amount = 0;
  bool IsSelected = false;

  // The running period's end minus now (negative once it is over), never more than the span of the
  // latest grant: a clock set back leaves the end where it was, so returning the clock gains
  // nothing, and a timer shows at most the period.
  std::int64_t SecondsLeft(std::int64_t nowSeconds) const {
    const std::int64_t left = InfiniteTimestamp - nowSeconds;
    if (ReachTimestamp <= 0 || InfiniteTimestamp < ReachTimestamp) return left;
    return left < InfiniteTimestamp - ReachTimestamp ? left : InfiniteTimestamp - ReachTimestamp;
  }

  template <class V>
  void Fields(V& v) {
    TB_FR(BoosterType, Kinds(Game::BoosterType::None, Game::BoosterType::BoosterExtraCards));
    TB_FR(InfiniteTimestamp, Clamped(0, kLatestStoredSecond));
    TB_FR(ReachTimestamp, Clamped(0, kLatestStoredSecond));
    TB_FR(Amount, Clamped(0, kMaxStoredAmount));
    TB_F(IsSelected);
  }
  bool operator==(const GameBoosterProfile&) const = default;
};

// The pre-level boosters' record: the stock, what the player has learned and used, and the state of
// the prolong-session bonus.
class GameBoostersData : public DataItem {
  TB_DATA_ITEM(GameBoostersData)
 public:
  std::vector<GameBoosterProfile> BoosterProfiles;  // the stock, at most one record per booster
  bool FirstInitCompleted = false;                  // FirstInitOnLevel is recorded
  std::vector<Game::BoosterType> LearnedBoosters;   // started a round with while the dialog hinted them
  std::int32_t FirstInitOnLevel = 0;                // completed levels when the boosters first ran
  std::vector<UsedBooster> UsedBoosters;
  std::vector<Game::BoosterType> SampleBoosters;    // every booster ever received, first receipt first
  std::vector<Game::BoosterType> AwaitingForStart;  // periods begun while none was running
  bool Used2BoosterSimultaneouslyOnce = false;
  std::vector<Game::BoosterType> ProlongSessionBox;  // not yet drawn for the prolong-session bonus
  Game::BoosterType PendingProlongSessionReward = Game::BoosterType::None;
  std::int64_t LastBonusActivatedTime = 0;  // Unix ms of the last prolong-session bonus

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_F(BoosterProfiles);
    TB_F(FirstInitCompleted);
    TB_FR(LearnedBoosters, Kinds(Game::BoosterType::BoosterTornado, Game::BoosterType::BoosterExtraCards));
    TB_FR(FirstInitOnLevel, Clamped(0, kMaxStoredAmount));
    TB_F(UsedBoosters);
    TB_FR(SampleBoosters, Kinds(Game::BoosterType::BoosterTornado, Game::BoosterType::BoosterExtraCards));
    TB_FR(AwaitingForStart, Kinds(Game::BoosterType::BoosterTornado, Game::BoosterType::BoosterExtraCards));
    TB_F(Used2BoosterSimultaneouslyOnce);
    TB_FR(ProlongSessionBox, Kinds(Game::BoosterType::BoosterTornado, Game::BoosterType::BoosterExtraCards));
    TB_FR(PendingProlongSessionReward, Kinds(Game::BoosterType::None, Game::BoosterType::BoosterExtraCards));
    TB_FR(LastBonusActivatedTime, Clamped(0, kLatestStoredMs));
  }
  // The count record of the booster, or nullptr.
  UsedBooster* GetUsedBooster(Game::BoosterType type) {
    for (auto& used : UsedBoosters)
      if (used.BoosterType == type) return &used;
    return nullptr;
  }
};
// The player's status: the XP that sets the status level and rank, the XP earned and not yet shown
// (it becomes XP when the badge or the status dialog shows it), and the baseline of the level-up
// analytics.
class PlayerStatusUserData : public BaseEventDataItem {
  TB_DATA_ITEM(PlayerStatusUserData)
 public:
  std::int32_t Xp = 0;
  std::int32_t PendingXp = 0;
  std::int32_t PendingBadgeXp = 0;
  std::int64_t PlayedLevelsOnLastLevelUp = 0;
  std::int64_t TimestampOnLastLevelUp = 0;

  template <class V>
  void Fields(V& v) {
    BaseEventDataItem::Fields(v);
    TB_FR(Xp, Clamped(0, kMaxStoredXp));
    TB_FR(PendingXp, Clamped(0, kMaxStoredXp));
    TB_FR(PendingBadgeXp, Clamped(0, kMaxStoredXp));
    TB_FR(PlayedLevelsOnLastLevelUp, Clamped(0, kMaxStoredAmount));
    TB_FR(TimestampOnLastLevelUp, Clamped(0, kLatestStoredMs));
  }
};

// The player's cosmetics: the chosen and owned card backs, frames and ranks ("Default" is each
// kind's starting item), the avatar picture (1: the social network's, any other: that default
// picture) and the name the player shows.
class CosmeticUserData : public DataItem {
  TB_DATA_ITEM(CosmeticUserData)
 public:
  std::string currentShirt = "Default";
  std::vector<std::string> unlockedShirts{"Default"};
  std::string currentFrame = "Default";
  std::vector<std::string> unlockedFrames{"Default"};
  std::string currentRank = "Default";
  std::vector<std::string> unlockedRanks{"Default"};
  std::int32_t customAvatarId = 0;
  std::string customUserName;

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_F(currentShirt);
    TB_F(unlockedShirts);
    TB_F(currentFrame);
    TB_F(unlockedFrames);
    TB_F(currentRank);
    TB_F(unlockedRanks);
    TB_FR(customAvatarId, Clamped(0, kMaxStoredAmount));
    TB_F(customUserName);
  }
};

// The cascade offer's run: the last step taken (-1: none in this run), whether the dialog was shown
// once in the run and when it was last seen, and how many of the player's purchases the chain has
// already looked at (a purchase is matched to the head step once, also after a restart).
class CascadeOfferData : public BaseEventDataItem {
  TB_DATA_ITEM(CascadeOfferData)
 public:
  std::int32_t LastClaimedRewardId = -1;
  bool IsIntroduced = false;
  std::int64_t LastOfferSeen = 0;  // Unix ms
  std::int32_t SeenTransactions = 0;

  template <class V>
  void Fields(V& v) {
    BaseEventDataItem::Fields(v);
    TB_FR(LastClaimedRewardId, Clamped(-1, kMaxStoredAmount));
    TB_F(IsIntroduced);
    TB_FR(LastOfferSeen, Clamped(0, kLatestStoredMs));
    TB_FR(SeenTransactions, Clamped(0, kMaxStoredAmount));
  }
};
// The no-ads offer's record. The game does not sell the offer; the record is kept (the developer
// panel shows and changes it).
class NoAdsData : public DataItem {
  TB_DATA_ITEM(NoAdsData)
 public:
  bool InterstitialAdsDisabled = false;
  std::int32_t InterstitialShownCounter = 0;
  std::int64_t LastDialogShownDate = 0;  // Unix ms
  std::int32_t ImpressionsCounter = 0;

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_F(InterstitialAdsDisabled);
    TB_FR(InterstitialShownCounter, Clamped(0, kMaxStoredAmount));
    TB_FR(LastDialogShownDate, Clamped(0, kLatestStoredMs));
    TB_FR(ImpressionsCounter, Clamped(0, kMaxStoredAmount));
  }
};
// The big sale's record. The sale never runs in this game; the record is kept as it was stored.
class BigSaleData : public DataItem {
  TB_DATA_ITEM(BigSaleData)
 public:
  bool IntroducedForNewUser = false;
  bool HasSuccessfulTransaction = false;
  std::int64_t LastDialogShownDate = 0;  // Unix ms

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_F(IntroducedForNewUser);
    TB_F(HasSuccessfulTransaction);
    TB_FR(LastDialogShownDate, Clamped(0, kLatestStoredMs));
  }
};
// The deal balance's record: the player's copies of the configured victory boxes for added extra
// cards, drawn from without putting back (the deal balance draws from them).
class BalanceData : public DataItem {
  TB_DATA_ITEM(BalanceData)
 public:
  std::vector<VictoryBox> ExtraCardBoxes;    // bought extra cards
  std::vector<VictoryBox> AdExtraCardBoxes;  // extra cards given for an ad

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_F(ExtraCardBoxes);
    TB_F(AdExtraCardBoxes);
  }
};
// The hard levels' record: the outcomes still to be used by hard levels, in order of use, and the
// generated hard-level positions beyond the configured first ones (ascending).
class HardLevelsData : public DataItem {
  TB_DATA_ITEM(HardLevelsData)
 public:
  std::vector<GameBalancers> Bag;
  std::vector<std::int32_t> HardLevels;

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_FR(Bag, Kinds(GameBalancers::None, GameBalancers::DefeatWith10PercentOfCards));
    TB_FR(HardLevels, Clamped(0, kMaxStoredAmount));
  }
};
// The market's record: the purchases of each product still allowed in the current limit period, when
// the limits refill, and the transactions whose rewards were granted (keyed "store:transaction id"),
// so that a purchase the store reports again is never granted twice.
class MarketData : public DataItem {
  TB_DATA_ITEM(MarketData)
 public:
  SerializableDictionary<std::string, std::int32_t> ProductLimits;
  std::int64_t ResetLimitsDate = 0;  // Unix ms; 0: not set
  std::vector<std::string> GrantedTransactions;

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_FR(ProductLimits, Clamped(0, kMaxStoredAmount));
    TB_FR(ResetLimitsDate, Clamped(0, kLatestStoredMs));
    TB_F(GrantedTransactions);
  }

  bool IsGranted(const std::string& key) const {
    for (const auto& k : GrantedTransactions)
      if (k == key) return true;
    return false;
  }
};

class NotificationData : public DataItem {
  TB_DATA_ITEM(NotificationData)
 public:
  std::int64_t LastAskTime = 0;  // Unix ms
  std::int32_t AskCounter = 0;

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_FR(LastAskTime, Clamped(0, kLatestStoredMs));
    TB_FR(AskCounter, Clamped(0, kMaxStoredAmount));
  }
};

class UserLeagueData : public DataItem {
  TB_DATA_ITEM(UserLeagueData)
 public:
  LeagueType currentLeague = LeagueType::Wood;
  LeagueType previousLeague = LeagueType::Wood;
  bool needShow = false;

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_FR(currentLeague, Kinds(LeagueType::None, LeagueType::Diamond));
    TB_FR(previousLeague, Kinds(LeagueType::None, LeagueType::Diamond));
    TB_F(needShow);
  }
};

// The rotation positions of the simulated competitors' identity lists: the last position taken from
// the registered list, the unknown list and the duel list (0 in a new profile).
class BotsProfileManagerDataItem : public DataItem {
  TB_DATA_ITEM(BotsProfileManagerDataItem)
 public:
  std::int32_t lastUsedBotRegistered = 0;
  std::int32_t lastUsedBotUnknown = 0;
  std::int32_t lastUsedPvpBot = 0;

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_FR(lastUsedBotRegistered, Clamped(0, kMaxStoredAmount));
    TB_FR(lastUsedBotUnknown, Clamped(0, kMaxStoredAmount));
    TB_FR(lastUsedPvpBot, Clamped(0, kMaxStoredAmount));
  }
};
// What the player has learned: knowledge got (in the order got) and learning steps completed,
// each held once. Every change is announced at once, so the profile saves it.
class LearningProgressData : public DataItem {
  TB_DATA_ITEM(LearningProgressData)
 public:
  std::vector<Knowledge> haveGotKnowledge;
  std::vector<std::int32_t> haveCompletedSteps;

  template <class V>
  void Fields(V& v) {
    DataItem::Fields(v);
    TB_FR(haveGotKnowledge, Within(0, kKnowledgeCount - 1));
    TB_FR(haveCompletedSteps, Clamped(0, kMaxStoredAmount));
  }

  const std::vector<Knowledge>& HaveGotKnowledge() const { return haveGotKnowledge; }
  const std::vector<std::int32_t>& HaveCompletedSteps() const { return haveCompletedSteps; }
  bool Has(Knowledge knowledge) const;
  void KnowledgeWasGot(Knowledge knowledge);
  void LearningStepWasCompleted(std::int32_t step);
  // Forgets the knowledge, so that its tutorial shows again.
  void Drop(Knowledge knowledge);
};

}  // namespace Tillbrook::Game
