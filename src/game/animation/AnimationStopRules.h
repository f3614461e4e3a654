#pragma once
// Which playing card animations a new card animation cuts short: by the type of the new action
// and the type of the playing one, with a separate table for undo.
#include <string>
#include <unordered_map>
#include <vector>

namespace Tillbrook::Game {

class AnimationStopRules {
 public:
  AnimationStopRules();

  bool MustStopAnimation(bool isUndo, const std::string& firstAction, const std::string& secondAction) const;
  bool MustStopUndoAnimation(const std::string& firstAction, const std::string& secondAction) const;
  void Destroy();

 private:
  static bool Lookup(const std::unordered_map<std::string, std::vector<std::string>>& map, const std::string& first,
                     const std::string& second);
  std::unordered_map<std::string, std::vector<std::string>> _types;
  std::unordered_map<std::string, std::vector<std::string>> _undoTypes;
};

}  // namespace Tillbrook::Game
