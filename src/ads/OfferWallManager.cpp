/*
 * Runs the offer wall from start to payout. Init picks the player's segment, builds the unlock
 * conditions from it and starts the service, whose answers then set loaded_ or bring coins. New
 * coins are stored in the profile's OfferWallData under their transaction id, offered in a reward
 * dialog and paid out by ClaimReward, so they survive until the player takes them. The wall counts
 * as available when it is loaded, online, on the main scene and unlocked; listeners hear of
 * changes through Refresh.
 */
#include "ads/OfferWallManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "platform/engine/Log.h"
#include "resources/ConfigAssetJson.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Tillbrook::Game {
namespace CC = Corvanta::Ads::ConditionCheckers;
namespace {
constexpr const char* kOfferWallManagerArea = "OW::";

// An empty list suits only an empty text, not every text. Otherwise one entry found anywhere
// inside the text is enough, with case respected: "summer" matches "eu_summer_2" but not "Summer".
bool Matches(const std::vector<std::string>& list, const std::string& text) {
  if (list.empty()) return text.empty();
  for (const std::string& entry : list)
    if (text.find(entry) != std::string::npos) return true;
  return false;
}

}  // namespace

TB_CONFIG_ASSET_JSON(OfferWallConfig)

bool OfferWallSegment::IsSegmentSuitable(const std::string& adCompany, const std::string& mediaSource) const {
  // Both lists must match, so a segment that leaves both empty suits only a player with neither a
  // campaign nor a media source.
  return Matches(suitableAdCompanies, adCompany) && Matches(suitableMediaSources, mediaSource);
}

// The first match wins, so where segments overlap their order in the config decides. The result
// refers into the config and must not outlive it.
const OfferWallSegment& OfferWallConfig::GetSuitableSegment(const std::string& adCompany, const std::string& mediaSource) const {
  for (const OfferWallSegment& s : segments)
    if (s.IsSegmentSuitable(adCompany, mediaSource)) return s;
  return defaultSegment;
}

const char* OfferWallSourceName(OfferWallSource source) {
  switch (source) {
    case OfferWallSource::Shop: return "Shop";
    case OfferWallSource::Map: return "Map";
    case OfferWallSource::Debug: return "Debug";
  }
  return "Shop";
}

std::optional<std::int32_t> OfferWallManager::SaneDeltaOfCoins(double delta) {
  // NaN would slip through both comparisons below, and converting it to an integer is undefined.
  if (!std::isfinite(delta)) return std::nullopt;
  // Halves round away from zero: 0.5 becomes 1 coin and is paid, 0.4 becomes 0 and is refused.
  const double rounded = std::round(delta);
  if (rounded < 1) return std::nullopt;
  if (rounded > kMaxCoinsPerAnswer) {
    Platform::Log::Warning(kOfferWallManagerArea, "the service's coins are above the most one answer may pay; " +
                                                      std::to_string(kMaxCoinsPerAnswer) + " are kept");
    return kMaxCoinsPerAnswer;
  }
  return static_cast<std::int32_t>(rounded);
}

// Every exit marks the module as initialized, also when the wall stays off; isActive_ is set only
// once a service and a profile are there.
Platform::Routine OfferWallManager::Init() {
  if (!services_.service || (services_.packAvailable && !services_.packAvailable())) {
    Platform::Log::Info(kOfferWallManagerArea, "No needed bundles loaded, OW wont start");
    SetIsInitialized(true);
    return {};
  }
  const auto config = services_.config ? services_.config() : nullptr;
  const auto [campaign, source] = services_.attribution ? services_.attribution() : std::pair<std::string, std::string>{};
  // The conditional yields a copy, so segment_ does not depend on the config staying alive after
  // the start.
  segment_ = config ? config->GetSuitableSegment(campaign, source) : OfferWallSegment{};
  const auto profile = Profile();
  if (!profile) {
    Platform::Log::Error(kOfferWallManagerArea, "no profile; the offer wall stays off");
    SetIsInitialized(true);
    return {};
  }
  isActive_ = true;
  // The unlock conditions, once: the level of the first purchase is the one at this start.
  const auto& r = segment_.restrictionSettings;
  const std::int32_t firstPurchase = profile->PaymentHistory ? profile->PaymentHistory->firstPurchaseOnCompletedLevel : 0;
  auto source_ = services_.profile;
  segmentConditions_.push_back(std::make_unique<CC::LevelAndAttemptPurchaseConditionChecker>(
      firstPurchase, r.minLevelZeroPaymentAttemptThreshold, r.minLevelThreshold, source_));
  segmentConditions_.push_back(std::make_unique<CC::PlayedDaysGreatOrEqualConditionChecker>(r.playedDaysCount, source_));
  segmentConditions_.push_back(std::make_unique<CC::GladesCompletedGreatOrEqual>(r.gladeCompleted, source_));
  conditionsBuilt_ = true;
  Platform::Log::Info(kOfferWallManagerArea,
                      "Campaign: " + campaign + ", mediaSource: " + source + ", Suitable segment: " + segment_.segmentName);
  // The record has to exist before the service starts, because AccumulateRewards drops coins when
  // there is nowhere to store them.
  if (!profile->OfferWallData) {
    profile->OfferWallData = std::make_shared<OfferWallData>();
    profile->NotifyAboutUpdating();
  }
  // The listener goes in before the service's Init, so an answer given during the start already
  // has a receiver.
  services_.service->SetListener(this);
  services_.service->Init(services_.appId, profile->UserId(), services_.securityToken);
  RequestOfferWall();
  RequestVirtualCurrency();
  SetIsInitialized(true);
  return {};
}

