#pragma once
// The catalogue of card backs: every back's pictures (the back itself, the picture of the shirts
// dialog, a small icon), its name and how to earn it, in the catalogue's order; and the id every
// player owns. Checked when it loads: a picture that does not read is set back to the default
// catalogue, so that every listed back can be drawn.
#include <string>

#include "data/SerializableDictionary.h"
#include "game/cosmetics/CosmeticPicture.h"
#include "resources/BaseConfigAsset.h"
#include "resources/BaseFactory.h"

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
  // An asset type of its own: the card-back factory keeps the last one loaded.
  std::string AssetType() const override { return "CardShirtsConfig"; }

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

// The card backs' catalogue as the bundles bring it: a later one replaces an earlier one; a linked
// asset of another kind is left out.
class CardShirtsFactory
    : public Corvanta::Core::ResourceManagement::TypedFactory<Corvanta::Core::ResourceManagement::BaseConfigAsset> {
 public:
  CardShirtsFactory();
  std::string AssetType() const override { return "CardShirtsConfig"; }
  void AddAsset(
      const std::string& key,
      const Corvanta::Core::ResourceManagement::AssetLink<Corvanta::Core::ResourceManagement::BaseConfigAsset>& link) override;
  // None until one is loaded.
  const std::shared_ptr<CardShirtsConfig>& cardShirtsConfig() const { return config_; }

 private:
  std::shared_ptr<CardShirtsConfig> config_;
};

}  // namespace Tillbrook::Game
