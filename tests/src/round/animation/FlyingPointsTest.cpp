// Flights of coins, stars and map points on the particle stand-in: arrivals counted from the
// trigger's reports, the end of the view's run settling the items that never came, the delay, the
// pool, and lifetimes under a queue.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "round/animation/FlyingPoints.h"

namespace Tillbrook::Game {
namespace {

// An empty component that gives the fixture a routine host.
class FlyingPointsHostComponent : public Platform::Component {};

// The pool of views is the last member and so the first to be destroyed, while the engine and the
// host object still exist.
class FlyingPointsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    object = Platform::SceneObject::Create("host");
    host = HostOf(object->AddComponent<FlyingPointsHostComponent>());
  }
  // At the default step 60 frames make a second, so the limit of 600 frames used in the loops
  // below is ten seconds of flight.
  void Frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
  // Takes a view from the pool under the host object. The returned handle does not say who gives
  // it back; the flight does that when it is destroyed.
  Platform::Handle<BaseFlyingPoints> View(const std::string& name = "GameScreenFlyingCoins") {
    return Platform::SceneObject::HandleOf(views.CreateView(name, object.get()));
  }
  // A target 1.5 units away, near enough for items to arrive within their life. Tests that want no
  // arrivals move the target out to 500.
  BaseFlyingPointsAnimation::Data Near() {
    BaseFlyingPointsAnimation::Data d;
    d.worldDropPosition = {0, 0, 0};
    d.worldTargetPosition = {1.5f, 0, 0};
    return d;
  }
  Platform::Engine engine;
  std::shared_ptr<Platform::SceneObject> object;
  RoutineHostHandle host;
  FlyingPointsViews views;
};

// The view sends many coins, but the collision callback and the counter refresh run once for the
// flight, at the first coin to arrive, while completion waits for the end of the run.
TEST_F(FlyingPointsTest, CoinsThatArriveRefreshTheCountersOnceAtTheFirstArrivalAndCompleteAtTheEndOfTheRun) {
  int collisions = 0, refreshes = 0;
  auto data = Near();
  data.collisionCallback = [&] { ++collisions; };
  auto view = View();
  auto a = std::make_shared<FlyingCoinsAnimation>(data, view, host, true, [&] { ++refreshes; });
  a->Start();
  int firstArrivalFrame = -1;
  for (int f = 0; f < 600 && !a->Completed(); ++f) {
    Frames(1);
    // Keeps the first frame on which the count stood at 1; a value of -1 afterwards would mean
    // that no arrival was seen during the flight.
    if (collisions == 1 && firstArrivalFrame < 0) firstArrivalFrame = f;
  }
  ASSERT_TRUE(a->Completed());
  EXPECT_EQ(collisions, 1);
  EXPECT_EQ(refreshes, 1);
  EXPECT_GE(firstArrivalFrame, 0);
}

TEST_F(FlyingPointsTest, CoinsThatNeverArriveRunTheirArrivalOnceWhenTheRunEnds) {
  int collisions = 0;
  auto data = Near();
  data.worldTargetPosition = {500, 0, 0};  // out of reach within an item's life
  data.collisionCallback = [&] { ++collisions; };
  auto a = std::make_shared<FlyingGamePointsAnimation>(data, View(), host);
  a->Start();
  // Half a second in, nothing has arrived and the flight must not have made up its arrival yet.
  Frames(30);
  EXPECT_EQ(collisions, 0);
  for (int f = 0; f < 600 && !a->Completed(); ++f) Frames(1);
  EXPECT_TRUE(a->Completed());
  EXPECT_EQ(collisions, 1);
}

// Three stars are announced and two reports come in, so the end of the run supplies the one still
// owed: 2 + 1 = 3 collisions.
TEST_F(FlyingPointsTest, StarsCountEachReportUpToTheirNumberAndTheEndSettlesTheRest) {
  int collisions = 0;
  auto data = Near();
  // Out of reach, so the reports counted are those the test raises itself.
  data.worldTargetPosition = {500, 0, 0};
  data.collisionCallback = [&] { ++collisions; };
  auto view = View("FlyingStars");
  auto a = std::make_shared<FlyingStarsAnimation>(data, 3, view, host, false);
  a->Start();
  Frames(1);
  view->OnTrigger.Invoke();
  view->OnTrigger.Invoke();
  EXPECT_EQ(collisions, 2);
  for (int f = 0; f < 600 && !a->Completed(); ++f) Frames(1);
  EXPECT_TRUE(a->Completed());
  EXPECT_EQ(collisions, 3);
}

// Of 5 points 3 are reported as arrivals; the end of the run settles the other 2 through the
// timeout callback, and the flight completes once.
TEST_F(FlyingPointsTest, MapPointsCompleteOnTheirLastCountedArrival) {
  int collisions = 0, timeouts = 0, completions = 0;
  LevelMapFlyingpointsAnimation::Data data;
  data.worldTargetPosition = {500, 0, 0};
  data.points = 5;
  data.collisionCallback = [&] { ++collisions; };
  data.timeoutCallback = [&] { ++timeouts; };
  int locks = 0, unlocks = 0;
  auto view = View("LevelMapFlyingStars");
  auto a = std::make_shared<LevelMapFlyingpointsAnimation>(
      data, view, host, [&] { ++locks; }, [&] { ++unlocks; }, [&] { ++completions; });
  a->Start();
  // The lock is taken inside Start, before any frame has run; its release is checked after
  // Destroy.
  EXPECT_EQ(locks, 1);
  Frames(1);
  for (int i = 0; i < 3; ++i) view->OnTrigger.Invoke();
  EXPECT_EQ(collisions, 3);
  EXPECT_FALSE(a->Completed());
  for (int f = 0; f < 600 && !a->Completed(); ++f) Frames(1);
  EXPECT_TRUE(a->Completed());
  EXPECT_EQ(timeouts, 2);
  EXPECT_EQ(completions, 1);
  a->Destroy();
  EXPECT_EQ(unlocks, 1);
}

