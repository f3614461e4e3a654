// The one-time conversion of old-map progress: a table of old saves and the progress each becomes
// (glade, glades completed and reset, stars, glade and wheel stars, VIP coins, the progress cap),
// read back after a restart; a conversion cut short resumes without booking anything twice; the
// earlier build's players get the cap once.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "map/progress/RadevoConvertManager.h"
#include "src/core/AppTestSupport.h"
#include "src/map/MapTestSupport.h"

namespace {

using namespace Tillbrook::Game;

// Builds a new table on each call, so a test can edit its own copy without touching the one
// another call returned.
std::shared_ptr<LevelMapsRadevoConvertInformation> Table() {
  auto t = std::make_shared<LevelMapsRadevoConvertInformation>();
  for (int g = 1; g <= 5; ++g) {
    RadevoConvertGladeData glade;
    glade.gladeId = g;
    // Levels are numbered through the whole map, not per glade: glade 1 holds 1 to 10 and glade 3
    // holds 21 to 30. The capped results of 21 levels rest on this.
    for (int l = 1; l <= 10; ++l) glade.levels.push_back((g - 1) * 10 + l);
    t->gladeDataList_.push_back(glade);
  }
  t->mapDataList_.push_back({1, {1, 2, 3, 4, 5}});
  // The last number is the points from which a tier applies: None from 0, Level_1 from 100,
  // Level_2 from 200.
  t->Benefits = {VIPBenefits{PrestigeLevelType::None, 0, 0}, VIPBenefits{PrestigeLevelType::Level_1, 0, 100},
                 VIPBenefits{PrestigeLevelType::Level_2, 0, 200}};
  t->prestigeLevelCoinRewards.Set(PrestigeLevelType::Level_1, 1000);
  t->prestigeLevelCoinRewards.Set(PrestigeLevelType::Level_2, 2000);
  return t;
}

// Wires the converter to a profile and a map of five glades with ten levels each, matching
// Table(). The services capture this, so an instance must stay where it was built.
struct ConvertWorld {
  AppTest::World app;
  MapTest::MapWorld world{{MapTest::CatalogMap(1, {10, 10, 10, 10, 10})}};
  RadevoConvertManager* convert = nullptr;
  std::shared_ptr<Platform::SceneObject> root = Platform::SceneObject::Create("App");

  ConvertWorld() {
    convert = root->AddComponent<RadevoConvertManager>();
    RadevoConvertManager::Services s;
    s.profile = [this] { return world.Profile(); };
    s.table = [] { return Table(); };
    // A glade's full star count differs from its ten levels, so progress inside a glade has to be
    // scaled: half of glade 2 is 10 of its 20 stars.
    s.starsForGlade = [](int32_t glade) { return glade * 10; };
    s.maps = [this] { return world.Maps(); };
    convert->SetServices(std::move(s));
    convert->SetConvertGladesConfig(Table());
  }
  // This body runs before the members are destroyed, so the converter's object is given up while
  // the world its services reach into still exists.
  ~ConvertWorld() { Platform::SceneObject::Destroy(root.get()); }
  UserProfileData& P() { return *world.Profile(); }
};

// One row: the save as it was, whether it converts, and what it becomes. Where converted is false,
// the test returns before it reads the expected values that follow.
struct OldSave {
  const char* name;
  int32_t completeLevels, vipPoints, stars;
  bool converted;
  // gladeStars is the progress inside the current glade, while coins is the gain on top of the 100
  // the test starts with.
  int32_t glade, levelsAfter, starsAfter, gladeStars, coins;
  // Won on this map but not yet shown on it (the game closed over the win dialog).
  int32_t pendingStars = 0;
};

class OldSaveTest : public ::testing::TestWithParam<OldSave> {};

TEST_P(OldSaveTest, BecomesItsProgressOnTheMapOfGlades) {
  const OldSave& c = GetParam();
  ConvertWorld w;
  w.P().SetCompleteLevelsAmount(c.completeLevels);
  w.P().SetVIPPoints(c.vipPoints);
  w.P().SetStars(c.stars);
  w.P().SetPendingStars(c.pendingStars);
  w.P().SetCoins(100);
  EXPECT_EQ(w.convert->ConvertUserData(), c.converted);
  if (!c.converted) {
    EXPECT_FALSE(w.P().MovedToRadevo());
    EXPECT_FALSE(w.convert->NeedExchange());
    return;
  }
  w.world.Load();  // a restart reads it all back
  // Taken only after the reload, so the checks below read what was saved.
  UserProfileData& p = w.P();
  const auto& r = *p.RadevoConvertResultsData;
  EXPECT_TRUE(p.MovedToRadevo());
  EXPECT_TRUE(r.ConvertComplete);
  EXPECT_EQ(p.CurrentGladeId(), c.glade);
  EXPECT_EQ(p.CompleteLevelsAmount(), c.levelsAfter);
  EXPECT_EQ(p.Stars(), c.starsAfter);
  EXPECT_EQ(r.stars, c.starsAfter);
  EXPECT_EQ(r.levels, c.levelsAfter);
  EXPECT_EQ(r.gladeStars, c.gladeStars);
  EXPECT_EQ(r.rouletteStars, 19);
  EXPECT_EQ(p.UserRouletteData->Index(), 1);
  EXPECT_EQ(p.CurrentBet(), 1);
  EXPECT_EQ(p.Coins(), 100 + c.coins);
  EXPECT_EQ(r.vipStatusCoins + r.vipPointsCoins, c.coins);
  // With glade 2 as the current one, glade 1 is completed, glades 1 and 2 are unlocked, and glades
  // 3 to 5 hold no stars.
  for (int32_t g = 1; g <= 5; ++g) {
    const auto glade = w.world.Map(1)->GetGladeById(g);
    ASSERT_NE(glade, nullptr);
    EXPECT_EQ(p.HasGladeCompleted(g), g < c.glade) << "glade " << g;
    EXPECT_EQ(glade->IsUnlocked(), g <= c.glade) << "glade " << g;
    if (g > c.glade) {
      EXPECT_EQ(glade->StarsProgress(), 0);
    }
  }
}

// Each level is worth 3 stars, so 15 levels give 45. Five of glade 2's ten levels give 10 of its
// 20 stars; all ten would fill it, so 19 are booked. 25 and 60 levels both end on level 21, the
// first of glade 3: 63 stars, and a tenth of 30 is 3. The names become test names, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Saves, OldSaveTest,
                         ::testing::Values(OldSave{"MidSecondGlade", 15, 0, 0, true, 2, 15, 45, 10, 0},
                                           OldSave{"EndOfSecondGladeStaysBelowFull", 20, 0, 0, true, 2, 20, 60, 19, 0},
                                           OldSave{"FirstLevelOnly", 1, 0, 0, true, 1, 1, 3, 1, 0},
                                           OldSave{"NewPlayerIsNotConverted", 0, 5, 0, false, 1, 0, 0, 0, 0},
                                           OldSave{"PlayerWithStarsIsNotConverted", 5, 0, 3, false, 1, 5, 3, 0, 0},
                                           OldSave{"FirstLevelWonWithItsStarsStillToShowIsNotConverted", 1, 0, 0, false, 1, 1, 0,
                                                   0, 0, 6},
                                           OldSave{"CappedTwoGladesBeforeTheEnd", 25, 0, 0, true, 3, 21, 63, 3, 0},
                                           OldSave{"BeyondTheTableIsCappedToo", 60, 0, 0, true, 3, 21, 63, 3, 0},
                                           OldSave{"PointsWithoutStatus", 15, 7, 0, true, 2, 15, 45, 10, 3500},
                                           OldSave{"PointsWithAStatus", 15, 150, 0, true, 2, 15, 45, 10, 1000 + 150 * 50}),
                         [](const auto& info) { return std::string(info.param.name); });

