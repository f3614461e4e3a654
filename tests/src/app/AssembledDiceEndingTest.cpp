// The end of a dice run in the game as `tillbrook` starts it: a player holding tickets when the run
// ends comes back to the map after its end; the ending shows the run's result and then the exchange
// of the tickets left: a tap counts them into coins, which are the player's, and the tickets are
// gone. A restart over the same data folder reads both back and shows no exchange again.
#include <gtest/gtest.h>

#include <memory>

#include "core/TimeManager.h"
#include "core/TimeTools.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/dice/DicesManager.h"
#include "events/dice/ExchangeDicesCurrencyDialog.h"
#include "events/dice/TournamentViews.h"
#include "platform/ui/Button.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"
#include "src/app/DiceStory.h"

namespace {

using namespace Tillbrook::Game;
using Corvanta::Core::Utils::TimeTools;
using TillbrookTest::AssembledGame;

ExchangeDicesCurrencyDialog* Exchange(AssembledGame& game) {
  auto* d = dynamic_cast<ExchangeDicesCurrencyDialog*>(game.player().TopDialog());
  return d && !d->IsAppearing() && !d->IsClosed() ? d : nullptr;
}

// The story, headless or in the game's window (where the pictures are saved beside the tests).
void ExchangeAtTheRunsEnd(bool windowed) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(windowed);
  EventCalendarEntry run;
  ASSERT_TRUE(TillbrookTest::IntoALaterDiceRun(game, clock, &run));
  const int64_t runEnd = run.EndTimestamp;
  auto tournament = TillbrookTest::DiceTournament();
  ASSERT_NE(tournament, nullptr);
  auto profile = game.Profile();
  const int64_t shift = TimeTools::NormalizeShift(profile->InstallTimeRounded());

  // Tickets won and not thrown (the rounds that win them are the board's other story).
  constexpr int32_t kTickets = 37;
  tournament->ChangeCurrency(kTickets);
  profile = game.Profile();
  ASSERT_EQ(profile->DicesUserData->currentCollectedCurrency, kTickets);

  // The player comes back a day after the run's end.
  clock.clock->shiftSeconds += (runEnd + shift + TimeTools::kMsPerDay - TimeManager::Now()) / 1000 + 1;
  ASSERT_TRUE(game.Restart(5));
  tournament = TillbrookTest::DiceTournament();
  ASSERT_NE(tournament, nullptr);
  ASSERT_TRUE(game.PlayUntilMap());
  profile = game.Profile();
  ASSERT_TRUE(profile->DicesUserData->wasStopped);
  const int32_t coins = tournament->CoinsForLeftTickets();
  ASSERT_GT(coins, 0);
  const int32_t coinsBefore = profile->Coins();

  // The map's popups are answered as a player going on does, the run's result among them, until the
  // exchange comes; its tap counts the tickets into coins and it closes by itself.
  bool sawResult = false;
  ASSERT_TRUE(game.AnswerUntil(
      [&] {
        if (auto* top = dynamic_cast<TournamentLeaderboardDialog*>(game.player().TopDialog()); top && top->data().result)
          sawResult = true;
        return Exchange(game) != nullptr;
      },
      {}, 60 * 60));
  EXPECT_TRUE(sawResult) << "the run's result shows before the exchange";
  EXPECT_EQ(Exchange(game)->data().currencyAmount, kTickets);
  EXPECT_EQ(Exchange(game)->data().coinsAmount, coins);
  Platform::Button* tap = TillbrookTest::DialogActionButton(*Exchange(game), ExchangeDicesCurrencyDialog::kTapAction);
  ASSERT_NE(tap, nullptr);
  // A tip over the map is touched away first, as a player does.
  for (int i = 0; i < 10 && game.TouchTheShownTip(); ++i) game.player().Step(30);
  ASSERT_NE(Exchange(game), nullptr);
  if (windowed) {
    EXPECT_TRUE(game.SaveWindow("dices_exchange.png"));
  }
  ASSERT_TRUE(game.player().TapButton(*tap));
  ASSERT_TRUE(game.player().StepUntil([&] { return Exchange(game) == nullptr; }, 60 * 10));
  profile = game.Profile();
  EXPECT_EQ(profile->DicesUserData->currentCollectedCurrency, 0);
  EXPECT_EQ(profile->Coins(), coinsBefore + coins);

  // Over the same data: the exchange is done and is not offered again.
  ASSERT_TRUE(game.Restart(5));
  ASSERT_TRUE(game.PlayUntilMap());
  bool exchangeAgain = false;
  ASSERT_TRUE(game.AnswerUntil([&] { return (exchangeAgain = Exchange(game) != nullptr); }, {}, 60 * 20) || !exchangeAgain);
  EXPECT_FALSE(exchangeAgain);
  profile = game.Profile();
  EXPECT_EQ(profile->DicesUserData->currentCollectedCurrency, 0);
  EXPECT_EQ(profile->Coins(), coinsBefore + coins);
}

TEST(AssembledDiceEnding, TheTicketsLeftWhenTheRunEndsAreExchangedForCoinsOnceAfterItsResult) { ExchangeAtTheRunsEnd(false); }

TEST(AssembledDiceEnding, InTheWindowTheExchangeIsDrawnAndATapCountsIt) { ExchangeAtTheRunsEnd(true); }

}  // namespace
