// The loading screen: which view a launch gets, the launch count, the percentage, the hints and the
// download bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

#include "FrameworkTestSupport.h"
#include "app/PreloadManager.h"
#include "platform/engine/Random.h"
#include "platform/render/TextLabel.h"
#include "resources/BundleInfo.h"
#include "services/LoadingTracker.h"
#include "ui/components/ProgressBar.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/Preloader.h"
#include "ui/framework/UiServices.h"

namespace FrameworkTest {
namespace {

using Corvanta::Core::ResourceManagement::Data::BundleInfo;

TEST(PreloadManagerRules, TheViewAndTheLaunchCountFollowConsentAndLaunches) {
  struct Case {
    int launches, consent;
    bool newPlayerView;
    int next;
  };
  // Columns are launches, consent, view and next count. With consent 0 the new player view is
  // chosen at 0 and at 9 launches. With consent 1 or 2 it is chosen at 1, 3 and 4 launches, but
  // not at 0 or 5. The next count is one more than the launches, except for 0 launches with
  // consent 2, which jumps to 6.
  const Case cases[] = {{0, 0, true, 1},  {0, 1, false, 1}, {1, 1, true, 2},  {4, 1, true, 5},
                        {5, 1, false, 6}, {9, 0, true, 10}, {0, 2, false, 6}, {3, 2, true, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(PreloadManager::ChoosesNewPlayerView(c.launches, c.consent), c.newPlayerView) << c.launches << "/" << c.consent;
    EXPECT_EQ(PreloadManager::NextLaunchNumber(c.launches, c.consent), c.next) << c.launches << "/" << c.consent;
  }
}

class PreloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    holder = Platform::SceneObject::Create("Holder");
    view = FrameworkTemplates::BuildPreloader(*holder, false);
    trackerObject = Platform::SceneObject::Create("Tracker");
    tracker = trackerObject->AddComponent<Corvanta::Core::Trackers::LoadingTracker>();
    // Activated only after the tracker exists, and followed by one frame so that the view has
    // started before a test calls Show.
    view->gameObject().SetActive(true);
    w.Step();
  }
  // The locale function is a global. Clearing it here also covers a test that stops early, so its
  // language does not reach the next one.
  void TearDown() override { UiServices::locale = nullptr; }

  std::shared_ptr<BundleInfo> Bundle(const std::string& name, int64_t size) {
    auto b = std::make_shared<BundleInfo>();
    b->name = name;
    b->size = size;
    return b;
  }

