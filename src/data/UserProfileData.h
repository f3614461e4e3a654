#pragma once
// The player's profile: record 1 of "UserProfile". Every announced change writes the whole record at
// once through its storage. 38 sub-records (the harvest's timer among them: a collection left for
// a later save would pay again after a restart; the missions' record, whose earned rewards must
// outlive a restart) and every rewarded-ads entry forward their own changes as changes of the
// profile; AppVersion, ProgressiveDaily, Tournament and learningProgressData do not, and are written
// with the profile's next announced change. A lesson learned is such a change: the learning record's
// announcement writes the whole profile, as the features that learn take it to.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataItem.h"
#include "data/DataTypes.h"
#include "data/ProfileRecords.h"
#include "data/ProfileSubRecords.h"
#include "data/SerializableDictionary.h"

namespace Tillbrook::Game {

// The profile's nested maps.
using Swapper = SerializableDictionary<std::int32_t, std::int32_t>;
using VIPLevelSwapper = SerializableDictionary<PrestigeLevelType, Swapper>;
using VIPPrestigeToIntMap = SerializableDictionary<PrestigeLevelType, std::int32_t>;
using TopIndexes = SerializableDictionary<std::string, std::int32_t>;
using StringCalendarEntryMap = SerializableDictionary<std::string, EventCalendarEntry>;

// Values of the game status map that belong to other features; each is absent until that feature
// sets its source.
struct GameStatusSources {
  std::function<bool()> isAdsActive;
  std::function<bool()> isBattlePassActive;
  std::function<bool()> isGoldenTicketBought;
  std::function<bool()> isPlayerInPostgame;
  // The player's status level, or none while the player-status configuration is not loaded.
  std::function<std::optional<std::int32_t>()> playerStatusLevel;
};

// A read and a write that announces the change (the storage writes the profile at once).
#define TB_PROFILE_PROPERTY(Type, Name, field) \
  Type Name() const { return field; }          \
  void Set##Name(Type value) {                 \
    field = std::move(value);                  \
    NotifyAboutUpdating();                     \
  }

// More levels than a player completes in years of daily play: a count beyond is no play's.
inline constexpr double kMaxCompletedLevels = 50'000;
// A level price beyond any price table: ten times it (the day's limit of bonus coins) and times the
// largest bet still fit an int.
inline constexpr double kMaxLevelPrice = 10'000'000;
// Far above any bet the level start offers.
inline constexpr double kMaxStoredBet = 100;
// Running totals of coins kept as doubles: far beyond what a player earns or spends.
inline constexpr double kMaxStoredTotal = 1e15;
// The milliseconds of a day: the install time of day is one of them.
inline constexpr double kMsPerDay = 86'400'000;

class UserProfileData : public UserDataItem<ProfileData> {
  TB_DATA_ITEM(UserProfileData)
  // Every change is saved whole, so the profile keeps the written text of each sub-record it listens
  // to and writes again only those that told of a change (their own Notify) or marked one. A Notify
  // of the profile itself may follow a change anywhere in it: it writes them all again, but for
  // the records that tell of every change themselves (the leaderboards').
  void Notify() override;

 public:
  template <class T>
  using Ptr = std::shared_ptr<T>;

  UserProfileData();
  ~UserProfileData() override;

