#pragma once
// A UI canvas. A root canvas in screen-space overlay mode lays its subtree out over the whole screen
// (world coordinates of its children are screen pixels) and draws over everything the cameras draw;
// in screen-space camera mode it sits in front of its camera at planeDistance and sorts with the
// scene by its sorting layer and order; in world space it is placed by its transform. Inside a canvas
// children draw in tree order. A nested canvas with overrideSorting sorts on its own.
//
// Scaling (the canvas scaler): ConstantPixelSize uses scaleFactor; ScaleWithScreenSize scales from
// referenceResolution, matching width (0) or height (1) or between (log blend).
#include "platform/render/RenderComponent.h"

namespace Platform {

class Camera;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public RenderComponent {
 public:
  std::string ClassName() const override { return "Canvas"; }
  uint32_t roles() const override;
  SortingGroupInfo sortingGroup() const override;
  // A nested canvas switched off hides its subtree; a root canvas is never culled this way.
  bool hidesSubtreeWhenDisabled() const override { return !isRootCanvas(); }

  CanvasRenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(CanvasRenderMode m) { SetAndMark(renderMode_, m); }
  Camera* worldCamera() const;
  void SetWorldCamera(Camera* c);
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float d) { SetAndMark(planeDistance_, d); }
  const std::string& sortingLayerName() const { return sortingLayer_.name(); }
  void SetSortingLayerName(std::string n) {
    if (n == sortingLayer_.name()) return;
    sortingLayer_.Set(std::move(n));
    MarkChanged();
  }
  int sortingOrder() const override { return sortingOrder_; }
  void SetSortingOrder(int o) { SetAndMark(sortingOrder_, o); }
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool o) { SetAndMark(overrideSorting_, o); }

  CanvasScaleMode scaleMode() const { return scaleMode_; }
  void SetScaleMode(CanvasScaleMode m) { SetAndMark(scaleMode_, m); }
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 r) { SetAndMark(referenceResolution_, r); }
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float m) { SetAndMark(match_, m < 0 ? 0 : (m > 1 ? 1 : m)); }
  void SetConstantScaleFactor(float k) { SetAndMark(constantScale_, k > 0 ? k : 1); }
  // The scale in effect for the given screen size.
  float ScaleFactorFor(int screenWidth, int screenHeight) const;
  float scaleFactor() const { return lastScale_; }

  bool isRootCanvas() const;
  // Places a root canvas for the screen size (the UI layout pass does this every frame).
  void UpdateRoot(int screenWidth, int screenHeight);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Whether it is a root canvas, as of the scenes' structure counter rootStructure_.
  mutable uint64_t rootStructure_ = 0;
  mutable bool root_ = true;
  CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
  Handle<Camera> camera_;
  float planeDistance_ = 100;
  SortingLayerRef sortingLayer_;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution_{1080, 1920};
  float match_ = 0;
  float constantScale_ = 1;
  float lastScale_ = 1;
};

}  // namespace Platform
