// Stored values no play can produce, through the preferences loader: each is refused (the member
// keeps its default) or clamped by the member's name, the record's text is kept aside, and every
// other member and record is read as it was stored. A record under another record's key is kept
// aside, and the record under the matching key is the one loaded.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DataTestSupport.h"
#include "data/HarvestRecords.h"
#include "data/MapRecords.h"
#include "data/PreferencesDataProxy.h"
#include "data/RecordText.h"
#include "data/RouletteRecords.h"
#include "data/UserProfileData.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {

using PlainJson = nlohmann::json;  // compared without regard to member order

class StoredRangesTest : public Testing::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    Fresh();
  }
  // Empty preferences and a loader as a new start has it.
  void Fresh() {
    ASSERT_TRUE(prefs->DeleteAll());
    damaged.clear();
    proxy = std::make_shared<PreferencesDataProxy>(prefs, true);
    proxy->OnDamagedRecord.Add([this](const DamagedRecord& d) { damaged.push_back(d); });
  }
  template <class T>
  ItemMap<T> Load(const std::string& collection) {
    ItemMap<T> loaded;
    proxy->Load<T>(
        collection, [&](ItemMap<T> items) { loaded = std::move(items); }, true);
    return loaded;
  }

  std::shared_ptr<PreferencesDataProxy> proxy;
  std::vector<DamagedRecord> damaged;
};

// A player's records as this game writes them.
std::map<std::string, std::string> SoundRecords() {
  UserProfileData profile;
  profile.Id = 1;
  profile.version = "2.41.7";  // this build's: nothing to migrate
  profile.coins = 1200;
  profile.completeLevelsAmount = 14;
  profile.Harvest->beginTime = 1709640000;
  profile.Harvest->endTime = 1709654400;
  profile.Harvest->growPeriod = 14400;
  profile.Harvest->lastSeenTime = 1709646000;
  profile.UserRouletteData->SetStarsToComplete(9);
  profile.UserRouletteData->SetStarsProgress(4);
  profile.UserRouletteData->SetPendingReward(RouletteRewardType::CoinsSmall);
  profile.PiggyBank->model = std::make_shared<PiggyBankModel>();
  profile.PiggyBank->model->currentCoinAmount = 300;
  profile.PlayerStatusUserData->Xp = 1200;
  profile.ProgressiveDaily->daysInARow = 4;
  profile.ProgressiveDaily->lastRewardCollectedDay = profile.ProgressiveDaily->lastCompletedDay = 1709640000000;
  profile.Missions->endTime = 1709654400;
  profile.FreeHelpers->freeUndo.value = 2;
  profile.MarketData->ProductLimits.Set("starter_pack", 1);
  profile.GameBoostersData->LearnedBoosters = {BoosterType::BoosterTornado, BoosterType::BoosterExtraCards};
  profile.lastBalanceBag = {GameBalancers::Default, GameBalancers::Random};
  profile.priceOfLastOpenedLevel = 1500;
  profile.currentBet = 2;
  profile.installTimeRounded = 52'200'000;
  // A booster discount takes at most the whole price; a dynamic bonus of 150 adds half the product.
  BaseSale boosters;
  boosters.kind = "boosters";
  boosters.discountData.discountType = DiscountType::BoosterDiscount;
  boosters.discountData.discountPercent = 40;
  boosters.discountData.boostersDiscountType = BoosterDiscountType::WildCardAndExtraCard;
  profile.PaymentHistory->lastActiveSale = boosters;
  BaseSale bonus;
  bonus.kind = "dynamic";
  bonus.discountData.discountType = DiscountType::DynamicBonus;
  bonus.discountData.discountPercent = 150;
  profile.PaymentHistory->lastActiveDynamicOffer = bonus;
  std::map<std::string, std::string> records{{"UserProfile1", ToRecordText(profile)}};
  for (int id = 1; id <= 7; ++id) {
    UserGladeData glade;
    glade.Id = id;
    glade.version = "2.41.7";
    glade.starsToComplete = 30;
    glade.starsProgress = id < 3 ? 30 : id == 3 ? 12 : 0;
    glade.isComplete = id < 3;
    glade.isRewardApplied = id < 3;
    glade.isUnlocked = id <= 3;
    records["UserGlades" + std::to_string(id)] = ToRecordText(glade);
  }
  return records;
}

