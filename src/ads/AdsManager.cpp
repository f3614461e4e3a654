/*
 * Runs the ad service and keeps the player's ad settings in force. Init chooses settings, makes
 * the interstitial and starts the provider if every gate passes; OnConsentGiven tries that start
 * again later. A successful start initialises the placements and queues the start of a one-second
 * clock, which follows the day, the session and the view periods. Work handed to queue_ waits for
 * Update, which runs one action a frame. Choose returns a pointer into container_, while the rest
 * reads config_, a copy replaced whenever the choice changes.
 */
#include "ads/AdsManager.h"

#include <sstream>

#include "ads/ConditionCheckers.h"
#include "ads/InterstitialAdMediator.h"
#include "ads/RewardedAdPlacement.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Corvanta::Ads {
namespace {
constexpr const char* kAdsManagerArea = "ADS::";
constexpr std::int64_t kMsPerDay = 86'400'000;
}  // namespace

// Asked anew on each call rather than kept, so callers must be ready for null and for a different
// profile than last time.
std::shared_ptr<Tillbrook::Game::UserProfileData> AdsManager::Profile() const {
  return services_.profile ? services_.profile() : nullptr;
}

std::int64_t AdsManager::Now() const { return services_.now ? services_.now() : 0; }

Tillbrook::Game::AdsPayer AdsManager::Payer() const {
  Tillbrook::Game::AdsPayer p;
  const auto profile = Profile();
  const auto facts = ConditionCheckers::PurchasesOf(profile.get());
  p.purchases = facts.count;
  if (facts.count > 0) {
    // Whole days, rounded down: 36 hours are 129,600,000 ms and give 1. A purchase time ahead of
    // the clock counts as day 0.
    const std::int64_t days = (Now() - facts.lastTimeMs) / kMsPerDay;
    p.daysSinceLastPurchase = static_cast<std::int32_t>(days < 0 ? 0 : days);
  }
  p.earlyAccessDevice = services_.earlyAccessDevice && services_.earlyAccessDevice();
  return p;
}

const Tillbrook::Game::AdsSettingsConfig* AdsManager::Choose(bool sendEvent) {
  // The member keeps the container alive, and with it the returned pointer, until the next call
  // replaces it. Callers copy the settings they want to keep.
  container_ = services_.container ? services_.container() : nullptr;
  if (!container_) return nullptr;
  const AdsAttribution a = services_.attribution ? services_.attribution() : AdsAttribution{};
  const auto choice = container_->GetSettingsForCampaign(a.campaign, a.mediaSource, a.status, Payer());
  if (sendEvent && services_.send) {
    Analytics::HACustomEvent e("getAdsConfig");
    e.AddParams("campaign", Analytics::AnalyticsValue(a.campaign));
    e.AddParams("mediaSource", Analytics::AnalyticsValue(a.mediaSource));
    e.AddParams("organic", Analytics::AnalyticsValue(a.status.value_or(std::string())));
    e.AddParams("result", Analytics::AnalyticsValue(choice.result));
    services_.send(e);
  }
  return choice.config;
}

Platform::Routine AdsManager::Init() {
  // 1. The settings in force.
  if (const auto* chosen = Choose(true)) {
    chosenFrom_ = chosen;
    config_ = std::make_shared<Tillbrook::Game::AdsSettingsConfig>(*chosen);
  } else {
    // Without a container the settings are default ones, so config_ is set once Init has run.
    config_ = std::make_shared<Tillbrook::Game::AdsSettingsConfig>();
  }
  // The baseline for the ads clock: without it the first step would take the current day for a new
  // one.
  dayOfSessionStart_ = services_.dayOfMonth ? services_.dayOfMonth() : 0;
  // The interstitial is the module's own placement, bound with the others once the service runs.
  if (!interstitial_) {
    // Made once, so a second Init does not register a second interstitial.
    interstitial_ = std::make_shared<Tillbrook::Game::InterstitialAdMediator>();
    interstitial_->SetPlayedLevelsInSession(services_.playedLevelsInSession);
    RegisterPlacement(interstitial_);
  }
  // The service and the hang guard are told when the game goes to the background and back.
  if (Platform::Engine::HasCurrent())
    focus_ = Platform::Engine::Current().focusChanged.Subscribe([this](bool focused) { SetPaused(!focused); });
  // 2. The service, when everything allows it; the start never holds start-up. A start again (the
  // account swap) finds the service running: the module is ready at once.
  const bool running = isActive_;
  // A start that succeeds marks the module initialised in OnProviderInited. This line covers the
  // other two cases, a refused start and a service already running.
  if (running || !InitProvider()) SetIsInitialized(true);
  return {};
}

