#pragma once
// The dice tournament's runs of the packaged calendar for the stories that meet one: the clock moved
// into the first run that starts a week or more after the install (a new player's first week has a
// calendar of its own), a few hours after its start.
#include <cstdint>

#include "app/AppManager.h"
#include "core/TimeManager.h"
#include "core/TimeTools.h"
#include "data/UserProfileData.h"
#include "liveops/EventCalendar.h"
#include "resources/GameResourceManager.h"
#include "src/app/AssembledGame.h"

namespace TillbrookTest {

inline const Tillbrook::Game::EventCalendarEntry* LaterDiceRun(const Tillbrook::Game::UserProfileData& profile) {
  using Corvanta::Core::Utils::TimeTools;
  using Tillbrook::Game::AppManager;
  const int64_t installDay = TimeTools::UtcDayStart(profile.InstallTime());
  auto calendar = AppManager::gameResourceManager->gameConfigsFactory->GetConfig<Tillbrook::Game::EventsCalendarConfig>();
  if (!calendar) return nullptr;
  const Tillbrook::Game::EventCalendarEntry* run = nullptr;
  for (const auto& [id, entry] : calendar->map)
    if (entry.Type == Tillbrook::Game::LiveOpsEventType::Dices && entry.StartTimestamp > installDay + 7 * TimeTools::kMsPerDay &&
        (!run || entry.StartTimestamp < run->StartTimestamp))
      run = &entry;
  return run;
}

// False when the calendar has no such run.
inline bool ClockIntoALaterDiceRun(ClockGuard& clock, const Tillbrook::Game::UserProfileData& profile, int64_t hoursIn = 6) {
  using Corvanta::Core::Utils::TimeTools;
  const Tillbrook::Game::EventCalendarEntry* run = LaterDiceRun(profile);
  if (!run) return false;
  const int64_t shift = TimeTools::NormalizeShift(profile.InstallTimeRounded());
  clock.clock->shiftSeconds +=
      (run->StartTimestamp + shift + hoursIn * TimeTools::kMsPerHour - Tillbrook::Game::TimeManager::Now()) / 1000 + 1;
  return true;
}

}  // namespace TillbrookTest
