// The run-time deal: the weighted pick, the two triggers, the value searches and the preset
// values of the round start.
#include <gtest/gtest.h>

#include <map>

#include "game/balance/BalanceAnalytics.h"
#include "game/balance/GameBalanceManager.h"
#include "game/balance/GetTwistTriggerEvent.h"
#include "game/table/CardStorage.h"
#include "game/table/CardValueManager.h"
#include "game/table/GameRules.h"
#include "game/table/GameSessionModel.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Random.h"
#include "round/table/RoundModel.h"

namespace Tillbrook::Game {
namespace {

using ACTION = GameBalanceConfig::ACTION;

// Fixture for the deal tests. The deal made by MakeDeal shares its storage, open deck and session
// with the fixture, so cards placed by a test and cards valued by the deal are the same objects.
// Tests set the weights on `level->balance` first and create the deal after that.
class BalanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reseeding the shared generator before each test keeps the statistical checks repeatable and
    // independent of the order in which tests run.
    Platform::Random::InitState(1234);
    level = std::make_shared<LevelModel>();
    // The round of an empty level: its places and queries, for cards the test lays out by hand.
    session = std::make_shared<GameSessionModel>(GameType::Regular, level, nullptr);
    RoundModelSetup setup;
    setup.session = session;
    round = std::make_unique<RoundModel>(std::move(setup));
    // These managers are taken from the round rather than built here, so the deal and the round
    // work on one set of card places.
    storage = round->cardStorage();
    openDeck = round->openDeckManager();
    unlocked = round->unlockedCardManager();
  }
  // The observer is global and the lambdas set below capture test locals by reference, so it has
  // to be removed once the test body has ended.
  void TearDown() override { Analytics::SetBalanceEventObserver(nullptr); }

  std::unique_ptr<GameBalanceManager> MakeDeal() {
    return std::make_unique<GameBalanceManager>(storage, unlocked, openDeck, session);
  }
  // A free field card, or one covered by `coveredBy`.
  CardPtr AddCard(TypesOfCardPlaces place, CARD_SUIT suit = CARD_SUIT::NONE, CARD_RANK rank = CARD_RANK::NONE,
                  std::vector<int32_t> coveredBy = {}) {
    // Each card made here gets id 0, so cards in these tests can only be told apart by pointer.
    auto model = std::make_shared<CardModel>(0);
    model->cardValue = std::make_shared<CardValueModel>(suit, rank);
    model->lockedBy = std::move(coveredBy);
    auto card = storage->CreateCard(model, nullptr);
    // PopCard moves a card to the given place. Tests call it again later to take cards out of a
    // counted place.
    storage->PopCard(card, place);
    return card;
  }
  void Fill(TypesOfCardPlaces place, int n) {
    // No card made by AddCard has id 999, so the cover never goes away: these cards add to the
    // place counts but stay covered.
    for (int i = 0; i < n; ++i) AddCard(place, CARD_SUIT::NONE, CARD_RANK::NONE, {999});
  }

  LevelModelPtr level;
  std::unique_ptr<RoundModel> round;
  std::shared_ptr<CardStorage> storage;
  std::shared_ptr<OpenDeckManager> openDeck;
  std::shared_ptr<UnlockedCardManager> unlocked;
  std::shared_ptr<GameSessionModel> session;
};

// The tables come out in ascending order: weights 50, 5 and 45 give 5, 45, 50, with a total of
// 100. FIELD_PROB_HAND feeds the open deck neighbour action.
TEST_F(BalanceTest, TablesAreSortedByWeightAndKeepTheirTotals) {
  level->balance->FIELD_PROB_RANDOM = 50;
  level->balance->FIELD_PROB_HAND = 5;
  level->balance->FIELD_PROB_FIELD = 45;
  auto deal = MakeDeal();
  const auto& field = deal->WeightsForField();
  ASSERT_EQ(field.size(), 3u);
  EXPECT_EQ(field[0].first, ACTION::GET_OPEN_DECK_NEIGHBOR);
  EXPECT_EQ(field[1].first, ACTION::GET_FIELD_NEIGHBOR);
  EXPECT_EQ(field[2].first, ACTION::GET_RANDOM_CARD);
  EXPECT_EQ(deal->TotalWeight(field), 100);
  // Equal weights keep their declaration order.
  level->balance->HAND_PROB_RANDOM = 7;
  level->balance->HAND_PROB_FIELD = 7;
  // A second deal is made so that the changed hand weights are used. With 7 against 7 the random
  // action stays in front, which needs a sort that keeps ties in order.
  auto other = MakeDeal();
  EXPECT_EQ(other->WeightsForOpenDeck()[0].first, ACTION::GET_RANDOM_CARD);
}

