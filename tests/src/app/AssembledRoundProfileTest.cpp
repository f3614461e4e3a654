// The player's profile in the live round of the assembled game: what play changes in it (missed
// turns, free undos, the win streak) and what the deal draws from it (the split-test groups, the
// victory boxes of added cards) is the stored profile a restart reads back.
#include <gtest/gtest.h>

#include <string_view>

#include "app/AppManager.h"
#include "data/UserProfileData.h"
#include "game/balance/AddCardsConfig.h"
#include "game/balance/PredictedResultGameBalanceManager.h"
#include "game/table/CardStorage.h"
#include "game/table/CardsFactory.h"
#include "game/table/GameSessionModel.h"
#include "game/table/UnlockedCardManager.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/ui/Button.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameObjectsFactory.h"
#include "resources/GameResourceManager.h"
#include "round/endround/GUIUndoManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "services/SplitTests.h"
#include "src/app/AssembledGame.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

// The seed under which the bot, after the moves of the story below, still clears level 1.
constexpr uint32_t kRoundProfileWinningSeed = 1;

bool WaitForPlayer(GamePlayer& player) {
  return player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30);
}

// Plays the bot until it has played a field card (true) or the round ended.
bool PlayOneFieldCard(GamePlayer& player) {
  for (int i = 0; i < 60 * 60; ++i) {
    if (!player.Round()) return false;
    const GamePlayer::Move move = player.PlayStep();
    if (move == GamePlayer::Move::Card) return WaitForPlayer(player);
    if (move == GamePlayer::Move::GiveUp || move == GamePlayer::Move::Dialog) return false;
  }
  return false;
}

TEST(AssembledRound, AMissedTurnAFreeUndoAndTheWinStreakChangeInPlayAndAreReadBackAfterARestart) {
  AssembledGame game;
  ASSERT_TRUE(game.Start(kRoundProfileWinningSeed));
  GamePlayer& player = game.player();
  ASSERT_TRUE(WaitForPlayer(player));
  const std::shared_ptr<UserProfileData> profile = game.Profile();
  ASSERT_NE(profile, nullptr);
  const int64_t missedBefore = profile->MissedAvailableTurnsAmount();
  const int32_t undosBefore = profile->FreeHelpers->freeUndo.value;
  const int32_t winsInRowBefore = profile->WinInRowAmount();
  const int32_t victoryStreakBefore = profile->VictoryStreak();
  ASSERT_GT(undosBefore, 0) << "a new player has free undos from the first gift";

  RadevoGameScreen* round = player.Round();
  ASSERT_NE(round, nullptr);
  const std::shared_ptr<GameSessionModel> session = round->gameSessionModel();

  // The deck is drawn while a field card could have been played: a missed turn.
  ASSERT_FALSE(round->unlockedCardManager()->GetAvailableNeighborCardsForHand().empty());
  CardPtr top;
  ASSERT_TRUE(round->cardStorage()->TryGetLastCard(TypesOfCardPlaces::DECK, top));
  ASSERT_TRUE(player.TapCard(top));
  ASSERT_TRUE(WaitForPlayer(player));
  EXPECT_EQ(profile->MissedAvailableTurnsAmount(), missedBefore + 1);
  EXPECT_EQ(game.StoredProfile()["missedAvailableTurnsAmount"].get<int64_t>(), missedBefore + 1) << "stored at once";

  // A played card taken back costs a free undo, not coins.
  const int32_t coinsBefore = profile->Coins();
  ASSERT_TRUE(PlayOneFieldCard(player));
  const size_t fieldBeforeUndo = round->cardStorage()->CountCards(TypesOfCardPlaces::FIELD);
  ASSERT_NE(round->undoButton(), nullptr);
  ASSERT_TRUE(round->undoButton()->IsVisible()) << "a played card can be taken back";
  ASSERT_TRUE(round->undoButton()->OnClick());
  ASSERT_TRUE(WaitForPlayer(player));
  EXPECT_EQ(round->cardStorage()->CountCards(TypesOfCardPlaces::FIELD), fieldBeforeUndo + 1) << "the card is back";
  EXPECT_EQ(profile->FreeHelpers->freeUndo.value, undosBefore - 1);
  EXPECT_EQ(profile->Coins(), coinsBefore) << "a free undo is not paid in coins";

  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(session->IsVictory()) << "the bot clears level 1 under this seed";
  EXPECT_EQ(profile->WinInRowAmount(), winsInRowBefore + 1);
  EXPECT_EQ(profile->VictoryStreak(), victoryStreakBefore + 1);
  const int64_t missed = profile->MissedAvailableTurnsAmount();
  const int32_t undos = profile->FreeHelpers->freeUndo.value;

  ASSERT_TRUE(game.Restart(kRoundProfileWinningSeed));
  const std::shared_ptr<UserProfileData> restored = game.Profile();
  ASSERT_NE(restored, nullptr);
  EXPECT_NE(restored, profile);
  EXPECT_EQ(restored->MissedAvailableTurnsAmount(), missed);
  EXPECT_EQ(restored->FreeHelpers->freeUndo.value, undos);
  EXPECT_EQ(restored->WinInRowAmount(), winsInRowBefore + 1);
  EXPECT_EQ(restored->VictoryStreak(), victoryStreakBefore + 1);
}

