/*
 * Moves the loaded configuration assets towards the device services: the remote values are copied
 * into the service's own list, the rater's day intervals are checked, and the rater's factory
 * keeps the asset a bundle delivers.
 */
#include "app/DeviceConfigs.h"

#include <algorithm>

#include "resources/AssetDecoder.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

namespace RM = Corvanta::Core::ResourceManagement;

TB_CONFIG_ASSET_JSON(RemoteConfigValuesListConfig)
TB_CONFIG_ASSET_JSON(PushNotificationSettingsConfig)
TB_CONFIG_ASSET_JSON(AppRaterConfigAsset)

Corvanta::Firebase::RemoteConfigValuesList RemoteConfigValuesListConfig::Record() const {
  Corvanta::Firebase::RemoteConfigValuesList list;
  list.CacheExpirationTimeInHours = CacheExpirationTimeInHours;
  list.DEV_CacheExpirationTimeInHours = DEV_CacheExpirationTimeInHours;
  for (const auto& v : RemoteConfigValues)
    list.RemoteConfigValues.push_back({v.Key, v.DefaultValue, v.IsJsonConfig, v.ConfigName});
  return list;
}

void AppRaterConfigAsset::Check(RM::ConfigCheck<AppRaterConfigAsset>& c) {
  c.That(
      "dayIntervals", &AppRaterConfigAsset::dayIntervals,
      [](const std::vector<int32_t>& v) {
        // {3, 7} passes, while {} and {3, 0} both fail; the empty list needs its own test because
        // all_of is true for it.
        return !v.empty() && std::all_of(v.begin(), v.end(), [](int32_t d) { return d >= 1; });
      },
      "must hold intervals of at least one day");
}

AppRaterFactory::AppRaterFactory() { RM::RegisterConfigClass<AppRaterConfigAsset>(); }

void AppRaterFactory::AddAsset(const std::string&, const RM::AssetLink<RM::BaseConfigAsset>& link) {
  auto asset = link.Get();
  // A link may still yield an unresolved asset, which has to be resolved before the cast to the
  // rater's class can succeed. An asset of any other class leaves the earlier configuration in
  // place.
  if (auto pending = std::dynamic_pointer_cast<RM::UnresolvedConfigAsset>(asset)) asset = pending->Resolve();
  if (auto config = std::dynamic_pointer_cast<AppRaterConfigAsset>(asset)) config_ = config;
}

}  // namespace Tillbrook::Game