  // --- sub-records (0 to 38) ---
  Ptr<Game::AppVersion> AppVersion;
  std::vector<Ptr<Game::RewardedAdsData>> RewardedAdsData;
  Ptr<UserHarvestData> Harvest;
  Ptr<ProgressiveDailyData> ProgressiveDaily;
  Ptr<PaymentHistoryData> PaymentHistory;
  Ptr<FreeHelpersData> FreeHelpers;
  Ptr<UserSimpleMissionData> Missions;
  Ptr<UserTournamentData> Tournament;
  Ptr<RadevoRouletteData> UserRouletteData;
  Ptr<PiggyBankData> PiggyBank;
  Ptr<BuffsData> Buffs;
  Ptr<Game::AdventureBoxUserData> AdventureBoxUserData;
  Ptr<Game::SlotsForGoldUserData> SlotsForGoldUserData;
  Ptr<Game::SlotsUserData> SlotsUserData;
  Ptr<Game::DicesUserData> DicesUserData;
  Ptr<Game::VegetablesUserData> VegetablesUserData;
  Ptr<Game::CardShirtsUserData> CardShirtsUserData;
  Ptr<ChestEventData> ChestEvent;
  Ptr<Game::DecorUserData> DecorUserData;
  Ptr<Game::FireworksUserData> FireworksUserData;
  Ptr<Game::GemHuntUserData> GemHuntUserData;
  Ptr<Game::RacingUserData> RacingUserData;
  Ptr<Game::OfferWallData> OfferWallData;
  Ptr<Game::SquirrelMarketData> SquirrelMarketData;
  Ptr<EndlessLevelsUserData> EndlessLevelsData;
  Ptr<MasterLeagueUserData> MasterLeagueData;
  Ptr<Game::ViralData> ViralData;
  Ptr<Game::GameBoostersData> GameBoostersData;
  Ptr<Game::PlayerStatusUserData> PlayerStatusUserData;
  Ptr<Game::CollectionUserData> CollectionUserData;
  Ptr<CosmeticUserData> CosmeticData;
  Ptr<Game::CascadeOfferData> CascadeOfferData;
  Ptr<Game::NoAdsData> NoAdsData;
  Ptr<Game::BigSaleData> BigSaleData;
  Ptr<Game::BalanceData> BalanceData;
  Ptr<PvpCompetitionData> PvpCompetition;
  Ptr<Game::HardLevelsData> HardLevelsData;
  Ptr<Game::MarketData> MarketData;
  Ptr<Game::NotificationData> NotificationData;

