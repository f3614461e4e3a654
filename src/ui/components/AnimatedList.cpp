/*
 * Keeps a vector of item widths as the model and lets a recycling list lay out and reuse views
 * from it. Changes to the widths edit the vector first and then refresh the list, which reads them
 * back through the adapter. The timed motions are routines that repeat the immediate operations
 * once a frame. Methods that go through the list's handle do nothing, or return zero or null, once
 * the list is gone.
 */
#include "ui/components/AnimatedList.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/ScrollRect.h"

namespace Tillbrook::Game {

// Bridges the list to the owner's two functions. It refers to the strip's own width vector instead
// of copying it, so edits show at the next refresh, and it must not be asked for sizes after the
// strip is gone.
class AnimatedHorizontalList::Adapter : public Platform::RecyclingList::Adapter {
 public:
  explicit Adapter(const std::vector<float>& widths) : widths_(widths) {}
  int Count() const override { return static_cast<int>(widths_.size()); }
  float SizeOf(int index) const override { return widths_[static_cast<size_t>(index)]; }
  std::shared_ptr<Platform::SceneObject> CreateHolder(const std::string&, Platform::SceneObject& content) override {
    return create ? create(content) : nullptr;
  }
  void Bind(int index, Platform::SceneObject& holder) override {
    if (fill) fill(index, holder);
  }
  CreateView create;
  FillView fill;

