/*
 * Drives the scene manager through loading, activation and unloading. A scene name is registered
 * with a builder function, LoadSceneAsync hands back an operation, and stepping the engine moves
 * that operation on and runs the builder. The tests watch the operation's fields, the scene list
 * and a count of destroyed components to see when each change takes effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

using namespace Platform;

namespace {
// The counter is static and so shared by the tests in this program; a test that compares it has to
// reset it first.
struct Marker : Component {
  static int destroyed;
  void OnDestroy() override { ++destroyed; }
};
int Marker::destroyed = 0;
}  // namespace

TEST(Scenes, LoadAdditivelyOverAFrameWithActivationHeldBack) {
  Engine engine;
  auto& sm = engine.Scenes();
  int built = 0;
  sm.Register("Map", [&](Scene&) {
    ++built;
    SceneObject::Create("MapRoot")->AddComponent<Marker>();
  });
  sm.LoadScene("First");
  auto op = sm.LoadSceneAsync("Map");
  op->allowSceneActivation = false;
  bool completed = false;
  op->completed.Add([&](SceneLoadOperation&) { completed = true; });
  EXPECT_EQ(sm.GetSceneByName("Map"), nullptr);
  engine.Step(0.01f);
  engine.Step(0.01f);
  // While activation is held back the load stops at 0.9, however many frames pass, and the builder
  // has not run.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(built, 0);
  op->allowSceneActivation = true;
  // One step after the release is enough to build the scene, mark the operation done and raise its
  // event.
  engine.Step(0.01f);
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(completed);
  EXPECT_EQ(built, 1);
  Scene* map = sm.GetSceneByName("Map");
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->RootObjects().size(), 1u);
  EXPECT_EQ(map->RootObjects()[0]->name(), "MapRoot");  // built into its own scene, not the active one
  EXPECT_EQ(sm.GetActiveScene()->name(), "First");

  std::vector<std::string> changes;
  sm.activeSceneChanged.Add([&](Scene* prev, Scene* next) { changes.push_back(prev->name() + ">" + next->name()); });
  EXPECT_TRUE(sm.SetActiveScene(map));
  EXPECT_EQ(changes, (std::vector<std::string>{"First>Map"}));
}

TEST(Scenes, UnloadDestroysItsObjectsButNotThePersistentOnes) {
  Engine engine;
  auto& sm = engine.Scenes();
  Marker::destroyed = 0;
  sm.Register("Level", [](Scene&) { SceneObject::Create("x")->AddComponent<Marker>(); });
  Scene* first = sm.LoadScene("First");
  auto app = SceneObject::Create("AppManager");
  app->AddComponent<Marker>();
  sm.DontDestroyOnLoad(app.get());
  // Making the object persistent takes it out of its scene's roots, which is why unloading "First"
  // further down leaves it alive.
  EXPECT_TRUE(first->RootObjects().empty());
  auto op = sm.LoadSceneAsync("Level");
  engine.Step(0.01f);
  Scene* level = sm.GetSceneByName("Level");
  ASSERT_NE(level, nullptr);
  sm.UnloadSceneAsync(level);
  // Unloading is only requested here; the objects go in the next step.
  EXPECT_EQ(Marker::destroyed, 0);
  engine.Step(0.01f);
  EXPECT_EQ(Marker::destroyed, 1);
  EXPECT_EQ(sm.GetSceneByName("Level"), nullptr);
  sm.UnloadSceneAsync(first);
  engine.Step(0.01f);
  EXPECT_TRUE(app->IsAlive());
  // Still 1: the component in "Level" was counted, the one on the persistent object was not.
  EXPECT_EQ(Marker::destroyed, 1);
}

TEST(Scenes, AnUnknownSceneFailsItsLoadWithAnError) {
  Engine engine;
  LogCapture log;
  auto op = engine.Scenes().LoadSceneAsync("Nowhere");
  engine.Step(0.01f);
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(op->failed);
  EXPECT_NE(op->error.find("Nowhere"), std::string::npos);
}

TEST(Scenes, ABuilderThatThrowsFailsTheLoadAndLeavesNoScene) {
  Engine engine;
  LogCapture log;
  engine.Scenes().Register("Broken", [](Scene&) {
    // An object already exists when the builder throws, so the failed load has a half-built scene
    // to get rid of.
    SceneObject::Create("partial");
    throw std::runtime_error("bad template");
  });
  auto op = engine.Scenes().LoadSceneAsync("Broken");
  engine.Step(0.01f);
  EXPECT_TRUE(op->failed);
  EXPECT_EQ(engine.Scenes().GetSceneByName("Broken"), nullptr);
  EXPECT_TRUE(log.Contains("bad template"));
}
