#pragma once
// Where the player status's effects show: the screen on which XP is earned (the round, the map)
// implements it and queues them as its own effects; the status itself knows no view.
#include "game/status/XpAnimationModel.h"

namespace Tillbrook::Game {

class IPlayerStatusEffects {
 public:
  // The map's step that answers a queued progress check.
  static constexpr const char* SHOW_PLAYER_STATUS_PROGRESS = "SHOW_PLAYER_STATUS_PROGRESS";

  virtual ~IPlayerStatusEffects() = default;
  // The "+N" pop-up of XP just earned, rising from its point (the overlay step "XP_GAIN").
  virtual void ShowXpGain(const XpAnimationModel& gain) = 0;
  // The check of the pending XP against the badge and the dialog, behind the screen's return
  // ("WAIT_FOR_UI", then SHOW_PLAYER_STATUS_PROGRESS); false, queuing nothing, on a screen without
  // the status's badge.
  virtual bool QueueProgressCheck() = 0;
};

}  // namespace Tillbrook::Game