TEST_F(BalanceTest, WeightedPickFollowsTheWeightsWithTheHeaviestOneUnitShort) {
  level->balance->FIELD_PROB_RANDOM = 50;
  level->balance->FIELD_PROB_HAND = 5;
  level->balance->FIELD_PROB_FIELD = 45;
  auto deal = MakeDeal();
  std::map<ACTION, int> counts;
  // With 99000 draws the standard error is about 0.0016 for the two heavy actions and 0.0007 for
  // the light one, so each tolerance below is about five of them or more.
  const int n = 99000;
  for (int i = 0; i < n; ++i) ++counts[deal->DetectAction(deal->WeightsForField())];
  // r runs over 1..99: the lighter actions by their weight, the heaviest one unit short.
  EXPECT_NEAR(counts[ACTION::GET_OPEN_DECK_NEIGHBOR] / double(n), 5.0 / 99, 0.004);
  EXPECT_NEAR(counts[ACTION::GET_FIELD_NEIGHBOR] / double(n), 45.0 / 99, 0.008);
  EXPECT_NEAR(counts[ACTION::GET_RANDOM_CARD] / double(n), 49.0 / 99, 0.008);
}

TEST_F(BalanceTest, WeightedPickWithAFixedSeedRepeatsItself) {
  level->balance->FIELD_PROB_RANDOM = 30;
  level->balance->FIELD_PROB_HAND = 30;
  level->balance->FIELD_PROB_FIELD = 40;
  auto deal = MakeDeal();
  auto run = [&] {
    // The seed is set inside the lambda. Without it the second run would continue the random
    // stream of the first and give other picks.
    Platform::Random::InitState(77);
    std::vector<ACTION> picks;
    for (int i = 0; i < 200; ++i) picks.push_back(deal->DetectAction(deal->WeightsForField()));
    return picks;
  };
  const auto first = run();
  EXPECT_EQ(first, run());
  // Equal runs would also come from a pick that returns one constant action. Finding a 30-in-100
  // action among the 200 picks rules out a constant of another kind.
  EXPECT_GT(std::count(first.begin(), first.end(), ACTION::GET_OPEN_DECK_NEIGHBOR), 0);
}

// These tables go to DetectAction directly, without the sorting. A total of 1 must still reach the
// entry that holds the 1, a zero entry in front must not be picked, and a total of 0 falls back to
// the random action even though that table does not list it.
TEST_F(BalanceTest, WeightedPickEdgeTables) {
  auto deal = MakeDeal();
  const GameBalanceManager::WeightTable one = {{ACTION::GET_RANDOM_CARD, 0}, {ACTION::GET_FIELD_NEIGHBOR, 1}};
  const GameBalanceManager::WeightTable zeros = {{ACTION::GET_FIELD_NEIGHBOR, 0}, {ACTION::GET_OPEN_DECK_NEIGHBOR, 0}};
  const GameBalanceManager::WeightTable zeroWithOther = {{ACTION::GET_OPEN_DECK_NEIGHBOR, 0}, {ACTION::GET_FIELD_NEIGHBOR, 8}};
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(deal->DetectAction(one), ACTION::GET_FIELD_NEIGHBOR);
    EXPECT_EQ(deal->DetectAction(zeros), ACTION::GET_RANDOM_CARD);
    EXPECT_EQ(deal->DetectAction(zeroWithOther), ACTION::GET_FIELD_NEIGHBOR);
  }
}

// Card counts per place, followed by which of the two triggers is expected to fire with them.
struct TriggerCase {
  int deck, field, next;
  bool help, complication;
};

