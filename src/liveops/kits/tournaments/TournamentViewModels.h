#pragma once
// What the tournament's views show, kept apart from the views so it can be checked without a
// window: the plates of the leaderboard strip and the player's move between them, the place
// decorations, the prize of a place, the points count-ups and their labels and the names of the
// tournament's item templates. The list rows and their place badges are the leaderboard kit's
// (liveops/kits/leaderboards/LeaderboardRows.h).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/EventRecords.h"
#include "liveops/kits/leaderboards/LeaderboardRows.h"

namespace Tillbrook::Game {

// Points as the rows write them: thousands separated by commas (1234567 -> "1,234,567").
std::string FormatTournamentPoints(int64_t points);

// The prize image a place earns on its row.
enum class TournamentPrizeImage { None, Place1, Place2, Place3, Place4_10, Place11_25 };
TournamentPrizeImage PrizeImageForPlace(int32_t place);

// The decoration sets behind a strip plate's place: set i decorates place i + 1 and every place
// beyond the sets uses the last one. Only one set shows its pieces at a time.
class ScreenPlaceDecorations {
 public:
  explicit ScreenPlaceDecorations(int32_t sets, bool rememberPlace = true)
      : shown_(static_cast<size_t>(sets), false), rememberPlace_(rememberPlace) {}
  void SetPlace(int32_t place, int32_t lastPlace);
  int32_t SetOf(int32_t place) const;
  int32_t Current() const { return current_; }
  bool Shown(int32_t set) const { return shown_.at(static_cast<size_t>(set)); }

 private:
  std::vector<bool> shown_;
  int32_t current_ = -1;
  int32_t lastPlace_ = 0;
  bool rememberPlace_;
};

// An integer count from one value to another over a time; stopping it shows the final value.
class PointsCountUp {
 public:
  PointsCountUp(int32_t from, int32_t to, float seconds = 1.0f) : from_(from), to_(to), seconds_(seconds) {}
  // The value shown after elapsed seconds.
  int32_t Advance(float elapsed);
  void Stop() { value_ = to_, done_ = true; }
  int32_t Value() const { return value_ ? *value_ : from_; }
  bool Done() const { return done_; }
  std::string Text() const { return FormatTournamentPoints(Value()); }

 private:
  int32_t from_, to_;
  float seconds_;
  std::optional<int32_t> value_;
  bool done_ = false;
};
// The counter's count-up time for a change: 0.1 s per ten points, at most 1.2 s for a gain and
// 0.2 s for a loss or no change.
float PointsCounterDuration(int32_t change);
// The interval between the particles of a points flight, so all have left within totalDuration.
float FlightRepeatInterval(float totalDuration, float repeatInterval, int32_t amount);

// The horizontal strip of plates: which rows it shows, their order and the player's move from the
// place shown last time to the new one.
class TournamentStripModel {
 public:
  static constexpr int32_t MIN_BOTS_SHOWN = 10;
  static constexpr float SLOT_WIDTH = 240;
  static constexpr float SLOT_HEIGHT = 322;
  using Numbering = std::function<void(const std::vector<TournamentPlayerData*>&)>;

  // The competitors on the strip: those that scored; with nine or fewer of them the ten best placed.
  static std::vector<TournamentPlayerData> CompetitorsToShow(const std::vector<TournamentPlayerData>& bots);
  // By place, equal places by name.
  static void SortPlayers(std::vector<TournamentPlayerData>& rows);

  // Lays the rows out; when the place changed since the last showing, finds the player's old and
  // new index. numbering (the tick engine's dense places) renumbers on an update.
  void Calculate(const std::vector<TournamentPlayerData>& bots, const TournamentPlayerData& player, int32_t lastShownPlace,
                 int32_t lastShownPoints, bool playerChangedPlace, bool isUpdate, const Numbering& numbering = nullptr);
  const std::vector<TournamentPlayerData>& Rows() const { return rows_; }
  int32_t NewIndex() const { return newIndex_; }
  int32_t OldIndex() const { return oldIndex_; }
  int32_t PlayerIndex() const;

  // The child slot of the empty new slot and of the plate once it lands.
  static int32_t NewSlotChild(int32_t newIndex, int32_t oldIndex) { return newIndex < oldIndex ? newIndex : newIndex + 2; }
  static int32_t LandedChild(int32_t newIndex, int32_t oldIndex) { return oldIndex < newIndex ? newIndex + 1 : newIndex; }
  // The times of the clicks, one per place passed, spread over the move.
  static std::vector<float> ClickTimes(int32_t newIndex, int32_t oldIndex, float duration);
  // The places that light up after the move, in [first, last].
  static std::pair<int32_t, int32_t> LitPlaces(int32_t oldIndex, int32_t newIndex, int32_t place, int32_t rowCount);
  // Delays of the lit rows' new-place animations (row index -> delay), rows in order.
  std::map<int32_t, float> LitDelays() const;

  // Where the content moves to centre an element, and which pinned plate shows at a scroll position.
  static float FocusX(float viewportWidth, float elementX, float contentWidth);
  enum class Pin { None, Left, Right };
  static Pin PinAt(float contentX, float contentWidth, float plateX, float plateWidth, float viewportWidth);

 private:
  std::vector<TournamentPlayerData> rows_;
  int32_t newIndex_ = 0;
  int32_t oldIndex_ = 0;
};

// The names of the tournament's item templates; the factory copies a known one under a container.
class TournamentItemsFactory {
 public:
  void AddAsset(const std::string& key, const std::string& link) { map_[key] = link; }
  std::optional<std::string> Link(const std::string& name) const;
  // The template of a strip plate: the player's own or a competitor's.
  static const char* RowTemplateFor(const TournamentPlayerData& row) {
    return row.isUser ? "TournamentPlayerView" : "TournamentOpponentView";
  }

 private:
  std::map<std::string, std::string> map_;
};

}  // namespace Tillbrook::Game
