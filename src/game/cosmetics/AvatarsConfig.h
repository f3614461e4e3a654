#pragma once
// The default avatar pictures the customization dialog offers, each under its number, in the order
// of the dialog's slots. Number 1 is the social network's picture and is never one of them. Checked
// when it loads: a list with number 1, a repeated number or a picture that does not read is set
// back to the default (empty) list.
#include <cstdint>
#include <vector>

#include "game/cosmetics/CosmeticPicture.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

struct AvatarData {
  int32_t AvatarId = 0;
  CosmeticPicture Picture;

  template <class V>
  void Fields(V& v) {
    TB_F(AvatarId);
    TB_F(Picture);
  }
  bool operator==(const AvatarData&) const = default;
};

class AvatarsConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(AvatarsConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  std::vector<AvatarData> Avatars;

  template <class V>
  void Fields(V& v) {
    TB_F(Avatars);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<AvatarsConfig>& c);
  const AvatarData* Find(int32_t avatarId) const;
};

}  // namespace Tillbrook::Game
