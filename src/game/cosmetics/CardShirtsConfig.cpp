/*
 * Checks the card-back catalogue and holds the one the game uses. The factory registers the class
 * when it is constructed; AddAsset then casts what a link holds to that class and, on success,
 * replaces the catalogue kept in config_.
 */
#include "game/cosmetics/CardShirtsConfig.h"

#include "platform/engine/Log.h"
#include "resources/Asset.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(CardShirtsConfig)

void CardShirtsConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<CardShirtsConfig>& c) {
  // The card-back manager adds this id to the owned list and falls back to it, so an empty one
  // would become an owned back.
  c.That(
      "DEFAULT_SHIRT", &CardShirtsConfig::DEFAULT_SHIRT, [](const std::string& id) { return !id.empty(); },
      "must name a card back");
  c.That(
      "_cardShirtsMap", &CardShirtsConfig::_cardShirtsMap,
      [](const CardShirtsSpriteMap1& map) {
        // Only the id and the two pictures are judged: empty texts pass, and so does an empty map.
        for (const auto& [id, data] : map)
          if (id.empty() || !data.RewardIcon.IsWellFormed() || !data.SettingsIcon.IsWellFormed()) return false;
        return true;
      },
      "must hold card backs with ids and pictures that read");
  c.That(
      "_cardShirtsIconsMap", &CardShirtsConfig::_cardShirtsIconsMap,
      [](const CardShirtsSpriteMap& map) {
        for (const auto& [id, picture] : map)
          if (!picture.IsWellFormed()) return false;
        return true;
      },
      "must hold pictures that read");
}

CardShirtsFactory::CardShirtsFactory() { Corvanta::Core::ResourceManagement::RegisterConfigClass<CardShirtsConfig>(); }

void CardShirtsFactory::AddAsset(
    const std::string& key,
    const Corvanta::Core::ResourceManagement::AssetLink<Corvanta::Core::ResourceManagement::BaseConfigAsset>& link) {
  // Read at once: the bundle may be released after start-up, its links with it.
  auto config = std::dynamic_pointer_cast<CardShirtsConfig>(link.Get());
  // The cast is null for an empty link as well as for another class; returning here keeps the
  // catalogue already held.
  if (!config) {
    Platform::Log::Warning("CardShirts:", "the asset " + key + " is not a card-back catalogue; left out");
    return;
  }
  config_ = std::move(config);
}

}  // namespace Tillbrook::Game