// Returns true only when the service is active. The SDK is required, while a gate whose function
// is not set counts as open. Every refusal comes before any state is changed, so a later call can
// try again from the beginning.
bool AdsManager::InitProvider() {
  if (isActive_ || providerStarting_) return isActive_;
  if (!services_.sdk || (services_.packAvailable && !services_.packAvailable())) return false;
  if (services_.harvestDialogAvailable && !services_.harvestDialogAvailable()) {
    Platform::Log::Info(kAdsManagerArea,
                        "the ad service stays off in this run: the dialog of the doubled harvest cannot be made");
    return false;
  }
  if (services_.anr && services_.anr->IsAdsDisabled()) {
    Platform::Log::Info(kAdsManagerArea, "the ad service stays off in this run: its start hung in the last one");
    return false;
  }
  // The outside services start only once the player agreed; the module is ready either way.
  if (services_.consentGiven && !services_.consentGiven()) return false;
  // Turns away a second call made while the provider is still starting; OnProviderInited clears
  // it.
  providerStarting_ = true;
  // Opened before any provider work and closed in OnProviderInited, so a hang in between leaves
  // the mark open.
  if (services_.anr) services_.anr->SetTrackingState(TrackingState::INITIALISING_ADS, true);
  HandlerServices hs;
  hs.sdk = services_.sdk.get();
  hs.queue = &queue_;
  if (ANRDetectorManager* anr = services_.anr) hs.track = [anr](TrackingState s, bool start) { anr->SetTrackingState(s, start); };
  hs.sendError = [this](int code, const std::string& description) {
    if (!services_.send) return;
    Analytics::HACustomEvent e("adsErrorEvent");
    e.AddParams("time", Analytics::AnalyticsValue(Now() / 1000));
    e.AddParams("message", Analytics::AnalyticsValue(std::to_string(code) + description));
    e.AddParams("context", Analytics::AnalyticsValue(services_.appStateJson ? services_.appStateJson() : std::string()));
    services_.send(e);
  };
  hs.after = [this](float seconds, std::function<void()> step) { StartRoutine(After(seconds, std::move(step))); };
  provider_ = std::make_unique<IronSourceProvider>(hs, [this](const Platform::Ads::ImpressionData& i) { OnImpression(i); });
  const std::string key = !services_.appKey.empty() ? services_.appKey : config_ ? config_->APP_KEY : std::string();
  provider_->Init(key);
  // The return of Init is taken as the start being done; no callback is awaited.
  OnProviderInited();
  return true;
}

void AdsManager::OnConsentGiven() {
  // Before Init has finished there is nothing to do here, because Init asks for consent itself.
  if (!isActive_ && IsInitialized()) InitProvider();
}

void AdsManager::OnProviderInited() {
  std::weak_ptr<bool> alive = alive_;
  // The clock starts from the queue, so its routine begins in a later hand-over and not inside the
  // provider's start. The weak pointer expires with this object and turns the step into nothing.
  queue_.RegisterAction([this, alive] {
    if (!alive.expired()) StartRoutine(AdsClock());
  });
  // Set before the placements are initialised below, so one that asks IsActive from its Init gets
  // true.
  isActive_ = true;
  providerStarting_ = false;
  SetIsInitialized(true);
  Platform::Log::Info(kAdsManagerArea, "Mobile ads Is initialized = true.");
  if (services_.anr) services_.anr->SetTrackingState(TrackingState::INITIALISING_ADS, false);
  for (const auto& weak : placements_)
    if (auto p = weak.lock()) p->Init();
}

void AdsManager::RegisterPlacement(const std::shared_ptr<Tillbrook::Game::BaseAdMediator>& placement) {
  if (!placement) return;
  placement->SetAdsModule(this);
  // Held weakly: whoever registered the placement owns it, and later walks skip one that is gone.
  // The interstitial is the exception, kept alive by interstitial_.
  placements_.push_back(placement);
  if (isActive_) placement->Init();
}

void AdsManager::TryShowInterstitial(std::function<void()> finished) {
  if (interstitial_)
    interstitial_->TryShowInterstitial(std::move(finished));
  else if (finished)
    finished();
}

bool AdsManager::AdOnShow() const {
  if (provider_ && provider_->AwaitingAnyResponse()) return true;
  // The interstitial is asked twice: here for a step it still has to take, and below for its
  // progress, as it is a registered placement too.
  if (interstitial_ && interstitial_->HasPendingStep()) return true;
  for (const auto& weak : placements_)
    if (const auto p = weak.lock(); p && p->InProgress()) return true;
  return false;
}

bool AdsManager::TryGetPlacementHandler(const PlacementId& placement, IAdPlacementHandler*& handler) {
  // Written in both cases, so a false result also clears whatever the caller's pointer held.
  handler = provider_ ? provider_->TryGetHandler(placement) : nullptr;
  return handler != nullptr;
}

