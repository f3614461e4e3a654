// The stored form of records: exact member names and order, defaults for missing members, numbers
// kept exact, dictionaries as two arrays.
#include <gtest/gtest.h>

#include <algorithm>

#include "DataTestSupport.h"
#include "data/MapRecords.h"
#include "data/RecordText.h"
#include "data/StoredJson.h"
#include "data/UserProfileData.h"
#include "data/UserProgressData.h"
#include "platform/codec/JsonReader.h"

namespace Tillbrook::Game {
namespace {

using Testing::Parse;

// The names come back in the object's own iteration order. The order checks below rest on Json
// keeping members as they were written; a type that sorted its names would fail them.
std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// The whole text is compared, not a parsed form, so spacing, spelling, order and the writing of
// untouched members are all pinned here.
TEST(StoredJson, SmallRecordsHaveTheirExactText) {
  AppVersion v;
  v.Id = 0;
  v.Major = 41;
  v.Minor = 7;
  EXPECT_EQ(ToRecordText(v), R"({"Id":0,"version":"","Major":41,"Minor":7})");

  // Only Id is set. The -1 in the text is the default of progress, which shows that a default is
  // written out and not skipped.
  UserLevelStepData step;
  step.Id = 12;
  EXPECT_EQ(ToRecordText(step), R"({"Id":12,"version":"","progress":-1})");

  UserLeagueData league;
  // An enum is stored as its number, not its name: Gold appears as 3, and the untouched
  // previousLeague as 0.
  league.currentLeague = LeagueType::Gold;
  EXPECT_EQ(ToRecordText(league), R"({"Id":0,"version":"","currentLeague":3,"previousLeague":0,"needShow":false})");
}

// The two lists must match in full, so a member that is added, renamed, moved or dropped in the
// profile fails here until the expected list is changed at the same place. Optional members
// without a value are absent from the text, which is why two names are mentioned only in comments.
TEST(StoredJson, NewProfileMembersFollowTheStoredOrder) {
  UserProfileData profile;
  profile.Id = 1;
  // Going through the text checks what is really written, and Parse turns it back into an object
  // whose names can be listed.
  const Json stored = Parse(ToRecordText(profile));
  const std::vector<std::string> expected = {
      "Id", "version", "AppVersion", "RewardedAdsData", "Harvest", "ProgressiveDaily", "PaymentHistory", "FreeHelpers",
      "Missions", "Tournament", "UserRouletteData", "PiggyBank", "Buffs", "AdventureBoxUserData", "SlotsForGoldUserData",
      "SlotsUserData", "DicesUserData", "VegetablesUserData", "CardShirtsUserData", "ChestEvent", "DecorUserData",
      "FireworksUserData", "GemHuntUserData", "RacingUserData", "OfferWallData", "SquirrelMarketData", "EndlessLevelsData",
      "MasterLeagueData", "ViralData", "GameBoostersData", "PlayerStatusUserData", "CollectionUserData", "CosmeticData",
      "CascadeOfferData", "NoAdsData", "BigSaleData", "BalanceData", "PvpCompetition", "HardLevelsData", "MarketData",
      "NotificationData",
      // 39..: IndividualEventsTutorialCalendar is none in a new profile and left out
      "lastPlayedLevelIndex", "lastPlayedPvpLevelIndex", "appliedFirstBoosters", "learningProgressData", "playedLevelsAmount",
      "lastStartedLevel", "playedLevelsAfterPiggyBankBecameAvailable", "completeLevelsAmount", "hardLevelsPlayed",
      "priceOfLastOpenedLevel", "totalPlayedLevelsAmount", "locale", "completeVIPLevelsAmount", "socialId", "countryCode",
      "coins", "extraCoins", "additionalCoins", "lastBalanceBag", "lastBalanceBagId", "lastBalanceBagRibbonHard",
      "lastBalanceBagRibbonHardId", "spentCoinsInTotal", "vipPoints",
      // threeLastGames: none, left out
      "playedDaysCount", "levelPlayedSessionCount", "LastPlayedDayInterval", "lastPlayedDay", "lastLevelPlayedDay",
      "lastLevelPlayedSessionIndex", "installDay", "installTime", "installTimeRounded", "lastDailyGiftDay",
      "currentProgressMapId", "currentMapId", "selectedStepId", "selectedVIPStepId", "selectedPrestigeLevelType",
      "selectedVIPRouteScreenIndex", "numberAttemptsToRateGame", "diffNumberDaysForOldUsersHaventSeenAppRater",
      "successfullyRateGame", "appRaterStartedDateSolved", "acceptedLevelUpDialogs", "acceptedLevelUpRoute", "agreeWithPolicy",
      "isNewEconomicSystemApplied", "fixedLuckyIndex", "startedLevelWithEaseGameMode", "startedVIPLevelsWithEaseGameMode",
      "lastChosenEmotion", "availableEaseGameAfterSuccessfulPurchase", "lastEarnCoinsPerDay", "acceptedAdminMessages",
      "deficitCounter", "defaultUserName", "socialUserName", "socialNetworkIntegrationWasSuggested",
      "completeLevelsWhenHitPriceThreshold", "completedGladesWhenHitThreshold", "lastAskNotificationTime", "swappedLevels",
      "swappedVIPLevels", "tokenVIPRewardList", "vipLevelSprintCompleted", "vipUnlockedRoutes", "completedGlades",
      "topIndexesMap", "dailyPlayStatistics", "stars", "pendingStars", "currentGladeId", "currentBet", "defeatStreak",
      "victoryStreak", "lastHardcodeBalancer", "forcedBalancerForNextGame", "levelsOnGlade", "missedAvailableTurnsAmount",
      "movedToRadevo", "firstRadevoGameSessionIndex", "movedToRadevoCompleteLevelsAmount", "rollbackRadevoProgress",
      "extraCardsForAdsWereBought", "winRowAmount", "LeagueData", "RadevoConvertResultsData",
      "numberOfPlayedLevelsOnCurrentGlade", "BotsProfileManagerDataItem", "lastHelpfulStatusExtraCardInPredictedGames",
      "historyOfGamePredictions", "lastAttemptToWinModel", "lastPredictedGameResult", "unbookedRoundCoins",
      "linkRewardedAccounts"};
  EXPECT_EQ(Keys(stored), expected);

  // These defaults differ from zero. They matter for reading too, since a stored text that lacks
  // the member leaves the record with this value.
  EXPECT_EQ(stored["priceOfLastOpenedLevel"], 1000);
  EXPECT_EQ(stored["locale"], -1);
  EXPECT_EQ(stored["lastBalanceBagId"], -1);
  EXPECT_EQ(stored["completedGladesWhenHitThreshold"], -1);
  EXPECT_EQ(stored["currentGladeId"], 1);
  // An empty dictionary is still written, as an object with two empty arrays. It is neither left
  // out nor null.
  EXPECT_EQ(stored["swappedLevels"], Parse(R"({"m_keys":[],"m_values":[]})"));
  EXPECT_EQ(stored["lastEarnCoinsPerDay"], Parse(R"({"lastDay":0,"coins":0,"limit":0})"));
  EXPECT_EQ(stored["lastAttemptToWinModel"], Parse(R"({"level":0,"attemptToWin":0})"));
  // Every sub-record begins with the data-item fields.
  EXPECT_EQ(Keys(stored["AppVersion"]), (std::vector<std::string>{"Id", "version", "Major", "Minor"}));
  // Only the places are checked here: Id first, and model at index 2, right after Id and version.
  EXPECT_EQ(Keys(stored["DecorUserData"]).front(), "Id");
  EXPECT_EQ(Keys(stored["DecorUserData"])[2], "model");
}

// Each member that must stay out is given a value other than its default first. Otherwise its
// absence could just as well mean that defaults are skipped.
TEST(StoredJson, NotStoredMembersNeverAppear) {
  UserProfileData profile;
  profile.userId = "server-id";
  profile.LevelsPlayedInCurrentDayInterval = 4;
  profile.previousLevelPlayedDay = 99;
  DailyPlayStatistic day;
  day.day = 5;
  day.sessionWinCounter = 3;
  day.indexOfLastMarker = 2;
  profile.dailyPlayStatistics.push_back(day);
  const std::string text = ToRecordText(profile);
  // The search runs over the whole text, so the name may not turn up inside a sub-record either.
  EXPECT_EQ(text.find("userId"), std::string::npos);
  EXPECT_EQ(text.find("LevelsPlayedInCurrentDayInterval"), std::string::npos);
  EXPECT_EQ(text.find("previousLevelPlayedDay"), std::string::npos);
  // The entry must equal exactly these two members. The 3 in sessionWinCounter and the 2 in
  // indexOfLastMarker are dropped, while dailyWinCounter is written although it is 0.
  EXPECT_EQ(Parse(text)["dailyPlayStatistics"], Parse(R"([{"day":5,"dailyWinCounter":0}])"));
}

TEST(StoredJson, NumbersStayExact) {
  UserProfileData profile;
  // Doubles of this size lie 128 apart and this number is odd, so a trip through a double anywhere
  // would change its last digits.
  profile.installDay = 638450000000000123;  // ticks well above 2^53
  profile.extraCoins = 0.1;
  profile.Tournament->tournamentModels.Set("a", {});
  // As a double, 0.1f is 0.10000000149011612, so a writer that widens the float first would store
  // that longer number.
  profile.GemHuntUserData->currentTimePointsMap.push_back({0.1f, 3});
  const std::string text = ToRecordText(profile);
  // The digits are looked for in the raw text, because comparing parsed values could hide a
  // difference in how the number was written.
  EXPECT_NE(text.find(R"("installDay":638450000000000123)"), std::string::npos);
  // The comma inside the searched text matters: it ends the number, so 0.10000000149011612 would
  // not match.
  EXPECT_NE(text.find(R"("Time":0.1,)"), std::string::npos) << "floats are written by their shortest text";

  UserProfileData back;
  // ASSERT stops the test when the read fails, so the lines below never judge a half-read record
  // or index a list that stayed empty.
  ASSERT_EQ(ReadRecordText(text, back).kind, RecordReadOutcome::Kind::Clean);
  EXPECT_EQ(back.installDay, 638450000000000123);
  EXPECT_FLOAT_EQ(back.GemHuntUserData->currentTimePointsMap.at(0).Time, 0.1f);
}

// Fills every sub-record and list with something other than its default.
void Fill(UserProfileData& p) {
  p.Id = 1;
  p.version = "2.41.7";
  p.AppVersion->Major = 41;
  p.GetRewardedAdData("coins_x2");
  p.ProgressiveDaily->daysInARow = 15;
  // The transaction is handed over as a Json value, so its members are free-form and not fixed by
  // a record type.
  p.PaymentHistory->completedTransactions.push_back(Parse(R"({"item":"pack_1","price":1.99})"));
  p.FreeHelpers->freeUndo.value = 3;
  p.Tournament->tournamentModels.Set("t1", TournamentModel{});
  p.SlotsForGoldUserData->coinsSpent = 40;
  p.SlotsUserData->pendingRewardItem = {RewardTypes::coins, 100, ""};
  p.DicesUserData->currentCellIndex = 7;
  p.DicesUserData->pendingCellReward.rewards.push_back({RewardTypes::freeUndo, 1, ""});
  p.VegetablesUserData->stagesCompleted = {true, false, true};
  p.VegetablesUserData->secondaryVegetablesState.push_back({1, 3, 2, {}});
  p.DecorUserData->model.Entry = EventCalendarEntry{"decor_1", 1, {}, "garden", 10, 20, {"x"}};
  p.GemHuntUserData->allBots.push_back(TournamentBotModel{});
  p.GemHuntUserData->currentSessionStats = TournamentSessionStatistics{1, 2, 3, 4, true, 5};
  p.ViralData->ReferralKey = "ref";
  p.CosmeticData->customUserName = "Player123456";
  p.NotificationData->AskCounter = 2;
  p.LeagueData->currentLeague = LeagueType::Silver;
  StringCalendarEntryMap calendar;
  calendar.Set("e1", EventCalendarEntry{"e1", 0, {}, "", 1, 2, {}});
  // This member is optional and has no value in a new profile. Setting it makes the round trip
  // cover the written form, which the member order test cannot do.
  p.IndividualEventsTutorialCalendar = calendar;
  // Three default results are enough here: once the optional holds a list, the member is written,
  // unlike in a new profile.
  p.threeLastGames = std::vector<GameResult>(3);
  p.coins = 1234;
  p.socialUserName = "Ann";
  p.lastBalanceBag = {GameBalancers::DefeatWith10PercentOfCards};
  p.swappedLevels.Set(3, 4);
  // The index operator creates the missing entry with an empty inner dictionary, and Set then
  // fills it. This gives a dictionary inside a dictionary, with an enum as the outer key.
  p.swappedVIPLevels[PrestigeLevelType::Level_2].Set(5, 6);
  p.tokenVIPRewardList.Set(PrestigeLevelType::Level_1, 9);
  p.topIndexesMap.Set("top", 2);
  p.completedGlades = {1, 2};
  p.dailyPlayStatistics.push_back({});
  p.lastHelpfulStatusExtraCardInPredictedGames = {true};
  p.historyOfGamePredictions = {GameBalancers::None};
  p.lastAttemptToWinModel = {7, 2};
  p.lastPredictedGameResult = GameResultTypes::DEFEAT_WITH_BOOSTER;
}

// Comparing the second text with the first covers every stored member without needing an equality
// operator on the records.
TEST(StoredJson, AFilledProfileReadsBackToTheSameText) {
  UserProfileData profile;
  Fill(profile);
  const std::string text = ToRecordText(profile);
  UserProfileData back;
  const auto outcome = ReadRecordText(text, back);
  ASSERT_EQ(outcome.kind, RecordReadOutcome::Kind::Clean) << outcome.problem;
  EXPECT_EQ(ToRecordText(back), text);
  // Equal texts cannot reveal a member that the writer leaves out, since it would be missing from
  // both. These direct looks at the read record close that gap for a nested dictionary, a renamed
  // field and an optional.
  EXPECT_EQ(back.swappedVIPLevels.At(PrestigeLevelType::Level_2).At(5), 6);
  EXPECT_EQ(back.DicesUserData->currentCellIndex, 7);
  ASSERT_TRUE(back.IndividualEventsTutorialCalendar.has_value());
  EXPECT_EQ(back.IndividualEventsTutorialCalendar->At("e1").EndTimestamp, 2);
}

// A record can be written straight to text or into a Json object that is then dumped. Both routes
// must give the same bytes, so a change in escaping or number format in one needs the same change
// in the other.
TEST(StoredJson, TextWriterAndObjectWriterAgree) {
  UserProfileData profile;
  Fill(profile);
  // The bytes C3 A9 are one character in UTF-8, and 01 is a control character that JSON does not
  // allow unescaped in a string.
  profile.socialUserName = "An\"n\n\xC3\xA9\x01";  // escapes, non-ASCII and a control character
  // A very large value and a whole one are the cases where two number writers easily differ: with
  // or without an exponent, with or without a trailing ".0".
  profile.extraCoins = 1e21;
  profile.additionalCoins = 5.0;
  Json object = Json::object();
  profile.WriteJson(object);
  EXPECT_EQ(ToRecordText(profile), object.dump());
}

TEST(StoredJson, DiceFieldsAreStoredUnderTheirCyrillicNames) {
  DicesUserData dice;
  dice.currentCellIndex = 4;
  dice.currentRound = 2;
  const Json stored = Parse(ToRecordText(dice));
  // D1 81 is the UTF-8 form of the Cyrillic letter that looks like a Latin c. The escape ends
  // before the u because u is not a hex digit.
  EXPECT_EQ(stored["\xD1\x81urrentCellIndex"], 4);
  EXPECT_EQ(stored["\xD1\x81urrentRound"], 2);
  // The Latin spelling must be absent. The two names look the same on screen, so retyping the
  // stored name by hand would break the reading of saved data unnoticed.
  EXPECT_FALSE(stored.contains("currentCellIndex"));
}

TEST(StoredJson, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
  UserProfileData p;
  // The unknown members stand at two levels, one in the profile and one inside DecorUserData.
  // Neither counts as a problem, so the outcome stays Clean.
  const auto outcome = ReadRecordText(R"({"Id":1,"coins":50,"somethingNew":{"a":1},"DecorUserData":{"zz":1}})", p);
  EXPECT_EQ(outcome.kind, RecordReadOutcome::Kind::Clean);
  EXPECT_EQ(p.coins, 50);
  EXPECT_EQ(p.priceOfLastOpenedLevel, 1000);
  EXPECT_EQ(p.currentMapId, 1);
  EXPECT_EQ(p.locale, -1);
  // The stored DecorUserData holds nothing the record knows, yet the sub-record must exist and
  // keep its own defaults.
  ASSERT_TRUE(p.DecorUserData);
  EXPECT_EQ(p.DecorUserData->lastSeenDialogTimestamp, BaseEventDataItem::kNeverUnixMs);
  EXPECT_FALSE(p.threeLastGames.has_value());
}

// One input with the outcome it must give and the value coins must hold afterwards. A 0 means that
// coins kept its default.
struct KindCase {
  const char* text;
  RecordReadOutcome::Kind kind;
  std::int32_t coins;
};

TEST(StoredJson, MembersOfTheWrongKindKeepTheirDefaults) {
  // A bad member costs only itself: with FreeHelpers as an array, coins is still read as 7 and the
  // outcome is Partial. Broken text gives nothing: the unclosed object also names 7, but coins
  // stays 0 and the outcome is Invalid. Null counts as missing, so it is Clean.
  const KindCase cases[] = {
      {R"({"coins":12.0})", RecordReadOutcome::Kind::Clean, 12},  // a whole number written as a float
      {R"({"coins":12.5})", RecordReadOutcome::Kind::Partial, 0},
      {R"({"coins":"many"})", RecordReadOutcome::Kind::Partial, 0},
      {R"({"coins":3000000000})", RecordReadOutcome::Kind::Partial, 0},  // beyond int32
      {R"({"coins":null})", RecordReadOutcome::Kind::Clean, 0},
      {R"({"coins":7,"FreeHelpers":[1]})", RecordReadOutcome::Kind::Partial, 7},
      {R"([1,2])", RecordReadOutcome::Kind::Invalid, 0},
      {R"({"coins":7)", RecordReadOutcome::Kind::Invalid, 0},
      {"", RecordReadOutcome::Kind::Invalid, 0},
  };
  for (const auto& c : cases) {
    // Each case needs a fresh profile, because a member that is not read keeps whatever the record
    // held before.
    UserProfileData p;
    const auto outcome = ReadRecordText(c.text, p);
    EXPECT_EQ(outcome.kind, c.kind) << c.text;
    EXPECT_EQ(p.coins, c.coins) << c.text;
  }
}

// Every shape of field the stored form knows.
enum class Shade : std::int32_t { Light = 0, Dark = 2 };
// A small record to nest as a value, in a list and behind a pointer. Fields is its only
// description for StoredJson, so a member not named there would be neither read nor written.
struct Inner {
  std::int32_t n = 0;
  std::string s;
  template <class V>
  void Fields(V& v) {
    TB_F(n);
    TB_F(s);
  }
};
// A plain struct with one member for each kind of field, so both readers can be compared on all of
// them at once. A new kind of field needs a member here, a line in Fields and values in the texts
// below.
struct AllShapes {
  bool b = false;
  std::int32_t i = 0;
  std::int64_t l = 0;
  std::uint32_t u = 0;
  float f = 0;
  double d = 0;
  Shade shade = Shade::Light;
  // The default is not empty, so a string that kept its default can be told from one that was read
  // as empty.
  std::string s = "default";
  std::vector<std::int32_t> list;
  std::vector<std::int32_t> ranged;
  SerializableDictionary<std::string, std::int32_t> dict;
  SerializableDictionary<std::int32_t, std::int32_t> rangedDict;
  Inner inner;
  std::vector<Inner> inners;
  std::shared_ptr<Inner> ptr;
  std::optional<std::int32_t> opt;
  Json any;
  std::int32_t clamped = 0;
  template <class V>
  void Fields(V& v) {
    TB_F(b);
    TB_F(i);
    TB_F(l);
    TB_F(u);
    TB_F(f);
    TB_F(d);
    TB_F(shade);
    TB_F(s);
    TB_F(list);
    // TB_FR names a rule for the values along with the field. The texts below hold numbers on both
    // sides of these limits, such as 20 and -3 here, so both readers must apply the rule alike.
    TB_FR(ranged, Clamped(0, 10));
    TB_F(dict);
    TB_FR(rangedDict, Within(0, 5));
    TB_F(inner);
    TB_F(inners);
    TB_F(ptr);
    TB_F(opt);
    TB_F(any);
    TB_FR(clamped, Clamped(-100, 100));
  }
};

// A text read from its tape gives the record and the report its tree gives: every kind right,
// every kind wrong, nulls, other orders, unknown members, numbers at and past their limits.
TEST(StoredJson, ATapeReadsEveryRecordTextAsItsTreeDoes) {
  UserProfileData filled;
  Fill(filled);
  // The numbers sit at the edges of their types. 9007199254740993 is 2^53 + 1 and would be rounded
  // as a double; 4000000000 fits uint32 but not int32; 4294967296 is one past uint32; 1e39 is too
  // large for a float but not for a double. The strings are raw, so the backslashes in them are
  // JSON escapes.
  const std::string texts[] = {
      R"({"b":true,"i":-7,"l":9007199254740993,"u":4000000000,"f":0.1,"d":1e300,"shade":2,"s":"q\"\né\/x","list":[1,2],)"
      R"("ranged":[3,4],"dict":{"m_keys":["a","b"],"m_values":[1,2]},"rangedDict":{"m_keys":[1],"m_values":[4]},)"
      R"("inner":{"n":5,"s":"t"},"inners":[{"n":1},{"s":"z"}],"ptr":{"n":8},"opt":3,"any":{"z":[1,{"y":null}]},"clamped":7})",
      R"({"b":1,"i":"x","l":1.5,"u":-1,"f":"1","d":true,"shade":"dark","s":5,"list":{},"ranged":[1,20,-3],)"
      R"("dict":{"m_keys":["a","b"],"m_values":[1]},"rangedDict":{"m_keys":[1,2],"m_values":[3,9]},"inner":{"n":"q","s":[]},)"
      R"("inners":[{"n":1},5,null],"ptr":[],"opt":"o","any":7,"clamped":1000})",
      R"({"b":null,"i":null,"l":null,"u":null,"f":null,"d":null,"shade":null,"s":null,"list":null,"ranged":null,)"
      R"("dict":null,"rangedDict":null,"inner":null,"inners":null,"ptr":null,"opt":null,"any":null,"clamped":null})",
      R"({"clamped":-1e9,"any":[],"ptr":{"s":"p"},"inner":{"s":"r","n":2},"dict":{"m_values":[5],"m_keys":["k"]},"i":12.0,"new":{"x":1},"b":false})",
      R"({"i":3000000000,"l":-9223372036854775808,"u":4294967296,"shade":-5,"f":1e39,"list":[1.5,"2",null,3],"rangedDict":{"m_keys":[1,1],"m_values":[2,3]}})",
      R"({})",
      R"([1,2])",
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    Platform::JsonTape tape;
    ASSERT_TRUE(tape.Read(text));
    AllShapes fromTree, fromTape;
    JsonReadReport treeReport, tapeReport;
    StoredJson::ReadFields(fromTree, Json::parse(text), treeReport);
    StoredJson::ReadFields(fromTape, tape.Root(), tapeReport);
    // The structs have no equality operator, so they are compared by their encoded text. Expected
    // values are not spelled out: the test only demands that the two readers agree.
    EXPECT_EQ(StoredJson::Encode(fromTape).dump(), StoredJson::Encode(fromTree).dump());
    // Agreeing on values is not enough. Both readers must also count the same mismatches and name
    // the same problems, because the report is what tells a partial read from a clean one.
    EXPECT_EQ(tapeReport.mismatches, treeReport.mismatches);
    EXPECT_EQ(tapeReport.problems, treeReport.problems);
  }
  // A whole profile, through its own reads of either form.
  for (const std::string& text : {ToRecordText(filled), std::string(R"({"coins":"many","FreeHelpers":[1],"locale":2.5})")}) {
    // A full profile text is long, so only its first 80 characters go into the trace.
    SCOPED_TRACE(text.substr(0, 80));
    Platform::JsonTape tape;
    ASSERT_TRUE(tape.Read(text));
    UserProfileData fromTree, fromTape;
    JsonReadReport treeReport, tapeReport;
    fromTree.ReadJson(Json::parse(text), treeReport);
    fromTape.ReadTape(tape.Root(), tapeReport);
    EXPECT_EQ(ToRecordText(fromTape), ToRecordText(fromTree));
    EXPECT_EQ(tapeReport.problems, treeReport.problems);
  }
}

// Texts the quick reader leaves to the general parser read as they always did: a repeated member
// gives its first value, a \u escape its character.
TEST(StoredJson, TextsTheQuickReaderLeavesReadAsBefore) {
  UserProfileData p;
  auto outcome = ReadRecordText(R"({"coins":5,"coins":6,"socialUserName":"\u00e9"})", p);
  EXPECT_EQ(outcome.kind, RecordReadOutcome::Kind::Clean) << outcome.problem;
  // The first of two equal members wins here. In a dictionary's m_keys it is the other way round:
  // the last value for a repeated key is kept.
  EXPECT_EQ(p.coins, 5);
  EXPECT_EQ(p.socialUserName, "\xC3\xA9");
  UserProfileData q;
  // This is an ordinary string, not a raw one, because the three bytes before the brace must be
  // real bytes and not the characters of an escape.
  outcome = ReadRecordText("\xEF\xBB\xBF{\"coins\":9}", q);  // a byte order mark
  EXPECT_EQ(outcome.kind, RecordReadOutcome::Kind::Clean) << outcome.problem;
  EXPECT_EQ(q.coins, 9);
}

using IntMap = SerializableDictionary<std::int32_t, std::int32_t>;

// Gives the dictionary a member name, so it is stored and read the way it would be inside a
// record.
struct MapHolder {
  IntMap map;
  template <class V>
  void Fields(V& v) {
    TB_F(map);
  }
};

// A key and its value share the same index in the two arrays: key 2 at index 1 belongs to value 20
// at index 1. Writers must keep both arrays in step.
TEST(SerializableDictionaryJson, StoredAsTwoArrays) {
  MapHolder h;
  h.map.Set(1, 10);
  h.map.Set(2, 20);
  EXPECT_EQ(StoredJson::Encode(h), Parse(R"({"map":{"m_keys":[1,2],"m_values":[10,20]}})"));
  MapHolder empty;
  EXPECT_EQ(StoredJson::Encode(empty), Parse(R"({"map":{"m_keys":[],"m_values":[]}})"));
}

TEST(SerializableDictionaryJson, ReadingRules) {
  struct Case {
    const char* stored;
    std::vector<std::pair<int, int>> expected;
  } cases[] = {
      {R"({"map":{"m_keys":[1,2],"m_values":[10,20]}})", {{1, 10}, {2, 20}}},
      {R"({"map":{"m_keys":[5,5],"m_values":[1,2]}})", {{5, 2}}},    // the last value wins
      {R"({"map":{"m_keys":[1,2],"m_values":[1,2,3]}})", {{9, 9}}},  // unequal: unchanged
      {R"({"map":{"m_keys":[1]}})", {{9, 9}}},                       // missing: unchanged
      {R"({"map":{"m_keys":[],"m_values":[]}})", {}},
  };
  for (const auto& c : cases) {
    MapHolder h;
    // The starting pair tells "unchanged" from "emptied". Arrays of unequal length or a missing
    // array leave {9, 9} in place, while two empty arrays are a valid dictionary and remove it.
    h.map.Set(9, 9);
    JsonReadReport report;
    // Decode returns true even for the arrays that do not fit, so its result alone does not show
    // that the dictionary was replaced.
    ASSERT_TRUE(StoredJson::Decode(Parse(c.stored), h, report)) << c.stored;
    // Copying through the iterators checks the order of the pairs as well as their content.
    std::vector<std::pair<int, int>> got(h.map.begin(), h.map.end());
    EXPECT_EQ(got, c.expected) << c.stored;
  }
}

TEST(SerializableDictionary, BehavesAsADictionary) {
  IntMap m;
  m.Add(3, 30);
  // Add refuses a key that is already there, whereas Set below replaces its value.
  EXPECT_THROW(m.Add(3, 31), std::invalid_argument);
  EXPECT_THROW((void)m.At(4), std::out_of_range);
  m.Set(3, 33);
  m.Set(1, 11);
  // Keys come in the order they were first set, not sorted. Setting 3 a second time changed its
  // value but not its place, so it still stands before 1.
  EXPECT_EQ(m.Keys(), (std::vector<int>{3, 1}));
  EXPECT_TRUE(m.Remove(3));
  EXPECT_FALSE(m.Remove(3));
  EXPECT_EQ(m.At(1), 11);
  int v = 0;
  EXPECT_FALSE(m.TryGetValue(3, v));
  // The key is a type and the stored value has a type of its own: here double is the key and an
  // int is the value. Looking up a type that was not set gives a null pointer, not an exception.
  TypeDictionary<int> types;
  EXPECT_EQ(types.Get<double>(), nullptr);
  types.Set<double>(std::make_shared<int>(2));
  EXPECT_EQ(*types.Get<double>(), 2);
}

// Removal keeps the order of what stays, and every key still finds its own value afterwards (the
// places behind a removed pair move up).
TEST(SerializableDictionary, RemovalKeepsTheOrderAndEveryLookup) {
  // The second case is the telling one: removing 3 moves 6 from index 5 to index 4, so removing 6
  // next works only if the lookup knows its new place.
  struct Case {
    const char* what;
    std::vector<int> removed;  // by Remove, one at a time; empty: by RemoveWhere of the odd keys
    std::vector<int> kept;
  } cases[] = {
      {"the first", {1}, {2, 3, 4, 5, 6}},
      {"one in the middle, then the last", {3, 6}, {1, 2, 4, 5}},
      {"the odd keys in one pass", {}, {2, 4, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IntMap m;
    for (int k : {1, 2, 3, 4, 5, 6}) m.Set(k, k * 10);
    if (c.removed.empty()) {
      std::vector<int> seen;
      // Returning true removes the pair. The result is the number removed, 3 here for the keys 1,
      // 3 and 5.
      EXPECT_EQ(m.RemoveWhere([&seen](int k, int v) {
        seen.push_back(k);
        EXPECT_EQ(v, k * 10);
        return k % 2 == 1;
      }),
                3u);
      EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6})) << "each pair is asked once, in order";
    } else {
      for (int k : c.removed) EXPECT_TRUE(m.Remove(k));
    }
    EXPECT_EQ(m.Keys(), c.kept);
    for (int k : c.kept) EXPECT_EQ(m.At(k), k * 10);
    // All six original keys are asked for, not just the kept ones, so a removed key that could
    // still be found would show up.
    for (int k : {1, 2, 3, 4, 5, 6}) {
      const bool kept = std::find(c.kept.begin(), c.kept.end(), k) != c.kept.end();
      EXPECT_EQ(m.ContainsKey(k), kept) << k;
    }
    // A pair set after the removal goes last and is found.
    m.Set(9, 90);
    EXPECT_EQ(m.Keys().back(), 9);
    EXPECT_EQ(m.At(9), 90);
    // A condition that matches nothing must remove nothing and report 0. The count below is the
    // kept pairs plus the one for key 9.
    EXPECT_EQ(m.RemoveWhere([](int, int) { return false; }), 0u);
    EXPECT_EQ(m.Count(), c.kept.size() + 1);
  }
}

TEST(UserProgressData, MembersUnderTheirNames) {
  UserProgressData snapshot;
  snapshot.UserId = "u1";
  snapshot.Profile = std::make_shared<UserProfileData>();
  snapshot.RegularLevels.push_back(std::make_shared<UserLevelStepData>());
  const Json j = StoredJson::Encode(snapshot);
  // Roulette and Glades were never set, yet their names are written. The order is that of the
  // stored form, with the profile before the levels.
  EXPECT_EQ(Keys(j), (std::vector<std::string>{"UserId", "Profile", "RegularLevels", "Roulette", "Glades"}));
  // The level is held by a shared pointer but stored as a plain object in the array, with the
  // default progress of -1.
  EXPECT_EQ(j["RegularLevels"][0]["progress"], -1);
}

}  // namespace
}  // namespace Tillbrook::Game