  // --- plain fields (39 to 137) ---
  std::int32_t lastPlayedLevelIndex = 0;
  std::optional<StringCalendarEntryMap> IndividualEventsTutorialCalendar;  // none until first use
  std::int32_t lastPlayedPvpLevelIndex = 0;
  bool appliedFirstBoosters = false;
  Ptr<Game::LearningProgressData> learningProgressData;
  std::int32_t playedLevelsAmount = 0;
  std::int32_t lastStartedLevel = 0;
  std::int32_t playedLevelsAfterPiggyBankBecameAvailable = 0;
  std::int32_t completeLevelsAmount = 0;
  std::int32_t hardLevelsPlayed = 0;
  std::int32_t priceOfLastOpenedLevel = 1000;
  std::int64_t totalPlayedLevelsAmount = 0;
  std::int32_t locale = -1;
  std::vector<std::int32_t> completeVIPLevelsAmount;
  std::string userId;  // not stored
  std::string socialId;
  std::string countryCode;
  std::int32_t coins = 0;
  // The coins of a won round not yet booked; booked once at the next start if the process ended
  // before the round booked them. Written only by the coin ledger.
  std::int32_t unbookedRoundCoins = 0;
  double extraCoins = 0;
  double additionalCoins = 0;
  std::vector<GameBalancers> lastBalanceBag;
  std::int32_t lastBalanceBagId = -1;
  std::vector<GameBalancers> lastBalanceBagRibbonHard;
  std::int32_t lastBalanceBagRibbonHardId = -1;
  double spentCoinsInTotal = 0;
  std::int32_t vipPoints = 0;
  std::optional<std::vector<GameResult>> threeLastGames;  // none until the deal balance makes it
  std::int32_t playedDaysCount = 0;
  std::int32_t levelPlayedSessionCount = 0;
  std::int32_t LevelsPlayedInCurrentDayInterval = 0;  // not stored
  std::int64_t LastPlayedDayInterval = 0;
  std::int64_t lastPlayedDay = 0;
  std::int64_t previousLevelPlayedDay = 0;  // not stored
  std::int64_t lastLevelPlayedDay = 0;
  std::int64_t lastLevelPlayedSessionIndex = 0;
  std::int64_t installDay = 0;
  std::int64_t installTime = 0;
  std::int64_t installTimeRounded = 0;
  std::int64_t lastDailyGiftDay = 0;
  std::int32_t currentProgressMapId = 1;
  std::int32_t currentMapId = 1;
  std::int32_t selectedStepId = 1;
  std::int32_t selectedVIPStepId = 0;
  PrestigeLevelType selectedPrestigeLevelType = PrestigeLevelType::None;
  std::int32_t selectedVIPRouteScreenIndex = 0;
  std::int32_t numberAttemptsToRateGame = 0;
  std::int32_t diffNumberDaysForOldUsersHaventSeenAppRater = 0;
  bool successfullyRateGame = false;
  bool appRaterStartedDateSolved = false;
  std::vector<PrestigeLevelType> acceptedLevelUpDialogs;
  std::vector<PrestigeLevelType> acceptedLevelUpRoute;
  bool agreeWithPolicy = false;
  bool isNewEconomicSystemApplied = false;
  std::int32_t fixedLuckyIndex = 0;
  std::int32_t startedLevelWithEaseGameMode = 0;
  std::vector<std::int32_t> startedVIPLevelsWithEaseGameMode;
  Emotion lastChosenEmotion = Emotion::NONE;
  bool availableEaseGameAfterSuccessfulPurchase = false;
  Game::LastEarnCoinsPerDay lastEarnCoinsPerDay;
  std::vector<std::string> acceptedAdminMessages;
  std::int32_t deficitCounter = 0;
  std::string defaultUserName;
  std::string socialUserName;
  bool socialNetworkIntegrationWasSuggested = false;
  std::int32_t completeLevelsWhenHitPriceThreshold = -1;
  std::int32_t completedGladesWhenHitThreshold = -1;
  std::int64_t lastAskNotificationTime = 0;
  Swapper swappedLevels;
  VIPLevelSwapper swappedVIPLevels;
  VIPPrestigeToIntMap tokenVIPRewardList;
  VIPPrestigeToIntMap vipLevelSprintCompleted;
  std::vector<PrestigeLevelType> vipUnlockedRoutes;
  std::vector<std::int32_t> completedGlades;
  TopIndexes topIndexesMap;
  std::vector<DailyPlayStatistic> dailyPlayStatistics;
  std::int32_t stars = 0;
  std::int32_t pendingStars = 0;
  std::int32_t currentGladeId = 1;
  std::int32_t currentBet = 0;
  std::int32_t defeatStreak = 0;
  std::int32_t victoryStreak = 0;
  GameBalancers lastHardcodeBalancer = GameBalancers::None;
  GameBalancers forcedBalancerForNextGame = GameBalancers::None;
  std::int32_t levelsOnGlade = 0;
  std::int64_t missedAvailableTurnsAmount = 0;
  bool movedToRadevo = false;
  std::int32_t firstRadevoGameSessionIndex = 0;
  std::int32_t movedToRadevoCompleteLevelsAmount = 0;
  bool rollbackRadevoProgress = false;
  bool extraCardsForAdsWereBought = false;
  std::int32_t winRowAmount = 0;
  Ptr<UserLeagueData> LeagueData;
  Ptr<Game::RadevoConvertResultsData> RadevoConvertResultsData;
  std::int32_t numberOfPlayedLevelsOnCurrentGlade = 0;
  Ptr<Game::BotsProfileManagerDataItem> BotsProfileManagerDataItem;
  std::vector<bool> lastHelpfulStatusExtraCardInPredictedGames;
  std::vector<GameBalancers> historyOfGamePredictions;
  AttemptToWinModel lastAttemptToWinModel;
  GameResultTypes lastPredictedGameResult = GameResultTypes::NONE;
  // The social accounts whose device-link reward this profile has booked: the server's replies are
  // not signed, so one replayed for a second link of the same account must not pay again.
  std::vector<std::string> linkRewardedAccounts;

  template <class V>
  void Fields(V& v);

  // --- UserDataItem ---
  void InitDefaultValuesOnCreate() override;
  // The link step, run once after loading (the storage already listens, so announcements write).
  void InjectChildData() override;
  // What a player who has completed no level and holds no coin is still owed of the catalog's
  // opening balance (0 otherwise); the ledger books it when it starts.
  std::int32_t OpeningBalanceDue() const;

