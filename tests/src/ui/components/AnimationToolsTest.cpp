// The tools the effect views stand on: the point rule of the auxiliary motions' value holders and
// the manager that applies them late in the frame, the pooled effect views and their factory, and
// the clip-playing utilities' timing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/ClipAsset.h"
#include "platform/anim/ClipPlayer.h"
#include "resources/ObjectTemplate.h"
#include "src/ui/components/ComponentsFixture.h"
#include "ui/views/AnimationUtils.h"
#include "ui/views/AuxiliaryAnimation.h"
#include "ui/views/PoolableAnimations.h"

namespace Tillbrook::Game {
namespace {

namespace RM = Corvanta::Core::ResourceManagement;
using TestUi::ComponentsFixture;

// What routines run on.
class Host : public Platform::Component {
 public:
  std::string ClassName() const override { return "Host"; }
};

TEST(AuxiliaryValues, AHolderInterpolatesBetweenDistinctEndsAndMovesByItsAmplitudeAroundEqualOnes) {
  struct Case {
    float start, end, amplitude, progress, total, point;
  };
  // NaN compares unequal to everything, itself included, so an equality test on the progress would
  // not catch the row that uses it.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case& c : std::vector<Case>{
           {2, 6, 0, 0.25f, 1, 3},    // between the ends
           {2, 2, 0.5f, 1, 1, 2.5f},  // equal ends: the amplitude at full progress
           {2, 2, 0.5f, 0, 1, 2},     // no progress, no move
           {6, 2, 9, 0.5f, 1, 4},     // backwards; the amplitude is not used
           {2, 6, 0, 1, 0, 2},        // a total of 0 makes no number: the start
           {2, 6, 0, nan, 1, 2},      // nor does a progress that is none
       })
    EXPECT_FLOAT_EQ(AuxiliaryPoint(c.start, c.end, c.amplitude, c.progress, c.total), c.point)
        << c.start << " " << c.end << " " << c.amplitude << " " << c.progress << " " << c.total;
}

// One motion with its target and manager, on three separate objects. The value holders are
// children of the motion's object, and a test links the ones it needs to the motion's fields
// itself.
struct AuxiliaryFixture : ComponentsFixture {
  std::shared_ptr<Platform::SceneObject> root = Object("Motion");
  std::shared_ptr<Platform::SceneObject> target = Object("Target");
  std::shared_ptr<Platform::SceneObject> managerObject = Object("Manager");
  AuxiliaryAnimationManager* manager = managerObject->AddComponent<AuxiliaryAnimationManager>();
  AuxiliaryAnimation* motion = root->AddComponent<AuxiliaryAnimation>();
  // The returned pointer is used long after the temporary shared pointer is gone; the child lives
  // on through its parent, root.
  template <class T>
  T* Holder(const std::string& name) {
    return Platform::SceneObject::Create(name, root.get())->AddComponent<T>();
  }
  // Target and manager are linked here, ahead of the Show call that registers the motion with that
  // manager and moves that target.
  AuxiliaryFixture() {
    motion->target = target->handle();
    motion->SetManager(manager);
  }
};

TEST(AuxiliaryAnimation, PositionGivesXAndYUnlessAnAxisHolderTakesItAndTheManagerSkipsADestroyedOneTillItIsDroppedAndShown) {
  AuxiliaryFixture f;
  auto* position = f.Holder<AuxiliaryAnimationVectorValues>("position");
  auto* x = f.Holder<AuxiliaryAnimationFloatValues>("positionX");
  f.motion->position = Platform::SceneObject::HandleOf(position);
  f.motion->positionX = Platform::SceneObject::HandleOf(x);
  // Half way, position yields (5, 10, 15) and positionX yields 2, so x tells which of the two
  // holders was used.
  position->StartedPoint = {0, 0, 0};
  position->EndedPoint = {10, 20, 30};
  position->Progress = {0.5f, 0.5f, 0.5f};
  x->StartedPoint = 1;
  x->EndedPoint = 3;
  x->Progress = 0.5f;
  // Starts the target at values neither holder yields, so an axis that is left alone still reads
  // 7.
  f.target->transform().SetPosition({7, 7, 7});

  // Show both registers the motion and applies it once: the checks below read the new position
  // before a frame has run.
  f.motion->Show();
  EXPECT_TRUE(f.manager->IsRegistered(f.motion));
  Platform::Vector3 p = f.target->transform().position();
  EXPECT_FLOAT_EQ(p.x, 2) << "x from positionX";
  EXPECT_FLOAT_EQ(p.y, 10) << "y from position";
  EXPECT_FLOAT_EQ(p.z, 7) << "position's z is not used";

  // The manager applies it after the frame's clips.
  position->Progress = {1, 1, 1};
  f.Frame();
  EXPECT_FLOAT_EQ(f.target->transform().position().y, 20);

  // Destroyed: still registered, no longer moved.
  f.motion->Destroy();
  EXPECT_TRUE(f.manager->IsRegistered(f.motion));
  // Progress 0 would bring y back to 0 if the motion were still applied, so the 20 after the frame
  // shows that it was skipped.
  position->Progress = {0, 0, 0};
  f.Frame();
  EXPECT_FLOAT_EQ(f.target->transform().position().y, 20);

  // Dropped, every holder is off until a clip switches it on again; shown, it moves again.
  f.motion->Drop();
  EXPECT_FALSE(position->gameObject().activeSelf());
  EXPECT_FALSE(x->gameObject().activeSelf());
  // Only position is switched on again. With positionX off, x comes from position at progress 0,
  // which is 0, and not the 2 that positionX would give.
  position->gameObject().SetActive(true);
  f.motion->Show();
  EXPECT_FLOAT_EQ(f.target->transform().position().y, 0);
  EXPECT_FLOAT_EQ(f.target->transform().position().x, 0) << "positionX is off: x from position";

  f.motion->Hide();
  EXPECT_FALSE(f.manager->IsRegistered(f.motion));
}

