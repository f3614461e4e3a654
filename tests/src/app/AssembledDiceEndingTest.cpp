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
#include "events/dice/DicesScreen.h"
#include "events/dice/ExchangeDicesCurrencyDialog.h"
#include "events/dice/TournamentViews.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/ui/Button.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"
#include "src/app/DiceBoardPlay.h"
#include "src/app/DiceStory.h"
#include "ui/framework/ScreenManager.h"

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

// The run ends while the player is on its board: the board pays the run's place there and shows
// the ending over the board (the result, then the exchange of the tickets left); only then does the
// player go back to the map, which shows no ending again; a restart pays nothing again.
void EndOnTheBoard(bool windowed) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(windowed);
  EventCalendarEntry run;
  ASSERT_TRUE(TillbrookTest::IntoALaterDiceRun(game, clock, &run));
  auto tournament = TillbrookTest::DiceTournament();
  ASSERT_NE(tournament, nullptr);
  constexpr int32_t kTickets = 37;
  tournament->ChangeCurrency(kTickets);
  auto profile = game.Profile();
  const int64_t shift = TimeTools::NormalizeShift(profile->InstallTimeRounded());
  DicesUserData* record = profile->DicesUserData.get();
  ASSERT_FALSE(record->tournamentRewardApplied);

  // From the badge to the board.
  RadevoLevelMapScreen* map = game.player().Map();
  ASSERT_NE(map, nullptr);
  auto* slot = GUILevelMapHUD::BadgeSlot<TournamentBadgeContainer>(map->hud(), DicesBadgeContainer::kSlotName);
  ASSERT_TRUE(game.player().StepUntil([&] { return slot && slot->Badge() != nullptr; }, 60 * 3));
  game.player().Step(30);
  game.player().TapButton(*slot->Badge()->gameObject().GetComponent<Platform::Button>());
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        DicesScreen* board = TillbrookTest::DiceBoardScreen();
        if (auto* top = game.player().TopDialog(); top && !top->IsAppearing() && board)
          if (Platform::Button* b = GamePlayer::GoingOnButton(*top)) game.player().TapButton(*b);
        return board && board->field() && !game.player().TopDialog() && !board->Busy();
      },
      60 * 15))
      << "no board; on: " << game.player().ActiveScene();

  // The run's end comes while the board is open.
  clock.clock->shiftSeconds += (run.EndTimestamp + shift - TimeManager::Now()) / 1000 + 1;
  auto result = [&]() -> TournamentLeaderboardDialog* {
    auto* d = dynamic_cast<TournamentLeaderboardDialog*>(game.player().TopDialog());
    return d && d->data().result && !d->IsAppearing() ? d : nullptr;
  };
  ASSERT_TRUE(game.player().StepUntil([&] { return result() != nullptr; }, 60 * 10)) << "no result over the board";
  EXPECT_NE(TillbrookTest::DiceBoardScreen(), nullptr) << "the result shows on the board";
  EXPECT_TRUE(record->wasStopped);
  EXPECT_TRUE(record->tournamentRewardApplied) << "the place is paid on the board";
  EXPECT_TRUE(game.StoredProfile()["DicesUserData"]["tournamentRewardApplied"].get<bool>());
  if (windowed) {
    EXPECT_TRUE(game.SaveWindow("dices_board_run_result.png"));
  }
  Platform::Button* goOn = GamePlayer::GoingOnButton(*result());
  ASSERT_NE(goOn, nullptr);
  game.player().TapButton(*goOn);
  ASSERT_TRUE(game.player().StepUntil([&] { return Exchange(game) != nullptr; }, 60 * 10)) << "no exchange over the board";
  EXPECT_NE(TillbrookTest::DiceBoardScreen(), nullptr) << "the exchange shows on the board";
  EXPECT_EQ(Exchange(game)->data().currencyAmount, kTickets);
  const int32_t coins = Exchange(game)->data().coinsAmount;
  const int32_t coinsBefore = game.Profile()->Coins();
  if (windowed) {
    EXPECT_TRUE(game.SaveWindow("dices_board_run_exchange.png"));
  }
  Platform::Button* tap = TillbrookTest::DialogActionButton(*Exchange(game), ExchangeDicesCurrencyDialog::kTapAction);
  ASSERT_NE(tap, nullptr);
  game.player().TapButton(*tap);
  // Then the map, whose ending has nothing left to show.
  ASSERT_TRUE(game.player().StepUntil(
      [&] { return game.player().Map() != nullptr && !AppManager::ScreenManager->SceneSwitchInProcess(); }, 60 * 15))
      << "back on the map; on: " << game.player().ActiveScene();
  EXPECT_EQ(game.Profile()->Coins(), coinsBefore + coins);
  EXPECT_EQ(game.Profile()->DicesUserData->currentCollectedCurrency, 0);
  // The map's popups answered as a player going on does: true when the ending came again.
  auto endingAgain = [&] {
    bool again = false;
    const bool done = game.AnswerUntil(
        [&] {
          again = again || result() != nullptr || Exchange(game) != nullptr;
          return again;
        },
        {}, 60 * 20);
    return done && again;
  };
  EXPECT_FALSE(endingAgain()) << "the map shows the ending the board showed";
  const int32_t coinsAfter = game.Profile()->Coins();
  EXPECT_GE(coinsAfter, coinsBefore + coins);

  ASSERT_TRUE(game.Restart(5));
  ASSERT_TRUE(game.PlayUntilMap());
  EXPECT_FALSE(endingAgain()) << "paid and shown once";
  EXPECT_TRUE(game.Profile()->DicesUserData->tournamentRewardApplied);
  EXPECT_EQ(game.Profile()->DicesUserData->currentCollectedCurrency, 0);
}

TEST(AssembledDiceEnding, TheRunEndingOnTheBoardIsPaidAndShownThereOnce) { EndOnTheBoard(false); }

TEST(AssembledDiceEnding, InTheWindowTheRunEndingOnTheBoardIsShownThere) { EndOnTheBoard(true); }

TEST(AssembledDiceEnding, TheTicketsLeftWhenTheRunEndsAreExchangedForCoinsOnceAfterItsResult) { ExchangeAtTheRunsEnd(false); }

TEST(AssembledDiceEnding, InTheWindowTheExchangeIsDrawnAndATapCountsIt) { ExchangeAtTheRunsEnd(true); }

}  // namespace
