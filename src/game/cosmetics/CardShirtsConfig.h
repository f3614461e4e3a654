#pragma once
// The catalogue of card backs: every back's pictures (the back itself, the picture of the shirts
// dialog, a small icon), its name and how to earn it, in the catalogue's order; and the id every
// player owns. Checked when it loads: a picture that does not read is set back to the default
// catalogue, so that every listed back can be drawn.
#include <string>

#include "data/SerializableDictionary.h"
#include "game/cosmetics/CosmeticPicture.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

struct CardShirtData {
  CosmeticPicture RewardIcon;
  CosmeticPicture SettingsIcon;
  std::string ShirtName;
  std::string HowToGet;

  template <class V>
  void Fields(V& v) {
    TB_F(RewardIcon);
    TB_F(SettingsIcon);
    TB_F(ShirtName);
    TB_F(HowToGet);
  }
  bool operator==(const CardShirtData&) const = default;
};

using CardShirtsSpriteMap = SerializableDictionary<std::string, CosmeticPicture>;
using CardShirtsSpriteMap1 = SerializableDictionary<std::string, CardShirtData>;

class CardShirtsConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(CardShirtsConfig)
 public:
  // Fetched by class with the game's other configurations.
  std::string AssetType() const override { return "GameConfigs"; }

  std::string DEFAULT_SHIRT = "default";
  CardShirtsSpriteMap _cardShirtsIconsMap;
  CardShirtsSpriteMap1 _cardShirtsMap;

  template <class V>
  void Fields(V& v) {
    TB_F(DEFAULT_SHIRT);
    TB_F(_cardShirtsIconsMap);
    TB_F(_cardShirtsMap);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<CardShirtsConfig>& c);
};

}  // namespace Tillbrook::Game
