// Rounds played headless from the start to the saved result: the streak and its coins, the coins
// of the round kept, booked on a win and dropped on a loss, undo of drops and turns with their
// charges, the end-round button, leaving through the quit question and the lose dialog, the bomb,
// and a round replayed by its seed and taps.
#include <gtest/gtest.h>

#include <vector>

#include "economy/AccountantManager.h"
#include "game/table/CardAction.h"
#include "liveops/GameEventAction.h"
#include "round/endround/EndGameHandlers.h"
#include "round/endround/GUIEndGameManager.h"
#include "round/endround/GUIUndoManager.h"
#include "round/endround/LeaveGameScreenHandler.h"
#include "round/endround/RadevoGameRewardManager.h"
#include "round/endround/StreakAnimationManager.h"
#include "src/round/endround/EndRoundTestSupport.h"
#include "ui/framework/IBaseDialogMediator.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {

using EndRoundTesting::EventLog;
using EndRoundTesting::Param;
using EndRoundTesting::Round;
using EndRoundTesting::RoundOptions;
using EndRoundTesting::RowLevel;
using EndRoundTesting::SoundLog;
using EndRoundTesting::V;
using EndRoundTesting::World;

constexpr int H = 2, S = 1, D = 3, C = 4;

// Four hearts climbing from the open ace of hearts; a nine of spades left in the deck.
nlohmann::json HeartsLevel() { return RowLevel({{2, H}, {3, H}, {4, H}, {5, H}}, {{9, S}, {1, H}}); }

class RoundEndTest : public ::testing::Test {
 protected:
  Platform::Engine engine;
  World world;
  EventLog analytics;
};

int CountResults(const UserProfileData& p, GameResultTypes type) {
  int n = 0;
  if (p.threeLastGames)
    for (const auto& g : *p.threeLastGames)
      if (g.result == type && g.globalLevelId == 12) ++n;
  return n;
}

TEST_F(RoundEndTest, FourHeartsPayTheTripleGoldAndTheWinBooksEveryPendingCoin) {
  Round round(world, HeartsLevel());
  ASSERT_TRUE(round.started);
  for (int id = 1; id <= 4; ++id) ASSERT_TRUE(round.Tap(id).Logged("DROP_CARD_FROM_FIELD")) << id;
  // Drop rewards 10 + 20 + 25 + 30, the purpose of four hearts 3 x 25 coins.
  EXPECT_EQ(round.streak().Stars(), 1);
  round.Finish();
  EXPECT_TRUE(round.end().gameFinished());
  // One unused card pays 10; the pending 170 coins are booked and nothing is left pending.
  EXPECT_EQ(round.Pending(), 0);
  EXPECT_EQ(world.profile->coins, 1000 + 85 + 75 + 10);
  const auto& s = *round.driver->session();
  EXPECT_EQ(s.ResultType, GameResultTypes::VICTORY);
  EXPECT_EQ(s.UnusedCardsBonusCoins, 10);
  EXPECT_EQ(s.CollectedCoins, 85 + 10);
  EXPECT_EQ(s.Stars(), 1);
  EXPECT_EQ(world.profile->WinInRowAmount(), 1);
  EXPECT_EQ(world.profile->VictoryStreak(), 1);
  EXPECT_EQ(CountResults(*world.profile, GameResultTypes::VICTORY), 1);
  EXPECT_EQ(world.saved, world.Current());  // every change was written at once
  const auto ends = analytics.Named("levelEnd");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_FALSE(Param<bool>(*ends[0], "fromMenu"));
  EXPECT_EQ(Param<int64_t>(*ends[0], "streakCount"), 1);
  EXPECT_EQ(Param<int64_t>(*ends[0], "cardsRemainsBonus"), 10);
}

TEST_F(RoundEndTest, ACardDrawnFromTheDeckEndsTheStreak) {
  Round round(world, HeartsLevel());
  ASSERT_TRUE(round.started);
  for (int id = 1; id <= 2; ++id) ASSERT_TRUE(round.Tap(id).Logged("DROP_CARD_FROM_FIELD")) << id;
  ASSERT_EQ(round.streak().streakModel()->GetCurrentPurpose()->Progress(), 2);
  ASSERT_TRUE(round.Draw().delivered());
  round.driver->Settle();
  EXPECT_EQ(round.streak().streakModel()->GetCurrentPurpose()->Progress(), 0);
}

