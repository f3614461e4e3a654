#pragma once
// The developer build's --table-log: while the game runs in its window, one line on standard output
// for every press and lift the input reads and for every change of the round's table, with where
// the things a player taps are on the window (pixels from its top-left corner): the playable cards,
// the deck's pile, Undo and "End round". A tool that plays the window from outside (xdotool at a
// player's speed) reads it to know where to tap and whether each tap took effect.
#include <memory>
#include <ostream>

namespace Platform {
class Engine;
}  // namespace Platform

namespace Tillbrook::Game {

class TableTapLog {
 public:
  // Writes to `out` for as long as the log lives.
  static std::unique_ptr<TableTapLog> Start(Platform::Engine& engine, std::ostream& out);
  virtual ~TableTapLog() = default;
};

}  // namespace Tillbrook::Game
