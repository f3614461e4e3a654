// The action-class queue: order by priority, class independence, undo, stop and the position
// kept in the log.
#include <gtest/gtest.h>

#include "round/animation/BaseAnimationManager.h"
#include "src/round/animation/AnimationTestSupport.h"

namespace Tillbrook::Game {
namespace {

using Testing::FakeFactory;
using Testing::TestUndo;
using Testing::Trace;

class StepAction : public BaseAction {
 public:
  StepAction(std::string type, Priority p) : BaseAction(std::move(type), p) {}
};
class OtherAction : public BaseAction {
 public:
  OtherAction(std::string type, Priority p) : BaseAction(std::move(type), p) {}
};

std::shared_ptr<StepAction> Step(const char* type, Priority p = Priority::MINOR) { return std::make_shared<StepAction>(type, p); }

class QueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.Start(true);
    undo = std::make_shared<TestUndo>(log);
    factory = std::make_shared<FakeFactory>(trace);
    queue = std::make_unique<BaseAnimationManager<StepAction>>(undo, factory);
    queue->Init(log);
    queue->onNotifierOfAnimationComplete.Add(
        [this](const std::shared_ptr<StepAction>& a) { notified.push_back(a ? a->type : std::string("<none>")); });
  }
  bool Started(const std::string& name) const {
    return std::find(trace.lines.begin(), trace.lines.end(), "start " + name) != trace.lines.end();
  }

  ActionManager log;
  Trace trace;
  std::shared_ptr<TestUndo> undo;
  std::shared_ptr<FakeFactory> factory;
  std::unique_ptr<BaseAnimationManager<StepAction>> queue;
  std::vector<std::string> notified;
};

TEST_F(QueueTest, MajorHoldsBackLaterActionsOfItsClassUntilItCompletes) {
  log.AddAction(Step("a"));
  log.AddAction(Step("b"));
  log.AddAction(Step("c", Priority::MAJOR));
  log.AddAction(Step("d"));
  EXPECT_TRUE(Started("a"));
  EXPECT_TRUE(Started("b"));
  EXPECT_TRUE(Started("c"));
  EXPECT_FALSE(Started("d"));
  EXPECT_EQ(queue->MajorAction()->type, "c");

  factory->latest["a"]->Finish();  // a MINOR completing releases nothing
  EXPECT_FALSE(Started("d"));
  factory->latest["c"]->Finish();
  EXPECT_TRUE(Started("d"));
  EXPECT_EQ(queue->MajorAction(), nullptr);
  EXPECT_EQ(notified, (std::vector<std::string>{"a", "c"}));
}

TEST_F(QueueTest, MajorCompletingInsideItsStartLetsTheNextActionsStartInTheSamePass) {
  factory->completeAtOnce["c"] = true;
  log.AddAction(Step("x", Priority::MAJOR));  // blocks until finished
  log.AddAction(Step("c", Priority::MAJOR));
  log.AddAction(Step("d"));
  log.AddAction(Step("e"));
  EXPECT_FALSE(Started("c"));
  factory->latest["x"]->Finish();
  // One completion: c starts, completes at once, and d and e follow from the nested pass; each
  // finished animation is destroyed once the completion it raised has returned.
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"start x", "start c", "start d", "start e", "destroy c", "destroy x"}));
  EXPECT_EQ(notified, (std::vector<std::string>{"x", "c"}));
  for (const auto& a : log.GetAllActions<StepAction>()) EXPECT_TRUE(a->IsAnimationShown) << a->type;
}

TEST_F(QueueTest, ActionsOfAnotherClassAreNeverHeldBack) {
  auto otherFactory = std::make_shared<FakeFactory>(trace);
  BaseAnimationManager<OtherAction> other(undo, otherFactory);
  other.Init(log);
  log.AddAction(Step("major", Priority::MAJOR));
  log.AddAction(std::make_shared<OtherAction>("o1", Priority::MINOR));
  log.AddAction(std::make_shared<OtherAction>("o2", Priority::MAJOR));
  log.AddAction(Step("later"));
  EXPECT_TRUE(Started("o1"));
  EXPECT_TRUE(Started("o2"));
  EXPECT_FALSE(Started("later"));
  // And the other class's MAJOR holds back only its own class.
  log.AddAction(std::make_shared<OtherAction>("o3", Priority::MINOR));
  EXPECT_FALSE(Started("o3"));
  factory->latest["major"]->Finish();
  EXPECT_TRUE(Started("later"));
  EXPECT_FALSE(Started("o3"));
  other.Destroy();
}

TEST_F(QueueTest, UndoOfThePlayingMajorReplacesItsAnimationAndClearsTheBlock) {
  log.AddAction(Step("m", Priority::MAJOR));
  auto forward = factory->latest["m"];
  undo->UndoLast();
  // The forward animation went without a completion; a fresh one was told to undo.
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"start m", "destroy m", "undo m"}));
  EXPECT_TRUE(forward->IsDestroyed());
  EXPECT_FALSE(forward->Completed());
  EXPECT_TRUE(notified.empty());
  EXPECT_EQ(queue->MajorAction(), nullptr);
  // Its completion reports the action but starts no pass (nothing is waiting anyway).
  factory->latest["m"]->Finish();
  EXPECT_EQ(notified, (std::vector<std::string>{"m"}));
  log.AddAction(Step("next"));
  EXPECT_TRUE(Started("next"));
}

