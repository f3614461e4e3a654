#pragma once
// The door mechanic's rules in a round. The field plays as a chain of patterns with a door in front
// of each next one; the current door opens when the player has dropped every card that holds one
// of its keys. Each collected key is a "DOOR_ANIMATION" step (the key flies to the door); the drop
// that opens the door makes the next door current, and the round's pattern change, hearing
// OnPatternChange, replaces the field by the next pattern. The last door opens nothing: it shows
// the last-pattern sign. Undo never returns a key or closes a door.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "game/mechanics/MechanicModels.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "round/mechanics/MechanicsRoundContext.h"

namespace Tillbrook::Game {

class DoorMechanicRules : public DoorMechanicsModel {
 public:
  static constexpr const char* kAnalyticsName = "doorAndKey";
  // TryAddKey's answers.
  static constexpr int32_t kNotAKey = -1;
  static constexpr int32_t kKeyCollected = 0;
  static constexpr int32_t kDoorOpened = 1;

  // Raised with the door's id each time a door becomes current (the first time, at Init, before
  // anyone listens).
  Platform::Event<int32_t> OnPatternChange;

  void Init(const MechanicsRoundContext& context) override;
  void ProcessAction(const std::shared_ptr<BaseAction>& action) override;
  void Destroy() override;

  // The current door; before Init the first door of the chain; none for a chain without doors.
  std::shared_ptr<DoorPatternModel> CurrentDoorPattern() const;
  // Raised after the current door changed (the view follows it).
  Platform::Event<> OnCurrentDoorChanged;

  // Where the current door's keys lie: the world places of its key holders still on the field.
  std::vector<Platform::Vector3> KeyHolderPositions() const;

  // Places the keys the door still misses on distinct candidates it does not hold yet; a door
  // short of candidates gets what there is and the error is logged. Nothing for the last door.
  static void SetMissingKey(DoorPatternModel& door);
  // -1: the card holds no key of the door; 0: a key collected; 1: the door's last key (it opens).
  static int32_t TryAddKey(DoorPatternModel& door, int32_t cardId);

 private:
  void SetCurrentDoor();
  void OnDoorUnlocked();

  bool bound_ = false;
  MechanicsRoundContext context_;
  std::deque<std::shared_ptr<DoorPatternModel>> queue_;
  std::shared_ptr<DoorPatternModel> current_;
};

}  // namespace Tillbrook::Game
