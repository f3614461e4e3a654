#include "ui/views/BaseAnimation.h"

#include <algorithm>

namespace Tillbrook::Game {

void BaseAnimation::Start() {
  if (_destroyed) return;
  OnInitialStart();
}

void BaseAnimation::OnCompleted() {
  if (completed || _destroyed || _destroyPending) return;
  BeforeCompleted();
  completed = true;
  // Keep the object alive while its handlers run: a queue drops its reference from inside them.
  const std::shared_ptr<BaseAnimation> keepAlive = weak_from_this().lock();
  ++_raising;
  OnCompletedCallback.Invoke(this);
  --_raising;
  if (_raising == 0 && _destroyPending) {
    _destroyPending = false;
    DoDestroy();
    _destroyed = true;
  }
}

void BaseAnimation::WaitComplete(const std::shared_ptr<BaseAnimation>& child) {
  if (!child) return;
  ++countPlayingChild;
  _awaited.push_back(child);
  child->OnCompletedCallback.Add(this, &BaseAnimation::ChildrenAnimationCompleted);
}

void BaseAnimation::ChildCompleted() {
  const int32_t before = countPlayingChild;
  if (countPlayingChild > 0) --countPlayingChild;
  if (before == 1) OnChildrenAnimationCompleted.Invoke();
}

void BaseAnimation::ChildrenAnimationCompleted(BaseAnimation* child) {
  if (child) {
    child->OnCompletedCallback.Remove(this, &BaseAnimation::ChildrenAnimationCompleted);
    _awaited.erase(std::remove_if(_awaited.begin(), _awaited.end(),
                                  [child](const std::weak_ptr<BaseAnimation>& w) {
                                    auto p = w.lock();
                                    return !p || p.get() == child;
                                  }),
                   _awaited.end());
  }
  ChildCompleted();
}

void BaseAnimation::Destroy() {
  if (_destroyed || _destroyPending) return;
  if (_raising > 0) {
    _destroyPending = true;
    return;
  }
  // Keep the object alive while it tears down (a subclass may drop its last owner).
  const std::shared_ptr<BaseAnimation> keepAlive = weak_from_this().lock();
  DoDestroy();
  _destroyed = true;
}

void BaseAnimation::DoDestroy() {
  Stop();
  for (const auto& weak : _awaited)
    if (auto child = weak.lock()) child->OnCompletedCallback.Remove(this, &BaseAnimation::ChildrenAnimationCompleted);
  _awaited.clear();
  OnCompletedCallback.Clear();
  OnChildrenAnimationCompleted.Clear();
}

}  // namespace Tillbrook::Game
