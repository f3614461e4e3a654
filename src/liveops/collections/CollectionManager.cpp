/*
 * Decides whether an album pack reward goes to the running album, and looks up what a pack is
 * worth in coins otherwise. AddPacksAndTryShow takes the reward first; when it returns false,
 * ParsePackId turns the reward key into an id and GetPackGoldEquivalentById gives that id's value.
 * The values come from one balance, which is loaded on first use and then kept.
 */
#include "liveops/collections/CollectionManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/engine/Log.h"
#include "resources/ConfigAssetJson.h"
#include "resources/GameResourceManager.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(AlbumBalanceConfig)

void AlbumBalanceConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<AlbumBalanceConfig>& c) {
  c.That(
      "PackGoldEquivalents", &AlbumBalanceConfig::PackGoldEquivalents,
      [](const std::vector<int32_t>& values) {
        // Zero is allowed, and an empty list passes too, which leaves every pack id without a
        // value.
        return std::all_of(values.begin(), values.end(), [](int32_t v) { return v >= 0; });
      },
      "must hold no negative coin value");
}

std::vector<Corvanta::Core::Structure::IAppModule*> CollectionManager::dependencies() const {
  if (resources_) return {static_cast<Corvanta::Core::Structure::IAppModule*>(resources_)};
  return {};
}

Platform::Routine CollectionManager::Init() {
  Balance();
  SetIsInitialized(true);
  return {};
}

const AlbumBalanceConfig& CollectionManager::Balance() const {
  if (!balance_) {
    if (auto* factory = resources_ ? resources_->gameConfigsFactory.get() : nullptr)
      balance_ = factory->GetConfig<AlbumBalanceConfig>();
    // Without a configuration the empty default is kept: no pack id has a value, and the factory
    // is not asked again.
    if (!balance_) balance_ = std::make_shared<AlbumBalanceConfig>();
  }
  return *balance_;
}

std::optional<int32_t> CollectionManager::GetPackGoldEquivalentById(int32_t packId) const {
  const auto& values = Balance().PackGoldEquivalents;
  if (packId < 0 || packId >= static_cast<int32_t>(values.size())) return std::nullopt;
  return values[static_cast<size_t>(packId)];
}

std::optional<int32_t> CollectionManager::ParsePackId(const std::string& key) {
  size_t begin = 0, end = key.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(key[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(key[end - 1]))) --end;
  if (begin == end) return std::nullopt;
  int32_t id = 0;
  const auto [ptr, ec] = std::from_chars(key.data() + begin, key.data() + end, id);
  // from_chars also succeeds on a leading number, so the end is checked as well: "12a" gives none,
  // while " 12 " gives 12. A number too large for int32_t is refused through ec.
  if (ec != std::errc() || ptr != key.data() + end) return std::nullopt;
  return id;
}

bool CollectionManager::AddPacksAndTryShow(const RewardData& reward, const std::string& source) {
  if (!IsCurrentMetaGameEventActive()) {
    Platform::Log::Warning("CollectionManager:", "no album event runs; " + std::to_string(reward.Count) + " packs of key '" +
                                                     reward.Key + "' from " + source + " are not added");
    return false;
  }
  OnPacksAdded.Invoke(reward);
  return true;
}

}  // namespace Tillbrook::Game
