/*
 * Declares the configuration assets of three device services, each with defaults in its member
 * initialisers, a Fields method that names its members to a visitor, and a Record method that
 * copies them into the service's plain struct. Because Record returns a copy, a service does not
 * depend on the asset's lifetime. The rater's configuration differs from the other two: it has an
 * asset type and a factory of its own, and a Check on its values.
 */
#pragma once
// The packaged configurations of the device services: the remote values with their defaults, the
// push settings and the app rater's rules. Each hands the services its plain record.
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataItem.h"
#include "resources/BaseConfigAsset.h"
#include "resources/BaseFactory.h"
#include "services/AppRater.h"
#include "services/PushMessages.h"
#include "services/RemoteConfig.h"

namespace Tillbrook::Game {

struct RemoteConfigValueItem {
  std::string Key;
  std::string DefaultValue;
  bool IsJsonConfig = true;
  std::string ConfigName;
  // A member left out of this list is not handed to the visitor, so a new field has to be added
  // here as well as in Record.
  template <class V>
  void Fields(V& v) {
    TB_F(Key);
    TB_F(DefaultValue);
    TB_F(IsJsonConfig);
    TB_F(ConfigName);
  }
};

class RemoteConfigValuesListConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(RemoteConfigValuesListConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  // Both times pass to the service in hours, without conversion.
  float CacheExpirationTimeInHours = 12;
  float DEV_CacheExpirationTimeInHours = 0;
  std::vector<RemoteConfigValueItem> RemoteConfigValues;
  template <class V>
  void Fields(V& v) {
    TB_F(CacheExpirationTimeInHours);
    TB_F(DEV_CacheExpirationTimeInHours);
    TB_F(RemoteConfigValues);
  }
  Corvanta::Firebase::RemoteConfigValuesList Record() const;
};

class PushNotificationSettingsConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  // The name given to the macro is not the class name, so renaming one does not rename the other.
  TB_CONFIG_ASSET(PushNotificationSettings)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  bool IsLocalPushNotificationEnabled = true;
  bool IsRemotePushNotificationEnabled = true;
  std::vector<int32_t> AskDays;
  template <class V>
  void Fields(V& v) {
    TB_F(IsLocalPushNotificationEnabled);
    TB_F(IsRemotePushNotificationEnabled);
    TB_F(AskDays);
  }
  Corvanta::Notifications::PushNotificationSettings Record() const {
    // The record is filled by position. The two switches have the same type, so swapping them
    // would still compile.
    return {IsLocalPushNotificationEnabled, IsRemotePushNotificationEnabled, AskDays};
  }
};

class AppRaterConfigAsset : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(AppRaterConfig)
 public:
  // The same type string that AppRaterFactory answers, in place of the "GameConfigs" of the two
  // classes above; the two strings have to stay equal.
  std::string AssetType() const override { return "AppRaterConfig"; }
  bool isFeatureAvailable = true;
  // The default passes Check itself: it is not empty and its smallest interval is 3.
  std::vector<int32_t> dayIntervals{3, 3, 3, 7, 7, 14};
  int32_t minAvailableCoins = 5000;
  int32_t daysForStartAppRater = 3;
  int32_t lengthOfVictoryChain = 2;
  std::string appRaterAppleStoreURL;
  std::string appRaterGooglePlayURL;
  template <class V>
  void Fields(V& v) {
    TB_F(isFeatureAvailable);
    TB_F(dayIntervals);
    TB_F(minAvailableCoins);
    TB_F(daysForStartAppRater);
    TB_F(lengthOfVictoryChain);
    TB_F(appRaterAppleStoreURL);
    TB_F(appRaterGooglePlayURL);
  }
  // A schedule without intervals or with one below a day could never be kept: the default serves.
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<AppRaterConfigAsset>& c);
  Corvanta::Rater::AppRaterConfig Record() const {
    // Filled by position again: the three whole numbers in the middle and the two store addresses
    // at the end could change places without a compile error, so keep the order of the service's
    // struct.
    return {isFeatureAvailable,   dayIntervals,          minAvailableCoins,    daysForStartAppRater,
            lengthOfVictoryChain, appRaterAppleStoreURL, appRaterGooglePlayURL};
  }
};

// The rater's own factory: it keeps the last configuration a bundle brings.
class AppRaterFactory
    : public Corvanta::Core::ResourceManagement::TypedFactory<Corvanta::Core::ResourceManagement::BaseConfigAsset> {
 public:
  AppRaterFactory();
  std::string AssetType() const override { return "AppRaterConfig"; }
  bool ReloadPackage() const override { return true; }
  void AddAsset(
      const std::string& key,
      const Corvanta::Core::ResourceManagement::AssetLink<Corvanta::Core::ResourceManagement::BaseConfigAsset>& link) override;
  // Despite its name this gives the configuration added last, and null until one has been added.
  std::shared_ptr<const AppRaterConfigAsset> GetFirstConfig() const { return config_; }

 private:
  std::shared_ptr<const AppRaterConfigAsset> config_;
};

}  // namespace Tillbrook::Game
