/*
 * Plays child animations one after another, each completion starting the next. Waiting children
 * sit in queue_ and move to undoStack_ as they start. Undo walks that stack from the last started
 * child, and either direction completes the sequence when its list runs out.
 */
#include "round/animation/BaseAnimationSequence.h"

namespace Tillbrook::Game {

BaseAnimationSequence::BaseAnimationSequence(std::vector<AnimationPtr> animations) {
  // Nulls are dropped here because later code dereferences entries unchecked; a list left empty
  // completes as soon as it starts.
  for (auto& a : animations)
    if (a) queue_.push_back(std::move(a));
}

void BaseAnimationSequence::OnInitialStart() { StartNextAnimation(nullptr); }

void BaseAnimationSequence::StartNextAnimation(BaseAnimation* previous) {
  if (previous) previous->OnCompletedCallback.Remove(this, &BaseAnimationSequence::StartNextAnimation);
  if (IsDestroyed()) return;
  if (queue_.empty()) {
    OnCompleted();
    return;
  }
  AnimationPtr next = queue_.front();
  queue_.pop_front();
  undoStack_.push_back(next);
  // Subscribed before the start, so a child that completes inside OnInitialStart is still heard;
  // the sequence then advances in a nested call.
  next->OnCompletedCallback.Add(this, &BaseAnimationSequence::StartNextAnimation);
  next->OnInitialStart();
}

void BaseAnimationSequence::Undo() {
  BaseAnimation::Undo();
  UndoPreviousAnimation(nullptr);
}

void BaseAnimationSequence::UndoPreviousAnimation(BaseAnimation* previous) {
  if (previous) previous->OnCompletedCallback.Remove(this, &BaseAnimationSequence::UndoPreviousAnimation);
  if (IsDestroyed()) return;
  if (undoStack_.empty()) {
    OnCompleted();
    return;
  }
  AnimationPtr last = undoStack_.back();
  undoStack_.pop_back();
  queue_.push_back(last);
  if (last->Completed()) {
    // A child that has already completed reports nothing more: go on with the one before it.
    UndoPreviousAnimation(nullptr);
    return;
  }
  last->OnCompletedCallback.Add(this, &BaseAnimationSequence::UndoPreviousAnimation);
}

void BaseAnimationSequence::DoDestroy() {
  // The lists are emptied before any child is destroyed, so a call back into the sequence finds
  // nothing to start. Handlers come off first, so a child's destruction cannot drive the sequence
  // on.
  auto queue = std::move(queue_);
  auto started = std::move(undoStack_);
  queue_.clear();
  undoStack_.clear();
  for (auto& a : queue) {
    a->OnCompletedCallback.Remove(this, &BaseAnimationSequence::StartNextAnimation);
    a->OnCompletedCallback.Remove(this, &BaseAnimationSequence::UndoPreviousAnimation);
    a->Destroy();
  }
  for (auto& a : started) {
    a->OnCompletedCallback.Remove(this, &BaseAnimationSequence::StartNextAnimation);
    a->OnCompletedCallback.Remove(this, &BaseAnimationSequence::UndoPreviousAnimation);
    a->Destroy();
  }
  BaseAnimation::DoDestroy();
}

}  // namespace Tillbrook::Game
