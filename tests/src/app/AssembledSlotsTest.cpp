// The slot tournament in the game as `tillbrook` starts it: a player with an older player's progress,
// the clock moved into a slot run of the packaged calendar; the run is on, the rounds the bot plays
// carry slot currency on field cards (counting the player's moves or seconds down where the run's
// variant has counters), a won round books what its cards gave into the run's balance once, and a
// restart over the same data folder reads the balance back exactly, nothing paid twice.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/AppManager.h"
#include "core/TimeManager.h"
#include "core/TimeTools.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/slots/SlotsGameManager.h"
#include "events/slots/SlotsManager.h"
#include "game/table/GameSessionModel.h"
#include "liveops/EventCalendar.h"
#include "liveops/LiveOpsManager.h"
#include "resources/GameResourceManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/LevelEndDialogs.h"
#include "src/app/AssembledGame.h"
#include "src/app/TournamentRuns.h"

namespace {

using namespace Tillbrook::Game;
using Corvanta::Core::Utils::TimeTools;
using TillbrookTest::AssembledGame;

// Gives null unless exactly one live-ops module is registered, and null as well when its "Slots"
// manager has another type. The test calls it again after the last restart and does not reuse the
// earlier pointer.
std::shared_ptr<SlotsManager> SlotsEvent() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? std::dynamic_pointer_cast<SlotsManager>(modules.front()->ManagerOfType("Slots")) : nullptr;
}

const EventCalendarEntry* LaterSlotsRun(const UserProfileData& profile) {
  return TillbrookTest::LaterRunOf(profile, LiveOpsEventType::Slots);
}

TEST(AssembledSlots, ARoundsSlotCurrencyOnCardsIsBookedOnceAndReadsBackAfterARestart) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(game.StartPastTheFirstRound(5));
  auto profile = game.Profile();
  profile->SetPlayedLevelsAmount(40);
  const int64_t shift = TimeTools::NormalizeShift(profile->InstallTimeRounded());
  const EventCalendarEntry* run = LaterSlotsRun(*profile);
  ASSERT_NE(run, nullptr) << "the packaged calendar holds slot runs";
  // The ID is copied before the restart, so the last check does not depend on the calendar entry's
  // pointer.
  const std::string runId = run->ID;
  // The target is six hours into the run, with the profile's install shift added. The gap is in
  // milliseconds and the clock's shift in seconds, so the division drops a fraction and the extra
  // second makes up for it: a gap of 12500 gives 12 + 1 = 13.
  clock.clock->shiftSeconds += (run->StartTimestamp + shift + 6 * TimeTools::kMsPerHour - TimeManager::Now()) / 1000 + 1;
  ASSERT_TRUE(game.Restart(5));
  auto tournament = SlotsEvent();
  ASSERT_NE(tournament, nullptr) << "the slot tournament registers itself with the live-ops module";
  ASSERT_TRUE(tournament->IsCurrentMetaGameEventActive()) << "the slot run of the calendar is on";
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.AnswerStartDialogs());

  // A borrowed pointer into the profile's record, fetched again after each round and after the
  // restart.
  SlotsUserData* record = game.Profile()->SlotsUserData.get();
  ASSERT_NE(record, nullptr);
  int rounds = 0;
  bool sawItems = false, sawCounters = false;
  const TournamentItemsGameplayType variant = tournament->GameplayType();
  const bool counting = variant == TournamentItemsGameplayType::TurnBased || variant == TournamentItemsGameplayType::TimerBased;
  // Ends at the first round that books currency. Lost rounds and wins without any leave the
  // balance below 1, and twelve such rounds end the loop, to fail at the check after it.
  while (record->currentCollectedCurrency < 1 && rounds < 12) {
    const int32_t before = record->currentCollectedCurrency;
    ASSERT_TRUE(game.PressPlay()) << "round " << rounds;
    const auto session = game.player().Round()->gameSessionModel();
    auto part = std::dynamic_pointer_cast<SlotsGameManager>(tournament->GameManager());
    ASSERT_NE(part, nullptr) << "each round gets the slot tournament's part";
    // A round without items on its cards is allowed here; sawItems only asks that one round had
    // some.
    if (SlotsGameItemsManager* items = part->Items(); items && !items->ItemsMap().empty()) {
      sawItems = true;
      for (const auto& [model, amount] : items->ItemsMap()) {
        const std::optional<int32_t> left = items->CounterOf(model);
        EXPECT_EQ(left.has_value(), counting) << "a card counts down exactly in a variant with counters";
        sawCounters = sawCounters || left.has_value();
      }
    }
    // Null both when no dialog is open and when the top one is of another kind.
    auto winDialog = [&] { return dynamic_cast<RadevoGameWinDialog*>(game.player().TopDialog()); };
    // Stops at the win dialog, or on the map if the round ends without one, after at most 36000
    // steps.
    for (int move = 0; move < 60 * 600 && !winDialog() && !game.player().Map(); ++move) game.player().PlayStep();
    // Read before the round is played to its end, so the expected sum comes from the round's own
    // part and not from the record. With 0 before and 3 collected, a win must book 3 and a loss 0.
    const int32_t won = session->IsVictory() && part ? part->CollectedItems() : 0;
    ASSERT_TRUE(game.PlayRoundToItsEnd()) << "round " << rounds;
    ++rounds;
    ASSERT_TRUE(game.AnswerStartDialogs());
    record = game.Profile()->SlotsUserData.get();
    EXPECT_EQ(record->currentCollectedCurrency, before + won) << "a won round books what its cards gave, a lost one nothing";
    EXPECT_EQ(record->pendingCollectedCurrency, 0);
  }
  EXPECT_TRUE(sawItems) << "the rounds carried slot currency on their cards";
  // If no card carried items, sawCounters stays false, so a counting variant fails here too.
  EXPECT_EQ(sawCounters, counting) << "the run's variant " << static_cast<int>(variant);

  ASSERT_GE(record->currentCollectedCurrency, 1) << "no slot currency in " << rounds << " rounds";
  EXPECT_EQ(record->totalCollectedCurrency, record->currentCollectedCurrency);
  // Kept by value, as the record is fetched anew after the restart.
  const int32_t balance = record->currentCollectedCurrency;

  ASSERT_TRUE(game.RestartAndComeBackToTheMap());
  tournament = SlotsEvent();
  ASSERT_NE(tournament, nullptr);
  EXPECT_TRUE(tournament->IsCurrentMetaGameEventActive());
  record = game.Profile()->SlotsUserData.get();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->currentCollectedCurrency, balance) << "credited once: the restart neither loses nor repeats it";
  EXPECT_EQ(record->totalCollectedCurrency, balance);
  EXPECT_EQ(record->model.currentEventId, runId);
}

}  // namespace