TEST_F(StoredRangesTest, AValueNoPlayGivesIsRefusedOrClampedByNameAndEveryOtherRecordIsLeftAsItWas) {
  const struct Case {
    const char* key;
    const char* pointer;  // the member in the record's text
    PlainJson stored;     // the damaged value
    const char* named;    // what the damage report names
    PlainJson loaded;     // the member's value once loaded
  } cases[] = {
      // A far-future harvest end (its timer's text would overflow): clamped to the latest second.
      {"UserProfile1", "/Harvest/endTime", 9.3e11, "endTime: out of range", 253402300799.0},
      {"UserProfile1", "/Harvest/endTime", -5.0, "endTime: out of range", 0.0},
      // A negative period is refused: the catalog's is taken, as for none at all.
      {"UserProfile1", "/Harvest/growPeriod", -14400, "growPeriod: out of range", 0},
      {"UserProfile1", "/coins", -500, "coins: out of range (-500), clamped to 0", 0},
      {"UserProfile1", "/completeLevelsAmount", -3, "completeLevelsAmount: out of range", 0},
      {"UserProfile1", "/completeLevelsAmount", 100000, "completeLevelsAmount: out of range", 50000},
      {"UserProfile1", "/UserRouletteData/starsProgress", -5, "starsProgress: out of range", 0},
      // A negative target and a prize kind that does not exist are refused.
      {"UserProfile1", "/UserRouletteData/starsToComplete", -9, "starsToComplete: out of range (-9), refused", 0},
      {"UserProfile1", "/UserRouletteData/pendingReward", 2147483647, "pendingReward: out of range", 0},
      {"UserProfile1", "/PiggyBank/model/currentCoinAmount", -1, "currentCoinAmount: out of range", 0},
      {"UserGlades3", "/starsProgress", -50, "starsProgress: out of range (-50), clamped to 0", 0},
      // XP and pending XP add up in an int.
      {"UserProfile1", "/PlayerStatusUserData/Xp", 2147483647, "Xp: out of range (2147483647), clamped to 1000000000",
       1000000000},
      {"UserProfile1", "/PlayerStatusUserData/PendingXp", -20, "PendingXp: out of range (-20), clamped to 0", 0},
      // The gift's day, the days plus seven times the weeks, adds up in an int.
      {"UserProfile1", "/ProgressiveDaily/chain", 2147483647, "chain: out of range (2147483647), clamped to 100000", 100000},
      {"UserProfile1", "/ProgressiveDaily/daysInARow", -4, "daysInARow: out of range (-4), clamped to 0", 0},
      // A stamp beyond any date, in ms or in ticks.
      {"UserProfile1", "/ProgressiveDaily/lastCompletedDay", 9200000000000000000, "lastCompletedDay: out of range", 0},
      {"UserProfile1", "/Missions/endTime", 1e300, "endTime: out of range (1e+300), clamped to 253402300799.0", 253402300799.0},
      {"UserProfile1", "/FreeHelpers/freeUndo/value", -3, "value: out of range (-3), clamped to 0", 0},
      // A counter's kind is its slot's: another is refused.
      {"UserProfile1", "/FreeHelpers/freeUndo/type", 17, "type: out of range (17), refused", 1},
      // Each number of a dictionary or list takes the range: clamped, or refused and left out.
      {"UserProfile1", "/MarketData/ProductLimits/m_values/0", -1, "ProductLimits: out of range (-1), clamped to 0", 0},
      {"UserProfile1", "/GameBoostersData/LearnedBoosters", {0, 7, 2}, "LearnedBoosters: out of range (7), refused", {0, 2}},
      {"UserProfile1", "/lastBalanceBag", {1, 99, 2}, "lastBalanceBag: out of range (99), refused", {1, 2}},
      // A booster discount above the whole price is refused (no discount); a dynamic bonus of 150
      // beside it reads as stored.
      {"UserProfile1", "/PaymentHistory/lastActiveSale/discountData/discountPercent", 150,
       "discountPercent: out of range (150), refused", 0},
      {"UserProfile1", "/PaymentHistory/lastActiveDynamicOffer/discountData/discountPercent", 1001,
       "discountPercent: out of range (1001), refused", 0},
      // Scores add up in an int over a run; a level price times the day's multiple and the bet too.
      {"UserProfile1", "/EndlessLevelsData/currentCollectedPoints", 2000000000, "currentCollectedPoints: out of range",
       100000000},
      {"UserProfile1", "/priceOfLastOpenedLevel", 2000000000, "priceOfLastOpenedLevel: out of range", 10000000},
      {"UserProfile1", "/currentBet", -1, "currentBet: out of range (-1), clamped to 0", 0},
      {"UserProfile1", "/installTimeRounded", 86400000, "installTimeRounded: out of range (86400000), refused", 0},
      {"UserProfile1", "/SlotsUserData/lastSeenDialogTimestamp", -1e18, "lastSeenDialogTimestamp: out of range", -62135596800000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pointer) + " = " + c.stored.dump());
    Fresh();
    const auto sound = SoundRecords();
    for (const auto& [key, text] : sound) ASSERT_TRUE(prefs->SetString(key, text));
    PlainJson damagedRecord = PlainJson::parse(sound.at(c.key));
    const PlainJson::json_pointer member(c.pointer);
    ASSERT_TRUE(damagedRecord.contains(member));
    damagedRecord[member] = c.stored;
    ASSERT_TRUE(prefs->SetString(c.key, damagedRecord.dump()));
    Platform::LogCapture log;

    const auto profiles = Load<UserProfileData>("UserProfile");
    const auto glades = Load<UserGladeData>("UserGlades");

    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(damaged[0].key, c.key);
    EXPECT_TRUE(damaged[0].partial);
    EXPECT_NE(damaged[0].problem.find(c.named), std::string::npos) << damaged[0].problem;
    EXPECT_EQ(prefs->GetString(std::string(c.key) + ".corrupt"), damagedRecord.dump()) << "the text is kept aside";
    EXPECT_TRUE(log.Contains(c.named));
    // The damaged record reads as stored but for the member; every other record as stored.
    for (const auto& [key, text] : sound) {
      SCOPED_TRACE(key);
      const DataItem* read = key == "UserProfile1" ? static_cast<const DataItem*>(profiles.find(1).get())
                                                   : glades.find(std::stoi(key.substr(10))).get();
      ASSERT_NE(read, nullptr);
      PlainJson expected = PlainJson::parse(text);
      if (key == c.key) expected[member] = c.loaded;
      EXPECT_EQ(PlainJson::parse(ToRecordText(*read)), expected);
      if (key != c.key) {
        EXPECT_EQ(prefs->GetString(key), text);
        EXPECT_FALSE(prefs->HasKey(key + ".corrupt"));
      }
    }
  }
}