  World w;
  std::shared_ptr<Platform::SceneObject> holder, trackerObject;
  Preloader* view = nullptr;
  Corvanta::Core::Trackers::LoadingTracker* tracker = nullptr;
};

TEST_F(PreloaderTest, TheBarShowsTheTrackersProgressAndCompletesOnce) {
  view->Show(tracker);
  int completed = 0;
  view->OnCompleted.Add([&] { ++completed; });
  // The label shows whole percent, 0.424 as 42%, while the bar keeps the unrounded value as its
  // target.
  view->OnUpdate(0.424f);
  EXPECT_EQ(view->progressText_->text(), "42%");
  EXPECT_FLOAT_EQ(view->progressBar->target(), 0.424f);
  view->OnUpdate(1.0f);
  // The repeated full progress must not raise OnCompleted a second time.
  view->OnUpdate(1.0f);
  EXPECT_EQ(view->progressText_->text(), "100%");
  EXPECT_EQ(completed, 1);
}

// Without the mend the pick in an empty list is out of range inside the tracker's progress handler.
TEST_F(PreloaderTest, AnEmptyOrMissingHintListShowsNoHint) {
  view->hintsMap_.clear();
  view->Show(tracker);
  // 21 frames of half a second, long enough for the next OnUpdate to want a new hint. Without the
  // wait the pick would not be exercised.
  w.Advance(10.5f, 0.5f);
  EXPECT_NO_THROW(view->OnUpdate(0.5f));
  EXPECT_EQ(view->currentHint(), "");
  // The second case: the language has an entry, but its list is empty. Above, the entry itself was
  // missing.
  view->hintsMap_[Locale::en] = {};
  w.Advance(10.5f, 0.5f);
  view->OnUpdate(0.6f);
  EXPECT_EQ(view->currentHint(), "");
}

// How many hints a loading shows depends on how long it takes, which depends on the machine: the
// hints after the first never draw from the game's sequence, so a seeded session deals the same
// round after a slow start as after a quick one. The hints still change.
TEST_F(PreloaderTest, TheHintsAfterTheFirstLeaveTheGamesRandomSequenceAsItIs) {
  view->hintsMap_ = {{Locale::en, {"a", "b", "c", "d", "e", "f", "g", "h"}}};
  view->Show(tracker);
  // Taken after Show, because the first hint is allowed to draw from the global sequence; the rule
  // covers the later ones.
  const auto before = Platform::Random::Global().GetState();
  std::set<std::string> shown{view->currentHint()};
  for (int i = 0; i < 12; ++i) {
    w.Advance(10.5f, 0.5f);
    view->OnUpdate(0.05f * static_cast<float>(i));
  }
  const auto after = Platform::Random::Global().GetState();
  // Compares the generator's whole internal state, so even a single draw during the twelve updates
  // would be noticed.
  EXPECT_TRUE(std::equal(std::begin(before.s), std::end(before.s), std::begin(after.s)));
  // Progress goes on from 0.60 to 0.71, so it does not fall back below the 0.55 reached in the
  // first loop.
  for (int i = 0; i < 12; ++i) {
    w.Advance(10.5f, 0.5f);
    view->OnUpdate(0.6f + 0.01f * static_cast<float>(i));
    shown.insert(view->currentHint());
  }
  // The hint from Show and one change would already give two, so a third distinct text proves that
  // the picking continues.
  EXPECT_GT(shown.size(), 2u) << "the hints go on changing";
}

TEST_F(PreloaderTest, ALanguageWithoutHintsFallsBackToEnglish) {
  view->hintsMap_ = {{Locale::en, {"english hint"}}};
  UiServices::locale = [] { return Locale::ru; };
  // Capturing starts before Show so that the warning is caught whether it is logged there or at a
  // later update.
  Platform::LogCapture capture;
  view->Show(tracker);
  w.Advance(10.5f, 0.5f);
  view->OnUpdate(0.3f);
  EXPECT_EQ(view->currentHint(), "english hint");
  EXPECT_TRUE(capture.Contains("No localized hints for Locale ru"));
}

TEST_F(PreloaderTest, TheDownloadBarStaysInRangeNeverGoesBackAndCountsABundleOnce) {
  auto a = Bundle("a", 100);
  auto b = Bundle("b", 300);
  view->OnPrepareResourcesDownloading({a, b});
  EXPECT_TRUE(view->downloadProgressBar->gameObject().activeSelf());
  EXPECT_FALSE(view->hintText_->gameObject().activeSelf()) << "the hint line makes room for the download bar";
  EXPECT_FLOAT_EQ(view->totalSize(), 400);
  view->OnDownloadingResourcesProgress(a, 0.5f);
  // Half of bundle a is 50 of the 400 announced, a target of 0.125. The later report of 0.2 would
  // mean 20 of 400, or 0.05, and must not pull the bar back.
  EXPECT_FLOAT_EQ(view->downloadProgressBar->target(), 50.0f / 400);
  view->OnDownloadingResourcesProgress(a, 0.2f);  // a late, lower report
  EXPECT_FLOAT_EQ(view->downloadProgressBar->target(), 50.0f / 400) << "never backwards within a bundle";
  view->OnDownloadingResourcesProgress(a, 1.0f);
  view->OnDownloadingResourcesProgress(a, 1.0f);
  // Adding the bundle's size at both complete reports would give 200.
  EXPECT_FLOAT_EQ(view->totalLoaded(), 100) << "a bundle reported complete twice counts once";
  // Taken literally, 7.0 would count 2100 for bundle b and put the bar at 2200 / 400 = 5.5, so the
  // value has to be limited before it reaches the bar.
  view->OnDownloadingResourcesProgress(b, 7.0f);  // out of range
  EXPECT_LE(view->downloadProgressBar->target(), 1.0f);
  // A second announcement adds up.
  view->OnPrepareResourcesDownloading({Bundle("c", 100)});
  // The sizes of both announcements are added: 400 + 100.
  EXPECT_FLOAT_EQ(view->totalSize(), 500);
}

TEST_F(PreloaderTest, NoAnnouncedSizeMovesNoBar) {
  auto zero = Bundle("zero", 0);
  view->OnPrepareResourcesDownloading({zero});
  // With a total of 0 the share loaded would be 0 / 0, so the bar has to stay at 0 without
  // dividing.
  view->OnDownloadingResourcesProgress(zero, 0.5f);
  EXPECT_FLOAT_EQ(view->downloadProgressBar->target(), 0);
  view->OnPrepareResourcesDownloading({});  // an empty announcement is ignored
  EXPECT_FLOAT_EQ(view->totalSize(), 0);
}

}  // namespace
}  // namespace FrameworkTest