TEST_F(RoundEndTest, UndoOfTheCompletingDropTakesBackTheGoldAndAReplayPaysItOnce) {
  Round round(world, HeartsLevel());
  for (int id = 1; id <= 3; ++id) round.Tap(id);
  const int32_t beforeCompletion = round.Pending();
  EXPECT_EQ(beforeCompletion, 10 + 20 + 25);
  // Play the fourth heart, but take it back before the round can end: the undo comes inside the
  // tap, while the purpose change is still on its way.
  auto& storage = round.storage();
  round.screen()->TouchCard(storage.GetCardByCardID(4));
  EXPECT_EQ(round.Pending(), beforeCompletion + 30 + 75);
  round.screen()->radevoUndoManager()->DetectUndoCardActions();
  EXPECT_EQ(round.Pending(), beforeCompletion);
  EXPECT_EQ(round.streak().Stars(), 0);
  EXPECT_EQ(round.streak().streakModel()->PurposeCompleted, 0);
  EXPECT_EQ(round.streak().streakModel()->GetCurrentPurpose()->Progress(), 3);
  EXPECT_EQ(world.profile->coins, 990);  // the undo price
  round.driver->Settle();
  ASSERT_TRUE(round.Tap(4).Logged("DROP_CARD_FROM_FIELD"));
  EXPECT_EQ(round.streak().Stars(), 1);
  round.Finish();
  EXPECT_EQ(world.profile->coins, 990 + 85 + 75 + 10);
  EXPECT_EQ(world.saved, world.Current());
}

TEST_F(RoundEndTest, TheMissionsHearAWinOnceWithTheDeckAsTheUndoLeftIt) {
  std::vector<std::pair<std::string, int32_t>> reports;
  RoundOptions options;
  options.missionReports = &reports;
  Round round(world, HeartsLevel(), options);
  ASSERT_TRUE(round.started);
  // A card drawn from the deck and taken back: the deck holds its card again.
  ASSERT_TRUE(round.Draw().delivered());
  round.driver->Settle();
  round.Undo();
  for (int id = 1; id <= 4; ++id) ASSERT_TRUE(round.Tap(id).Logged("DROP_CARD_FROM_FIELD")) << id;
  round.Finish();
  ASSERT_TRUE(round.end().gameFinished());
  EXPECT_EQ(reports, (std::vector<std::pair<std::string, int32_t>>{
                         {"LevelComplete", 1}, {"GetStars", 1}, {"GetCards", 1}, {"GetStreak", 1}}));
  round.Finish(120);
  EXPECT_EQ(reports.size(), 4u) << "heard once";
}

TEST_F(RoundEndTest, ACardPurposePutsItsRewardCardsBeneathTheTopAndUndoTakesThemBack) {
  // Two hearts complete "two cards for an extra card" by suit: three reward cards.
  Round round(world, RowLevel({{2, H}, {3, H}, {9, C}}, {{7, S}, {12, D}, {1, H}},
                              nlohmann::json::array({{{"steps", 2}, {"rewardType", 1}}})));
  round.Tap(1);
  auto& storage = round.storage();
  const int32_t deckBefore = storage.CountCards(TypesOfCardPlaces::DECK);
  const CardPtr top = storage.GetLastCard(TypesOfCardPlaces::DECK);
  auto r = round.Tap(2);
  ASSERT_TRUE(r.Logged("TAKE_CARDS_AND_CHANGE_PURPOSE"));
  EXPECT_EQ(storage.CountCards(TypesOfCardPlaces::DECK), deckBefore + 3);
  EXPECT_EQ(storage.GetLastCard(TypesOfCardPlaces::DECK), top);  // never on top
  const int32_t cloud = storage.CountCards(TypesOfCardPlaces::CLOUD);
  round.Undo();
  EXPECT_EQ(storage.CountCards(TypesOfCardPlaces::DECK), deckBefore);
  EXPECT_EQ(storage.CountCards(TypesOfCardPlaces::CLOUD), cloud + 3);
  EXPECT_EQ(round.streak().streakModel()->PurposeCompleted, 0);
  EXPECT_EQ(round.streak().streakModel()->GetCurrentPurpose()->Progress(), 1);
}

