/*
 * Clears unusable entries out of the ad settings and picks the settings for a player. Check
 * removes interstitials and lootboxes that break their rules. GetSettingsForCampaign tries the
 * campaign lists, then the early-access groups where they apply, then the default groups, and ends
 * at defaultConfig, so it has an answer for everyone. Within a list, GetConfigByCategory decides
 * by purchases and days. The results are pointers into the container, which has to outlive them.
 */
#include "ads/AdsSettingsConfig.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {
namespace {

std::string Lower(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold for bytes outside ASCII.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// A template because the lists differ in element type; each match is returned as the common
// settings type. The pointer leads into the list and lasts only while the list is unchanged.
template <class List>
const AdsPlacementSettings* Find(const List& list, const std::string& placement) {
  for (const auto& s : list)
    if (s.PlacementId == placement) return &s;
  return nullptr;
}

}  // namespace

TB_CONFIG_ASSET_JSON(AdsSettingsConfigContainer)

int AdsSettingsConfigContainer::RefuseBadInterstitials(AdsSettingsConfig& config) {
  auto& list = config.settingsInterstitials;
  const auto bad = [&config](const AdsPlacementSettingsInterstitial& s) {
    if (s.LevelsBetweenAd >= 1) return false;
    Platform::Log::Error("ADS::", "AdsSettingsConfigContainer: the interstitial settings \"" + s.PlacementId + "\" of \"" +
                                      config.name + "\" have LevelsBetweenAd " + std::to_string(s.LevelsBetweenAd) +
                                      "; it must be at least 1. They are refused: these settings show no interstitial");
    return true;
  };
  const auto before = list.size();
  // The predicate runs once for each entry, so each refused one is logged once.
  list.erase(std::remove_if(list.begin(), list.end(), bad), list.end());
  return static_cast<int>(before - list.size());
}

int AdsSettingsConfigContainer::RefuseBadLootboxes(AdsSettingsConfig& config) {
  auto& list = config.settingsLootboxes;
  const auto drawable = [](const std::vector<LootboxRewardItem>& table) {
    // The empty test is needed because all_of is true for an empty table.
    return !table.empty() && std::all_of(table.begin(), table.end(), [](const LootboxRewardItem& r) { return r.Weight >= 1; });
  };
  // Both reward tables must be drawable. Only the first reason found is logged, so an entry with a
  // bad table and a missing jackpot reports the table.
  const auto bad = [&](const AdsPlacementSettingsLootbox& s) {
    std::string why;
    if (!drawable(s.LootboxRewardsCoins) || !drawable(s.LootboxRewardsOther))
      why = "a reward table is empty or has a row of no positive weight";
    else if (!s.JackpotIndexes.empty() && s.JackpotValue.empty())
      why = "it has jackpot views but no jackpot";
    if (why.empty()) return false;
    Platform::Log::Error("ADS::", "AdsSettingsConfigContainer: the lootbox settings \"" + s.PlacementId + "\" of \"" +
                                      config.name + "\" are refused: " + why);
    return true;
  };
  const auto before = list.size();
  list.erase(std::remove_if(list.begin(), list.end(), bad), list.end());
  return static_cast<int>(before - list.size());
}

// Covers every config that GetSettingsForCampaign can return: the single default, both group lists
// and each campaign's groups. Entries are removed in place, and the config itself stays even if it
// loses all of them.
void AdsSettingsConfigContainer::Check(Corvanta::Core::ResourceManagement::ConfigCheck<AdsSettingsConfigContainer>&) {
  const auto refuse = [](AdsSettingsConfig& c) {
    RefuseBadInterstitials(c);
    RefuseBadLootboxes(c);
  };
  refuse(defaultConfig);
  for (auto* groups : {&defaultConfigs, &earlyAccessConfigs})
    for (AdsSettingsGroup& g : *groups) refuse(g.Config);
  for (AdsCampaignSettingsList& list : campaignsConfigs)
    for (AdsSettingsGroup& g : list.Configs) refuse(g.Config);
}

const AdsPlacementSettings* AdsSettingsConfig::TryGetSettingsByPlacementId(const std::string& placement) const {
  // All seven lists are searched before the first match is taken, and their order decides when an
  // id appears in two of them: settings wins over settingsLootboxes.
  for (const AdsPlacementSettings* s :
       {Find(settings, placement), Find(settingsLootboxes, placement), Find(settingsHarvest, placement),
        Find(settingsAdditionalRewards, placement), Find(settingsFreeRounds, placement), Find(settingsExtraCards, placement),
        Find(settingsInterstitials, placement)})
    if (s) return s;
  return nullptr;
}

const AdsSettingsConfig* AdsSettingsConfigContainer::GetConfigByCategory(const std::vector<AdsSettingsGroup>& groups,
                                                                         const AdsPayer& payer) {
  // A list is its no-purchase group, then the groups by purchase threshold, each threshold's groups
  // by days since the last purchase.
  if (payer.purchases <= 0) return groups.empty() ? nullptr : &groups.front().Config;
  // The first group is for players without a purchase, so a list with nothing else has no answer
  // for a payer, and null sends the caller on to its next source.
  if (groups.size() < 2) return nullptr;
  const std::int32_t top = groups.back().TransactionsAmount;
  for (size_t i = 1; i < groups.size(); ++i) {
    const AdsSettingsGroup& g = groups[i];
    const bool last = i + 1 == groups.size();
    // Take groups of (purchases, days) (1,7), (1,30), (5,7), (5,30) after the first. One purchase
    // 10 days ago fails the 7 and takes (1,30). Three purchases 40 days ago skip threshold 1, fit
    // no day limit of threshold 5 and end at (5,30). Nine purchases 3 days ago are above the top
    // threshold and count as 5, giving (5,7).
    const bool candidate =
        payer.purchases <= g.TransactionsAmount || (payer.purchases >= top && g.TransactionsAmount == top) || last;
    if (!candidate) continue;
    if (g.DaysAmount >= payer.daysSinceLastPurchase) return &g.Config;
    // The last group of a threshold takes a purchase older than every group of it allows.
    if (last || groups[i + 1].TransactionsAmount > g.TransactionsAmount) return &g.Config;
  }
  return nullptr;
}

const AdsSettingsConfig* AdsSettingsConfigContainer::GetCampaignConfigs(const std::string& campaign,
                                                                        const std::string& mediaSource,
                                                                        const AdsPayer& payer) const {
  const std::string c = Lower(campaign);
  const std::string m = Lower(mediaSource);
  for (const AdsCampaignSettingsList& list : campaignsConfigs) {
    // A part of the name is enough, in any case: "summer" matches "EU_Summer_01". The empty tests
    // are needed because find reports an empty text as present in every string.
    const bool byCampaign = !list.Campaign.empty() && !c.empty() && c.find(Lower(list.Campaign)) != std::string::npos;
    const bool bySource = !list.MediaSource.empty() && !m.empty() && m.find(Lower(list.MediaSource)) != std::string::npos;
    // The first matching list decides, even when it has no group for this payer; later lists are
    // not tried.
    if (byCampaign || bySource) return GetConfigByCategory(list.Configs, payer);
  }
  return nullptr;
}

AdsSettingsConfigContainer::Choice AdsSettingsConfigContainer::GetSettingsForCampaign(
    const std::string& campaign, const std::string& mediaSource, const std::optional<std::string>& organicStatus,
    const AdsPayer& payer) const {
  if (const AdsSettingsConfig* c = GetCampaignConfigs(campaign, mediaSource, payer)) return {c, "CampaignConfig"};
  // A missing status does not count as organic.
  const bool organic = organicStatus && Lower(*organicStatus) == "organic";
  if (IsEarlyAccessRegion(payer) || organic)
    if (const AdsSettingsConfig* c = GetConfigByCategory(earlyAccessConfigs, payer)) return {c, "EarlyAccessConfig"};
  // Also reached by early-access and organic players whose own groups gave no answer.
  const AdsSettingsConfig* c = GetConfigByCategory(defaultConfigs, payer);
  return {c ? c : &defaultConfig, "DefaultConfig"};
}

}  // namespace Tillbrook::Game
