#pragma once
// A horizontal strip of many items of their own widths over the platform's recycling list: only the
// items in view (and a margin) have views, and a view that scrolls out is filled again for the item
// that scrolls in. What the strip adds: the item widths as the list's model, a width change at once
// or over time (keeping the item's start or its end in place), a scroll to an item at once or
// smoothly, and the view of an item while it is shown. The owner makes and fills the views.
//
//   auto* strip = AnimatedHorizontalList::Create(parent, {960, 380});
//   strip->Init([](SceneObject& content) { return BuildCard(content); },
//               [this](int index, SceneObject& view) { FillCard(index, view); });
//   strip->ResetItems(std::vector<float>(count, 220));
//   co_await strip->SmoothScrollTo(current, 1.0f);
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseComponent.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class RecyclingList;
class ScrollRect;
}  // namespace Platform

namespace Tillbrook::Game {

class AnimatedHorizontalList : public Corvanta::Core::Structure::BaseComponent {
 public:
  using CreateView = std::function<std::shared_ptr<Platform::SceneObject>(Platform::SceneObject& content)>;
  using FillView = std::function<void(int index, Platform::SceneObject& view)>;

  // A strip of the given size under parent: its viewport, scroll view, content and list.
  static AnimatedHorizontalList* Create(Platform::SceneObject* parent, Platform::Vector2 size, float spacing = 0);
  void Init(CreateView create, FillView fill);
  std::string ClassName() const override { return "AnimatedHorizontalList"; }

  // Replaces every item.
  void ResetItems(std::vector<float> widths);
  void InsertItem(int at, float width);
  int ItemCount() const { return static_cast<int>(widths_.size()); }
  float ItemWidth(int index) const;
  float ItemStart(int index) const;
  float ScrollOffset() const;
  // Sets an item's width at once.
  void RequestChangeItemSize(int index, float width);
  // Puts the item's start at the viewport's start, as far as the content allows.
  void ScrollTo(int index);
  // Fills every shown view again (the owner's data changed).
  void RefreshViews();
  // The view of an item while it is shown, or none.
  Platform::SceneObject* GetViewIfVisible(int index) const;
  // Views made so far and items shown now.
  int CreatedViews() const;
  int VisibleCount() const;
  // Dragging by the player (the owner turns it off while it plays its own motion).
  void SetDraggable(bool on);
  Platform::ScrollRect* scroll() const;
  Platform::RecyclingList* list() const;

  // Routines that end when their motion ends (real time).
  Platform::Routine AnimateItemSize(int index, float from, float to, float seconds, bool keepEnd = false);
  Platform::Routine SmoothScrollTo(int index, float seconds);

 private:
  class Adapter;
  void SetScrollOffset(float offset);
  std::vector<float> widths_;
  std::shared_ptr<Adapter> adapter_;
  Platform::Handle<Platform::RecyclingList> list_;
  Platform::Handle<Platform::ScrollRect> scroll_;
};

}  // namespace Tillbrook::Game
