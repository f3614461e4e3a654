/*
 * Places items one after another along the scroll axis and gives holder objects to those near the
 * viewport. Refresh asks the adapter for count and sizes and fills starts_ and sizes_, which the
 * later passes read instead of asking again. UpdateVisible turns the scroll offset into an index
 * range, returns holders outside it to the pools and binds the missing ones. Scrolling goes
 * through the ScrollRect, whose change event leads back to UpdateVisible; LateUpdate also calls it
 * and steps a smooth scroll.
 */
#include "platform/ui/RecyclingList.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace Platform {

void RecyclingList::Awake() {
  scroll_ = SceneObject::HandleOf(GetComponent<ScrollRect>());
  if (auto* s = scroll_.get())
    scrolled_ = s->onValueChanged.Subscribe([this](Vector2) { UpdateVisible(); });
  else
    Log::Error("UI:", "RecyclingList on " + gameObject().name() + " needs a ScrollRect on the same object");
}

// Horizontal layout needs a scroll view with horizontal on and vertical off; with both on or both
// off the list runs vertically.
bool RecyclingList::Vertical() const {
  const ScrollRect* s = scroll_.get();
  return !s || s->vertical || !s->horizontal;
}

void RecyclingList::SetAdapter(std::shared_ptr<Adapter> adapter) {
  adapter_ = std::move(adapter);
  Refresh();
}

// No spacing follows the last item. With padding 10 at both ends, spacing 5 and sizes 40 and 60,
// the starts are 10 and 55 and the length is 55 + 60 + 10 = 125.
float RecyclingList::ContentLength() const {
  if (sizes_.empty()) return paddingStart + paddingEnd;
  return starts_.back() + sizes_.back() + paddingEnd;
}

float RecyclingList::ItemStart(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= starts_.size()) return 0;
  return starts_[static_cast<size_t>(index)];
}

float RecyclingList::ViewLength() const {
  const ScrollRect* s = scroll_.get();
  if (!s) return 0;
  const Rect v = s->ViewBounds();
  return Vertical() ? v.height : v.width;
}

float RecyclingList::ScrollOffset() const {
  const ScrollRect* s = scroll_.get();
  if (!s || !s->content()) return 0;
  const Rect c = s->ContentBounds(), v = s->ViewBounds();
  // Both bounds are in the viewport's local space. Vertically this is how far the content's top
  // lies above the view's top.
  return Vertical() ? c.yMax() - v.yMax() : v.xMin() - c.xMin();
}

void RecyclingList::SetScrollOffset(float offset) {
  ScrollRect* s = scroll_.get();
  RectTransform* content = s ? s->content() : nullptr;
  if (!content) return;
  const float maxOffset = std::max(0.0f, ContentLength() - ViewLength());
  offset = std::clamp(offset, 0.0f, maxOffset);
  const float d = offset - ScrollOffset();
  const Vector2 p = content->anchoredPosition();
  // Content moves up (vertical) or left (horizontal) as the offset grows.
  s->StopMovement();
  s->MoveContent(Vertical() ? Vector2{0, d} : Vector2{-d, 0});
  // If the content moved, the scroll view's event has already run UpdateVisible; without a move
  // there is no event, so the pass is made here.
  if (p == content->anchoredPosition()) UpdateVisible();
}

// Unbind comes before the object is switched off. The caller removes the entry from active_, and a
// holder that was destroyed is not pooled.
void RecyclingList::Release(int index, Holder& h) {
  SceneObject* o = h.object.get();
  if (!o) return;
  if (adapter_) adapter_->Unbind(index, *o);
  o->SetActive(false);
  pools_[h.type].push_back(h.object);
}

void RecyclingList::Refresh() {
  for (auto& [i, h] : active_) Release(i, h);
  active_.clear();
  starts_.clear();
  sizes_.clear();
  const int n = adapter_ ? std::max(0, adapter_->Count()) : 0;
  float at = paddingStart;
  for (int i = 0; i < n; ++i) {
    float size = adapter_->SizeOf(i);
    if (!(size >= 0)) size = 0;  // a bad size (negative, NaN) takes no room
    starts_.push_back(at);
    sizes_.push_back(size);
    at += size + spacing;
  }
  ScrollRect* s = scroll_.get();
  if (RectTransform* content = s ? s->content() : nullptr) {
    // The content is anchored and pivoted at its start edge, so a new length grows it away from
    // the start and the items' offsets keep their meaning. Across the axis it stretches to its
    // parent.
    if (Vertical()) {
      content->SetAnchors({0, 1}, {1, 1});
      content->SetPivot({0.5f, 1});
      content->SetSizeDelta({0, ContentLength()});
    } else {
      content->SetAnchors({0, 0}, {0, 1});
      content->SetPivot({0, 0.5f});
      content->SetSizeDelta({ContentLength(), 0});
    }
  }
  // Passing the present offset through the setter fits it to the new length: at offset 500, with
  // the content now 300 long and a view of 200, it drops to 100.
  SetScrollOffset(ScrollOffset());
  UpdateVisible();
}

