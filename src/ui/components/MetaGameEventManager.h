#pragma once
// What a feature manager (a live-ops event, a sale, the piggy bank, the offer wall, the missions)
// offers to the map HUD's badge slot that shows it.
#include <cstdint>
#include <string>

#include "platform/engine/Event.h"

namespace Tillbrook::Game {

class IMetaGameEventManager {
 public:
  virtual ~IMetaGameEventManager() = default;
  Platform::Event<const std::string&> OnStartedNewMetaGameEvent;
  Platform::Event<const std::string&> OnRefreshedMetaGameEvent;
  Platform::Event<const std::string&> OnEventWasStopped;
  Platform::Event<> OnTimeWasOut;

  // The name of the feature's badge template.
  virtual std::string GetBadgeName() const = 0;
  // Whole seconds left, 0 when nothing runs.
  virtual int64_t GetCurrentMetaGameEventTimer() = 0;
  virtual bool IsCurrentMetaGameEventActive() const = 0;
};

class IHasPendingReward {
 public:
  virtual ~IHasPendingReward() = default;
  // True while the feature holds rewards the player has not collected.
  virtual bool HasPendingRewards() const = 0;
};

}  // namespace Tillbrook::Game
