#pragma once
// How often and to whom ads are offered: the settings of every placement (one settings record), and
// the container that picks the record that applies to the player: by the install's campaign or media
// source, then for organic installs and early-access regions, then by default; within each of these
// by the player's purchase count and the days since the last purchase.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "resources/BaseConfigAsset.h"

namespace Corvanta::Core::ResourceManagement {
template <class T>
class ConfigCheck;
}

namespace Tillbrook::Game {

// The settings of one placement; every kind below shares these fields and their defaults.
struct AdsPlacementSettings {
  std::string PlacementId;
  std::int32_t MinLevelThreshold = 80;
  std::int32_t MinLevelAndZeroAttemptPurchaseThreshold = 60;
  std::int32_t oldPlayerByDaysThreshold = 28;  // not read
  std::int32_t MaxViewPerPeriod = 0;
  std::int64_t PeriodOffset = 0;       // seconds
  std::int32_t MaxViewPerSession = 0;  // below 0: no limit

  template <class V>
  void Fields(V& v) {
    TB_F(PlacementId);
    TB_F(MinLevelThreshold);
    TB_F(MinLevelAndZeroAttemptPurchaseThreshold);
    TB_F(oldPlayerByDaysThreshold);
    TB_F(MaxViewPerPeriod);
    TB_F(PeriodOffset);
    TB_F(MaxViewPerSession);
  }
};

// One row of a lootbox table: the reward's kind and count and the row's weight in the draw; a row
// of random kind takes its kind from the settings' candidates.
struct LootboxRewardItem {
  RewardTypes Type = RewardTypes::freeLevels;
  std::int32_t Count = 0;
  std::int32_t Weight = 1;
  bool IsRandomType = false;
  template <class V>
  void Fields(V& v) {
    TB_F(Type);
    TB_F(Count);
    TB_F(Weight);
    TB_F(IsRandomType);
  }
};

struct AdsPlacementSettingsLootbox : AdsPlacementSettings {
  std::string PackToReplace = "fun_pack";  // not read
  std::vector<LootboxRewardItem> LootboxRewardsCoins;
  std::vector<LootboxRewardItem> LootboxRewardsOther;
  // The views ever rewarded (counting the one rewarded now) that pay the jackpot.
  std::vector<std::int32_t> JackpotIndexes{1, 4, 10};
  std::vector<RewardData> JackpotValue;
  std::vector<RewardTypes> RandomRewardTypesCandidates;
  template <class V>
  void Fields(V& v) {
    AdsPlacementSettings::Fields(v);
    TB_F(PackToReplace);
    TB_F(LootboxRewardsCoins);
    TB_F(LootboxRewardsOther);
    TB_F(JackpotIndexes);
    TB_F(JackpotValue);
    TB_F(RandomRewardTypesCandidates);
  }
};

struct AdsPlacementSettingsHarvestReward : AdsPlacementSettings {
  float RewardMultiplier = 1.5f;
  template <class V>
  void Fields(V& v) {
    AdsPlacementSettings::Fields(v);
    TB_F(RewardMultiplier);
  }
};

struct AdsPlacementSettingsFreeRound : AdsPlacementSettings {
  std::int32_t MaxCoins = 10500;
  std::int32_t MaxFreeRounds = 2;
  template <class V>
  void Fields(V& v) {
    AdsPlacementSettings::Fields(v);
    TB_F(MaxCoins);
    TB_F(MaxFreeRounds);
  }
};

struct AdsPlacementSettingsAdditionalReward : AdsPlacementSettings {
  float AdditionalRewardMultiplier = 0.2f;
  template <class V>
  void Fields(V& v) {
    AdsPlacementSettings::Fields(v);
    TB_F(AdditionalRewardMultiplier);
  }
};

struct AdsPlacementSettingsExtraCards : AdsPlacementSettings {
  std::int32_t ExtraCards = 3;
  std::int32_t MaxTimesPerGame = 1;
  template <class V>
  void Fields(V& v) {
    AdsPlacementSettings::Fields(v);
    TB_F(ExtraCards);
    TB_F(MaxTimesPerGame);
  }
};

struct AdsPlacementSettingsInterstitial : AdsPlacementSettings {
  std::int32_t LevelsBetweenAd = 2;
  std::int32_t MinLevelForSessionThreshold = 0;
  template <class V>
  void Fields(V& v) {
    AdsPlacementSettings::Fields(v);
    TB_F(LevelsBetweenAd);
    TB_F(MinLevelForSessionThreshold);
  }
};

// One settings record: the settings of every placement. `name` names it in the payer-group event.
struct AdsSettingsConfig {
  std::string name = "DefaultAdsSettings";
  // The ad service's key when the deployment gives none; empty in the repository (keys are
  // deployment values, never content).
  std::string APP_KEY;
  std::int32_t OLD_PLAYER_BY_DAYS = 28;  // not read
  std::int32_t minLevel = 0;
  std::vector<AdsPlacementSettings> settings;
  std::vector<AdsPlacementSettingsLootbox> settingsLootboxes;
  std::vector<AdsPlacementSettingsHarvestReward> settingsHarvest;
  std::vector<AdsPlacementSettingsFreeRound> settingsFreeRounds;
  std::vector<AdsPlacementSettingsAdditionalReward> settingsAdditionalRewards;
  std::vector<AdsPlacementSettingsExtraCards> settingsExtraCards;
  std::vector<AdsPlacementSettingsInterstitial> settingsInterstitials;

