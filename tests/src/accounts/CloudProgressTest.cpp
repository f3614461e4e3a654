// The cloud copy of the progress: its wire form reads back as it was written; a snapshot that is
// not whole is never offered; the swap replaces the five user collections and keeps the replaced
// records aside, and a process killed after any step of it leaves the old progress or the new one
// whole, never a mix and never an empty profile.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "accounts/CloudProgress.h"
#include "core/Constants.h"
#include "data/MapRecords.h"
#include "data/PreferencesDataProxy.h"
#include "data/RecordText.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/TempDir.h"
#include "src/ChildRuns.h"

namespace Tillbrook::Game {
namespace {

using Json = nlohmann::json;

// Builds a snapshot that FromJson accepts: the same user id stands on the snapshot and on its
// profile, as a mismatch is refused. levels is just a figure on the profile and is not tied to
// steps, the number of level records: Progress("u-1", 12, 3456, 4) claims 12 levels and holds four
// records. There is one glade and no roulette.
UserProgressData Progress(const std::string& userId, int32_t levels, int32_t coins, int steps) {
  UserProgressData p;
  p.UserId = userId;
  p.Profile = std::make_shared<UserProfileData>();
  p.Profile->Id = 1;
  p.Profile->SetUserId(userId);
  p.Profile->completeLevelsAmount = levels;
  p.Profile->coins = coins;
  for (int i = 1; i <= steps; ++i) {
    auto s = std::make_shared<UserLevelStepData>();
    s->Id = i;
    s->progress = 3;
    p.RegularLevels.push_back(s);
  }
  auto g = std::make_shared<UserGladeData>();
  g->Id = 1;
  p.Glades.push_back(g);
  return p;
}

TEST(CloudProgress, TheWireFormReadsBackWithItsFiguresAndRecords) {
  const Json wire = CloudProgress::ToJson(Progress("u-1", 12, 3456, 4));
  EXPECT_EQ(wire["Profile"]["userId"], "u-1");
  std::string why;
  auto back = CloudProgress::FromJson(wire, why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->UserId, "u-1");
  EXPECT_EQ(back->Profile->UserId(), "u-1");
  EXPECT_EQ(CloudProgress::FiguresOf(*back->Profile).levels, 12);
  // The figure called credits is read from the profile's coins.
  EXPECT_EQ(CloudProgress::FiguresOf(*back->Profile).credits, 3456);
  ASSERT_EQ(back->RegularLevels.size(), 4u);
  // The list keeps its order: steps are numbered from 1, so index 3 holds Id 4.
  EXPECT_EQ(back->RegularLevels[3]->Id, 4);
  EXPECT_EQ(back->RegularLevels[3]->progress, 3);
  EXPECT_EQ(back->Glades.size(), 1u);
  EXPECT_TRUE(back->Roulette.empty());
}

// One way to damage a good snapshot: spoil edits the wire form in place, and name becomes part of
// the test's name.
struct BadSnapshot {
  const char* name;
  std::function<void(Json&)> spoil;
};

class CloudProgressRefuses : public ::testing::TestWithParam<BadSnapshot> {};

TEST_P(CloudProgressRefuses, ASnapshotThatIsNotWhole) {
  // Starts from a snapshot that would be accepted, so the refusal can come from the spoiled part
  // alone. Two steps are needed because the cases touch RegularLevels[0] and RegularLevels[1].
  Json wire = CloudProgress::ToJson(Progress("u-1", 12, 3456, 2));
  GetParam().spoil(wire);
  std::string why;
  EXPECT_FALSE(CloudProgress::FromJson(wire, why));
  EXPECT_FALSE(why.empty());
}

// The last argument names each run after its case. GoogleTest wants these names unique and made of
// letters, digits or underscores, which a new case must keep to.
INSTANTIATE_TEST_SUITE_P(Cases, CloudProgressRefuses,
                         ::testing::Values(BadSnapshot{"NotAnObject", [](Json& j) { j = Json::array(); }},
                                           BadSnapshot{"NoProfile", [](Json& j) { j.erase("Profile"); }},
                                           BadSnapshot{"ProfileNotAnObject", [](Json& j) { j["Profile"] = "x"; }},
                                           BadSnapshot{"ProfileWithoutId", [](Json& j) { j["Profile"].erase("Id"); }},
                                           BadSnapshot{"NoUserId", [](Json& j) { j.erase("UserId"); }},
                                           BadSnapshot{"AnotherPlayersProfile", [](Json& j) { j["Profile"]["userId"] = "u-2"; }},
                                           BadSnapshot{"LevelsNotAList", [](Json& j) { j["RegularLevels"] = Json::object(); }},
                                           BadSnapshot{"ALevelNotAnObject", [](Json& j) { j["RegularLevels"][0] = 5; }},
                                           BadSnapshot{"ALevelWithoutId", [](Json& j) { j["RegularLevels"][1].erase("Id"); }},
                                           BadSnapshot{"ACountOfTheWrongKind", [](Json& j) { j["Profile"]["coins"] = "many"; }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A list that is absent reads as empty, while one present with the wrong type is refused (the
// LevelsNotAList case above).
TEST(CloudProgress, AMissingListIsSkipped) {
  Json wire = CloudProgress::ToJson(Progress("u-1", 12, 3456, 2));
  wire.erase("RegularLevels");
  std::string why;
  auto back = CloudProgress::FromJson(wire, why);
  ASSERT_TRUE(back) << why;
  EXPECT_TRUE(back->RegularLevels.empty());
}

namespace Collections = Constants::DataTypeCollection;

// The stored progress as the data module would read it: the profile's figures and the keys of the
// five collections.
struct Stored {
  // -1 stands for a missing profile or a missing field, so it can't be mistaken for a stored count
  // of 0.
  int32_t levels = -1;
  int32_t coins = -1;
  std::vector<std::string> keys;
};

Stored Read(Platform::Prefs& prefs) {
  Stored s;
  const std::string text = prefs.GetString(PreferencesDataProxy::Key(Collections::UserProfile, 1));
  if (!text.empty()) {
    const Json j = Json::parse(text);
    s.levels = j.value("completeLevelsAmount", -1);
    s.coins = j.value("coins", -1);
  }
  // A record's key is the collection's name followed directly by its id, so the character after
  // the name must be a digit. UserLevels3 counts; UserLevelsSeen shares the prefix but has an S
  // there and is left out. The length check comes first because a key may equal the bare name.
  for (const char* c : {Collections::UserLevels, Collections::UserRoulettes, Collections::UserProfile, Collections::UserGlades,
                        Collections::UserLevelMap})
    for (auto& k : prefs.KeysWithPrefix(c))
      if (k.size() > std::string(c).size() && std::isdigit(static_cast<unsigned char>(k[std::string(c).size()])))
        s.keys.push_back(k);
  // The keys were gathered collection by collection, with glades after levels and profile; sorting
  // lets a test compare them with a plain list.
  std::sort(s.keys.begin(), s.keys.end());
  return s;
}

// Writes five records straight into the store: the profile, three level steps and one map record.
// The glade that Progress also makes is not stored, so a UserGlades key found after a swap came
// from the cloud copy.
void StoreDeviceProgress(Platform::Prefs& prefs) {
  UserProgressData device = Progress("u-device", 3, 100, 3);
  prefs.SetString(PreferencesDataProxy::Key(Collections::UserProfile, 1), ToRecordText(*device.Profile));
  for (const auto& s : device.RegularLevels)
    prefs.SetString(PreferencesDataProxy::Key(Collections::UserLevels, s->Id), ToRecordText(*s));
  auto map = std::make_shared<UserLevelMapData>();
  map->Id = 1;
  prefs.SetString(PreferencesDataProxy::Key(Collections::UserLevelMap, 1), ToRecordText(*map));
  // Not a record of the collections: kept whatever happens.
  prefs.SetString("UserLevelsSeen", "keep");
}

TEST(CloudProgress, TheSwapReplacesTheFiveCollectionsAndKeepsTheReplacedRecordsAside) {
  Platform::Testing::TempDir dir;
  auto prefs = Platform::Prefs::Open(dir / "prefs.db");
  ASSERT_TRUE(prefs);
  StoreDeviceProgress(**prefs);
  // Read before the swap, as these keys are the list of records that must turn up under the backup
  // prefix.
  const Stored before = Read(**prefs);
  std::string why;
  ASSERT_TRUE(CloudProgress::SwapStoredProgress(**prefs, Progress("u-cloud", 40, 9000, 5), why)) << why;
  const Stored after = Read(**prefs);
  EXPECT_EQ(after.levels, 40);
  EXPECT_EQ(after.coins, 9000);
  EXPECT_EQ(after.keys, (std::vector<std::string>{"UserGlades1", "UserLevels1", "UserLevels2", "UserLevels3", "UserLevels4",
                                                  "UserLevels5", "UserProfile1"}))
      << "the map records are not part of a snapshot: that collection ends empty";
  EXPECT_EQ((*prefs)->GetString("UserLevelsSeen"), "keep");
  // Every replaced record is aside, as it was.
  for (const auto& key : before.keys) EXPECT_TRUE((*prefs)->HasKey(std::string(CloudProgress::kBackupPrefix) + key)) << key;
  // The backup must hold the old content as well as the key: 3 is the device's level count, where
  // the cloud copy has 40.
  EXPECT_EQ(Json::parse((*prefs)->GetString(std::string(CloudProgress::kBackupPrefix) + "UserProfile1"))["completeLevelsAmount"],
            3);
}

// A link reward the device booked stays booked when a cloud copy that never booked it replaces
// the profile, and those the cloud copy booked come with it.
TEST(CloudProgress, TheSwapKeepsTheLinkRewardsTheDeviceBooked) {
  Platform::Testing::TempDir dir;
  auto prefs = Platform::Prefs::Open(dir / "prefs.db");
  ASSERT_TRUE(prefs);
  StoreDeviceProgress(**prefs);
  auto device = Json::parse((*prefs)->GetString("UserProfile1"));
  // Edits the stored text directly, so the swap has to find the booked account in the store
  // itself.
  device["linkRewardedAccounts"] = Json::array({"100001"});
  (*prefs)->SetString("UserProfile1", device.dump());
  UserProgressData cloud = Progress("u-cloud", 40, 9000, 5);
  cloud.Profile->linkRewardedAccounts = {"200002"};
  std::string why;
  ASSERT_TRUE(CloudProgress::SwapStoredProgress(**prefs, cloud, why)) << why;
  // The two lists are joined, the cloud copy's accounts first and then the device's. The coins
  // below still come from the cloud copy alone, 9000 and not 9100.
  EXPECT_EQ(Json::parse((*prefs)->GetString("UserProfile1"))["linkRewardedAccounts"], Json::array({"200002", "100001"}));
  EXPECT_EQ(Json::parse((*prefs)->GetString("UserProfile1"))["coins"], 9000);
}

// RunChild needs a trivially copyable state type, but this child reports nothing: how it died and
// what it left in the store are the whole result.
struct Step {
  int32_t dummy = 0;
};

class CloudSwapKilled : public ::testing::TestWithParam<int> {};

// A child swaps and dies by SIGKILL right after the step; the store opened again holds one whole
// progress.
TEST_P(CloudSwapKilled, LeavesTheOldProgressOrTheNewOneWhole) {
  // The number of a SwapStep, compared in the child with each step the swap announces.
  const int dieAfter = GetParam();
  Platform::Testing::TempDir dir;
  {
    // The block ends the parent's use of the store before the fork, so the child opens the file
    // itself instead of inheriting an open one.
    auto prefs = Platform::Prefs::Open(dir / "prefs.db");
    ASSERT_TRUE(prefs);
    StoreDeviceProgress(**prefs);
  }
  std::vector<Step> states;
  int status = 0;
  ASSERT_TRUE(ChildRuns::RunChild<Step>(
      [&](int) {
        auto prefs = Platform::Prefs::Open(dir / "prefs.db");
        // Leaves with an exit code, which fails the SIGKILL check below, so a store that did not
        // open can't pass for a killed swap.
        if (!prefs) _exit(3);
        std::string why;
        CloudProgress::SwapStoredProgress(**prefs, Progress("u-cloud", 40, 9000, 5), why, [&](CloudProgress::SwapStep s) {
          // Die runs no destructor and flushes nothing, so what the next opening finds is what the
          // swap had already put in the file by this step.
          if (static_cast<int>(s) == dieAfter) ChildRuns::Die();
        });
        // A swap that returns is killed too. The wait status is then the same, and the stored
        // records decide the test.
        ChildRuns::Die();
      },
      states, status));
  ASSERT_TRUE(ChildRuns::KilledBySigkill(status));
  auto prefs = Platform::Prefs::Open(dir / "prefs.db");
  ASSERT_TRUE(prefs);
  const Stored s = Read(**prefs);
  // At this step the copies exist but the live records are still the device's. The copies' keys
  // start with the backup prefix, so Read does not count them and finds five.
  if (dieAfter == static_cast<int>(CloudProgress::SwapStep::BackedUp)) {
    EXPECT_EQ(s.levels, 3);
    EXPECT_EQ(s.coins, 100);
    EXPECT_EQ(s.keys.size(), 5u) << "the device's profile, three steps and the map record";
  } else {
    EXPECT_EQ(s.levels, 40);
    EXPECT_EQ(s.coins, 9000);
    // Five level steps, the profile and the glade; the device's map record is gone. Cloud records
    // mixed with that map record would make eight.
    EXPECT_EQ(s.keys.size(), 7u);
  }
}

// These are SwapStep values as integers; a step added to that enum is not tested until its number
// is listed here.
INSTANTIATE_TEST_SUITE_P(Steps, CloudSwapKilled, ::testing::Values(0, 1));

}  // namespace
}  // namespace Tillbrook::Game
