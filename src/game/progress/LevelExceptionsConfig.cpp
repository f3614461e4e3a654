/*
 * Decides whether a level number is skipped, asking the registered features first and the
 * configured lists last. The registrations are not among the configured fields and can be handed
 * on when one configuration replaces another.
 */
#include "game/progress/LevelExceptionsConfig.h"

#include <algorithm>

#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(LevelExceptionsConfig)

void LevelExceptionsConfig::AddLevelExceptionManager(const std::shared_ptr<IHasExceptionLevelList>& manager) {
  if (manager) managersWithLevelExceptions_.push_back(manager);
}

// `other` must be a different object: the loop adds to its list while walking this one.
void LevelExceptionsConfig::MoveManagersTo(LevelExceptionsConfig& other) {
  for (const auto& weak : managersWithLevelExceptions_)
    if (auto manager = weak.lock()) other.AddLevelExceptionManager(manager);
  managersWithLevelExceptions_.clear();
}

bool LevelExceptionsConfig::CheckException(GameType gameType, int32_t level) const {
  for (const auto& weak : managersWithLevelExceptions_) {
    const auto manager = weak.lock();
    if (!manager) continue;
    const auto list = manager->GetExceptions(gameType);
    if (std::find(list.begin(), list.end(), level) != list.end()) return true;
  }
  const auto& own = gameType == GameType::PvP ? pvpLevelExceptions : regularLevelExceptions;
  return std::find(own.begin(), own.end(), level) != own.end();
}

}  // namespace Tillbrook::Game
