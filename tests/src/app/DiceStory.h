#pragma once
// What the dice board's stories share: the game's dice event and a later run of the packaged
// calendar to move the clock into (TournamentRuns.h finds the run).
#include <gtest/gtest.h>

#include <memory>

#include "app/AppManager.h"
#include "core/TimeManager.h"
#include "core/TimeTools.h"
#include "data/UserProfileData.h"
#include "events/dice/DicesManager.h"
#include "liveops/EventCalendar.h"
#include "liveops/LiveOpsManager.h"
#include "resources/GameResourceManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"
#include "src/app/TournamentRuns.h"

namespace TillbrookTest {

inline std::shared_ptr<Tillbrook::Game::DicesManager> DiceTournament() {
  using namespace Tillbrook::Game;
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? std::dynamic_pointer_cast<DicesManager>(modules.front()->ManagerOfType("Dices")) : nullptr;
}

// A new player past the first round with forty played levels (the dice runs start for them),
// restarted six hours into the later dice run, on the map with its start dialogs answered. A copy of
// the run's entry is given for the stories that go on to its end (the calendar is read anew by the
// restart).
inline ::testing::AssertionResult IntoALaterDiceRun(AssembledGame& game, ClockGuard& clock,
                                                    Tillbrook::Game::EventCalendarEntry* runOut = nullptr) {
  using namespace Tillbrook::Game;
  using Corvanta::Core::Utils::TimeTools;
  if (auto past = game.StartPastTheFirstRound(5); !past) return past;
  auto profile = game.Profile();
  profile->SetPlayedLevelsAmount(40);
  const int64_t shift = TimeTools::NormalizeShift(profile->InstallTimeRounded());
  const EventCalendarEntry* run = LaterDiceRun(*profile);
  if (!run) return ::testing::AssertionFailure() << "no later dice run in the calendar";
  if (runOut) *runOut = *run;
  clock.clock->shiftSeconds += (run->StartTimestamp + shift + 6 * TimeTools::kMsPerHour - TimeManager::Now()) / 1000 + 1;
  if (!game.Restart(5)) return ::testing::AssertionFailure() << "no restart";
  auto tournament = DiceTournament();
  if (!tournament || !tournament->IsCurrentMetaGameEventActive())
    return ::testing::AssertionFailure() << "the dice run is not on";
  if (!game.PlayUntilMap() || !game.AnswerStartDialogs()) return ::testing::AssertionFailure() << "not back on the map";
  return ::testing::AssertionSuccess();
}

}  // namespace TillbrookTest
