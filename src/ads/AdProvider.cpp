/*
 * Starts ad shows and carries the service's answers back to the subscribers. IronSourceProvider
 * finds a placement's ad unit and then that unit's handler; TryToWatchAd reports the start to the
 * hang guard, raises awaitingResponse_ and calls the service. The answer enters through the
 * provider's listener methods, and the handler lowers the flag and reports the end at once, while
 * the dispatch to subscribers waits in the queue. Init creates the handlers, so before it no
 * placement has one.
 */
#include "ads/AdProvider.h"

#include <sstream>

#include "platform/engine/Log.h"

namespace Corvanta::Ads {
namespace {
constexpr const char* kAdProviderArea = "ADS::";
}

// The hang guard writes these texts into its marker and compares them on the next start, so a
// changed text makes a marker written earlier unreadable.
const char* TrackingStateName(TrackingState state) {
  switch (state) {
    case TrackingState::INITIALISING_ADS: return "INITIALISING_ADS";
    case TrackingState::INTERSTITIAL: return "INTERSTITIAL";
    case TrackingState::REWARDED: return "REWARDED";
    case TrackingState::UNTRACKED: break;
  }
  return "UNTRACKED";
}

// The list and the caller share one subscription object; letting the returned pointer go does not
// take the entry off the list.
TextSubscription AdHandlerBase::SubscribeOnReward(std::function<void(const std::string&)> callback) {
  onReward_.push_back(std::make_shared<Corvanta::Subscription<std::string>>(std::move(callback)));
  return onReward_.back();
}

TextSubscription AdHandlerBase::SubscribeOnFail(std::function<void(const std::string&)> callback) {
  onFail_.push_back(std::make_shared<Corvanta::Subscription<std::string>>(std::move(callback)));
  return onFail_.back();
}

PlainSubscription AdHandlerBase::SubscribeOnClosed(std::function<void()> callback) {
  onClosed_.push_back(std::make_shared<Corvanta::Subscription<void>>(std::move(callback)));
  return onClosed_.back();
}

// Without a queue the step is dropped, not run in place. The handlers' steps hold a plain this, so
// a handler must outlive the steps it has queued.
void AdHandlerBase::Post(std::function<void()> step) {
  if (services_.queue) services_.queue->RegisterAction(std::move(step));
}

// A subscriber may subscribe another while it runs: only those present at the start are told.
void AdHandlerBase::DispatchReward() {
  // Copied because a subscriber may start another show, which overwrites lastPlacementId_; the
  // subscribers after it still get the same placement. The loop goes by index since a push_back in
  // a callback may move the vector's storage.
  const std::string placement = lastPlacementId_;
  const size_t n = onReward_.size();
  for (size_t i = 0; i < n; ++i) onReward_[i]->Dispatch(placement);
}

void AdHandlerBase::DispatchFail() {
  const std::string placement = lastPlacementId_;
  const size_t n = onFail_.size();
  for (size_t i = 0; i < n; ++i) onFail_[i]->Dispatch(placement);
}

void AdHandlerBase::DispatchClosed() {
  const size_t n = onClosed_.size();
  for (size_t i = 0; i < n; ++i) onClosed_[i]->Dispatch();
}

// The analytics pipeline is the main thread's: the error event crosses with the other steps.
void AdHandlerBase::PostError(int code, const std::string& description) {
  // The description is captured by value: the reference may be gone by the time the queue runs the
  // step.
  Post([this, code, description] {
    if (services_.sendError) services_.sendError(code, description);
  });
}

IronSourceRewardedHandler::IronSourceRewardedHandler(HandlerServices services) : AdHandlerBase(std::move(services)) {
  // Asked once here because availability callbacks report changes only from the time the listener
  // is set.
  const bool ready = services_.sdk && services_.sdk->IsRewardedVideoAvailable();
  isAvailable_ = ready;
  isAvailableProperty_.SetValue(ready);
}

bool IronSourceRewardedHandler::TryToWatchAd(const PlacementId& placement) {
  if (services_.track) services_.track(TrackingState::REWARDED, true);
  if (!services_.sdk || !services_.sdk->IsRewardedVideoAvailable() || awaitingResponse_) {
    if (services_.track) services_.track(TrackingState::REWARDED, false);
    return false;
  }
  // Raised before the call because the service answers on its own thread, perhaps before
  // ShowRewardedVideo returns. Raised afterwards, it could overwrite the answer's false and refuse
  // every show until another callback lowers it.
  awaitingResponse_ = true;
  lastPlacementId_ = placement.Value;
  services_.sdk->ShowRewardedVideo(placement.Value);
  return true;
}

bool IronSourceRewardedHandler::IsCapped(const PlacementId& placement) {
  return services_.sdk && services_.sdk->IsRewardedVideoPlacementCapped(placement.Value);
}

void IronSourceRewardedHandler::OnAvailabilityChanged(bool available) {
  awaitingResponse_ = false;
  isAvailable_ = available;
  Post([this, available] {
    Platform::Log::Info(kAdProviderArea, std::string("NativeHandleRewardedAdAvailabilityChanged event received: ") +
                                             (available ? "True" : "False"));
    // Takes the flag's present value, not the captured one: if true and then false arrive before
    // the queue runs, both steps set false. The captured value serves the log only.
    isAvailableProperty_.SetValue(isAvailable_.load());
  });
}

void IronSourceRewardedHandler::OnOpened() {
  Post([] { Platform::Log::Info(kAdProviderArea, "HandleRewardedAdOpening event received"); });
}

void IronSourceRewardedHandler::OnShowFailed(int code, const std::string& description) {
  awaitingResponse_ = false;
  if (services_.track) services_.track(TrackingState::REWARDED, false);
  PostError(code, description);
  Post([this, code, description] {
    Platform::Log::Info(kAdProviderArea, "HandleRewardedAdFailedToShow event received with message: " + std::to_string(code) +
                                             " : " + description);
    DispatchFail();
  });
}

void IronSourceRewardedHandler::OnClosed() {
  awaitingResponse_ = false;
  if (services_.track) services_.track(TrackingState::REWARDED, false);
  Post([this] {
    Platform::Log::Info(kAdProviderArea, "HandleRewardedAdClosed event received");
    DispatchClosed();
  });
}

// Reward and closing are separate callbacks, so each lowers the flag and reports the end without
// relying on the other. The service's placement text goes only to the log; subscribers get the
// placement given to TryToWatchAd.
void IronSourceRewardedHandler::OnRewarded(const std::string& sdkPlacement) {
  awaitingResponse_ = false;
  if (services_.track) services_.track(TrackingState::REWARDED, false);
  Post([this, sdkPlacement] {
    Platform::Log::Info(kAdProviderArea, "HandleRewardedAdRewarded event received for " + sdkPlacement);
    DispatchReward();
  });
}

IronSourceInterstitialHandler::IronSourceInterstitialHandler(HandlerServices services) : AdHandlerBase(std::move(services)) {
  const bool ready = services_.sdk && services_.sdk->IsInterstitialReady();
  isAvailable_ = ready;
  isAvailableProperty_.SetValue(ready);
}

bool IronSourceInterstitialHandler::TryToWatchAd(const PlacementId& placement) {
  // Reported before the service is touched, so a freeze inside it finds the name already in the
  // marker. A refused show must report the end as well, or the name would stay and the next start
  // could switch interstitials off.
  if (services_.track) services_.track(TrackingState::INTERSTITIAL, true);
  if (!services_.sdk || !services_.sdk->IsInterstitialReady() || awaitingResponse_) {
    if (services_.track) services_.track(TrackingState::INTERSTITIAL, false);
    return false;
  }
  awaitingResponse_ = true;
  lastPlacementId_ = placement.Value;
  services_.sdk->ShowInterstitial(placement.Value);
  return true;
}

void IronSourceInterstitialHandler::OnReady() {
  awaitingResponse_ = false;
  isAvailable_ = true;
  Post([this] {
    // Reset inside the posted step because backOff_ belongs to the main thread.
    backOff_.Reset();
    isAvailableProperty_.SetValue(isAvailable_.load());
  });
}

// A failed load is tried again after a growing pause, not at once: a service without fill would
// otherwise be asked in a tight loop.
void IronSourceInterstitialHandler::OnLoadFailed() {
  Post([this] {
    // Failures in a row wait 1, 2, 4, 8, 16, 32 and 64 seconds, then 64 each time until OnReady
    // resets the count.
    const float delay = backOff_.NextDelaySeconds();
    auto* sdk = services_.sdk;
    // The delayed step holds the service pointer and not this, so it does not need the handler to
    // be alive, only the service.
    if (services_.after && sdk) services_.after(delay, [sdk] { sdk->LoadInterstitial(); });
  });
}

void IronSourceInterstitialHandler::OnShowFailed(int code, const std::string& description) {
  awaitingResponse_ = false;
  if (services_.track) services_.track(TrackingState::INTERSTITIAL, false);
  PostError(code, description);
  Post([this] { DispatchFail(); });
}

void IronSourceInterstitialHandler::OnClosed() {
  awaitingResponse_ = false;
  if (services_.track) services_.track(TrackingState::INTERSTITIAL, false);
  // The next ad is requested as soon as this one closes, without a pause; if that load fails,
  // OnLoadFailed takes over with its delays.
  if (services_.sdk) services_.sdk->LoadInterstitial();
  Post([this] { DispatchClosed(); });
}

// An interstitial has no reward, so its reward subscribers are told that the ad was shown. The
// hang guard's watch ends here too, and the time the ad stays open is not covered.
void IronSourceInterstitialHandler::OnShowSucceeded() {
  awaitingResponse_ = false;
  if (services_.track) services_.track(TrackingState::INTERSTITIAL, false);
  Post([this] { DispatchReward(); });
}

IronSourceProvider::IronSourceProvider(HandlerServices services,
                                       std::function<void(const Platform::Ads::ImpressionData&)> onImpression)
    : services_(std::move(services)), onImpression_(std::move(onImpression)) {
  // These placements share one ad unit and so one handler: while a "Wheel" show waits for its
  // answer, "Lootbox" is refused too.
  for (const char* p : {"Wheel", "HarvestX2", "BonusReward", "FreeGame", "Lootbox", "ExtraCards"})
    placementsMap_[PlacementId(p)] = kRewardedAdUnit;
  placementsMap_[PlacementId("Interstitial")] = kInterstitialAdUnit;
}

IronSourceProvider::~IronSourceProvider() {
  // Runs before the members are destroyed, so the service no longer holds a listener whose
  // handlers are going away.
  if (services_.sdk) services_.sdk->SetListener(nullptr);
}

void IronSourceProvider::Init(const std::string& appKey) {
  auto* sdk = services_.sdk;
  if (!sdk) return;
  // The handlers exist before the service may answer, so that no early answer is lost.
  auto rewarded = std::make_unique<IronSourceRewardedHandler>(services_);
  auto interstitial = std::make_unique<IronSourceInterstitialHandler>(services_);
  // The map owns the handlers, and these plain pointers stay valid because moving a unique_ptr
  // does not move its object. Init is to run once: a second call would destroy the handlers that
  // TryGetHandler has already given out.
  rewarded_ = rewarded.get();
  interstitial_ = interstitial.get();
  handlersMap_[kRewardedAdUnit] = std::move(rewarded);
  handlersMap_[kInterstitialAdUnit] = std::move(interstitial);
  sdk->SetListener(this);
  sdk->ValidateIntegration();
  sdk->SetMetaData("is_child_directed", "false");
  sdk->ShouldTrackNetworkState(true);
  sdk->Init(appKey);
  Platform::Log::Info(kAdProviderArea, "MobileAds is initialized.");
  // Only the first load is requested here; later ones come from the interstitial handler after a
  // closing or a failed load.
  sdk->LoadInterstitial();
}

// Null for a placement not in the map, and for a known one before Init or without a service. The
// provider keeps ownership of the result.
IAdPlacementHandler* IronSourceProvider::TryGetHandler(const PlacementId& placement) {
  auto unit = placementsMap_.find(placement);
  if (unit == placementsMap_.end()) return nullptr;
  auto handler = handlersMap_.find(unit->second);
  return handler == handlersMap_.end() ? nullptr : handler->second.get();
}

bool IronSourceProvider::AwaitingAnyResponse() const {
  for (const auto& [unit, handler] : handlersMap_)
    if (handler && handler->awaitingResponse()) return true;
  return false;
}

void IronSourceProvider::OnPause(bool paused) {
  if (services_.sdk) services_.sdk->OnApplicationPause(paused);
}

// The listener methods go through the atomic pointers and leave handlersMap_ alone, since they run
// on the service's thread.
void IronSourceProvider::OnRewardedVideoAvailabilityChanged(bool available) {
  if (auto* h = rewarded_.load()) h->OnAvailabilityChanged(available);
}
void IronSourceProvider::OnRewardedVideoOpened() {
  if (auto* h = rewarded_.load()) h->OnOpened();
}
void IronSourceProvider::OnRewardedVideoShowFailed(int code, const std::string& description) {
  if (auto* h = rewarded_.load()) h->OnShowFailed(code, description);
}
void IronSourceProvider::OnRewardedVideoClosed() {
  if (auto* h = rewarded_.load()) h->OnClosed();
}
void IronSourceProvider::OnRewardedVideoRewarded(const std::string& placement) {
  if (auto* h = rewarded_.load()) h->OnRewarded(placement);
}
void IronSourceProvider::OnInterstitialReady() {
  if (auto* h = interstitial_.load()) h->OnReady();
}
// The code and text are dropped: a failed load sends no error event and only leads to another try.
void IronSourceProvider::OnInterstitialLoadFailed(int, const std::string&) {
  if (auto* h = interstitial_.load()) h->OnLoadFailed();
}
void IronSourceProvider::OnInterstitialShowFailed(int code, const std::string& description) {
  if (auto* h = interstitial_.load()) h->OnShowFailed(code, description);
}
void IronSourceProvider::OnInterstitialClosed() {
  if (auto* h = interstitial_.load()) h->OnClosed();
}
void IronSourceProvider::OnInterstitialShowSucceeded() {
  if (auto* h = interstitial_.load()) h->OnShowSucceeded();
}
void IronSourceProvider::OnImpression(const Platform::Ads::ImpressionData& impression) {
  if (onImpression_) onImpression_(impression);
}

}  // namespace Corvanta::Ads
