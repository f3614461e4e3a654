/*
 * Builds the game's first scene through StartupHost, steps frames until the host reports start-up
 * complete, and checks the modules, the printed progress and the stored clock offset. The host is
 * built before the first step, and its state is read mostly through static accessors, so each test
 * ends with Reset. Tests that print nothing turn printProgress off.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "app/StartupHost.h"
#include "core/ActionManager.h"
#include "core/BaseAppManager.h"
#include "core/TimeManager.h"
#include "platform/storage/Prefs.h"
#include "src/core/AppTestSupport.h"

using namespace AppTest;
using Tillbrook::Game::StartupHost;

TEST(StartupHost, FirstSceneStartsEveryModuleAndCompletes) {
  World w;
  Tillbrook::Game::StartupOptions options;
  options.printProgress = false;
  auto* host = StartupHost::BuildFirstScene(w.engine, options);
  ASSERT_NE(host, nullptr);
  ASSERT_NE(StartupHost::MainActionManager(), nullptr);
  ASSERT_NE(StartupHost::Time(), nullptr);
  EXPECT_EQ(w.engine.targetFrameRate(), 60);
  int frames = 0;
  // The limit of 200 frames turns a start-up that never completes into a failed expectation below,
  // not an endless loop.
  while (!StartupHost::IsStartUpComplete() && frames < 200) {
    w.Step();
    ++frames;
  }
  EXPECT_TRUE(StartupHost::IsStartUpComplete());
  EXPECT_EQ(host->FinishedCount(), Corvanta::Core::Structure::BaseAppManager::modules().size());
  // The main queue is on the clock.
  auto action = std::make_shared<Tillbrook::Game::BaseAction>("SHOW_DIALOG", Tillbrook::Game::Priority::MINOR);
  // Posted without the immediate flag, the action only waits; it becomes the last action of the
  // history once the step ticks the clock.
  StartupHost::MainActionManager()->AddAction(action);
  w.Step();
  EXPECT_EQ(StartupHost::MainActionManager()->GetLastAction(), action);
  StartupHost::Reset();
}

TEST(StartupHost, HeadlessRunPrintsEachModuleAndTheProgress) {
  World w;
  // Options left at their defaults print the progress, which is what this test captures.
  Tillbrook::Game::StartupOptions options;
  testing::internal::CaptureStdout();
  StartupHost::BuildFirstScene(w.engine, options);
  for (int i = 0; i < 200 && !StartupHost::IsStartUpComplete(); ++i) w.Step();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("start-up: TimeManager initializing (frame 2)"), std::string::npos) << out;
  EXPECT_NE(out.find("start-up: BackendServerStarter finished (frame 1)"), std::string::npos) << out;
  EXPECT_NE(out.find("loading: 100%"), std::string::npos) << out;
  EXPECT_NE(out.find("start-up: complete after"), std::string::npos) << out;
  if (std::getenv("TB_SHOW_STARTUP")) std::fputs(out.c_str(), stderr);
  StartupHost::Reset();
}

TEST(StartupHost, TheClockKeepsItsOffsetInThePlayersPreferences) {
  World w;
  auto prefs = Platform::Prefs::OpenInMemory();
  w.clock->localOffset = 7200;
  Tillbrook::Game::StartupOptions options;
  options.printProgress = false;
  options.prefs = prefs.get();
  StartupHost::BuildFirstScene(w.engine, options);
  for (int i = 0; i < 200 && !StartupHost::IsStartUpComplete(); ++i) w.Step();
  EXPECT_EQ(prefs->GetInt("UTC_TIME_SPAN"), 7200);
  StartupHost::Reset();
  // The store belongs to this test, so the shared preferences let go of it before it is destroyed.
  Tillbrook::Game::Preferences::Use(nullptr);
}