TEST_F(RoundEndTest, AStarPurposeLogsItsChangeAndUndoRestoresIt) {
  Round round(world, RowLevel({{2, H}, {3, S}, {9, C}}, {{7, S}, {12, D}, {1, H}},
                              nlohmann::json::array({{{"steps", 2}, {"rewardType", 3}}})));
  round.Tap(1);
  ASSERT_TRUE(round.Tap(2).Logged("CHANGE_PURPOSE"));
  EXPECT_EQ(round.streak().Stars(), 0) << "a star purpose pays no stars";
  EXPECT_EQ(round.streak().streakModel()->PurposeCompleted, 1);
  round.Undo();
  EXPECT_EQ(round.streak().Stars(), 0);
  EXPECT_EQ(round.streak().streakModel()->PurposeCompleted, 0);
  EXPECT_EQ(round.streak().streakModel()->GetCurrentPurpose()->Progress(), 1);
  round.Undo();  // the first drop: the purpose is empty again, nothing is removed twice
  EXPECT_EQ(round.streak().streakModel()->GetCurrentPurpose()->Progress(), 0);
  EXPECT_EQ(round.streak().RunLength(), 0);
}

TEST_F(RoundEndTest, UndoOfATurnGivesTheDropRewardItsStepBack) {
  // 2H fits the open ace; 3H fits 2H; the turned king of clubs fits nothing here.
  Round round(world, RowLevel({{2, H}, {3, H}, {9, D}}, {{7, S}, {13, C}, {1, H}}));
  round.Tap(1);  // holds 10
  ASSERT_TRUE(round.Draw().Logged("MOVE_CARD_FROM_DECK_TO_OPEN_DECK"));
  round.Undo();  // charges 10 and brings the 2 of hearts back on top
  EXPECT_EQ(world.profile->coins, 990);
  EXPECT_EQ(round.storage().GetLastCard(TypesOfCardPlaces::OPEN_DECK)->Model()->id, 1);
  ASSERT_TRUE(round.Tap(2).Logged("DROP_CARD_FROM_FIELD"));
  // The drop reward went on from its second step, as if the turn had never been.
  EXPECT_EQ(round.Pending(), 10 + 20);
  ASSERT_EQ(round.coins().HeldForDrop(round.driver->actionManager().GetLastAction<CardAction>()->Id).value_or(-1), 20);
  round.Undo();  // the second undo costs the next step of the undo price
  EXPECT_EQ(round.Pending(), 10);
  EXPECT_EQ(world.profile->coins, 970);
}

TEST_F(RoundEndTest, ALostRoundDropsItsCoinsAndGrantsTheConsolationOnce) {
  RoundOptions options;
  RadevoPrices glade;
  glade.levelPrice = 100;
  glade.minCompensationCoef = glade.maxCompensationCoef = 0.5f;
  glade.undo.startedPrice = 10;
  glade.dropCard.definedSteps = {10, 20};
  glade.unusedCards.startedPrice = 10;
  options.gladePrices = glade;
  options.bet = 2;
  std::vector<std::string> scenes;
  options.switchedScenes = &scenes;
  Round round(world, RowLevel({{2, H}, {13, S}}, {{12, D}, {7, C}, {1, H}}), options);
  round.Tap(1);
  EXPECT_EQ(round.Pending(), 20);  // the glade's first step times the bet
  round.end().GoToMap();           // no dialog: the player leaves from the lose dialog
  round.Finish();
  EXPECT_EQ(round.Pending(), 0);
  EXPECT_EQ(world.profile->coins, 1000 + 50 * 2);  // the consolation, not the round's coins
  EXPECT_TRUE(round.end().rewardManager()->WasApplied());
  EXPECT_FALSE(round.end().rewardManager()->ApplyRewards("ConsolationPrize"));
  EXPECT_EQ(world.profile->coins, 1100);
  const auto& s = *round.driver->session();
  EXPECT_EQ(s.ResultType, GameResultTypes::DEFEAT);
  EXPECT_EQ(s.CardRemainsOnField, 1);
  EXPECT_EQ(s.CardRemainsOnHands, 2);
  EXPECT_EQ(world.profile->WinInRowAmount(), 0);
  EXPECT_EQ(world.profile->DefeatStreak(), 1);
  EXPECT_EQ(CountResults(*world.profile, GameResultTypes::DEFEAT), 1);
  EXPECT_EQ(scenes, std::vector<std::string>{"RadevoLevelMap"});
  EXPECT_EQ(world.saved, world.Current());
  // A second end (a bomb, a second tap of the button) changes nothing.
  round.end().GoToMap();
  round.driver->actionManager().AddAction(std::make_shared<CardAction>(CardPtr(), "BOMB_HAS_DETONATED", Priority::MINOR));
  round.Finish();
  EXPECT_EQ(CountResults(*world.profile, GameResultTypes::DEFEAT), 1);
  EXPECT_EQ(world.profile->DefeatStreak(), 1);
  EXPECT_EQ(analytics.Named("levelEnd").size(), 1u);
}

