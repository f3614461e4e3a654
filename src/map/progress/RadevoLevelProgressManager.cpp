/*
 * Turns a position on the map into a playable round and books the finished round in the profile.
 * The level content maps a number to a file name, the exception lists decide which numbers are
 * passed over, the factory loads the file, and the result carries either the round record or an
 * error text. The profile is fetched through a callback at each use, so calls made without one
 * return defaults or do nothing.
 */
#include "map/progress/RadevoLevelProgressManager.h"

#include "data/UserProfileData.h"
#include "game/table/GameResult.h"
#include "game/table/LevelsFactory.h"
#include "resources/GameResourceManager.h"

namespace Tillbrook::Game {
namespace {

// Builds new purpose objects on each call, so rounds do not share them: 4 steps give gold, 5 an
// additional card, 6 a wild card, all with the suit multiplier.
std::vector<std::shared_ptr<StreakPurpose>> StandardPurposes() {
  std::vector<std::shared_ptr<StreakPurpose>> purposes;
  const std::pair<int32_t, GameRewardTypes> standard[] = {
      {4, GameRewardTypes::Gold}, {5, GameRewardTypes::AdditionalCard}, {6, GameRewardTypes::WildCard}};
  for (const auto& [steps, reward] : standard) {
    auto purpose = std::make_shared<StreakPurpose>();
    purpose->steps = steps;
    purpose->rewardType = reward;
    purpose->multiplierType = StreakPurpose::DoubleMultiplierType::Suit;
    purposes.push_back(std::move(purpose));
  }
  return purposes;
}

}  // namespace

// ---- the level files ----

std::optional<std::string> LevelFilesContent::GetRegularLevel(int32_t index) const {
  // Levels count from 1 up to the end of the unbroken run. With three files, 0 and 4 both have no
  // name.
  if (index < 1 || index > LastRegularLevel()) return std::nullopt;
  return kPrefix + std::to_string(index);
}

// Falls back in steps when the next number does not exist. With 300 levels and minValue 275, 299
// gives 300 and 300 gives 275. With 100 levels, 275 is out of range too, so 100 gives 2. With no
// levels minValue comes back unchanged, and GetRegularLevel then finds no file for it.
int32_t LevelFilesContent::GetLevelId(int32_t lastPlayedLevel, int32_t minValue) const {
  const int32_t last = LastRegularLevel();
  const int32_t next = lastPlayedLevel + 1;
  if (next >= 1 && next <= last) return next;
  if (minValue >= 1 && minValue <= last) return minValue;
  if (last >= 2) return 2;
  return last == 1 ? 1 : minValue;
}

std::optional<std::string> LevelFilesContent::GetTutorialLevel(int32_t level) const { return GetRegularLevel(level); }

int32_t LevelFilesContent::LastRegularLevel() const {
  if (!levels_) return 0;
  // The run is counted again only when the number of stored texts has changed, since each count
  // looks up every name in turn. It stops at the first gap: files 1, 2, 3 and 5 give 3.
  if (countedTexts_ == levels_->Count()) return lastRegularLevel_;
  int32_t n = 0;
  while (levels_->HasLevel(kPrefix + std::to_string(n + 1))) ++n;
  countedTexts_ = levels_->Count();
  lastRegularLevel_ = n;
  return n;
}

// ---- the progress ----

void RadevoLevelProgressManager::AddProgress(const GameSessionModel& session) {
  const auto profile = profile_ ? profile_() : nullptr;
  if (!profile) return;
  if (GameResult::IsVictory(session.ResultType)) {
    profile->pendingStars = session.PendingStars;
    if (session.GameType != GameType::PvP) {
      profile->completeLevelsAmount += 1;
      profile->numberOfPlayedLevelsOnCurrentGlade += 1;
    }
    if (profile->movedToRadevo) profile->movedToRadevoCompleteLevelsAmount += 1;
  }
  profile->playedLevelsAmount += 1;
  // Comes after all the counters are changed, so whoever is notified finds the round fully booked.
  profile->NotifyAboutUpdating();
}

RadevoLevelProgressManager::RadevoLevelProgressManager(std::shared_ptr<const LevelsFactory> levels,
                                                       std::shared_ptr<const ILevelContent> content, ProfileSource profile,
                                                       std::shared_ptr<LevelExceptionsConfig> exceptions)
    : levels_(std::move(levels)),
      levelContentManager_(std::move(content)),
      profile_(std::move(profile)),
      levelExceptionsConfig_(exceptions ? std::move(exceptions) : std::make_shared<LevelExceptionsConfig>()) {}

// Changes the mutable member although it is const. When the source delivers a different
// configuration, the managers registered so far move over to it before it replaces the old one;
// otherwise their exceptions would be lost. The constructor guarantees a list, so the result is
// not null.
const std::shared_ptr<LevelExceptionsConfig>& RadevoLevelProgressManager::levelExceptionsConfig() const {
  if (exceptionsSource_) {
    if (auto configured = exceptionsSource_(); configured && configured != levelExceptionsConfig_) {
      levelExceptionsConfig_->MoveManagersTo(*configured);
      levelExceptionsConfig_ = std::move(configured);
    }
  }
  return levelExceptionsConfig_;
}

int32_t RadevoLevelProgressManager::AmountOfCompletedLevels() const {
  const auto profile = profile_ ? profile_() : nullptr;
  return profile ? profile->CompleteLevelsAmount() : 0;
}

void RadevoLevelProgressManager::SetAmountOfCompletedLevels(int32_t value) {
  if (const auto profile = profile_ ? profile_() : nullptr) profile->SetCompleteLevelsAmount(value);
}

int32_t RadevoLevelProgressManager::CurrentGladeId() const {
  const auto profile = profile_ ? profile_() : nullptr;
  return profile ? profile->CurrentGladeId() : 1;
}

// Goes through the accessor rather than the field, so the manager lands in the configured lists if
// they have arrived.
void RadevoLevelProgressManager::AddLevelExceptionsManager(const std::shared_ptr<IHasExceptionLevelList>& manager) {
  levelExceptionsConfig()->AddLevelExceptionManager(manager);
}

std::optional<std::string> RadevoLevelProgressManager::GetLevelFileName(int32_t localLevelId) const {
  if (!levelContentManager_) return std::nullopt;
  // Without a profile the completed count reads 0, so local level 1 takes the tutorial path then
  // as well.
  if (localLevelId == 1 && AmountOfCompletedLevels() == 0) return levelContentManager_->GetTutorialLevel(1);
  return levelContentManager_->GetRegularLevel(localLevelId);
}

GameModelResult RadevoLevelProgressManager::Build(GameType type, int32_t globalLevel, int32_t localLevelId,
                                                  const std::optional<std::string>& file) const {
  if (!file || file->empty()) return {nullptr, "no level file for local level " + std::to_string(localLevelId)};
  if (!levels_) return {nullptr, "no level texts are loaded"};
  LevelLoadResult loaded = levels_->LoadLevel(*file);
  if (!loaded.ok()) return {nullptr, loaded.ErrorText()};
  // Map level 1 keeps the purposes from its own file.
  if (globalLevel > 1) loaded.level->purposes = StandardPurposes();
  auto model = std::make_shared<GameSessionModel>(type, loaded.level, std::make_shared<LevelProgressStep>(globalLevel),
                                                  globalLevel, localLevelId, *file);
  model->ActiveTutorialMechanicType = Mechanics::NONE;
  return {std::move(model), {}};
}

GameModelResult RadevoLevelProgressManager::GetGameModel(int32_t globalLevel, int32_t localLevel) const {
  if (!levelContentManager_) return {nullptr, "no level content"};
  // GetLevelId adds 1 to what it receives, hence the candidate - 1 below. After local level 11
  // with 12 and 13 excepted, the candidate stops at 14, 13 is passed on, and 14 comes back if it
  // exists.
  int32_t candidate = localLevel + 1;
  const auto& exceptions = levelExceptionsConfig();
  while (exceptions->CheckException(GameType::Regular, candidate)) ++candidate;
  const int32_t localLevelId = levelContentManager_->GetLevelId(candidate - 1, MIN_LEVEL_INDEX_ON_REPEAT);
  return Build(GameType::Regular, globalLevel, localLevelId, GetLevelFileName(localLevelId));
}

GameModelResult RadevoLevelProgressManager::GetHardGameModel(int32_t globalLevel, int32_t levelIndex) const {
  if (!levelContentManager_) return {nullptr, "no level content"};
  // The index is taken as given, with neither exception lists nor the repeat level applied. One
  // outside the regular levels has no file name and ends as an error in Build.
  return Build(GameType::Hard, globalLevel, levelIndex, levelContentManager_->GetRegularLevel(levelIndex));
}

}  // namespace Tillbrook::Game
