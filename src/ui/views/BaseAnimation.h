#pragma once
// A code-driven animation: made for one action, started once (or told to undo once), completes
// once through OnCompleted, and is destroyed by its owner.
//
// Lifetime rules the queues rely on:
//  - an animation completes at most once; a second OnCompleted is ignored;
//  - an animation may complete inside Start or Undo, and every caller copes with that;
//  - a Destroy requested while the animation is raising its own completion runs only after that
//    raise has returned, and the object itself stays alive until the raise is over, so a
//    completion handler may drop the last reference to the animation it was called for.
// Animations are always owned through std::shared_ptr (factories make them with make_shared).
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/Event.h"

namespace Tillbrook::Game {

class BaseAnimation : public std::enable_shared_from_this<BaseAnimation> {
 public:
  BaseAnimation() = default;
  virtual ~BaseAnimation() = default;
  BaseAnimation(const BaseAnimation&) = delete;
  BaseAnimation& operator=(const BaseAnimation&) = delete;

  // Raised once, with the animation itself, when it completes.
  Platform::Event<BaseAnimation*> OnCompletedCallback;
  // Raised when the last awaited child completes.
  Platform::Event<> OnChildrenAnimationCompleted;

  virtual std::string_view ClassName() const { return "BaseAnimation"; }

  // Runs OnInitialStart; not virtual.
  void Start();
  virtual void OnInitialStart() {}
  // Marks the animation as undoing; subclasses play backwards and complete when done.
  virtual void Undo() { isUndo = true; }
  // Halts running effects; nothing in the base.
  virtual void Stop() {}
  // Called by a queue that cuts the animation short before destroying it; nothing in the base.
  virtual void Interrupt() {}

  // Completes the animation: marks it completed, then raises OnCompletedCallback. Ignored when it
  // has completed already or has been destroyed.
  void OnCompleted();

  // Counts the child and listens for its completion.
  void WaitComplete(const std::shared_ptr<BaseAnimation>& child);
  // Counts a child completion that the caller reports itself (tween sequences and other
  // non-animation children): pair each AddAwaitedChild with one ChildCompleted.
  void AddAwaitedChild() { ++countPlayingChild; }
  void ChildCompleted();
  virtual void ChildrenAnimationCompleted(BaseAnimation* child);

  // Stop, then drop every subscriber of both events and stop listening to awaited children.
  // Safe to call more than once; while the animation raises its completion the call is carried
  // out when the raise has returned. Subclasses extend DoDestroy.
  void Destroy();

  bool Completed() const { return completed; }
  bool IsUndo() const { return isUndo; }
  bool IsDestroyed() const { return destroyed_; }
  int32_t CountPlayingChild() const { return countPlayingChild; }

 protected:
  // Runs inside OnCompleted before `completed` is set, so subclasses can stop their effects
  // (the card animation stops its per-frame update here).
  virtual void BeforeCompleted() {}
  // What Destroy does once it may run; subclasses extend it and call the base.
  virtual void DoDestroy();

  bool completed = false;
  bool isUndo = false;
  int32_t countPlayingChild = 0;

 private:
  std::vector<std::weak_ptr<BaseAnimation>> awaited_;
  int32_t raising_ = 0;
  bool destroyPending_ = false;
  bool destroyed_ = false;
};

using AnimationPtr = std::shared_ptr<BaseAnimation>;

}  // namespace Tillbrook::Game
