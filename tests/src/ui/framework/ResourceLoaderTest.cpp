// The feature loaders that need no download: the background queue's de-duplication, the event
// loaders' availability rules, the download dialogs' actions and the start-up download progress.
#include <gtest/gtest.h>

#include "FrameworkTestSupport.h"
#include "platform/engine/Log.h"
#include "resources/BundleInfo.h"
#include "ui/framework/BundlesLoadingManager.h"
#include "ui/framework/DownloadDialogs.h"
#include "ui/framework/ResourceLoaders.h"

namespace FrameworkTest {
namespace {

using Corvanta::Core::ResourceManagement::Data::BundleInfo;

// Exercises bundle loading with nothing ever arriving: event loaders answer from the list they are
// built with, the queue component works through its names as frames pass, the progress component
// is fed by direct calls, and the two download dialogs are answered through their actions. Tests
// that need frames build a World and step it before reading results. EventLoader adds only the
// analytics event to the base, so the behaviour checked is the base's own.
class EventLoader : public BaseEventResourceLoader {
 public:
  using BaseEventResourceLoader::BaseEventResourceLoader;
  Corvanta::Analytics::HACustomEvent GetDownloadSuccessEvent(const std::string& name, bool success, float time) override {
    return DownloadBundleCompleteEvent(name, success, time);
  }
};

TEST(EventResourceLoader, NoListIsNeverAvailableAnEmptyListAlways) {
  // An absent list and an empty one are opposite cases: nullopt means nothing is known and nothing
  // is available, while an empty vector means no bundle is required, so any name passes.
  EventLoader none(nullptr, std::nullopt);
  EXPECT_FALSE(none.IsAvailable(std::string("anything")));
  EXPECT_TRUE(none.GetBundlesToLoad().empty());
  EventLoader empty(nullptr, std::vector<std::string>{});
  EXPECT_TRUE(empty.IsAvailable(std::string("anything")));
  // One listed bundle with a null first argument gives false, yet the name is still returned as
  // something to load.
  EventLoader some(nullptr, std::vector<std::string>{"event_bundle"});
  EXPECT_FALSE(some.IsAvailable(std::string()));
  EXPECT_EQ(some.GetBundlesToLoad(), std::vector<std::string>{"event_bundle"});
}

TEST(BundlesLoadingQueue, ANameAlreadyWaitingIsNotQueuedTwice) {
  World w;
  auto o = Platform::SceneObject::Create("Queue");
  auto* queue = o->AddComponent<BundlesLoadingManager>();
  queue->LoadBundle("a");  // starts downloading "a" (it leaves the queue)
  queue->LoadBundle("b");
  queue->LoadBundle("b");
  // Only waiting names are counted: "a" has left to be downloaded and the second "b" was merged
  // with the first, which leaves 1.
  EXPECT_EQ(queue->QueueCount(), 1u);
  // The duplicate check looks at waiting names alone, so "a" joins "b" and the count becomes 2.
  queue->LoadBundle("a");  // the one being downloaded can be queued again
  EXPECT_EQ(queue->QueueCount(), 2u);
  // The limit of ten frames turns a queue that never empties into a failed expectation below
  // rather than an endless loop.
  for (int i = 0; i < 10 && queue->IsDownloading(); ++i) w.Step();
  EXPECT_FALSE(queue->IsDownloading()) << "offline: the queue empties without downloading";
  EXPECT_EQ(queue->QueueCount(), 0u);
}

// Every asker hears once whether its bundle arrived: offline, none did (said in the log), also the
// asker that joined a name already waiting; the event loader answers at once for a bundle it cannot
// queue (no resource module, no start-up list).
TEST(BundlesLoadingQueue, EveryAskerIsToldOnceThatItsBundleDidNotArrive) {
  World w;
  Platform::LogCapture log;
  auto o = Platform::SceneObject::Create("Queue");
  auto* queue = o->AddComponent<BundlesLoadingManager>();
  std::vector<std::pair<std::string, bool>> told;
  // The name is copied into the callback because that runs frames later, after the parameter is
  // gone; "b1" and "b2" tell apart two askers of the same bundle.
  auto asker = [&told](std::string name) { return [&told, name](bool arrived) { told.emplace_back(name, arrived); }; };
  queue->LoadBundle("a", asker("a"));
  queue->LoadBundle("b", asker("b1"));
  queue->LoadBundle("b", asker("b2"));
  for (int i = 0; i < 10 && queue->IsDownloading(); ++i) w.Step();
  // The order matters too: "a" is settled before "b", and both askers of "b" hear in the order
  // they asked.
  EXPECT_EQ(told, (std::vector<std::pair<std::string, bool>>{{"a", false}, {"b1", false}, {"b2", false}}));
  int said = 0;
  // The comparison adds 0 or 1 for each line. Three askers but two bundles give 2, since the
  // merged "b" is tried once.
  for (const auto& l : log.Lines()) said += l.message.find("was not downloaded") != std::string::npos;
  EXPECT_EQ(said, 2) << "one line per bundle";

  told.clear();
  EventLoader loader(nullptr, std::vector<std::string>{"event_bundle"});
  // No frame is stepped between this call and the check, so the answer has to come from inside
  // TryLoad.
  loader.TryLoad([&told](const std::string& name, bool arrived) { told.emplace_back(name, arrived); });
  EXPECT_EQ(told, (std::vector<std::pair<std::string, bool>>{{"event_bundle", false}}));
}

TEST(FakeDownloading, ProgressIsGuardedAndAnEmptyAnnouncementFinishesAtOnce) {
  World w;
  auto o = Platform::SceneObject::Create("Fake");
  auto* fake = o->AddComponent<FakeDownloadingManager>();
  auto zero = std::make_shared<BundleInfo>();
  zero->size = 0;
  fake->OnPrepareResourceDownloading({zero});
  fake->OnDownloadingResourcesProgress(zero, 0.5f);
  EXPECT_FLOAT_EQ(fake->LoadedPercent(), 0) << "no size: no progress (and no division by zero)";
  auto big = std::make_shared<BundleInfo>();
  big->size = 200;
  fake->OnPrepareResourceDownloading({big});
  // Half of the 200 announced is 100, and 100 / 200 gives 0.5.
  fake->OnDownloadingResourcesProgress(big, 0.5f);
  EXPECT_FLOAT_EQ(fake->LoadedPercent(), 0.5f);
  // Taken alone this report would be 50 / 200 = 0.25; the higher value already reached is kept.
  fake->OnDownloadingResourcesProgress(big, 0.25f);
  EXPECT_FLOAT_EQ(fake->LoadedPercent(), 0.5f) << "never backwards";
  fake->OnDownloadingResourcesProgress(big, 1.0f);
  EXPECT_TRUE(fake->IsInitialized());
  auto* other = Platform::SceneObject::Create("Fake2")->AddComponent<FakeDownloadingManager>();
  other->OnPrepareResourceDownloading({});
  EXPECT_TRUE(other->IsInitialized());
  EXPECT_FLOAT_EQ(other->LoadedPercent(), 1.0f);
}

class DownloadDialogsTest : public ::testing::Test {
 protected:
  // Makes both dialogs available by name. The builder is registered under the type "Dialog" and
  // the name, and the template carries the same two values so that instantiating it finds that
  // builder.
  void SetUp() override {
    for (const char* name : {"AlertDownloadDialog", "DownloadErrorDialog"}) {
      // Capturing the pointer by value is enough, as it refers to a string literal that outlives
      // the loop and the fixture.
      RM::ObjectTemplates::Register("Dialog", name, [name](const RM::ObjectTemplate&, Platform::SceneObject* parent) {
        auto root = Platform::SceneObject::Create(name, parent);
        auto part = Platform::SceneObject::Create("Part", root.get());
        // The part finishes at once, so the tests need only a single frame after ShowDialog before
        // they use the dialog.
        part->AddComponent<TestPart>()->completeAtOnce = true;
        if (std::string(name) == "AlertDownloadDialog")
          root->AddComponent<AlertDownloadDialog>();
        else
          root->AddComponent<DownloadErrorDialog>();
        return root;
      });
      auto templ = std::make_shared<RM::ObjectTemplate>();
      templ->name = templ->builder = name;
      templ->assetType = "Dialog";
      w.dialogs->factory->AddAsset(name, RM::AssetLink<RM::ObjectTemplate>(std::make_shared<RM::EmbedAssetLink>(templ)));
    }
    w.Step();
  }
  World w;
};

TEST_F(DownloadDialogsTest, ThePromptCallsBackBeforeItClosesTheErrorAfter) {
  int accepted = 0, denied = 0;
  bool openAtAccept = false;
  // The accept callback needs the mediator that is still being constructed with it. It captures
  // this pointer by reference, and the pointer is filled in before the dialog is shown.
  AlertDownloadDialogMediator* self = nullptr;
  AlertDownloadDialogMediator prompt(
      "T", "X",
      [&] {
        ++accepted;
        // The state is noted inside the callback because after InvokeAction the dialog is closed
        // whichever came first.
        openAtAccept = !self->GetDialog()->IsClosed();
      },
      [&] { ++denied; });
  self = &prompt;
  prompt.ShowDialog();
  w.Step();
  prompt.GetDialog()->InvokeAction("YES");
  EXPECT_EQ(accepted, 1);
  EXPECT_TRUE(openAtAccept);
  EXPECT_TRUE(prompt.GetDialog()->IsClosed());
  // These frames let the closed prompt go before the error dialog is asked for.
  w.Step(2);

  int retries = 0;
  bool closedAtRetry = false;
  DownloadErrorDialogMediator* errorSelf = nullptr;
  DownloadErrorDialogMediator error("T", "X", [&] {
    ++retries;
    closedAtRetry = errorSelf->GetDialog()->IsClosed();
  });
  errorSelf = &error;
  error.ShowDialog();
  w.Step();
  // Moves the clock on by 100,000,000 ticks, so the backdrop is not pressed at the very time the
  // dialog was shown.
  w.clock->utcTicks += 10'000 * 10'000;
  w.shadow->button->OnClick();
  EXPECT_FALSE(error.GetDialog()->IsClosed()) << "the error dialog does not close by the backdrop";
  error.GetDialog()->InvokeAction("YES");
  EXPECT_EQ(retries, 1);
  // The reverse of the prompt: by the time retry is called, the error dialog has already closed.
  EXPECT_TRUE(closedAtRetry);
}

}  // namespace
}  // namespace FrameworkTest