// The pointer leads into config_ and is good only until the settings are replaced; the ads clock
// therefore keeps copies in its cache.
const Tillbrook::Game::AdsPlacementSettings* AdsManager::GetAdSettings(const std::string& placement) const {
  return config_ ? config_->TryGetSettingsByPlacementId(placement) : nullptr;
}

void AdsManager::SendWatchEvent(const std::string& placement, AdsWatchStatus status) {
  if (!services_.send) return;
  Analytics::HACustomEvent e("adsWatchEvent");
  e.AddParams("time", Analytics::AnalyticsValue(Now()));
  e.AddParams("message", Analytics::AnalyticsValue(placement));
  e.AddParams("adsWatchResult", status == AdsWatchStatus::Reward ? "Reward" : "StartWatch");
  e.AddParams("context", Analytics::AnalyticsValue(services_.appStateJson ? services_.appStateJson() : std::string()));
  services_.send(e);
}

void AdsManager::ShowUnavailable() {
  if (services_.showUnavailable) services_.showUnavailable();
}

bool AdsManager::DispatchOne() {
  // The action leaves the queue before it runs, so anything it registers waits for a later call.
  // An empty function still uses up the turn and returns true.
  auto action = queue_.Take();
  if (!action) return false;
  Platform::Log::Debug(kAdsManagerArea, "Dispatch action");
  if (*action) (*action)();
  return true;
}

void AdsManager::Update() { DispatchOne(); }

void AdsManager::OnDestroy() {
  // No step of the service may reach a module that is gone.
  for (const auto& weak : placements_)
    if (auto p = weak.lock()) p->Unbind();
  // The order matters: placements are unbound while the provider that gave them their handlers
  // still exists, then the provider goes, and the queue is emptied last so that steps posted up to
  // that point are dropped as well.
  placements_.clear();
  provider_.reset();
  while (queue_.Take()) {}
}

// Both parameters are taken by value, so they live in the coroutine's frame and outlast the caller
// during the wait.
Platform::Routine AdsManager::After(float seconds, std::function<void()> step) {
  co_await Platform::Seconds{seconds};
  if (step) step();
}

Platform::Routine AdsManager::AdsClock() {
  for (;;) {
    co_await Platform::Seconds{1.0f};
    UpdateAdsTimeStep();
  }
}

void AdsManager::UpdateAdsTimeStep() {
  bool dayChanged = false;
  bool sessionChanged = false;
  const std::int32_t day = services_.dayOfMonth ? services_.dayOfMonth() : dayOfSessionStart_;
  // Any difference counts, so going from 31 to 1 is a new day too. The settings are chosen again
  // before listeners are told, because one more day since the last purchase can move the player to
  // another group.
  if (day != dayOfSessionStart_) {
    dayOfSessionStart_ = day;
    TryUpdateConfig(false);
    OnDayChanged.Invoke();
    dayChanged = true;
  }
  const std::int32_t session = services_.sessionIndex ? services_.sessionIndex() : 0;
  // lastSessionUse_ starts at -1, so the first step with an index of 0 or more already counts as a
  // new session and clears the session counts.
  if (session != lastSessionUse_) {
    lastSessionUse_ = session;
    sessionChanged = true;
  }
  const auto profile = Profile();
  if (!profile) return;
  const std::int64_t nowSeconds = Now() / 1000;
  // The list may grow while it is walked (a placement bound by a listener): by index.
  for (size_t i = 0; i < profile->RewardedAdsData.size(); ++i) {
    // A copy and not a reference, since a listener that makes the list grow could move its
    // elements.
    const auto record = profile->RewardedAdsData[i];
    if (!record) continue;
    if (dayChanged) record->SetShowCountPerPeriod(0);
    if (sessionChanged) record->SetShowCountInSession(0);
    auto cached = adsSettingsCache_.find(record->placementId);
    // A placement without settings is cached as an empty optional, so it is not looked up again
    // each second.
    if (cached == adsSettingsCache_.end()) {
      const auto* s = GetAdSettings(record->placementId);
      cached = adsSettingsCache_.emplace(record->placementId, s ? std::optional(*s) : std::nullopt).first;
    }
    // Only a placement that has used up its views needs a new period: with a maximum of 3, a count
    // of 2 is skipped and 3 goes on.
    if (!cached->second || record->showCountPerPeriod < cached->second->MaxViewPerPeriod) continue;
    record->SetLastUpdateTimeInUnixSeconds(nowSeconds);
    const std::int64_t period =
        ConditionCheckers::TimeConditionChecker::PeriodOf(*record, cached->second->PeriodOffset, nowSeconds);
    if (period == record->lastPeriod) continue;
    record->SetPeriod(period);
    // Raised once for each record that moves on, so two records changing in one step raise it
    // twice.
    OnPeriodChanged.Invoke();
  }
}

