/*
 * Answers by finding the second action's type in a list declared by the first action's kind, so
 * the relation is one-way: swapping the arguments may change the answer.
 */
#include "round/animation/AnimationStopRules.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/ActionKind.h"

namespace Tillbrook::Game {

namespace {
bool Holds(const std::vector<std::string_view>& types, const std::string& type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}
}  // namespace

bool AnimationStopRules::MustStopAnimation(bool isUndo, const std::string& firstAction, const std::string& secondAction) const {
  // Undo is decided before the destroyed flag is read, so undo rules keep answering after Destroy.
  if (isUndo) return MustStopUndoAnimation(firstAction, secondAction);
  if (destroyed_) return false;
  return Holds(ActionKinds::Of(firstAction).stopsPlaying, secondAction);
}

bool AnimationStopRules::MustStopUndoAnimation(const std::string& firstAction, const std::string& secondAction) const {
  return Holds(ActionKinds::Of(firstAction).stopsPlayingOnUndo, secondAction);
}

void AnimationStopRules::Destroy() { destroyed_ = true; }

}  // namespace Tillbrook::Game
