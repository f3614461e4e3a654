// The fireworks and the chest in the game as it ships. With the clock moved into a fireworks run of
// the packaged calendar, two won levels give two fireworks; at the next level's start, once the
// first deck card has turned, they fly to two plain field cards and clear them onto the open deck;
// undo takes the player's own move back and leaves the fireworks' cards gone. A chest under way
// (new chests are switched off, so the stored profile holds one) hides a key on a plain card; the
// played key card wins it, the won level keeps it in the stored profile, and the game started
// again counts it: the pick-a-card dialog opens, the picked card shows the fixed reward and the
// reward is collected; started once more, the chest does not open again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>

#include "app/AppManager.h"
#include "core/TimeManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/chest/ChestEventManager.h"
#include "events/chest/ChestEventViews.h"
#include "events/fireworks/FireworksEvent.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/UnlockedCardManager.h"
#include "liveops/LiveOpsManager.h"
#include "platform/ui/Button.h"
#include "round/endround/GUIUndoManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/start/GameStarter.h"
#include "src/app/AssembledGame.h"
#include "src/app/TournamentRuns.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

#ifdef TILLBROOK_DEV_TOOLS

LiveOpsManager* LiveOps() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? modules.front() : nullptr;
}

std::shared_ptr<FireworksManager> Fireworks() {
  LiveOpsManager* l = LiveOps();
  return l ? std::dynamic_pointer_cast<FireworksManager>(l->ManagerOfType("Fireworks")) : nullptr;
}

std::shared_ptr<ChestEventManager> Chest() {
  LiveOpsManager* l = LiveOps();
  return l ? std::dynamic_pointer_cast<ChestEventManager>(l->ManagerOfType("ChestEvent")) : nullptr;
}

// Plays the round as a player who wants `card`: the card when it may be played, else any field
// card that may, else a draw; false when the card never could be played.
bool PlayCardWhenFree(AssembledGame& game, RadevoGameScreen* round, const CardPtr& card) {
  GamePlayer& player = game.player();
  const auto storage = round->cardStorage();
  for (int moves = 0; moves < 120; ++moves) {
    if (!storage->HasCardID(card->Model()->id, TypesOfCardPlaces::FIELD)) return false;
    const auto free = round->unlockedCardManager()->GetAvailableNeighborCardsForHand();
    CardPtr tap;
    for (const auto& c : free)
      if (c && c->IsTouchEnabled() && c->IsActive() && (c == card || !tap)) tap = c;
    const bool theCard = tap == card;
    if (!tap && !storage->TryGetLastCard(TypesOfCardPlaces::DECK, tap)) return false;
    if (!player.TapCard(tap)) return false;
    if (!player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10)) return false;
    if (theCard) return true;
  }
  return false;
}

