// The dice board in the game as `tillbrook` starts it: a player with an older player's progress, the
// clock moved into a dice run of the packaged calendar, wins dice tickets in rounds the bot plays
// (a streak goal pays them, the won round books them); from the map's dice badge the leaderboard
// opens and, from it, the board, whose first opening shows the introduction's splash,
// which goes by itself; a tap on its throw button pays the throw, moves the pointer, adds
// the points and saves it all at once; the stored record keeps its keys, the two that begin with the
// Cyrillic "с" included, and a restart over the same data folder reads the throw back exactly.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

#include "app/AppManager.h"
#include "core/TimeManager.h"
#include "core/TimeTools.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/dice/DicesBoardDialog.h"
#include "events/dice/DicesLevelEndCounter.h"
#include "events/dice/DicesManager.h"
#include "events/dice/DicesRewardDialogs.h"
#include "events/dice/IntroducingDicesDialog.h"
#include "events/dice/TournamentViews.h"
#include "game/table/GameSessionModel.h"
#include "liveops/EventBrowser.h"
#include "liveops/EventCalendar.h"
#include "liveops/LiveOpsManager.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/ui/Button.h"
#include "resources/GameResourceManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/LevelEndDialogs.h"
#include "src/app/AssembledGame.h"
#include "src/app/DiceStory.h"
#include "src/app/SentReports.h"
#include "ui/framework/DialogsManager.h"

