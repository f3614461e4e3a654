/*
 * Supplies the rules by which events invite the player back: a threshold per event type, a
 * priority order, and the test that spin events pass once the points have changed and the currency
 * suffices. Config thresholds are checked into range first, and a 0 is later replaced by the spin
 * event's own default.
 */
#include "liveops/EventBrowser.h"

#include <algorithm>

#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(EventBrowseConfig)

std::optional<EventBroseThresholder> EventBrowseConfig::ThresholdOf(LiveOpsEventType type) const {
  for (const auto& t : ThresholdList)
    if (t.EventType == type) return t;
  return std::nullopt;
}

void EventBrowseConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<EventBrowseConfig>& c) {
  for (auto& t : ThresholdList)
    if (t.Threshold < 0 || t.Threshold > kMaxThreshold) {
      c.Report("ThresholdList", "thresholds must be from 0 to " + std::to_string(kMaxThreshold));
      // The bad value is corrected in place as well as reported, and 0 makes a spin event use its
      // default count.
      t.Threshold = 0;
    }
}

SpinTournamentBrowseConditions::SpinTournamentBrowseConditions(std::function<int32_t()> points, std::function<int32_t()> currency,
                                                               std::optional<EventBroseThresholder> threshold, int32_t spinPrice)
    : BaseEventBrowseConditions(threshold), points_(std::move(points)), currency_(std::move(currency)), spinPrice_(spinPrice) {
  // A missing threshold arrives as 0 as well, so both cases become 9 spins.
  if (MutableThreshold().Threshold == 0) MutableThreshold().Threshold = DEFAULT_SPIN_COUNT;
}

bool SpinTournamentBrowseConditions::NeedToAutoShow() const {
  const int64_t currency = currency_ ? currency_() : 0;
  // At a spin price of 50 and the default 9 spins, 450 currency is enough and 449 is not. The
  // product is taken in 64 bits, as a large price times a threshold of up to 10,000 could overflow
  // 32.
  return IsBrowseValuesChanged() && currency >= int64_t{spinPrice_} * Threshold().Threshold;
}

EventBrowser::EventBrowser(std::shared_ptr<const EventBrowseConfig> config) : config_(std::move(config)) {
  // Without a config the default priority list stays in place.
  if (config_) priorityList_ = config_->PriorityList;
}

bool EventBrowser::Comparison(const IBrowseableEvent& x, const IBrowseableEvent& y) const {
  const auto place = [this](LiveOpsEventType t) {
    const auto it = std::find(priorityList_.begin(), priorityList_.end(), t);
    // A type missing from the list gets the list's size as its place, so it sorts after the listed
    // ones. Two missing types tie, and neither comes before the other.
    return it - priorityList_.begin();
  };
  return place(x.BrowseEventType()) < place(y.BrowseEventType());
}

std::optional<EventBroseThresholder> EventBrowser::ThresholdOf(LiveOpsEventType type) const {
  return config_ ? config_->ThresholdOf(type) : std::nullopt;
}

}  // namespace Tillbrook::Game
