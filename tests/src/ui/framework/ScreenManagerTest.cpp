// Scene switches behind the loading cover: every dialog cleared, the screens destroyed and set up in
// order, the events, the lock, and the loading of the first scenes.
#include <gtest/gtest.h>

#include "FrameworkTestSupport.h"
#include "platform/engine/Scene.h"
#include "ui/framework/EmptyScreen.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/LoadingScreenCover.h"
#include "ui/framework/ScreenManager.h"

namespace FrameworkTest {
namespace {

// Runs whole scene switches on a ScreenManager, with two registered scenes that each build an
// empty screen and with covers built from templates. SwitchActiveScene takes the lock and returns,
// and the rest happens as frames pass, so a test calls Finish before it reads the outcome. Two
// callbacks record the result: one counts completed changes, the other lists the switches that
// were started. The cover factory has to be in place before Init is started, and the callbacks are
// added only after the first frame.
class ScreenManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before any cover is made, because Instantiate finds the builder by its registered
    // name.
    FrameworkTemplates::Register();
    auto screensObject = Platform::SceneObject::Create("Screens", w.app.get());
    screens = screensObject->AddComponent<ScreenManager>();
    // The cover's name serves as both template name and builder name. Clips of 0.1 seconds keep
    // each switch to few frames, and a template that cannot be built yields null instead of a
    // cover.
    screens->SetCoverFactory([](const std::string& name, Platform::SceneObject* parent) -> LoadingScreenCover* {
      auto templ = std::make_shared<RM::ObjectTemplate>();
      templ->name = name;
      templ->assetType = "PermanentHUD";
      templ->builder = name;
      templ->SetData({{"appearSeconds", 0.1}, {"disappearSeconds", 0.1}});
      auto root = templ->Instantiate(parent);
      return root ? root->GetComponent<LoadingScreenCover>() : nullptr;
    });
    // This handle is static and outlives a single test, so each fixture points it at its own
    // manager.
    AppManager::ScreenManager = Platform::SceneObject::HandleOf(screens);
    screens->StartRoutine(screens->Init());
    auto& scenes = w.engine.Scenes();
    // Registering stores only the recipe; a screen is built when its scene is loaded.
    for (const char* name : {"RadevoLevelMap", "RadevoGameScene"})
      scenes.Register(name, [name](Platform::Scene&) { EmptyScreen::BuildScene<EmptyScreen>(name); });
    TemplateSpec spec;
    spec.instantParts = true;
    RegisterTemplate(*w.dialogs, "A", spec);
    w.Step();
    screens->OnScreenChanged.Add([this] { ++changed; });
    screens->OnStartScreenChange.Add([this](const std::string& s) { starts.push_back(s); });
  }
  // Runs frames until the switch has finished (or the limit).
  bool Finish(int limit = 600) {
    // Stops at the limit too, so the return value tells a finished switch from one that hangs;
    // callers assert on it.
    for (int i = 0; i < limit && screens->SceneSwitchInProcess(); ++i) w.Step();
    return !screens->SceneSwitchInProcess();
  }
  // Gives null both when no screen is active and when the active one is of another class.
  EmptyScreen* Screen() const { return dynamic_cast<EmptyScreen*>(screens->ActiveScreen()); }

  World w;
  ScreenManager* screens = nullptr;
  int changed = 0;
  std::vector<std::string> starts;
};

TEST_F(ScreenManagerTest, ASwitchBehindTheCoverClearsEveryDialogAndSetsTheNewScreenUp) {
  screens->SwitchActiveScene("RadevoLevelMap", true, Platform::LoadSceneMode::Additive, ScreenManager::SceneCoverType::NONE);
  ASSERT_TRUE(Finish());
  ASSERT_EQ(changed, 1);
  EmptyScreen* map = Screen();
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->Initialized());

  // Dialogs queued and forced on the map.
  w.dialogs->ShowDialog<TestDialog, TestData>("A", TestData{});
  w.dialogs->ShowDialog<TestDialog, TestData>("A", TestData{});
  w.dialogs->ShowForceDialog<TestDialog, TestData>("A", TestData{});
  w.Step();
  // Two queued and one forced make 3. Without this check the later zero would prove nothing, as
  // the dialogs might never have been there.
  ASSERT_EQ(w.dialogs->QueuedCount() + w.dialogs->ForcedCount(), 3u);

  screens->SwitchActiveScene("RadevoGameScene", false, Platform::LoadSceneMode::Additive, ScreenManager::SceneCoverType::TUTOR);
  // Read before any frame is stepped: the lock is held and the cover is up by the time the call
  // returns.
  EXPECT_TRUE(screens->SceneSwitchInProcess());
  EXPECT_TRUE(screens->MainLoadingCover()->gameObject().activeSelf()) << "the cover comes up";
  ASSERT_TRUE(Finish());
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(w.dialogs->QueuedCount() + w.dialogs->ForcedCount(), 0u) << "every dialog went with the switch";
  EXPECT_EQ(w.dialogs->GetCurrentDialog(), nullptr);
  // The old screen's pointer can still be read here because its scene stays loaded; destroying the
  // screen is a tear-down call, not the end of the object.
  EXPECT_EQ(map->destroyCount(), 1) << "the screen left was destroyed";
  EXPECT_EQ(screens->PrevScene().value_or(""), "RadevoLevelMap");
  EXPECT_EQ(screens->ActiveScene().value_or(""), "RadevoGameScene");
  EXPECT_FALSE(screens->MainLoadingCover()->gameObject().activeSelf()) << "the cover went";
  EXPECT_NE(w.engine.Scenes().GetSceneByName("RadevoLevelMap"), nullptr) << "a scene left stays loaded";
  EXPECT_EQ(starts, (std::vector<std::string>{"RadevoLevelMap", "RadevoGameScene"}));
  EXPECT_EQ(w.EventCount("openScene"), 2u);
}

