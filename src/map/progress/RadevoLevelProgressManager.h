#pragma once
// The player's progress through the levels of the map: which level file the next round plays and
// the round record built for it (regular and hard rounds), and the number of completed levels.
//
// The glade bookkeeping of the map (moving won stars into glades, completing and unlocking them,
// the start-up repair of glade records) and the swap of a mechanic's tutorial level join this class
// with the map; until then a level plays its own file.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/table/GameSessionModel.h"
#include "map/progress/ILevelContent.h"
#include "map/progress/LevelExceptionsConfig.h"

namespace Tillbrook::Game {

class LevelsFactory;
class UserProfileData;

// The step record a round record carries: the level's number on the map.
class LevelProgressStep : public ILevelProgressStep {
 public:
  explicit LevelProgressStep(int32_t globalLevelId) : globalLevelId_(globalLevelId) {}
  int32_t GlobalLevelId() const override { return globalLevelId_; }

 private:
  int32_t globalLevelId_;
};

// A round record, or why none could be built.
struct GameModelResult {
  std::shared_ptr<GameSessionModel> model;
  std::string error;
  bool ok() const { return model != nullptr; }
};

class RadevoLevelProgressManager : public ILevelProgressService {
 public:
  // The level played once the next number lies beyond every regular level.
  static constexpr int32_t MIN_LEVEL_INDEX_ON_REPEAT = 275;

  using ProfileSource = std::function<std::shared_ptr<UserProfileData>()>;

  // `exceptions` may be none: nothing is skipped then.
  RadevoLevelProgressManager(std::shared_ptr<const LevelsFactory> levels, std::shared_ptr<const ILevelContent> content,
                             ProfileSource profile, std::shared_ptr<LevelExceptionsConfig> exceptions = nullptr);

  // Books a finished round: a victory sets the profile's pending stars to the round's (for the
  // map to move into glades) and counts the level as completed (duels excepted); every round
  // counts as played. The profile saves itself.
  void AddProgress(const GameSessionModel& session);

  // The profile's completed levels.
  int32_t AmountOfCompletedLevels() const;
  void SetAmountOfCompletedLevels(int32_t value);
  int32_t CurrentGladeId() const;

  // The record of the next regular round of map level `globalLevel` after local level `localLevel`:
  // the first local level after it that no exception list skips (275 once the regular levels run
  // out). For map levels above 1 the level's streak purposes become the standard three.
  GameModelResult GetGameModel(int32_t globalLevel, int32_t localLevel) const;
  // The record of a hard round replaying the regular level file `levelIndex` as map level
  // `globalLevel`.
  GameModelResult GetHardGameModel(int32_t globalLevel, int32_t levelIndex) const;

  void AddLevelExceptionsManager(const std::shared_ptr<IHasExceptionLevelList>& manager);
  const std::shared_ptr<LevelExceptionsConfig>& levelExceptionsConfig() const;
  // Where the configured exception lists come from once the bundles are in (asked until it gives
  // one); until then the lists are empty.
  void SetLevelExceptionsSource(std::function<std::shared_ptr<LevelExceptionsConfig>()> source) {
    exceptionsSource_ = std::move(source);
  }

  // The file name of a local level (the tutorial file for local level 1 while no level is
  // completed), or none.
  std::optional<std::string> GetLevelFileName(int32_t localLevelId) const;

 private:
  GameModelResult Build(GameType type, int32_t globalLevel, int32_t localLevelId, const std::optional<std::string>& file) const;

  std::shared_ptr<const LevelsFactory> levels_;
  std::shared_ptr<const ILevelContent> levelContentManager_;
  ProfileSource profile_;
  mutable std::shared_ptr<LevelExceptionsConfig> levelExceptionsConfig_;
  std::function<std::shared_ptr<LevelExceptionsConfig>()> exceptionsSource_;
};

}  // namespace Tillbrook::Game
