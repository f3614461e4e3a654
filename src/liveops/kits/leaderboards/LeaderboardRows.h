#pragma once
// The rows of a leaderboard list as its views draw them, kept apart from the views so they can be
// checked without a window: the row record of a competitor or of the player, the place badge with
// medals for the top places, the reward box picture and chest spawn point of a row, and which rows a
// list of fixed row height shows at a scroll position.
#include <cstdint>
#include <string>
#include <utility>

#include "data/EventRecords.h"

namespace Tillbrook::Game {

// Points as the rows write them: thousands separated by commas (1234567 -> "1,234,567").
std::string FormatLeaderboardPoints(int64_t points);

// The place badge of a list row: medals for the top places, the number for the others.
struct LeaderboardPlaceModel {
  int32_t medalCount = 3;
  int32_t shownMedal = 0;  // 1-based, 0 for none
  std::string text;
  // The screen variant writes the number under its medal as well.
  bool numberAlways = false;
  void SetPlace(int32_t place);
};

// A list row: the record of a competitor or of the player as the row draws it.
struct LeaderboardItemData {
  bool IsHided = false;
  bool IsPlayer = false;
  int32_t Place = 0;
  int32_t Points = 0;
  int32_t Rank = 0;
  std::string Name;
  std::string Avatar;
  std::string SocialId;  // the player's row only, while logged in to the social network
  bool HasRewards = false;
  int32_t RewardBoxNumber = 0;  // 1-based, 0 for none
};
// The row of a leaderboard record; the player's row carries the player's own name and picture.
LeaderboardItemData MakeLeaderboardItem(const TournamentPlayerData& row, const std::string& userName,
                                        const std::string& userAvatar, bool hasRewards, int32_t rewardBox);
// Which of count box pictures a box number takes (the last beyond the list), -1 for none.
int32_t RewardBoxSpriteIndex(int32_t boxNumber, int32_t count);
// Which of count spawn points a chest number flies from (1-based; the last beyond the list).
int32_t SpawnPointIndex(int32_t chestNumber, int32_t count);

// The rows shown by a recycling list of fixed row height: only those in the viewport have views.
std::pair<int32_t, int32_t> VisibleRows(float scrollOffset, float viewportHeight, float rowHeight, int32_t rowCount);

}  // namespace Tillbrook::Game
