#pragma once
// Events that invite the player back to their screen on their own once the player has gathered
// enough to play there. Each such event keeps a conditions object: it remembers the event's
// progress at the player's last look and says whether the event should show itself again.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/DataTypes.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

class LiveOpsManager;

struct EventBroseThresholder {
  LiveOpsEventType EventType = LiveOpsEventType::None;
  int32_t Threshold = 0;

  template <class V>
  void Fields(V& v) {
    TB_F(EventType);
    TB_F(Threshold);
  }
};

class EventBrowseConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(EventBrowseConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  std::vector<EventBroseThresholder> ThresholdList;
  std::vector<LiveOpsEventType> PriorityList = DefaultPriorityList();

  template <class V>
  void Fields(V& v) {
    TB_F(ThresholdList);
    TB_F(PriorityList);
  }
  static std::vector<LiveOpsEventType> DefaultPriorityList() {
    return {LiveOpsEventType::Dices, LiveOpsEventType::Slots, LiveOpsEventType::Vegetables, LiveOpsEventType::Decor};
  }
  // The first entry of the type, or none.
  std::optional<EventBroseThresholder> ThresholdOf(LiveOpsEventType type) const;
  // A threshold must be from 0 (the event's own default) to kMaxThreshold.
  static constexpr int32_t kMaxThreshold = 10'000;
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<EventBrowseConfig>& c);
};

class IEventBrowserConditions {
 public:
  virtual ~IEventBrowserConditions() = default;
  virtual void Browse() = 0;
  virtual void TryStopProcessing() = 0;
  virtual bool NeedToAutoShow() const = 0;
  virtual bool NeedToShow() const = 0;
  virtual void SaveBrowseValues() = 0;
};

class IBrowseableEvent {
 public:
  virtual ~IBrowseableEvent() = default;
  virtual LiveOpsEventType BrowseEventType() const = 0;
  virtual IEventBrowserConditions* GetConditions() = 0;
  virtual void Browse() = 0;
  virtual void PostBrowseProcessing() = 0;
};

class BaseEventBrowseConditions : public IEventBrowserConditions {
 public:
  explicit BaseEventBrowseConditions(std::optional<EventBroseThresholder> threshold) : threshold_(Valid(threshold)) {}
  void Browse() override {
    SaveBrowseValues();
    isBrowsing_ = true;
  }
  // A browse that changed nothing (the player looked and did nothing) takes the event out.
  void TryStopProcessing() override {
    if (isBrowsing_ && !IsBrowseValuesChanged()) processing_ = false;
    isBrowsing_ = false;
  }
  bool NeedToShow() const override { return NeedToAutoShow() && processing_; }
  const EventBroseThresholder& Threshold() const { return threshold_; }
  bool processing() const { return processing_; }

 protected:
  virtual bool IsBrowseValuesChanged() const = 0;
  // Subclasses adjust the kept threshold from their constructors.
  EventBroseThresholder& MutableThreshold() { return threshold_; }

 private:
  static EventBroseThresholder Valid(const std::optional<EventBroseThresholder>& t) { return t ? *t : EventBroseThresholder{}; }

  bool processing_ = true;
  EventBroseThresholder threshold_;
  bool isBrowsing_ = false;
};

// The conditions of the events played by spins or throws: shown again once the points changed since
// the last look and the currency covers the threshold's number of spins (9 without one).
class SpinTournamentBrowseConditions : public BaseEventBrowseConditions {
 public:
  static constexpr int32_t DEFAULT_SPIN_COUNT = 9;
  // The event's collected points and currency, read when asked.
  SpinTournamentBrowseConditions(std::function<int32_t()> points, std::function<int32_t()> currency,
                                 std::optional<EventBroseThresholder> threshold, int32_t spinPrice);
  void SaveBrowseValues() override { progress_ = points_ ? points_() : 0; }
  bool NeedToAutoShow() const override;

 protected:
  bool IsBrowseValuesChanged() const override { return (points_ ? points_() : 0) != progress_; }

 private:
  std::function<int32_t()> points_;
  std::function<int32_t()> currency_;
  int32_t progress_ = 0;
  int32_t spinPrice_ = 0;
};

// Held by the live-ops module: the browse priority and the thresholds.
class EventBrowser {
 public:
  explicit EventBrowser(std::shared_ptr<const EventBrowseConfig> config);
  void SkipNextCheckPoint(bool value) { skipCheckPoint_ = value; }
  bool skipCheckPoint() const { return skipCheckPoint_; }
  // The map's animation flow calls these after the map shows; no event browses from them.
  void TryBrowseEvent() {}
  void PostBrowseProcessing() {}
  // Orders two events by their types' places in the priority list.
  bool Comparison(const IBrowseableEvent& x, const IBrowseableEvent& y) const;
  const std::vector<LiveOpsEventType>& PriorityList() const { return priorityList_; }
  std::optional<EventBroseThresholder> ThresholdOf(LiveOpsEventType type) const;

 private:
  std::shared_ptr<const EventBrowseConfig> config_;
  std::vector<LiveOpsEventType> priorityList_ = EventBrowseConfig::DefaultPriorityList();
  bool skipCheckPoint_ = false;
};

}  // namespace Tillbrook::Game
