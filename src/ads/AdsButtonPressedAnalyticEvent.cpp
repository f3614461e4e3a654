/*
 * Sends an ad button's shows and taps to one reporter shared by all such buttons. SetReporter
 * fills it, Awake hooks the click, and enabling the object reports a show. Nothing is sent until
 * the reporter holds both a sender and a clock, so it has to be set before the first button is
 * enabled.
 */
#include "ads/AdsButtonPressedAnalyticEvent.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Corvanta::Ads {
namespace {
struct Reporter {
  AdsButtonPressedAnalyticEvent::Send send;
  std::function<std::int64_t()> nowSeconds;
};
Reporter& R() {
  static Reporter r;
  return r;
}
}  // namespace

void AdsButtonPressedAnalyticEvent::SetReporter(Send send, std::function<std::int64_t()> nowSeconds) {
  R() = Reporter{std::move(send), std::move(nowSeconds)};
}

void AdsButtonPressedAnalyticEvent::Awake() {
  if (auto* button = gameObject().GetComponent<Platform::Button>()) click_ = button->onClick.Subscribe([this] { ReportTap(); });
}

// A button whose placement is not set yet (the component is being added) reports nothing.
void AdsButtonPressedAnalyticEvent::ReportShown() {
  if (!R().send || !R().nowSeconds || placementId_.empty()) return;
  const std::int64_t now = R().nowSeconds();
  // The gap is at least two whole seconds: after a show at 100, one at 101 is dropped and one at
  // 102 is sent.
  if (now - lastEventTime_ <= 1) return;
  lastEventTime_ = now;
  Analytics::HACustomEvent e("adsShowEvent");
  e.AddParams("time", Analytics::AnalyticsValue(now));
  e.AddParams("message", Analytics::AnalyticsValue(placementId_ + " is shown"));
  R().send(e);
}

// Unlike a show, a tap has no time gap, so every click is sent.
void AdsButtonPressedAnalyticEvent::ReportTap() {
  if (!R().send || !R().nowSeconds) return;
  Analytics::HACustomEvent e("adsButtonTapEvent");
  e.AddParams("time", Analytics::AnalyticsValue(R().nowSeconds()));
  e.AddParams("message", Analytics::AnalyticsValue(placementId_));
  R().send(e);
}

}  // namespace Corvanta::Ads
