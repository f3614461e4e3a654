#pragma once
// Where the hard levels of the map are: the configured first positions, then positions continued
// with the configured gaps, generated once into the player's hard-level record and generated again
// from its last position when the player passes it. It also keeps the level files that hard levels
// replay out of the regular levels.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/balance/strategies/HardLevelsConfig.h"
#include "game/progress/IHasExceptionLevelList.h"

namespace Tillbrook::Game {

class RadevoLevelProgressManager;
class UserProfileData;

class HardLevelsModeManager : public IHasExceptionLevelList, public std::enable_shared_from_this<HardLevelsModeManager> {
 public:
  using ProfileSource = std::function<std::shared_ptr<UserProfileData>()>;

  explicit HardLevelsModeManager(ProfileSource profile) : profile_(std::move(profile)) {}

  // Takes the configuration (a default one, which has no hard levels, when none is given) and
  // registers with the level progress as a source of skipped levels (held weakly there).
  void Init(std::shared_ptr<const HardLevelsConfig> config, RadevoLevelProgressManager* levelProgressManager);
  // The configuration arrived after Init (its bundle loaded later): the positions and layouts follow it.
  void SetConfig(std::shared_ptr<const HardLevelsConfig> config) {
    if (config) hardLevelsConfig_ = std::move(config);
  }
  bool HasConfig() const { return hardLevelsConfig_ != nullptr; }

  std::vector<int32_t> GetExceptions(GameType gameType) const override;
  // Whether the global level number is a hard level.
  bool IsStartPointMode(int32_t level);
  // Generates the positions after `last` into an empty record: level + 3 x (number of gaps) of
  // them, and saves the record. Nothing when the record already holds positions.
  void FillHardLevels(int32_t level, int32_t last);

  const std::shared_ptr<const HardLevelsConfig>& config() const { return hardLevelsConfig_; }

 private:
  ProfileSource profile_;
  std::shared_ptr<const HardLevelsConfig> hardLevelsConfig_ = std::make_shared<HardLevelsConfig>();
};

}  // namespace Tillbrook::Game