// What the launch hands the deal as the split-test groups, and what the round's deal answers.
struct CohortCase {
  const char* name;
  bool launchGivesGroups;  // false: the game's own split tests
  int32_t expected;
};

class AssembledRoundDeal : public ::testing::TestWithParam<CohortCase> {};

TEST_P(AssembledRoundDeal, TheDealAsksTheLaunchsSplitTestsAndKeepsThePlayersVictoryBoxes) {
  const CohortCase c = GetParam();
  AssembledGame game;
  if (c.launchGivesGroups)
    game.SetCohorts([](std::string_view test) {
      return test == PredictedResultGameBalanceManager::kMoreTruthfulBalance ? 2 : Corvanta::Core::SplitTests::kControlGroup;
    });
  // A new player's first level plays its own deal; the next one is planned towards an outcome.
  ASSERT_TRUE(game.Start(kRoundProfileWinningSeed));
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.Restart(kRoundProfileWinningSeed));
  ASSERT_NE(game.player().Map(), nullptr);
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(game.PressPlay()) << "through the level-start dialog";
  ASSERT_TRUE(WaitForPlayer(game.player()));
  RadevoGameScreen* round = game.player().Round();
  ASSERT_NE(round, nullptr);
  ASSERT_EQ(round->gameSessionModel()->globalLevelId, 2);
  ASSERT_NE(round->gameSessionModel()->TypeOfBalancer, GameBalancers::Default) << (int)round->gameSessionModel()->TypeOfBalancer;
  auto* deal = dynamic_cast<PredictedResultGameBalanceManager*>(round->gameBalanceManager().get());
  ASSERT_NE(deal, nullptr) << "the second level's round is a predicted deal";
  EXPECT_EQ(deal->GetCohort(PredictedResultGameBalanceManager::kMoreTruthfulBalance), c.expected);
  EXPECT_EQ(deal->GetCohort(PredictedResultGameBalanceManager::kNewChainGenerator), Corvanta::Core::SplitTests::kControlGroup);

  // The first bought extra cards give the player a copy of the table's victory box, kept in the
  // profile's balance record. (The build ships no add-cards table of its own: the round's is made here.)
  AddCardsConfig regular;
  regular.ExtraCardBoxes = {VictoryBox{1, {true, false, false}}};
  const VictoryBox* base = regular.FindBox(1);
  ASSERT_NE(base, nullptr);
  ASSERT_TRUE(game.Profile()->BalanceData->ExtraCardBoxes.empty());
  deal->SetNewBalancer(false, base->Id, regular.VictoryList, regular);
  ASSERT_EQ(game.Profile()->BalanceData->ExtraCardBoxes.size(), 1u) << "the box reached the player's record";
  EXPECT_EQ(game.Profile()->BalanceData->ExtraCardBoxes.front().Id, base->Id);

  game.Stop();
  ASSERT_TRUE(game.Start(kRoundProfileWinningSeed));
  ASSERT_EQ(game.Profile()->BalanceData->ExtraCardBoxes.size(), 1u) << "the box was stored";
  EXPECT_EQ(game.Profile()->BalanceData->ExtraCardBoxes.front().Id, base->Id);
}

INSTANTIATE_TEST_SUITE_P(Cohorts, AssembledRoundDeal,
                         ::testing::Values(CohortCase{"TheGamesOwnControlGroup", false,
                                                      Corvanta::Core::SplitTests::kControlGroup},
                                           CohortCase{"TheLaunchsTestGroup", true, 2}),
                         [](const ::testing::TestParamInfo<CohortCase>& info) { return std::string(info.param.name); });

// The round's cards are made by the table-object maker the game resource module carries.
struct CountingObjectsFactory : IGameObjectsFactory, HeadlessCardsFactory {
  int cards = 0;
  CardPtr CreateCard(CardModelPtr model, const std::shared_ptr<CardContainer>& parent) override {
    ++cards;
    return HeadlessCardsFactory::CreateCard(std::move(model), parent);
  }
};

TEST(AssembledRound, TheRoundsCardsAreMadeByTheResourceModulesMaker) {
  AssembledGame game;
  ASSERT_TRUE(game.Start(kRoundProfileWinningSeed));
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.Restart(kRoundProfileWinningSeed));
  GameResourceManager* resources = AppManager::gameResourceManager.get();
  ASSERT_NE(resources, nullptr);
  ASSERT_NE(resources->ObjectsFactoryAs<ICardsFactory>(), nullptr) << "the composition root hands the module its maker";
  auto counting = std::make_shared<CountingObjectsFactory>();
  resources->SetObjectsFactory(counting);
  ASSERT_NE(game.player().Map(), nullptr);
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(game.PressPlay()) << "through the level-start dialog";
  ASSERT_TRUE(WaitForPlayer(game.player()));
  RadevoGameScreen* round = game.player().Round();
  ASSERT_NE(round, nullptr);
  const int tableCards = round->cardStorage()->CountCards(TypesOfCardPlaces::FIELD) +
                         round->cardStorage()->CountCards(TypesOfCardPlaces::DECK) +
                         round->cardStorage()->CountCards(TypesOfCardPlaces::OPEN_DECK);
  EXPECT_GE(counting->cards, tableCards);
  EXPECT_GT(tableCards, 0);
}

}  // namespace