void RecyclingList::UpdateVisible() {
  ScrollRect* s = scroll_.get();
  RectTransform* content = s ? s->content() : nullptr;
  // The adapter calls and itemBound below may scroll the list. A nested pass would change active_
  // and the pools in the middle of this one, so it returns at once and a later LateUpdate catches
  // up.
  if (!content || !adapter_ || updating_) return;
  updating_ = true;
  const float from = ScrollOffset() - extent;
  const float to = ScrollOffset() + ViewLength() + extent;
  // First and last items that meet [from, to].
  const auto first = std::upper_bound(starts_.begin(), starts_.end(), from) - starts_.begin() - 1;
  // The search needs starts_ in ascending order, so a size plus spacing must not be negative. With
  // starts 0, 50, 100, sizes of 40 and from at 45, it finds item 0, which ends at 40, so the loop
  // moves lo on to 1.
  int lo = static_cast<int>(std::max<std::ptrdiff_t>(0, first));
  while (lo < static_cast<int>(starts_.size()) && starts_[static_cast<size_t>(lo)] + sizes_[static_cast<size_t>(lo)] < from) ++lo;
  // Starting one below lo leaves an empty range when no item meets the window.
  int hi = lo - 1;
  while (hi + 1 < static_cast<int>(starts_.size()) && starts_[static_cast<size_t>(hi + 1)] <= to) ++hi;

  // Releasing comes before binding so that holders leaving the window can be reused in the same
  // pass. Entries whose object is gone are dropped too and get a new holder below.
  for (auto it = active_.begin(); it != active_.end();) {
    if (it->first < lo || it->first > hi || !it->second.object) {
      Release(it->first, it->second);
      it = active_.erase(it);
    } else {
      ++it;
    }
  }
  for (int i = lo; i <= hi; ++i) {
    if (active_.count(i)) continue;
    const std::string type = adapter_->TypeOf(i);
    Handle<SceneObject> holder;
    auto& pool = pools_[type];
    // Pooled objects may have been destroyed meanwhile, so dead handles are discarded until a live
    // one turns up.
    while (!pool.empty() && !holder) {
      holder = pool.back();
      pool.pop_back();
    }
    if (!holder) {
      auto made = adapter_->CreateHolder(type, content->gameObject());
      // The item stays without a holder and is tried again on the next pass.
      if (!made) continue;
      if (made->parent() != &content->gameObject()) made->SetParent(&content->gameObject(), false);
      holder = made->handle();
      ++created_;
    }
    SceneObject* o = holder.get();
    auto* rt = o->GetComponent<RectTransform>();
    if (!rt) rt = o->AddComponent<RectTransform>();
    const float size = sizes_[static_cast<size_t>(i)], start = starts_[static_cast<size_t>(i)];
    if (Vertical()) {
      rt->SetAnchors({0, 1}, {1, 1});
      rt->SetPivot({0.5f, 1});
      rt->SetSizeDelta({0, size});
      // Starts grow downwards from the top edge while y grows upwards, hence the minus sign.
      rt->SetAnchoredPosition({0, -start});
    } else {
      rt->SetAnchors({0, 0}, {0, 1});
      rt->SetPivot({0, 0.5f});
      rt->SetSizeDelta({size, 0});
      rt->SetAnchoredPosition({start, 0});
    }
    o->SetActive(true);
    // Recorded before Bind, so HolderOf already finds the object from inside the adapter's call.
    active_[i] = {holder, type};
    adapter_->Bind(i, *o);
    // Bind may destroy the holder; the handle is checked again before the object is passed on.
    if (holder) itemBound.Invoke(i, *o);
  }
  updating_ = false;
}

void RecyclingList::ScrollToIndex(int index, float offset, float pivot, float duration) {
  if (starts_.empty()) return;
  index = std::clamp(index, 0, static_cast<int>(starts_.size()) - 1);
  const float size = sizes_[static_cast<size_t>(index)];
  // For an item at 500 of size 50 in a view of 200, pivot 0 gives 500, pivot 1 gives 500 - 150 =
  // 350 and pivot 0.5 gives 425. An offset of 20 with pivot 0 gives 480.
  float target = starts_[static_cast<size_t>(index)] - offset - pivot * (ViewLength() - size);
  target = std::clamp(target, 0.0f, std::max(0.0f, ContentLength() - ViewLength()));
  if (duration <= 0) {
    animating_ = false;
    SetScrollOffset(target);
    return;
  }
  animating_ = true;
  // Starting from the present offset lets a new call take over from a running scroll without a
  // jump.
  animFrom_ = ScrollOffset();
  animTo_ = target;
  animTime_ = 0;
  animDuration_ = duration;
}

void RecyclingList::LateUpdate() {
  if (animating_) {
    animTime_ += Engine::Current().time().unscaledDeltaTime;
    float t = std::min(1.0f, animTime_ / animDuration_);
    // Fast at first and slowing to the end: at half the time, three quarters of the way is done.
    const float eased = 1 - (1 - t) * (1 - t);
    SetScrollOffset(animFrom_ + (animTo_ - animFrom_) * eased);
    if (t >= 1) animating_ = false;
  }
  UpdateVisible();
}

std::vector<int> RecyclingList::VisibleIndices() const {
  std::vector<int> out;
  for (const auto& [i, h] : active_)
    if (h.object) out.push_back(i);
  return out;
}

SceneObject* RecyclingList::HolderOf(int index) const {
  auto it = active_.find(index);
  return it == active_.end() ? nullptr : it->second.object.get();
}

}  // namespace Platform