  template <class V>
  void Fields(V& v) {
    TB_F(name);
    TB_F(APP_KEY);
    TB_F(OLD_PLAYER_BY_DAYS);
    TB_F(minLevel);
    v("_settings", settings);
    v("_settingsLootboxes", settingsLootboxes);
    v("_settingsHarvest", settingsHarvest);
    v("_settingsFreeRounds", settingsFreeRounds);
    v("_settingsAdditionalRewards", settingsAdditionalRewards);
    v("_settingsExtraCards", settingsExtraCards);
    v("_settingsInterstitials", settingsInterstitials);
  }

  // The first settings of that placement, the lists searched in a fixed order; none when absent.
  const AdsPlacementSettings* TryGetSettingsByPlacementId(const std::string& placement) const;
};

struct AdsSettingsGroup {
  std::int32_t TransactionsAmount = 0;
  std::int32_t DaysAmount = 0;
  AdsSettingsConfig Config;
  template <class V>
  void Fields(V& v) {
    TB_F(TransactionsAmount);
    TB_F(DaysAmount);
    TB_F(Config);
  }
};

struct AdsCampaignSettingsList {
  std::string Campaign;
  std::string MediaSource;
  std::vector<AdsSettingsGroup> Configs;
  template <class V>
  void Fields(V& v) {
    TB_F(Campaign);
    TB_F(MediaSource);
    TB_F(Configs);
  }
};

// What the choice reads of the player and the device.
struct AdsPayer {
  std::int32_t purchases = 0;
  std::int32_t daysSinceLastPurchase = 0;  // whole days; 0 without purchases
  bool earlyAccessDevice = false;          // Russian system language or the card-payment store
};

class AdsSettingsConfigContainer : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(AdsSettingsConfigContainer)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  bool isEarlyAccessForRegionSupported = false;
  AdsSettingsConfig defaultConfig;
  std::vector<AdsSettingsGroup> defaultConfigs;
  std::vector<AdsSettingsGroup> earlyAccessConfigs;
  std::vector<AdsCampaignSettingsList> campaignsConfigs;
  bool isConversionDataExist = false;  // not read

  template <class V>
  void Fields(V& v) {
    v("_isEarlyAccessForRegionSupported", isEarlyAccessForRegionSupported);
    v("_defaultConfig", defaultConfig);
    v("_defaultConfigs", defaultConfigs);
    v("_earlyAccessConfigs", earlyAccessConfigs);
    v("_campaignsConfigs", campaignsConfigs);
    v("_isConversionDataExist", isConversionDataExist);
  }

  // After each load: interstitial settings with a rhythm below one level are refused (dropped, with
  // an error naming the settings record), so no record can divide by zero or show an ad every frame;
  // and so are lootbox settings that could draw from nothing (an empty table, a row of no positive
  // weight, a jackpot view without a jackpot).
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<AdsSettingsConfigContainer>& c);
  // The same for one record; the number of entries dropped.
  static int RefuseBadInterstitials(AdsSettingsConfig& config);
  static int RefuseBadLootboxes(AdsSettingsConfig& config);

  struct Choice {
    const AdsSettingsConfig* config = nullptr;
    std::string result;  // "CampaignConfig", "EarlyAccessConfig" or "DefaultConfig"
  };
  // `organicStatus`: the attribution's status ("af_status"); none without a conversion record.
  Choice GetSettingsForCampaign(const std::string& campaign, const std::string& mediaSource,
                                const std::optional<std::string>& organicStatus, const AdsPayer& payer) const;
  const AdsSettingsConfig* GetCampaignConfigs(const std::string& campaign, const std::string& mediaSource,
                                              const AdsPayer& payer) const;
  bool IsEarlyAccessRegion(const AdsPayer& payer) const { return isEarlyAccessForRegionSupported && payer.earlyAccessDevice; }
  // The payer group's settings; none when the list cannot place a payer (fewer than two groups).
  static const AdsSettingsConfig* GetConfigByCategory(const std::vector<AdsSettingsGroup>& groups, const AdsPayer& payer);
};

}  // namespace Tillbrook::Game
