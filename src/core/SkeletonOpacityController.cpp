/*
 * Copies Opacity into the alpha of the skeleton's colour and leaves red, green and blue alone.
 * Awake looks for a skeleton on its own object if none was set.
 */
#include "core/SkeletonOpacityController.h"

#include "platform/anim/ClipBindings.h"
#include "platform/anim/SkeletonPlayer.h"

namespace Tillbrook::Game {

void SkeletonOpacityController::RegisterClipProperty() {
  Platform::ClipBindings::RegisterFloat<SkeletonOpacityController>("SkeletonOpacityController", "Opacity",
                                                                   [](SkeletonOpacityController& c, float v) { c.Opacity = v; });
}

void SkeletonOpacityController::Awake() {
  if (!SkeletonAnimation) SkeletonAnimation = Platform::SceneObject::HandleOf(GetComponent<Platform::SkeletonPlayer>());
  Apply();
}

void SkeletonOpacityController::Apply() {
  Platform::SkeletonPlayer* skeleton = SkeletonAnimation.get();
  // Without a skeleton or its data nothing is written; the next Update tries again.
  if (!skeleton || !skeleton->skeletonData()) return;
  Platform::Color c = skeleton->color();
  if (c.a == Opacity) return;
  c.a = Opacity;
  skeleton->SetColor(c);
}

}  // namespace Tillbrook::Game
