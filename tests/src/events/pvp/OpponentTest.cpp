// The simulated duel opponent on its own table: the chain it plays, its missed turns, its waits and
// their speed factors, its boosters and the end of its play; the table's drops, uncovering, bonus
// cards, extra cards and wild cards; all on the engine's manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "events/pvp/round/OpponentAnimations.h"
#include "events/pvp/round/OpponentMovingPattern.h"
#include "tests/src/events/pvp/DuelTableSupport.h"

namespace Tillbrook::Game {
namespace {

using namespace DuelTesting;

// Spades 1, hearts 2, diamonds 3, clubs 4.
constexpr int S = 1, H = 2, D = 3, C = 4;

// A row of free, valued field cards, left to right at y 0 (ids from 1).
std::vector<Spec> Row(const std::vector<std::pair<int, int>>& values, float y = 0) {
  std::vector<Spec> row;
  for (size_t i = 0; i < values.size(); ++i)
    row.push_back({.id = static_cast<int32_t>(i + 1),
                   .x = static_cast<float>(i),
                   .y = y,
                   .rank = values[i].first,
                   .suit = values[i].second});
  return row;
}

CardPtr Card(const std::vector<std::pair<int, int>>& value) {
  auto m = std::make_shared<CardModel>(900);
  m->cardValue = Value(value.front().first, value.front().second);
  auto card = std::make_shared<RegularCard>();
  card->SetModel(m);
  return card;
}

CardList Cards(const std::vector<std::pair<int, int>>& values) {
  CardList cards;
  int32_t id = 1;
  for (const auto& v : values) {
    auto m = std::make_shared<CardModel>(id++);
    m->cardValue = Value(v.first, v.second);
    auto card = std::make_shared<RegularCard>();
    card->SetModel(m);
    cards.push_back(card);
  }
  return cards;
}

// ---- the chain it plays ----

struct ChainCase {
  const char* name;
  std::pair<int, int> open;
  std::vector<std::pair<int, int>> field;  // ids 1.. in this order
  std::vector<int32_t> chain;
};

class OpponentChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(OpponentChain, IsTheFirstLongestOneFromTheOpenCard) {
  const ChainCase& c = GetParam();
  const CardPtr open = Card({c.open});
  EXPECT_EQ(DuelTable::IdsOf(FakeOpponentManager::Find(*open, Cards(c.field), 0)), c.chain) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpponentChain,
    ::testing::Values(ChainCase{"nothing fits", {5, S}, {{9, H}, {2, D}}, {}},
                      // 6 then 7, or 4 then 3: the first of two equally long chains is the earlier card's.
                      ChainCase{"equal chains: the earlier card", {5, S}, {{6, H}, {4, D}, {7, C}, {3, S}}, {1, 3}},
                      ChainCase{"equal chains the other way round", {5, S}, {{4, D}, {6, H}, {7, C}, {3, S}}, {1, 4}},
                      // A longer chain later in the field beats a short one early in it.
                      ChainCase{"the longer chain wins", {5, S}, {{6, H}, {4, D}, {3, C}, {2, S}}, {2, 3, 4}},
                      // King and ace are neighbours.
                      ChainCase{"round the corner", {13, S}, {{1, H}, {2, D}}, {1, 2}},
                      // Nine cards in a row: seven at most.
                      ChainCase{"seven deep at most",
                                {1, S},
                                {{2, H}, {3, D}, {4, C}, {5, S}, {6, H}, {7, D}, {8, C}, {9, S}, {10, H}},
                                {1, 2, 3, 4, 5, 6, 7}}),
    [](const auto& info) {
      std::string n = info.param.name;
      std::replace_if(
          n.begin(), n.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
      return n;
    });

TEST(OpponentChainOnField, TwoCardsThatFitOnlyEachOtherAreAChain) {
  EXPECT_TRUE(FakeOpponentManager::HasChainOnField(Cards({{9, H}, {10, D}}), 2));
  EXPECT_FALSE(FakeOpponentManager::HasChainOnField(Cards({{9, H}, {4, D}}), 2));
  EXPECT_FALSE(FakeOpponentManager::HasChainOnField(Cards({{9, H}}), 2));
}

TEST(OpponentStep, DropsTheFirstCardOfTheLongestChainOntoItsOpenDeck) {
  DuelTable t;
  t.Build(Level(Row({{6, H}, {4, D}, {3, C}, {2, S}}), {{5, S}}), Skill(2, 3), 10, true);
  EXPECT_FLOAT_EQ(t.opponent->DoAction(), 2) << "a drop waits its drop delay";
  EXPECT_EQ(t.OpenTop(), 2);
  EXPECT_EQ(t.Ids(TypesOfCardPlaces::FIELD), (std::vector<int32_t>{1, 3, 4}));
  ASSERT_EQ(t.Logged(PvPActionTypes::DROP_OPPONENT_CARD_FROM_FIELD).size(), 1u) << "the drop is logged at once";
}

TEST(OpponentStep, DrawsWhenNothingFitsAndDoesNothingWithAnEmptyDeck) {
  DuelTable t;
  t.Build(Level(Row({{9, H}, {11, D}}), {{1, C}, {5, S}}), Skill(2, 3), 10, true);
  EXPECT_FLOAT_EQ(t.opponent->DoAction(), 3) << "a draw waits its draw delay";
  EXPECT_EQ(t.OpenTop(), 100);
  EXPECT_EQ(t.deal->draws, 1);
  EXPECT_FLOAT_EQ(t.opponent->DoAction(), 2) << "an empty deck: nothing, a drop's delay";
  EXPECT_EQ(t.OpenTop(), 100);
  EXPECT_EQ(t.storage->CountCards(TypesOfCardPlaces::FIELD), 2);
}

// ---- missed turns ----

TEST(OpponentMisses, NeverTwiceInARowAndNeverWithFewerThanFourCards) {
  // The deck's cards fit nothing, the field's chain climbs from the open 2: every step could drop.
  DuelTable t;
  t.Build(Level(Row({{3, H}, {4, D}, {5, C}, {6, S}, {7, H}}), {{12, C}, {12, D}, {12, S}, {2, S}}), Skill(1, 1, 1.0f), 10, true);
  std::vector<std::string> steps;
  for (int i = 0; i < 6; ++i) {
    const int32_t before = t.storage->CountCards(TypesOfCardPlaces::FIELD);
    t.opponent->DoAction();
    steps.push_back(t.storage->CountCards(TypesOfCardPlaces::FIELD) < before ? "drop" : "miss");
    // A miss draws a card that fits nothing: put the chain's card back on top for the next step.
    if (steps.back() == "miss") {
      CardPtr drawn = t.storage->GetLastCard(TypesOfCardPlaces::OPEN_DECK);
      t.storage->PopCard(drawn, TypesOfCardPlaces::CLOUD);
    }
  }
  // Five cards: miss, drop (4 left: may miss), miss, drop (3 left: never), drop, drop.
  EXPECT_EQ(steps, (std::vector<std::string>{"miss", "drop", "miss", "drop", "drop", "drop"}));
  EXPECT_EQ(t.opponent->OpponentData().MadeMistakes, 2);
}

// ---- waits and speed ----

struct DelayCase {
  int32_t playerCards;  // the opponent's field holds 10
  FloatPair bounds;
  float low, high;  // every wait drawn lies here
};

class OpponentDelay : public ::testing::TestWithParam<DelayCase> {};

TEST_P(OpponentDelay, ScalesOneBoundByTheLeadInCards) {
  const DelayCase& c = GetParam();
  std::vector<Spec> field;
  for (int32_t i = 0; i < 10; ++i) field.push_back({.id = i + 1, .x = static_cast<float>(i), .rank = 9, .suit = 1});
  DuelTable t;
  FakeOpponentData skill = Skill();
  skill.DropCardDelay = c.bounds;
  t.Build(Level(field), skill, c.playerCards, true);
  // Slower by 3 on the lower bound while 5 cards ahead; faster by 0.25 on the upper while 5 behind.
  t.opponent->SetSpeed(3.0f, 0.25f, 5);
  for (int i = 0; i < 40; ++i) {
    const float wait = t.opponent->GetDelay(FakeOpponentManager::OpponentActionType::DropCard);
    ASSERT_GE(wait, c.low) << c.playerCards;
    ASSERT_LE(wait, c.high) << c.playerCards;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, OpponentDelay,
                         ::testing::Values(
                             // 5 ahead: the lower bound 2 becomes 6, above the upper: always 6.
                             DelayCase{15, {2, 4}, 6, 6},
                             // 4 ahead: neither factor.
                             DelayCase{14, {2, 2}, 2, 2},
                             // 5 behind: the upper bound 4 becomes 1, below the lower: always 2.
                             DelayCase{5, {2, 4}, 2, 2},
                             // 4 behind: the whole range.
                             DelayCase{6, {2, 4}, 2, 4}));

// ---- the play ----

TEST(OpponentPlay, EndsOnceWhenADropEmptiesItsFieldBeforeTheWait) {
  DuelTable t;
  t.Build(Level(Row({{6, H}, {7, D}}), {{5, S}}), Skill(5, 5));
  t.StartOpponent();
  // The first step is taken at once; the second drop, 5 s later, empties the field.
  EXPECT_EQ(t.storage->CountCards(TypesOfCardPlaces::FIELD), 1);
  t.Run(5.1f);
  EXPECT_EQ(t.storage->CountCards(TypesOfCardPlaces::FIELD), 0);
  EXPECT_EQ(t.completed, 1);
  EXPECT_FALSE(t.opponent->IsRunning());
  t.Run(10);
  EXPECT_EQ(t.completed, 1);
}

TEST(OpponentPlay, StoppedDuringAWaitItEndsWithoutCompleting) {
  DuelTable t;
  t.Build(Level(Row({{6, H}, {7, D}, {8, C}}), {{5, S}}), Skill(5, 5));
  t.StartOpponent();
  t.Run(1);
  t.opponent->Stop();
  t.Run(20);
  EXPECT_EQ(t.completed, 0);
  EXPECT_EQ(t.storage->CountCards(TypesOfCardPlaces::FIELD), 2) << "no step after the stop";
}

TEST(OpponentPlay, PausedItWaitsAtTheHeadOfItsLoop) {
  DuelTable t;
  t.Build(Level(Row({{6, H}, {7, D}, {8, C}}), {{5, S}}), Skill(1, 1));
  t.StartOpponent();
  t.opponent->Pause();
  t.Run(5);
  EXPECT_EQ(t.storage->CountCards(TypesOfCardPlaces::FIELD), 2) << "the step begun finished; no other";
  t.opponent->Continue();
  t.Run(0.5f);
  EXPECT_EQ(t.storage->CountCards(TypesOfCardPlaces::FIELD), 1) << "on again at its next frame";
}

TEST(OpponentPlay, WithoutWaitsItGoesOneStepAFrame) {
  // Delays of 0 and cards that fit nothing: every pass draws one card, and gives the frame back.
  DuelTable t;
  t.Build(Level(Row({{9, H}, {11, D}}), {{1, C}, {1, D}, {1, H}, {1, S}, {5, S}}), Skill(0, 0));
  t.StartOpponent();
  EXPECT_EQ(t.storage->CountCards(TypesOfCardPlaces::DECK), 3) << "the first step at once";
  t.Run(0.05f);
  EXPECT_EQ(t.storage->CountCards(TypesOfCardPlaces::DECK), 2);
  t.Run(0.05f);
  EXPECT_EQ(t.storage->CountCards(TypesOfCardPlaces::DECK), 1);
  // Out of cards and boosters it stops by itself, still a frame a pass.
  t.Run(0.5f);
  EXPECT_EQ(t.completed, 1);
}

// ---- boosters ----

TEST(OpponentBoosters, StuckWithAChainItPlaysAWildCardAndDropsTheChainsFirstCardUnmissed) {
  // 9 and 10 fit each other, nothing fits the open 4 or the kings the deck holds.
  DuelTable t;
  t.Build(Level(Row({{9, H}, {10, D}, {2, C}, {6, S}}), {{13, C}, {13, D}, {4, S}}), Skill(1, 1, 1.0f, 1, 0));
  t.StartOpponent();
  // Step 1 at once: a draw (nothing fits); after its wait the opponent is stuck with a chain: a wild card.
  t.Run(1.01f);
  ASSERT_EQ(t.boosters, (std::vector<RewardTypes>{RewardTypes::freeWildCard}));
  EXPECT_NE(dynamic_cast<WildCard*>(t.storage->GetLastCard(TypesOfCardPlaces::OPEN_DECK).get()), nullptr);
  EXPECT_EQ(t.opponent->OpponentData().UsedWCTimes, 1);
  // After the wild card's wait, the first of the chain is dropped though every turn would be missed.
  t.Run(1.1f);
  EXPECT_EQ(t.OpenTop(), 1);
  EXPECT_EQ(t.opponent->OpponentData().MadeMistakes, 0);
}

TEST(OpponentBoosters, TheLastExtraCardsWaitForThePlayersSecondUseWithOneTimerEvent) {
  // Nothing fits and the deck is empty; one extra-cards use left (the last), no wild card; the
  // last one waits for the player's second use of extra cards.
  DuelTable t;
  FakeOpponentData skill = Skill(1, 1, 0, 0, 1);
  skill.LastAddingCardsAvailableWhenUserUsedSameXTimes = 2;
  t.Build(Level(Row({{9, H}, {11, D}}), {{5, S}}), skill);
  t.playerSession->usedHelpers[FakeOpponentManager::kPlayersAddCards] = 1;
  t.StartOpponent();
  t.Run(12);
  EXPECT_EQ(t.timers, 1) << "told once that it waits";
  EXPECT_TRUE(t.boosters.empty());
  EXPECT_EQ(t.storage->CountCards(TypesOfCardPlaces::DECK), 0);
  t.playerSession->usedHelpers[FakeOpponentManager::kPlayersAddCards] = 2;
  t.Run(3.5f);
  ASSERT_EQ(t.boosters, (std::vector<RewardTypes>{RewardTypes::freeExtraCards}));
  EXPECT_EQ(t.deal->additions, 1) << "the deal is told that cards came";
  EXPECT_EQ(t.opponent->OpponentData().UsedAddCardsTimes, 1);
  EXPECT_GE(t.storage->CountCards(TypesOfCardPlaces::DECK) + t.deal->draws, 5);
  EXPECT_EQ(t.timers, 1);
}

TEST(OpponentBoosters, WithNothingLeftToUseAStuckOpponentStopsPlaying) {
  DuelTable t;
  t.Build(Level(Row({{9, H}, {11, D}}), {{5, S}}), Skill(1, 1));
  t.StartOpponent();
  t.Run(3);
  EXPECT_EQ(t.completed, 1);
  EXPECT_FALSE(t.opponent->IsRunning());
  EXPECT_EQ(t.storage->CountCards(TypesOfCardPlaces::FIELD), 2);
}

// ---- the table ----

TEST(OpponentTable, ADropThatUncoversABonusCardQueuesTheBonusStepBehindTheDrop) {
  // 1 covers the bonus card 2 (3 extra cards) and the card 3; the bonus card covers the card 4.
  DuelTable t;
  t.Build(Level({{.id = 1, .x = 0, .y = 1, .rank = 6, .suit = H, .layer = 2},
                 {.id = 2, .x = -1, .y = 0, .lockedBy = {1}, .type = CARD_TYPE::BONUS_CARD, .extraCards = 3},
                 {.id = 3, .x = 1, .y = 0, .rank = 9, .suit = D, .lockedBy = {1}},
                 {.id = 4, .x = -1, .y = -1, .rank = 2, .suit = C, .lockedBy = {2}}},
                {{5, S}}),
          Skill());
  const CardList uncovered = t.field->DetectCardActions(t.storage->GetCardByCardID(1));
  EXPECT_EQ(DuelTable::IdsOf(uncovered), (std::vector<int32_t>{2, 3}));
  auto drops = t.Logged(PvPActionTypes::DROP_OPPONENT_CARD_FROM_FIELD);
  ASSERT_EQ(drops.size(), 1u) << "handled at once";
  EXPECT_EQ(DuelTable::IdsOf(drops.front()->SubActionCards(PvPActionTypes::OPEN_CARDS)), (std::vector<int32_t>{3}))
      << "only the playable uncovered cards open with the drop";
  EXPECT_TRUE(t.Logged(PvPActionTypes::DROP_BONUS_CARD_FROM_OPPONENT_FIELD).empty()) << "queued behind it";
  t.log.Update();
  auto bonus = t.Logged(PvPActionTypes::DROP_BONUS_CARD_FROM_OPPONENT_FIELD);
  ASSERT_EQ(bonus.size(), 1u);
  EXPECT_EQ(bonus.front()->Card()->Model()->id, 2);
  const CardList added = bonus.front()->SubActionCards(PvPActionTypes::ADD_CARDS_TO_DECK);
  EXPECT_EQ(added.size(), 3u);
  EXPECT_EQ(DuelTable::IdsOf(added), t.field->AddedCardIds(2));
  for (const auto& c : added) EXPECT_TRUE(t.storage->HasCardID(c->Model()->id, TypesOfCardPlaces::DECK));
  EXPECT_EQ(DuelTable::IdsOf(bonus.front()->SubActionCards(PvPActionTypes::OPEN_CARDS)), (std::vector<int32_t>{4}));
  EXPECT_TRUE(t.storage->HasCardID(2, TypesOfCardPlaces::CLOUD));
  EXPECT_TRUE(t.storage->GetCardByCardID(4)->Model()->Unlocked());
}

TEST(OpponentTable, ACoveredOrUnfittingCardIsNotDropped) {
  DuelTable t;
  t.Build(Level({{.id = 1, .x = 0, .y = 1, .rank = 9, .suit = H, .layer = 2},
                 {.id = 2, .x = 0, .y = 0, .rank = 6, .suit = D, .lockedBy = {1}}},
                {{5, S}}),
          Skill());
  EXPECT_TRUE(t.field->DetectCardActions(t.storage->GetCardByCardID(2)).empty()) << "covered";
  EXPECT_TRUE(t.field->DetectCardActions(t.storage->GetCardByCardID(1)).empty()) << "does not fit the 5";
  EXPECT_EQ(t.storage->CountCards(TypesOfCardPlaces::FIELD), 2);
  EXPECT_TRUE(t.Logged(PvPActionTypes::DROP_OPPONENT_CARD_FROM_FIELD).empty());
  EXPECT_EQ(t.deal->taps, 2) << "the deal hears every tap";
}

TEST(OpponentTable, ExtraCardsGoBeneathTheDeckAndAreDrawnNewestFirst) {
  DuelTable t;
  t.Build(Level(Row({{9, H}}), {{5, S}}), Skill());
  ASSERT_EQ(t.storage->CountCards(TypesOfCardPlaces::DECK), 0);
  const CardList created = t.boost->AddNumberOffCards(5);
  ASSERT_EQ(created.size(), 5u);
  EXPECT_EQ(t.Ids(TypesOfCardPlaces::DECK), DuelTable::IdsOf(created)) << "the first made at the bottom";
  t.deck->DetectCardActions();
  EXPECT_EQ(t.OpenTop(), created.back()->Model()->id) << "the fifth drawn first";
}

TEST(OpponentTable, AWildCardIsNotPlacedOnAWildCard) {
  DuelTable t;
  t.Build(Level(Row({{9, H}}), {{5, S}}), Skill());
  EXPECT_TRUE(t.boost->UseWildCard());
  const int32_t first = t.OpenTop();
  EXPECT_FALSE(t.boost->UseWildCard());
  EXPECT_EQ(t.OpenTop(), first);
  EXPECT_EQ(t.storage->CountCards(TypesOfCardPlaces::OPEN_DECK), 2);
}

TEST(OpponentTable, ACardAboveTheBorderStartsHeldByTheMovingPattern) {
  DuelTable t;
  t.Build(
      Level({{.id = 1, .x = 0, .y = 4.5f, .rank = 9, .suit = H}, {.id = 2, .x = 0, .y = 3.5f, .rank = 6, .suit = D}}, {{5, S}}),
      Skill());
  EXPECT_TRUE(t.storage->GetCardByCardID(1)->Model()->features.IsLockedBy(Mechanics::VERTICAL_MOVING_PATTERN));
  EXPECT_FALSE(t.storage->GetCardByCardID(2)->Model()->features.IsLockedBy(Mechanics::VERTICAL_MOVING_PATTERN));
  EXPECT_EQ(t.Ids(TypesOfCardPlaces::FIELD), (std::vector<int32_t>{2, 1})) << "the field's order: from the bottom up";
}

TEST(OpponentTable, TheDuelsCardBackIsOneOfTheBacksTheArtHas) {
  auto art = std::make_shared<OpponentCardMaterialsConfig>();
  for (int32_t back : {1, 2, 3, 4}) art->CardShirts.Set(back, "Dots");
  Platform::RandomGenerator random(3);
  OpponentCardsFactory factory(&random);
  factory.SetMaterials(art);
  std::set<int32_t> seen;
  for (int i = 0; i < 200; ++i) {
    factory.WarmUp();
    seen.insert(factory.Shirt());
  }
  EXPECT_EQ(seen, (std::set<int32_t>{1, 2, 3, 4})) << "the last back too";
  auto single = std::make_shared<OpponentCardMaterialsConfig>();
  single->CardShirts.Set(7, "Rings");
  factory.SetMaterials(single);
  factory.WarmUp();
  EXPECT_EQ(factory.Shirt(), 7);
  EXPECT_EQ(factory.ShirtDesign(), CardBackDesign::Rings);
}

// ---- the field's moves ----

TEST(OpponentFieldMove, TheBackgroundStaysPutWithoutAPatternAndScrollsNoFurtherThanItsFarEnd) {
  using Move = MoveOpponentFieldAnimation;
  const float height = 20, margin = 70.0f / OpponentFieldManager::kCellSize, far = 330.0f / OpponentFieldManager::kCellSize;
  // A level without a vertical pattern has no field size: no move (and no division by it).
  for (float size : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()})
    EXPECT_FALSE(Move::BackgroundTarget(0, height, 0, -5, size)) << size;
  // A move by one part of the pattern (its size over 3.7) scrolls the picture by its height and
  // margin; a move of nothing leaves it where it is.
  const float size = 37;
  ASSERT_TRUE(Move::BackgroundTarget(2, height, 0, -10, size));
  EXPECT_FLOAT_EQ(*Move::BackgroundTarget(2, height, 0, -10, size), 2 - (height + margin));
  EXPECT_FLOAT_EQ(*Move::BackgroundTarget(2, height, -4, -4, size), 2);
  // However far the field goes, the picture stops at its far end.
  EXPECT_FLOAT_EQ(*Move::BackgroundTarget(0, height, 0, -1000, size), -(height + far));
}

}  // namespace
}  // namespace Tillbrook::Game
