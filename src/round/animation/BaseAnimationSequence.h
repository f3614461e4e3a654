#pragma once
// Plays its children one after another: each child starts when the one before it completes, and
// the sequence completes with its last child (at once when it has none).
#include <deque>
#include <memory>
#include <vector>

#include "ui/views/BaseAnimation.h"

namespace Tillbrook::Game {

class BaseAnimationSequence : public BaseAnimation {
 public:
  explicit BaseAnimationSequence(std::vector<AnimationPtr> animations);

  std::string_view ClassName() const override { return "BaseAnimationSequence"; }

  void OnInitialStart() override;
  // A sequence that has started no child completes at once. One that has (never asked for by
  // the queues, which always undo a fresh animation) takes its last started child back into the
  // queue and moves on when that child completes.
  void Undo() override;

  size_t QueuedCount() const { return queue_.size(); }
  size_t StartedCount() const { return undoStack_.size(); }

 protected:
  void DoDestroy() override;

 private:
  void StartNextAnimation(BaseAnimation* previous);
  void UndoPreviousAnimation(BaseAnimation* previous);

  std::deque<AnimationPtr> queue_;
  std::vector<AnimationPtr> undoStack_;
};

}  // namespace Tillbrook::Game
