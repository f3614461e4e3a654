/*
 * Checks the decor economy and works out which garden decorations a list of purchases leaves
 * standing. IsUsable compares the lists of DecorConfig with each other, so that stage, phase and
 * upgrade indices fit them. DecorationLinksConfig goes from an upgrade's index to its name and
 * from the name to its links, and DecorationsAfter replays purchases through that path. An index
 * without a name, or a name without links, is passed over rather than treated as an error.
 */
#include "events/decor/DecorConfig.h"

#include <algorithm>
#include <functional>
#include <set>

#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(DecorConfig)
TB_CONFIG_ASSET_JSON(DecorationLinksConfig)

namespace {

// Shared by the amounts ranged in Check and the upgrade prices tested in IsUsable.
constexpr int32_t kMaxCurrency = 1'000'000;

// Rising thresholds, the first above 0, the last at `count`.
bool ClosesAt(const std::vector<int32_t>& thresholds, size_t count) {
  // The empty test comes first because front() and back() need an element.
  if (thresholds.empty() || thresholds.front() < 1) return false;
  // An equal neighbour fails too, so no phase or stage is left without upgrades. For 12 upgrades
  // {3, 7, 12} passes, {3, 3, 12} stops at the second entry, and {3, 7, 11} fails on the last
  // line.
  for (size_t i = 1; i < thresholds.size(); ++i)
    if (thresholds[i] <= thresholds[i - 1]) return false;
  return thresholds.back() == static_cast<int32_t>(count);
}

}  // namespace

void DecorConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<DecorConfig>& c) {
  c.Range("startingEventCurrency", &DecorConfig::startingEventCurrency, 0, kMaxCurrency);
  c.Range("currencyForThreeLevels", &DecorConfig::currencyForThreeLevels, 0, kMaxCurrency);
}

bool DecorConfig::IsUsable() const {
  const size_t count = UpgradeDatasList.size();
  if (count == 0 || !ClosesAt(upgradesCountForPhaze, count) || !ClosesAt(upgradesCountForStage, count)) return false;
  // A stage index must fit both lists: the developer page counts its options from the chests but
  // looks up the thresholds by the same number.
  if (DecorationStagesList.size() != upgradesCountForStage.size()) return false;
  // Phases count from 0, so three thresholds allow phaze 0, 1 and 2.
  const int32_t phases = static_cast<int32_t>(upgradesCountForPhaze.size());
  return std::all_of(UpgradeDatasList.begin(), UpgradeDatasList.end(), [phases](const UpgradeData& u) {
    return u.price >= 0 && u.price <= kMaxCurrency && u.phaze >= 0 && u.phaze < phases;
  });
}

// Leaves listIndex out because operator== ignores it: values that compare equal must have equal
// hashes.
size_t BaseEnumableString::Hash() const { return field.empty() ? 0 : std::hash<std::string>{}(field); }