TEST_F(RoundEndTest, LeavingWithoutPendingCoinsIsOneDefeatFromTheMenu) {
  std::vector<std::string> scenes;
  RoundOptions options;
  options.switchedScenes = &scenes;
  Round round(world, RowLevel({{13, S}}, {{12, D}, {1, H}}), options);
  GameScreenMenuManager& menu = *round.screen()->menu();
  menu.Exit();
  round.Finish();
  EXPECT_EQ(round.driver->session()->ResultType, GameResultTypes::DEFEAT);
  EXPECT_EQ(CountResults(*world.profile, GameResultTypes::DEFEAT), 1);
  EXPECT_EQ(world.profile->coins, 1000);  // no consolation on this path
  const auto ends = analytics.Named("levelEnd");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_TRUE(Param<bool>(*ends[0], "fromMenu"));
  EXPECT_EQ(scenes, std::vector<std::string>{"RadevoLevelMap"});
  EXPECT_EQ(world.saved, world.Current());
}

// A dialog that is shown and waits for the player.
class WaitingDialog : public IBaseDialogMediator {
 public:
  void SetAutoShow(bool) override {}
  void ShowDialog() override { ++shown; }
  void ShowForcedDialog() override { ++shown; }
  void ShowForcedDialog(std::function<void()>) override { ++shown; }
  BaseDialog* GetDialog() const override { return nullptr; }
  void Destroy() override {}
  int shown = 0;
};

// Dialogs that record what was asked and answer as told.
class RecordingDialogs : public IRoundEndDialogs {
 public:
  void ShowQuitQuestion(const std::string& title, const std::string&, const std::string& yes, const std::string&,
                        std::function<void()> onYes, std::function<void()> onNo) override {
    asked.push_back("quit:" + title + ":" + yes);
    (leave ? onYes : onNo)();
  }
  void ShowLoseDialog(LoseDialogRequest request) override {
    asked.push_back("lose:" + std::to_string(request.totalCoins));
    lose = std::move(request);
  }
  std::shared_ptr<IBaseDialogMediator> CreateGameWinDialog(WinDialogRequest request) override {
    asked.push_back("win:" + std::to_string(request.totalCoins));
    win = std::move(request);
    winDialog = std::make_shared<WaitingDialog>();
    return winDialog;
  }
  std::shared_ptr<IBaseDialogMediator> CreateCompensationDialog(std::shared_ptr<RadevoGameRewardManager>) override {
    asked.push_back("compensation");
    return nullptr;
  }
  bool leave = false;
  std::vector<std::string> asked;
  LoseDialogRequest lose;
  WinDialogRequest win;
  std::shared_ptr<WaitingDialog> winDialog;
};

// A running event that counts the rounds it hears end.
class CountingEvent : public LiveopsEventManager, public IHasEndGameHandler {
 public:
  bool IsCurrentMetaGameEventActive() const override { return true; }
  void OnEndGame(GameSessionModel&) override { ++ends; }
  int ends = 0;
};

