// Tweens and sequences: nothing completes inside the call that starts it, a 0 s tween completes at
// the next update, a kill never completes, a destroyed target stops a tween silently.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/Tween.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/SpriteRenderer.h"

namespace Platform {
namespace {

TEST(Tween, ZeroSecondTweenCompletesAtTheNextUpdateNotBefore) {
  Engine engine;
  float value = 0;
  bool done = false;
  // The arguments are a getter, a setter, the end value and the seconds. Even with 0 s the setter
  // isn't called here, so value is still 0 until the engine steps.
  Tweens::To([&] { return value; }, [&](float v) { value = v; }, 5.0f, 0).OnComplete([&] { done = true; });
  EXPECT_FALSE(done);
  EXPECT_EQ(value, 0);
  engine.Step(1.0f / 60);
  EXPECT_TRUE(done);
  EXPECT_EQ(value, 5);
}

TEST(Tween, SequenceWithAZeroSecondTweenCompletesThroughTheSequenceLater) {
  Engine engine;
  std::vector<std::string> trace;
  float v = 0;
  auto seq = Sequence::Create();
  // The inserted tween finishes within the sequence's own update, so its callback comes before the
  // sequence's in the same step.
  seq.Insert(0, Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0).OnComplete([&] { trace.push_back("tween"); }));
  seq.OnComplete([&] { trace.push_back("sequence"); });
  seq.Play();
  trace.push_back("after play");
  engine.Step(1.0f / 60);
  EXPECT_EQ(trace, (std::vector<std::string>{"after play", "tween", "sequence"}));
}

TEST(Tween, AnEmptySequenceCompletesAtTheFirstUpdate) {
  Engine engine;
  bool done = false;
  auto seq = Sequence::Create();
  // With no children there is nothing to wait for, yet completion is still left to the update and
  // isn't raised by Play.
  seq.OnComplete([&] { done = true; });
  seq.Play();
  EXPECT_FALSE(done);
  engine.Step(0.01f);
  EXPECT_TRUE(done);
}

TEST(Tween, ASequenceWaitsForPlay) {
  Engine engine;
  bool done = false;
  auto seq = Sequence::Create();
  seq.OnComplete([&] { done = true; });
  // Unlike a single tween, which runs without further calls, a sequence stays idle through these
  // steps until Play.
  for (int i = 0; i < 3; ++i) engine.Step(0.1f);
  EXPECT_FALSE(done);
  seq.Play();
  engine.Step(0.1f);
  EXPECT_TRUE(done);
}

TEST(Tween, KilledSequenceNeverCompletes) {
  Engine engine;
  bool completed = false, killed = false, childDone = false;
  float v = 0;
  auto seq = Sequence::Create();
  seq.Insert(0, Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f).OnComplete([&] { childDone = true; }));
  seq.OnComplete([&] { completed = true; }).OnKill([&] { killed = true; });
  seq.Play();
  // At 0.2 s of 0.5 s the child is under way but not finished, so v has moved and is below 1 when
  // the kill comes.
  engine.Step(0.2f);
  seq.Kill();
  // These 2 s would be ample for the child and the sequence to finish if the kill had left either
  // of them running.
  for (int i = 0; i < 10; ++i) engine.Step(0.2f);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(childDone);
  EXPECT_TRUE(killed);
  EXPECT_TRUE(seq.IsKilled());
  EXPECT_LT(v, 1.0f);
}

TEST(Tween, KillInsideItsOwnUpdateDoesNotComplete) {
  Engine engine;
  bool completed = false;
  float v = 0;
  // Declared before it is assigned so that the update callback can capture the handle by reference
  // and kill through it.
  Tween t;
  t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.1f);
  t.OnUpdate([&] { t.Kill(); }).OnComplete([&] { completed = true; });
  // One step covers ten times the duration, so this update would also be the completing one. The
  // kill made in OnUpdate has to win over the completion due in the same update.
  engine.Step(1.0f);
  EXPECT_FALSE(completed);
  EXPECT_EQ(TweenSettings::ActiveCount(), 0u);
}

