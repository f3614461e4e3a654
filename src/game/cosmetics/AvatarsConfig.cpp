/*
 * Checks the avatar list when it loads and looks avatars up by number. In a checked list numbers
 * do not repeat, so the first match found is the only one.
 */
#include "game/cosmetics/AvatarsConfig.h"

#include <set>

#include "game/cosmetics/CosmeticManager.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(AvatarsConfig)

void AvatarsConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<AvatarsConfig>& c) {
  c.That(
      "Avatars", &AvatarsConfig::Avatars,
      [](const std::vector<AvatarData>& avatars) {
        std::set<int32_t> seen;
        // insert gives second as false for a number already seen, so 2, 3, 2 fails at the third
        // entry.
        for (const auto& a : avatars)
          if (a.AvatarId == CosmeticManager::kSocialAvatarId || !seen.insert(a.AvatarId).second || !a.Picture.IsWellFormed())
            return false;
        return true;
      },
      "must hold distinct avatar numbers other than 1 with pictures that read");
}

const AvatarData* AvatarsConfig::Find(int32_t avatarId) const {
  for (const auto& a : Avatars)
    if (a.AvatarId == avatarId) return &a;
  return nullptr;
}

}  // namespace Tillbrook::Game
