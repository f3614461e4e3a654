/*
 * Shapes contest records into what a list row draws, and turns box numbers, chest numbers and
 * scroll offsets into indexes. The numbers that come in are 1-based and the indexes that go out
 * are 0-based, with -1 where there is nothing to pick. Out-of-range input is clamped or refused
 * here.
 */
#include "liveops/kits/leaderboards/LeaderboardRows.h"

#include <algorithm>
#include <cmath>

#include "core/StringUtils.h"

namespace Tillbrook::Game {

// In the language's own grouping ("1,500", "1.500"), as every other amount of the game.
std::string FormatLeaderboardPoints(int64_t points) { return Tillbrook::Utils::StringUtils::ConvertToMoneyFormat(points); }

void LeaderboardPlaceModel::SetPlace(int32_t place) {
  // A place below 1 leaves the badge as it was, with the medal and text of the previous call.
  if (place < 1) return;
  shownMedal = 0;
  if (place <= medalCount) {
    shownMedal = place;
    text.clear();
  } else {
    text = std::to_string(place);
  }
  // Puts back the number that a medal has just cleared.
  if (numberAlways) text = std::to_string(place);
}

LeaderboardItemData MakeLeaderboardItem(const TournamentPlayerData& row, const std::string& userName,
                                        const std::string& userAvatar, bool hasRewards, int32_t rewardBox) {
  LeaderboardItemData d;
  d.IsPlayer = row.isUser;
  d.Place = row.place;
  d.Points = row.points;
  d.Rank = row.Rank;
  d.Name = row.isUser ? userName : row.name;
  d.Avatar = row.isUser ? userAvatar : row.avatar;
  d.HasRewards = hasRewards;
  d.RewardBoxNumber = rewardBox;
  return d;
}

int32_t RewardBoxSpriteIndex(int32_t boxNumber, int32_t count) {
  if (boxNumber <= 0 || count <= 0) return -1;
  return std::min(boxNumber, count) - 1;
}

int32_t SpawnPointIndex(int32_t chestNumber, int32_t count) {
  if (count <= 0) return -1;
  // Chest 0 still takes the first point, where box 0 takes no picture.
  return std::clamp(chestNumber, 1, count) - 1;
}

std::pair<int32_t, int32_t> VisibleRows(float scrollOffset, float viewportHeight, float rowHeight, int32_t rowCount) {
  if (rowCount <= 0 || rowHeight <= 0) return {0, -1};
  // The list cannot scroll past its last row.
  scrollOffset = std::clamp(scrollOffset, 0.0f, std::max(0.0f, rowHeight * static_cast<float>(rowCount) - viewportHeight));
  const int32_t first = std::clamp(static_cast<int32_t>(std::floor(scrollOffset / rowHeight)), 0, rowCount - 1);
  // Offset 150, viewport 620 and rows of 96 give rows 1 to 8. The minus one leaves out a row that
  // only touches the bottom edge.
  const int32_t last =
      std::clamp(static_cast<int32_t>(std::ceil((scrollOffset + viewportHeight) / rowHeight)) - 1, first, rowCount - 1);
  return {first, last};
}

}  // namespace Tillbrook::Game
