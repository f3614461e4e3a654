#pragma once
// The garden decor's configuration assets. DecorConfig holds the economy of a run: the currency a
// run starts with, the award for every third win in a row, the price and phase of each upgrade, the
// cumulative numbers of bought upgrades that close each phase and each stage, and the chest of each
// stage. DecorationLinksConfig names the garden: its decorations, its upgrades (indexed like the
// upgrades of DecorConfig), the decorations present before any purchase, and what each upgrade
// places and removes.
//
// A configuration whose lists disagree (a phase or stage list that does not end at the number of
// upgrades, a stage without its chest, thresholds that do not rise) is refused when it loads:
// IsUsable answers false and the event stays closed, so that no index runs past its list.
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataTypes.h"
#include "data/EventRecords.h"
#include "data/SerializableDictionary.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

// The chest paid when a stage is completed.
struct DecorationStage {
  std::vector<RewardData> RewardDatas;

  template <class V>
  void Fields(V& v) {
    TB_F(RewardDatas);
  }
};

struct UpgradeData {
  int32_t price = 0;  // in decor currency
  int32_t stage = 0;  // informative: the stage follows from upgradesCountForStage
  int32_t phaze = 0;

  template <class V>
  void Fields(V& v) {
    TB_F(price);
    TB_F(stage);
    TB_F(phaze);
  }
};

class DecorConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(DecorConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  int32_t startingEventCurrency = 0;
  int32_t currencyForThreeLevels = 0;
  // Kept in the asset's format; the game reads none of these four.
  int32_t hoursBeforeEndToActivateAgain = 4;
  int32_t stagesBoughtForEventCountAsPlayed = 5;
  std::vector<int32_t> upgradesCountForPhaze;
  std::vector<int32_t> upgradesCountForStage;
  std::vector<DecorationStage> DecorationStagesList;
  std::vector<UpgradeData> UpgradeDatasList;
  int32_t tutorialDelayInDays = 0;
  int32_t tutorialDuration = 0;

  template <class V>
  void Fields(V& v) {
    TB_F(startingEventCurrency);
    TB_F(currencyForThreeLevels);
    TB_F(hoursBeforeEndToActivateAgain);
    TB_F(stagesBoughtForEventCountAsPlayed);
    TB_F(upgradesCountForPhaze);
    TB_F(upgradesCountForStage);
    TB_F(DecorationStagesList);
    TB_F(UpgradeDatasList);
    TB_F(tutorialDelayInDays);
    TB_F(tutorialDuration);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<DecorConfig>& c);
  // One upgrade or more; phase and stage thresholds rising and ending at the number of upgrades;
  // one chest per stage; every upgrade's phase one of the phases, its price 0 or more.
  bool IsUsable() const;
};

// A name picked from one of the two name lists of DecorationLinksConfig (0: the decorations, any
// other: the upgrades). Only the text counts: two values of different lists with the same text are
// equal.
struct BaseEnumableString {
  int32_t listIndex = 0;
  std::string field;

  template <class V>
  void Fields(V& v) {
    TB_F(listIndex);
    TB_F(field);
  }
  bool operator==(const BaseEnumableString& o) const { return field == o.field; }
  size_t Hash() const;
};

struct DecorGardenDecorationString : BaseEnumableString {
  DecorGardenDecorationString() { listIndex = 0; }
  explicit DecorGardenDecorationString(std::string name) {
    listIndex = 0;
    field = std::move(name);
  }
};

struct DecorGardenUpgradeString : BaseEnumableString {
  DecorGardenUpgradeString() { listIndex = 1; }
  explicit DecorGardenUpgradeString(std::string name) {
    listIndex = 1;
    field = std::move(name);
  }
};

// What one upgrade places and removes.
struct UpgradeLinks1 {
  std::vector<DecorGardenDecorationString> newDecoration;
  std::vector<DecorGardenDecorationString> oldDecoration;

  template <class V>
  void Fields(V& v) {
    TB_F(newDecoration);
    TB_F(oldDecoration);
  }
  bool operator==(const UpgradeLinks1& o) const { return newDecoration == o.newDecoration && oldDecoration == o.oldDecoration; }
};

// Upgrade name to its links.
using UpgradeLinksMap1 = SerializableDictionary<std::string, UpgradeLinks1>;

class DecorationLinksConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(DecorationLinksConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  DecorationLinksConfig();

  std::vector<std::string> decorationsList;
  std::vector<std::string> upgradesList;
  std::vector<DecorGardenUpgradeString> StartStages;  // decoration names, whatever the type says
  std::vector<DecorGardenUpgradeString> FinalStages;
  UpgradeLinksMap1 UpgradeLinksMap;
  std::vector<DecorGardenDecorationString> AnimationsQueue;

  template <class V>
  void Fields(V& v) {
    TB_F(decorationsList);
    TB_F(upgradesList);
    TB_F(StartStages);
    TB_F(FinalStages);
    TB_F(UpgradeLinksMap);
    TB_F(AnimationsQueue);
  }

  // The list a BaseEnumableString of `index` picks from.
  const std::vector<std::string>& GetStringsList(int32_t index) const { return index == 0 ? decorationsList : upgradesList; }
  // One key per upgrade name, each without links (an editing aid).
  void GenerateUpgradeMap();
  // The upgrade's name; empty past the list.
  std::string UpgradeName(int32_t index) const;
  // The upgrade's links; none for a name without them.
  const UpgradeLinks1* LinksOf(int32_t index) const;
  bool IsFinalStage(int32_t index) const;
  // The decorations present after the purchases, in buying order: the start decorations, then each
  // bought upgrade's placed ones added and its removed ones taken away (one occurrence each); each
  // name once, in the order it first came, "None" left out.
  std::vector<std::string> DecorationsAfter(const std::vector<int32_t>& bought) const;
};

}  // namespace Tillbrook::Game