TEST_F(RoundEndTest, AskingToLeaveAndStayingTellsTheEventsNothing) {
  auto event = std::make_shared<CountingEvent>();
  world.liveOps->Register(event);
  RecordingDialogs dialogs;
  RoundOptions options;
  options.dialogs = &dialogs;
  Round round(world, RowLevel({{2, H}, {13, S}}, {{12, D}, {1, H}}), options);
  round.end().GoToMap();  // no pending coins: the quit question; the player stays
  round.Tap(1);
  round.end().GoToMap();  // 10 pending: the lose dialog
  ASSERT_EQ(dialogs.asked, (std::vector<std::string>{"quit:quit_level_dialog_title:standard_quit", "lose:10"}));
  dialogs.lose.cancel();
  round.driver->Settle();
  EXPECT_EQ(event->ends, 0);
  EXPECT_EQ(round.driver->session()->ResultType, GameResultTypes::NONE);
  EXPECT_EQ(round.driver->actionManager().GetLastAction<FXAction>()->type, "CANCELED_LEAVING_FROM_GAME");
  dialogs.lose.leave();
  round.Finish();
  EXPECT_EQ(event->ends, 1);
  EXPECT_EQ(round.driver->session()->ResultType, GameResultTypes::DEFEAT);
  EXPECT_EQ(dialogs.asked.back(), "compensation");
}

TEST_F(RoundEndTest, TheWinDialogCollectsThePendingCoins) {
  RecordingDialogs dialogs;
  RoundOptions options;
  options.dialogs = &dialogs;
  Round round(world, HeartsLevel(), options);
  for (int id = 1; id <= 4; ++id) round.Tap(id);
  round.Finish();
  ASSERT_EQ(dialogs.asked, std::vector<std::string>{"win:170"});
  EXPECT_EQ(dialogs.winDialog->shown, 1);
  EXPECT_EQ(world.profile->coins, 1000);  // not booked before the player collects
  dialogs.win.collectCoins();
  EXPECT_EQ(world.profile->coins, 1170);
  EXPECT_EQ(round.Pending(), 0);
}

// The result of a won round is booked when the win is decided, before the finale plays; a round
// torn down during the finale (the application closing) keeps its result and its coins, once.
TEST_F(RoundEndTest, AWinTornDownDuringTheFinaleKeepsItsResultAndCoinsOnce) {
  auto round = std::make_unique<Round>(world, HeartsLevel());
  for (int id = 1; id <= 3; ++id) ASSERT_TRUE(round->Tap(id).Logged(CardActionTypes::DROP_CARD_FROM_FIELD)) << id;
  // The last heart by a touch of its own, so that the frames after it can be stepped one by one.
  round->screen()->TouchCard(round->storage().GetCardByCardID(4));
  for (int frame = 0; frame < 60 && !round->end().gameFinished(); ++frame) round->driver->StepFrames(1);
  ASSERT_TRUE(round->end().gameFinished());
  ASSERT_TRUE(analytics.Named("levelEnd").empty()) << "the finale must still be playing";
  EXPECT_EQ(CountResults(*world.profile, GameResultTypes::VICTORY), 1);
  EXPECT_EQ(world.profile->WinInRowAmount(), 1);
  EXPECT_EQ(world.profile->VictoryStreak(), 1);
  EXPECT_EQ(world.profile->coins, 1000);  // the coins wait for the collect
  round.reset();                          // the application goes away
  EXPECT_EQ(world.profile->coins, 1170);
  EXPECT_EQ(world.accountant->PendingCoins(), 0);
  EXPECT_EQ(CountResults(*world.profile, GameResultTypes::VICTORY), 1);
  EXPECT_EQ(world.profile->WinInRowAmount(), 1);
  EXPECT_EQ(world.profile->VictoryStreak(), 1);
  EXPECT_EQ(world.saved, world.Current());
}

TEST_F(RoundEndTest, AWinClosedOnItsDialogBooksItsCoinsOnceWhetherOrNotTheyWereCollected) {
  for (const bool collect : {true, false}) {
    World here;
    RecordingDialogs dialogs;
    RoundOptions options;
    options.dialogs = &dialogs;
    auto round = std::make_unique<Round>(here, HeartsLevel(), options);
    for (int id = 1; id <= 4; ++id) round->Tap(id);
    round->Finish();
    ASSERT_EQ(dialogs.asked, std::vector<std::string>{"win:170"}) << collect;
    if (collect) dialogs.win.collectCoins();
    round.reset();
    EXPECT_EQ(here.profile->coins, 1170) << collect;
    EXPECT_EQ(CountResults(*here.profile, GameResultTypes::VICTORY), 1) << collect;
    EXPECT_EQ(here.profile->WinInRowAmount(), 1) << collect;
    EXPECT_EQ(here.saved, here.Current()) << collect;
  }
}

