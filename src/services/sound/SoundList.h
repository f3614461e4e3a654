#pragma once
// A list of sound files to pick from by position: a position past either end gives the nearest
// end, so a caller counting up holds at the last sound.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace Tillbrook::Game {

class SoundList {
 public:
  int Count() const { return static_cast<int>(clips_.size()); }
  void Add(std::string clip) { clips_.push_back(std::move(clip)); }
  // Nothing for an empty list.
  std::optional<std::string> Get(int i) const {
    if (clips_.empty()) return std::nullopt;
    return clips_[static_cast<size_t>(std::clamp(i, 0, Count() - 1))];
  }

 private:
  std::vector<std::string> clips_;
};

}  // namespace Tillbrook::Game
