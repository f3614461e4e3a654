#pragma once
// The round's JSON form of the compact result record (the record itself is the profile's).
#include <nlohmann/json_fwd.hpp>

#include "data/GameResult.h"

namespace Tillbrook::Game {

void to_json(nlohmann::json& j, const GameResult& r);
void to_json(nlohmann::ordered_json& j, const GameResult& r);
void from_json(const nlohmann::json& j, GameResult& r);
void from_json(const nlohmann::ordered_json& j, GameResult& r);

}  // namespace Tillbrook::Game
