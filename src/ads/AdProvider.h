#pragma once
// Between the ads module and the ad service: a provider that maps each placement to its ad unit and
// each ad unit to its handler, and the two handlers (rewarded videos and interstitials). The service
// answers on its own thread; there the handlers only move their two flags and report the hang
// guard's states, and hand every other effect (the availability, the subscribers, the error event)
// to the main thread through the hand-over queue.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/HandOverQueue.h"
#include "core/ReactiveProperty.h"
#include "platform/services/AdMediation.h"

namespace Corvanta::Ads {

// A placement's text, and an ad unit's: equal when their texts are.
struct PlacementId {
  std::string Value;
  PlacementId(std::string v = {}) : Value(std::move(v)) {}
  PlacementId(const char* v) : Value(v) {}
  operator const std::string&() const { return Value; }
  bool operator==(const PlacementId&) const = default;
  bool operator==(const std::string& text) const { return Value == text; }
  auto operator<=>(const PlacementId&) const = default;
};
struct AdUnitId {
  std::string Value;
  AdUnitId(std::string v = {}) : Value(std::move(v)) {}
  AdUnitId(const char* v) : Value(v) {}
  operator const std::string&() const { return Value; }
  bool operator==(const AdUnitId&) const = default;
  bool operator==(const std::string& text) const { return Value == text; }
  auto operator<=>(const AdUnitId&) const = default;
};

// The operations the hang guard watches.
enum class TrackingState : std::int32_t { UNTRACKED = 0, INITIALISING_ADS = 1, INTERSTITIAL = 2, REWARDED = 3 };
const char* TrackingStateName(TrackingState state);

using TextSubscription = std::shared_ptr<Corvanta::Subscription<std::string>>;
using PlainSubscription = std::shared_ptr<Corvanta::Subscription<void>>;

class IAdPlacementHandler {
 public:
  virtual ~IAdPlacementHandler() = default;
  // Whether the service has an ad ready; changes on the main thread only.
  virtual Corvanta::ReactiveProperty<bool>& IsAvailable() = 0;
  virtual TextSubscription SubscribeOnReward(std::function<void(const std::string&)> callback) = 0;
  virtual TextSubscription SubscribeOnFail(std::function<void(const std::string&)> callback) = 0;
  virtual PlainSubscription SubscribeOnClosed(std::function<void()> callback) = 0;
  // Starts a show; false when no ad is ready or a show still waits for its answer.
  virtual bool TryToWatchAd(const PlacementId& placement) = 0;
  // Whether the service caps the placement by itself.
  virtual bool IsCapped(const PlacementId&) { return false; }
};

class IAdProvider {
 public:
  virtual ~IAdProvider() = default;
  virtual void Init(const std::string& appKey) = 0;
  virtual IAdPlacementHandler* TryGetHandler(const PlacementId& placement) = 0;
  virtual void OnPause(bool paused) = 0;
};

// How a failed interstitial load is tried again: after 1 s of game time, doubling to at most 64 s; a
// load that succeeds starts the count again.
class LoadBackOff {
 public:
  static constexpr float kFirstSeconds = 1;
  static constexpr float kMaxSeconds = 64;
  float NextDelaySeconds() {
    const float d = next_;
    next_ = next_ * 2 > kMaxSeconds ? kMaxSeconds : next_ * 2;
    return d;
  }
  void Reset() { next_ = kFirstSeconds; }

 private:
  float next_ = kFirstSeconds;
};

struct HandlerServices {
  Platform::Ads::IAdMediationService* sdk = nullptr;
  HandOverQueue* queue = nullptr;
  // The hang guard's reports; called on any thread.
  std::function<void(TrackingState, bool isStart)> track;
  // The error event ("adsErrorEvent"), sent on the main thread: code and description.
  std::function<void(int code, const std::string& description)> sendError;
  // Runs a step after this many seconds of game time (the interstitial's load back-off).
  std::function<void(float seconds, std::function<void()> step)> after;
};

// The common part of the two handlers: the subscriber lists and the two flags the service's thread
// writes.
class AdHandlerBase : public IAdPlacementHandler {
 public:
  explicit AdHandlerBase(HandlerServices services) : services_(std::move(services)) {}
  Corvanta::ReactiveProperty<bool>& IsAvailable() override { return isAvailableProperty_; }
  TextSubscription SubscribeOnReward(std::function<void(const std::string&)> callback) override;
  TextSubscription SubscribeOnFail(std::function<void(const std::string&)> callback) override;
  PlainSubscription SubscribeOnClosed(std::function<void()> callback) override;
  bool awaitingResponse() const { return awaitingResponse_.load(); }

