/*
 * Imitates an ad service by queueing timed jobs that one worker thread runs, earliest first. A
 * load or show request posts a job; when due, it checks the script and the ready flags and reports
 * through Tell. A show that starts is ended by FinishShow, reached from the host's close or from a
 * timer. The mutex mutex_ guards the queue and the show's state, while callMutex_ is held during
 * listener calls; where both are needed, callMutex_ is taken first.
 */
#include "platform/services/AdMediation.h"

#include <chrono>

namespace Platform::Ads {
namespace {
constexpr const char* kNetwork = "standIn";
// What one shown ad earns, in USD: a plausible figure for the impression report.
constexpr double kRevenue = 0.0125;
}  // namespace

LocalAdMediation::LocalAdMediation(AdMediationScript script) : script_(script) {
  worker_ = std::thread([this] { Run(); });
}

// Raising released_ frees callers stuck in HangHere, and stopping_ ends the worker after its
// current job; jobs still queued are dropped. The join must come before the members go, as the
// worker uses them, so this must not run on the worker itself.
LocalAdMediation::~LocalAdMediation() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    released_ = true;
    listener_ = nullptr;
  }
  wake_.notify_all();
  worker_.join();
}

void LocalAdMediation::Record(const std::string& call) {
  {
    std::lock_guard lock(mutex_);
    calls_.push_back(call);
  }
  // Called after the lock is released, so the handler may use calls() or script(), which take the
  // same non-recursive mutex.
  if (onCall) onCall(call);
}

std::vector<std::string> LocalAdMediation::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void LocalAdMediation::SetScript(const AdMediationScript& script) {
  std::lock_guard lock(mutex_);
  script_ = script;
}

AdMediationScript LocalAdMediation::script() const {
  std::lock_guard lock(mutex_);
  return script_;
}

void LocalAdMediation::SetHost(std::function<void(const ShownAd&)> host) {
  std::lock_guard lock(mutex_);
  host_ = std::move(host);
}

// A listener being removed is not called again once this returns: the call in flight is waited for.
void LocalAdMediation::SetListener(IAdMediationListener* listener) {
  // Tell holds this mutex while the listener runs, so calling SetListener from inside a listener
  // callback would lock it twice on one thread. A listener must not do that.
  std::lock_guard call(callMutex_);
  std::lock_guard lock(mutex_);
  listener_ = listener;
}

void LocalAdMediation::Tell(const std::function<void(IAdMediationListener&)>& call) {
  std::lock_guard hold(callMutex_);
  IAdMediationListener* l = nullptr;
  {
    // Held just long enough to copy the pointer, so the listener can make new requests, which lock
    // mutex_ themselves.
    std::lock_guard lock(mutex_);
    l = listener_;
  }
  if (l) call(*l);
}

void LocalAdMediation::Post(std::function<void()> job, int delayMs) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs < 0 ? 0 : delayMs), std::move(job)});
  }
  // The worker may be asleep until a later job and has to look again. Threads in HangHere wait on
  // the same condition, so waking a single one could miss the worker.
  wake_.notify_all();
}

void LocalAdMediation::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (jobs_.empty()) {
      wake_.wait(lock);
      continue;
    }
    // The earliest due job first; jobs due at the same time keep their order.
    auto next = jobs_.begin();
    for (auto it = jobs_.begin(); it != jobs_.end(); ++it)
      if (it->at < next->at) next = it;
    if (std::chrono::steady_clock::now() < next->at) {
      // A newly posted job can end this wait early, so the loop picks the earliest again instead
      // of running this one.
      wake_.wait_until(lock, next->at);
      continue;
    }
    auto work = std::move(next->work);
    jobs_.erase(next);
    // Jobs call Tell and Post, which lock mutex_; running them with it held would deadlock.
    lock.unlock();
    work();
    lock.lock();
  }
}

void LocalAdMediation::HangHere() {
  std::unique_lock lock(mutex_);
  // Nothing sets released_ back to false, so after one Release later hangs return at once.
  wake_.wait(lock, [this] { return released_; });
}

void LocalAdMediation::Release() {
  {
    std::lock_guard lock(mutex_);
    released_ = true;
  }
  wake_.notify_all();
}

void LocalAdMediation::ValidateIntegration() { Record("ValidateIntegration"); }

void LocalAdMediation::SetMetaData(const std::string& key, const std::string& value) {
  Record("SetMetaData " + key);
  std::lock_guard lock(mutex_);
  metaData_[key] = value;
}

void LocalAdMediation::ShouldTrackNetworkState(bool track) {
  Record(std::string("ShouldTrackNetworkState ") + (track ? "true" : "false"));
}

void LocalAdMediation::Init(const std::string& appKey) {
  Record("Init");
  // The hang comes before started_ is set, so the availability queries answer false until Release.
  if (script().hang == AdMediationScript::Hang::Start) HangHere();
  appKey_ = appKey;
  started_ = true;
  LoadRewarded();
}

void LocalAdMediation::LoadRewarded() {
  const AdMediationScript s = script();
  Post(
      [this] {
        const bool fill = !script().noFill;
        // The exchange stores the new state and yields the old one. Staying without an ad is
        // silent, losing one is reported, and a fill is reported even if one was ready before.
        if (rewardedReady_.exchange(fill) == fill && !fill) return;
        Tell([&](IAdMediationListener& l) { l.OnRewardedVideoAvailabilityChanged(fill); });
      },
      s.latencyMs);
}