class TriggerTest : public BalanceTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerTest, FiresByTheCountsBeforeTheTap) {
  const auto c = GetParam();
  Fill(TypesOfCardPlaces::DECK, c.deck);
  Fill(TypesOfCardPlaces::FIELD, c.field);
  Fill(TypesOfCardPlaces::NEXT_PATTERNS, c.next);
  int events = 0;
  Analytics::SetBalanceEventObserver([&](const Corvanta::Analytics::HACustomEvent& e) {
    EXPECT_EQ(e.name(), "getTwistTrigger");
    ++events;
  });
  auto deal = MakeDeal();
  // No card is passed, so the outcome rests on the counts laid out above.
  deal->DetectCardActions(nullptr);
  EXPECT_EQ(deal->ChangedBalanceToWin(), c.help);
  EXPECT_EQ(deal->ChangedBalanceToLose(), c.complication);
  // One event is expected for each trigger that fires, and none when neither does.
  EXPECT_EQ(events, int(c.help) + int(c.complication));
  // The counts have not changed, so the condition still holds here. Only the memory of having
  // fired keeps the number of events the same.
  deal->DetectCardActions(nullptr);  // each fires once a round
  EXPECT_EQ(events, int(c.help) + int(c.complication));
}

// Firing cases sit next to near misses. Help fires at deck 7 with field 12, but not at deck 8 or
// field 11, and 6 + 6 shows that field and next patterns are added together. Complication fires at
// deck 9 with field 4, but not at deck 8.
INSTANTIATE_TEST_SUITE_P(Thresholds, TriggerTest,
                         ::testing::Values(TriggerCase{7, 12, 0, true, false}, TriggerCase{7, 6, 6, true, false},
                                           TriggerCase{8, 12, 0, false, false}, TriggerCase{7, 11, 0, false, false},
                                           TriggerCase{9, 4, 0, false, true}, TriggerCase{8, 4, 0, false, false}),
                         [](const ::testing::TestParamInfo<TriggerCase>& info) {
                           const TriggerCase& c = info.param;
                           // The counts are part of the name because gtest needs a distinct name
                           // for each case, such as Deck7Field12Next0_Helps.
                           return "Deck" + std::to_string(c.deck) + "Field" + std::to_string(c.field) + "Next" +
                                  std::to_string(c.next) +
                                  (c.help           ? "_Helps"
                                   : c.complication ? "_Complicates"
                                                    : "_Neither");
                         });

TEST_F(BalanceTest, HelpTriggerChangesTheWeightsAsDocumentedAndSendsThemAfterTheChange) {
  Fill(TypesOfCardPlaces::DECK, 7);
  Fill(TypesOfCardPlaces::FIELD, 12);
  std::vector<std::pair<std::string, int64_t>> sent;
  Analytics::SetBalanceEventObserver([&](const Corvanta::Analytics::HACustomEvent& e) {
    // Clearing first means that `sent` holds the latest event alone. std::get throws if a value is
    // not an int64_t, so the type is checked as well.
    sent.clear();
    for (const auto& [key, value] : e.map()) sent.emplace_back(key, std::get<int64_t>(value));
  });
  auto deal = MakeDeal();
  deal->CheckConditionForHandAndField();
  const auto& c = deal->config();
  EXPECT_EQ(c.FIELD_PROB_RANDOM, 0);  // 10 - 15, raised to 0
  EXPECT_EQ(c.FIELD_PROB_FIELD, 15);
  EXPECT_EQ(c.FIELD_PROB_HAND, 30);
  EXPECT_EQ(c.HAND_PROB_RANDOM, 20);
  EXPECT_EQ(c.HAND_PROB_FIELD, 80);
  // The open deck table must follow the changed config: 20 + 80 = 100.
  EXPECT_EQ(deal->TotalWeight(deal->WeightsForOpenDeck()), 100);
  // Comparing vectors fixes the order of the keys as well as the values. A fieldProbRandom of 0
  // instead of the initial 10 shows that the event is built after the change.
  const std::vector<std::pair<std::string, int64_t>> expected = {
      {"handProbField", 80}, {"handProbRandom", 20}, {"fieldProbField", 15}, {"fieldProbHand", 30}, {"fieldProbRandom", 0}};
  EXPECT_EQ(sent, expected);
}