// A pooled view of our own, counting its warm-ups.
class TestPooled : public PoolableAnimation {
 public:
  std::string ClassName() const override { return "TestPooled"; }
  void OnWarmUpShown() override { ++warmUps; }
  int warmUps = 0;
};

// A factory over three registered templates and a config that lists two of them. The factory is
// declared last, so it is destroyed before the config and objects it works with.
struct PoolFixture : ComponentsFixture {
  static constexpr const char* kType = "TestPoolHUD";
  std::shared_ptr<Platform::SceneObject> host = Object("Host");
  std::shared_ptr<Platform::SceneObject> container = Object("Pool");
  std::shared_ptr<Platform::SceneObject> overlay = Object("Overlay");
  std::shared_ptr<PoolableObjectsConfig> config = std::make_shared<PoolableObjectsConfig>();
  std::unique_ptr<PoolableAnimationsFactory> factory;
  PoolFixture() {
    // The registry is shared beyond this fixture, so the destructor unregisters the same three
    // names; otherwise they would still be there for later tests.
    for (const char* name : {"Popup", "Flight", "Unlisted"})
      RM::ObjectTemplates::Register(kType, name, [](const RM::ObjectTemplate& t, Platform::SceneObject* parent) {
        auto root = Platform::SceneObject::Create(t.name, parent);
        root->AddComponent<TestPooled>();
        return root;
      });
    // The sizes cover three cases: a plain number, a zero that still yields a pool of one, and
    // Unlisted, which has no entry at all.
    config->PoolRange.Set("Popup", 3);
    config->PoolRange.Set("Flight", 0);
    // The last argument supplies the config, so the object built here is used in place of one
    // loaded by path.
    factory = std::make_unique<PoolableAnimationsFactory>("Config/Test", kType, [this] { return config; });
    factory->SetPoolContainer(container.get());
  }
  ~PoolFixture() {
    for (const char* name : {"Popup", "Flight", "Unlisted"}) RM::ObjectTemplates::Unregister(kType, name);
  }
};

TEST(PoolableAnimations, OnlyConfiguredTemplatesAreAddedAndEachPoolIsSizedByTheConfigWithOneAtLeast) {
  PoolFixture f;
  for (const char* name : {"Popup", "Flight", "Unlisted"}) f.factory->AddBuiltTemplate(name);
  EXPECT_EQ(f.factory->Names(), (std::vector<std::string>{"Popup", "Flight"}));
  EXPECT_EQ(f.factory->GetPoolSize("Popup"), 3);
  EXPECT_EQ(f.factory->GetPoolSize("Flight"), 1) << "mapped to 0";
  EXPECT_EQ(f.factory->GetPoolSize("Absent"), 1);
  // An unlisted name yields the dummy view.
  PoolableAnimation* dummy = f.factory->CreateAnimation("Unlisted", f.overlay.get());
  ASSERT_NE(dummy, nullptr);
  EXPECT_EQ(dummy->gameObject().name(), "DummyView");

  // Warmed up at the screen's start: shown once, then back in their pools a frame later, hidden.
  f.factory->InitPool(HostOf(f.host->AddComponent<Host>()));
  f.Frame(2);
  EXPECT_EQ(f.factory->poolMap["Popup"]->Count(), 3u);
  EXPECT_EQ(f.factory->poolMap["Flight"]->Count(), 1u);
  // The argument true includes inactive objects. Pooled views are switched off, so without it the
  // loop would find none and check nothing.
  for (auto* v : f.container->GetComponentsInChildren<TestPooled>(true)) {
    EXPECT_EQ(v->warmUps, 1);
    EXPECT_FALSE(v->gameObject().activeSelf());
  }
}

