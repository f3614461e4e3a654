// The predicted-result deal: the plan laid over the deck and the field, the first behaviour by
// cohort, the mistake queue and its undo, the reaction to added cards and the box rule, the
// add-cards configuration, the deal choice and determinism.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DealTestSupport.h"
#include "game/balance/AddCardsConfig.h"
#include "game/balance/ExtraCardBoxes.h"
#include "game/balance/PredictedResultGameBalanceManagerWithActiveExtraCardsBooster.h"
#include "game/balance/PredictedResultLockMechanicGameBalanceManager.h"
#include "game/balance/PredictedResultPatternedGameBalanceManager.h"
#include "game/mechanics/MechanicModels.h"
#include "game/table/CardAction.h"
#include "platform/engine/Log.h"
#include "round/table/DealSimulation.h"

namespace Tillbrook::Game::DealTesting {
namespace {

using R = CARD_RANK;
using GB = GameBalancers;

// A generator that answers a fixed plan.
class FixedPlan : public IChainGenerator {
 public:
  explicit FixedPlan(std::vector<int32_t> plan) : plan_(std::move(plan)) {}
  // Returns a copy and keeps its own plan, so a deal that plans again without a new SetPlan gets
  // the same entries.
  std::vector<int32_t> GetChains() override { return plan_; }

