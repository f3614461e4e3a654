#pragma once
// Reports the shows and taps of an ad button: "adsShowEvent" when the button is shown (at most once a
// second, so a dialog that hides and shows it again in a blink reports once) and "adsButtonTapEvent"
// on a tap. The button is the object's own; the placement text comes with the template.
#include <cstdint>
#include <functional>
#include <string>

#include "core/BaseComponent.h"
#include "platform/engine/Event.h"

namespace Corvanta::Analytics {
class HACustomEvent;
}

namespace Corvanta::Ads {

class AdsButtonPressedAnalyticEvent final : public Core::Structure::BaseComponent {
 public:
  using Send = std::function<void(const Analytics::HACustomEvent&)>;
  std::string ClassName() const override { return "AdsButtonPressedAnalyticEvent"; }
  // Where every ad button reports, and the game clock in whole Unix seconds (set by the ads' wiring).
  static void SetReporter(Send send, std::function<std::int64_t()> nowSeconds);

  void SetPlacementId(std::string placement) { placementId_ = std::move(placement); }
  // The steps, also for the tests.
  void ReportShown();
  void ReportTap();

 protected:
  void Awake() override;
  void OnEnable() override { ReportShown(); }
  void OnDestroy() override { click_.Reset(); }

 private:
  std::string placementId_;
  std::int64_t lastEventTime_ = 0;
  Platform::Subscription click_;
};

}  // namespace Corvanta::Ads
