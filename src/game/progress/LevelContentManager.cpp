/*
 * Finds the level file for a level number. Packs gather in the factory, and Init hands them to
 * Add, which keeps regular packs in a list keyed by their last level and one pack per other type
 * in a map. Regular lookups search the list for a range holding the number, while lookups by type
 * wrap the number round the pack's `to`. A pack that reaches the factory after Init stays unseen
 * by these lookups until Init runs again, whereas the tutorial links are read from the factory at
 * each call.
 */
#include "game/progress/LevelContentManager.h"

#include <algorithm>

#include "game/table/LevelsFactory.h"
#include "platform/engine/Log.h"
#include "resources/AssetDecoder.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

namespace RM = Corvanta::Core::ResourceManagement;

TB_CONFIG_ASSET_JSON(LevelContentConfig)
TB_CONFIG_ASSET_JSON(TutorialMechanicLevelLinks)
TB_CONFIG_ASSET_JSON(LevelRepeatConfig)

std::shared_ptr<LevelContentConfig> LevelContentConfig::Of(LevelContentTypes type, int32_t from,
                                                           const std::vector<std::string>& files) {
  auto pack = std::make_shared<LevelContentConfig>();
  pack->type = type;
  pack->from = from;
  // `to` is inclusive: three files from level 5 give 7. No files give `from` - 1, a range that
  // holds no level.
  pack->to = from + static_cast<int32_t>(files.size()) - 1;
  for (size_t i = 0; i < files.size(); ++i) pack->mapLevelButtonIndexToFiles.Set(from + static_cast<int32_t>(i), files[i]);
  return pack;
}

std::optional<std::string> LevelContentConfig::GetLevelContent(int32_t stepIndex) const {
  std::string file;
  if (mapLevelButtonIndexToFiles.TryGetValue(stepIndex, file)) return file;
  // Must come before the fallback below, because an empty map has no last entry to step back to.
  if (mapLevelButtonIndexToFiles.Empty()) {
    Platform::Log::Error("LevelContentConfig",
                         name + ": the pack holds no level, asked for level = " + std::to_string(stepIndex));
    return std::nullopt;
  }
  Platform::Log::Error("LevelContentConfig", name + ": not found level content for level = " + std::to_string(stepIndex));
  // An unlisted step still yields a level, the map's last entry, so callers get nullopt from an
  // empty pack alone.
  return (mapLevelButtonIndexToFiles.end() - 1)->second;
}

int32_t TutorialMechanicLevelLinks::GetTutorialLevelNumber(Mechanics mechanicType) const {
  int32_t level = -1;
  return mapLevelButtonIndexToFiles.TryGetValue(mechanicType, level) ? level : -1;
}

// Sorting makes the nearest level at or above `level` come first. With links at 5 and 12, asking
// for 5 gives the mechanic at 5, asking for 6 gives the one at 12, and 13 gives NONE.
Mechanics TutorialMechanicLevelLinks::GetNextMechanic(int32_t level) const {
  std::vector<int32_t> levels;
  for (const auto& [mechanic, number] : mapLevelButtonIndexToFiles) levels.push_back(number);
  std::sort(levels.begin(), levels.end());
  for (int32_t number : levels) {
    if (number < level) continue;
    for (const auto& [mechanic, n] : mapLevelButtonIndexToFiles) {
      if (n != number) continue;
      // When a level's first entry is NONE, the search moves on to the next higher level.
      if (mechanic != Mechanics::NONE) return mechanic;
      break;  // only the first entry of that level counts
    }
  }
  return Mechanics::NONE;
}

// ---- factory ----

LevelContentFactory::LevelContentFactory() {
  RM::RegisterConfigClass<LevelContentConfig>();
  RM::RegisterConfigClass<TutorialMechanicLevelLinks>();
}

void LevelContentFactory::AddAsset(const std::string&, const RM::AssetLink<RM::BaseConfigAsset>& assetLink) {
  auto asset = assetLink.Get();
  if (auto pending = std::dynamic_pointer_cast<RM::UnresolvedConfigAsset>(asset)) {
    const std::string name = pending->name;
    asset = pending->Resolve();
    // The pack's log messages start with its name, so a resolved asset without one takes over the
    // name of its placeholder.
    if (asset && asset->name.empty()) asset->name = name;
  }
  Add(asset);
}

// Packs accumulate, while a later links asset replaces the earlier one. Null and assets of other
// classes match neither cast and are ignored.
void LevelContentFactory::Add(const std::shared_ptr<RM::BaseConfigAsset>& asset) {
  if (auto pack = std::dynamic_pointer_cast<LevelContentConfig>(asset)) {
    configs_.push_back(std::move(pack));
  } else if (auto links = std::dynamic_pointer_cast<TutorialMechanicLevelLinks>(asset)) {
    links_ = std::move(links);
  }
}

// ---- lookup ----

