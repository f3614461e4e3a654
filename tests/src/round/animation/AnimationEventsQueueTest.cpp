// Clip labels reported on the queue's own clock.
#include <gtest/gtest.h>

#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Engine.h"
#include "round/animation/AnimationEventsQueue.h"
#include "ui/views/EventableAnimation.h"

namespace Tillbrook::Game {
namespace {

// Steps an engine by tenths of a second and checks when a clip's event labels reach a subscriber.
// The fixture gives a view a clip player with a one-second clip, and subscribing returns a queue
// that passes labels to a callback, tells listeners when it has finished and can be disposed of
// early.
class View : public EventableAnimation {};

class EventsQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    object = Platform::SceneObject::Create("view");
    player = object->AddComponent<Platform::ClipPlayer>();
    view = object->AddComponent<View>();
    view->SetAnimation(player);
    auto clip = Platform::ClipAsset::Create("Open", 1.0f, Platform::ClipWrap::Once);
    // Labels 0 and 1 arrive under names, while 7 arrives as its digits. The last two events share
    // a time to cover simultaneous labels.
    for (auto [time, label] : {std::pair{0.2f, 0}, {0.5f, 1}, {0.5f, 7}}) {
      Platform::ClipEvent e;
      e.time = time;
      e.functionName = "OnEvent";
      e.intParameter = label;
      clip->AddEvent(e);
    }
    player->AddClip(clip);
    player->SetDefaultClip("Open");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(0.1f);
  }
  // Declared first, so it is destroyed last, after the scene object.
  Platform::Engine engine;
  std::shared_ptr<Platform::SceneObject> object;
  Platform::ClipPlayer* player = nullptr;
  View* view = nullptr;
};

TEST_F(EventsQueueTest, LabelsArriveAtTheirTimesFromTheSubscription) {
  std::vector<std::pair<std::string, double>> got;
  player->Play("Open");
  player->State("Open")->SetSpeed(0);  // the clip's speed plays no part
  auto queue =
      ViewClipEvents::Subscribe(*view, "Open", [&](const std::string& label) { got.emplace_back(label, engine.time().time); });
  bool finished = false;
  queue->SubscribeOnQueueFinished([&](IAnimationEventsQueue*) { finished = true; });
  // Eight frames make 0.8 s, past the last event at 0.5 but short of the clip's full second, so
  // the queue finishes with its last event and not with the clip.
  Frames(8);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].first, "PREPARING_COMPLETED");
  // The tolerance is half a frame, so a label one frame early or late fails.
  EXPECT_NEAR(got[0].second, 0.2, 0.05);
  EXPECT_EQ(got[1].first, "ANIMATION_COMPLETED");
  EXPECT_NEAR(got[1].second, 0.5, 0.05);
  EXPECT_EQ(got[2].first, "7");  // an event of the same time: a wait of zero seconds
  EXPECT_TRUE(finished);
}

TEST_F(EventsQueueTest, MissingClipOrPlayerReportsCompletionAtOnce) {
  std::vector<std::string> got;
  ViewClipEvents::Subscribe(*view, "NoSuchClip", [&](const std::string& l) { got.push_back(l); });
  // No frame has been stepped, so the report came from inside Subscribe.
  EXPECT_EQ(got, (std::vector<std::string>{"ANIMATION_COMPLETED"}));
  auto bare = Platform::SceneObject::Create("bare");
  auto* other = bare->AddComponent<View>();
  ViewClipEvents::Subscribe(*other, [&](const std::string& l) { got.push_back(l); });
  EXPECT_EQ(got.size(), 2u);
}

TEST_F(EventsQueueTest, ClipWithoutEventsFinishesBeforeAListenerCanBeAdded) {
  auto empty = Platform::ClipAsset::Create("Empty", 1.0f, Platform::ClipWrap::Once);
  player->AddClip(empty);
  auto queue = ViewClipEvents::Subscribe(*view, "Empty", nullptr);
  bool finished = false;
  queue->SubscribeOnQueueFinished([&](IAnimationEventsQueue*) { finished = true; });
  Frames(3);
  // The finish had already passed when the listener was added, and it is not repeated for
  // latecomers.
  EXPECT_FALSE(finished);
}

TEST_F(EventsQueueTest, DisposeStopsTheReports) {
  std::vector<std::string> got;
  auto queue = ViewClipEvents::Subscribe(*view, [&](const std::string& l) { got.push_back(l); });
  Frames(3);
  // At 0.3 s only the event at 0.2 is due. The five frames after Dispose pass 0.5, where two more
  // labels would have arrived.
  ASSERT_EQ(got.size(), 1u);
  queue->Dispose();
  Frames(5);
  EXPECT_EQ(got.size(), 1u);
}

}  // namespace
}  // namespace Tillbrook::Game
