// Completion, children, sequences and card animations.
#include <gtest/gtest.h>

#include "round/animation/BaseAnimationSequence.h"
#include "src/round/animation/AnimationTestSupport.h"
#include "ui/views/DummyAnimation.h"

namespace Tillbrook::Game {
namespace {

using Testing::FakeAnimation;
using Testing::Trace;

// Drives animations by hand through start, completion, undo, stop and destruction, and checks
// which callbacks fire and in what order. The fakes write their starts, undos and destructions
// into a Trace and complete only on Finish, unless built to complete at once. The shadow tests
// raise a local frame event themselves and count the calls on a card that overrides the two shadow
// methods. That event is installed through a static setter, so each test that installs one clears
// it again before its local event goes out of scope.
class ShadowCard : public BaseCard {
 public:
  int shown = 0, hidden = 0;
  void ShowAnimatedShadow() override { ++shown; }
  void HideAnimatedShadow() override { ++hidden; }
};

TEST(BaseAnimationTest, CompletesOnceAndIgnoresASecondCompletion) {
  Trace trace;
  auto a = std::make_shared<FakeAnimation>("a", trace, false);
  int calls = 0;
  a->OnCompletedCallback.Add([&](BaseAnimation* done) {
    EXPECT_TRUE(done->Completed());  // set before the subscribers run
    ++calls;
  });
  a->Start();
  a->Finish();
  a->Finish();
  EXPECT_EQ(calls, 1);
}

TEST(BaseAnimationTest, DestroyRequestedInsideTheCompletionWaitsUntilTheRaiseReturns) {
  Trace trace;
  auto a = std::make_shared<FakeAnimation>("a", trace, false);
  bool laterHandlerRan = false;
  // Watches the lifetime without extending it, and is the only way back to the animation once the
  // handler has reset the owning pointer.
  std::weak_ptr<FakeAnimation> weak = a;
  a->OnCompletedCallback.Add([&](BaseAnimation* done) {
    done->Destroy();
    // Destroy only leaves a request while the raise is running, so the handlers still to come work
    // on a live animation.
    EXPECT_FALSE(done->IsDestroyed());
    a.reset();  // the owner lets go of it inside its own completion
  });
  a->OnCompletedCallback.Add([&](BaseAnimation*) { laterHandlerRan = true; });
  // The temporary from lock() holds the object until the end of this statement, so the reset
  // inside the handler cannot free it in the middle of the raise. It is released before the expiry
  // check below.
  weak.lock()->Finish();
  EXPECT_TRUE(laterHandlerRan);
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(trace.lines.back(), "destroy a");
}

TEST(BaseAnimationTest, WaitCompleteRaisesOnceWhenTheLastChildCompletes) {
  Trace trace;
  BaseAnimation parent;
  auto c1 = std::make_shared<FakeAnimation>("c1", trace, false);
  auto c2 = std::make_shared<FakeAnimation>("c2", trace, false);
  int raised = 0;
  parent.OnChildrenAnimationCompleted.Add([&] { ++raised; });
  parent.WaitComplete(c1);
  parent.WaitComplete(c2);
  c1->Finish();
  // One of the two children is still playing, so the parent must stay quiet here.
  EXPECT_EQ(raised, 0);
  c2->Finish();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(parent.CountPlayingChild(), 0);
  EXPECT_EQ(c1->OnCompletedCallback.Count(), 0u);  // the parent let go of each child
}

TEST(BaseAnimationTest, DestroyedParentIsNoLongerCalledByItsChildren) {
  Trace trace;
  auto child = std::make_shared<FakeAnimation>("c", trace, false);
  {
    // The inner scope holds the sole owning pointer, so by the time the child finishes the parent
    // is freed and not merely marked destroyed. A handler left behind on the child would then run
    // on a dangling pointer.
    auto parent = std::make_shared<BaseAnimation>();
    parent->WaitComplete(child);
    parent->Destroy();
  }
  child->Finish();  // must not reach the freed parent
  EXPECT_TRUE(child->Completed());
}

TEST(AnimationSequenceTest, PlaysChildrenOneAfterAnother) {
  Trace trace;
  auto c1 = std::make_shared<FakeAnimation>("c1", trace, false);
  auto c2 = std::make_shared<FakeAnimation>("c2", trace, true);
  auto c3 = std::make_shared<FakeAnimation>("c3", trace, false);
  auto seq = std::make_shared<BaseAnimationSequence>(std::vector<AnimationPtr>{c1, c2, c3});
  seq->Start();
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"start c1"}));
  c1->Finish();
  // A single Finish adds two lines: c2 completes inside its own start, which moves the sequence on
  // to c3 before the call returns.
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"start c1", "start c2", "start c3"}));
  EXPECT_FALSE(seq->Completed());
  c3->Finish();
  EXPECT_TRUE(seq->Completed());
}

// Undo comes without an earlier Start, so no child has anything to take back. The empty trace
// shows that c1 was neither started nor told to undo.
TEST(AnimationSequenceTest, FreshSequenceToldToUndoCompletesAtOnceWithoutTouchingChildren) {
  Trace trace;
  auto c1 = std::make_shared<FakeAnimation>("c1", trace, false);
  auto seq = std::make_shared<BaseAnimationSequence>(std::vector<AnimationPtr>{c1});
  seq->Undo();
  EXPECT_TRUE(seq->Completed());
  EXPECT_TRUE(trace.lines.empty());
}