bool LocalAdMediation::IsRewardedVideoAvailable() { return started_ && rewardedReady_; }

// The stand-in caps no placement: the game's own limits are what is under test.
bool LocalAdMediation::IsRewardedVideoPlacementCapped(const std::string&) { return false; }

void LocalAdMediation::ShowRewardedVideo(const std::string& placement) {
  Record("ShowRewardedVideo " + placement);
  // The failure code and length are fixed at the request; a script set during the latency does not
  // change them. LoadRewarded, in contrast, reads noFill when its job runs.
  const AdMediationScript s = script();
  Post(
      [this, placement, s] {
        // Readiness is judged when the job runs, so of two quick requests the second fails with
        // 509 once the first has used the video.
        if (s.showFailCode != 0 || !rewardedReady_) {
          Tell([&](IAdMediationListener& l) {
            l.OnRewardedVideoShowFailed(s.showFailCode != 0 ? s.showFailCode : 509, "Show Fail - No ads to show");
          });
          return;
        }
        std::function<void(const ShownAd&)> host;
        {
          std::lock_guard lock(mutex_);
          showing_ = true;
          shown_ = ShownAd{true, placement, s.adSeconds};
          host = host_;
        }
        // The video is used up: the next one loads while this one plays.
        rewardedReady_ = false;
        Tell([&](IAdMediationListener& l) {
          l.OnRewardedVideoOpened();
          l.OnRewardedVideoAvailabilityChanged(false);
          l.OnImpression({kNetwork, "standIn_rewarded", "rewarded_video", kRevenue});
        });
        // Without a host a timer ends the show: 5 seconds become a job due in 5000 ms.
        if (host)
          host(shown_);
        else
          Post([this] { FinishShow(true); }, static_cast<int>(s.adSeconds * 1000));
      },
      s.latencyMs);
}

void LocalAdMediation::CloseShownAd(bool watchedToEnd) {
  Record(std::string("CloseShownAd ") + (watchedToEnd ? "watched" : "brokenOff"));
  // Goes through the queue so that the end is reported on the worker, whichever thread closes the
  // ad.
  Post([this, watchedToEnd] { FinishShow(watchedToEnd); }, 0);
}

void LocalAdMediation::FinishShow(bool watched) {
  ShownAd shown;
  {
    std::lock_guard lock(mutex_);
    // The first close clears showing_, so a second one for the same show reports nothing.
    if (!showing_) return;
    showing_ = false;
    shown = shown_;
  }
  const AdMediationScript s = script();
  const bool closesWithoutResult = s.interstitialClosesWithoutResult;
  Tell([&](IAdMediationListener& l) {
    if (shown.rewarded) {
      // Rewards are told before the close: with rewardReports at 2 a watched ad gives two, a
      // broken-off one none.
      for (int i = 0; watched && i < s.rewardReports; ++i) l.OnRewardedVideoRewarded(shown.placement);
      l.OnRewardedVideoClosed();
    } else {
      if (!closesWithoutResult) l.OnInterstitialShowSucceeded();
      l.OnInterstitialClosed();
    }
  });
  // Only rewarded videos are reloaded here; the next interstitial needs a LoadInterstitial call.
  if (shown.rewarded) LoadRewarded();
}

bool LocalAdMediation::IsInterstitialReady() { return started_ && interstitialReady_; }

void LocalAdMediation::LoadInterstitial() {
  Record("LoadInterstitial");
  const AdMediationScript s = script();
  Post(
      [this, s] {
        Tell([&](IAdMediationListener& l) {
          if (s.noFill) {
            l.OnInterstitialLoadFailed(509, "Load Fail - No fill");
            return;
          }
          // Set before the callback, so a listener asking IsInterstitialReady from within it gets
          // true once the service has started.
          interstitialReady_ = true;
          l.OnInterstitialReady();
        });
      },
      s.latencyMs);
}

void LocalAdMediation::ShowInterstitial(const std::string& placement) {
  Record("ShowInterstitial " + placement);
  const AdMediationScript s = script();
  // Blocks the caller before the job is posted; after Release the show goes on as usual.
  if (s.hang == AdMediationScript::Hang::Interstitial) HangHere();
  Post(
      [this, placement, s] {
        if (s.showFailCode != 0 || !interstitialReady_) {
          Tell([&](IAdMediationListener& l) {
            l.OnInterstitialShowFailed(s.showFailCode != 0 ? s.showFailCode : 509, "Show Fail - No ads to show");
          });
          return;
        }
        interstitialReady_ = false;
        std::function<void(const ShownAd&)> host;
        {
          std::lock_guard lock(mutex_);
          showing_ = true;
          shown_ = ShownAd{false, placement, s.adSeconds};
          host = host_;
        }
        Tell([&](IAdMediationListener& l) { l.OnImpression({kNetwork, "standIn_interstitial", "interstitial", kRevenue}); });
        if (host)
          host(shown_);
        else
          Post([this] { FinishShow(true); }, static_cast<int>(s.adSeconds * 1000));
      },
      s.latencyMs);
}

void LocalAdMediation::OnApplicationPause(bool paused) {
  Record(std::string("OnApplicationPause ") + (paused ? "true" : "false"));
}

}  // namespace Platform::Ads