TEST_F(QueueTest, UndoBehindAPlayingMajorShowsNothingForAnActionNeverAnimated) {
  log.AddAction(Step("m", Priority::MAJOR));
  log.AddAction(Step("waiting"));
  undo->UndoLast();
  EXPECT_FALSE(Started("waiting"));
  EXPECT_EQ(std::count(trace.lines.begin(), trace.lines.end(), "undo waiting"), 0);
}

TEST_F(QueueTest, UndoWhileAnotherMajorPlaysIsShownWhenTheActionWasAnimated) {
  // "shown" was animated before the MAJOR; the MAJOR is then dropped from the log without undo
  // (as an action undo does not take back), and the walk reaches "shown".
  log.AddAction(Step("shown"));
  log.AddAction(Step("prize", Priority::MAJOR));
  undo->DropLast();
  EXPECT_NE(queue->MajorAction(), nullptr);  // its animation still plays
  undo->UndoLast();
  EXPECT_EQ(std::count(trace.lines.begin(), trace.lines.end(), "undo shown"), 1);
}

TEST_F(QueueTest, RemovingAWaitingActionNeverSkipsTheOnesBeforeIt) {
  log.AddAction(Step("m", Priority::MAJOR));
  log.AddAction(Step("seven"));
  log.AddAction(Step("nine"));
  const int32_t index = queue->ActionIndex();
  undo->UndoLast();  // "nine" goes; "seven" still waits behind the MAJOR
  EXPECT_EQ(queue->ActionIndex(), index);
  factory->latest["m"]->Finish();
  EXPECT_TRUE(Started("seven"));
  EXPECT_FALSE(Started("nine"));
}

TEST_F(QueueTest, PositionMovesBackWhenAnimatedActionsLeaveTheLog) {
  log.AddAction(Step("a"));
  log.AddAction(Step("b"));
  EXPECT_EQ(queue->ActionIndex(), 1);
  undo->UndoLast();
  EXPECT_EQ(queue->ActionIndex(), 0);
  undo->UndoLast();
  EXPECT_EQ(queue->ActionIndex(), -1);
  // With the log empty, the next action (index 0 again) is still animated.
  log.AddAction(Step("again"));
  EXPECT_TRUE(Started("again"));
}

TEST_F(QueueTest, StopHoldsNewAnimationsAndStartResumes) {
  log.AddAction(Step("playing"));
  queue->Stop();
  log.AddAction(Step("held"));
  EXPECT_FALSE(Started("held"));
  factory->latest["playing"]->Finish();  // playing ones go on and complete
  EXPECT_EQ(notified, (std::vector<std::string>{"playing"}));
  EXPECT_FALSE(Started("held"));
  queue->Start();
  EXPECT_TRUE(Started("held"));
}

TEST_F(QueueTest, AwaitActionsAreTheOnesBehindThePlayingMajor) {
  log.AddAction(Step("a"));
  log.AddAction(Step("m", Priority::MAJOR));
  log.AddAction(Step("w1"));
  log.AddAction(Step("w2"));
  auto waiting = queue->GetAwaitActions();
  ASSERT_EQ(waiting.size(), 2u);
  EXPECT_EQ(waiting[0]->type, "w1");
  EXPECT_EQ(waiting[1]->type, "w2");
}

TEST_F(QueueTest, DestroyEndsPlayingAnimationsWithoutCompletion) {
  log.AddAction(Step("a"));
  log.AddAction(Step("m", Priority::MAJOR));
  auto a = factory->latest["a"];
  queue->Destroy();
  EXPECT_TRUE(a->IsDestroyed());
  EXPECT_FALSE(a->Completed());
  EXPECT_TRUE(notified.empty());
  // Unsubscribed: new actions reach nobody.
  log.AddAction(Step("after"));
  EXPECT_FALSE(Started("after"));
}

TEST_F(QueueTest, InterruptedAnimationReportsNoCompletion) {
  log.AddAction(Step("a"));
  auto a = factory->latest["a"];
  auto action = queue->InterruptAnimation(a.get());
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->type, "a");
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"start a", "interrupt a", "destroy a"}));
  a->Finish();  // destroyed: ignored
  EXPECT_TRUE(notified.empty());
  EXPECT_EQ(queue->InterruptAnimation(a.get()), nullptr);
}

TEST_F(QueueTest, QueueMayDropTheLastReferenceInsideTheCompletion) {
  // The factory keeps no reference: the queue holds the only one and destroys the animation
  // from inside the completion it raises.
  log.AddAction(Step("solo"));
  std::weak_ptr<Testing::FakeAnimation> weak = factory->latest["solo"];
  factory->latest.clear();
  ASSERT_FALSE(weak.expired());
  weak.lock()->Finish();
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(notified, (std::vector<std::string>{"solo"}));
}

}  // namespace
}  // namespace Tillbrook::Game