// A lost round has nothing to keep: closing it books no coins.
TEST_F(RoundEndTest, ALostRoundClosedBooksNothing) {
  RecordingDialogs dialogs;
  dialogs.leave = true;
  RoundOptions options;
  options.dialogs = &dialogs;
  auto round = std::make_unique<Round>(world, HeartsLevel(), options);
  round->Tap(1);
  ASSERT_GT(round->Pending(), 0);
  round->end().GoToMap();
  ASSERT_FALSE(dialogs.asked.empty());
  dialogs.lose.leave();
  round->Finish();
  round.reset();
  EXPECT_EQ(world.profile->coins, 1000);
  EXPECT_EQ(CountResults(*world.profile, GameResultTypes::DEFEAT), 1);
}

TEST_F(RoundEndTest, ABombEndsTheRoundAsADefeatWithCardsLeft) {
  Round round(world, RowLevel({{2, H}, {3, H}}, {{12, D}, {1, H}}));
  round.Tap(1);
  round.driver->actionManager().AddAction(std::make_shared<CardAction>(CardPtr(), "BOMB_HAS_DETONATED", Priority::MINOR));
  round.driver->actionManager().AddAction(std::make_shared<CardAction>(CardPtr(), "BOMB_HAS_DETONATED", Priority::MINOR));
  round.Finish();
  EXPECT_EQ(round.driver->session()->ResultType, GameResultTypes::DEFEAT);
  EXPECT_EQ(CountResults(*world.profile, GameResultTypes::DEFEAT), 1);
  EXPECT_EQ(round.Pending(), 0);
  EXPECT_EQ(world.profile->coins, 1000);
}

TEST_F(RoundEndTest, AWinIgnoresALaterRequestToLeave) {
  Round round(world, HeartsLevel());
  for (int id = 1; id <= 4; ++id) round.Tap(id);
  round.Finish();
  ASSERT_EQ(round.driver->session()->ResultType, GameResultTypes::VICTORY);
  round.end().GoToMap();
  round.end().LeaveGame();
  round.Finish();
  EXPECT_EQ(round.driver->session()->ResultType, GameResultTypes::VICTORY);
  EXPECT_EQ(world.profile->WinInRowAmount(), 1);
  EXPECT_EQ(CountResults(*world.profile, GameResultTypes::DEFEAT), 0);
}

TEST_F(RoundEndTest, UnusedCardsPayFromTheTopAndAWildCardDouble) {
  // Purposes that never complete here, so that only the unused cards add to the deck's coins.
  auto level = RowLevel({{2, H}}, {{5, S}, {6, S}, {7, S}, {1, H}}, nlohmann::json::array({{{"steps", 9}, {"rewardType", 2}}}));
  level["deck"][0]["cardType"] = 2;  // the bottom card is a wild card
  RoundOptions options;
  RadevoPrices glade;  // coins per unused card 10, 15, 20 ...
  glade.unusedCards.startedPrice = 10;
  glade.unusedCards.additionalPrice = 5;
  glade.dropCard.definedSteps = {10, 20};
  glade.undo.startedPrice = 10;
  options.gladePrices = glade;
  Round round(world, level, options);
  round.Tap(1);
  round.Finish();
  const auto& rewards = round.end().lastUnusedCardRewards();
  ASSERT_EQ(rewards.size(), 3u);
  EXPECT_EQ(rewards[0].card->Model()->id, 102);  // the top card first
  EXPECT_EQ(rewards[0].payload.goldAmountToAdd, 10);
  EXPECT_EQ(rewards[1].payload.goldAmountToAdd, 15);
  EXPECT_TRUE(rewards[2].isBonus);
  EXPECT_EQ(rewards[2].payload.goldAmountToShow, 20);
  EXPECT_EQ(rewards[2].payload.goldAmountToAdd, 40);
  EXPECT_EQ(rewards[1].payload.startedCoins, 10 + 10);  // the drop's 10, then the first card's
  EXPECT_EQ(round.driver->session()->UnusedCardsBonusCoins, 65);
  EXPECT_FALSE(round.storage().HasAnyCards(TypesOfCardPlaces::DECK));
  EXPECT_EQ(world.profile->coins, 1000 + 10 + 65);
}