 protected:
  void Post(std::function<void()> step);
  // Main thread: to every live subscriber, in subscription order, with the placement asked for.
  void DispatchReward();
  void DispatchFail();
  void DispatchClosed();
  void PostError(int code, const std::string& description);

  HandlerServices services_;
  Corvanta::ReactiveProperty<bool> isAvailableProperty_{false};
  std::atomic<bool> awaitingResponse_{false};
  std::atomic<bool> isAvailable_{false};
  std::string lastPlacementId_;  // main thread only

 private:
  std::vector<TextSubscription> onReward_;
  std::vector<TextSubscription> onFail_;
  std::vector<PlainSubscription> onClosed_;
};

class IronSourceRewardedHandler final : public AdHandlerBase {
 public:
  explicit IronSourceRewardedHandler(HandlerServices services);
  bool TryToWatchAd(const PlacementId& placement) override;
  bool IsCapped(const PlacementId& placement) override;

  // The service's thread.
  void OnAvailabilityChanged(bool available);
  void OnOpened();
  void OnShowFailed(int code, const std::string& description);
  void OnClosed();
  void OnRewarded(const std::string& sdkPlacement);
};

class IronSourceInterstitialHandler final : public AdHandlerBase {
 public:
  explicit IronSourceInterstitialHandler(HandlerServices services);
  bool TryToWatchAd(const PlacementId& placement) override;

  // The service's thread.
  void OnReady();
  void OnLoadFailed();
  void OnShowFailed(int code, const std::string& description);
  void OnClosed();
  void OnShowSucceeded();

 private:
  LoadBackOff backOff_;  // main thread only
};

class IronSourceProvider final : public IAdProvider, public Platform::Ads::IAdMediationListener {
 public:
  static constexpr const char* kRewardedAdUnit = "rewardedAdUnit";
  static constexpr const char* kInterstitialAdUnit = "interstitialAdUnit";

  // The impression report runs on the service's thread.
  IronSourceProvider(HandlerServices services, std::function<void(const Platform::Ads::ImpressionData&)> onImpression);
  ~IronSourceProvider() override;

  void Init(const std::string& appKey) override;
  IAdPlacementHandler* TryGetHandler(const PlacementId& placement) override;
  void OnPause(bool paused) override;
  // A show was started and the service has not answered it yet (any ad unit).
  bool AwaitingAnyResponse() const;

  void OnRewardedVideoAvailabilityChanged(bool available) override;
  void OnRewardedVideoOpened() override;
  void OnRewardedVideoShowFailed(int code, const std::string& description) override;
  void OnRewardedVideoClosed() override;
  void OnRewardedVideoRewarded(const std::string& placement) override;
  void OnInterstitialReady() override;
  void OnInterstitialLoadFailed(int code, const std::string& description) override;
  void OnInterstitialShowFailed(int code, const std::string& description) override;
  void OnInterstitialClosed() override;
  void OnInterstitialShowSucceeded() override;
  void OnImpression(const Platform::Ads::ImpressionData& impression) override;

 private:
  HandlerServices services_;
  std::function<void(const Platform::Ads::ImpressionData&)> onImpression_;
  std::map<PlacementId, AdUnitId> placementsMap_;
  std::map<AdUnitId, std::unique_ptr<AdHandlerBase>> handlersMap_;
  // Set before the service starts and never again: the service's thread reads them.
  std::atomic<IronSourceRewardedHandler*> rewarded_{nullptr};
  std::atomic<IronSourceInterstitialHandler*> interstitial_{nullptr};
};

}  // namespace Corvanta::Ads
