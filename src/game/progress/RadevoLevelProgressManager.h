#pragma once
// The single owner of the player's progress through levels and glades: which level file the next
// round plays (skipping excepted numbers, repeating the last stretch once the regular levels run
// out, swapping in a mechanic's tutorial level), the round records of regular, hard and duel
// rounds, the booking of a finished round, moving won stars from pending into the glades,
// completing and unlocking glades, and the repair of inconsistent glade records at start-up.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/MapRecords.h"
#include "game/progress/LevelContentManager.h"
#include "game/progress/LevelExceptionsConfig.h"
#include "game/table/GameSessionModel.h"
#include "resources/DataServices.h"

namespace Tillbrook::Game {

class LearningRules;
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

// The mechanics of a layout: its mechanic models' kinds, then the kinds of its special cards, each
// once, in file order.
std::vector<Mechanics> MechanicsOf(const LevelModel& level);

// A round record, or why none could be built.
struct GameModelResult {
  std::shared_ptr<GameSessionModel> model;
  std::string error;
  bool ok() const { return model != nullptr; }
};

// A level's model with the file it came from and the mechanic its round teaches.
struct LoadedLevel {
  LevelModelPtr model;
  std::string fileName;
  Mechanics tutorialMechanic = Mechanics::NONE;
  std::string error;
};

// What the progress reads around it. Each source is asked at every use.
struct LevelProgressServices {
  std::function<std::shared_ptr<UserProfileData>()> profile;
  std::shared_ptr<LevelContentManager> content;
  std::shared_ptr<LearningRules> learningRules;
  // The map records in storage order, and the map the map screen shows.
  std::function<std::vector<std::shared_ptr<UserLevelMapData>>()> maps;
  std::function<std::shared_ptr<UserLevelMapData>()> currentLevelMap;
  // The configured exception lists (none: nothing is skipped until one comes).
  std::function<std::shared_ptr<LevelExceptionsConfig>()> exceptions;
  // The glade balance: stars to complete a glade and its middle reward.
  std::function<int32_t(int32_t gladeId)> starsForGlade;
  std::function<SemiRewards(int32_t gladeId)> semiRewardsForGlade;
  // The first level of the stretch that repeats once the regular levels run out (none: the
  // standard MIN_LEVEL_INDEX_ON_REPEAT).
  std::function<int32_t()> repeatLevel;
  std::function<bool()> piggyBankActive;
};

class RadevoLevelProgressManager : public ILevelProgressService {
 public:
  // The standard repeat point of a full level set.
  static constexpr int32_t MIN_LEVEL_INDEX_ON_REPEAT = 275;

  explicit RadevoLevelProgressManager(LevelProgressServices services);

  // The start-up repair: star targets and middle rewards from the glade balance, glade records set
  // right around the current glade, and the current glade moved on past the last completed one.
  // It always runs to its end: a missing map, profile or balance leaves the records as they are.
  void Init();

  // ---- the level choice ----
  // The record of the next regular round of map level `globalLevel` after local level `localLevel`.
  GameModelResult GetGameModel(int32_t globalLevel, int32_t localLevel);
  GameModelResult GetHardGameModel(int32_t globalLevel, int32_t lastPlayedLevelIndex);
  // A live-ops event's first-time level (`eventLevel` of the event levels' pack) in place of the
  // level after `localLevel`, at that level's price; that level itself when the event's is missing.
  GameModelResult GetEventFtueGameModel(int32_t globalLevel, int32_t eventLevel, int32_t localLevel);
  GameModelResult GetPvpGameModel(int32_t globalLevel, int32_t lastPlayedLevelIndex);
  // The local level the next regular round after `localLevel` plays: the first number after it that
  // no exception list skips, or the repeat point once the regular levels run out.
  int32_t NextLocalLevel(int32_t localLevel) const;
  // The map level number of the next round (completed levels + 1).
  int32_t NextGlobalLevel() const { return AmountOfCompletedLevels() + 1; }
  // The repeat point in force: the configured one, or the standard one; when no regular pack
  // covers it, the last regular level.
  int32_t RepeatLevel() const;
  // The level model of a local level, its file and the tutorial swap (see the level choice).
  LoadedLevel GetLevelModel(int32_t localLevelId);
  // The file name of a local level (the tutorial file for local level 1 while no level is
  // completed), or none.
  std::optional<std::string> GetLevelFileName(int32_t localLevelId) const;
  std::pair<int32_t, bool> GetNextLevelId(int32_t index) const;
  bool IsItLearning(int32_t levelIndex) const { return levelIndex == 1 && AmountOfCompletedLevels() == 0; }

  // ---- the result ----
  void AddProgress(const GameSessionModel& session);
  void ApplyPendingStars();
  // Moves pending stars in and completes every full glade of the shown map; the glade completed
  // last, or none.
  std::shared_ptr<UserGladeData> TryCompleteGlade();
  std::shared_ptr<UserGladeData> GetNextGlade(int32_t currentGladeId) const;
  std::shared_ptr<UserGladeData> GetCurrentGLade() const;

  int32_t AmountOfCompletedLevels() const;
  void SetAmountOfCompletedLevels(int32_t value);
  int32_t CurrentGladeId() const;
  int32_t PlayedLevelsInCurrentSession() const { return playedLevelsInCurrentSession_; }
  void SetPlayedLevelsDevsOnly(int32_t amount) { playedLevelsInCurrentSession_ = amount; }

  void AddLevelExceptionsManager(const std::shared_ptr<IHasExceptionLevelList>& manager);
  const std::shared_ptr<LevelExceptionsConfig>& levelExceptionsConfig() const;
  const std::shared_ptr<LevelContentManager>& levelContentManager() const { return services_.content; }
  const std::shared_ptr<LearningRules>& learningRules() const { return services_.learningRules; }
  std::shared_ptr<LevelsFactory> levelsFactory() const;
  void Destroy() {}

 private:
  std::shared_ptr<UserProfileData> Profile() const { return services_.profile ? services_.profile() : nullptr; }
  std::vector<std::shared_ptr<UserLevelMapData>> Maps() const;
  std::shared_ptr<UserLevelMapData> MapById(int32_t mapId) const;
  // A stored current glade that no map holds is refused (with a warning) for the glade the records give.
  void RefuseCurrentGladeOutsideTheMap(UserProfileData& profile) const;
  void FixCompletedGlades(UserGladeData& glade, UserProfileData& profile) const;
  LevelModelPtr Parse(const std::string& fileName, std::string& error) const;
  // The file to play when the chosen one is missing: the repeat point's, else level 1's.
  std::optional<std::string> FallbackLevelFile(std::string& fileName) const;
  GameModelResult CreateGameSessionModel(GameType type, int32_t globalLevel, LoadedLevel level, int32_t localLevelId);

  LevelProgressServices services_;
  std::shared_ptr<LevelProgressStep> dummyLevelStepData_;
  mutable std::shared_ptr<LevelExceptionsConfig> levelExceptionsConfig_;
  int32_t playedLevelsInCurrentSession_ = 0;
};

}  // namespace Tillbrook::Game
