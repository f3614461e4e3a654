/*
 * Builds a HarvestClock from three time sources and re-anchors it when TimeManager reports a time
 * skip.
 */
#include "app/TrustedClock.h"

#include "app/AppManager.h"
#include "core/TimeManager.h"
#include "map/harvest/HarvestClock.h"
#include "platform/engine/Engine.h"

namespace Tillbrook::Game {

std::shared_ptr<HarvestClock> MakeTrustedClock() {
  HarvestClock::Sources sources;
  sources.deviceSeconds = [] { return TimeManager::NowInSeconds(); };
  sources.serverSeconds = []() -> int64_t {
    const TimeManager* time = AppManager::timeManager.get();
    return time ? time->ServerNowInSeconds() : 0;
  };
  sources.realSeconds = [] { return Platform::Engine::Current().time().unscaledTime; };
  auto clock = std::make_shared<HarvestClock>(std::move(sources));
  // The subscription holds the clock weakly, so it does not keep the clock alive, and a skip after
  // the last owner let go does nothing.
  std::weak_ptr<HarvestClock> weak = clock;
  TimeManager::TimeSkippedEvent().Add([weak] {
    if (auto c = weak.lock()) c->Reanchor();
  });
  return clock;
}

}  // namespace Tillbrook::Game
