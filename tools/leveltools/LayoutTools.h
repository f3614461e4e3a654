#pragma once
// The editor's layout tools beyond covering: marking the cards that lie under a lock area,
// finding cards that reach under the screen's interface, and the orders in which the level-start
// animation can bring the cards in. Coordinates are the level's: x to the right, y up, the
// field's centre at (0, 0); a card's corners are those of its box.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/table/LevelModel.h"

namespace Tillbrook::Game {

struct LayoutRect {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool Contains(float x, float y) const { return x >= left && x <= right && y >= bottom && y <= top; }
};

// The four corners of a card's box, as (x, y) pairs.
std::vector<std::pair<float, float>> CardCorners(const CardModel& card);

// One lock area as placed by the designer.
struct LockArea {
  int32_t id = 0;
  LayoutRect bounds;
};
// Marks every field card with a corner inside an area as locked by that area of `kind`. Marks of
// that kind from an earlier run are taken off first, so a card moved out of an area loses it.
void MarkLockAreas(LevelModel& level, Mechanics kind, const std::vector<LockArea>& areas);

// The cards that reach under an interface rectangle, each once, against the first it reaches,
// as "UI intersection detected! card id:{id} -> {name}".
std::vector<std::string> DetectUiIntersections(const LevelModel& level,
                                               const std::vector<std::pair<std::string, LayoutRect>>& interface);

enum class PropertiesOfPrimaryDirectionIndexing : int32_t {
  FromLeftToRight = 0,
  FromRightToLeft = 1,
  FromTopToBottom = 2,
  FromBottomToTop = 3,
  FromEdgesToCenter = 4,
  FromCenterToEdges = 5,
  FromEdgesToCenterRoundAbout = 6,
  FromCenterToEdgesRoundAbout = 7,
};
enum class PropertiesOfSecondaryDirectionIndexing : int32_t {
  None = 0,
  FromLeftToRight = 1,
  FromRightToLeft = 2,
  FromTopToBottom = 3,
  FromBottomToTop = 4,
};

// Orders the cards for the level-start animation by the primary direction, and cards it puts
// level by the secondary direction (the cards of one row or column). A value outside the lists
// leaves that direction out (the primary one leaves the list as it was).
void SortForStartAnimation(std::vector<CardModelPtr>& cards, int32_t primary, int32_t secondary);

}  // namespace Tillbrook::Game
