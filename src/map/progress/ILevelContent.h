#pragma once
// What the map's level progress asks of the level content lookup: the level file of a number.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "resources/DataServices.h"

namespace Tillbrook::Game {

class LevelsFactory;

class ILevelContent : public ILevelContentService {
 public:
  virtual ~ILevelContent() = default;
  // The file of a regular level number, or none when no regular content covers it.
  virtual std::optional<std::string> GetRegularLevel(int32_t index) const = 0;
  // lastPlayedLevel + 1 when the regular content covers that number, otherwise minValue.
  virtual int32_t GetLevelId(int32_t lastPlayedLevel, int32_t minValue) const = 0;
  // The file of a tutorial-content level (the very first level of a new player).
  virtual std::optional<std::string> GetTutorialLevel(int32_t level) const = 0;
};

// The level content as the packaged level files give it until level packs are delivered: regular
// level n is the level text "level_n", and the regular content covers 1 up to the last n whose text
// is loaded with no gap before it. The tutorial level 1 is the regular level 1. When the caller's
// repeat point lies beyond these files, play repeats from level 2 (level 1 when it is the only one),
// so that a small set of files is played round and round instead of running out.
class LevelFilesContent : public ILevelContent {
 public:
  static constexpr const char* kPrefix = "level_";

  explicit LevelFilesContent(std::shared_ptr<const LevelsFactory> levels) : levels_(std::move(levels)) {}

  std::optional<std::string> GetRegularLevel(int32_t index) const override;
  int32_t GetLevelId(int32_t lastPlayedLevel, int32_t minValue) const override;
  std::optional<std::string> GetTutorialLevel(int32_t level) const override;
  // The files are counted again at the next question.
  void Init() override { countedTexts_ = static_cast<size_t>(-1); }
  // The last regular level number covered (0 when level 1 is missing).
  int32_t LastRegularLevel() const;

 private:
  std::shared_ptr<const LevelsFactory> levels_;
  // The last level found, for the number of texts the factory held then.
  mutable size_t countedTexts_ = static_cast<size_t>(-1);
  mutable int32_t lastRegularLevel_ = 0;
};

}  // namespace Tillbrook::Game
