#pragma once
// The ad-mediation service as the game uses it, and our stand-in for it.
//
// The service is started with the application key; it then loads rewarded videos and interstitials
// by itself and shows them on request. Like the real one, it answers on a thread of its own: every
// listener call (availability, opened, rewarded, closed, failed, ready, impression) comes from the
// stand-in's worker thread, never from the caller's, so the game must hand them to its main thread.
//
// The stand-in's ad is a placeholder: with a host that draws it (the game's window), a show lasts
// until the host reports it closed; without one (headless) it is watched to its end after the ad's
// length of real time. What a developer build steers: the latency of every answer, no fill (no ad
// ever ready), a show that fails with a code, and a hang of the start or of an interstitial show
// (the call blocks its caller until Release, as a frozen native call does).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Platform::Ads {

struct ImpressionData {
  std::string adNetwork;
  std::string instanceName;
  std::string adUnit;
  double revenue = 0;
};

// Every call comes from the service's own thread.
class IAdMediationListener {
 public:
  virtual ~IAdMediationListener() = default;
  virtual void OnRewardedVideoAvailabilityChanged(bool available) = 0;
  virtual void OnRewardedVideoOpened() = 0;
  virtual void OnRewardedVideoShowFailed(int code, const std::string& description) = 0;
  virtual void OnRewardedVideoClosed() = 0;
  virtual void OnRewardedVideoRewarded(const std::string& placement) = 0;
  virtual void OnInterstitialReady() = 0;
  virtual void OnInterstitialLoadFailed(int code, const std::string& description) = 0;
  virtual void OnInterstitialShowFailed(int code, const std::string& description) = 0;
  virtual void OnInterstitialClosed() = 0;
  virtual void OnInterstitialShowSucceeded() = 0;
  virtual void OnImpression(const ImpressionData& impression) = 0;
};

class IAdMediationService {
 public:
  virtual ~IAdMediationService() = default;
  virtual void ValidateIntegration() = 0;
  virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
  virtual void ShouldTrackNetworkState(bool track) = 0;
  // The listener must outlive the service's answers (SetListener(nullptr) drops the later ones).
  virtual void SetListener(IAdMediationListener* listener) = 0;
  virtual void Init(const std::string& appKey) = 0;
  virtual bool IsRewardedVideoAvailable() = 0;
  virtual bool IsRewardedVideoPlacementCapped(const std::string& placement) = 0;
  virtual void ShowRewardedVideo(const std::string& placement) = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual void LoadInterstitial() = 0;
  virtual void ShowInterstitial(const std::string& placement) = 0;
  virtual void OnApplicationPause(bool paused) = 0;
};

struct AdMediationScript {
  enum class Hang { None, Start, Interstitial };
  int latencyMs = 300;     // before each answer
  bool noFill = false;     // no ad is ever ready
  int showFailCode = 0;    // not 0: every show fails with this code
  Hang hang = Hang::None;  // the call that never returns (until Release)
  float adSeconds = 5;     // the placeholder's length before it may be closed
  // An interstitial's end is told as closed alone, with neither success nor failure (as some ad
  // networks do).
  bool interstitialClosesWithoutResult = false;
  // How often a rewarded ad watched to its end is reported as rewarded (some networks report one
  // view more than once).
  int rewardReports = 1;
};

// What the host that draws the placeholder is told, on the service's thread; it must answer with
// CloseShownAd from its own thread when the player closes it.
struct ShownAd {
  bool rewarded = true;
  std::string placement;
  float seconds = 5;
};

class LocalAdMediation final : public IAdMediationService {
 public:
  explicit LocalAdMediation(AdMediationScript script = {});
  ~LocalAdMediation() override;
  LocalAdMediation(const LocalAdMediation&) = delete;
  LocalAdMediation& operator=(const LocalAdMediation&) = delete;

  void ValidateIntegration() override;
  void SetMetaData(const std::string& key, const std::string& value) override;
  void ShouldTrackNetworkState(bool track) override;
  void SetListener(IAdMediationListener* listener) override;
  void Init(const std::string& appKey) override;
  bool IsRewardedVideoAvailable() override;
  bool IsRewardedVideoPlacementCapped(const std::string& placement) override;
  void ShowRewardedVideo(const std::string& placement) override;
  bool IsInterstitialReady() override;
  void LoadInterstitial() override;
  void ShowInterstitial(const std::string& placement) override;
  void OnApplicationPause(bool paused) override;

  // Steering (any thread). A new script applies to the next answer.
  void SetScript(const AdMediationScript& script);
  AdMediationScript script() const;
  // A host draws the placeholder of each show and reports its end; without one a show is watched to
  // its end after its length. The host is called on the service's thread.
  void SetHost(std::function<void(const ShownAd&)> host);
  // The placeholder was closed: watched to its end or broken off.
  void CloseShownAd(bool watchedToEnd);
  // Lets a hung call return.
  void Release();

  // Every call made to the service, in order, names only (never the key).
  std::vector<std::string> calls() const;
  // Told of each call as it is made, on the caller's thread.
  std::function<void(const std::string& call)> onCall;
  bool started() const { return started_.load(); }
  const std::string& appKey() const { return appKey_; }
  const std::map<std::string, std::string>& metaData() const { return metaData_; }

 private:
  void Record(const std::string& call);
  void Post(std::function<void()> job, int delayMs);
  void Run();
  void HangHere();
  void LoadRewarded();
  // On the worker: a show's end (watched or broken off).
  void FinishShow(bool watched);
  // Calls the listener, if any, on the worker; SetListener waits for a call in flight.
  void Tell(const std::function<void(IAdMediationListener&)>& call);

  mutable std::mutex mutex_;
  std::mutex callMutex_;
  std::condition_variable wake_;
  struct Job {
    std::chrono::steady_clock::time_point at;
    std::function<void()> work;
  };
  std::deque<Job> jobs_;
  bool stopping_ = false;
  bool released_ = false;
  AdMediationScript script_;
  IAdMediationListener* listener_ = nullptr;
  std::function<void(const ShownAd&)> host_;
  std::vector<std::string> calls_;
  // The show in progress, if any.
  bool showing_ = false;
  ShownAd shown_;
  std::atomic<bool> started_{false};
  std::atomic<bool> rewardedReady_{false};
  std::atomic<bool> interstitialReady_{false};
  std::string appKey_;
  std::map<std::string, std::string> metaData_;
  std::thread worker_;
};

}  // namespace Platform::Ads
