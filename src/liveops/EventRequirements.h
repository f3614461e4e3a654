#pragma once
// The start requirements of the event types: what a player must have done before a type's runs start
// for them, one record per type in one configuration asset. A type without a record has none.
#include <cstdint>
#include <memory>

#include "data/DataTypes.h"
#include "data/SerializableDictionary.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

// What the requirements are checked against (the profile, the play sessions and the clock).
struct RequirementFacts {
  int32_t levelsPlayed = 0;
  int64_t sessionIndex = 0;
  int32_t currentGlade = 0;
  int64_t daysFromInstall = 0;  // whole days since the install, truncated
};

struct LiveOpsEventRequirements {
  int32_t levelsPlayedAmount = 0;
  int32_t currentSession = 0;
  int32_t currentGlade = 0;
  int32_t daysFromInstall = 0;
  bool actionDone = true;
  bool anotherLiveOpsActive = true;
  // A run is not started with less real time than this left.
  int32_t minHoursToStart = 0;

  template <class V>
  void Fields(V& v) {
    TB_F(levelsPlayedAmount);
    TB_F(currentSession);
    TB_F(currentGlade);
    TB_F(daysFromInstall);
    TB_F(actionDone);
    TB_F(anotherLiveOpsActive);
    TB_F(minHoursToStart);
  }
  bool IsPassed(const RequirementFacts& facts) const;
  // Whether a run that ends at realEndMs may still start at nowMs.
  bool LeavesEnoughTime(int64_t realEndMs, int64_t nowMs) const;
};

using EventRequirementMap = SerializableDictionary<LiveOpsEventType, LiveOpsEventRequirements>;

class EventsRequirementsConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(EventsRequirementsConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  EventRequirementMap _eventRequirementMap;

  template <class V>
  void Fields(V& v) {
    TB_F(_eventRequirementMap);
  }
  // The type's record, or none.
  const LiveOpsEventRequirements* GetRequirementsByType(LiveOpsEventType type) const { return _eventRequirementMap.Find(type); }
};

}  // namespace Tillbrook::Game