TEST(Tween, DestroyedTargetStopsSilently) {
  Engine engine;
  auto o = SceneObject::Create("card");
  bool completed = false;
  int updates = 0;
  Tweens::Move(*o, {10, 0, 0}, 1.0f).OnComplete([&] { completed = true; }).OnUpdate([&] { ++updates; });
  engine.Step(0.25f);
  EXPECT_EQ(updates, 1);
  SceneObject::Destroy(o.get());
  engine.Step(0.25f);  // destruction happens at the end of this frame
  o.reset();
  // Read only after the frame of the destroy, because the target still exists during that frame
  // and the tween may update once more.
  const int before = updates;
  // Two more seconds exceed the 1 s duration, so a tween still running would have completed.
  for (int i = 0; i < 8; ++i) engine.Step(0.25f);
  EXPECT_FALSE(completed);
  EXPECT_EQ(updates, before);
  EXPECT_EQ(TweenSettings::ActiveCount(), 0u);
}

TEST(Tween, ComponentTweenStopsWithItsObject) {
  Engine engine;
  auto o = SceneObject::Create("sprite");
  auto* s = o->AddComponent<SpriteRenderer>();
  bool completed = false;
  // No ease is set, so the expected alpha depends on the default being out-quad.
  Tweens::Fade(*s, 0, 2).OnComplete([&] { completed = true; });
  engine.Step(1.0f);
  EXPECT_NEAR(s->alpha(), 0.25f, 1e-4f) << "out-quad at half time: 1 - 0.75";
  SceneObject::Destroy(o.get());
  o.reset();
  // Two more seconds pass the end of the fade, yet completion isn't raised, since the sprite went
  // with its object.
  for (int i = 0; i < 4; ++i) engine.Step(0.5f);
  EXPECT_FALSE(completed);
}

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

// The tolerance absorbs float rounding in the sine and bounce formulas.
TEST_P(EaseValues, AtPoints) { EXPECT_NEAR(EvaluateEase(GetParam().ease, GetParam().t), GetParam().expected, 1e-4f); }

// Worked points: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and OutCubic at 0.5 is 1 - 0.5 *
// 0.5 * 0.5 = 0.875. OutBack passes its target on the way but must end at exactly 1.
INSTANTIATE_TEST_SUITE_P(Table, EaseValues,
                         ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                                           EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::InOutQuad, 0.25f, 0.125f},
                                           EaseCase{Ease::OutCubic, 0.5f, 0.875f}, EaseCase{Ease::OutBack, 1.0f, 1.0f},
                                           EaseCase{Ease::OutBounce, 0.0f, 0.0f}, EaseCase{Ease::InSine, 1.0f, 1.0f}));

TEST(Tween, EaseCurveShapesTheTween) {
  Engine engine;
  float v = 0;
  // Up to 2 at half time and back: the curve gives the shape, the tween the range.
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f)
      .SetEase(AnimationCurve::Linear({{0, 0}, {0.5f, 2}, {1, 1}}));
  // The curve is 2 here, so the value is 0 + 2 * 10 = 20, beyond the end value; it isn't clamped.
  // At 1 s the curve is back at 1, which gives 10.
  engine.Step(0.5f);
  EXPECT_NEAR(v, 20.0f, 1e-4f);
  engine.Step(0.5f);
  EXPECT_NEAR(v, 10.0f, 1e-4f);
}

TEST(Tween, InsertCallbackFiresWhenTheSequenceReachesIt) {
  Engine engine;
  std::vector<double> at;
  auto seq = Sequence::Create();
  // The delay only gives the sequence a length of 1 s, so that the callback falls inside it.
  seq.Insert(0, Tweens::Delay(1.0f));
  seq.InsertCallback(0.3f, [&] { at.push_back(engine.time().time); });
  seq.Play();
  // Steps end at 0.125, 0.25 and 0.375 s, and the last of these is the first to pass 0.3.
  // Multiples of 0.125 are exact in binary, which allows the strict comparison. Running on to 1.25
  // s shows that the callback doesn't fire again.
  for (int i = 0; i < 10; ++i) engine.Step(0.125f);
  ASSERT_EQ(at.size(), 1u);
  EXPECT_DOUBLE_EQ(at[0], 0.375);
}