void OfferWallManager::Update() {
  if (isActive_ && services_.service) services_.service->Pump();
}

bool OfferWallManager::IsOwUnlocked() const {
  // Without this test the empty list before Init would pass the loop and count as unlocked.
  if (!conditionsBuilt_) return false;
  for (const auto& c : segmentConditions_)
    if (!c->Check()) return false;
  return true;
}

// Coins wait while at least one is stored under an id other than the one claimed last. ClaimReward
// sets the amount to 0, which by itself ends the waiting.
bool OfferWallManager::IsRewardPending() const {
  const auto profile = Profile();
  const auto data = profile ? profile->OfferWallData : nullptr;
  return isActive_ && data && data->StoredReward >= 1 && data->LastTransactionId != data->StoredTransactionId;
}

void OfferWallManager::RequestOfferWall() {
  if (!services_.service) return;
  // Tested before loaded_, so a request made offline also drops a wall loaded earlier and tells
  // the listeners that the connection is gone.
  if (!IsOnline()) {
    Platform::Log::Info(kOfferWallManagerArea, "Offline, no requesting");
    OnRequestError("offline");
    return;
  }
  if (loaded_) {
    Platform::Log::Info(kOfferWallManagerArea, "Already loaded, skipping OW");
    return;
  }
  services_.service->RequestOfferWall(segment_.placementId);
}

void OfferWallManager::RequestVirtualCurrency() {
  if (services_.service && IsOnline()) services_.service->RequestVirtualCurrency("coin");
}

void OfferWallManager::ShowOfferWall(OfferWallSource source) {
  if (!loaded_ || !services_.service) return;
  SendWatchEvent(source);
  // Cleared before the new request below, since RequestOfferWall skips the service while a wall
  // counts as loaded.
  loaded_ = false;
  services_.service->ShowOfferWall();
  RequestOfferWall();
}

void OfferWallManager::OnOfferWallAvailability(bool available) {
  loaded_ = available;
  Refresh();
  ConnectionStatusChangeEvent.Invoke(IsOnline() && loaded_);
}

void OfferWallManager::OnRequestError(const std::string&) {
  loaded_ = false;
  Refresh();
  ConnectionStatusChangeEvent.Invoke(false);
}

// The coins are asked for again here because the player may have earned some in the wall just
// closed.
void OfferWallManager::OnShowFinished() {
  RequestOfferWall();
  RequestVirtualCurrency();
  CheckOfferWallAvailable();
}

void OfferWallManager::OnCoins(const Platform::OfferWall::CoinsResponse& response) { OnRewardReceivedAfterAd(response); }

void OfferWallManager::OnRewardReceivedAfterAd(const Platform::OfferWall::CoinsResponse& response) {
  // Only a new payment is shown here; one that already waited is the map's start queue's (or is
  // on show already).
  if (!AccumulateRewards(response) || !IsRewardPending()) return;
  RewardPendingEvent.Invoke();
  ShowRewardDialog(nullptr);
}

