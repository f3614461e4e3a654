#pragma once
// What the dice board's stories share: the game's dice event and a later run of the packaged
// calendar to move the clock into.
#include <memory>

#include "app/AppManager.h"
#include "core/TimeTools.h"
#include "data/UserProfileData.h"
#include "events/dice/DicesManager.h"
#include "liveops/EventCalendar.h"
#include "liveops/LiveOpsManager.h"
#include "resources/GameResourceManager.h"

namespace TillbrookTest {

inline std::shared_ptr<Tillbrook::Game::DicesManager> DiceTournament() {
  using namespace Tillbrook::Game;
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? std::dynamic_pointer_cast<DicesManager>(modules.front()->ManagerOfType("Dices")) : nullptr;
}

// The first dice run of the packaged calendar that starts more than a week after the install day.
inline const Tillbrook::Game::EventCalendarEntry* LaterDiceRun(const Tillbrook::Game::UserProfileData& profile) {
  using namespace Tillbrook::Game;
  using Corvanta::Core::Utils::TimeTools;
  const int64_t installDay = TimeTools::UtcDayStart(profile.InstallTime());
  auto calendar = AppManager::gameResourceManager->gameConfigsFactory->GetConfig<EventsCalendarConfig>();
  if (!calendar) return nullptr;
  const EventCalendarEntry* run = nullptr;
  for (const auto& [id, entry] : calendar->map)
    if (entry.Type == LiveOpsEventType::Dices && entry.StartTimestamp > installDay + 7 * TimeTools::kMsPerDay &&
        (!run || entry.StartTimestamp < run->StartTimestamp))
      run = &entry;
  return run;
}

}  // namespace TillbrookTest
