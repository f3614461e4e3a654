#pragma once
// Reading a level file into a LevelModel, and writing one back (for the level tools).
//
// Reading rules: the text is one JSON object; unknown keys are ignored; an absent key keeps the
// record's default; a present list or object replaces the default one; enumerations are
// integers. Invalid JSON, a value of the wrong type, or a mechanic of an unknown kind fails the
// read with an error naming the level and the place ("level 'x': cards[3].cardValue.suit: ...").
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

#include "game/table/LevelModel.h"

namespace Tillbrook::Game {

struct LevelReadResult {
  LevelModelPtr level;  // none when the read failed
  std::string error;    // empty on success
  bool ok() const { return level != nullptr; }
};

class LevelReader {
 public:
  // `levelName` names the level in errors (its file name).
  static LevelReadResult Read(std::string_view text, std::string_view levelName);
  static LevelReadResult ReadDocument(const nlohmann::json& document, std::string_view levelName);
};

class LevelWriter {
 public:
  // `compact` leaves out every member that holds its default (the reader restores it).
  static nlohmann::ordered_json ToJson(const LevelModel& level, bool compact = true);
  static std::string ToText(const LevelModel& level, bool compact = true, int indent = 1);
  // One card record as the level file writes it.
  static nlohmann::ordered_json CardToJson(const CardModel& card, bool compact = true);
};

}  // namespace Tillbrook::Game