// With the lock set, neither the trigger check nor AddCards may mark the balance as changed, so
// all three flags stay false.
TEST_F(BalanceTest, LockTriggersKeepTheLevelWeightsAllRound) {
  level->balance->LockTriggers = true;
  Fill(TypesOfCardPlaces::DECK, 5);
  auto deal = MakeDeal();
  deal->DetectCardActions(nullptr);
  deal->AddCards(false);
  EXPECT_FALSE(deal->ChangedBalanceToWin());
  EXPECT_FALSE(deal->ChangedBalanceToLose());
  EXPECT_FALSE(deal->ChangedBalanceBack());
}

TEST_F(BalanceTest, AddedCardsRestoreTheLevelWeightsOnceAndLaterTriggersStillFire) {
  // 3 and 4 differ from the 80 that a trigger writes, so a restored weight cannot be mistaken for
  // a changed one.
  level->balance->HAND_PROB_RANDOM = 3;
  level->balance->HAND_PROB_FIELD = 4;
  Fill(TypesOfCardPlaces::DECK, 9);
  Fill(TypesOfCardPlaces::FIELD, 4);
  auto deal = MakeDeal();
  deal->CheckConditionForHandAndField();  // complication
  EXPECT_EQ(deal->config().HAND_PROB_RANDOM, 80);
  deal->AddCards(false);
  EXPECT_EQ(deal->config().HAND_PROB_RANDOM, 3);
  EXPECT_EQ(deal->config().HAND_PROB_FIELD, 4);
  deal->CheckConditionForHandAndField();  // fired already: nothing
  EXPECT_EQ(deal->config().HAND_PROB_RANDOM, 3);
  // A second AddCards changes nothing; the help trigger can still fire later.
  deal->AddCards(false);
  // The field goes from 4 to 12 cards, the count the help trigger needs.
  for (int i = 0; i < 8; ++i) AddCard(TypesOfCardPlaces::FIELD, CARD_SUIT::NONE, CARD_RANK::NONE, {999});
  // The list is a copy, so moving cards out of the deck in the loop below does not alter what is
  // being indexed.
  auto deck = storage->CopyCards(TypesOfCardPlaces::DECK);
  // The deck drops from 9 to 6 cards, below the limit of 7 for help.
  for (int i = 0; i < 3; ++i) storage->PopCard(deck[static_cast<size_t>(i)], TypesOfCardPlaces::CLOUD);
  deal->CheckConditionForHandAndField();
  EXPECT_TRUE(deal->ChangedBalanceToWin());
  EXPECT_EQ(deal->config().HAND_PROB_FIELD, 80);
}

TEST_F(BalanceTest, RankWithMoreCopiesLeftAlwaysWins) {
  auto deal = MakeDeal();
  // This is the deal's own shoe, held by reference, so values used up here are missing from its
  // searches too.
  CardValueManager& shoe = *deal->cardValueManager();
  // Two nines leave the shoe: fives have four left, nines two.
  for (int i = 0; i < 2; ++i) shoe.UseCardValue(shoe.GetCardValue(CARD_RANK::NINE));
  // There are more rounds than the four fives, so this also shows that a search leaves the value
  // in the shoe. If it took the value out, the fives would soon fall below the two nines. Nine is
  // listed first to show that list order does not decide.
  for (int i = 0; i < 30; ++i) {
    auto v = deal->FindCardValue({CARD_RANK::NINE, CARD_RANK::FIVE}, false);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->rank, CARD_RANK::FIVE);
  }
}