TEST_F(RoundEndTest, EndRoundButtonShowsOnceTheDeckIsEmptyAndHidesWhenATurnIsUndone) {
  Round round(world, RowLevel({{5, S}, {9, D}}, {{12, D}, {7, C}, {1, H}}));
  GUIEndGameManager& button = *round.screen()->endGameButton();
  ASSERT_TRUE(button.IsInitialized());
  EXPECT_FALSE(button.IsVisible());
  round.Draw();
  EXPECT_FALSE(button.IsVisible());
  round.Draw();
  EXPECT_TRUE(button.IsVisible());
  round.Undo();
  EXPECT_FALSE(button.IsVisible());
  round.Draw();
  SoundLog sounds;
  EXPECT_TRUE(button.OnClick());  // no pending coins: leaves through the quit question
  EXPECT_EQ(sounds.Count(SoundKey::Click), 1) << "the tap clicks";
  round.Finish();
  EXPECT_EQ(analytics.Named("tapEndGame").size(), 1u);
  EXPECT_TRUE(Param<bool>(*analytics.Named("tapEndGame")[0], "noTurns"));
  EXPECT_EQ(round.driver->session()->ResultType, GameResultTypes::DEFEAT);
}

// The round's Undo button, its taps timed by `now`.
GUIUndoManager& UndoButtonOnClock(Round& round, World& world, const double& now) {
  GUIUndoManager& button = *round.screen()->undoButton();
  button.InjectInto(round.screen()->radevoUndoManager(), round.screen()->coinsManager(), &round.driver->actionManager(),
                    round.screen()->cardStorage(), round.screen()->streakManager(), world.profile,
                    round.screen()->gameSessionModel(), [&now] { return now; });
  return button;
}

TEST_F(RoundEndTest, UndoButtonGuardsItsTapsAndOpensTheMarketWhenThePlayerCannotPay) {
  world.profile->coins = 15;
  Round round(world, RowLevel({{2, H}, {3, H}, {4, H}, {9, S}}, {{12, D}, {1, H}}));
  double now = 100.0;
  GUIUndoManager& button = UndoButtonOnClock(round, world, now);
  EXPECT_FALSE(button.IsVisible());
  round.Tap(1);
  round.Tap(2);
  round.Tap(3);
  EXPECT_TRUE(button.IsVisible());
  EXPECT_TRUE(button.OnClick());  // 10 coins
  now += 0.05;
  EXPECT_FALSE(button.OnClick());  // too soon
  now += 0.2;
  EXPECT_FALSE(button.OnClick());  // 5 coins left, the next undo costs 20
  const auto taps = analytics.Named("tapUndo");
  ASSERT_EQ(taps.size(), 2u);
  EXPECT_TRUE(Param<bool>(*taps[0], "success"));
  EXPECT_TRUE(Param<bool>(*taps[0], "dropCardUndo"));
  EXPECT_EQ(Param<int64_t>(*taps[0], "price"), 10);
  EXPECT_FALSE(Param<bool>(*taps[1], "success"));
  EXPECT_EQ(taps[1]->Find("streakProgress"), nullptr);
  EXPECT_EQ(world.profile->deficitCounter, 1);
  EXPECT_EQ(round.driver->actionManager().GetLastAction<FXAction>()->type, "SHOW_MARKET");
  EXPECT_EQ(world.profile->coins, 5);
  EXPECT_EQ(round.driver->session()->usedHelpers.at("UNDO"), 1);
}

