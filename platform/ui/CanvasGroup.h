#pragma once
// Fades a subtree (alpha multiplies down the tree) and can keep pointers out of it.
#include "platform/render/RenderComponent.h"

namespace Platform {

class CanvasGroup : public RenderComponent {
 public:
  std::string ClassName() const override { return "CanvasGroup"; }
  uint32_t roles() const override { return kAlphaGroup; }
  float groupAlpha() const override { return alpha_; }
  bool groupBlocksRaycasts() const override { return blocksRaycasts_; }
  bool groupInteractable() const override { return interactable_; }
  bool ignoreParentGroups() const override { return ignoreParentGroups_; }

  float alpha() const { return alpha_; }
  void SetAlpha(float a) { SetAndMark(alpha_, a < 0 ? 0 : (a > 1 ? 1 : a)); }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool i) { SetAndMark(interactable_, i); }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool b) { SetAndMark(blocksRaycasts_, b); }
  void SetIgnoreParentGroups(bool i) { SetAndMark(ignoreParentGroups_, i); }

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

// Clips the subtree to the object's rectangle on screen (scroll viewports).
class RectMask : public RenderComponent {
 public:
  std::string ClassName() const override { return "RectMask"; }
  uint32_t roles() const override { return kClipArea; }
  Rect clipRect() const override;
};

}  // namespace Platform
