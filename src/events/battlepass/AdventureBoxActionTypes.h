#pragma once
// The map steps of the battle pass's badge, played by the map when their turn on the main action
// queue comes (without the badge on screen a step completes at once): the popup cards of the
// missions that moved, the farewell clip when the battle pass is over for good, and the badge's
// mission-start clip. The badge's first-time hint is a tip of the map's learning steps
// (LearningActionTypes::SHOW_ADVENTURE_BOX_BADGE_HINT). The kinds are declared in
// AdventureBoxActionTypes.cpp, the steps in AdventureBoxBadgeViews.cpp.
#include <functional>
#include <memory>
#include <vector>

#include "events/battlepass/AdventureBoxMissions.h"

namespace Tillbrook::Game {

namespace AdventureBoxActionTypes {
inline constexpr const char* SHOW_ADVENTURE_BOX_BADGE_PROGRESS = "SHOW_ADVENTURE_BOX_BADGE_PROGRESS";
inline constexpr const char* SHOW_ADVENTURE_BOX_BADGE_END_EVENT = "SHOW_ADVENTURE_BOX_BADGE_END_EVENT";
inline constexpr const char* SHOW_ADVENTURE_BOX_BADGE_START_MISSION = "SHOW_ADVENTURE_BOX_BADGE_START_MISSION";
}  // namespace AdventureBoxActionTypes

// The progress step's data: one record per mission that moved since the badge last showed it.
struct AdventureBoxBadgeProgressData {
  std::vector<MissionProgressData> progressDatas;
};

// The farewell step's data: what runs once the clip is over (the badge's slot then goes).
struct AdventureBoxBadgeEndData {
  std::shared_ptr<std::function<void()>> played;
};

}  // namespace Tillbrook::Game