// InitPool is not called here, so the views are made on request. The pool's count stays at 0 while
// both are out, although the configured size is 3.
TEST(PoolableAnimations, AViewIsHandedOutActiveUnderItsParentAndReusedOnceDestroyedNeverTwiceAtOnce) {
  PoolFixture f;
  f.factory->AddBuiltTemplate("Popup");
  PoolableAnimation* first = f.factory->CreateAnimation("Popup", f.overlay.get());
  PoolableAnimation* second = f.factory->CreateAnimation("Popup", f.overlay.get());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second) << "a view in use is not handed out again";
  EXPECT_TRUE(first->gameObject().activeSelf());
  EXPECT_EQ(first->gameObject().parent(), f.overlay.get());
  EXPECT_EQ(f.factory->poolMap["Popup"]->Count(), 0u);

  // Destroy on a pooled view does not end the object: it is switched off, moved under the pool
  // container and counted as free, so the pointer stays usable below.
  first->Destroy();
  EXPECT_FALSE(first->gameObject().activeSelf());
  EXPECT_EQ(first->gameObject().parent(), f.container.get());
  first->RemoveToPool();  // already pooled: not twice
  EXPECT_EQ(f.factory->poolMap["Popup"]->Count(), 1u);
  // The pool holds exactly one view now, so the next request must return it. Had it been stored
  // twice, two later requests could have received the same view.
  PoolableAnimation* again = f.factory->CreateAnimation("Popup", f.overlay.get());
  EXPECT_EQ(again, first) << "the pooled instance comes back";
  EXPECT_TRUE(again->gameObject().activeSelf());
}

struct ClipFixture : ComponentsFixture {
  std::shared_ptr<Platform::SceneObject> host = Object("Host");
  // Uses host in its initialiser, so host has to be declared before it.
  RoutineHostHandle hostHandle = HostOf(host->AddComponent<Host>());
  // Builds a player on a child of the host. The clips wrap as Once, so each has an end at its
  // given length.
  Platform::ClipPlayer* Player(const std::string& name, std::vector<std::pair<std::string, float>> clips) {
    auto* p = Object(name, host.get())->AddComponent<Platform::ClipPlayer>();
    for (const auto& [clip, length] : clips) p->AddClip(Platform::ClipAsset::Create(clip, length, Platform::ClipWrap::Once));
    return p;
  }
  // Frames of 1/60 s until `done`, in seconds.
  float SecondsUntil(const bool& done) {
    // The flag is taken by reference so that a change made by a callback during Frame is seen
    // here. The cap of 600 frames ends the wait after 10 seconds if no callback comes, and a flag
    // already set gives 0.
    int frames = 0;
    while (!done && frames < 600) {
      Frame();
      ++frames;
    }
    return float(frames) / 60;
  }
};

// Each block builds its own fixture, so clips and routines of one case do not run on into the
// next. The tolerance of 0.1 s is six frames, far less than the half second between the sum, 1.5,
// and the longest clip, 1.0.
TEST(AnimationUtils, ClipsInSequenceCallBackAfterTheirSumAndInParallelAfterTheLongest) {
  {
    ClipFixture f;
    Platform::ClipPlayer* p = f.Player("A", {{"Short", 0.5f}, {"Long", 1.0f}});
    bool done = false;
    AnimationUtils::PlayAnimationWithCallback(f.hostHandle, p, std::vector<std::string>{"Short", "Long"}, [&] { done = true; });
    EXPECT_NEAR(f.SecondsUntil(done), 1.5f, 0.1f);
  }
  {
    ClipFixture f;
    Platform::ClipPlayer* a = f.Player("A", {{"Short", 0.5f}});
    Platform::ClipPlayer* b = f.Player("B", {{"Long", 1.0f}});
    bool done = false;
    AnimationUtils::PlayParallelAnimationWithCallback(
        f.hostHandle, {{Platform::SceneObject::HandleOf(a), "Short"}, {Platform::SceneObject::HandleOf(b), "Long"}},
        [&] { done = true; });
    EXPECT_NEAR(f.SecondsUntil(done), 1.0f, 0.1f);
  }
  {
    ClipFixture f;
    Platform::ClipPlayer* p = f.Player("A", {});
    bool done = false;
    AnimationUtils::PlayAnimationWithCallback(f.hostHandle, p, std::vector<std::string>{}, [&] { done = true; });
    // No frame has run at this point, so the routine must take its first step inside the call that
    // starts it.
    EXPECT_TRUE(done) << "no clips: the callback comes when the routine first runs";
  }
}

TEST(LMAnimationUtil, TheLastFrameIsShownAtOnceAndHeld) {
  ClipFixture f;
  LMAnimationUtil util;
  util.animation = Platform::SceneObject::HandleOf(f.Player("A", {{"FadeIn", 0.8f}}));
  util.ShowInstantAnimEnd("FadeIn");
  // Ten frames would carry a playing clip onwards; a speed of 0 with the time still at the clip's
  // full 0.8 shows that the pose is held.
  f.Frame(10);
  const Platform::ClipState* state = util.animation->State("FadeIn");
  ASSERT_NE(state, nullptr);
  EXPECT_FLOAT_EQ(state->speed(), 0);
  EXPECT_FLOAT_EQ(state->time(), 0.8f);
}

}  // namespace
}  // namespace Tillbrook::Game
