#pragma once
// Reads the elements of a level's "mechanics" list: the integer "MechanicsType" of each element
// picks the model class, and the element's other keys fill that class's fields (matched
// exactly first, then ignoring letter case). A missing or unknown kind fails the read.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>

#include "game/mechanics/BaseMechanicsModel.h"

namespace Tillbrook::Game {

namespace RecordJson {
struct Path;
class Value;
}  // namespace RecordJson

class LevelMechanicsJsonConverter {
 public:
  // Whether a level file may carry the kind.
  static bool CanRead(int32_t mechanicsType);
  // A new, empty model of a kind a level file may carry; none for any other kind.
  static std::shared_ptr<BaseMechanicsModel> CreateModel(int32_t mechanicsType);

  // Reads one element; throws RecordJson::ReadError naming the place of the fault.
  static std::shared_ptr<BaseMechanicsModel> ReadJson(const RecordJson::Value& element, const RecordJson::Path& at);
  static std::shared_ptr<BaseMechanicsModel> ReadJson(const nlohmann::json& element);

  // The element of a model, "MechanicsType" first; `compact` leaves out members at their
  // defaults. Used by the level tools; the round never writes mechanics.
  static nlohmann::ordered_json WriteJson(const BaseMechanicsModel& model, bool compact);
};

}  // namespace Tillbrook::Game