// The order of upgradesList matters: a bought upgrade is known by its position, so index 0 is
// "FixGrass" and index 2 is "House1". A name inserted in the middle would shift the meaning of
// each index after it. "None" in decorationsList is a placeholder that DecorationsAfter filters
// out.
DecorationLinksConfig::DecorationLinksConfig()
    : decorationsList{"None",
                      "RoadStonesD",
                      "OldRiverD",
                      "River2D",
                      "River3D",
                      "RiverEdge3D",
                      "RiverEdge4D",
                      "BridgeBushes1D",
                      "BridgeBushes2D",
                      "OldBridgeD",
                      "Road2D",
                      "Road3D",
                      "Bridge1D",
                      "Bridge2D",
                      "Bridge3D",
                      "Bridge4D",
                      "OldHouseD",
                      "PlantBushesD",
                      "House1D",
                      "House2D",
                      "House3D",
                      "OldGrassD",
                      "FixTreeGrassD",
                      "FixVerandaGrassD",
                      "FixDogGrassD",
                      "TreeGrassD",
                      "VerandaGrassD",
                      "DogGrassD",
                      "Tree1D",
                      "Tree2D",
                      "Tree3D",
                      "Tree4D",
                      "Flowers1D",
                      "Flowers2D",
                      "Flowers3D",
                      "Flowers4D",
                      "Fences1D",
                      "Fences2D",
                      "Fountain1D",
                      "Fountain2D",
                      "Fountain3D",
                      "Fountain4D",
                      "Veranda1D",
                      "Veranda2D",
                      "Veranda3D",
                      "Swing1D",
                      "Swing2D",
                      "Swing3D",
                      "Swing4D",
                      "Barbeque1D",
                      "Barbeque2D",
                      "TurtleD",
                      "Gnome1D",
                      "Gnome2D",
                      "HouseLampsD",
                      "BridgeLampsD",
                      "BushesCornerD",
                      "Dog1D",
                      "FlowersNearVerandaD",
                      "ButterfliesD",
                      "HouseFlowersD",
                      "DreamCatcherD",
                      "HouseBushes2D",
                      "BaloonD",
                      "OrangesD",
                      "RemoveSausageD"},
      upgradesList{"FixGrass",     "FixRoad",      "House1",        "Tree1",        "ClearRiver",    "PlantBushes",
                   "Flowers1",     "House2",       "Fountain1",     "Veranda1",     "Bridge1",       "Fences",
                   "Swing1",       "Tree2",        "Road2",         "Barbeque",     "BridgeBushes1", "Veranda2",
                   "Flowers2",     "River2",       "Tree3",         "Swing2",       "PutSausage",    "Bridge2",
                   "Flowers3",     "River3",       "RemoveSausage", "Fountain2",    "BridgeBushes2", "Turtle",
                   "Swing3",       "Bridge3",      "House3",        "Gnome1",       "RiverEdge3",    "HouseLamps",
                   "BridgeLamps",  "BushesCorner", "Fences2",       "Road3",        "Dog1",          "FlowersNearVeranda",
                   "Gnome2",       "Butterflies",  "HouseFlowers",  "Tree4",        "DreamCatcher",  "TreeGrass",
                   "VerandaGrass", "DogGrass",     "Flowers4",      "HouseBushes2", "RiverEdge4",    "Baloon",
                   "Oranges",      "Swing4",       "Bridge4",       "Veranda3",     "Fountain4"} {}

// Starts from an empty map, so links entered before are lost and keys that are no longer in
// upgradesList disappear.
void DecorationLinksConfig::GenerateUpgradeMap() {
  UpgradeLinksMap = UpgradeLinksMap1{};
  for (const std::string& name : upgradesList) UpgradeLinksMap.Set(name, UpgradeLinks1{});
}

std::string DecorationLinksConfig::UpgradeName(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(upgradesList.size())) return {};
  return upgradesList[static_cast<size_t>(index)];
}

// The pointer leads into UpgradeLinksMap and is borrowed; do not hold it across
// GenerateUpgradeMap, which replaces the map.
const UpgradeLinks1* DecorationLinksConfig::LinksOf(int32_t index) const {
  const std::string name = UpgradeName(index);
  if (name.empty() || !UpgradeLinksMap.ContainsKey(name)) return nullptr;
  return &UpgradeLinksMap.At(name);
}

bool DecorationLinksConfig::IsFinalStage(int32_t index) const {
  const std::string name = UpgradeName(index);
  // The test for an empty name keeps an index outside the list from matching a blank entry in
  // FinalStages.
  return !name.empty() && std::any_of(FinalStages.begin(), FinalStages.end(), [&](const auto& s) { return s.field == name; });
}

// Duplicates are kept while the purchases are replayed and dropped at the end. With "OldRiverD" at
// the start and an upgrade that places "River2D" and removes "OldRiverD", the list grows to both
// names and then shrinks to "River2D".
std::vector<std::string> DecorationLinksConfig::DecorationsAfter(const std::vector<int32_t>& bought) const {
  std::vector<std::string> present;
  for (const auto& s : StartStages) present.push_back(s.field);
  for (int32_t index : bought) {
    const UpgradeLinks1* links = LinksOf(index);
    if (!links) continue;
    for (const auto& d : links->newDecoration) present.push_back(d.field);
    // Removal runs after placing, so a name that an upgrade both places and removes cancels out if
    // it was not there before. One copy goes per entry: a decoration present twice survives a
    // single removal, and removing an absent one does nothing.
    for (const auto& d : links->oldDecoration) {
      auto it = std::find(present.begin(), present.end(), d.field);
      if (it != present.end()) present.erase(it);
    }
  }
  std::vector<std::string> out;
  // The set just detects repeats; out carries the order, which the set's own sorting would lose.
  std::set<std::string> seen;
  for (const std::string& name : present)
    if (name != "None" && !name.empty() && seen.insert(name).second) out.push_back(name);
  return out;
}

}  // namespace Tillbrook::Game