  // --- properties ---
  TB_PROFILE_PROPERTY(std::int32_t, LastPlayedLevelIndex, lastPlayedLevelIndex)
  TB_PROFILE_PROPERTY(std::int32_t, LastPlayedPvpLevelIndex, lastPlayedPvpLevelIndex)
  TB_PROFILE_PROPERTY(bool, AppliedFirstBoosters, appliedFirstBoosters)
  TB_PROFILE_PROPERTY(std::int32_t, PlayedLevelsAmount, playedLevelsAmount)
  TB_PROFILE_PROPERTY(std::int32_t, LastStartedLevel, lastStartedLevel)
  TB_PROFILE_PROPERTY(std::int32_t, PlayedLevelsAfterPiggyBankBecameAvailable, playedLevelsAfterPiggyBankBecameAvailable)
  TB_PROFILE_PROPERTY(std::int32_t, CompleteLevelsAmount, completeLevelsAmount)
  TB_PROFILE_PROPERTY(std::int32_t, HardLevelsPlayed, hardLevelsPlayed)
  TB_PROFILE_PROPERTY(std::int32_t, PriceOfLastOpenedLevel, priceOfLastOpenedLevel)
  TB_PROFILE_PROPERTY(std::int64_t, TotalPlayedLevelsAmount, totalPlayedLevelsAmount)
  TB_PROFILE_PROPERTY(std::int32_t, Locale, locale)
  TB_PROFILE_PROPERTY(std::string, SocialId, socialId)
  TB_PROFILE_PROPERTY(std::int32_t, Coins, coins)
  TB_PROFILE_PROPERTY(double, ExtraCoins, extraCoins)
  TB_PROFILE_PROPERTY(double, AdditionalCoins, additionalCoins)
  TB_PROFILE_PROPERTY(std::vector<GameBalancers>, LastBalanceBag, lastBalanceBag)
  TB_PROFILE_PROPERTY(std::int32_t, LastBalanceBagId, lastBalanceBagId)
  TB_PROFILE_PROPERTY(std::vector<GameBalancers>, LastBalanceBagRibbonHard, lastBalanceBagRibbonHard)
  TB_PROFILE_PROPERTY(std::int32_t, LastBalanceBagRibbonHardId, lastBalanceBagRibbonHardId)
  TB_PROFILE_PROPERTY(double, SpentCoinsInTotal, spentCoinsInTotal)
  TB_PROFILE_PROPERTY(std::int32_t, VIPPoints, vipPoints)
  TB_PROFILE_PROPERTY(std::optional<std::vector<GameResult>>, ThreeLastGames, threeLastGames)
  TB_PROFILE_PROPERTY(std::int32_t, PlayedDaysCount, playedDaysCount)
  TB_PROFILE_PROPERTY(std::int32_t, LevelPlayedSessionCount, levelPlayedSessionCount)
  TB_PROFILE_PROPERTY(std::int64_t, LastPlayedDay, lastPlayedDay)
  TB_PROFILE_PROPERTY(std::int64_t, LastLevelPlayedDay, lastLevelPlayedDay)
  TB_PROFILE_PROPERTY(std::int64_t, LastLevelPlayedSessionIndex, lastLevelPlayedSessionIndex)
  TB_PROFILE_PROPERTY(std::int64_t, InstallDay, installDay)
  TB_PROFILE_PROPERTY(std::int64_t, InstallTime, installTime)
  TB_PROFILE_PROPERTY(std::int64_t, InstallTimeRounded, installTimeRounded)
  TB_PROFILE_PROPERTY(std::int64_t, LastDailyGiftDay, lastDailyGiftDay)
  TB_PROFILE_PROPERTY(std::int32_t, CurrentProgressMapId, currentProgressMapId)
  TB_PROFILE_PROPERTY(std::int32_t, CurrentMapId, currentMapId)
  TB_PROFILE_PROPERTY(std::int32_t, SelectedStepId, selectedStepId)
  TB_PROFILE_PROPERTY(std::int32_t, SelectedVIPStepId, selectedVIPStepId)
  TB_PROFILE_PROPERTY(PrestigeLevelType, SelectedPrestigeLevelType, selectedPrestigeLevelType)
  TB_PROFILE_PROPERTY(std::int32_t, SelectedVIPRouteScreenIndex, selectedVIPRouteScreenIndex)
  TB_PROFILE_PROPERTY(std::int32_t, NumberAttemptsToRateGame, numberAttemptsToRateGame)
  TB_PROFILE_PROPERTY(std::int32_t, DiffNumberDaysForOldUsersHaventSeenAppRater, diffNumberDaysForOldUsersHaventSeenAppRater)
  TB_PROFILE_PROPERTY(bool, SuccessfullyRateGame, successfullyRateGame)
  TB_PROFILE_PROPERTY(bool, AppRaterStartedDateSolved, appRaterStartedDateSolved)
  TB_PROFILE_PROPERTY(bool, AgreeWithPolicy, agreeWithPolicy)
  TB_PROFILE_PROPERTY(bool, IsNewEconomicSystemApplied, isNewEconomicSystemApplied)
  TB_PROFILE_PROPERTY(std::int32_t, FixedLuckyIndex, fixedLuckyIndex)
  TB_PROFILE_PROPERTY(std::int32_t, StartedLevelWithEaseGameMode, startedLevelWithEaseGameMode)
  TB_PROFILE_PROPERTY(Emotion, LastChosenEmotion, lastChosenEmotion)
  TB_PROFILE_PROPERTY(bool, AvailableEaseGameAfterSuccessfulPurchase, availableEaseGameAfterSuccessfulPurchase)
  TB_PROFILE_PROPERTY(std::int32_t, DeficitCounter, deficitCounter)
  TB_PROFILE_PROPERTY(std::string, SocialUserName, socialUserName)
  TB_PROFILE_PROPERTY(bool, SocialNetworkIntegrationWasSuggested, socialNetworkIntegrationWasSuggested)
  TB_PROFILE_PROPERTY(std::int32_t, CompleteLevelsWhenHitPriceThreshold, completeLevelsWhenHitPriceThreshold)
  TB_PROFILE_PROPERTY(std::int32_t, CompletedGladesWhenHitThreshold, completedGladesWhenHitThreshold)
  TB_PROFILE_PROPERTY(std::int64_t, LastAskNotificationTime, lastAskNotificationTime)
  TB_PROFILE_PROPERTY(Game::TopIndexes, TopIndexesMap, topIndexesMap)
  TB_PROFILE_PROPERTY(std::int32_t, Stars, stars)
  TB_PROFILE_PROPERTY(std::int32_t, PendingStars, pendingStars)
  TB_PROFILE_PROPERTY(std::int32_t, CurrentBet, currentBet)
  TB_PROFILE_PROPERTY(std::int32_t, DefeatStreak, defeatStreak)
  TB_PROFILE_PROPERTY(std::int32_t, VictoryStreak, victoryStreak)
  TB_PROFILE_PROPERTY(GameBalancers, LastHardcodeBalancer, lastHardcodeBalancer)
  TB_PROFILE_PROPERTY(GameBalancers, ForcedBalancerForNextGame, forcedBalancerForNextGame)
  TB_PROFILE_PROPERTY(std::int32_t, LevelsOnGlade, levelsOnGlade)
  TB_PROFILE_PROPERTY(std::int64_t, MissedAvailableTurnsAmount, missedAvailableTurnsAmount)
  TB_PROFILE_PROPERTY(bool, MovedToRadevo, movedToRadevo)
  TB_PROFILE_PROPERTY(std::int32_t, FirstRadevoGameSessionIndex, firstRadevoGameSessionIndex)
  TB_PROFILE_PROPERTY(std::int32_t, MovedToRadevoCompleteLevelsAmount, movedToRadevoCompleteLevelsAmount)
  TB_PROFILE_PROPERTY(bool, RollbackRadevoProgress, rollbackRadevoProgress)
  TB_PROFILE_PROPERTY(bool, ExtraCardsForAdsWereBought, extraCardsForAdsWereBought)
  TB_PROFILE_PROPERTY(std::int32_t, WinInRowAmount, winRowAmount)
  TB_PROFILE_PROPERTY(std::int32_t, NumberOfPlayedLevelsOnCurrentGlade, numberOfPlayedLevelsOnCurrentGlade)

