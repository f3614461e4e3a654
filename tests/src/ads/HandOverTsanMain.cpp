// The hand-over queue under the stand-in ad service that answers from its own thread, built with
// ThreadSanitizer (which cannot be mixed with the address sanitizer of the dev preset): a second
// producer thread adds steps too, the main thread takes one a frame. Any data race fails the run.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "ads/HandOverQueue.h"
#include "platform/services/AdMediation.h"

namespace {

int failures = 0;
void Expect(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

// The service's answers, handed over as the game's handlers hand them (flags written on its thread).
class Listener final : public Platform::Ads::IAdMediationListener {
 public:
  explicit Listener(Corvanta::Ads::HandOverQueue& q) : queue_(q) {}
  void OnRewardedVideoAvailabilityChanged(bool available) override {
    ready = available;
    queue_.RegisterAction([this, available] { seen.push_back(available ? "ready" : "notReady"); });
  }
  void OnRewardedVideoOpened() override {
    queue_.RegisterAction([this] { seen.push_back("opened"); });
  }
  void OnRewardedVideoShowFailed(int, const std::string&) override {
    queue_.RegisterAction([this] { seen.push_back("failed"); });
  }
  void OnRewardedVideoClosed() override {
    awaiting = false;
    queue_.RegisterAction([this] { seen.push_back("closed"); });
  }
  void OnRewardedVideoRewarded(const std::string& p) override {
    queue_.RegisterAction([this, p] { seen.push_back("reward " + p); });
  }
  void OnInterstitialReady() override {}
  void OnInterstitialLoadFailed(int, const std::string&) override {}
  void OnInterstitialShowFailed(int, const std::string&) override {}
  void OnInterstitialClosed() override {}
  void OnInterstitialShowSucceeded() override {}
  void OnImpression(const Platform::Ads::ImpressionData&) override {}

  std::atomic<bool> ready{false};
  std::atomic<bool> awaiting{false};
  std::vector<std::string> seen;  // main thread only

 private:
  Corvanta::Ads::HandOverQueue& queue_;
};

bool PumpUntil(Corvanta::Ads::HandOverQueue& q, const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    if (!q.DispatchOne()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace

int main() {
  Corvanta::Ads::HandOverQueue queue;
  Platform::Ads::AdMediationScript script;
  script.latencyMs = 1;
  script.adSeconds = 0.001f;
  auto sdk = std::make_unique<Platform::Ads::LocalAdMediation>(script);
  Listener listener(queue);
  sdk->SetListener(&listener);
  sdk->Init("0123abcde");

  // A second producer: steps added while the service's thread adds its own and the main thread takes.
  std::atomic<int> extraRun{0};
  std::thread other([&] {
    for (int i = 0; i < 500; ++i) queue.RegisterAction([&] { ++extraRun; });
  });

  int rewards = 0;
  for (int round = 0; round < 20; ++round) {
    Expect(PumpUntil(queue, [&] { return sdk->IsRewardedVideoAvailable(); }), "an ad becomes ready");
    listener.awaiting = true;
    sdk->ShowRewardedVideo("FreeGame");
    Expect(PumpUntil(queue, [&] { return !listener.awaiting && queue.Pending() == 0; }), "the show is answered");
  }
  other.join();
  Expect(PumpUntil(queue, [&] { return queue.Pending() == 0; }), "every step is taken");
  for (const auto& s : listener.seen) rewards += s == "reward FreeGame";
  Expect(rewards == 20, "every show is rewarded once");
  Expect(extraRun == 500, "every step of the other producer runs once");
  // Steering from the main thread while the service works.
  sdk->SetScript(script);
  sdk->SetListener(nullptr);
  sdk.reset();
  if (failures == 0) std::puts("hand-over under ThreadSanitizer: passed");
  return failures == 0 ? 0 : 1;
}
