#pragma once
// Scrolling lists. ScrollContentBehavior sizes a list's content to the sum of its visible items
// (lists built at run time scroll exactly over their items), sizes again when the safe area or the
// orientation changes, and in landscape on a notched screen pads the first and last items clear of
// the notch. SlotsScroll is a scroll view for long lists of heavy items, each with its own canvas:
// every item canvas wholly off screen is switched off, so that only visible items are drawn.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/BaseComponent.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollRect.h"

namespace Platform {
class RectTransform;
class LayoutGroup;
class Canvas;
class Camera;
}  // namespace Platform

namespace Tillbrook::Game {

class ScrollContentBehavior : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::RectTransform> content;
  std::vector<Platform::Handle<Platform::RectTransform>> Children;
  bool Vertical = false, Horizontal = false, SupportMinSizeAsParent = false;
  float step = 0;
  float offset = 0;
  Platform::Handle<Platform::RectTransform> parentRectTransform_;

  // The content's size for the present children (the sizing routine's arithmetic).
  Platform::Vector2 ComputeSize() const;
  Platform::Routine UpdateSize();
  void Destroy() { routine_.Stop(); }
  std::string ClassName() const override { return "ScrollContentBehavior"; }

 protected:
  void Update() override;

 private:
  Platform::LayoutGroup* Layout();
  Platform::RoutineHandle routine_;
  Platform::Handle<Platform::LayoutGroup> layout_;
  Platform::ScreenOrientation lastOrientation_ = Platform::ScreenOrientation::Unknown;
  Platform::Rect lastSafeArea_{};
};

class SlotsScroll : public Platform::ScrollRect {
 public:
  std::vector<Platform::Handle<Platform::Canvas>> childs_;
  // The camera that shows the list; none for an overlay canvas (world points are screen pixels).
  void Init(Platform::Camera* camera);
  void OnValueChanged(Platform::Vector2 position);
  // How many of the rectangle's four world corners the camera puts on screen (0 without a camera).
  static int CountCornersVisibleFrom(const Platform::RectTransform& rect, const Platform::Camera* camera);
  static bool IsVisibleFrom(const Platform::RectTransform& rect, const Platform::Camera* camera) {
    return CountCornersVisibleFrom(rect, camera) > 0;
  }
  // Collects the item canvases again (after the owner filled or refilled the content).
  void CollectChildren();
  std::string ClassName() const override { return "SlotsScroll"; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // What the culling keeps of each item between frames: its rectangle and the rectangle's corners
  // in its parent's space, which change only when the item itself moves or is resized (scrolling
  // moves the content, not the items).
  struct Slot {
    Platform::Handle<Platform::Canvas> canvas;
    // The canvas itself, read while it lives (scenes are single-threaded: no lock a frame per item).
    std::weak_ptr<Platform::Component> life;
    Platform::Canvas* raw = nullptr;
    const Platform::RectTransform* rect = nullptr;  // the rectangle the corners are of
    uint32_t transformVersion = 0;
    uint64_t rectVersion = 0;
    bool known = false;
    Platform::Vector3 corners[4];
  };
  Slot& SlotFor(size_t index);
  Platform::Handle<Platform::Camera> camera_;
  std::vector<Slot> slots_;
  bool inited_ = false;
  Platform::Vector2 lastCorrectPosition_;
  Platform::Subscription changed_;
};

}  // namespace Tillbrook::Game
