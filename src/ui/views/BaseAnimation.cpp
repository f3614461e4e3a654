/*
 * Carries an animation from start through completion to teardown, and counts the children it waits
 * for. Completion raises an event whose handlers may call Destroy, so teardown is put off until
 * the raise has returned. Children report through the same event, and the last one raises the
 * parent's own children event.
 */
#include "ui/views/BaseAnimation.h"

#include <algorithm>

namespace Tillbrook::Game {

void BaseAnimation::Start() {
  if (destroyed_) return;
  OnInitialStart();
}

void BaseAnimation::OnCompleted() {
  if (completed || destroyed_ || destroyPending_) return;
  BeforeCompleted();
  // Set before the raise, so a handler that calls OnCompleted again is ignored.
  completed = true;
  // Keep the object alive while its handlers run: a queue drops its reference from inside them.
  const std::shared_ptr<BaseAnimation> keepAlive = weak_from_this().lock();
  ++raising_;
  OnCompletedCallback.Invoke(this);
  --raising_;
  // A Destroy made by a handler left just a flag; the teardown runs here because it clears the
  // event that was being raised.
  if (raising_ == 0 && destroyPending_) {
    destroyPending_ = false;
    DoDestroy();
    destroyed_ = true;
  }
}

// Call this before the child can complete: a completed child does not raise again, and the count
// would not drop. The child is held weakly, so its owner must keep it alive.
void BaseAnimation::WaitComplete(const std::shared_ptr<BaseAnimation>& child) {
  if (!child) return;
  ++countPlayingChild;
  awaited_.push_back(child);
  child->OnCompletedCallback.Add(this, &BaseAnimation::ChildrenAnimationCompleted);
}

void BaseAnimation::ChildCompleted() {
  const int32_t before = countPlayingChild;
  if (countPlayingChild > 0) --countPlayingChild;
  // Raises on the step from 1 to 0 alone; a surplus report at 0 neither raises nor takes the count
  // below zero.
  if (before == 1) OnChildrenAnimationCompleted.Invoke();
}

void BaseAnimation::ChildrenAnimationCompleted(BaseAnimation* child) {
  if (child) {
    child->OnCompletedCallback.Remove(this, &BaseAnimation::ChildrenAnimationCompleted);
    awaited_.erase(std::remove_if(awaited_.begin(), awaited_.end(),
                                  [child](const std::weak_ptr<BaseAnimation>& w) {
                                    auto p = w.lock();
                                    return !p || p.get() == child;
                                  }),
                   awaited_.end());
  }
  ChildCompleted();
}

void BaseAnimation::Destroy() {
  if (destroyed_ || destroyPending_) return;
  if (raising_ > 0) {
    destroyPending_ = true;
    return;
  }
  // Keep the object alive while it tears down (a subclass may drop its last owner).
  const std::shared_ptr<BaseAnimation> keepAlive = weak_from_this().lock();
  DoDestroy();
  destroyed_ = true;
}

void BaseAnimation::DoDestroy() {
  Stop();
  // Children hold a plain pointer to this object, so one that outlives it must not keep the
  // subscription.
  for (const auto& weak : awaited_)
    if (auto child = weak.lock()) child->OnCompletedCallback.Remove(this, &BaseAnimation::ChildrenAnimationCompleted);
  awaited_.clear();
  OnCompletedCallback.Clear();
  OnChildrenAnimationCompleted.Clear();
}

}  // namespace Tillbrook::Game
