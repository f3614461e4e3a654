#pragma once
// Sent once for each glade the map completes: the levels played on it and the glade's id.
#include <cstdint>

#include "services/AnalyticsEvent.h"

namespace Tillbrook::Game {

class GladeCompleteEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  GladeCompleteEvent(int32_t levelsOnGlade, int32_t gladeId) : HACustomEvent("gladeComplete") {
    AddParams("levels", levelsOnGlade);
    AddParams("stage", gladeId);
  }
};

}  // namespace Tillbrook::Game