// The glade step leaves 45 stars on the profile, which would rule out a fresh conversion; the
// saved gladesConverted flag is what lets this one go on.
TEST(ConvertTest, AConversionCutShortResumesAndBooksTheCoinsOnce) {
  ConvertWorld w;
  w.P().SetCompleteLevelsAmount(15);
  w.P().SetVIPPoints(7);
  w.P().SetCoins(100);
  // The first step had been written when the process ended: glades converted, VIP not yet.
  w.convert->ConvertGladeProgress(w.P());
  w.P().RadevoConvertResultsData->gladesConverted = true;
  w.P().RadevoConvertResultsData->Save();
  w.world.Load();
  EXPECT_TRUE(w.convert->CheckPossibilityOfExchange()) << "the stars already given do not end the conversion";
  EXPECT_TRUE(w.convert->ConvertUserData());
  EXPECT_EQ(w.P().Coins(), 100 + 3500);
  // Still 45 and not 90: the resumed run does not add the glade step's stars again.
  EXPECT_EQ(w.P().Stars(), 45);
  EXPECT_TRUE(w.P().MovedToRadevo());
  w.world.Load();
  EXPECT_FALSE(w.convert->ConvertUserData()) << "once only";
  EXPECT_EQ(w.P().Coins(), 100 + 3500);
}

// The cap is two glades before the last: glade 4 with 35 levels goes back to glade 3 and its first
// level, 21.
TEST(ConvertTest, TheCapReachesAnEarlierConvertedPlayerOnceAndNeverGoesBelowZero) {
  ConvertWorld w;
  w.P().SetMovedToRadevo(true);
  w.P().SetCurrentGladeId(4);
  w.P().SetCompleteLevelsAmount(35);
  w.convert->TryRollbackProgress();
  EXPECT_EQ(w.P().CurrentGladeId(), 3);
  EXPECT_EQ(w.P().CompleteLevelsAmount(), 21);
  // A table without the capped glade's entry takes 50 levels off, and stops at 0.
  auto table = Table();
  table->gladeDataList_.erase(table->gladeDataList_.begin() + 2);  // glade 3
  w.convert->SetConvertGladesConfig(table);
  // Set above the cap again, because the first rollback left the player on glade 3.
  w.P().SetCurrentGladeId(4);
  // Fewer than the 50 taken off: 12 - 50 would be -38, so the result has to stop at 0.
  w.P().SetCompleteLevelsAmount(12);
  w.convert->TryRollbackProgress();
  EXPECT_EQ(w.P().CompleteLevelsAmount(), 0);
}

// Checks both sides of each threshold: 99 points are still None and 100 are already Level_1, while
// points far beyond the last threshold keep the last tier.
TEST(ConvertTest, TiersPickTheirStatusByPoints) {
  const auto t = Table();
  struct Case {
    int32_t points;
    PrestigeLevelType status;
  };
  for (const Case& c :
       {Case{0, PrestigeLevelType::None}, Case{99, PrestigeLevelType::None}, Case{100, PrestigeLevelType::Level_1},
        Case{199, PrestigeLevelType::Level_1}, Case{200, PrestigeLevelType::Level_2}, Case{5000, PrestigeLevelType::Level_2}}) {
    const VIPBenefits* tier = t->GetTargetVipBenefits(c.points);
    ASSERT_NE(tier, nullptr);
    EXPECT_EQ(tier->PrestigeLevelType, c.status) << c.points;
  }
  EXPECT_EQ(t->GetCurrentGladeIdByUserLevel(0), 1) << "a count in no glade and not above the last";
  EXPECT_EQ(t->GetLastGladeId(), 5);
}

}  // namespace