// With no child to report back, nothing later could end the sequence, so Start itself has to
// complete it.
TEST(AnimationSequenceTest, EmptySequenceCompletesWhenStarted) {
  auto seq = std::make_shared<BaseAnimationSequence>(std::vector<AnimationPtr>{});
  seq->Start();
  EXPECT_TRUE(seq->Completed());
}

TEST(AnimationSequenceTest, DestroyDestroysEveryChild) {
  Trace trace;
  auto c1 = std::make_shared<FakeAnimation>("c1", trace, false);
  auto c2 = std::make_shared<FakeAnimation>("c2", trace, false);
  auto seq = std::make_shared<BaseAnimationSequence>(std::vector<AnimationPtr>{c1, c2});
  seq->Start();
  seq->Destroy();
  EXPECT_TRUE(c1->IsDestroyed());
  EXPECT_TRUE(c2->IsDestroyed());
  c1->Finish();  // ignored: destroyed
  // Destroying a sequence is not completing it: whoever waits for its completion hears nothing.
  EXPECT_FALSE(seq->Completed());
}

TEST(DummyAnimationTest, CompletesInsideStartAndInsideUndo) {
  auto a = std::make_shared<DummyAnimation>();
  a->Start();
  EXPECT_TRUE(a->Completed());
  auto b = std::make_shared<DummyAnimation>();
  b->Undo();
  EXPECT_TRUE(b->Completed());
  EXPECT_TRUE(b->IsUndo());
}

TEST(CardAnimationTest, RefreshesMovingShadowsEachFrameAndHidesThemOnCompletion) {
  Platform::Event<> frame;
  BaseCardAnimation::SetFrameEvent(&frame);
  Trace trace;
  auto card = std::make_shared<ShadowCard>();
  auto a = std::make_shared<FakeAnimation>("move", trace, false);
  a->AddCardsAreAnimating(card);
  a->Start();
  frame.Invoke();
  frame.Invoke();
  EXPECT_EQ(card->shown, 2);
  a->Finish();
  EXPECT_EQ(card->hidden, 1);
  frame.Invoke();
  // The third frame arrives after completion and adds nothing, so the animation has stopped
  // listening to the frame event.
  EXPECT_EQ(card->shown, 2);
  BaseCardAnimation::SetFrameEvent(nullptr);
}

// Destruction differs from completion and from a stop in flight: it drops the frame subscription
// but does not hide the shadows. No frame is raised before Destroy, so a shown count of zero
// afterwards proves the subscription is gone.
TEST(CardAnimationTest, DestroyedInFlightLeavesShadowsAsTheyAre) {
  Platform::Event<> frame;
  BaseCardAnimation::SetFrameEvent(&frame);
  Trace trace;
  auto card = std::make_shared<ShadowCard>();
  auto a = std::make_shared<FakeAnimation>("move", trace, false);
  a->AddCardsAreAnimating(card);
  a->Start();
  a->Destroy();
  EXPECT_EQ(card->hidden, 0);
  frame.Invoke();
  EXPECT_EQ(card->shown, 0);
  BaseCardAnimation::SetFrameEvent(nullptr);
}

TEST(CardAnimationTest, AStopAfterCompletionLeavesShadowsToWhoeverHoldsTheCardNow) {
  Platform::Event<> frame;
  BaseCardAnimation::SetFrameEvent(&frame);
  Trace trace;
  auto card = std::make_shared<ShadowCard>();
  auto a = std::make_shared<FakeAnimation>("move", trace, false);
  a->AddCardsAreAnimating(card);
  a->Start();
  frame.Invoke();
  a->Finish();
  EXPECT_EQ(card->hidden, 1) << "completion hands the shadows back once";
  a->Stop();
  EXPECT_EQ(card->hidden, 1) << "a later stop leaves them alone";
  frame.Invoke();
  // The one refresh counted is from the frame before Finish; the frame after the stop adds none.
  EXPECT_EQ(card->shown, 1);

  // A stop in flight still hands them back.
  auto b = std::make_shared<FakeAnimation>("move", trace, false);
  b->AddCardsAreAnimating(card);
  b->Start();
  b->Stop();
  // The count carries over on the shared card: one hide from the first animation's completion plus
  // one from this stop makes 2.
  EXPECT_EQ(card->hidden, 2);
  BaseCardAnimation::SetFrameEvent(nullptr);
}

TEST(CardAnimationTest, SharesCardOnlyWithAnAnimationOfTheSameCard) {
  Trace trace;
  auto c1 = std::make_shared<ShadowCard>();
  auto c2 = std::make_shared<ShadowCard>();
  FakeAnimation a("a", trace, false), b("b", trace, false), c("c", trace, false);
  a.AddCardsAreAnimating(CardList{c1, c2});
  b.AddCardsAreAnimating(c2);
  c.AddCardsAreAnimating(std::make_shared<ShadowCard>());
  EXPECT_TRUE(a.SharesCardWith(b));
  // The card of c is another object of the same class, so sharing goes by the card itself and not
  // by its type. One common card is enough: a and b meet only in c2.
  EXPECT_FALSE(a.SharesCardWith(c));
}

}  // namespace
}  // namespace Tillbrook::Game
