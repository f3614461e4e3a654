/*
 * Checks how a skeleton player keeps time on its tracks and which events it raises, in which
 * order. The shared fixture loads a small skeleton with three animations and logs the player's
 * start, end, complete and event signals into one trace, which the tests compare as a whole. Some
 * clear the trace after setup so that only the later signals count. The last test covers the
 * loader alone, which refuses inconsistent animation data with an error text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/SkeletonPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
namespace {

// The durations and the blink time are multiples of 0.25 s, the default step of the fixture, so
// frames land exactly on events and ends.
std::shared_ptr<SkeletonData> Bee() {
  std::string error;
  auto d = SkeletonData::FromJson(R"({"name": "Bee", "size": [1, 1], "animations": [
      {"name": "idle", "duration": 1.0, "events": [{"time": 0.5, "name": "blink"}]},
      {"name": "tap", "duration": 0.5},
      {"name": "fade_out", "duration": 0.25}]})",
                                  &error);
  EXPECT_TRUE(d) << error;
  return d;
}

struct SkeletonFixture {
  // Declared first, so it is built before the scene object and destroyed after it.
  Engine engine;
  std::shared_ptr<SceneObject> o = SceneObject::Create("bee");
  SkeletonPlayer* player = o->AddComponent<SkeletonPlayer>();
  std::vector<std::string> trace;
  SkeletonFixture() {
    player->SetSkeletonData(Bee());
    player->start.Add([this](TrackEntry& e) { trace.push_back("start " + e.animationName()); });
    player->end.Add([this](TrackEntry& e) { trace.push_back("end " + e.animationName()); });
    player->complete.Add([this](TrackEntry& e) { trace.push_back("complete " + e.animationName()); });
    player->event.Add([this](TrackEntry&, const SkeletonEventData& d) { trace.push_back("event " + d.name); });
  }
  void Steps(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
};

TEST(SkeletonPlayer, NonLoopingEntryCompletesOnceAndHolds) {
  SkeletonFixture f;
  auto e = f.player->SetAnimation(0, "tap", false);
  ASSERT_TRUE(e);
  f.Steps(1);
  EXPECT_FALSE(e->IsComplete());
  // Five more steps bring the time to 1.5 s, far beyond the 0.5 s of tap. Complete still appears
  // once, and no end is raised because nothing replaces the entry.
  f.Steps(5);
  EXPECT_TRUE(e->IsComplete());
  EXPECT_EQ(f.trace, (std::vector<std::string>{"start tap", "complete tap"}));
  EXPECT_EQ(f.player->GetCurrent(0), e) << "a finished entry stays on its track";
}

TEST(SkeletonPlayer, LoopingEntryCompletesEveryLoop) {
  SkeletonFixture f;
  auto e = f.player->SetAnimation(0, "idle", true);
  // Two loops of 1 s: blink falls at 0.5 and 1.5 s, complete at 1 and 2 s.
  f.Steps(8);  // 2 s
  EXPECT_EQ(f.trace, (std::vector<std::string>{"start idle", "event blink", "complete idle", "event blink", "complete idle"}));
  EXPECT_TRUE(e->IsComplete());
}

// A player that only times its owner's events wakes the loop at its next event or loop end; one
// whose track time is followed (or whose placeholder is drawn) needs every frame.
TEST(SkeletonPlayer, ATimingOnlyPlayerAsksForFramesAtItsEventsAndEnds) {
  SkeletonFixture f;
  f.player->SetAnimation(0, "idle", true);
  EXPECT_EQ(f.player->SecondsUntilNeeded(), 0) << "the placeholder is drawn";
  // A zero means the player needs the next frame. Both the hidden placeholder and timingOnly are
  // required before it may ask for a later one.
  f.player->drawPlaceholder = false;
  EXPECT_EQ(f.player->SecondsUntilNeeded(), 0) << "not timing only";
  f.player->timingOnly = true;
  EXPECT_NEAR(f.player->SecondsUntilNeeded(), 0.5, 1e-6) << "the blink event";
  // The blink at 0.5 s has passed, so the loop's end at 1 s is next, 0.25 s away.
  f.Steps(3);  // 0.75 s
  EXPECT_NEAR(f.player->SecondsUntilNeeded(), 0.25, 1e-6) << "the loop's end";
  // The answer is in engine time: 0.25 s of track time at half speed takes 0.5 s.
  f.player->timeScale = 0.5f;
  EXPECT_NEAR(f.player->SecondsUntilNeeded(), 0.5, 1e-6) << "a slower player is due later";
  f.player->SetAnimation(0, "tap", false);
  // Four steps are 1 s, which at half speed is the 0.5 s that tap lasts.
  f.Steps(4);
  EXPECT_TRUE(std::isinf(f.player->SecondsUntilNeeded())) << "a finished entry waits for nothing";
  EXPECT_EQ(f.trace.back(), "complete tap");
}

TEST(SkeletonPlayer, SetAnimationEndsTheCurrentAndQueuedOnesFollow) {
  SkeletonFixture f;
  f.player->SetAnimation(0, "idle", true);
  f.player->SetAnimation(0, "tap", false);
  f.player->AddAnimation(0, "idle", true, 0);
  // Drops what the setup calls recorded, such as the end of the first idle.
  f.trace.clear();
  f.Steps(2);  // the queued idle starts when tap has played 0.5 s
  // Complete comes before end, and the end of the old entry before the start of the queued one.
  EXPECT_EQ(f.trace, (std::vector<std::string>{"complete tap", "end tap", "start idle"}));
  EXPECT_EQ(f.player->GetCurrent(0)->animationName(), "idle");
}

TEST(SkeletonPlayer, ListenersMaySetTheNextAnimation) {
  SkeletonFixture f;
  auto e = f.player->SetAnimation(0, "fade_out", false);
  e->Complete.Add([&](TrackEntry&) { f.player->SetAnimation(0, "idle", true); });
  // The first step finishes the 0.25 s fade, and its listener replaces the entry on the same track
  // while the player is still updating. The second step shows that the new entry survives.
  f.Steps(2);
  EXPECT_EQ(f.player->GetCurrent(0)->animationName(), "idle");
}

TEST(SkeletonPlayer, UnknownAnimationIsReportedAndGivesNothing) {
  SkeletonFixture f;
  // Must exist before the call, as it collects the messages logged during its lifetime.
  LogCapture log;
  EXPECT_EQ(f.player->SetAnimation(0, "dance", false), nullptr);
  EXPECT_TRUE(log.Contains("dance"));
  EXPECT_EQ(f.player->GetCurrent(0), nullptr);
}

TEST(SkeletonPlayer, ClearTracksEndsEverything) {
  SkeletonFixture f;
  f.player->SetAnimation(0, "idle", true);
  // Tracks are independent: starting tap on track 1 leaves idle running on track 0, and clearing
  // ends them in track order.
  f.player->SetAnimation(1, "tap", false);
  f.trace.clear();
  f.player->ClearTracks();
  EXPECT_EQ(f.trace, (std::vector<std::string>{"end idle", "end tap"}));
  EXPECT_EQ(f.player->GetCurrent(0), nullptr);
  EXPECT_EQ(f.player->GetCurrent(1), nullptr);
}

// Each refused text yields null and an error, and the test looks for one telling word in it: a
// negative duration, a repeated name, then an event at 2 s in a 1 s animation.
TEST(SkeletonData, RefusesBadAnimations) {
  std::string error;
  EXPECT_EQ(SkeletonData::FromJson(R"({"animations": [{"name": "a", "duration": -1}]})", &error), nullptr);
  EXPECT_NE(error.find("negative"), std::string::npos);
  EXPECT_EQ(SkeletonData::FromJson(R"({"animations": [{"name": "a", "duration": 1}, {"name": "a", "duration": 2}]})", &error),
            nullptr);
  EXPECT_NE(error.find("twice"), std::string::npos);
  EXPECT_EQ(SkeletonData::FromJson(R"({"animations": [{"name": "a", "duration": 1, "events": [{"time": 2}]}]})", &error),
            nullptr);
  EXPECT_NE(error.find("outside"), std::string::npos);
  auto d = Bee();
  ASSERT_TRUE(d->FindAnimation("tap"));
  EXPECT_FLOAT_EQ(d->FindAnimation("tap")->duration, 0.5f);
}

}  // namespace
}  // namespace Platform
