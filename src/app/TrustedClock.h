#pragma once
// The clock of this run that time-limited features trust: the server's when known, else the
// device's read once and moved on in real time (read again when the game comes back to the
// foreground or the developer's hour shift changes).
#include <memory>

namespace Tillbrook::Game {

class HarvestClock;

std::shared_ptr<HarvestClock> MakeTrustedClock();

}  // namespace Tillbrook::Game