TEST_F(ScreenManagerTest, SwitchingToTheActiveSceneSetsItsScreenUpAgainWithoutLoading) {
  screens->SwitchActiveScene("RadevoLevelMap", true, Platform::LoadSceneMode::Additive, ScreenManager::SceneCoverType::NONE);
  ASSERT_TRUE(Finish());
  EmptyScreen* map = Screen();
  // Noted after the first switch, so the comparison below measures the second one alone.
  const size_t opened = w.EventCount("openScene");
  screens->SwitchActiveScene("RadevoLevelMap", false, Platform::LoadSceneMode::Additive, ScreenManager::SceneCoverType::NONE);
  ASSERT_TRUE(Finish());
  EXPECT_EQ(Screen(), map);
  EXPECT_EQ(map->destroyCount(), 1);
  // One set-up from each switch on the same object, with one destroy between them: 2 and 1.
  EXPECT_EQ(map->initCount(), 2);
  EXPECT_EQ(w.EventCount("openScene"), opened) << "no openScene for the same scene";
}

TEST_F(ScreenManagerTest, ASwitchAskedForWhileTheLockIsHeldIsDropped) {
  screens->SwitchActiveScene("RadevoLevelMap", true, Platform::LoadSceneMode::Additive, ScreenManager::SceneCoverType::NONE);
  // No frame has passed since the first call, so that one still holds the lock.
  screens->SwitchActiveScene("RadevoGameScene", false, Platform::LoadSceneMode::Additive, ScreenManager::SceneCoverType::TUTOR);
  // The refused switch does not even announce its start, and the check after Finish shows it was
  // not kept for later either.
  EXPECT_EQ(starts, std::vector<std::string>{"RadevoLevelMap"});
  ASSERT_TRUE(Finish());
  EXPECT_EQ(screens->ActiveScene().value_or(""), "RadevoLevelMap");
}

TEST_F(ScreenManagerTest, LoadScenesReportsProgressPerSceneAndEmptiesTheList) {
  std::vector<float> progress;
  screens->OnLoadingProgress.Add([&](float p) { progress.push_back(p); });
  std::vector<std::string> list{"RadevoLevelMap", "RadevoGameScene"};
  // The routine empties the caller's own list, so the list has to stay alive until the routine
  // ends.
  auto handle = screens->StartRoutine(screens->LoadScenes(list, "RadevoLevelMap"));
  for (int i = 0; i < 30 && handle.IsRunning(); ++i) w.Step();
  EXPECT_TRUE(list.empty());
  ASSERT_FALSE(progress.empty());
  bool sawFirstHalf = false, sawSecondHalf = false;
  // Two scenes split the range in halves: the first reports from 0 up to 0.5, the second from 0.5
  // up to 1. The second scene half loaded, for instance, is (1 + 0.5) / 2 = 0.75.
  for (float p : progress) {
    EXPECT_LT(p, 1.0f);
    if (p < 0.5f) sawFirstHalf = true;
    if (p >= 0.5f) sawSecondHalf = true;
  }
  EXPECT_TRUE(sawFirstHalf && sawSecondHalf);
  EXPECT_NE(w.engine.Scenes().GetSceneByName("RadevoGameScene"), nullptr);
  EXPECT_EQ(screens->ActiveScreen(), nullptr) << "loading activates nothing";
}

TEST_F(ScreenManagerTest, AFailedLoadEndsTheSwitchWithoutHangingIt) {
  Platform::LogCapture capture;
  // No scene is registered under this name, so the load fails after the lock has been taken and
  // the start made.
  screens->SwitchActiveScene("NoSuchScene", false, Platform::LoadSceneMode::Additive, ScreenManager::SceneCoverType::TUTOR);
  ASSERT_TRUE(Finish());
  EXPECT_EQ(changed, 0);
  EXPECT_TRUE(capture.Contains("switch to NoSuchScene abandoned"));
  // Had the failure left the lock held, this call would be dropped like any switch asked for
  // during another, and the count would stay 0.
  screens->SwitchActiveScene("RadevoLevelMap", false, Platform::LoadSceneMode::Additive, ScreenManager::SceneCoverType::TUTOR);
  ASSERT_TRUE(Finish());
  EXPECT_EQ(changed, 1) << "the next switch is accepted";
}

}  // namespace
}  // namespace FrameworkTest
