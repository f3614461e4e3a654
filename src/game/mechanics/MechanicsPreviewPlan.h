#pragma once
// Which mechanic icons the level-start dialog shows and with which phase each idles: a left and a
// right row, one icon pair per listed kind (curtain kinds share one pair, after the others), then
// a pair for the wild card and one for the only-suit card when the layout holds such cards and
// the list does not already name them. Neighbouring icons idle out of step so that the rows ripple.
#include <set>
#include <vector>

#include "game/mechanics/Mechanics.h"

namespace Tillbrook::Game {

struct MechanicsPreviewIcon {
  Mechanics kind = Mechanics::NONE;  // whose icon template
  bool right = false;                // the right row, else the left one
  bool alternative = false;          // the right row's own template
  float phase = 0;                   // seconds into the idle clip
  bool operator==(const MechanicsPreviewIcon&) const = default;
};

struct MechanicsPreviewInput {
  std::vector<Mechanics> listed;  // the level's mechanics list, in order
  std::vector<Mechanics> forced;  // the developer panel's forced list; empty: the level's own
  bool hasWildCard = false;       // a field card of the layout is a wild card
  bool hasOnlySuitCard = false;
  // The kinds the main and the alternative icon dictionaries hold a template for.
  std::set<Mechanics> mainIcons;
  std::set<Mechanics> alternativeIcons;
  float delayBetweenMechanics = 0;
  float delayBetweenRightLeft = 0;
};

std::vector<MechanicsPreviewIcon> PlanMechanicsPreview(const MechanicsPreviewInput& input);

}  // namespace Tillbrook::Game