 private:
  const std::vector<float>& widths_;
};

AnimatedHorizontalList* AnimatedHorizontalList::Create(Platform::SceneObject* parent, Platform::Vector2 size, float spacing) {
  auto root = Platform::SceneObject::Create("AnimatedHorizontalList", parent);
  auto* rect = root->AddComponent<Platform::RectTransform>();
  rect->SetSizeDelta(size);
  // The viewport takes the drags that start between the items.
  auto* back = root->AddComponent<Platform::Image>();
  back->SetColor({0, 0, 0, 0});
  // Cards half in view are cut at the strip's edges.
  root->AddComponent<Platform::RectMask>();
  auto content = Platform::SceneObject::Create("Content", root.get());
  auto* contentRect = content->AddComponent<Platform::RectTransform>();
  auto* scroll = root->AddComponent<Platform::ScrollRect>();
  scroll->horizontal = true;
  scroll->vertical = false;
  scroll->SetContent(contentRect);
  auto* list = root->AddComponent<Platform::RecyclingList>();
  list->spacing = spacing;
  auto* strip = root->AddComponent<AnimatedHorizontalList>();
  strip->scroll_ = Platform::SceneObject::HandleOf(scroll);
  strip->list_ = Platform::SceneObject::HandleOf(list);
  return strip;
}

Platform::ScrollRect* AnimatedHorizontalList::scroll() const { return scroll_.get(); }
Platform::RecyclingList* AnimatedHorizontalList::list() const { return list_.get(); }

// Both functions are in place before the list receives the adapter, so it never sees a half-filled
// one. Either may be empty: no view is then made, or none is filled.
void AnimatedHorizontalList::Init(CreateView create, FillView fill) {
  adapter_ = std::make_shared<Adapter>(widths_);
  adapter_->create = std::move(create);
  adapter_->fill = std::move(fill);
  if (auto* l = list_.get()) l->SetAdapter(adapter_);
}

void AnimatedHorizontalList::ResetItems(std::vector<float> widths) {
  for (float& w : widths) w = std::max(0.0f, w);
  widths_ = std::move(widths);
  if (auto* l = list_.get()) l->Refresh();
}

void AnimatedHorizontalList::InsertItem(int at, float width) {
  // Clamping makes out-of-range positions valid: with 5 items, -1 inserts at the front and 99
  // appends at 5.
  at = std::clamp(at, 0, ItemCount());
  widths_.insert(widths_.begin() + at, std::max(0.0f, width));
  if (auto* l = list_.get()) l->Refresh();
}

float AnimatedHorizontalList::ItemWidth(int index) const {
  return index >= 0 && index < ItemCount() ? widths_[static_cast<size_t>(index)] : 0.0f;
}

float AnimatedHorizontalList::ItemStart(int index) const {
  const auto* l = list_.get();
  return l ? l->ItemStart(index) : 0.0f;
}

float AnimatedHorizontalList::ScrollOffset() const {
  const auto* l = list_.get();
  return l ? l->ScrollOffset() : 0.0f;
}

// A bad index is ignored and a negative width becomes 0, so the model never holds a negative size.
void AnimatedHorizontalList::RequestChangeItemSize(int index, float width) {
  if (index < 0 || index >= ItemCount()) return;
  widths_[static_cast<size_t>(index)] = std::max(0.0f, width);
  if (auto* l = list_.get()) l->Refresh();
}

void AnimatedHorizontalList::SetScrollOffset(float offset) {
  // Expressed through item 0, which begins the content: an offset of 300 puts its start 300 before
  // the viewport's start.
  if (auto* l = list_.get()) l->ScrollToIndex(0, -offset);
}

void AnimatedHorizontalList::ScrollTo(int index) {
  if (auto* l = list_.get()) l->ScrollToIndex(index);
}

// Binds the shown views directly, without a list refresh, so it suits changed contents but not
// changed widths.
void AnimatedHorizontalList::RefreshViews() {
  auto* l = list_.get();
  if (!l || !adapter_) return;
  for (int i : l->VisibleIndices())
    if (Platform::SceneObject* view = l->HolderOf(i)) adapter_->Bind(i, *view);
}

Platform::SceneObject* AnimatedHorizontalList::GetViewIfVisible(int index) const {
  const auto* l = list_.get();
  return l ? l->HolderOf(index) : nullptr;
}

int AnimatedHorizontalList::CreatedViews() const {
  const auto* l = list_.get();
  return l ? static_cast<int>(l->createdHolderCount()) : 0;
}

int AnimatedHorizontalList::VisibleCount() const {
  const auto* l = list_.get();
  return l ? static_cast<int>(l->VisibleIndices().size()) : 0;
}

void AnimatedHorizontalList::SetDraggable(bool on) {
  // The scroll view stops taking drags; the strip still scrolls by code (its axis stays).
  if (auto* s = scroll_.get()) {
    // Ends any glide left over from the last drag before the scroll view is switched off.
    if (!on) s->StopMovement();
    s->SetEnabled(on);
  }
}

namespace {
// Callers pass the whole duration as the fallback, so without an engine the motion finishes on its
// second step.
float FrameSeconds(float fallback) {
  return Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().unscaledDeltaTime : fallback;
}
}  // namespace

// The first pass applies the from width before any wait, and a duration of zero or less applies
// the final width in that same pass.
Platform::Routine AnimatedHorizontalList::AnimateItemSize(int index, float from, float to, float seconds, bool keepEnd) {
  float t = 0;
  while (true) {
    const float k = seconds > 0 ? std::min(1.0f, t / seconds) : 1.0f;
    // Width and offset are read afresh each frame, before the change, so scrolling done by others
    // in between is kept. If the item grows from 100 to 130 at offset 500, the new offset is 530.
    // Reading the width back also covers clamping, and a bad index yields no shift.
    const float before = ItemWidth(index);
    const float offset = ScrollOffset();
    RequestChangeItemSize(index, from + (to - from) * k);
    // Keeping the end in place: what lies before the item scrolls with its growth.
    if (keepEnd) SetScrollOffset(offset + ItemWidth(index) - before);
    if (k >= 1) co_return;
    co_await Platform::NextFrame{};
    t += FrameSeconds(seconds);
  }
}

Platform::Routine AnimatedHorizontalList::SmoothScrollTo(int index, float seconds) {
  // Leftover movement would otherwise compete with the offsets set below.
  if (auto* s = scroll_.get()) s->StopMovement();
  const float from = ScrollOffset();
  float t = 0;
  while (true) {
    const float k = seconds > 0 ? std::min(1.0f, t / seconds) : 1.0f;
    // Eased in and out; the target is read every frame, as widths may change meanwhile.
    const float eased = k * k * (3 - 2 * k);
    // The start offset stays fixed while the target may move. A quarter of the way in time, the
    // eased share is 0.0625 * 2.5 = 0.156, so a 400 unit distance has covered about 62.
    SetScrollOffset(from + (ItemStart(index) - from) * eased);
    if (k >= 1) co_return;
    co_await Platform::NextFrame{};
    t += FrameSeconds(seconds);
  }
}

}  // namespace Tillbrook::Game