void AdsManager::TryUpdateConfig(bool byPurchasing) {
  const auto* chosen = Choose(true);
  if (!chosen) return;
  // Compared by address: the same settings object means no change, and the counts and bindings
  // stay untouched.
  if (chosen == chosenFrom_) return;
  chosenFrom_ = chosen;
  config_ = std::make_shared<Tillbrook::Game::AdsSettingsConfig>(*chosen);
  // Must follow the change of config_, from which it takes the reported name.
  LogGroupChanging(byPurchasing);
  // The cache holds copies from the previous settings; kept, they would go on deciding the view
  // limits in the ads clock.
  adsSettingsCache_.clear();
  const auto profile = Profile();
  if (!profile) return;
  // The player's first purchase starts every count again; a later change only the period.
  const bool firstPurchase = byPurchasing && ConditionCheckers::PurchasesOf(profile.get()).count == 1;
  for (const auto& record : profile->RewardedAdsData) {
    if (!record) continue;
    if (firstPurchase)
      record->DropAll();
    else
      record->DropPeriod();
  }
  // Last, so the placements start again with the new settings and the counts already dropped.
  for (const auto& weak : placements_)
    if (auto p = weak.lock()) p->Init();
}

void AdsManager::LogGroupChanging(bool byPurchasing) {
  if (!services_.send) return;
  const auto payer = Payer();
  Analytics::HACustomEvent e("payersGroup");
  e.AddParams("id", Analytics::AnalyticsValue(config_ ? config_->name : std::string()));
  e.AddParams("daysAfterPurchase", payer.daysSinceLastPurchase);
  e.AddParams("purchaseAmount", payer.purchases);
  e.AddParams("purchaseTrigger", Analytics::AnalyticsValue(byPurchasing));
  services_.send(e);
}

// The report goes first and so measures the level against the settings from before the payment.
// Listeners come last and find the newly chosen ones.
void AdsManager::OnPaymentChanged() {
  TrySendAdsActiveAnalytics();
  TryUpdateConfig(true);
  // Qualified because this method hides the event of the same name.
  IAdsModule::OnPaymentChanged.Invoke();
}

void AdsManager::OnLatePaymentSuccess() { IAdsModule::OnLatePaymentSuccess.Invoke(); }

// Once true the answer stays true while the service is active, even if later settings ask for a
// higher level. With a minLevel of 10, 9 played levels give false and 10 give true.
bool AdsManager::IsAdsActiveForAnalytic() {
  if (!isActive_) return false;
  if (isAdsActiveForAnalytic_) return true;
  const auto profile = Profile();
  if (profile && config_ && profile->TotalPlayedLevelsAmount() >= config_->minLevel) isAdsActiveForAnalytic_ = true;
  return isAdsActiveForAnalytic_;
}

void AdsManager::TrySendAdsActiveAnalytics() {
  const bool active = IsAdsActiveForAnalytic();
  // The stored value starts as false, so nothing is sent until the ads first count as active.
  if (active == lastIsAdActiveForAnalyticsValue_) return;
  lastIsAdActiveForAnalyticsValue_ = active;
  if (!services_.send) return;
  Analytics::HACustomEvent e("adsInitedEvent");
  e.AddParams("message", active ? "True" : "False");
  services_.send(e);
}

void AdsManager::SetPaused(bool paused) {
  if (provider_) provider_->OnPause(paused);
  if (services_.anr) services_.anr->OnPause(paused);
}

// On the service's thread: the report crosses to the main thread with the other steps.
void AdsManager::OnImpression(const Platform::Ads::ImpressionData& i) {
  std::weak_ptr<bool> alive = alive_;
  // The data is captured by copy, because the reference may be gone by the time the main thread
  // runs the action.
  queue_.RegisterAction([this, i, alive] {
    if (alive.expired()) return;
    std::ostringstream text;
    // Keeps the revenue's decimal point a dot whatever the global locale is.
    text.imbue(std::locale::classic());
    text << "ImpressionSuccessEvent.\nad_platform ironSource\nad_source " << i.adNetwork << "\nad_unit_name " << i.instanceName
         << "\nad_format " << i.adUnit << "\ncurrency USD\nvalue " << i.revenue;
    Platform::Log::Info(kAdsManagerArea, text.str());
    if (services_.logOutsideEvent)
      services_.logOutsideEvent("ad_impression", {{"ad_platform", std::string("ironSource")},
                                                  {"ad_source", i.adNetwork},
                                                  {"ad_unit_name", i.instanceName},
                                                  {"ad_format", i.adUnit},
                                                  {"currency", std::string("USD")},
                                                  {"value", i.revenue}});
  });
}

}  // namespace Corvanta::Ads