TEST_F(StoredRangesTest, ARecordUnderAnotherRecordsKeyIsKeptAsideAndTheMatchingKeysRecordWins) {
  const auto sound = SoundRecords();
  for (const auto& [key, text] : sound) ASSERT_TRUE(prefs->SetString(key, text));
  PlainJson stray = PlainJson::parse(sound.at("UserGlades2"));
  stray["Id"] = 7;  // glade 2's key, holding a complete glade 7
  ASSERT_TRUE(prefs->SetString("UserGlades2", stray.dump()));
  Platform::LogCapture log;

  const auto glades = Load<UserGladeData>("UserGlades");

  ASSERT_TRUE(glades.contains(7));
  EXPECT_EQ(ToRecordText(*glades.find(7)), sound.at("UserGlades7")) << "the record under its own key";
  EXPECT_FALSE(glades.contains(2)) << "the stray record is left out";
  for (int id : {1, 3, 4, 5, 6}) EXPECT_EQ(ToRecordText(*glades.find(id)), sound.at("UserGlades" + std::to_string(id)));
  ASSERT_EQ(damaged.size(), 1u);
  EXPECT_EQ(damaged[0].key, "UserGlades2");
  EXPECT_EQ(damaged[0].quarantineKey, "UserGlades2.corrupt");
  EXPECT_NE(damaged[0].problem.find("its Id 7 is not the Id 2 its key names"), std::string::npos) << damaged[0].problem;
  EXPECT_EQ(prefs->GetString("UserGlades2.corrupt"), stray.dump());
  EXPECT_EQ(prefs->GetString("UserGlades7"), sound.at("UserGlades7")) << "the real record is not overwritten";
  EXPECT_FALSE(log.Contains("the earlier one is kept"));
}

// Two keys that both hold a record of an Id whose own key holds none: the earlier one is loaded.
TEST_F(StoredRangesTest, OfTwoStrayRecordsOfOneIdTheEarlierIsLoaded) {
  const auto sound = SoundRecords();
  for (const auto& [key, text] : sound) ASSERT_TRUE(prefs->SetString(key, text));
  PlainJson first = PlainJson::parse(sound.at("UserGlades2"));
  PlainJson second = PlainJson::parse(sound.at("UserGlades3"));
  first["Id"] = second["Id"] = 9;
  ASSERT_TRUE(prefs->SetString("UserGlades2", first.dump()));
  ASSERT_TRUE(prefs->SetString("UserGlades3", second.dump()));
  Platform::LogCapture log;

  const auto glades = Load<UserGladeData>("UserGlades");

  ASSERT_TRUE(glades.contains(9));
  EXPECT_EQ(PlainJson::parse(ToRecordText(*glades.find(9))), first);
  EXPECT_TRUE(log.Contains("the earlier one is kept"));
}

}  // namespace
}  // namespace Tillbrook::Game
