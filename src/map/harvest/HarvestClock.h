#pragma once
// The clock the harvest runs on, one per application run. The server's clock when it is known
// (the player cannot set it); otherwise the device's clock read once and moved on by the real
// time that passes, so that setting the device's clock while the game runs changes nothing. It is
// read from the device again only when the game comes back to the foreground (a suspended game's
// real clock stands still) or the developer's hour shift changes. A clock set back between runs is
// caught by the harvest record's own repair.
#include <cstdint>
#include <functional>

namespace Tillbrook::Game {

class HarvestClock {
 public:
  struct Sources {
    std::function<int64_t()> deviceSeconds;  // the device's clock, Unix seconds
    std::function<int64_t()> serverSeconds;  // the server's clock now, 0 when unknown
    std::function<double()> realSeconds;     // a real-time clock that cannot be set (seconds)
  };

  explicit HarvestClock(Sources sources) : sources_(std::move(sources)) {}

  int64_t NowInSeconds();
  // The next reading takes the device's clock again.
  void Reanchor() { anchored_ = false; }

 private:
  Sources sources_;
  bool anchored_ = false;
  int64_t anchorSeconds_ = 0;
  double anchorReal_ = 0;
};

}  // namespace Tillbrook::Game
