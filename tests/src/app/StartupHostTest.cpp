#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/ActionManager.h"
#include "app/BaseAppManager.h"
#include "app/StartupHost.h"
#include "app/TimeManager.h"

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
  while (!StartupHost::IsStartUpComplete() && frames < 200) {
    w.Step();
    ++frames;
  }
  EXPECT_TRUE(StartupHost::IsStartUpComplete());
  EXPECT_EQ(host->FinishedCount(), Corvanta::Core::Structure::BaseAppManager::modules().size());
  // The main queue is on the clock.
  auto action = std::make_shared<Tillbrook::Game::BaseAction>("SHOW_DIALOG", Tillbrook::Game::Priority::MINOR);
  StartupHost::MainActionManager()->AddAction(action);
  w.Step();
  EXPECT_EQ(StartupHost::MainActionManager()->GetLastAction(), action);
  StartupHost::Reset();
}
