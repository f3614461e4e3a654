#pragma once
// The level texts by file name, as the resource layer feeds them (asset type "LevelAsset").
// An unknown name is answered with "not found"; no other level is ever played in its place.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/table/LevelLoader.h"

namespace Tillbrook::Game {

class LevelsFactory {
 public:
  static constexpr const char* AssetType = "LevelAsset";
  static constexpr bool DontDestroyPackage = true;

  // Gives a level's text when it is first asked for; nothing when it cannot be read. Called at
  // most once.
  using TextSource = std::function<std::optional<std::string>()>;

  // Stores the text under the key; a later text of the same key replaces the earlier one and
  // the key keeps its first place in the order of entries.
  void AddAsset(const std::string& key, std::string text);
  // The same with a text read when the level is first asked for: a start reads only the levels it
  // plays, not every level of every bundle.
  void AddAssetSource(const std::string& key, TextSource source);
  void AddLevels(const std::map<std::string, std::string>& levels);
  void AddLevels(const std::vector<std::pair<std::string, std::string>>& levels);

  bool HasLevel(std::string_view name) const;
  // The text of the level, or nullptr when the name is empty or unknown (or its text cannot be
  // read, which is logged).
  const std::string* GetLevel(std::string_view name) const;
  // The level read and validated; "level 'x' not found" for an unknown name.
  LevelLoadResult LoadLevel(std::string_view name) const;

  size_t Count() const { return order_.size(); }
  // The keys in the order they were first added.
  const std::vector<std::string>& Names() const { return order_; }
  void Clear();

 private:
  struct Entry {
    std::optional<std::string> text;
    TextSource source;  // until the text is read
  };
  // A text read on first use changes its entry inside a const look-up; bots ask from workers.
  mutable std::unordered_map<std::string, Entry> texts_;
  std::vector<std::string> order_;
  mutable std::mutex readMutex_;
};

}  // namespace Tillbrook::Game