// True only when a new payment was stored. If 30 coins wait under "A" and "B" arrives with 20.4,
// the record then holds 50 coins under "B"; a second answer with "B" changes nothing.
bool OfferWallManager::AccumulateRewards(const Platform::OfferWall::CoinsResponse& response) {
  const auto profile = Profile();
  const auto data = profile ? profile->OfferWallData : nullptr;
  if (!data) return false;
  // An unclaimed reward stays; a repeated answer (the id claimed last, or the one waiting) adds
  // nothing.
  std::int64_t kept = 0;
  if (!data->StoredTransactionId.empty() && data->StoredTransactionId != data->LastTransactionId) kept = data->StoredReward;
  const std::string& id = response.latestTransactionId;
  // An answer without an id is refused too, as a repeat of it could not be recognised.
  if (id.empty() || data->WasClaimed(id) || id == data->StoredTransactionId) return false;
  const auto coins = SaneDeltaOfCoins(response.deltaOfCoins);
  if (!coins) {
    Platform::Log::Error(kOfferWallManagerArea, "the service's coins for a transaction are refused (not a positive number): " +
                                                    std::to_string(response.deltaOfCoins));
    return false;
  }
  kept += *coins;
  data->StoredTransactionId = id;
  // The sum is made in 64 bits and capped before narrowing, so a large unclaimed amount cannot
  // overflow the stored field.
  data->StoredReward = static_cast<std::int32_t>(std::min<std::int64_t>(kept, std::numeric_limits<std::int32_t>::max()));
  profile->NotifyAboutUpdating();
  return true;
}

// `closed` runs at once when there is nothing to show or a dialog is already open, so a caller
// that waits for it is not left hanging.
void OfferWallManager::ShowRewardDialog(std::function<void()> closed) {
  const auto profile = Profile();
  if (!IsRewardPending() || rewardShowing_ || !services_.showReward) {
    if (closed) closed();
    return;
  }
  rewardShowing_ = true;
  // The dialog may close after this manager is gone. The weak pointer guards the access to the
  // member, while the caller's step runs either way.
  std::weak_ptr<bool> alive = alive_;
  services_.showReward(profile->OfferWallData->StoredReward, [this, alive, closed] {
    if (!alive.expired()) rewardShowing_ = false;
    if (closed) closed();
  });
}

bool OfferWallManager::ClaimReward() {
  const auto profile = Profile();
  if (!profile || !IsRewardPending()) return false;
  OfferWallData& data = *profile->OfferWallData;
  // The coins and the mark in one write: held until both are in the record.
  DataItem::NotifyHold hold(*profile);
  // A refused grant leaves the stored coins and their id untouched, so the reward stays pending
  // and can be claimed later. The amount must be read here, before it is set to 0 below.
  if (!services_.grantCoins || !services_.grantCoins(data.StoredReward, kRewardSource)) return false;
  data.MarkStoredClaimed();
  data.StoredReward = 0;
  profile->NotifyAboutUpdating();
  return true;
}

// isOwAvailable_ remembers the last answer, so Refresh runs only when it changes: repeated calls
// on an unlocked, loaded wall return true without another event. Losing the connection or leaving
// the main scene turns it false at the next call.
bool OfferWallManager::CheckOfferWallAvailable() {
  if (loaded_ && IsOnline() && IsMainScene()) {
    const bool unlocked = IsOwUnlocked();
    if (unlocked == isOwAvailable_) return unlocked;
    isOwAvailable_ = unlocked;
    Refresh();
    return unlocked;
  }
  if (isOwAvailable_) {
    isOwAvailable_ = false;
    Refresh();
  }
  return false;
}

// Only activity and the unlock conditions decide which event goes out; loaded_ is reported
// separately by ConnectionStatusChangeEvent.
void OfferWallManager::Refresh() {
  if (isActive_ && IsOwUnlocked())
    OnRefreshedMetaGameEvent.Invoke(std::string());
  else
    OnEventWasStopped.Invoke(std::string());
}

namespace {
bool Knows(const std::shared_ptr<UserProfileData>& profile, Knowledge knowledge) {
  const auto& learning = profile ? profile->GetLearningProgressData() : nullptr;
  return learning && learning->Has(knowledge);
}
}  // namespace

bool OfferWallManager::IsBadgeFtuePassed() const { return Knows(Profile(), Knowledge::OFFERWALL_INTRODUCED_BADGE); }
bool OfferWallManager::IsMarketFtuePassed() const { return Knows(Profile(), Knowledge::OFFERWALL_INTRODUCED_MARKET); }