TEST(AssembledLevelEventGames, FireworksWonByAStreakClearTheirCardsAtTheLevelsStartAndUndoLeavesThemGone) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.Start(5)) << game.windowProblem();
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  player.Round()->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.AnswerStartDialogs());
  EXPECT_FALSE(Fireworks() && Fireworks()->IsCurrentMetaGameEventActive()) << "a new player meets no fireworks";
  // A seasoned player in a run of the packaged calendar.
  game.Profile()->SetPlayedLevelsAmount(250);
  ASSERT_TRUE(TillbrookTest::ClockIntoALaterRun(clock, *game.Profile(), LiveOpsEventType::Fireworks));
  LiveOps()->Tick();
  ASSERT_TRUE(Fireworks() && Fireworks()->IsCurrentMetaGameEventActive());
  // Two won levels, each counted on the map: two fireworks.
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  ASSERT_TRUE(game.AnswerStartDialogs());
  auto stored = [&] { return game.StoredProfile().at("FireworksUserData"); };
  ASSERT_EQ(stored().at("currentWinStreak"), 2);
  EXPECT_EQ(stored().at("gameManagerAvailable"), true) << "the run's badge on the map let the fireworks into levels";

  // The next level: the fireworks fly once the first deck card has turned, and the table waits
  // for the player only when they are done.
  ASSERT_TRUE(game.PlayUntilANewRoundWaits(session));
  RadevoGameScreen* round = player.Round();
  ASSERT_NE(round, nullptr);
  session = round->gameSessionModel();
  auto part = std::dynamic_pointer_cast<FireworksGameManager>(Fireworks()->GameManager());
  ASSERT_NE(part, nullptr);
  auto model = part->Model();
  ASSERT_NE(model, nullptr) << "the level has the fireworks mechanic";
  EXPECT_TRUE(model->IsFinished());
  EXPECT_EQ(model->currentFirework, 2);
  EXPECT_EQ(model->FireworksLeft(), 0);
  const auto storage = round->cardStorage();
  // The first deck card and the two plain cards the fireworks cleared lie on the open deck.
  const CardList openDeck = storage->GetCards(TypesOfCardPlaces::OPEN_DECK);
  ASSERT_EQ(openDeck.size(), 3u);
  const CardPtr cleared = openDeck.back();
  EXPECT_EQ(cleared->Model()->cardType, CARD_TYPE::REGULAR_CARD);
  EXPECT_EQ(stored().at("currentWinStreak"), 2) << "using the fireworks does not spend them";

  // Undo takes back the player's own draw, never the fireworks' cards.
  // An undo before the player's first move takes nothing back.
  round->undoButton()->OnClick();
  player.Step(30);
  EXPECT_EQ(storage->GetCards(TypesOfCardPlaces::OPEN_DECK).size(), 3u);
  CardPtr deckTop;
  ASSERT_TRUE(storage->TryGetLastCard(TypesOfCardPlaces::DECK, deckTop));
  ASSERT_TRUE(player.TapCard(deckTop));
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10));
  ASSERT_EQ(storage->GetCards(TypesOfCardPlaces::OPEN_DECK).size(), 4u);
  ASSERT_TRUE(round->undoButton()->OnClick());
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10));
  EXPECT_EQ(storage->GetCards(TypesOfCardPlaces::OPEN_DECK).size(), 3u);
  EXPECT_TRUE(storage->HasCardID(cleared->Model()->id, TypesOfCardPlaces::OPEN_DECK)) << "the cleared card stays cleared";
  player.Step(120);  // past the button's guard against double taps
  round->undoButton()->OnClick();
  player.Step(30);
  EXPECT_EQ(storage->GetCards(TypesOfCardPlaces::OPEN_DECK).size(), 3u) << "a second undo does not reach the fireworks";
  EXPECT_TRUE(storage->HasCardID(cleared->Model()->id, TypesOfCardPlaces::OPEN_DECK));
}