  // The record type and the field share a name, so these two are spelt with Get.
  const Game::LastEarnCoinsPerDay& GetLastEarnCoinsPerDay() const { return lastEarnCoinsPerDay; }
  void SetLastEarnCoinsPerDay(Game::LastEarnCoinsPerDay value) {
    lastEarnCoinsPerDay = value;
    NotifyAboutUpdating();
  }
  const Ptr<Game::LearningProgressData>& GetLearningProgressData() const { return learningProgressData; }
  const std::vector<std::int32_t>& StartedVIPLevelsWithEaseGameMode() const { return startedVIPLevelsWithEaseGameMode; }

  std::int32_t CurrentGladeId() const { return currentGladeId; }
  // Moving to a later glade starts its level count again.
  void SetCurrentGladeId(std::int32_t value);
  // Never empty: "Unknown" stands for a code that is not known.
  std::string CountryCode() const { return countryCode.empty() ? "Unknown" : countryCode; }
  void SetCountryCode(std::string value);
  bool IsNewUser() const { return lastPlayedLevelIndex == 0; }
  std::string DefaultUserName() const { return "Me"; }
  const std::string& UserId() const { return userId; }
  void SetUserId(std::string value) { userId = std::move(value); }  // not stored, not announced

  // --- operations ---
  void CompleteGlade(std::int32_t gladeId);
  bool HasGladeCompleted(std::int32_t gladeId) const;
  void RemoveCompletedGlade(std::int32_t gladeId);
  void AcceptAdminMessage(const std::string& messageId);
  bool HasMessageAccepted(const std::string& messageId) const;
  // The device-link reward of an account: booked already, and marking it booked (announced, so
  // written with the coins when the booking holds the profile's write).
  bool HasLinkRewardBooked(const std::string& socialId) const;
  void MarkLinkRewardBooked(const std::string& socialId);
  // The ads entry of a placement (its text), created and announced on first request.
  Ptr<Game::RewardedAdsData> GetRewardedAdData(const std::string& placementId);
  // Status values for analytics events, in their fixed order; flags as 0 and 1.
  Json GetGameStatus() const;
  void AddLastGamePrediction(GameBalancers prediction);
  const std::vector<GameBalancers>& GetHistoryOfGamePredictions() const { return historyOfGamePredictions; }
  void SaveNewNumberAttemptToWinForLevel(std::int32_t level, std::int32_t number);
  std::int32_t GetCurrentNumberAttemptToWinForLevel(std::int32_t level) const;
  void SaveLastPredictedGameResult(GameResultTypes gameResult);
  void TurnOnEasyGamesToTargetMode();
  bool AvailableEasyGamesToTargetMode() const;
  void DropEasyGamesToTargetMode();
  void SavePlayStatistic(const GameResult& gameResult);
  std::int32_t GetAmountOfActiveDays() const { return static_cast<std::int32_t>(dailyPlayStatistics.size()); }
  void SaveIndexOfLastMarkerForProgressLimiter();
  // Detaches the profile from every listener (its storage's included) and from its sub-records.
  void UnsubscribeOnChildrenUpdate();

