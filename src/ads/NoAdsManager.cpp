/*
 * Looks up the offer's impression step and keeps its record in the profile: the count of
 * interstitials shown and the mark of a purchase. Each change is followed by the profile's update
 * notice.
 */
#include "ads/NoAdsManager.h"

#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(NoAdsConfig)

std::int32_t NoAdsConfig::GetImpressionStep(std::int32_t impressions) const {
  if (ImpressionsStepMap.ContainsKey(impressions)) return ImpressionsStepMap.At(impressions);
  // The fallback is the last entry in the map's iteration order, not the nearest count.
  std::int32_t last = 0;
  for (const auto& [count, step] : ImpressionsStepMap) last = step;
  return last;
}

void NoAdsManager::OnAdWasShown() {
  const auto profile = profile_ ? profile_() : nullptr;
  if (!profile || !profile->NoAdsData) return;
  ++profile->NoAdsData->InterstitialShownCounter;
  profile->NotifyAboutUpdating();
}

void NoAdsManager::OnPaymentSuccess() {
  const auto profile = profile_ ? profile_() : nullptr;
  // A repeated payment finds the mark already set and causes no further update notice.
  if (!profile || !profile->NoAdsData || profile->NoAdsData->InterstitialAdsDisabled) return;
  profile->NoAdsData->InterstitialAdsDisabled = true;
  profile->NotifyAboutUpdating();
}

}  // namespace Tillbrook::Game
