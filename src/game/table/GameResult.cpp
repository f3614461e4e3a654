/*
 * Converts GameResult to and from JSON, with one Visit naming the fields for both directions. Both
 * writers go through the codec's ordered output, and the ordered reader copies its input into a
 * plain nlohmann::json and hands it to the other.
 */
#include "game/table/GameResult.h"

#include "game/mechanics/RecordJson.h"

namespace Tillbrook::Game {

namespace RecordJson {
template <>
struct Record<GameResult> {
  static constexpr bool kIsRecord = true;
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("result", r.result);
    v("globalLevelId", r.globalLevelId);
    v("prestigeLevelType", r.prestigeLevelType);
    v("gameType", r.gameType);
    v("replay", r.replay);
    v("pvpGameResultReasonTypes", r.pvpGameResultReasonTypes);
  }
};
}  // namespace RecordJson

void to_json(nlohmann::ordered_json& j, const GameResult& r) { j = RecordJson::Codec<GameResult>::Write(r, false); }

// The default nlohmann::json keeps its keys sorted, so the field order of Visit does not survive
// here.
void to_json(nlohmann::json& j, const GameResult& r) { j = nlohmann::json(RecordJson::Codec<GameResult>::Write(r, false)); }

void from_json(const nlohmann::json& j, GameResult& r) {
  try {
    RecordJson::Document document;
    if (!document.Load(j)) throw std::runtime_error("GameResult: invalid JSON");
    const RecordJson::Path root;
    const RecordJson::Options options;
    GameResult fresh;
    RecordJson::Codec<GameResult>::ReadInto(document.root(), fresh, root, options);
    // Assigned only after the whole read succeeded, so a throw leaves the caller's record as it
    // was.
    r = fresh;
  } catch (const RecordJson::ReadError& e) {
    throw std::runtime_error(std::string("GameResult: ") + e.what());
  }
}

void from_json(const nlohmann::ordered_json& j, GameResult& r) { from_json(nlohmann::json(j), r); }

}  // namespace Tillbrook::Game
