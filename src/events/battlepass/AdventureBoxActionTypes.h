#pragma once
// The map step the battle pass queues for its badge's first hint: after the map's UI is up and a
// 0.2 s pause, "SHOW_ADVENTURE_BOX_BADGE_HINT" shows the tip at the battle pass badge ("AdventureBox
// BadgeHint" for a player new to the battle pass, "AdventureBoxBadgeNewSeasonHint" in a later run)
// and calls back with the knowledge the tip teaches. The map's badge plays it; the starting flow is
// only due where the map has that badge. The kind is declared in AdventureBoxActionTypes.cpp.
#include <functional>

#include "data/Knowledge.h"

namespace Tillbrook::Game {

namespace AdventureBoxActionTypes {
inline constexpr const char* SHOW_ADVENTURE_BOX_BADGE_HINT = "SHOW_ADVENTURE_BOX_BADGE_HINT";
}

struct AdventureBoxBadgeHint {
  Knowledge knowledge = Knowledge::ADVENTURE_BOX_SPOTLIGHT_ON_WIDGET;
  bool newSeason = false;  // the player already met the battle pass in an earlier run
  std::function<void(Knowledge)> callback;
};

}  // namespace Tillbrook::Game