// Undos tapped while table taps still wait run later, one frame after another: each is guarded by
// the time it was tapped, so quick undos the player gave far enough apart all run.
TEST_F(RoundEndTest, UndosRunAfterWaitingTapsAreGuardedByTheTimesTheyWereTapped) {
  Round round(world, RowLevel({{2, H}, {3, H}, {4, H}, {9, S}}, {{12, D}, {1, H}}));
  double now = 100.0;
  GUIUndoManager& button = UndoButtonOnClock(round, world, now);
  std::vector<double> waiting;
  button.SetWaitBehind([&waiting](double tappedAt) {
    waiting.push_back(tappedAt);
    return true;
  });
  round.Tap(1);
  round.Tap(2);
  round.Tap(3);
  for (int i = 0; i < 3; ++i, now += 0.25) EXPECT_FALSE(button.OnClick()) << "waits behind the table's taps";
  ASSERT_EQ(waiting.size(), 3u);
  now += 1.0;
  // Their turn comes in frames a sixtieth of a second apart.
  for (double tappedAt : waiting) {
    EXPECT_TRUE(button.ClickAt(tappedAt));
    now += 1.0 / 60.0;
  }
  EXPECT_EQ(round.driver->session()->usedHelpers.at("UNDO"), 3);
}

// A greedy player with an undo after every fourth move, on the 60-card level.
std::vector<std::string> PlayScripted(World& world, uint32_t seed) {
  RoundOptions options;
  options.seed = seed;
  Round round(world, EndRoundTesting::ReadLevel(16), options);
  int moves = 0;
  while (auto r = round.driver->PlayGreedyStep()) {
    if (!r->delivered()) break;
    if (++moves % 4 == 0) {
      round.screen()->undoButton()->OnClick();  // refused once the player cannot pay
      round.driver->Settle();
    }
    if (moves > 400) break;
  }
  if (!round.end().gameFinished()) round.end().GoToMap();
  round.Finish();
  auto lines = round.driver->LogLines();
  lines.push_back("result " + std::to_string(static_cast<int>(round.driver->session()->ResultType)));
  return lines;
}

TEST(RoundReplayTest, TheSameSeedAndTapsGiveTheSameRoundAndTheSameSavedProfile) {
  Platform::Engine engine;
  World first;
  World second(1000, first.initial);
  const auto a = PlayScripted(first, 11);
  const auto b = PlayScripted(second, 11);
  EXPECT_EQ(a, b);
  EXPECT_EQ(first.saved, second.saved);
  EXPECT_EQ(first.saved, first.Current());
  EXPECT_GT(first.saves, 3);
  EXPECT_GE(first.profile->coins, 0);
  World third(1000, first.initial);
  EXPECT_NE(PlayScripted(third, 12), a);
}

}  // namespace
}  // namespace Tillbrook::Game

namespace Tillbrook::Game {
namespace {

struct PurposeKindCase {
  const char* name;
  int rewardType;
  const char* change;
  int32_t stars;
};

class RoundEndPurposeKind : public ::testing::TestWithParam<PurposeKindCase> {
 protected:
  Platform::Engine engine;
  World world;
  EventLog analytics;
};

// Only a card or gold purpose pays the streak's stars; a star purpose still moves the meter on.
TEST_P(RoundEndPurposeKind, ACompletedPurposeLogsItsChangeAndPaysStarsOnlyForItsKind) {
  const PurposeKindCase& c = GetParam();
  Round round(world, RowLevel({{2, H}, {3, H}, {4, H}, {5, H}}, {{9, S}, {1, H}},
                              nlohmann::json::array({{{"steps", 4}, {"rewardType", c.rewardType}}})));
  ASSERT_TRUE(round.started);
  for (int id = 1; id <= 3; ++id) ASSERT_TRUE(round.Tap(id).Logged("DROP_CARD_FROM_FIELD")) << id;
  EXPECT_TRUE(round.Tap(4).Logged(c.change));
  EXPECT_EQ(round.streak().streakModel()->PurposeCompleted, 1);
  EXPECT_EQ(round.streak().Stars(), c.stars);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RoundEndPurposeKind,
                         ::testing::Values(PurposeKindCase{"Gold", 2, "TAKE_COINS_AND_CHANGE_PURPOSE", 1},
                                           PurposeKindCase{"Star", 3, "CHANGE_PURPOSE", 0}),
                         [](const ::testing::TestParamInfo<PurposeKindCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Tillbrook::Game
