#pragma once
// The mechanic flags every card record carries, and the mechanic item a flag points at.
#include <cstdint>
#include <optional>
#include <vector>

#include "game/mechanics/Mechanics.h"

namespace Tillbrook::Game {

// Which mechanic item closes, locks or uses a card.
struct FeatureInfo {
  Mechanics MechanicsType = Mechanics::NONE;
  int32_t Id = -1;
  // A tap on the card counts even when it does not fit the open card (the keylock card).
  bool hasNotNeighborActionOverride = false;

  FeatureInfo Clone() const { return *this; }
  bool operator==(const FeatureInfo&) const = default;
};

class Features {
 public:
  int32_t hasAdditionalCards = 0;  // cards a bonus card adds to the deck
  bool hasExtraLock = false;
  FeatureInfo ClosedByFeature;
  FeatureInfo LockedByFeature;
  FeatureInfo UsedByFeature;
  bool closedByFeatureState = false;
  std::vector<Mechanics> lockedByFeatures;  // the kinds that lock the card now
  bool moveUpCardValue = false;
  bool moveDownCardValue = false;
  bool magent = false;  // kept with the record; nothing depends on it
  bool keyOfKeylock = false;
  // The live-ops event whose item lies on the card, as its integer kind; empty for none.
  std::optional<int32_t> tournamentType;

  // A card closed by a feature, or locked by any mechanic, takes no taps.
  bool TouchDisable() const { return closedByFeatureState || !lockedByFeatures.empty(); }
  bool IsLockedBy(Mechanics mechanic) const;
  void Lock(Mechanics mechanic);
  void Unlock(Mechanics mechanic);
  Features Clone() const { return *this; }  // value members: nothing is shared with the source

  bool operator==(const Features&) const = default;
};

}  // namespace Tillbrook::Game