// Cards are told apart by the card itself, not its id: two cards sharing an id, and ids too big
// or below zero for the by-id slots, keep lists of their own, and a cleared list starts anew.
TEST(UnsuitableRanksTest, EachCardKeepsItsOwnRanksWhateverItsId) {
  // Id 3 occurs three times, -1 and 1 << 20 lie outside the slots, and 5 is shared with
  // `stranger`, which is never inserted.
  const std::vector<int32_t> ids = {3, 3, -1, 1 << 20, 5, 3};
  std::vector<std::shared_ptr<CardModel>> cards;
  for (int32_t id : ids) cards.push_back(std::make_shared<CardModel>(id));
  const CardModel stranger(5);
  UnsuitableRanks table;
  // The second pass repeats everything after clear(), so a list left over from the first would
  // fail the find check or the comparison.
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < cards.size(); ++i) {
      EXPECT_EQ(table.find(cards[i].get()), table.end());
      // The cast only gives each card a different one-entry list, so lists mixed up between cards
      // show in the comparison.
      table[cards[i].get()].push_back(static_cast<CARD_RANK>(i + 1));
    }
    // This card is already in the table, so the king must join its existing list and the size must
    // stay at six.
    table[cards[0].get()].push_back(CARD_RANK::KING);
    ASSERT_EQ(table.size(), cards.size());
    for (size_t i = 0; i < cards.size(); ++i) {
      const auto it = table.find(cards[i].get());
      ASSERT_NE(it, table.end());
      EXPECT_EQ(it->first, cards[i].get());
      std::vector<CARD_RANK> expected{static_cast<CARD_RANK>(i + 1)};
      if (i == 0) expected.push_back(CARD_RANK::KING);
      EXPECT_EQ(it->second, expected);
    }
    EXPECT_EQ(table.find(&stranger), table.end());
    table.clear();
    EXPECT_TRUE(table.empty());
  }
}

// With `true` the search looks for a value that matches none of the listed ranks. An empty list
// rules nothing out, so a complete value must still come back rather than null.
TEST_F(BalanceTest, UnsuitableSearchFallsBackToAnyValueWhenEveryRankFits) {
  auto deal = MakeDeal();
  std::vector<CARD_RANK> none;
  auto any = deal->FindCardValue(none, true);
  ASSERT_NE(any, nullptr);
  EXPECT_TRUE(any->HasValues());
}

// The seven rules out six and eight, the two rules out ace and three. That leaves 13 - 4 = 9
// ranks, seven and two among them, with four suits each.
TEST_F(BalanceTest, DefaultWeightsDealFieldCardsThatFitNoAvailableCard) {
  auto open = AddCard(TypesOfCardPlaces::FIELD, CARD_SUIT::HEARTS, CARD_RANK::SEVEN);
  auto other = AddCard(TypesOfCardPlaces::FIELD, CARD_SUIT::CLUBS, CARD_RANK::TWO);
  auto deal = MakeDeal();
  // Nine ranks fit neither card: 36 values of the first pack before the search runs dry.
  for (int i = 0; i < 36; ++i) {
    auto fresh = AddCard(TypesOfCardPlaces::FIELD);
    deal->OpenCardsOnField(fresh);
    ASSERT_TRUE(fresh->Model()->HasValue());
    EXPECT_FALSE(GameRules::AreNeighbors(*fresh->Model(), *open->Model()));
    EXPECT_FALSE(GameRules::AreNeighbors(*fresh->Model(), *other->Model()));
    // Left on the field, the fresh card would count as available and rule out further ranks in the
    // next pass.
    storage->PopCard(fresh, TypesOfCardPlaces::CLOUD);
  }
}

TEST_F(BalanceTest, FieldNeighbourWeightDealsAValueThatFitsAnOpenFieldCard) {
  // With 0 against 1 the pick can only land on the field neighbour action, so no draw in the loop
  // is random.
  level->balance->HAND_PROB_RANDOM = 0;
  level->balance->HAND_PROB_FIELD = 1;
  auto open = AddCard(TypesOfCardPlaces::FIELD, CARD_SUIT::HEARTS, CARD_RANK::SEVEN);
  auto deal = MakeDeal();
  // Sixes and eights: eight values in the pack.
  for (int i = 0; i < 8; ++i) {
    auto drawn = AddCard(TypesOfCardPlaces::OPEN_DECK);
    deal->TryOverrideOpenedCard(drawn);
    EXPECT_TRUE(GameRules::AreNeighbors(*drawn->Model(), *open->Model()));
  }
}