TEST(AssembledLevelEventGames, AKeyWonInALevelOpensTheChestOnceAcrossARestart) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.Start(5)) << game.windowProblem();
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  player.Round()->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_NE(Chest(), nullptr);
  EXPECT_FALSE(Chest()->IsAvailable()) << "new chests are switched off";
  EXPECT_FALSE(Chest()->IsStarted());
  // A chest under way, as a harvest would have brought it.
  ChestEventModel running;
  running.WasShown = true;
  running.StartTime = TimeManager::Now();
  running.EndTime = running.StartTime + 3'600'000;
  game.Profile()->ChestEvent->SaveModel(running);

  // The next level hides the key on a plain card; playing that card wins it.
  ASSERT_TRUE(game.PlayUntilANewRoundWaits(session));
  RadevoGameScreen* round = player.Round();
  ASSERT_NE(round, nullptr);
  session = round->gameSessionModel();
  auto part = std::dynamic_pointer_cast<ChestEventGameItemsManager>(Chest()->GameManager());
  ASSERT_NE(part, nullptr);
  const CardPtr keyCard = part->TargetCard();
  ASSERT_NE(keyCard, nullptr) << "the key lies on a card";
  EXPECT_EQ(keyCard->Model()->cardType, CARD_TYPE::REGULAR_CARD);
  ASSERT_TRUE(PlayCardWhenFree(game, round, keyCard)) << "the key card never came to be played";
  EXPECT_EQ(part->CollectedItems(), 1);
  EXPECT_EQ(part->TargetCard(), nullptr);
  auto stored = [&] { return game.StoredProfile().at("ChestEvent").at("_model"); };
  EXPECT_EQ(stored().at("PendingCollectedKeys"), 0) << "a key of a level not yet won is not the player's";
  round->endGameManager()->TestEndGame(true, false);
  EXPECT_EQ(stored().at("PendingCollectedKeys"), 1) << "the won key is written with the win";
  ASSERT_TRUE(game.PlayUntilMap());
  EXPECT_EQ(stored().at("CollectedKeys"), 0) << "a map after a round does not count keys";
  game.Stop();
  // A new process holds no round of the last one (this one keeps its round holder across starts).
  GameStarter::Sessions().Reset();

  // Started again: the map counts the key and the chest opens.
  ASSERT_TRUE(game.Start(5));
  ASSERT_TRUE(game.PlayUntilMap());
  auto chestDialog = [&] { return dynamic_cast<ChestEventRewardDialog*>(game.player().TopDialog()); };
  ASSERT_TRUE(game.AnswerUntil([&] { return chestDialog() != nullptr; },
                               [](const BaseDialog& d) { return d.ClassName() == ChestEventRewardDialog::kClassName; }))
      << "the chest's dialog never opened: " << game.StoredProfile().at("ChestEvent").dump();
  EXPECT_EQ(stored().at("CollectedKeys"), 1);
  ASSERT_TRUE(stored().contains("PendingReward") && !stored().at("PendingReward").is_null());
  const ChestRewardData fixed = *Chest()->Model().PendingReward;
  ChestEventRewardDialog* dialog = chestDialog();
  game.player().Step(60);  // the dialog comes up
  auto* card = dialog->_cards[1].get() ? dialog->_cards[1]->GetComponent<Platform::Button>() : nullptr;
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(game.player().TapButton(*card));
  game.player().Step(2);
  EXPECT_EQ(dialog->SelectedCard(), 1);
  EXPECT_EQ(dialog->CardTexts()[1], ChestEventRewardDialog::RewardText(fixed)) << "the picked card shows the fixed reward";
  EXPECT_EQ(stored().at("LastSelectedCardIndex"), 1) << "the pick is kept for a restart";
  ASSERT_TRUE(dialog->IsCollectShown());
  const int32_t coinsBefore = game.StoredProfile().at("coins").get<int32_t>();
  auto* collect = dialog->_buttonCollect.get() ? dialog->_buttonCollect->GetComponent<Platform::Button>() : nullptr;
  ASSERT_NE(collect, nullptr);
  ASSERT_TRUE(game.player().TapButton(*collect));
  game.player().Step(30);
  EXPECT_GT(game.StoredProfile().at("coins").get<int32_t>(), coinsBefore) << "the chest's coins are booked";
  EXPECT_EQ(game.StoredProfile().at("ChestEvent").at("_collectedChests"), 1);
  EXPECT_EQ(stored().at("WasShown"), false) << "the chest is spent";

  // Started once more: no chest opens again.
  game.Stop();
  GameStarter::Sessions().Reset();
  ASSERT_TRUE(game.Start(5));
  ASSERT_TRUE(game.PlayUntilMap());
  bool reopened = false;
  game.AnswerUntil([&] {
    reopened = reopened || chestDialog() != nullptr;
    return reopened;
  });
  EXPECT_FALSE(reopened);
  EXPECT_EQ(game.StoredProfile().at("ChestEvent").at("_collectedChests"), 1);
}

#endif

}  // namespace
