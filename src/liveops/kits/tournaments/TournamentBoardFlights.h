#pragma once
// What the board-game screens (the dice board, the slot machine) fly over their boards: labels that
// pop up and fade (the points of a step or a spin), a won reward's picture flying to the HUD, and
// the won points flying to the player's plate on the leaderboard strip, which counts them and then
// moves the plate to its new place.
#include <functional>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "liveops/kits/leaderboards/LeaderboardRows.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

class BaseTournamentDataItem;
class BaseTournamentLeaderboard;

class TournamentBoardFlights {
 public:
  // Everything flies over `overlay` (canvas units, from its centre).
  void SetOverlay(Platform::Handle<Platform::SceneObject> overlay) { overlay_ = std::move(overlay); }
  // A label that rises from `at` to `to` over `seconds`, fading unless `fades` is false; `onGone`
  // once it has gone (at once without an overlay).
  void PopUp(Platform::Vector2 at, const std::string& text, float seconds, Platform::Vector2 to, std::function<void()> onGone,
             bool fades = true);
  // A reward's picture from `from` to `to`, eased; `onArrived` once it is there.
  void FlyReward(const RewardData& reward, Platform::Vector2 from, Platform::Vector2 to, float seconds,
                 std::function<void()> onArrived);
  // Moves everything on by `dt` seconds; finished flights go and call their callbacks.
  void Advance(float dt);
  bool Empty() const { return flying_.empty(); }
  // Drops every flight without calling back (the screen closes).
  void Clear();

 private:
  struct Flying {
    Platform::Handle<Platform::SceneObject> object;
    Platform::Vector2 from, to;
    float time = 0, length = 1;
    bool fades = true;
    std::function<void()> onGone;
  };
  Platform::Handle<Platform::SceneObject> overlay_;
  std::vector<Flying> flying_;
};

// The strip after a scoring move: `won` points (the record's points past those last shown) fly from
// `from` to `stripPoint` and count on the player's plate, then the plate moves to its place among
// `rows()`; the record then shows its place as seen. `done` once the plate stands (at once without
// a strip or a record).
void UpdateStripAfterScoring(const Platform::Handle<BaseTournamentLeaderboard>& strip,
                             std::function<BaseTournamentDataItem*()> record,
                             std::function<std::vector<LeaderboardItemData>()> rows, TournamentBoardFlights& flights,
                             Platform::Vector2 from, Platform::Vector2 stripPoint, float flightTime, std::function<void()> done);

}  // namespace Tillbrook::Game
