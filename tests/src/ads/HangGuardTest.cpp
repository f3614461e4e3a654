// The hang guard's marker: written around the ad service's start and interstitials, read at the
// next start, aged once acted on.
#include <gtest/gtest.h>

#include <fstream>

#include "ads/ANRDetectorManager.h"
#include "core/Preferences.h"
#include "platform/storage/Files.h"
#include "platform/storage/TempDir.h"
#include "services/analytics/AnalyticsEvent.h"

namespace {
using Corvanta::Ads::ANRDConfig;
using Corvanta::Ads::ANRDetectorManager;
using Corvanta::Ads::TrackingState;

constexpr std::int64_t kNow = 1'798'459'200;  // 2026-12-28 12:00:00 UTC

// Stands for one run of the game: the constructor configures the guard, and Init reads the marker
// left by the run before. The clock is fixed, so the time written to the marker is known exactly.
// The callback captures this, so a Guard must stay where it was built.
struct Guard {
  explicit Guard(const std::filesystem::path& dir, std::shared_ptr<ANRDConfig> config = nullptr, std::int64_t now = kNow) {
    ANRDetectorManager::Services s;
    s.dataDir = dir;
    s.config = [config] { return config; };
    // Init may already send while the constructor runs. That works because segments, like each
    // member, is built before the constructor's body starts.
    s.send = [this](const Corvanta::Analytics::HACustomEvent& e) {
      const auto* name = e.Find("name");
      segments.push_back(e.name() + " " + (name ? std::get<std::string>(*name) : ""));
    };
    s.nowSeconds = [now] { return now; };
    guard.Configure(std::move(s));
    guard.Init();
  }
  ANRDetectorManager guard;
  std::vector<std::string> segments;
};

std::string Marker(const std::filesystem::path& dir) {
  auto text = Platform::ReadFile(dir / "ANRdata.txt");
  return text ? *text : std::string("<none>");
}

// The stream is a temporary and closes at the end of the statement, so the text is on disk before
// a guard reads it.
void Write(const std::filesystem::path& dir, const std::string& text) { std::ofstream(dir / "ANRdata.txt") << text; }

TEST(HangGuard, AHungStartTurnsAdsOffForTheNextRunOnly) {
  Platform::Testing::TempDir dir;
  {
    Guard first(dir.path());
    EXPECT_FALSE(first.guard.IsAdsDisabled());
    // A start without an end leaves the name in the file, which is the same trace a hang leaves.
    // Leaving the scope does not remove it.
    first.guard.SetTrackingState(TrackingState::INITIALISING_ADS, true);
    // The process dies here: the end is never reported.
  }
  EXPECT_EQ(Marker(dir.path()), "INITIALISING_ADS\n2026-12-28T12:00:00Z\n");
  {
    Guard second(dir.path(), nullptr, kNow + 60);
    EXPECT_TRUE(second.guard.IsAdsDisabled());
    EXPECT_FALSE(second.guard.InterstitialDisabled());
    // Acting on the marker also reports it, once, with the name of the state that hung.
    EXPECT_EQ(second.segments, (std::vector<std::string>{"adsSegment INITIALISING_ADS"}));
    EXPECT_EQ(Marker(dir.path()), "\n2026-12-28T12:01:00Z\n") << "the marker is aged once acted on";
  }
  // The second run left a marker with an empty line of names, so the third finds nothing to act on
  // and ads come back.
  Guard third(dir.path(), nullptr, kNow + 120);
  EXPECT_FALSE(third.guard.IsAdsDisabled());
}

TEST(HangGuard, AFinishedStartLeavesNothingBehind) {
  Platform::Testing::TempDir dir;
  {
    Guard g(dir.path());
    g.guard.SetTrackingState(TrackingState::INITIALISING_ADS, true);
    g.guard.SetTrackingState(TrackingState::INTERSTITIAL, true);
    // Starting a state that already runs does not list it twice, and one end is enough to clear
    // it.
    g.guard.SetTrackingState(TrackingState::INTERSTITIAL, true);
    EXPECT_EQ(Marker(dir.path()), "INITIALISING_ADS INTERSTITIAL\n2026-12-28T12:00:00Z\n");
    g.guard.SetTrackingState(TrackingState::INITIALISING_ADS, false);
    // Rewarded is started and never ended here, yet the last marker has no names: this state is
    // not written to the file.
    g.guard.SetTrackingState(TrackingState::REWARDED, true);
    g.guard.SetTrackingState(TrackingState::INTERSTITIAL, false);
  }
  EXPECT_EQ(Marker(dir.path()), "\n2026-12-28T12:00:00Z\n");
  Guard next(dir.path());
  EXPECT_FALSE(next.guard.IsAdsDisabled());
  EXPECT_FALSE(next.guard.InterstitialDisabled());
}

// The marker's text, the least age in seconds it must have to count, and which of the two switches
// it should turn on.
struct MarkerCase {
  const char* name;
  std::string text;
  std::int32_t disablingTime;
  bool adsOff;
  bool interstitialsOff;
};
class MarkerTest : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(MarkerTest, ReadsTheLeftNames) {
  Platform::Testing::TempDir dir;
  Write(dir.path(), GetParam().text);
  auto config = std::make_shared<ANRDConfig>();
  // The age is measured against 12:00:00. With 60 set, a marker of 11:59:50 is 10 seconds old and
  // ignored, while one of 11:58:00 is 120 seconds old and counts. With -1 the markers from an hour
  // before are acted on.
  config->DISABLING_ADS_TIME = GetParam().disablingTime;
  Guard g(dir.path(), config);
  EXPECT_EQ(g.guard.IsAdsDisabled(), GetParam().adsOff) << GetParam().name;
  EXPECT_EQ(g.guard.InterstitialDisabled(), GetParam().interstitialsOff) << GetParam().name;
}

// One unknown word spoils the whole marker, even next to a valid name, and so does a time in
// another format or a missing second line. In doubt the ads stay on.
INSTANTIATE_TEST_SUITE_P(
    Markers, MarkerTest,
    ::testing::Values(MarkerCase{"both names", "INITIALISING_ADS INTERSTITIAL\n2026-12-28T11:00:00Z\n", -1, true, true},
                      MarkerCase{"too recent for the set time", "INITIALISING_ADS\n2026-12-28T11:59:50Z\n", 60, false, false},
                      MarkerCase{"older than the set time", "INITIALISING_ADS\n2026-12-28T11:58:00Z\n", 60, true, false},
                      MarkerCase{"a word that is no state", "INITIALISING_ADS BOGUS\n2026-12-28T11:00:00Z\n", -1, false, false},
                      MarkerCase{"a time that is no time", "INITIALISING_ADS\n28.12.2026 11:00\n", -1, false, false},
                      MarkerCase{"one line only", "INITIALISING_ADS\n", -1, false, false},
                      MarkerCase{"rewarded changes nothing", "REWARDED\n2026-12-28T11:00:00Z\n", -1, false, false}));

TEST(HangGuard, ABackgroundKillIsNoHang) {
  Platform::Testing::TempDir dir;
  Guard g(dir.path());
  g.guard.SetTrackingState(TrackingState::INTERSTITIAL, true);
  // Going to the background empties the names, so a game killed there leaves no sign of a hang.
  // The guard still remembers the running state and writes it again on return.
  g.guard.OnPause(true);
  EXPECT_EQ(Marker(dir.path()), "\n2026-12-28T12:00:00Z\n");
  g.guard.OnPause(false);
  EXPECT_EQ(Marker(dir.path()), "INTERSTITIAL\n2026-12-28T12:00:00Z\n");
}

TEST(HangGuard, ANewOverrideIdWipesTheMarkerOnceAndSkipsTheCheck) {
  Platform::Testing::TempDir dir;
  // Preferences can outlive a single test, so the stored id is reset first. A 7 left over from
  // before would make the id look already used.
  Tillbrook::Game::Preferences::SetInt(ANRDetectorManager::OVERRIDE_ANR_ID, -1);
  Write(dir.path(), "INITIALISING_ADS\n2026-12-28T11:00:00Z\n");
  auto config = std::make_shared<ANRDConfig>();
  config->IS_OVERRIDE_SAVED_ANR_DATA = true;
  config->OVERRIDE_ID = 7;
  {
    Guard g(dir.path(), config);
    EXPECT_FALSE(g.guard.IsAdsDisabled());
    EXPECT_FALSE(std::filesystem::exists(dir / "ANRdata.txt"));
    EXPECT_EQ(Tillbrook::Game::Preferences::GetInt(ANRDetectorManager::OVERRIDE_ANR_ID, -1), 7);
  }
  // The first guard deleted the file, so it is written again. The id 7 is now stored and no longer
  // new, so this marker is read as usual.
  Write(dir.path(), "INITIALISING_ADS\n2026-12-28T11:00:00Z\n");
  Guard again(dir.path(), config);
  EXPECT_TRUE(again.guard.IsAdsDisabled()) << "the same id checks as usual";
}

// Parsing accepts the exact form alone: without the Z, with a month of 13 or with text behind the
// Z the answer is nullopt, and no half-read time reaches the age check.
TEST(HangGuard, TheTimeIsIso8601Utc) {
  EXPECT_EQ(ANRDetectorManager::FormatUtc(kNow), "2026-12-28T12:00:00Z");
  EXPECT_EQ(ANRDetectorManager::ParseUtc("2026-12-28T12:00:00Z"), kNow);
  EXPECT_EQ(ANRDetectorManager::ParseUtc("2026-12-28T12:00:00"), std::nullopt);
  EXPECT_EQ(ANRDetectorManager::ParseUtc("2026-13-28T12:00:00Z"), std::nullopt);
  EXPECT_EQ(ANRDetectorManager::ParseUtc("2026-12-28T12:00:00Zjunk"), std::nullopt);
}

}  // namespace
