#pragma once
// The components the scene collector reads: what draws, what groups drawing, what fades or clips a
// subtree, what gives an object a rectangle and what can be picked. One cast per component finds
// them; roles() says which of the hooks below a class answers.
#include <cstdint>
#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SortingLayers.h"

namespace Platform {

class DrawContext;

// How a sorting group places its subtree. A screen overlay group (a screen-space canvas) is drawn
// over everything the cameras draw; inside a hierarchy-ordered group (any canvas) children draw in
// tree order, not by their own sorting.
struct SortingGroupInfo {
  int layer = 0;
  int order = 0;
  bool screenOverlay = false;
  bool hierarchyOrder = false;
};

class RenderComponent : public Component {
 public:
  enum Role : uint32_t {
    kDrawable = 1u << 0,
    kSortingGroup = 1u << 1,
    kAlphaGroup = 1u << 2,
    kRectSource = 1u << 3,
    kClipArea = 1u << 4,
    kCollider = 1u << 5,
  };
  virtual uint32_t roles() const = 0;

  // Moves whenever something this component draws, groups, clips or picks with changes; every
  // setter that changes such a property calls MarkChanged. The scene collector keeps what a
  // component drew while its version, its object's place and its group state stay the same.
  // Versions are unique across components, so a new component never passes for an old one.
  uint64_t drawVersion() const { return drawVersion_; }
  void MarkChanged() {
    drawVersion_ = ++versions_;
    SceneChanges::Mark();
  }

 protected:
  // Sets a drawing property; a change only when the value differs (layout and views set the
  // same values every frame).
  template <class T, class U>
  void SetAndMark(T& field, U&& value) {
    if (field == value) return;
    field = std::forward<U>(value);
    MarkChanged();
  }

 public:
  // kDrawable: emits the object's shapes; its own sorting.
  virtual void Draw(DrawContext& ctx) const {}
  virtual int sortingLayerValue() const { return 0; }
  virtual int sortingOrder() const { return 0; }
  // Drawn inside a canvas, this takes pointer hits (UI raycasts).
  virtual bool raycastTarget() const { return false; }
  // Drawn only outside the innermost clip area it lies in (an inverted mask), within the clip
  // around that one.
  virtual bool drawsOutsideClip() const { return false; }

  // Switched off, the component hides its whole subtree from drawing and pointers (a nested canvas
  // culled by a long list).
  virtual bool hidesSubtreeWhenDisabled() const { return false; }

  // kSortingGroup: the subtree draws as one unit with this sorting.
  virtual SortingGroupInfo sortingGroup() const { return {}; }

  // kAlphaGroup: multiplies the alpha of the subtree; can keep pointers out of it.
  virtual float groupAlpha() const { return 1; }
  virtual bool groupBlocksRaycasts() const { return true; }
  virtual bool groupInteractable() const { return true; }
  virtual bool ignoreParentGroups() const { return false; }

  // kRectSource: the object's rectangle in its own local space (UI rectangles).
  virtual Rect localRect() const { return {}; }

  // kClipArea: the subtree is clipped to this rectangle (local space) on screen.
  virtual Rect clipRect() const { return {}; }

  // kCollider: the box that pointers pick, in local space; false when it takes no hits now.
  virtual bool colliderBox(Rect& box) const { return false; }

 private:
  static inline uint64_t versions_ = 0;
  uint64_t drawVersion_ = ++versions_;
};

// A component that draws, with its own sorting layer and order in layer.
class Drawable : public RenderComponent {
 public:
  uint32_t roles() const override { return kDrawable; }
  int sortingLayerValue() const override { return sortingLayer_.value(); }
  int sortingOrder() const override { return sortingOrder_; }
  const std::string& sortingLayerName() const { return sortingLayer_.name(); }
  void SetSortingLayerName(std::string name) {
    if (name == sortingLayer_.name()) return;
    sortingLayer_.Set(std::move(name));
    MarkChanged();
  }
  void SetSortingOrder(int order) { SetAndMark(sortingOrder_, order); }

 private:
  SortingLayerRef sortingLayer_;
  int sortingOrder_ = 0;
};

// Draws the object's subtree as one unit (a card and all its parts), placed by the group's sorting
// layer and order; inside, parts sort by their own layer and order.
class SortingGroup : public RenderComponent {
 public:
  uint32_t roles() const override { return kSortingGroup; }
  SortingGroupInfo sortingGroup() const override { return {sortingLayer_.value(), sortingOrder_, false, false}; }
  std::string ClassName() const override { return "SortingGroup"; }
  const std::string& sortingLayerName() const { return sortingLayer_.name(); }
  void SetSortingLayerName(std::string name) {
    if (name == sortingLayer_.name()) return;
    sortingLayer_.Set(std::move(name));
    MarkChanged();
  }
  int sortingOrder() const override { return sortingOrder_; }
  void SetSortingOrder(int order) { SetAndMark(sortingOrder_, order); }

 private:
  SortingLayerRef sortingLayer_;
  int sortingOrder_ = 0;
};

}  // namespace Platform
