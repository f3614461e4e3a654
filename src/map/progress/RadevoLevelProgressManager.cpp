#include "map/progress/RadevoLevelProgressManager.h"

#include "data/UserProfileData.h"
#include "game/table/GameResult.h"
#include "game/table/LevelsFactory.h"
#include "resources/GameResourceManager.h"

namespace Tillbrook::Game {
namespace {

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
  if (index < 1 || index > LastRegularLevel()) return std::nullopt;
  return kPrefix + std::to_string(index);
}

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
  if (!_levels) return 0;
  if (_countedTexts == _levels->Count()) return _lastRegularLevel;
  int32_t n = 0;
  while (_levels->HasLevel(kPrefix + std::to_string(n + 1))) ++n;
  _countedTexts = _levels->Count();
  _lastRegularLevel = n;
  return n;
}

// ---- the progress ----

void RadevoLevelProgressManager::AddProgress(const GameSessionModel& session) {
  const auto profile = _profile ? _profile() : nullptr;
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
  profile->NotifyAboutUpdating();
}

RadevoLevelProgressManager::RadevoLevelProgressManager(std::shared_ptr<const LevelsFactory> levels,
                                                       std::shared_ptr<const ILevelContent> content, ProfileSource profile,
                                                       std::shared_ptr<LevelExceptionsConfig> exceptions)
    : _levels(std::move(levels)),
      _levelContentManager(std::move(content)),
      _profile(std::move(profile)),
      _levelExceptionsConfig(exceptions ? std::move(exceptions) : std::make_shared<LevelExceptionsConfig>()) {}

std::shared_ptr<RadevoLevelProgressManager> RadevoLevelProgressManager::FromResources(GameResourceManager& resources,
                                                                                     ProfileSource profile) {
  auto levels = std::make_shared<LevelsFactory>();
  if (resources.levelAssetsFactory)
    resources.levelAssetsFactory->SetSink([levels](const std::string& name, std::string text) { levels->AddAsset(name, std::move(text)); });
  auto progress = std::make_shared<RadevoLevelProgressManager>(levels, std::make_shared<LevelFilesContent>(levels), std::move(profile));
  if (auto configs = resources.gameConfigsFactory)
    progress->SetLevelExceptionsSource([configs] { return configs->GetConfig<LevelExceptionsConfig>(); });
  return progress;
}

const std::shared_ptr<LevelExceptionsConfig>& RadevoLevelProgressManager::levelExceptionsConfig() const {
  if (_exceptionsSource) {
    if (auto configured = _exceptionsSource(); configured && configured != _levelExceptionsConfig) {
      _levelExceptionsConfig->MoveManagersTo(*configured);
      _levelExceptionsConfig = std::move(configured);
    }
  }
  return _levelExceptionsConfig;
}

int32_t RadevoLevelProgressManager::AmountOfCompletedLevels() const {
  const auto profile = _profile ? _profile() : nullptr;
  return profile ? profile->CompleteLevelsAmount() : 0;
}

void RadevoLevelProgressManager::SetAmountOfCompletedLevels(int32_t value) {
  if (const auto profile = _profile ? _profile() : nullptr) profile->SetCompleteLevelsAmount(value);
}

int32_t RadevoLevelProgressManager::CurrentGladeId() const {
  const auto profile = _profile ? _profile() : nullptr;
  return profile ? profile->CurrentGladeId() : 1;
}

void RadevoLevelProgressManager::AddLevelExceptionsManager(const std::shared_ptr<IHasExceptionLevelList>& manager) {
  levelExceptionsConfig()->AddLevelExceptionManager(manager);
}

std::optional<std::string> RadevoLevelProgressManager::GetLevelFileName(int32_t localLevelId) const {
  if (!_levelContentManager) return std::nullopt;
  if (localLevelId == 1 && AmountOfCompletedLevels() == 0) return _levelContentManager->GetTutorialLevel(1);
  return _levelContentManager->GetRegularLevel(localLevelId);
}

GameModelResult RadevoLevelProgressManager::Build(GameType type, int32_t globalLevel, int32_t localLevelId,
                                                  const std::optional<std::string>& file) const {
  if (!file || file->empty()) return {nullptr, "no level file for local level " + std::to_string(localLevelId)};
  if (!_levels) return {nullptr, "no level texts are loaded"};
  LevelLoadResult loaded = _levels->LoadLevel(*file);
  if (!loaded.ok()) return {nullptr, loaded.ErrorText()};
  if (globalLevel > 1) loaded.level->purposes = StandardPurposes();
  auto model = std::make_shared<GameSessionModel>(type, loaded.level, std::make_shared<LevelProgressStep>(globalLevel), globalLevel,
                                                  localLevelId, *file);
  model->ActiveTutorialMechanicType = Mechanics::NONE;
  return {std::move(model), {}};
}

GameModelResult RadevoLevelProgressManager::GetGameModel(int32_t globalLevel, int32_t localLevel) const {
  if (!_levelContentManager) return {nullptr, "no level content"};
  int32_t candidate = localLevel + 1;
  const auto& exceptions = levelExceptionsConfig();
  while (exceptions->CheckException(GameType::Regular, candidate)) ++candidate;
  const int32_t localLevelId = _levelContentManager->GetLevelId(candidate - 1, MIN_LEVEL_INDEX_ON_REPEAT);
  return Build(GameType::Regular, globalLevel, localLevelId, GetLevelFileName(localLevelId));
}

GameModelResult RadevoLevelProgressManager::GetHardGameModel(int32_t globalLevel, int32_t levelIndex) const {
  if (!_levelContentManager) return {nullptr, "no level content"};
  return Build(GameType::Hard, globalLevel, levelIndex, _levelContentManager->GetRegularLevel(levelIndex));
}

}  // namespace Tillbrook::Game
