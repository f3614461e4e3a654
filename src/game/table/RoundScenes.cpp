/*
 * Picks a round's scene from its game type and its level's mechanics, and keeps the one list of
 * scenes counted as built, which Registration objects lengthen and shorten while they live.
 */
#include "game/table/RoundScenes.h"

#include <algorithm>

#include "core/Constants.h"
#include "game/table/GameSessionModel.h"

namespace Tillbrook::Game {

std::string RoundScenes::For(const LevelModel& level) {
  for (const auto& m : level.mechanics)
    if (m && m->MechanicsType() == Mechanics::VERTICAL_MOVING_PATTERN) return Constants::Scenes::PvpGameScene;
  return Constants::Scenes::RadevoGameScene;
}

std::string RoundScenes::For(const GameSessionModel& session) {
  // Asked before the level, so a duel needs none.
  if (session.GameType == GameType::PvP) return Constants::Scenes::PvpGameScene;
  return session.LevelModel ? For(*session.LevelModel) : std::string(Constants::Scenes::RadevoGameScene);
}

namespace {
std::vector<std::string>& Registered() {
  // Made at the first call, so a Registration built during static initialization finds it ready.
  static std::vector<std::string> built{Constants::Scenes::RadevoGameScene, Constants::Scenes::PvpGameScene};
  return built;
}
}  // namespace

const std::vector<std::string>& RoundScenes::Built() { return Registered(); }

RoundScenes::Registration::Registration(std::string scene) : scene_(std::move(scene)) { Registered().push_back(scene_); }

RoundScenes::Registration::~Registration() {
  auto& built = Registered();
  // Erases one equal entry only: PvpGameScene, listed from the start, has two entries during a
  // Registration and one after it.
  if (auto it = std::find(built.begin(), built.end(), scene_); it != built.end()) built.erase(it);
}

bool RoundScenes::IsBuilt(const std::string& scene) {
  const auto& built = Built();
  return std::find(built.begin(), built.end(), scene) != built.end();
}

}  // namespace Tillbrook::Game