  // The sub-records whose changes the profile forwards, in attachment order (empty ones skipped).
  std::vector<std::shared_ptr<DataItem>> ForwardingChildren() const;

  // Sources of the game status values owned by other features.
  static GameStatusSources& StatusSources();

 private:
  void OnChildUpdated(DataItem& child);
  void OnLearningUpdated(DataItem& learning);
  void AttachChild(const std::shared_ptr<DataItem>& child);
  void DetachChildren();
  std::weak_ptr<DataItem> learningAttached_;
  // Children this profile listens to, so that it can let go of them even after a feature replaced
  // a sub-record, and before it is destroyed.
  std::vector<std::weak_ptr<DataItem>> attachedChildren_;

 public:
  // The kept text of an attached sub-record, written now when it told of a change since; none for a
  // record the profile does not listen to. For the profile's own writer.
  const std::string* KeptTextOf(const std::shared_ptr<DataItem>& child) const;

 private:
  struct KeptText {
    const DataItem* child = nullptr;
    std::weak_ptr<DataItem> owner;
    std::string text;
    std::uint64_t marks = 0;  // the record's change count when the text was written
    bool current = false;
  };
  void ForgetKeptTexts() const;
  void WriteTextKeepingChildren(std::string& out) const;
  mutable std::vector<KeptText> keptTexts_;
};