namespace {

using namespace Tillbrook::Game;
using Corvanta::Core::Utils::TimeTools;
using TillbrookTest::AssembledGame;
using TillbrookTest::OthersAre;

std::shared_ptr<DicesManager> Tournament() { return TillbrookTest::DiceTournament(); }
using TillbrookTest::LaterDiceRun;

TournamentBadge* Badge(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  if (!map || !map->hud()) return nullptr;
  auto* slot = GUILevelMapHUD::BadgeSlot<TournamentBadgeContainer>(map->hud(), TournamentBadgeContainer::kSlotName);
  return slot ? dynamic_cast<TournamentBadge*>(slot->Badge()) : nullptr;
}

template <class T>
T* Top(AssembledGame& game) {
  auto* dialog = dynamic_cast<T*>(game.player().TopDialog());
  return dialog && !dialog->IsAppearing() ? dialog : nullptr;
}

// From the map's dice badge to the leaderboard, and from its board button to the board; `intro`
// (when given) tells whether the introduction's splash came over the board on the way.
testing::AssertionResult OpenTheBoard(AssembledGame& game, bool* intro = nullptr, bool windowed = false) {
  if (!game.player().StepUntil([&] { return Badge(game) != nullptr; }, 60 * 3)) return testing::AssertionFailure() << "no badge";
  game.player().Step(30);
  game.player().TapButton(*Badge(game)->gameObject().GetComponent<Platform::Button>());
  if (!TillbrookTest::AnswerOthersUntilTop(game, TournamentLeaderboardDialog::kClassName, OthersAre::GoneOn) ||
      !game.player().StepUntil([&] { return Top<TournamentLeaderboardDialog>(game) != nullptr; }, 60 * 3))
    return testing::AssertionFailure() << "no leaderboard";
  Platform::Button* open = TillbrookTest::DialogActionButton(*Top<TournamentLeaderboardDialog>(game),
                                                             TournamentLeaderboardDialogMediator::kBoardAction);
  if (!open) return testing::AssertionFailure() << "no board button";
  game.player().TapButton(*open);
  // A jackpot left pending comes over the board as it opens.
  if (intro) *intro = false;
  if (!game.player().StepUntil(
          [&] {
            if (auto* splash = dynamic_cast<IntroducingDicesDialog*>(game.player().TopDialog()); splash && intro && !*intro) {
              *intro = true;
              // Most of the way in, for the eyes.
              game.player().Step(70);
              if (windowed) {
                EXPECT_TRUE(game.SaveWindow("dices_intro.png"));
              }
            }
            return Top<DicesBoardDialog>(game) != nullptr || Top<DicesJackpotRewardDialog>(game) != nullptr;
          },
          60 * 5))
    return testing::AssertionFailure() << "no board";
  return testing::AssertionSuccess();
}

// A number of the last report of that name sent in this launch (-1 when there is none or it lacks
// the key).
int64_t LastSent(const std::string& name, const std::string& key) {
  const auto& sent = AppManager::analyticsManager->SentEvents();
  for (auto e = sent.rbegin(); e != sent.rend(); ++e) {
    if (e->name() != name) continue;
    const auto* value = e->Find(key);
    return value && std::holds_alternative<int64_t>(*value) ? std::get<int64_t>(*value) : -1;
  }
  return -1;
}

const std::string kCellKey = "\xD1\x81urrentCellIndex";
const std::string kRoundKey = "\xD1\x81urrentRound";

// The story, headless or in the game's window (where the pictures are saved beside the tests).
void TicketsThrowAndRestart(bool windowed) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(windowed);
  ASSERT_TRUE(TillbrookTest::IntoALaterDiceRun(game, clock));
  auto tournament = Tournament();
  ASSERT_NE(tournament, nullptr);
  auto profile = game.Profile();
  DicesUserData* record = profile->DicesUserData.get();
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->gameManagerAvailable) << "the running board plays its part in levels";

  // Rounds played by the bot until a won one brought tickets.
  const auto rules = AppManager::gameResourceManager->gameConfigsFactory->GetConfig<DicesConfig>();
  ASSERT_NE(rules, nullptr) << "the board's tables come with the game";
  int rounds = 0;
  bool sawCounter = false;
  while (record->currentCollectedCurrency < rules->RollDicePrice && rounds < 14) {
    const int32_t before = record->currentCollectedCurrency;
    ASSERT_TRUE(game.PressPlay()) << "round " << rounds;
    const auto session = game.player().Round()->gameSessionModel();
    // The bot plays until the win dialog shows; the player watches its tickets counter count.
    auto winDialog = [&] { return dynamic_cast<RadevoGameWinDialog*>(game.player().TopDialog()); };
    for (int move = 0; move < 60 * 600 && !winDialog() && !game.player().Map(); ++move) game.player().PlayStep();
    if (RadevoGameWinDialog* shown = winDialog(); shown && session->IsVictory()) {
      const auto win = Platform::SceneObject::HandleOf(shown);
      const auto part = tournament->GameManager();
      const int32_t won = part ? part->CollectedItems() : 0;
      auto counter = [&]() -> DicesLevelEndCounter* {
        if (!win.get()) return nullptr;
        for (const auto& h : win.get()->badges())
          if (auto* c = dynamic_cast<DicesLevelEndCounter*>(h.get())) return c;
        return nullptr;
      };
      if (won > 0) {
        ASSERT_TRUE(game.player().StepUntil(
            [&] { return counter() && counter()->gameObject().activeInHierarchy() && counter()->ShownBalance() == before + won; },
            60 * 10))
            << "the win dialog counts the level's " << won << " tickets onto the balance of " << before;
        if (windowed && !sawCounter) {
          game.player().StepUntil([&] { return Top<RadevoGameWinDialog>(game) != nullptr; }, 60 * 3);
          game.player().Step(20);
          EXPECT_TRUE(game.SaveWindow("dices_level_end_counter.png"));
        }
        sawCounter = true;
      } else {
        game.player().Step(60);
        EXPECT_EQ(counter(), nullptr) << "a level without tickets shows no counter";
      }
    }
    ASSERT_TRUE(game.PlayRoundToItsEnd()) << "round " << rounds;
    ++rounds;
    ASSERT_TRUE(game.AnswerStartDialogs());
    record = game.Profile()->DicesUserData.get();
    if (!session->IsVictory()) {
      EXPECT_EQ(record->currentCollectedCurrency, before) << "a lost round books no tickets";
    }
  }
  ASSERT_GE(record->currentCollectedCurrency, rules->RollDicePrice) << "no tickets in " << rounds << " rounds";
  EXPECT_TRUE(sawCounter) << "the rounds that brought tickets showed them on the win dialog";
  EXPECT_EQ(record->totalCollectedCurrency, record->currentCollectedCurrency);
  // The map offers the board again once the tickets pay the threshold's throws at the board's own
  // price (a few rounds' tickets pay one throw, not nine).
  const auto* browse = dynamic_cast<const BaseEventBrowseConditions*>(tournament->BrowserConditions());
  ASSERT_NE(browse, nullptr);
  ASSERT_GT(record->currentCollectedPoints, 0) << "won rounds moved the points since the last look";
  EXPECT_EQ(browse->NeedToAutoShow(), record->currentCollectedCurrency >= rules->RollDicePrice * browse->Threshold().Threshold)
      << record->currentCollectedCurrency << " tickets";

  EXPECT_EQ(record->tournamentSessionCount, 1) << "the rounds of one application session count one session";
  EXPECT_EQ(record->currentCellIndex, 1) << "the run starts with the pointer on the first cell";
  EXPECT_EQ(record->throwAmount, 0);

  // The badge opens the leaderboard, its board button the board; the player's first look at it
  // brings the introduction's splash, which closes itself.
  bool intro = false;
  ASSERT_TRUE(OpenTheBoard(game, &intro, windowed));
  EXPECT_TRUE(intro) << "the board's first opening introduces it";
  DicesBoardDialog* board = Top<DicesBoardDialog>(game);
  EXPECT_EQ(board->Shown().tickets, record->currentCollectedCurrency);
  EXPECT_TRUE(board->Shown().canThrow);
  EXPECT_TRUE(record->introShowed) << "the board seen, the run's introduction is over";
  EXPECT_TRUE(game.Profile()->learningProgressData->Has(Knowledge::DICES_INTRODUCING_DIALOG));
  game.player().Step(20);
  if (windowed) {
    EXPECT_TRUE(game.SaveWindow("dices_board.png"));
  }

  const int32_t tickets = record->currentCollectedCurrency;
  const int32_t pointsBefore = record->currentCollectedPoints;  // won rounds bring the tournament points too
  const int32_t cell = record->currentCellIndex >= 1 ? record->currentCellIndex : 1;
  Platform::Button* throwButton = TillbrookTest::DialogActionButton(*board, DicesBoardDialogMediator::kThrowAction);
  ASSERT_NE(throwButton, nullptr);
  game.player().TapButton(*throwButton);
  game.player().StepUntil([&] { return record->throwAmount > 0; }, 60);
  ASSERT_EQ(record->throwAmount, 1) << "a tap throws, once";
  EXPECT_EQ(record->currentCollectedCurrency, tickets - rules->RollDicePrice);
  const int32_t moved = DicesConfig::GetValueBetweenCells(cell, record->currentCellIndex);
  EXPECT_GE(moved, 2);
  EXPECT_LE(moved, 12);
  EXPECT_EQ(record->currentCollectedPoints - pointsBefore, moved * rules->PointsPerStep());
  EXPECT_EQ(moved, rules->TutorialRollResult) << "the first throw is the tutorial's";
  // The throw is reported once: its price, its points and the balance it was paid from.
  EXPECT_EQ(TillbrookTest::SentCount("throw"), 1u);
  EXPECT_EQ(LastSent("throw", "price"), rules->RollDicePrice);
  EXPECT_EQ(LastSent("throw", "pointsForThrow"), record->currentCollectedPoints - pointsBefore);
  EXPECT_EQ(LastSent("throw", "availableAmountCurrency"), tickets);
  EXPECT_EQ(LastSent("getTournamentCurrency", "amount"), -rules->RollDicePrice) << "the payment is reported as spent";
  // The walk ends, the cell's reward is granted and the controls come back.
  ASSERT_TRUE(game.player().StepUntil([&] { return Top<DicesBoardDialog>(game) && !Top<DicesBoardDialog>(game)->Shown().locked; },
                                      60 * 10));
  EXPECT_TRUE(record->pendingCellReward.rewards.empty()) << "the cell's reward is granted by the end of the turn";
  EXPECT_EQ(Top<DicesBoardDialog>(game)->Shown().cell, record->currentCellIndex);
  if (windowed) {
    EXPECT_TRUE(game.SaveWindow("dices_board_thrown.png"));
  }

  const auto stored = game.StoredProfile()["DicesUserData"];
  ASSERT_TRUE(stored.contains(kCellKey)) << stored.dump();
  ASSERT_TRUE(stored.contains(kRoundKey));
  EXPECT_FALSE(stored.contains("currentCellIndex")) << "the Latin key is not written";
  EXPECT_EQ(stored[kCellKey].get<int32_t>(), record->currentCellIndex);
  EXPECT_EQ(stored["throwAmount"].get<int32_t>(), 1);
  EXPECT_EQ(stored["currentCollectedCurrency"].get<int32_t>(), record->currentCollectedCurrency);
  const int32_t cellAfter = record->currentCellIndex, roundAfter = record->currentRound;
  const int32_t ticketsAfter = record->currentCollectedCurrency, pointsAfter = record->currentCollectedPoints;

  ASSERT_TRUE(game.Restart(5));
  const DicesUserData& again = *game.Profile()->DicesUserData;
  EXPECT_EQ(again.currentCellIndex, cellAfter);
  EXPECT_EQ(again.currentRound, roundAfter);
  EXPECT_EQ(again.currentCollectedCurrency, ticketsAfter);
  EXPECT_EQ(again.currentCollectedPoints, pointsAfter);
  EXPECT_EQ(again.throwAmount, 1);

  // A game killed over a jackpot leaves it pending in the stored record; the next visit of the
  // board shows it closed, the player opens and collects it, and it is paid once.
  {
    DicesUserData& r = *game.Profile()->DicesUserData;
    r.pendingCellReward =
        DiceCellReward{12,
                       DiceCellRewardType::Jackpot,
                       {RewardData{RewardTypes::coins, 300, ""}, RewardData{RewardTypes::tournamentCurrency, 40, ""}}};
    r.Notify();
  }
  ASSERT_TRUE(game.Restart(5));
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.AnswerStartDialogs());
  const int32_t coins = game.Profile()->coins;
  const int32_t jackpotTickets = game.Profile()->DicesUserData->currentCollectedCurrency;
  ASSERT_TRUE(OpenTheBoard(game, &intro));
  EXPECT_FALSE(intro) << "the board was introduced already";
  ASSERT_TRUE(game.player().StepUntil([&] { return Top<DicesJackpotRewardDialog>(game) != nullptr; }, 60 * 3))
      << "the pending jackpot is shown over the board";
  DicesJackpotRewardDialog* jackpot = Top<DicesJackpotRewardDialog>(game);
  EXPECT_FALSE(jackpot->Opened());
  EXPECT_EQ(jackpot->SlotsShown(), 0) << "closed, it shows no reward yet";
  if (windowed) {
    EXPECT_TRUE(game.SaveWindow("dices_jackpot_closed.png"));
  }
  Platform::Button* openJackpot = TillbrookTest::DialogActionButton(*jackpot, DicesJackpotRewardDialog::kOpenAction);
  ASSERT_NE(openJackpot, nullptr);
  game.player().TapButton(*openJackpot);
  game.player().Step(20);
  ASSERT_TRUE(jackpot->Opened());
  EXPECT_EQ(jackpot->SlotsShown(), 2);
  EXPECT_EQ(game.Profile()->coins, coins) << "opening pays nothing";
  if (windowed) {
    EXPECT_TRUE(game.SaveWindow("dices_jackpot_open.png"));
  }
  Platform::Button* collect = TillbrookTest::DialogActionButton(*jackpot, DicesJackpotRewardDialog::kCollectAction);
  ASSERT_NE(collect, nullptr);
  game.player().TapButton(*collect);
  ASSERT_TRUE(game.player().StepUntil([&] { return Top<DicesBoardDialog>(game) && !Top<DicesBoardDialog>(game)->Shown().locked; },
                                      60 * 10))
      << "the board comes back once the jackpot has gone; on top: "
      << (game.player().TopDialog() ? game.player().TopDialog()->ClassName() : std::string("nothing"));
  EXPECT_EQ(game.Profile()->coins, coins + 300);
  EXPECT_EQ(game.Profile()->DicesUserData->currentCollectedCurrency, jackpotTickets + 40);
  const auto paid = game.StoredProfile();
  EXPECT_EQ(paid["coins"].get<int32_t>(), coins + 300);
  EXPECT_TRUE(paid["DicesUserData"]["pendingCellReward"].is_null() ||
              paid["DicesUserData"]["pendingCellReward"]["rewards"].empty())
      << "the payment and its cleared mark are stored together: " << paid["DicesUserData"]["pendingCellReward"].dump();
  ASSERT_TRUE(game.Restart(5));
  EXPECT_EQ(game.Profile()->coins, coins + 300) << "paid once";
  EXPECT_TRUE(game.Profile()->DicesUserData->pendingCellReward.rewards.empty());
}

TEST(AssembledDice, TicketsWonInRoundsPayAThrowMadeByATapAndTheRecordReadsBackAfterARestart) { TicketsThrowAndRestart(false); }

TEST(AssembledDice, InTheWindowTheBoardIsDrawnAndATapThrows) { TicketsThrowAndRestart(true); }

}  // namespace