// Two points and two reports: the second report completes the flight at once, without waiting for
// the particles. The lock and unlock callbacks are left null here.
TEST_F(FlyingPointsTest, MapPointsThatAllArriveCompleteAtTheLastArrivalBeforeTheRunEnds) {
  int completions = 0;
  LevelMapFlyingpointsAnimation::Data data;
  data.points = 2;
  auto view = View("LevelMapFlyingStars");
  auto a = std::make_shared<LevelMapFlyingpointsAnimation>(data, view, host, nullptr, nullptr, [&] { ++completions; });
  a->Start();
  Frames(1);
  view->OnTrigger.Invoke();
  view->OnTrigger.Invoke();
  EXPECT_TRUE(a->Completed());
  // The end of the run completes nothing a second time.
  Frames(600);
  EXPECT_EQ(completions, 1);
}

// Three frames of 0.1 s stay below the delay of 0.4 s and two more bring the time to 0.5 s. The
// start callback belongs to the moment the view shows, not to Start.
TEST_F(FlyingPointsTest, ADelayKeepsTheViewHiddenAndTheStartCallbackRunsWhenItShows) {
  int started = 0;
  auto data = Near();
  data.delay = 0.4f;
  data.startCallback = [&] { ++started; };
  auto view = View();
  auto a = std::make_shared<FlyingCoinsAnimation>(data, view, host, false);
  a->Start();
  Frames(3, 0.1f);
  EXPECT_FALSE(view->gameObject().activeSelf());
  EXPECT_EQ(started, 0);
  Frames(2, 0.1f);
  EXPECT_TRUE(view->gameObject().activeSelf());
  EXPECT_EQ(started, 1);
}

// One counter serves the start, collision and refresh callbacks, so a call to any of the three
// would show.
TEST_F(FlyingPointsTest, WithoutAViewTheFlightCompletesAtOnceAndCallsNothing) {
  int calls = 0;
  auto data = Near();
  data.startCallback = data.collisionCallback = [&] { ++calls; };
  auto a = std::make_shared<FlyingCoinsAnimation>(data, Platform::Handle<BaseFlyingPoints>(), host, true, [&] { ++calls; });
  a->Start();
  EXPECT_TRUE(a->Completed());
  EXPECT_EQ(calls, 0);
}

// An amount of 35 is cut to 20 cycles. The stars' view is not cut: 100 items leave 0.03 s apart,
// so the last one goes after 99 intervals, at 2.97 s.
TEST_F(FlyingPointsTest, AmountedObjectsEmitAtMostTwentyItemsAndTheLastLeavesWithinTheTotal) {
  auto* view = dynamic_cast<AmountedFlyingObjects*>(views.CreateView("LevelMapFlyingStars", object.get()));
  // CreateView returns the base type and the cast gives null for another kind of view, so this has
  // to stop the test before the pointer is used.
  ASSERT_NE(view, nullptr);
  view->SetItemsAmount(35);
  ASSERT_EQ(view->GetParticleSystem()->bursts().size(), 1u);
  EXPECT_EQ(view->GetParticleSystem()->bursts()[0].cycles, 20);
  auto* stars = dynamic_cast<FlyingStars*>(views.CreateView("FlyingStars", object.get()));
  ASSERT_NE(stars, nullptr);
  stars->SetItemsAmount(100);
  const auto burst = stars->GetParticleSystem()->bursts()[0];
  EXPECT_EQ(burst.cycles, 100);
  EXPECT_FLOAT_EQ(burst.repeatInterval, 0.03f);
}

// The pool is empty while the flight holds its view. Destroy puts the view back, and the next
// request under the same name gets the very same object.
TEST_F(FlyingPointsTest, ADestroyedFlightGivesItsViewBackToThePool) {
  auto view = View();
  auto a = std::make_shared<FlyingCoinsAnimation>(Near(), view, host, false);
  a->Start();
  EXPECT_EQ(views.PooledCount(), 0u);
  a->Destroy();
  EXPECT_EQ(views.PooledCount(), 1u);
  EXPECT_EQ(views.CreateView("GameScreenFlyingCoins", object.get()), view.get());
}

// A self-destroying flight run by an owner that destroys it inside the same completion.
TEST_F(FlyingPointsTest, DestroyingASelfDestroyingFlightAgainInItsCompletionIsHarmless) {
  auto data = Near();
  data.worldTargetPosition = {500, 0, 0};
  auto view = View("FlyingStars");
  // One star, and the last argument makes the flight destroy itself when it completes.
  auto a = std::make_shared<FlyingStarsAnimation>(data, 1, view, host, true);
  std::shared_ptr<BaseAnimation> owner = a;
  // Destroys the flight and drops its owning pointer from inside its own completion, so the flight
  // meets a second Destroy and may lose its last outside owner while its code still runs.
  a->OnCompletedCallback.Add([&](BaseAnimation* self) {
    self->Destroy();
    owner.reset();
  });
  // Watches the flight's life without prolonging it; once a is reset, owner is the test's last
  // strong pointer.
  std::weak_ptr<BaseAnimation> weak = a;
  a->Start();
  a.reset();
  for (int f = 0; f < 600 && !weak.expired(); ++f) Frames(1);
  EXPECT_TRUE(weak.expired());
  // Two calls of Destroy still give the view back once; a second return would make this 2.
  EXPECT_EQ(views.PooledCount(), 1u);
}

}  // namespace
}  // namespace Tillbrook::Game
