// The skeleton opacity controller holds the skeleton's alpha at its Opacity, frame after frame,
// and clips can animate the number.
#include <gtest/gtest.h>

#include "core/SkeletonOpacityController.h"
#include "platform/anim/ClipAsset.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/SkeletonPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {
namespace {

// The single one-second idle clip has no further content, as these tests look only at colour.
// EXPECT_TRUE does not end the function, so a failed Create is reported and its null result still
// goes back to the caller.
std::shared_ptr<Platform::SkeletonData> Skeleton() {
  std::string error;
  auto data = Platform::SkeletonData::Create("fox", {Platform::SkeletonAnimation{"idle", 1.0f, {}}}, &error);
  EXPECT_TRUE(data) << error;
  return data;
}

TEST(SkeletonOpacity, TheSkeletonKeepsTheOpacityEvenWhenSomethingElseChangesIt) {
  Platform::Engine engine;
  auto o = Platform::SceneObject::Create("fox");
  auto* skeleton = o->AddComponent<Platform::SkeletonPlayer>();
  skeleton->SetSkeletonData(Skeleton());
  auto* controller = o->AddComponent<SkeletonOpacityController>();
  EXPECT_EQ(controller->SkeletonAnimation.get(), skeleton) << "it takes the skeleton of its own object";
  controller->Opacity = 0.5f;
  engine.Step(1.0f / 60);
  EXPECT_EQ(skeleton->color().a, 0.5f);
  // Writing full alpha behind the controller's back shows that it writes Opacity again in the next
  // frame, even though Opacity itself has not changed.
  skeleton->SetColor({1, 1, 1, 1});
  engine.Step(1.0f / 60);
  EXPECT_EQ(skeleton->color().a, 0.5f);
}

TEST(SkeletonOpacity, WithoutASkeletonNothingIsTouched) {
  Platform::Engine engine;
  auto o = Platform::SceneObject::Create("fox");
  auto* skeleton = o->AddComponent<Platform::SkeletonPlayer>();  // no skeleton data yet
  auto* controller = o->AddComponent<SkeletonOpacityController>();
  controller->Opacity = 0.2f;
  engine.Step(1.0f / 60);
  // Alpha stays at its starting 1.0 and does not become 0.2, so the controller waits for skeleton
  // data and not just for the component.
  EXPECT_EQ(skeleton->color().a, 1.0f);
}

TEST(SkeletonOpacity, AClipAnimatesTheOpacity) {
  SkeletonOpacityController::RegisterClipProperty();
  std::string error;
  auto clip = Platform::ClipAsset::FromJson(R"({"name": "Fade", "length": 1, "curves": [
      {"component": "SkeletonOpacityController", "property": "Opacity", "keys": [[0, 1], [1, 0]]}]})",
                                            &error);
  ASSERT_TRUE(clip) << error;
  Platform::Engine engine;
  auto o = Platform::SceneObject::Create("fox");
  auto* skeleton = o->AddComponent<Platform::SkeletonPlayer>();
  skeleton->SetSkeletonData(Skeleton());
  auto* controller = o->AddComponent<SkeletonOpacityController>();
  auto* player = o->AddComponent<Platform::ClipPlayer>();
  player->AddClip(clip);
  player->Play("Fade");
  // Half of the one-second curve from 1 to 0 gives 0.5. Only Opacity is checked here, because the
  // skeleton's colour follows one frame later.
  engine.Step(0.5f);
  EXPECT_NEAR(controller->Opacity, 0.5f, 1e-4f);
  engine.Step(0.1f);  // the controller applies it in the next frame's update
  // The clip has moved on to 0.6 s by the end of this step, yet the skeleton shows 0.5, the value
  // left by the frame before.
  EXPECT_NEAR(skeleton->color().a, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace Tillbrook::Game