TEST_F(BalanceTest, PresetValuesAreReservedAndTheTopDeckCardIsDealtAtTheStart) {
  // One card has a full value and the next a suit without a rank. Both are covered.
  auto preset = AddCard(TypesOfCardPlaces::FIELD, CARD_SUIT::SPADES, CARD_RANK::QUEEN, {999});
  auto half = AddCard(TypesOfCardPlaces::FIELD, CARD_SUIT::HEARTS, CARD_RANK::NONE, {999});
  AddCard(TypesOfCardPlaces::DECK);
  auto top = AddCard(TypesOfCardPlaces::DECK);
  auto deal = MakeDeal();
  // This copy keeps the old value object alive, so its address cannot be reused and the pointer
  // comparison below means something.
  const CardValuePtr before = preset->Model()->cardValue;
  deal->PrepareCards(false);
  // The preset value is now the shoe's own object, and it has left the shoe.
  EXPECT_NE(preset->Model()->cardValue.get(), before.get());
  EXPECT_EQ(preset->Model()->cardValue->rank, CARD_RANK::QUEEN);
  EXPECT_EQ(preset->Model()->cardValue->suit, CARD_SUIT::SPADES);
  for (const auto& v : deal->cardValueManager()->gameDeck()) {
    EXPECT_NE(v.get(), preset->Model()->cardValue.get());
    EXPECT_FALSE(v->suit == CARD_SUIT::SPADES && v->rank == CARD_RANK::QUEEN);
  }
  // The given suit is kept and only the missing rank is filled in.
  EXPECT_EQ(half->Model()->cardValue->suit, CARD_SUIT::HEARTS);
  EXPECT_NE(half->Model()->cardValue->rank, CARD_RANK::NONE);
  ASSERT_TRUE(top->Model()->HasValue());
  // Drawn later, it keeps the value it got at the start.
  const CardValuePtr dealt = top->Model()->cardValue;
  storage->PopCard(top, TypesOfCardPlaces::OPEN_DECK);
  deal->TryOverrideOpenedCard(top);
  // Comparing pointers is stricter than comparing rank and suit: a new deal of an equal value
  // would fail too.
  EXPECT_EQ(top->Model()->cardValue.get(), dealt.get());
}

// Hook that logs its calls. For a drawn card it also logs whether the card had a value at that
// moment, which shows on which side of the deal it ran. It holds a plain pointer to the log, so
// the log must outlive it.
class RecordingHook : public ICanOverrideCards {
 public:
  RecordingHook(bool after, std::vector<std::string>& log, std::string name)
      : after_(after), log_(&log), name_(std::move(name)) {}
  bool IsAfterBalancer() const override { return after_; }
  void TryOverrideCardOnField(const CardList&) override { log_->push_back(name_ + " field"); }
  void TryOverrideCardInHand(const CardPtr& card) override {
    log_->push_back(name_ + (card->Model()->HasValue() ? " hand valued" : " hand empty"));
  }

 private:
  bool after_;
  std::vector<std::string>* log_;
  std::string name_;
};

TEST_F(BalanceTest, HooksRunBeforeAndAfterTheDealOfADrawnCard) {
  std::vector<std::string> log;
  auto deal = MakeDeal();
  // The hooks are passed in reverse order, so the expected log can only come from IsAfterBalancer
  // and not from their position in the list.
  deal->SetOverrideCardsManagers(
      {std::make_shared<RecordingHook>(true, log, "after"), std::make_shared<RecordingHook>(false, log, "before")});
  auto drawn = AddCard(TypesOfCardPlaces::OPEN_DECK);
  deal->TryOverrideOpenedCard(drawn);
  EXPECT_EQ(log, (std::vector<std::string>{"before hand empty", "after hand valued"}));
}

// Only cards without a complete value are filled: the ace of clubs stays and the bare card gets a
// value.
TEST_F(BalanceTest, RandomValuesForLeftCardsKeepCompleteOnes) {
  auto kept = AddCard(TypesOfCardPlaces::CLOUD, CARD_SUIT::CLUBS, CARD_RANK::ACE);
  auto bare = AddCard(TypesOfCardPlaces::CLOUD);
  auto deal = MakeDeal();
  deal->SetRandomValuesForAllCards(TypesOfCardPlaces::CLOUD);
  EXPECT_EQ(kept->Model()->cardValue->rank, CARD_RANK::ACE);
  EXPECT_TRUE(bare->Model()->HasValue());
  // The object itself lives on after Destroy, and the call that follows must leave the bare card
  // as it is.
  deal->Destroy();
  auto late = AddCard(TypesOfCardPlaces::CLOUD);
  deal->SetRandomValuesForAllCards(TypesOfCardPlaces::CLOUD);  // after Destroy: nothing
  EXPECT_FALSE(late->Model()->HasValue());
}

}  // namespace
}  // namespace Tillbrook::Game
