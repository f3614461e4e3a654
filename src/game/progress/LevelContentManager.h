#pragma once
// The level content lookup: a level number and a content type to the name of a level file. Level
// files come in packs ("LevelPackConfig" assets): a regular pack covers a range of map level
// numbers; one pack per other content type (tutorial, duel, hard) cycles when the number runs past
// its range. The lookup also answers which level teaches a mechanic and which mechanic the player
// meets next.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/SerializableDictionary.h"
#include "game/mechanics/Mechanics.h"
#include "resources/BaseConfigAsset.h"
#include "resources/BaseFactory.h"
#include "resources/DataServices.h"

namespace Tillbrook::Game {

class LevelsFactory;

// Event: the first-time levels of the live-ops events, by their own numbers.
enum class LevelContentTypes : int32_t { Regular = 0, Tutorial = 1, Pvp = 2, Hard = 3, Event = 4 };

using LevelContentDictionary = SerializableDictionary<int32_t, std::string>;

// One pack: level number (regular) or index within the pack (other types) to the level file.
class LevelContentConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(LevelContentConfig)
 public:
  std::string AssetType() const override { return "LevelPackConfig"; }

  int32_t from = 0;
  int32_t to = 0;
  std::string folder;  // where the pack's files were designed; not read in play
  LevelContentTypes type = LevelContentTypes::Regular;
  LevelContentDictionary mapLevelButtonIndexToFiles;

  template <class V>
  void Fields(V& v) {
    TB_F(from);
    TB_F(to);
    TB_F(folder);
    TB_F(type);
    TB_F(mapLevelButtonIndexToFiles);
  }

  // A pack of the files in order: number (or index) `from` is the first file.
  static std::shared_ptr<LevelContentConfig> Of(LevelContentTypes type, int32_t from, const std::vector<std::string>& files);

  // The file under the step index; a missing entry gives the pack's last file and logs an error
  // (none for an empty pack).
  std::optional<std::string> GetLevelContent(int32_t stepIndex) const;
};

// The tutorial level of each card mechanic.
class TutorialMechanicLevelLinks : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(TutorialMechanicLevelLinks)
 public:
  using LevelMechanicDictionary = SerializableDictionary<Mechanics, int32_t>;
  std::string AssetType() const override { return "LevelPackConfig"; }

  LevelMechanicDictionary mapLevelButtonIndexToFiles;

  template <class V>
  void Fields(V& v) {
    TB_F(mapLevelButtonIndexToFiles);
  }

  // The mechanic's tutorial level, or -1.
  int32_t GetTutorialLevelNumber(Mechanics mechanicType) const;
  // The first mechanic taught at a level number >= `level`, in ascending level order (an entry
  // whose mechanic is NONE is passed over); NONE when there is none.
  Mechanics GetNextMechanic(int32_t level) const;
};

// Gathers the packs and the links as the bundles deliver them; keeps its bundles loaded.
class LevelContentFactory
    : public Corvanta::Core::ResourceManagement::TypedFactory<Corvanta::Core::ResourceManagement::BaseConfigAsset> {
 public:
  LevelContentFactory();
  std::string AssetType() const override { return "LevelPackConfig"; }
  bool DontUnloadPackage() const override { return true; }
  void AddAsset(const std::string& key,
                const Corvanta::Core::ResourceManagement::AssetLink<Corvanta::Core::ResourceManagement::BaseConfigAsset>&
                    assetLink) override;
  // Takes a pack or the links directly (tools and tests); other assets are ignored.
  void Add(const std::shared_ptr<Corvanta::Core::ResourceManagement::BaseConfigAsset>& asset);

  const std::vector<std::shared_ptr<LevelContentConfig>>& GetConfigs() const { return configs_; }
  std::shared_ptr<TutorialMechanicLevelLinks> GetTutorialMechanicLevelLinks() const { return links_; }

 private:
  std::vector<std::shared_ptr<LevelContentConfig>> configs_;
  std::shared_ptr<TutorialMechanicLevelLinks> links_;
};

// Where play continues once the next level lies beyond every regular pack: the first level of the
// stretch that then repeats. Shipped with the level content, which knows how far it reaches.
class LevelRepeatConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(LevelRepeatConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  int32_t repeatFromLevel = 0;  // 0: the standard repeat point

  template <class V>
  void Fields(V& v) {
    TB_F(repeatFromLevel);
  }
};

class LevelContentManager : public ILevelContentService {
 public:
  // `levels`: the factory of level texts (made here when none is given).
  explicit LevelContentManager(std::shared_ptr<LevelsFactory> levels = nullptr);

  const std::shared_ptr<LevelsFactory>& levelsFactory() const { return levelsFactory_; }
  const std::shared_ptr<LevelContentFactory>& levelContentFactory() const { return levelContentFactory_; }

  // Takes every pack the factory holds now, in order.
  void Init() override;
  void Add(const std::shared_ptr<LevelContentConfig>& config);

  std::optional<std::string> GetRegularLevel(int32_t index) const;
  // The file of a cycling pack of that type; none when the type has no pack.
  std::optional<std::string> GetLevel(int32_t level, LevelContentTypes type) const;
  // The index GetLevel uses (0 when the type has no pack).
  int32_t ConvertLevelToIndex(int32_t level, LevelContentTypes type) const;
  std::string GetNotCycledPvpLevel(int32_t level) const;
  // lastPlayedLevel + 1 when a regular pack covers it, otherwise minValue.
  int32_t GetLevelId(int32_t lastPlayedLevel, int32_t minValue) const;
  // The `to` of the first regular pack covering the level, or -1.
  int32_t GetMapIdByLevel(int32_t level) const;
  int32_t GetLearningMechanicLevel(Mechanics mechanic) const;
  Mechanics GetNextMechanic(int32_t lastPlayedLoopLevel) const;
  // The last level number of the regular packs (0 without one).
  int32_t LastRegularLevel() const;
  bool HasPack(LevelContentTypes type) const { return levelConfigsMap_.count(type) != 0; }

 private:
  std::shared_ptr<LevelsFactory> levelsFactory_;
  std::shared_ptr<LevelContentFactory> levelContentFactory_;
  // Keyed by `to`, in the order added (a later pack with the same `to` takes the earlier's place).
  std::vector<std::pair<int32_t, std::shared_ptr<LevelContentConfig>>> regularLevelContentConfigs_;
  std::map<LevelContentTypes, std::shared_ptr<LevelContentConfig>> levelConfigsMap_;
};

}  // namespace Tillbrook::Game
