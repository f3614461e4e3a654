/*
 * Keeps app events in memory behind an initialisation gate. Init opens the gate through Later;
 * until then activations, events and purchases are only counted as refused, though the call record
 * still lists them.
 */
#include "platform/services/SocialAppEvents.h"

namespace Platform::Social {

void LocalAppEvents::Init(std::function<void()> onInitComplete) {
  Record("Init");
  if (initialized_ || initializing_ || initNeverFinishes) return;
  // Set before Later, which runs the answer at once when there is no engine: set afterwards, it
  // would stay true.
  initializing_ = true;
  Later(initDelayMs, [this, done = std::move(onInitComplete)] {
    initializing_ = false;
    initialized_ = true;
    if (done) done();
  });
}

void LocalAppEvents::SetAutoLogAppEventsEnabled(bool enabled) {
  Record("SetAutoLogAppEventsEnabled");
  autoLogging_ = enabled;
}

void LocalAppEvents::ActivateApp() {
  Record("ActivateApp");
  if (!initialized_) {
    ++refused_;
    return;
  }
  ++activations_;
}

void LocalAppEvents::LogAppEvent(const std::string& name, std::optional<float> valueToSum, const Services::ParamMap& parameters) {
  Record("LogAppEvent " + name);
  if (!initialized_) {
    ++refused_;
    return;
  }
  logged_.push_back({name, valueToSum, {}, parameters});
}

void LocalAppEvents::LogPurchase(float amount, const std::string& currency, const Services::ParamMap& parameters) {
  Record("LogPurchase");
  if (!initialized_) {
    ++refused_;
    return;
  }
  // Purchases share the list with plain events, whose currency stays empty.
  logged_.push_back({"fb_mobile_purchase", amount, currency, parameters});
}

}  // namespace Platform::Social