LevelContentManager::LevelContentManager(std::shared_ptr<LevelsFactory> levels)
    : levelsFactory_(levels ? std::move(levels) : std::make_shared<LevelsFactory>()),
      levelContentFactory_(std::make_shared<LevelContentFactory>()) {}

void LevelContentManager::Init() {
  regularLevelContentConfigs_.clear();
  for (const auto& config : levelContentFactory_->GetConfigs()) Add(config);
}

void LevelContentManager::Add(const std::shared_ptr<LevelContentConfig>& config) {
  if (!config) return;
  if (config->type != LevelContentTypes::Regular) {
    levelConfigsMap_[config->type] = config;
    return;
  }
  // Two regular packs with the same `to` never coexist: the later one takes over the earlier one's
  // slot. The slot matters, since lookups take the first pack whose range fits.
  for (auto& [to, pack] : regularLevelContentConfigs_)
    if (to == config->to) {
      pack = config;
      return;
    }
  regularLevelContentConfigs_.emplace_back(config->to, config);
}

std::optional<std::string> LevelContentManager::GetRegularLevel(int32_t index) const {
  for (const auto& [to, pack] : regularLevelContentConfigs_)
    if (pack->from <= index && index <= pack->to) return pack->GetLevelContent(index);
  return std::nullopt;
}

// With `to` 10, level 7 gives 7, 23 gives 3, and 20 gives 10 instead of 0, so multiples land on
// the last level. Level 0 stays 0. The early return also keeps a zero `to` out of the remainder.
int32_t LevelContentManager::ConvertLevelToIndex(int32_t level, LevelContentTypes type) const {
  const auto it = levelConfigsMap_.find(type);
  if (it == levelConfigsMap_.end() || it->second->to <= 0) return 0;
  const int32_t to = it->second->to;
  const int32_t r = level % to;  // the sign of `level`, as the packs were designed with
  if (r != 0 || level < to) return r;
  return to;
}

std::optional<std::string> LevelContentManager::GetLevel(int32_t level, LevelContentTypes type) const {
  const auto it = levelConfigsMap_.find(type);
  if (it == levelConfigsMap_.end()) {
    Platform::Log::Error("LevelContentManager", "no level pack of content type " + std::to_string(static_cast<int32_t>(type)));
    return std::nullopt;
  }
  // Checked here as well because ConvertLevelToIndex would answer 0, which GetLevelContent would
  // then look up as a step.
  if (it->second->to <= 0) {
    Platform::Log::Error("LevelContentManager", it->second->name + ": a cycling pack needs a positive 'to'");
    return std::nullopt;
  }
  return it->second->GetLevelContent(ConvertLevelToIndex(level, type));
}

std::string LevelContentManager::GetNotCycledPvpLevel(int32_t level) const {
  const auto it = levelConfigsMap_.find(LevelContentTypes::Pvp);
  // The bound excludes `to` itself: with `to` 10, level 9 gets its file and level 10 gets an empty
  // string.
  if (it == levelConfigsMap_.end() || level == 0 || level >= it->second->to) return {};
  return it->second->GetLevelContent(level).value_or(std::string());
}

// The next level counts only when a pack covers it. With packs 1 to 20 and 31 to 40, a last played
// level of 20 gives `minValue`, and 30 gives 31.
int32_t LevelContentManager::GetLevelId(int32_t lastPlayedLevel, int32_t minValue) const {
  const int32_t next = lastPlayedLevel + 1;
  for (const auto& [to, pack] : regularLevelContentConfigs_)
    if (pack->from <= next && next <= pack->to) return next;
  return minValue;
}

// A map is identified by its pack's last level: with packs 1 to 20 and 21 to 40, level 25 gives
// 40.
int32_t LevelContentManager::GetMapIdByLevel(int32_t level) const {
  for (const auto& [to, pack] : regularLevelContentConfigs_)
    if (pack->from <= level && level <= pack->to) return to;
  return -1;
}

int32_t LevelContentManager::GetLearningMechanicLevel(Mechanics mechanic) const {
  const auto links = levelContentFactory_->GetTutorialMechanicLevelLinks();
  return links ? links->GetTutorialLevelNumber(mechanic) : -1;
}

Mechanics LevelContentManager::GetNextMechanic(int32_t lastPlayedLoopLevel) const {
  const auto links = levelContentFactory_->GetTutorialMechanicLevelLinks();
  return links ? links->GetNextMechanic(lastPlayedLoopLevel) : Mechanics::NONE;
}

// The list keeps the order of adding, not of levels, so the highest `to` has to be searched for; 0
// means no regular packs.
int32_t LevelContentManager::LastRegularLevel() const {
  int32_t last = 0;
  for (const auto& [to, pack] : regularLevelContentConfigs_) last = std::max(last, pack->to);
  return last;
}

}  // namespace Tillbrook::Game