TEST(Tween, SequenceTweensTakeTheirStartWhenReached) {
  Engine engine;
  auto o = SceneObject::Create("deck");
  auto seq = Sequence::Create();
  seq.Append(Tweens::LocalMoveX(*o, 4, 0.5f).SetEase(Ease::Linear));
  // Both moves are created while x is 0. Had this one taken its start now, it would run from 0 to
  // 0.
  seq.Append(Tweens::LocalMoveX(*o, 0, 0.5f).SetEase(Ease::Linear));
  int updates = 0;
  seq.OnUpdate([&] { ++updates; });
  seq.Play();
  engine.Step(0.25f);
  EXPECT_FLOAT_EQ(o->transform().localPosition().x, 2);
  // This step crosses the boundary at 0.5 s: the first move finishes at 4 and the remaining 0.25 s
  // goes to the second, which is then halfway from 4 to 0.
  engine.Step(0.5f);
  EXPECT_FLOAT_EQ(o->transform().localPosition().x, 2) << "the second move started from 4";
  engine.Step(0.5f);
  EXPECT_FLOAT_EQ(o->transform().localPosition().x, 0);
  // One update per step, even for the step that touched two children and the one that ran past the
  // end.
  EXPECT_EQ(updates, 3);
  EXPECT_FALSE(seq.IsActive());
}

TEST(Tween, RealTimeTweensIgnoreTheTimeScale) {
  Engine engine;
  // Game time stands still at scale 0, so only the tween marked as real time can advance during
  // the step.
  engine.SetTimeScale(0);
  float game = 0, real = 0;
  Tweens::To([&] { return game; }, [&](float x) { game = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  Tweens::To([&] { return real; }, [&](float x) { real = x; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetRealTime();
  engine.Step(0.5f);
  EXPECT_EQ(game, 0);
  EXPECT_FLOAT_EQ(real, 0.5f);
}

TEST(Tween, ShortestRotationCrossesZero) {
  Engine engine;
  auto o = SceneObject::Create("card");
  o->transform().SetLocalEulerAngles({0, 0, 350});
  // Axis 2 is z. From 350 to 10 the short way is 20 degrees up through 360, so half time reads 0;
  // the long way back would read 180.
  Tweens::LocalRotateAxis(*o, 2, 10, 1.0f).SetEase(Ease::Linear);
  engine.Step(0.5f);
  EXPECT_NEAR(o->transform().localEulerAngles().z, 0, 1e-3f);
  engine.Step(0.5f);
  EXPECT_NEAR(o->transform().localEulerAngles().z, 10, 1e-3f);
}

TEST(Tween, YoyoLoopsComeBack) {
  Engine engine;
  float v = 0;
  bool done = false;
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete([&] { done = true; });
  // Each direction counts as one loop, so two loops last 2 s. At 1.5 s the value has gone up to 1
  // and halfway back.
  engine.Step(1.5f);
  EXPECT_FLOAT_EQ(v, 0.5f);
  EXPECT_FALSE(done);
  engine.Step(0.5f);
  EXPECT_FLOAT_EQ(v, 0);
  EXPECT_TRUE(done);
}

TEST(Tween, DelayHoldsTheStartValueUntilItPasses) {
  Engine engine;
  float v = 3;
  int updates = 0;
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 5.0f, 1.0f).SetDelay(0.5f).OnUpdate([&] { ++updates; });
  engine.Step(0.25f);
  v = 1;  // changed before the tween begins: it starts from here
  // Total time is 0.75 s, so the tween is 0.25 s past its delay. The step spent waiting raised no
  // update, hence the count of 1.
  engine.Step(0.5f);
  EXPECT_EQ(updates, 1);
  EXPECT_GT(v, 1);
}

TEST(Tween, TweensMadeDuringTheTweenPhaseWaitForTheNextFrame) {
  Engine engine;
  bool second = false;
  float v = 0;
  // The inner tween also lasts 0 s, so only the rule that new tweens wait a frame keeps it from
  // completing in the same step as the outer one.
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0).OnComplete([&] {
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 2.0f, 0).OnComplete([&] { second = true; });
  });
  engine.Step(0.1f);
  EXPECT_FALSE(second);
  engine.Step(0.1f);
  EXPECT_TRUE(second);
}

TEST(Tween, KillTweensOfATarget) {
  Engine engine;
  auto a = SceneObject::Create("a");
  auto b = SceneObject::Create("b");
  Tweens::MoveX(*a, 5, 1);
  Tweens::Scale(*a, 2, 1);
  Tweens::MoveX(*b, 5, 1);
  // Returns how many tweens were killed: the move and the scale of a, not the move of b.
  EXPECT_EQ(TweenSettings::KillTweensOf(*a), 2);
  engine.Step(1.0f);
  // The kill came before the first step, so a never left 0, while the 1 s step carries b all the
  // way to 5.
  EXPECT_EQ(a->transform().position().x, 0);
  EXPECT_FLOAT_EQ(b->transform().position().x, 5);
}

}  // namespace
}  // namespace Platform
