/*
 * Checks the frames, card backs and ranks of the cosmetic catalogue, each list under its own rule
 * but all through one template.
 */
#include "game/cosmetics/CosmeticConfig.h"

#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(CosmeticConfig)

namespace {
// Every entry type has RewardIcon from CosmeticData; the other pictures are tested only where the
// type has them. For RanksMap the LBIcon test is compiled in and the SettingsIcon test dropped; a
// plain if would not compile there. An empty map passes.
template <class Map>
bool PicturesRead(const Map& map) {
  // The entry's type is asked, not the entry: clang takes no structured binding into a requires.
  using Entry = typename Map::mapped_type;
  for (const auto& [key, entry] : map) {
    if (key.empty() || !entry.RewardIcon.IsWellFormed()) return false;
    if constexpr (requires(const Entry& e) { e.LBIcon; })
      if (!entry.LBIcon.IsWellFormed()) return false;
    if constexpr (requires(const Entry& e) { e.SettingsIcon; })
      if (!entry.SettingsIcon.IsWellFormed()) return false;
  }
  return true;
}
}  // namespace

void CosmeticConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<CosmeticConfig>& c) {
  c.That("Frames", &CosmeticConfig::Frames, PicturesRead<FramesMap>, "must hold keyed frames with pictures that read");
  c.That("Shirts", &CosmeticConfig::Shirts, PicturesRead<ShirtsMap>, "must hold keyed card backs with pictures that read");
  c.That("Ranks", &CosmeticConfig::Ranks, PicturesRead<RanksMap>, "must hold keyed ranks with pictures that read");
}

}  // namespace Tillbrook::Game
