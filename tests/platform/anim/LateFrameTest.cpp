/*
 * Steps an engine by hand to pin down when late-frame callbacks run and when they stop. A clip, a
 * component's LateUpdate and two callbacks act in one frame, and the order of the shared trace
 * shows the order of the phases. The second test counts calls to see how a callback ends, with its
 * owner or by its id.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/ClipAsset.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/LateFrame.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
namespace {

// Late writes through this without a null check, so a test must point it at its own trace before
// the first Step.
std::vector<std::string>* g_trace = nullptr;

class Late : public Component {
 protected:
  void LateUpdate() override { g_trace->push_back("LateUpdate"); }
};

TEST(LateFrame, RunsAfterClipsAndLateUpdateInRegistrationOrder) {
  Engine engine;
  std::vector<std::string> trace;
  g_trace = &trace;
  auto o = SceneObject::Create("card");
  o->AddComponent<Late>();
  auto* p = o->AddComponent<ClipPlayer>();
  auto clip = ClipAsset::Create("Move", 1, ClipWrap::Once);
  clip->AddCurve("", "Transform", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1));
  p->AddClip(clip);
  p->Play("Move");
  LateFrame::Add(*o->AddComponent<Component>(),
                 [&] { trace.push_back("first x=" + std::to_string(o->transform().localPosition().x)); });
  LateFrame::Add([&] { trace.push_back("second"); });
  engine.Step(0.5f);
  ASSERT_EQ(trace.size(), 3u);
  EXPECT_EQ(trace[0], "LateUpdate");
  // The clip runs linearly from 0 to 1 in 1 s, so a 0.5 s step gives 0.5. Only the prefix is
  // compared because to_string appends more decimals.
  EXPECT_EQ(trace[1].rfind("first x=0.5", 0), 0u) << trace[1] << ": the clip had moved the card already";
  EXPECT_EQ(trace[2], "second");
  g_trace = nullptr;
}

TEST(LateFrame, DroppedWhenItsOwnerIsDestroyedAndRemovable) {
  Engine engine;
  int a = 0, b = 0;
  auto o = SceneObject::Create("view");
  auto* owner = o->AddComponent<Component>();
  const auto idA = LateFrame::Add(*owner, [&] { ++a; });
  const auto idB = LateFrame::Add([&] { ++b; });
  engine.Step(0.1f);
  // Destroy takes effect at the end of the next step, so that step still calls the first callback
  // and a reaches 2.
  SceneObject::Destroy(o.get());
  o.reset();
  engine.Step(0.1f);
  engine.Step(0.1f);
  EXPECT_EQ(a, 2) << "it ran in the frame of the destroy, then no more";
  EXPECT_FALSE(LateFrame::Contains(idA));
  EXPECT_TRUE(LateFrame::Remove(idB));
  EXPECT_FALSE(LateFrame::Remove(idB));
  engine.Step(0.1f);
  EXPECT_EQ(b, 3);
}

}  // namespace
}  // namespace Platform
