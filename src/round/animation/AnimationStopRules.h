#pragma once
// Which playing card animations a new card animation cuts short: by the type of the new action
// and the type of the playing one, with a separate rule for undo. Each action kind declares the
// animations it cuts short in its descriptor (core/ActionKind.h); these rules read them.
#include <string>

namespace Tillbrook::Game {

class AnimationStopRules {
 public:
  AnimationStopRules() = default;

  bool MustStopAnimation(bool isUndo, const std::string& firstAction, const std::string& secondAction) const;
  bool MustStopUndoAnimation(const std::string& firstAction, const std::string& secondAction) const;
  // After it, a new animation that is not an undo cuts nothing short any more.
  void Destroy();

 private:
  bool destroyed_ = false;
};

}  // namespace Tillbrook::Game
