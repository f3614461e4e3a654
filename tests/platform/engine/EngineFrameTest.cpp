/*
 * Steps an Engine by hand and compares the order in which phases, component hooks and routines
 * run. They all write to one trace through a global pointer, which the fixture sets for the length
 * of a test. Tests clear the trace after their set-up where only the following steps matter.
 * Others check the object tree, transforms, focus and clocks directly. Each test creates its
 * Engine before its objects, so the objects, being later locals, are released first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

using namespace Platform;

namespace {

// Points to the running fixture's trace, which it does not own. It is null between tests, and
// Trace then drops what it is given.
std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& s) {
  if (g_trace) g_trace->push_back(s);
}

// Writes each hook to the trace under its tag, so that several components in one test can be told
// apart.
class Recorder : public Component {
 public:
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
  std::string ClassName() const override { return "Recorder"; }

 protected:
  void Awake() override { Trace(tag_ + ".Awake"); }
  void OnEnable() override { Trace(tag_ + ".OnEnable"); }
  void Start() override { Trace(tag_ + ".Start"); }
  void Update() override { Trace(tag_ + ".Update"); }
  void LateUpdate() override { Trace(tag_ + ".LateUpdate"); }
  void OnDisable() override { Trace(tag_ + ".OnDisable"); }
  void OnDestroy() override { Trace(tag_ + ".OnDestroy"); }

 private:
  std::string tag_;
};

// The body's locals are destroyed before TearDown runs, so hooks called while they go still find a
// living trace. The pointer is cleared before the vector itself is destroyed with the fixture.
class EngineFrame : public ::testing::Test {
 protected:
  void SetUp() override { g_trace = &trace; }
  void TearDown() override { g_trace = nullptr; }
  std::vector<std::string> trace;
};

// The wait comes first in the loop, so nothing is written until a frame has resumed the routine.
Routine TraceFrames() {
  for (;;) {
    co_await NextFrame{};
    Trace("routine");
  }
}
// The same loop, resumed at the end of the frame, which falls after rendering.
Routine TraceEndOfFrame() {
  for (;;) {
    co_await EndOfFrame{};
    Trace("endOfFrame");
  }
}

}  // namespace

TEST_F(EngineFrame, PhasesRunInTheDocumentedOrder) {
  Engine engine;
  auto obj = SceneObject::Create("obj");
  obj->AddComponent<Recorder>("c");
  RoutineHost host;
  host.Start(TraceFrames());
  host.Start(TraceEndOfFrame());
  // A subscription takes its handler away when it is destroyed, so each one is kept in a local
  // until the step is over.
  auto s1 = engine.inputPhase.Subscribe([] { Trace("input"); });
  auto s2 = engine.tweenPhase.Subscribe([](float, float) { Trace("tweens"); });
  auto s3 = engine.clipPhase.Subscribe([](float, float) { Trace("clips"); });
  auto s4 = engine.lateFramePhase.Subscribe([] { Trace("lateHooks"); });
  auto s5 = engine.renderPhase.Subscribe([] { Trace("render"); });
  auto s6 = engine.stepEnded.Subscribe([] { Trace("stepEnded"); });
  // Drops Awake and OnEnable, which already ran inside AddComponent.
  trace.clear();
  engine.Step(1 / 60.f);
  // Start comes directly before the component's first Update. Tweens and clips run between Update
  // and LateUpdate, so LateUpdate sees the values they have set in this frame.
  const std::vector<std::string> expected = {"input",        "c.Start",   "c.Update", "routine",    "tweens",   "clips",
                                             "c.LateUpdate", "lateHooks", "render",   "endOfFrame", "stepEnded"};
  EXPECT_EQ(trace, expected);
}

// What is destroyed during a frame is gone before the step's end is announced.
TEST_F(EngineFrame, TheStepEndsAfterTheFramesDestroyQueue) {
  Engine engine;
  auto obj = SceneObject::Create("obj");
  obj->AddComponent<Recorder>("c");
  // Uses up Start and the first updates, so that the second step has only the destruction to show.
  engine.Step(1 / 60.f);
  auto s = engine.stepEnded.Subscribe([] { Trace("stepEnded"); });
  trace.clear();
  SceneObject::Destroy(obj.get());
  engine.Step(1 / 60.f);
  // The trace has no Update or LateUpdate: an object marked for destruction before the step is no
  // longer updated in it.
  EXPECT_EQ(trace, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy", "stepEnded"}));
}

TEST_F(EngineFrame, LifecycleHooksFollowActivationAndDeferredDestroy) {
  Engine engine;
  auto parent = SceneObject::Create("parent");
  auto child = SceneObject::Create("child", parent.get());
  child->AddComponent<Recorder>("c");
  EXPECT_EQ(trace, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  trace.clear();

  // The child's own flag stays on. Only activeInHierarchy, which also depends on the parents,
  // turns false, and that is enough to disable its components and stop their updates.
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  engine.Step(0.01f);
  EXPECT_EQ(trace, (std::vector<std::string>{"c.OnDisable"}));  // no Update while inactive
  trace.clear();

  parent->SetActive(true);
  engine.Step(0.01f);
  // Start appears only now because the component was disabled before its first step. Awake does
  // not run a second time.
  EXPECT_EQ(trace, (std::vector<std::string>{"c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
  trace.clear();

  // The handle observes the child without keeping it alive. Destroying the parent takes the child
  // along, and once the test has let go of its own pointers and the step has ended, the handle
  // reads false.
  Handle<SceneObject> h = child->handle();
  SceneObject::Destroy(parent.get());
  EXPECT_TRUE(h);  // still there until the end of the frame
  parent.reset();
  child.reset();
  engine.Step(0.01f);
  EXPECT_FALSE(h);
  EXPECT_EQ(trace, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
}

TEST_F(EngineFrame, InactiveObjectAwakesOnFirstActivation) {
  Engine engine;
  auto obj = SceneObject::Create("o");
  // Switched off before the component is added, so AddComponent runs no hook. Awake and OnEnable
  // are then called within SetActive, without a step.
  obj->SetActive(false);
  obj->AddComponent<Recorder>("c");
  EXPECT_TRUE(trace.empty());
  obj->SetActive(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(EngineFrame, ComponentLookupsWalkDepthFirst) {
  Engine engine;
  auto root = SceneObject::Create("root");
  auto a = SceneObject::Create("a", root.get());
  auto b = SceneObject::Create("b", root.get());
  auto a1 = SceneObject::Create("a1", a.get());
  // The components are added in the order a1, b, a, which differs from the tree's. The expected
  // ra, ra1, rb can therefore come only from walking the tree, a parent before its children.
  auto* ra1 = a1->AddComponent<Recorder>("a1");
  auto* rb = b->AddComponent<Recorder>("b");
  auto* ra = a->AddComponent<Recorder>("a");
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), ra);
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{ra, ra1, rb}));
  // Leaves out a1 as well, although its own flag is still on. Passing true below brings the
  // inactive ones back.
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{rb}));
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 3u);
  // The search begins at the object itself, and it finds the component even though a1 is inactive
  // through its parent.
  EXPECT_EQ(a1->GetComponentInParent<Recorder>(), ra1);
  EXPECT_EQ(root->Find("a/a1"), a1.get());
  EXPECT_EQ(root->Find("a/zz"), nullptr);
}

TEST_F(EngineFrame, TransformsComposeThroughParents) {
  Engine engine;
  auto parent = SceneObject::Create("p");
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalEulerAngles({0, 0, 90});
  parent->transform().SetLocalScale({2, 2, 1});
  auto child = SceneObject::Create("c", parent.get());
  child->transform().SetLocalPosition({1, 0, 0});
  // Scale applies first, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns by
  // 90 degrees to (0, 2, 0) and moves to (10, 2, 0).
  const Vector3 p = child->transform().position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  EXPECT_NEAR(child->transform().eulerAngles().z, 90, 1e-3);

  // Re-parenting with world position kept leaves the object where it was.
  child->SetParent(nullptr, true);
  EXPECT_NEAR(child->transform().localPosition().x, 10, 1e-4);
  EXPECT_NEAR(child->transform().localPosition().y, 2, 1e-4);
  // Without a parent the child has to carry the factor 2 itself to keep its size in the world.
  EXPECT_NEAR(child->transform().localScale().x, 2, 1e-4);
  child->SetParent(parent.get(), true);
  EXPECT_NEAR(child->transform().localPosition().x, 1, 1e-4);
  EXPECT_NEAR(child->transform().localPosition().y, 0, 1e-4);

  // A parent cycle is refused.
  LogCapture log;
  parent->SetParent(child.get());
  // The child hangs under the parent again at this point, so the call would have closed a loop.
  // The parent stays a root, and the refusal shows only in the log.
  EXPECT_EQ(parent->parent(), nullptr);
  EXPECT_TRUE(log.Contains("descendant"));
}

TEST_F(EngineFrame, SiblingOrderCanBeChanged) {
  Engine engine;
  auto root = SceneObject::Create("root");
  auto a = SceneObject::Create("a", root.get());
  auto b = SceneObject::Create("b", root.get());
  auto c = SceneObject::Create("c", root.get());
  // The order goes from a, b, c to c, a, b, and moving a to the end makes it c, b, a, with b at
  // index 1.
  c->SetAsFirstSibling();
  EXPECT_EQ(root->GetChild(0), c.get());
  a->SetAsLastSibling();
  EXPECT_EQ(root->GetChild(2), a.get());
  EXPECT_EQ(b->GetSiblingIndex(), 1);
}

TEST_F(EngineFrame, AnExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Component {
    std::string ClassName() const override { return "Thrower"; }
    void Update() override { throw std::runtime_error("boom"); }
  };
  Engine engine;
  LogCapture log;
  auto obj = SceneObject::Create("o");
  obj->AddComponent<Thrower>();
  // Added after the thrower, so its Update shows that the exception did not stop the components
  // behind it.
  obj->AddComponent<Recorder>("after");
  engine.Step(0.01f);
  EXPECT_TRUE(log.Contains("Thrower.Update: boom"));
  EXPECT_NE(std::find(trace.begin(), trace.end(), "after.Update"), trace.end());
}

TEST_F(EngineFrame, FocusChangesArriveInTheNextFrame) {
  Engine engine;
  std::vector<bool> seen;
  auto sub = engine.focusChanged.Subscribe([&](bool f) { seen.push_back(f); });
  engine.SetFocus(false);
  EXPECT_TRUE(seen.empty());
  engine.Step(0.01f);
  engine.SetFocus(true);
  engine.Step(0.01f);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(EngineFrame, GameClockIsScaledAndRealClockIsNot) {
  Engine engine;
  engine.SetTimeScale(0.5f);
  // Ten steps of 0.1 make 1.0 second of real time and, at half speed, 0.5 of game time.
  for (int i = 0; i < 10; ++i) engine.Step(0.1f);
  EXPECT_NEAR(engine.time().time, 0.5, 1e-6);
  EXPECT_NEAR(engine.time().unscaledTime, 1.0, 1e-6);
  EXPECT_EQ(engine.time().frameCount, 10u);
}

namespace {

// Classes with some of the hooks: the engine passes by those without an Update (LateUpdate) of
// their own, yet starts them, and updates a class whose Update comes from its base.
class StartsOnly : public Component {
 protected:
  void Start() override { Trace("startsOnly.Start"); }
};
class LateOnly : public Component {
 protected:
  void LateUpdate() override { Trace("lateOnly.LateUpdate"); }
};
class FromBase : public Recorder {
 public:
  FromBase() : Recorder("fromBase") {}
};

}  // namespace

TEST_F(EngineFrame, ComponentsWithoutTheirOwnUpdateStartAndTheOthersUpdate) {
  Engine engine;
  auto o = SceneObject::Create("o");
  o->AddComponent<StartsOnly>();
  o->AddComponent<LateOnly>();
  o->AddComponent<FromBase>();
  trace.clear();
  engine.Step(1.0f / 60);
  engine.Step(1.0f / 60);
  // Both Start calls fall in the first frame and are absent from the second. LateUpdate keeps the
  // order of adding, so lateOnly comes ahead of fromBase in both frames.
  const std::vector<std::string> expected = {"startsOnly.Start",    "fromBase.Start",      "fromBase.Update",
                                             "lateOnly.LateUpdate", "fromBase.LateUpdate", "fromBase.Update",
                                             "lateOnly.LateUpdate", "fromBase.LateUpdate"};
  EXPECT_EQ(trace, expected);
}

TEST_F(EngineFrame, AComponentWithoutUpdateStartsInTheFrameItIsFirstActiveInTheOrderItWasAdded) {
  Engine engine;
  auto late = SceneObject::Create("late");
  late->SetActive(false);
  late->AddComponent<StartsOnly>();
  auto o = SceneObject::Create("o");
  o->AddComponent<FromBase>();
  // Takes fromBase through its Start, while the inactive object gets none, so the later trace can
  // hold only the Start that was held back.
  engine.Step(1.0f / 60);
  trace.clear();
  // Switched on later, it starts ahead of the components added after it, once.
  late->SetActive(true);
  engine.Step(1.0f / 60);
  engine.Step(1.0f / 60);
  const std::vector<std::string> expected = {"startsOnly.Start", "fromBase.Update", "fromBase.LateUpdate", "fromBase.Update",
                                             "fromBase.LateUpdate"};
  EXPECT_EQ(trace, expected);
}