template <class V>
void UserProfileData::Fields(V& v) {
  DataItem::Fields(v);
  TB_F(AppVersion);
  TB_F(RewardedAdsData);
  TB_F(Harvest);
  TB_F(ProgressiveDaily);
  TB_F(PaymentHistory);
  TB_F(FreeHelpers);
  TB_F(Missions);
  TB_F(Tournament);
  TB_F(UserRouletteData);
  TB_F(PiggyBank);
  TB_F(Buffs);
  TB_F(AdventureBoxUserData);
  TB_F(SlotsForGoldUserData);
  TB_F(SlotsUserData);
  TB_F(DicesUserData);
  TB_F(VegetablesUserData);
  TB_F(CardShirtsUserData);
  TB_F(ChestEvent);
  TB_F(DecorUserData);
  TB_F(FireworksUserData);
  TB_F(GemHuntUserData);
  TB_F(RacingUserData);
  TB_F(OfferWallData);
  TB_F(SquirrelMarketData);
  TB_F(EndlessLevelsData);
  TB_F(MasterLeagueData);
  TB_F(ViralData);
  TB_F(GameBoostersData);
  TB_F(PlayerStatusUserData);
  TB_F(CollectionUserData);
  TB_F(CosmeticData);
  TB_F(CascadeOfferData);
  TB_F(NoAdsData);
  TB_F(BigSaleData);
  TB_F(BalanceData);
  TB_F(PvpCompetition);
  TB_F(HardLevelsData);
  TB_F(MarketData);
  TB_F(NotificationData);
  TB_FR(lastPlayedLevelIndex, Clamped(0, kMaxStoredAmount));
  TB_F(IndividualEventsTutorialCalendar);
  TB_FR(lastPlayedPvpLevelIndex, Clamped(0, kMaxStoredAmount));
  TB_F(appliedFirstBoosters);
  TB_F(learningProgressData);
  TB_FR(playedLevelsAmount, Clamped(0, kMaxStoredAmount));
  TB_FR(lastStartedLevel, Clamped(0, kMaxStoredAmount));
  TB_FR(playedLevelsAfterPiggyBankBecameAvailable, Clamped(0, kMaxStoredAmount));
  TB_FR(completeLevelsAmount, Clamped(0, kMaxCompletedLevels));
  TB_FR(hardLevelsPlayed, Clamped(0, kMaxStoredAmount));
  TB_FR(priceOfLastOpenedLevel, Clamped(0, kMaxLevelPrice));
  TB_FR(totalPlayedLevelsAmount, Clamped(0, kMaxStoredAmount));
  TB_FR(locale, Within(-1, kMaxStoredAmount));
  TB_FR(completeVIPLevelsAmount, Clamped(0, kMaxStoredAmount));
  // userId (53) is not stored.
  TB_F(socialId);
  TB_F(countryCode);
  TB_FR(coins, Clamped(0, kMaxStoredAmount));
  TB_FR(extraCoins, Clamped(0, kMaxStoredTotal));
  TB_FR(additionalCoins, Clamped(0, kMaxStoredTotal));
  TB_FR(lastBalanceBag, Kinds(GameBalancers::None, GameBalancers::DefeatWith10PercentOfCards));
  TB_FR(lastBalanceBagId, Clamped(-1, kMaxStoredAmount));
  TB_FR(lastBalanceBagRibbonHard, Kinds(GameBalancers::None, GameBalancers::DefeatWith10PercentOfCards));
  TB_FR(lastBalanceBagRibbonHardId, Clamped(-1, kMaxStoredAmount));
  TB_FR(spentCoinsInTotal, Clamped(-kMaxStoredTotal, kMaxStoredTotal));
  TB_FR(vipPoints, Clamped(0, kMaxStoredAmount));
  TB_F(threeLastGames);
  TB_FR(playedDaysCount, Clamped(0, kMaxStoredAmount));
  TB_FR(levelPlayedSessionCount, Clamped(0, kMaxStoredAmount));
  // LevelsPlayedInCurrentDayInterval (68) is not stored.
  TB_FR(LastPlayedDayInterval, Clamped(0, kLatestStoredSecond));
  TB_FR(lastPlayedDay, Clamped(0, kLatestStoredTicks));
  // previousLevelPlayedDay (71) is not stored.
  TB_FR(lastLevelPlayedDay, Clamped(0, kLatestStoredTicks));
  TB_FR(lastLevelPlayedSessionIndex, Clamped(0, kMaxStoredAmount));
  TB_FR(installDay, Clamped(0, kLatestStoredTicks));
  TB_FR(installTime, Clamped(0, kLatestStoredMs));
  TB_FR(installTimeRounded, Within(0, kMsPerDay - 1));
  TB_FR(lastDailyGiftDay, Clamped(0, kLatestStoredTicks));
  TB_FR(currentProgressMapId, Clamped(0, kMaxStoredAmount));
  TB_FR(currentMapId, Clamped(0, kMaxStoredAmount));
  TB_FR(selectedStepId, Clamped(0, kMaxStoredAmount));
  TB_FR(selectedVIPStepId, Clamped(0, kMaxStoredAmount));
  TB_FR(selectedPrestigeLevelType, Kinds(PrestigeLevelType::None, PrestigeLevelType::Level_5));
  TB_FR(selectedVIPRouteScreenIndex, Clamped(0, kMaxStoredAmount));
  TB_FR(numberAttemptsToRateGame, Clamped(0, kMaxStoredAmount));
  TB_FR(diffNumberDaysForOldUsersHaventSeenAppRater, Clamped(-kMaxStoredAmount, kMaxStoredAmount));
  TB_F(successfullyRateGame);
  TB_F(appRaterStartedDateSolved);
  TB_FR(acceptedLevelUpDialogs, Kinds(PrestigeLevelType::None, PrestigeLevelType::Level_5));
  TB_FR(acceptedLevelUpRoute, Kinds(PrestigeLevelType::None, PrestigeLevelType::Level_5));
  TB_F(agreeWithPolicy);
  TB_F(isNewEconomicSystemApplied);
  TB_FR(fixedLuckyIndex, Clamped(0, kMaxStoredAmount));
  TB_FR(startedLevelWithEaseGameMode, Clamped(-1, kMaxStoredAmount));
  TB_FR(startedVIPLevelsWithEaseGameMode, Clamped(0, kMaxStoredAmount));
  TB_FR(lastChosenEmotion, Kinds(Emotion::NONE, Emotion::GREAT));
  TB_F(availableEaseGameAfterSuccessfulPurchase);
  TB_F(lastEarnCoinsPerDay);
  TB_F(acceptedAdminMessages);
  TB_FR(deficitCounter, Clamped(0, kMaxStoredAmount));
  TB_F(defaultUserName);
  TB_F(socialUserName);
  TB_F(socialNetworkIntegrationWasSuggested);
  TB_FR(completeLevelsWhenHitPriceThreshold, Clamped(-1, kMaxStoredAmount));
  TB_FR(completedGladesWhenHitThreshold, Clamped(-1, kMaxStoredAmount));
  TB_FR(lastAskNotificationTime, Clamped(0, kLatestStoredMs));
  TB_F(swappedLevels);
  TB_F(swappedVIPLevels);
  TB_F(tokenVIPRewardList);
  TB_F(vipLevelSprintCompleted);
  TB_FR(vipUnlockedRoutes, Kinds(PrestigeLevelType::None, PrestigeLevelType::Level_5));
  TB_FR(completedGlades, Clamped(0, kMaxStoredAmount));
  TB_F(topIndexesMap);
  TB_F(dailyPlayStatistics);
  TB_FR(stars, Clamped(0, kMaxStoredAmount));
  TB_FR(pendingStars, Clamped(0, kMaxStoredAmount));
  TB_FR(currentGladeId, Clamped(0, kMaxStoredAmount));
  TB_FR(currentBet, Clamped(0, kMaxStoredBet));
  TB_FR(defeatStreak, Clamped(0, kMaxStoredAmount));
  TB_FR(victoryStreak, Clamped(0, kMaxStoredAmount));
  TB_FR(lastHardcodeBalancer, Kinds(GameBalancers::None, GameBalancers::DefeatWith10PercentOfCards));
  TB_FR(forcedBalancerForNextGame, Kinds(GameBalancers::None, GameBalancers::DefeatWith10PercentOfCards));
  TB_FR(levelsOnGlade, Clamped(0, kMaxStoredAmount));
  TB_FR(missedAvailableTurnsAmount, Clamped(0, kMaxStoredAmount));
  TB_F(movedToRadevo);
  TB_FR(firstRadevoGameSessionIndex, Clamped(0, kMaxStoredAmount));
  TB_FR(movedToRadevoCompleteLevelsAmount, Clamped(0, kMaxCompletedLevels));
  TB_F(rollbackRadevoProgress);
  TB_F(extraCardsForAdsWereBought);
  TB_FR(winRowAmount, Clamped(0, kMaxStoredAmount));
  TB_F(LeagueData);
  TB_F(RadevoConvertResultsData);
  TB_FR(numberOfPlayedLevelsOnCurrentGlade, Clamped(0, kMaxStoredAmount));
  TB_F(BotsProfileManagerDataItem);
  TB_F(lastHelpfulStatusExtraCardInPredictedGames);
  TB_FR(historyOfGamePredictions, Kinds(GameBalancers::None, GameBalancers::DefeatWith10PercentOfCards));
  TB_F(lastAttemptToWinModel);
  TB_FR(lastPredictedGameResult, Kinds(GameResultTypes::NONE, GameResultTypes::DEFEAT_WITH_BOOSTER));
  TB_FR(unbookedRoundCoins, Clamped(0, kMaxStoredAmount));  // after every older member: the stored order stays as it was
  TB_F(linkRewardedAccounts);
}

}  // namespace Tillbrook::Game