 private:
  std::vector<int32_t> plan_;
};

// A deal whose plan the test dictates. Entry i belongs to the i-th deck card from the top: a
// positive entry is the length of the run laid on the field after that card, 0 leaves the card to
// be decided when drawn, and a negative entry gives the card a value but no run.
class PlanDeal : public PredictedResultGameBalanceManager {
 public:
  using PredictedResultGameBalanceManager::PredictedResultGameBalanceManager;
  // Replaces the generator the deal was created with, and the old one is destroyed. It has to be
  // called before DoPrepareCards, which takes its plan from the generator in place at that moment.
  void SetPlan(std::vector<int32_t> plan) { chainGenerator = std::make_unique<FixedPlan>(std::move(plan)); }
};

class PlanTest : public DealTest {
 protected:
  // A column: column[0] is free, each further card is covered by the one before it.
  void Column(int n) {
    // Column(3) gives column[0] free, column[1] covered by column[0] and column[2] covered by
    // column[1], so a run can only take the cards in index order. Calling it again lengthens the
    // same column.
    for (int i = 0; i < n; ++i) {
      std::vector<int32_t> coveredBy;
      if (!column.empty()) coveredBy.push_back(column.back()->Model()->id);
      column.push_back(AddCard(TypesOfCardPlaces::FIELD, R::NONE, coveredBy));
      // The new card is already in the list, so its coverer is at size() - 2. The size check skips
      // the first card, which has no coverer and for which the unsigned index would wrap around.
      if (column.size() > 1) column[column.size() - 2]->Model()->locks.push_back(column.back()->Model()->id);
    }
  }
  // `n` deck cards without value; deck.back() is the top.
  void Deck(int n) {
    for (int i = 0; i < n; ++i) deck.push_back(AddCard(TypesOfCardPlaces::DECK, R::NONE));
  }
  CardList column;
  CardList deck;
};

TEST_F(PlanTest, EachRunFollowsItsDeckCardAndTheNextDeckCardFitsNoneOfItsEnd) {
  Column(4);
  Deck(8);
  auto deal = MakeDeal<PlanDeal>(GB::VictoryWith0Cards);
  // Traced over the deck: deck[7] takes entry 2 and its run is column[0], column[1]; deck[6] takes
  // 0; deck[5] takes 1 and its run is column[2]. No entry is left for column[3].
  deal->SetPlan({2, 0, 1});
  deal->DoPrepareCards(false);
  const CardPtr& top = deck[7];
  ASSERT_TRUE(top->Model()->HasValue());
  EXPECT_TRUE(Fits(column[0], top));           // run 1 continues the deck top
  EXPECT_TRUE(Fits(column[1], column[0]));     // and its second card the first
  EXPECT_FALSE(deck[6]->Model()->HasValue());  // an empty entry: decided when drawn
  ASSERT_TRUE(deck[5]->Model()->HasValue());
  EXPECT_FALSE(Fits(deck[5], column[1]));        // the next deck card continues nothing the run ended on
  EXPECT_TRUE(Fits(column[2], deck[5]));         // run 3 continues its deck card
  EXPECT_FALSE(column[3]->Model()->HasValue());  // beyond the plan: the behaviour decides it
  // The card left out may not continue the run that ended before it.
  const auto& barred = deal->UnsuitableCardList();
  // The barred ranks are keyed by the raw model pointer, so the lookup needs the very model that
  // lies in storage.
  const auto it = barred.find(column[3]->Model().get());
  ASSERT_NE(it, barred.end());
  // If column[2] were a four, for example, a five would be among the ranks barred for column[3]:
  // otherwise the card could lengthen the run beyond the planned 1.
  EXPECT_EQ(it->second, GameRules::GetNeighbors(Rank(column[2])));  // it was freed by the third run
  // Three entries use up three deck cards, deck[7] to deck[5]; the cards below them stay
  // undecided.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(deck[static_cast<size_t>(i)]->Model()->HasValue());
  // Planned values left the shoe.
  for (const auto& v : deal->cardValueManager()->gameDeck())
    for (const auto& c : column) EXPECT_NE(v, c->Model()->cardValue);
  EXPECT_EQ(deal->LastPlan(), (std::vector<int32_t>{2, 0, 1}));
}

TEST_F(PlanTest, AFirstEmptyEntryKeepsTheDeckTopAndPlansNoRun) {
  Column(2);
  Deck(6);
  // Given before planning, so the check below can tell a kept value from a newly chosen one.
  deck.back()->SetCardValue(std::make_shared<CardValueModel>(CARD_SUIT::HEARTS, R::NINE));
  auto deal = MakeDeal<PlanDeal>(GB::VictoryWith0Cards);
  deal->SetPlan({0});
  deal->DoPrepareCards(false);
  EXPECT_EQ(Rank(deck.back()), R::NINE);
  // The free card gets a value only from the last step of the plan (open cards), the covered
  // one none.
  EXPECT_TRUE(column[0]->Model()->HasValue());
  // Still covered by column[0], so the step that fills the open cards passes it by.
  EXPECT_FALSE(column[1]->Model()->HasValue());
}

TEST_F(PlanTest, ANegativeEntryGivesItsDeckCardAValueButNoRun) {
  Column(2);
  Deck(6);
  auto deal = MakeDeal<PlanDeal>(GB::VictoryWith0Cards);
  // deck[5] takes entry 1 and its run is column[0]. deck[4] takes -2: unlike an entry of 0 it gets
  // its value now, but column[1] gets none.
  deal->SetPlan({1, -2});
  deal->DoPrepareCards(false);
  EXPECT_TRUE(deck[4]->Model()->HasValue());
  EXPECT_TRUE(Fits(column[0], deck[5]));
  EXPECT_FALSE(column[1]->Model()->HasValue());
}

TEST_F(PlanTest, ReplanningDuringPlayKeepsTheValuesThePlayerSees) {
  Column(3);
  Deck(8);
  auto deal = MakeDeal<PlanDeal>(GB::VictoryWith0Cards);
  deal->SetPlan({1});
  deal->DoPrepareCards(false);
  // The pointer is kept, not the rank, so the comparison after the second plan also notices a
  // value replaced by an equal one.
  const CardValuePtr shown = column[0]->Model()->cardValue;
  ASSERT_TRUE(shown && shown->HasValues());
  deal->SetPlan({2});
  // The flag true marks a plan made during play. With it, an open card that already has a value is
  // left as it is and the new run starts at the next card, column[1].
  deal->DoPrepareCards(true);
  EXPECT_EQ(column[0]->Model()->cardValue, shown);  // open and valued: kept
  // It is not the card the run goes on from: the covered card continues the deck top instead.
  EXPECT_TRUE(Fits(column[1], deck.back()));
  EXPECT_EQ(deal->PlanCount(), 2);
}

TEST_F(PlanTest, WithoutDeckOnlyTheOpenFieldCardsGetValues) {
  Column(2);
  auto deal = MakeDeal<PlanDeal>(GB::VictoryWith0Cards);
  // A run is laid after a deck card, so without a deck both entries of 3 come to nothing. Only the
  // final step for open cards still works, and it reaches column[0].
  deal->SetPlan({3, 3});
  deal->DoPrepareCards(false);
  EXPECT_TRUE(column[0]->Model()->HasValue());
  EXPECT_FALSE(column[1]->Model()->HasValue());
}

TEST_F(PlanTest, AGeneratorWithoutDeckPlansNothingAndNeverDividesByZero) {
  Column(3);
  auto deal = MakeDeal(GB::DefeatWith3OrMoreCards);
  deal->PrepareCards(false);
  EXPECT_TRUE(deal->LastPlan().empty());
  // An empty plan is counted as a plan too.
  EXPECT_EQ(deal->PlanCount(), 1);
}

// ---- the first behaviour ----

TEST_F(DealTest, TheFirstBehaviourFollowsThePredictionInTheControlGroups) {
  // Cohorts 0 and 1 are the control groups: cohort 0 is used here, cohort 1 in the loop below.
  for (GB b : {GB::VictoryWith4OrMoreCards, GB::DefeatWith1Or2Cards, GB::VictoryWith3Or4Cards, GB::DefeatWith1Card})
    EXPECT_EQ(MakeDeal(b, 0)->PredictionType(), b);
  // Outcomes without a behaviour of their own are served as a 0-card victory.
  for (GB b : {GB::None, GB::VictoryWith10Cards, GB::DefeatWith50PercentOfCards})
    EXPECT_EQ(MakeDeal(b, 1)->PredictionType(), GB::VictoryWith0Cards);
}

TEST_F(DealTest, TheTestGroupsStartFromTheMistakeQueue) {
  // A predicted victory of 4 or more cards still starts at the first entry of the queue, the
  // 0-card victory; mistakes then move it along the entries.
  auto positive = MakeDeal(GB::VictoryWith4OrMoreCards, 2);
  EXPECT_EQ(positive->PredictionType(), GB::VictoryWith0Cards);
  EXPECT_EQ(positive->MistakeBalancerQueue(), (std::vector<GB>{GB::VictoryWith0Cards, GB::DefeatWith1Or2Cards,
                                                               GB::DefeatWith3OrMoreCards, GB::DefeatWith5OrMoreCards}));
  // Outcomes that are not victories start as the defeat with 1 card. None is among them, although
  // the control groups serve None as a 0-card victory.
  for (GB b : {GB::DefeatWith3OrMoreCards, GB::None, GB::DefeatWith10PercentOfCards})
    EXPECT_EQ(MakeDeal(b, 2)->PredictionType(), GB::DefeatWith1Card);
}

TEST_F(DealTest, OperationsBeforeInitFinishTheConstructionFirst) {
  session->TypeOfBalancer = GB::DefeatWith1Card;
  // Built with make_shared and not through Create, so the second half of the construction has not
  // run yet. The first operation, PrepareCards here, has to complete it before it plans.
  auto deal = std::make_shared<PredictedResultGameBalanceManager>(storage, unlocked, openDeck, undo, session, nullptr);
  EXPECT_FALSE(deal->IsInitialized());
  deal->PrepareCards(false);
  EXPECT_TRUE(deal->IsInitialized());
  EXPECT_EQ(deal->PredictionType(), GB::DefeatWith1Card);
}

// ---- mistakes ----

class MistakeTest : public DealTest {
 protected:
  // The base SetUp must run first because it creates the storage that AddCard writes to. With the
  // five playable on the four, each draw from this table is a mistake until a test changes the
  // open deck.
  void SetUp() override {
    DealTest::SetUp();
    AddCard(TypesOfCardPlaces::FIELD, R::FIVE);
    AddCard(TypesOfCardPlaces::OPEN_DECK, R::FOUR);  // the five could be played
    for (int i = 0; i < 12; ++i) AddCard(TypesOfCardPlaces::DECK, R::NONE);
  }
  CardPtr Top() { return storage->GetLastCard(TypesOfCardPlaces::DECK); }
  void Undo() {
    // Raises only the event the deal listens to; no card moves back. The deal recognises an undone
    // draw by the action type, from deck to open deck.
    undo->OnUndoAction.Invoke(
        std::make_shared<CardAction>(Top(), CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK, Priority::MINOR));
  }
};

TEST_F(MistakeTest, EachMistakeMovesTheOutcomeAlongTheQueue) {
  auto deal = MakeDeal(GB::VictoryWith0Cards, 2);
  // The counter starts at -1 and is the index into the queue: mistake 1 gives 0 and leaves the
  // victory, mistake 2 gives 1, mistake 4 gives 3, the last entry, and mistake 5 stays on that
  // entry.
  const std::vector<GB> expected = {GB::VictoryWith0Cards, GB::DefeatWith1Or2Cards, GB::DefeatWith3OrMoreCards,
                                    GB::DefeatWith5OrMoreCards, GB::DefeatWith5OrMoreCards};
  // Goes up only when the outcome really changes, so the first and the fifth mistake add nothing.
  const std::vector<int> skipped = {0, 1, 2, 3, 3};
  for (size_t i = 0; i < expected.size(); ++i) {
    deal->DetectCardActions(Top());
    EXPECT_EQ(deal->PredictionType(), expected[i]) << "mistake " << i + 1;
    EXPECT_EQ(session->SkippedTurnCounter, skipped[i]) << "mistake " << i + 1;
  }
  EXPECT_EQ(deal->PlanCount(), 3);  // a new plan with every change
  // The counter itself is not held at the end of the queue: -1 + 5 = 4. Only the index taken from
  // it stops at 3.
  EXPECT_EQ(deal->MistakesCounter(), 4);
}

TEST_F(MistakeTest, UndoingTheDrawOfAMistakeMovesTheOutcomeBack) {
  auto deal = MakeDeal(GB::VictoryWith0Cards, 2);
  deal->DetectCardActions(Top());
  deal->DetectCardActions(Top());
  ASSERT_EQ(deal->PredictionType(), GB::DefeatWith1Or2Cards);
  // Two mistakes put the counter at 1. This undo brings it to 0, which is the 0-card victory
  // again, and the draw count from 2 to 1.
  Undo();
  EXPECT_EQ(deal->PredictionType(), GB::VictoryWith0Cards);
  EXPECT_EQ(session->SkippedTurnCounter, 2);  // the way back counts too
  EXPECT_EQ(deal->TakeCardCounter(), 1);
  Undo();  // the first mistake: the counter is back at -1, nothing changes
  EXPECT_EQ(deal->PredictionType(), GB::VictoryWith0Cards);
  EXPECT_EQ(deal->MistakesCounter(), -1);
  EXPECT_TRUE(deal->MistakeStack().empty());
}

TEST_F(MistakeTest, UndoingADrawThatWasNoMistakeOnlyCountsItBack) {
  auto deal = MakeDeal(GB::VictoryWith0Cards, 2);
  deal->DetectCardActions(Top());  // mistake 1 (counted at draw 1)
  storage->RemoveCard(storage->GetLastCard(TypesOfCardPlaces::OPEN_DECK));
  // A king does not fit the five, so the field offers no play and drawing is the right move.
  AddCard(TypesOfCardPlaces::OPEN_DECK, R::KING);  // nothing fits now
  deal->DetectCardActions(Top());                  // draw 2: no mistake
  EXPECT_EQ(deal->TakeCardCounter(), 2);
  Undo();
  EXPECT_EQ(deal->TakeCardCounter(), 1);
  EXPECT_EQ(deal->MistakesCounter(), 0);
  // The stack holds the draw number of each mistake. The undone draw was number 2 and the top
  // entry is 1, so the entry stays and the mistake counter does not go back.
  EXPECT_EQ(deal->MistakeStack(), (std::vector<int32_t>{1}));
  // Other undone actions are not draws.
  undo->OnUndoAction.Invoke(std::make_shared<CardAction>(Top(), CardActionTypes::DROP_CARD_FROM_FIELD, Priority::MINOR));
  EXPECT_EQ(deal->TakeCardCounter(), 1);
}

TEST_F(MistakeTest, OnlyDeckTopTapsInTheTestGroupsCount) {
  auto control = MakeDeal(GB::VictoryWith0Cards, 0);
  control->DetectCardActions(Top());
  EXPECT_EQ(control->TakeCardCounter(), 0);
  auto test = MakeDeal(GB::VictoryWith0Cards, 2);
  test->DetectCardActions(storage->GetCards(TypesOfCardPlaces::FIELD).front());
  // The front of the deck list is its bottom card; the top is the last one.
  test->DetectCardActions(storage->GetCards(TypesOfCardPlaces::DECK).front());  // not the top
  EXPECT_EQ(test->TakeCardCounter(), 0);
  control->Destroy();
  Undo();  // a destroyed deal no longer listens
  EXPECT_EQ(control->TakeCardCounter(), 0);
}

TEST_F(DealTest, AnEmptyOpenDeckIsNeverAMistake) {
  AddCard(TypesOfCardPlaces::FIELD, R::FIVE);
  AddCard(TypesOfCardPlaces::DECK, R::NONE);
  auto deal = MakeDeal(GB::VictoryWith0Cards, 2);
  deal->DetectCardActions(storage->GetLastCard(TypesOfCardPlaces::DECK));
  // The draw is counted, but with no card on the open deck the five has nothing to fit, so the
  // mistake counter keeps its starting value of -1.
  EXPECT_EQ(deal->TakeCardCounter(), 1);
  EXPECT_EQ(deal->MistakesCounter(), -1);
}

// ---- added cards ----

class AddCardsTest : public DealTest {
 protected:
  // The configuration and the box store have to exist before MakeDeal, which hands both to the new
  // deal. Changing `boxes` later affects only deals made after that.
  void SetUp() override {
    DealTest::SetUp();
    addCards = AddCardsConfigsContainer::MakeDefault();
    auto store = std::make_shared<ExtraCardBoxes>([this] { ++saves; });
    boxes = store;
    // Does not own the store; it is valid as long as `boxes` or a deal holds it.
    playerBoxes = store.get();
  }
  AddCardsConfig& Regular() { return *addCards->RegularConfig; }
  ExtraCardBoxes* playerBoxes = nullptr;
  int saves = 0;
};

TEST_F(AddCardsTest, ARegularRoundBecomesALateHelpVictoryAtTheUselessAddsThreshold) {
  auto deal = MakeDeal(GB::DefeatWith3OrMoreCards);
  deal->AddCards(true);  // an ad's cards are not counted, but 0 purchases already meet a threshold of 0
  EXPECT_EQ(deal->PredictionType(), GB::VictoryWith4OrMoreCards);
  EXPECT_EQ(deal->AddCardsCounter(), 0);
  Regular().MaxUselessAddsThreshold = 2;
  auto other = MakeDeal(GB::DefeatWith1Card);
  // With all four chances at 0 no victory can be drawn, so a victory in this part can only come
  // from the threshold.
  Regular().CASE_1 = Regular().CASE_2 = Regular().CASE_3 = Regular().CASE_4 = 0;
  other->AddCards(false);
  // One purchase is below the threshold of 2, and the defeat with 1 card has no lower step to go
  // to.
  EXPECT_EQ(other->PredictionType(), GB::DefeatWith1Card);
  Platform::LogCapture log;
  other->AddCards(false);
  EXPECT_EQ(other->PredictionType(), GB::VictoryWith4OrMoreCards);
  EXPECT_TRUE(log.Contains("#3: GB: WAS CHANGED TO VictoryWith4OrMoreCards. Reason is Extra card purchased 2 times"));
}

TEST_F(AddCardsTest, WithoutAChanceTheDefeatStepsDown) {
  session->GameType = GameType::Hard;  // the threshold never applies
  Regular().CASE_1 = Regular().CASE_2 = Regular().CASE_3 = Regular().CASE_4 = 0;
  // The cards are covered by an id that is not there, so none is open and the field cannot count
  // as one playable run.
  for (int i = 0; i < 3; ++i) AddCard(TypesOfCardPlaces::FIELD, R::NONE, {9999});
  auto deal = MakeDeal(GB::DefeatWith5OrMoreCards);
  deal->AddCards(false);
  // Down from the defeat with 5 or more in one step, since 3 field cards are enough for the defeat
  // with 1 or 2; the next call goes on to the defeat with 1 card and the third finds nothing
  // lower.
  EXPECT_EQ(deal->PredictionType(), GB::DefeatWith1Or2Cards);  // 3 field cards
  deal->AddCards(false);
  EXPECT_EQ(deal->PredictionType(), GB::DefeatWith1Card);
  Platform::LogCapture log;
  deal->AddCards(false);
  EXPECT_EQ(deal->PredictionType(), GB::DefeatWith1Card);
  EXPECT_TRUE(log.Contains("#2: GB: WASN'T CHANGED DefeatWith1Card."));
  auto small = MakeDeal(GB::DefeatWith3OrMoreCards);
  // The field is counted when the cards are added, not when the deal is made: 2 cards are left, so
  // the step for 3 or more is skipped.
  storage->RemoveCard(storage->GetLastCard(TypesOfCardPlaces::FIELD));
  small->AddCards(false);
  EXPECT_EQ(small->PredictionType(), GB::DefeatWith1Card);  // fewer than 3 field cards
}

TEST_F(AddCardsTest, ALostCauseIsRescuedWhenTheWholeOpenFieldIsOneRun) {
  session->GameType = GameType::Hard;
  AddCard(TypesOfCardPlaces::FIELD, R::FOUR);
  AddCard(TypesOfCardPlaces::FIELD, R::FIVE);
  // Four and five make one run over the whole open field. A chance of 1 makes the rescue certain
  // and the list of one entry fixes which victory is picked; a chance of 0 below leads to the
  // configured defeat.
  Regular().ChanceToWinInNegativeScenario = 1;
  Regular().VictoryList = {GB::VictoryWith3Or4Cards};
  auto deal = MakeDeal(GB::DefeatWith3OrMoreCards);
  deal->AddCards(false);
  EXPECT_EQ(deal->PredictionType(), GB::VictoryWith3Or4Cards);
  Regular().ChanceToWinInNegativeScenario = 0;
  Regular().LoosePredictionInNegativeScenario = GB::DefeatWith1Card;
  auto lost = MakeDeal(GB::DefeatWith5OrMoreCards);
  lost->AddCards(false);
  EXPECT_EQ(lost->PredictionType(), GB::DefeatWith1Card);
}

TEST_F(AddCardsTest, TheFirstPurchaseForABoxIsAVictoryAndCopiesTheBox) {
  session->GameType = GameType::Hard;
  AddCard(TypesOfCardPlaces::FIELD, R::NONE, {9999});  // one field card: case 1
  // A chance of 1 makes sure the box is consulted.
  Regular().CASE_1 = 1;
  Regular().ExtraCardBoxes = {VictoryBox{1, {false}}};
  // The list holds a different victory from the one given on a first purchase, so the result tells
  // which branch ran.
  Regular().VictoryList = {GB::VictoryWith0Cards};
  auto deal = MakeDeal(GB::DefeatWith3OrMoreCards);
  Platform::LogCapture log;
  deal->AddCards(false);
  // The box's only flag is false, yet the first purchase wins: it does not draw a flag, it only
  // copies the box for later.
  EXPECT_EQ(deal->PredictionType(), GB::VictoryWith1Or2Cards);
  EXPECT_TRUE(log.Contains("Reason is First extra cards purchase!"));
  EXPECT_TRUE(playerBoxes->HasBox(1, false));
  EXPECT_EQ(saves, 1);
  // The next purchase draws from the player's box: a defeat flag, and a victory is not stepped.
  deal->AddCards(false);
  EXPECT_EQ(deal->PredictionType(), GB::VictoryWith1Or2Cards);
  EXPECT_TRUE(log.Contains("WASN'T CHANGED VictoryWith1Or2Cards."));
  // An ad's cards never take the first-purchase branch; a victory flag picks from the list.
  Regular().ExtraCardBoxes = {VictoryBox{1, {true}}};
  addCards->AdsBonusConfig = addCards->RegularConfig;
  auto ad = MakeDeal(GB::DefeatWith3OrMoreCards);
  ad->AddCards(true);
  EXPECT_EQ(ad->PredictionType(), GB::VictoryWith0Cards);
  // The second argument keeps the boxes for ads apart from those for purchases, so id 1 exists
  // once for each.
  EXPECT_TRUE(playerBoxes->HasBox(1, true));
}

TEST_F(AddCardsTest, WithoutABaseBoxOrAPlayerBoxAVictoryIsPickedAtRandom) {
  session->GameType = GameType::Hard;
  AddCard(TypesOfCardPlaces::FIELD, R::NONE, {9999});
  Regular().CASE_1 = 1;
  Regular().VictoryList = {GB::VictoryWith4OrMoreCards};
  auto deal = MakeDeal(GB::DefeatWith1Card);
  deal->AddCards(false);
  EXPECT_EQ(deal->PredictionType(), GB::VictoryWith4OrMoreCards);
  Regular().VictoryList = {};
  auto none = MakeDeal(GB::DefeatWith1Card);
  none->AddCards(false);
  // None has no behaviour of its own and is served as the 0-card victory.
  EXPECT_EQ(none->PredictionType(), GB::VictoryWith0Cards);  // an empty list: None
  Regular().ExtraCardBoxes = {VictoryBox{1, {false}}};
  Regular().VictoryList = {GB::VictoryWith3Or4Cards};
  // The base box exists now but there is nowhere to keep the player's copy. The deal falls back to
  // the victory list and logs a warning.
  boxes = nullptr;
  auto unsaved = MakeDeal(GB::DefeatWith1Card);
  Platform::LogCapture log;
  unsaved->AddCards(false);
  EXPECT_EQ(unsaved->PredictionType(), GB::VictoryWith3Or4Cards);
  EXPECT_GT(log.Count(Platform::LogLevel::Warning), 0u);
}

TEST(ExtraCardBoxesTest, DrawsEachFlagOnceThenRefills) {
  Platform::Random::InitState(5);
  int saves = 0;
  ExtraCardBoxes boxes([&] { ++saves; });
  const VictoryBox base{7, {true, false, false}};
  for (int round = 0; round < 3; ++round) {
    int victories = 0;
    // The box holds one true among three flags, so three draws always contain exactly one victory
    // whatever their order. The fourth draw starts a new filling, and so each round of the outer
    // loop gives 1 again.
    for (int i = 0; i < 3; ++i) victories += boxes.PopFromExtraCardBox(base, false) ? 1 : 0;
    EXPECT_EQ(victories, 1);
  }
  EXPECT_FALSE(boxes.HasBox(7, true));
  // Nine draws with at least one save each; a lower bound leaves room for further saves when a box
  // is filled.
  EXPECT_GE(saves, 9);
  EXPECT_FALSE(boxes.PopFromExtraCardBox(VictoryBox{8, {}}, false));  // an empty base box gives nothing
}

TEST(AddCardsConfigTest, ReadsTheStoredFormAndRepairsBadValues) {
  AddCardsConfigsContainer container;
  Platform::LogCapture log;
  ASSERT_TRUE(container.LoadFromJson(nlohmann::ordered_json::parse(R"({
    "RegularConfig": {"CASE_1": 3.0, "CASE_2": 0.4, "MaxUselessAddsThreshold": 2, "VictoryList": [4, 10],
                      "ExtraCardBoxes": [{"Id": 2, "Box": [true, false]}], "LoosePredictionInNegativeScenario": 9},
    "AdsBonusConfig": {"MaxUselessAddsThreshold": -1, "VictoryList": [3, 77]}
  })")));
  const AddCardsConfig& regular = *container.RegularConfig;
  EXPECT_FLOAT_EQ(regular.CASE_1, 0.85f);  // out of range: the default
  EXPECT_FLOAT_EQ(regular.CASE_2, 0.4f);
  EXPECT_EQ(regular.MaxUselessAddsThreshold, 2);
  EXPECT_EQ(regular.VictoryList, (std::vector<GB>{GB::VictoryWith1Or2Cards, GB::VictoryWith3Or4Cards}));
  ASSERT_NE(regular.FindBox(2), nullptr);
  EXPECT_EQ(regular.FindBox(2)->Box, (std::vector<bool>{true, false}));
  EXPECT_EQ(regular.LoosePredictionInNegativeScenario, GB::DefeatWith1Card);
  const AddCardsConfig& ads = *container.AdsBonusConfig;
  EXPECT_EQ(ads.MaxUselessAddsThreshold, 0);
  // The stored list is replaced as a whole by the default list.
  EXPECT_EQ(ads.VictoryList, AddCardsConfig().VictoryList);
  EXPECT_GE(log.Count(Platform::LogLevel::Warning), 3u);
}

// ---- the deal choice ----

TEST_F(DealTest, TheDealFollowsTheFirstStagedMechanicAndTheBooster) {
  auto make = [&](GB outcome, int truthful) {
    session->TypeOfBalancer = outcome;
    return CreatePredictedResultGameBalanceManager(storage, unlocked, openDeck, undo, session, nullptr, Services(truthful));
  };
  auto plain = make(GB::VictoryWith0Cards, 0);
  // typeid on the object compares the exact class, so a derived form cannot pass for the plain one
  // as it would with dynamic_cast.
  EXPECT_EQ(typeid(*plain), typeid(PredictedResultGameBalanceManager));
  EXPECT_TRUE(plain->IsInitialized());
  session->usedBoosters = {"boosterExtraCardsTime"};
  auto booster = make(GB::VictoryWith0Cards, 0);
  EXPECT_EQ(typeid(*booster), typeid(PredictedResultGameBalanceManagerWithActiveExtraCardsBooster));
  // The booster form needs three things at once: a predicted victory, a control cohort and the
  // right booster. Cohort 2, a defeat and another booster each lead back to the plain deal.
  EXPECT_EQ(typeid(*make(GB::VictoryWith0Cards, 2)), typeid(PredictedResultGameBalanceManager));
  EXPECT_EQ(typeid(*make(GB::DefeatWith1Card, 0)), typeid(PredictedResultGameBalanceManager));
  session->usedBoosters = {"boosterExtraCardsAmount"};
  EXPECT_EQ(typeid(*make(GB::VictoryWith0Cards, 0)), typeid(PredictedResultGameBalanceManager));

  // The net cards are passed over and the door comes next, so the patterned deal is chosen; the
  // lock after it no longer matters.
  level->mechanics = {std::make_shared<NetCardMechanicsModel>(), std::make_shared<DoorMechanicsModel>(),
                      std::make_shared<LockMechanicsModel>()};
  EXPECT_EQ(typeid(*make(GB::DefeatWith1Card, 0)), typeid(PredictedResultPatternedGameBalanceManager));
  level->mechanics = {std::make_shared<BasketMechanicsModel>(), std::make_shared<DoorMechanicsModel>()};
  // The order in the list decides: the basket stands before the door, so the lock form wins.
  EXPECT_EQ(typeid(*make(GB::DefeatWith1Card, 0)), typeid(PredictedResultLockMechanicGameBalanceManager));
  session->usedBoosters = {"boosterExtraCardsTime"};
  EXPECT_EQ(typeid(*make(GB::VictoryWith4OrMoreCards, 1)),
            typeid(PredictedResultLockMechanicGameBalanceManagerWithActiveExtraCardsBooster));
  level->mechanics = {std::make_shared<MovingPatternMechanicsModel>()};
  EXPECT_EQ(typeid(*make(GB::DefeatWith1Card, 0)), typeid(PredictedResultLockMechanicGameBalanceManager));
  level->mechanics = {std::make_shared<DoorMechanicsModel>()};
  // The victory with 10 cards has no behaviour of its own but still counts as a predicted victory
  // here.
  EXPECT_EQ(typeid(*make(GB::VictoryWith10Cards, 0)),
            typeid(PredictedResultPatternedGameBalanceManagerWithActiveExtraCardsBooster));
}

// ---- determinism ----

std::string LevelText(const char* name) {
  // A file that cannot be opened gives an empty text, not an error at this point.
  std::ifstream file(std::filesystem::path(TB_SOURCE_DIR) / "assets" / "levels" / (std::string(name) + ".json"));
  std::ostringstream s;
  s << file.rdbuf();
  return s.str();
}

// Deals the level once and writes the cards as one string, field first, then deck, then open deck,
// so that two deals can be compared with a single check. Each card is its id with rank and the
// first letter of its suit, or "-" when it has no value object.
std::string Deal(const std::string& text, uint32_t seed, GB outcome) {
  DealSimulationOptions options;
  options.seed = seed;
  options.outcome = outcome;
  DealRound round(text, "level_16", options);
  // EXPECT and not ASSERT: the fatal form returns without a value and does not compile in a
  // function that returns a string.
  EXPECT_TRUE(round.Start());
  std::string out;
  for (auto place : {TypesOfCardPlaces::FIELD, TypesOfCardPlaces::DECK, TypesOfCardPlaces::OPEN_DECK})
    for (const auto& card : round.storage()->GetCards(place)) {
      const auto& v = card->Model()->cardValue;
      out += std::to_string(card->Model()->id) + ":" +
             (v ? std::string(RankName(v->rank)) + std::string(SuitName(v->suit).substr(0, 1)) : std::string("-")) + " ";
    }
  return out;
}

TEST(DealDeterminism, TheSameSeedGivesTheSameDeal) {
  const std::string text = LevelText("level_16");
  for (GB outcome : {GB::VictoryWith0Cards, GB::DefeatWith3OrMoreCards}) {
    EXPECT_EQ(Deal(text, 9, outcome), Deal(text, 9, outcome));
    // Without this check a deal that ignored its seed would also pass the line above.
    EXPECT_NE(Deal(text, 9, outcome), Deal(text, 10, outcome));
  }
}

}  // namespace
}  // namespace Tillbrook::Game::DealTesting
