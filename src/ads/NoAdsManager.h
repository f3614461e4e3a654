#pragma once
// The no-ads offer: a purchase that would switch interstitials off. This game does not sell it: the
// module answers every question about it as "off", so the market lists no card of it, the map
// offers nothing and the ads module never asks it. What stays live is the module's part in the
// start, the offer's record in the profile (the developer panel shows it) and a start-of-screen
// presenter of the map that never asks to be shown.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "data/SerializableDictionary.h"
#include "resources/BaseConfigAsset.h"
#include "ui/components/MetaGameEventManager.h"

namespace Tillbrook::Game {
class UserProfileData;

// The offer's settings; nothing reads them while the offer is off.
class NoAdsConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(NoAdsConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  std::int32_t InterstitialInterval = 0;
  std::string ProductId = "no_ads";
  SerializableDictionary<std::int32_t, std::int32_t> ImpressionsStepMap;
  template <class V>
  void Fields(V& v) {
    TB_F(InterstitialInterval);
    TB_F(ProductId);
    TB_F(ImpressionsStepMap);
  }
  // The step of that many impressions; the last entry's for a count the map does not list (0 for
  // an empty map).
  std::int32_t GetImpressionStep(std::int32_t impressions) const;
};

class NoAdsManager final : public Corvanta::Core::Structure::BaseAppModule, public IMetaGameEventManager {
 public:
  std::string ClassName() const override { return "NoAdsManager"; }
  void SetProfileSource(std::function<std::shared_ptr<UserProfileData>()> profile) { profile_ = std::move(profile); }
  void SetDependencies(std::vector<Corvanta::Core::Structure::IAppModule*> modules) { dependencies_ = std::move(modules); }
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override { return dependencies_; }

  // The offer is off: these answers are fixed.
  bool IsFeatureActive() const { return false; }
  bool IsInterstitialAdsDisabled() const { return false; }
  bool IsResourcesAvailable() const { return false; }
  bool NeedsToShowOffer() const { return false; }
  bool IsAllowed() const { return false; }
  bool IsAllowedInShortMarket() const { return true; }
  std::string KindOfOffer() const { return {}; }
  std::string GetOfferBundleName() const { return {}; }
  std::string GetBadgeName() const override { return {}; }
  int64_t GetCurrentMetaGameEventTimer() override { return 1; }
  bool IsCurrentMetaGameEventActive() const override { return false; }

  // The record's counts, for the developer panel: an interstitial shown and a bought offer.
  void OnAdWasShown();
  void OnPaymentSuccess();

 private:
  std::function<std::shared_ptr<UserProfileData>()> profile_;
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies_;
};

}  // namespace Tillbrook::Game