// `then` runs at once if the hint is known or already on show, otherwise after the hint ends,
// whether or not it was seen. Only a seen hint is remembered, so an unseen one can come again.
void OfferWallManager::ShowFtueBadge(std::function<void()> then) {
  if (badgeHintShowing_ || IsBadgeFtuePassed()) {
    if (then) then();
    return;
  }
  const auto learned = [alive = std::weak_ptr<bool>(alive_), this, then = std::move(then)](bool seen) {
    if (!alive.expired()) {
      badgeHintShowing_ = false;
      if (seen) Learned(Knowledge::OFFERWALL_INTRODUCED_BADGE);
    }
    if (then) then();
  };
  // Set before the hint is started, because the callback may answer at once and must find the flag
  // to clear.
  badgeHintShowing_ = true;
  if (services_.introduceBadge)
    services_.introduceBadge(learned);
  else
    learned(true);
}

void OfferWallManager::Learned(Knowledge knowledge) {
  const auto profile = Profile();
  const auto& learning = profile ? profile->GetLearningProgressData() : nullptr;
  // Knowledge already held is not written again, which spares the profile an update notice.
  if (!learning || learning->Has(knowledge)) return;
  learning->KnowledgeWasGot(knowledge);
  profile->NotifyAboutUpdating();
}

void OfferWallManager::ShowFtueMarket(Platform::Handle<Platform::SceneObject> anchor, bool isSmall) {
  // Unlike the badge's hint, this one is not marked as seen when it cannot be shown; it waits for
  // a later call with the wall available.
  if (marketHintShowing_ || IsMarketFtuePassed() || !CheckOfferWallAvailable() || !services_.introduceMarket) return;
  marketHintShowing_ = true;
  services_.introduceMarket(std::move(anchor), isSmall, [alive = std::weak_ptr<bool>(alive_), this](bool seen) {
    if (alive.expired()) return;
    marketHintShowing_ = false;
    if (seen) Learned(Knowledge::OFFERWALL_INTRODUCED_MARKET);
  });
}

void OfferWallManager::ResetFtue() {
  const auto profile = Profile();
  const auto& learning = profile ? profile->GetLearningProgressData() : nullptr;
  if (!learning) return;
  learning->Drop(Knowledge::OFFERWALL_INTRODUCED_MARKET);
  learning->Drop(Knowledge::OFFERWALL_INTRODUCED_BADGE);
  profile->NotifyAboutUpdating();
}

void OfferWallManager::ShowDialogNoConnection() {
  if (services_.showNoConnection) services_.showNoConnection();
}

void OfferWallManager::OnEnterLevelMap() {
  if (!isActive_) return;
  // The segment is reported on the first map entry only. The flag is cleared even when there is no
  // sender, so the report is not made up for later.
  if (firstMapEnter_) {
    firstMapEnter_ = false;
    if (services_.send) {
      Corvanta::Analytics::HACustomEvent e("adsSegment");
      e.AddParams("name", Corvanta::Analytics::AnalyticsValue(segment_.segmentName));
      e.AddParams("from", "OfferWall");
      services_.send(e);
    }
  }
  // An unavailable wall may be loaded but still locked; RequestOfferWall then returns without
  // asking the service again.
  if (!CheckOfferWallAvailable()) RequestOfferWall();
  RequestVirtualCurrency();
  if (IsOwUnlocked()) {
    SendShowEvent(OfferWallSource::Map);
    // The badge's hint comes in the map's start-of-screen queue (NeedsBadgeIntroduction).
  }
}

void OfferWallManager::SendShowEvent(OfferWallSource source) {
  if (!services_.send) return;
  const std::int64_t now = services_.nowMs ? services_.nowMs() : 0;
  Corvanta::Analytics::HACustomEvent e("adsShowEvent");
  e.AddParams("time", Corvanta::Analytics::AnalyticsValue(now / 1000));
  e.AddParams("message",
              Corvanta::Analytics::AnalyticsValue(std::string("Showing OfferWall from ") + OfferWallSourceName(source)));
  services_.send(e);
}

// ShowOfferWall calls this before the service opens the wall, so the event records the start of a
// view, not a finished one.
void OfferWallManager::SendWatchEvent(OfferWallSource source) {
  if (!services_.send) return;
  const std::int64_t now = services_.nowMs ? services_.nowMs() : 0;
  Corvanta::Analytics::HACustomEvent e("adsWatchEvent");
  e.AddParams("time", Corvanta::Analytics::AnalyticsValue(now));
  e.AddParams("message", Corvanta::Analytics::AnalyticsValue(std::string("Watch OfferWall from ") + OfferWallSourceName(source)));
  e.AddParams("adsWatchResult", "StartWatch");
  services_.send(e);
}

}  // namespace Tillbrook::Game
