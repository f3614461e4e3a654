/*
 * Drives the registry that knows where each card lies and finds cards by place, by id and by type.
 * A card is first created, which gives it an id and a parent container, and only a later move puts
 * it on a pile and makes it known by id. Piles run from the bottom to the top, and cards and their
 * records lie in parallel piles that must stay in step. The later tests cover the ends of a card's
 * life: removal, replacement by another type, and the teardown of the whole registry.
 */
#include "game/table/CardStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "game/table/Cards.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {

using P = TypesOfCardPlaces;

// Gives each test a registry with five places and one container for the cards, without a real
// display.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    for (P p : {P::FIELD, P::DECK, P::OPEN_DECK, P::CLOUD, P::NEXT_PATTERNS}) storage.RegisterCardPlace(p);
  }
  // The card is created but lies nowhere yet; a test has to move it to a place before the registry
  // finds it.
  CardPtr Make(int32_t id, CARD_TYPE type = CARD_TYPE::REGULAR_CARD) {
    auto m = std::make_shared<CardModel>(id);
    // CreateCard is given the type only through the record, so it has to be set before the call.
    m->cardType = type;
    return storage.CreateCard(m, layer);
  }
  // Reads the ids from the bottom to the top, once through the cards and once through the records.
  // Each test that calls it thus also checks that the two piles agree.
  std::vector<int32_t> Ids(P place) const {
    std::vector<int32_t> ids;
    for (const auto& c : storage.GetCards(place)) ids.push_back(c->Model()->id);
    std::vector<int32_t> fromModels;
    for (const auto& m : storage.GetCardModels(place)) fromModels.push_back(m->id);
    EXPECT_EQ(ids, fromModels) << "card and record piles differ";
    return ids;
  }

  // Declared before the registry, so the container is still there when the registry is destroyed.
  std::shared_ptr<CardContainer> layer = std::make_shared<CardsLayer>();
  CardStorage storage{std::make_shared<HeadlessCardsFactory>()};
};

TEST_F(Registry, PopPutsOnTopAndTopIsTheLastCard) {
  auto a = Make(1), b = Make(2), c = Make(3);
  storage.PopCards({a, b, c}, P::DECK);
  EXPECT_EQ(Ids(P::DECK), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(storage.GetLastCard(P::DECK), c);
  CardPtr prev;
  // The previous card is the one directly under the top.
  ASSERT_TRUE(storage.TryGetPreviousCard(P::DECK, prev));
  EXPECT_EQ(prev, b);

  // Moving to another place takes the card off its old pile first, so a card never lies on two
  // piles.
  storage.PopCard(c, P::OPEN_DECK);
  EXPECT_EQ(Ids(P::DECK), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Ids(P::OPEN_DECK), (std::vector<int32_t>{3}));
  P place;
  ASSERT_TRUE(storage.TryGetPlaceOfCard(3, place));
  EXPECT_EQ(place, P::OPEN_DECK);
  EXPECT_FALSE(storage.HasCardID(3, P::DECK));
  EXPECT_TRUE(storage.HasCardID(3, P::OPEN_DECK));
}

TEST_F(Registry, PopOfTheTopIsStableAndALowerCardRises) {
  auto a = Make(1), b = Make(2), c = Make(3);
  storage.PopCards({a, b, c}, P::OPEN_DECK);
  // The card is already on top, so taking it off and putting it back leaves the order as it was.
  storage.PopCard(c, P::OPEN_DECK);
  EXPECT_EQ(Ids(P::OPEN_DECK), (std::vector<int32_t>{1, 2, 3}));
  // The bottom card goes to the top, and the others move down: 1 2 3 becomes 2 3 1.
  storage.PopCard(a, P::OPEN_DECK);
  EXPECT_EQ(Ids(P::OPEN_DECK), (std::vector<int32_t>{2, 3, 1}));
}

TEST_F(Registry, UnshiftAndIndexedInsert) {
  CardList deck;
  for (int id = 1; id <= 5; ++id) deck.push_back(Make(id));
  storage.PopCards(deck, P::DECK);
  auto extra = Make(6);
  // Goes under the whole pile, so the top card stays the same.
  storage.UnshiftCard(extra, P::DECK);
  EXPECT_EQ(Ids(P::DECK), (std::vector<int32_t>{6, 1, 2, 3, 4, 5}));
  EXPECT_EQ(storage.GetLastCard(P::DECK), deck.back());
  // The index counts after the card has left its old position: without card 6 the pile is 1 2 3 4
  // 5, and index 3 lies between 3 and 4. Counted before the removal, it would have landed between
  // 2 and 3.
  storage.AddCardTo(extra, P::DECK, 3);
  EXPECT_EQ(Ids(P::DECK), (std::vector<int32_t>{1, 2, 3, 6, 4, 5}));
  storage.AddCardTo(extra, P::DECK, 99);  // clamped to the top
  EXPECT_EQ(Ids(P::DECK).back(), 6);
}

TEST_F(Registry, ReplaceMovesAWholePlaceBottomFirst) {
  auto a = Make(1), b = Make(2), c = Make(3);
  storage.PopCards({a, b}, P::FIELD);
  storage.PopCard(c, P::CLOUD);
  // The moved cards land above the one already there and keep their own order.
  storage.Replace(P::FIELD, P::CLOUD);
  EXPECT_TRUE(Ids(P::FIELD).empty());
  EXPECT_EQ(Ids(P::CLOUD), (std::vector<int32_t>{3, 1, 2}));
}

TEST_F(Registry, EmptyAndUnknownAnswerWithPlaceholders) {
  // The answer is never null for an empty place, so a caller may use it straight away but has to
  // ask IsPresent before taking it for a card.
  const auto last = storage.GetLastCard(P::FIELD);
  ASSERT_TRUE(last);
  EXPECT_FALSE(last->IsPresent());
  EXPECT_FALSE(BaseCard::IsPresent(last));
  EXPECT_FALSE(last->Unlocked());
  EXPECT_FALSE(last->IsOpen());
  CardPtr none;
  // The Try form makes no placeholder: it returns false, and the handle stays empty.
  EXPECT_FALSE(storage.TryGetLastCard(P::FIELD, none));
  EXPECT_FALSE(none);
  const auto unknown = storage.GetCardByCardID(404);
  EXPECT_FALSE(unknown->IsPresent());
  EXPECT_NE(unknown, storage.GetCardByCardID(404));  // a new placeholder every time
  EXPECT_FALSE(storage.HasAnyCards(P::FIELD));

  // No place is registered here. The questions still answer as if the piles were empty.
  CardStorage bare(std::make_shared<HeadlessCardsFactory>());
  EXPECT_TRUE(bare.GetCards(P::FIELD).empty());
  EXPECT_TRUE(bare.GetCardModels(P::DECK).empty());
  EXPECT_FALSE(bare.HasCardID(1, P::FIELD));
  EXPECT_FALSE(bare.TryGetPreviousCard(P::FIELD, none));
}

TEST_F(Registry, FindCardAnswersTheRegisteredHandleOrNone) {
  auto a = Make(1);
  // An unknown id gives a null pointer here, where GetCardByCardID would make a new placeholder.
  EXPECT_EQ(storage.FindCard(1), nullptr);  // made, not registered yet
  storage.PopCard(a, P::FIELD);
  const CardPtr* held = storage.FindCard(1);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(*held, a);
  EXPECT_EQ(*held, storage.GetCardByCardID(1));
  EXPECT_EQ(storage.FindCard(404), nullptr);
  EXPECT_EQ(storage.FindCard(-3), nullptr);
  storage.RemoveCard(a);
  EXPECT_EQ(storage.FindCard(1), nullptr);
}

TEST_F(Registry, PlaceholdersAndRecordlessCardsAreNeverMoved) {
  // Three things that cannot be filed by an id: a placeholder, a null handle and a card without a
  // record. Each is passed over without a crash.
  storage.PopCard(std::make_shared<DummyBaseCard>(), P::FIELD);
  storage.PopCard(nullptr, P::FIELD);
  storage.PopCard(std::make_shared<RegularCard>(), P::FIELD);
  EXPECT_TRUE(Ids(P::FIELD).empty());
}

TEST_F(Registry, UnregisteredPlaceStillRecordsThePlace) {
  CardStorage partial(std::make_shared<HeadlessCardsFactory>());
  partial.RegisterCardPlace(P::FIELD);
  auto m = std::make_shared<CardModel>(8);
  auto card = partial.CreateCard(m, nullptr);
  partial.PopCard(card, P::FIELD);
  // DECK has no pile in this registry. The card leaves FIELD all the same, and only its recorded
  // place tells where it went.
  partial.PopCard(card, P::DECK);
  EXPECT_TRUE(partial.GetCards(P::FIELD).empty());
  P place;
  ASSERT_TRUE(partial.TryGetPlaceOfCard(8, place));
  EXPECT_EQ(place, P::DECK);
  EXPECT_EQ(partial.GetCardByCardID(8), card);
  // Registered after the move: the record names the place, but its pile does not hold the card
  // until it is moved there again.
  partial.RegisterCardPlace(P::DECK);
  EXPECT_FALSE(partial.HasCardID(8, P::DECK));
  partial.PopCard(card, P::DECK);
  EXPECT_TRUE(partial.HasCardID(8, P::DECK));
  partial.RemoveCard(card);
  EXPECT_FALSE(partial.HasCardID(8, P::DECK));
}

TEST_F(Registry, RegisteringAPlaceTwiceKeepsItsCards) {
  Platform::LogCapture log;
  storage.PopCard(Make(1), P::FIELD);
  storage.RegisterCardPlace(P::FIELD);
  // ALL is refused as a place of its own, so together with the repeated FIELD two errors are
  // logged.
  storage.RegisterCardPlace(P::ALL);
  EXPECT_EQ(Ids(P::FIELD), (std::vector<int32_t>{1}));
  EXPECT_EQ(log.Count(Platform::LogLevel::Error), 2u);
}

TEST_F(Registry, NewIdsFollowTheHighestSeen) {
  storage.LastCardId = 57;
  // An id of 0 asks for a new one, which is the highest seen plus one: 57 + 1 = 58.
  auto m = std::make_shared<CardModel>(0);
  storage.CreateCard(m, layer);
  EXPECT_EQ(m->id, 58);
  // Cards made in bulk get the ids 59 to 61. They start inactive and untouchable and have no place
  // until they are moved.
  const auto made = storage.CreateCards(CARD_TYPE::REGULAR_CARD, 3, layer);
  ASSERT_EQ(made.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(made[static_cast<size_t>(i)]->Model()->id, 59 + i);
    EXPECT_FALSE(made[static_cast<size_t>(i)]->IsActive());
    EXPECT_FALSE(made[static_cast<size_t>(i)]->IsTouchEnabled());
    P place;
    EXPECT_FALSE(storage.TryGetPlaceOfCard(59 + i, place));
  }
  // A card that brings its own id raises the mark as well; otherwise a later new id could meet it.
  storage.PopCard(Make(120), P::CLOUD);
  EXPECT_EQ(storage.LastCardId, 120);
}

// The level check keeps ids low; a registry that reached the top of the range anyway hands out no
// id that wraps around to a negative one.
TEST_F(Registry, NoNewIdPastTheTopOfTheRange) {
  Platform::LogCapture log;
  // One more than this value does not fit into int32_t. The call has to give up before adding, and
  // it leaves the record's id at 0.
  storage.LastCardId = std::numeric_limits<int32_t>::max();
  auto m = std::make_shared<CardModel>(0);
  EXPECT_EQ(storage.CreateCard(m, layer), nullptr);
  EXPECT_EQ(m->id, 0);
  EXPECT_EQ(storage.LastCardId, std::numeric_limits<int32_t>::max());
  // In bulk the failure is an empty list, not a list of null handles.
  EXPECT_TRUE(storage.CreateCards(CARD_TYPE::REGULAR_CARD, 2, layer).empty());
  EXPECT_GE(log.Count(Platform::LogLevel::Error), 1u);
  // A record that brings its own id is still made.
  EXPECT_NE(Make(7), nullptr);
}

TEST_F(Registry, CardsByType) {
  auto a = Make(1), b = Make(2, CARD_TYPE::BOMB_CARD);
  storage.PopCards({a, b}, P::FIELD);
  storage.PopCard(a, P::OPEN_DECK);
  ASSERT_EQ(storage.GetCards(CARD_TYPE::REGULAR_CARD).size(), 1u);  // once, however often it moves
  EXPECT_EQ(storage.GetCards(CARD_TYPE::BOMB_CARD).front(), b);
  EXPECT_TRUE(storage.GetCards(CARD_TYPE::NET_CARD).empty());
  // Removal takes the card out of the listing by type and out of the lookup by id together.
  storage.RemoveCard(b);
  EXPECT_TRUE(storage.GetCards(CARD_TYPE::BOMB_CARD).empty());
  EXPECT_FALSE(storage.GetCardByCardID(2)->IsPresent());
  EXPECT_TRUE(b->IsAlive());  // removal leaves the object alone
}

// Enough cards to outgrow the registry's first tables, removed and moved again in a mixed order:
// each card stays listed by type exactly once while it is registered.
TEST_F(Registry, ManyCardsAreListedByTypeOnceThroughRemovalsAndMoves) {
  // The ids are the index plus one, which the expected list below relies on.
  CardList cards;
  for (int32_t id = 1; id <= 600; ++id) cards.push_back(Make(id));
  storage.PopCards(cards, P::DECK);
  // Takes out the indices 0, 3, 6 and so on, leaving gaps between the cards that stay.
  for (size_t i = 0; i < cards.size(); i += 3) storage.RemoveCard(cards[i]);
  for (const auto& card : cards) storage.PopCard(card, P::FIELD);  // the removed ones come back
  for (size_t i = 1; i < cards.size(); i += 7) storage.RemoveCard(cards[i]);
  // Even indices only: this moves cards that are still registered and brings back those the loop
  // before removed.
  for (size_t i = 0; i < cards.size(); i += 2) storage.PopCard(cards[i], P::OPEN_DECK);

  std::vector<int32_t> listed;
  for (const auto& card : storage.GetCards(CARD_TYPE::REGULAR_CARD)) listed.push_back(card->Model()->id);
  // The order of the listing by type is not part of the check, so it is sorted before the
  // comparison.
  std::sort(listed.begin(), listed.end());
  // Gone: the second removal's cards that the last moves did not bring back (the odd ones).
  std::vector<int32_t> expected;
  // Index 1 was removed and is odd, so id 2 is gone. Index 8 was removed as well (8 % 7 is 1) but
  // is even, so id 9 is back.
  for (size_t i = 0; i < cards.size(); ++i)
    if (i % 7 != 1 || i % 2 == 0) expected.push_back(static_cast<int32_t>(i) + 1);
  EXPECT_EQ(listed, expected);
  // If a card lay on both piles, the sum would be larger than the number of registered cards.
  EXPECT_EQ(storage.CountCards(P::FIELD) + storage.CountCards(P::OPEN_DECK), static_cast<int32_t>(expected.size()));
}

TEST_F(Registry, ReplaceCardKeepsIdOrderAndSiblingPlace) {
  auto a = Make(1), b = Make(2), c = Make(3);
  storage.PopCards({a, b, c}, P::FIELD);
  b->SetOrderIndex(6);
  // The mark of a mechanic belongs to the old card and must not pass to the new one, unlike the
  // position set on the next line.
  b->Model()->features.UsedByFeature.MechanicsType = Mechanics::CURTAINS;
  b->Model()->x = 1.5f;
  // Held here because the old record has to be looked for after the replacement.
  const auto oldModel = b->Model();
  const auto replacement = storage.ReplaceCard(b, CARD_TYPE::WILD_CARD);
  ASSERT_TRUE(replacement);
  EXPECT_EQ(replacement->ClassName(), "WildCard");
  EXPECT_EQ(replacement->Model()->id, 2);
  EXPECT_EQ(replacement->Model()->cardType, CARD_TYPE::WILD_CARD);
  EXPECT_EQ(replacement->Model()->features.UsedByFeature.MechanicsType, Mechanics::NONE);
  EXPECT_EQ(replacement->GetOrderIndex(), 6);
  // The new card takes over the old one's position among the children of the container, so the
  // drawing order stays. On its pile it goes to the top instead, which gives 1 3 2.
  EXPECT_EQ(replacement->GetSiblingIndex(), 1);
  EXPECT_FLOAT_EQ(replacement->LocalPosition().x, 1.5f);
  EXPECT_EQ(Ids(P::FIELD), (std::vector<int32_t>{1, 3, 2}));
  const auto& models = storage.GetCardModels(P::FIELD);
  EXPECT_EQ(std::count(models.begin(), models.end(), oldModel), 0);
  EXPECT_EQ(std::count(models.begin(), models.end(), replacement->Model()), 1);
  EXPECT_FALSE(b->IsAlive());
  EXPECT_EQ(storage.GetCardByCardID(2), replacement);
  EXPECT_EQ(storage.GetCards(CARD_TYPE::WILD_CARD).size(), 1u);
}

TEST_F(Registry, ReplaceCardWithATypeWithoutClassKeepsTheCard) {
  Platform::LogCapture log;
  auto a = Make(1);
  storage.PopCard(a, P::FIELD);
  // No class belongs to this type. The old card comes back as the result, so comparing it with the
  // argument shows that nothing was replaced.
  EXPECT_EQ(storage.ReplaceCard(a, static_cast<CARD_TYPE>(40)), a);
  EXPECT_TRUE(a->IsAlive());
  EXPECT_EQ(Ids(P::FIELD), (std::vector<int32_t>{1}));
  EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
}

TEST_F(Registry, DestroyEmptiesItAndIgnoresLaterMoves) {
  auto a = Make(1), b = Make(2);
  int destroyed = 0;
  a->Destroyed.Add([&] { ++destroyed; });
  storage.PopCards({a, b}, P::FIELD);
  storage.Destroy();
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(a->IsAlive());
  EXPECT_FALSE(b->IsAlive());
  EXPECT_TRUE(layer->Children().empty());
  EXPECT_TRUE(storage.GetCards(P::FIELD).empty());
  // Made by hand, because the registry is already destroyed. The move must leave no trace either
  // on the pile or in the lookup by id.
  auto c = std::make_shared<RegularCard>();
  c->SetModel(std::make_shared<CardModel>(9));
  storage.PopCard(c, P::FIELD);
  EXPECT_TRUE(storage.GetCards(P::FIELD).empty());
  EXPECT_FALSE(storage.GetCardByCardID(9)->IsPresent());
}

TEST_F(Registry, DestroyRunsListenersInIdOrderThenEmptiesEveryContainer) {
  // Cards made out of id order and spread over two containers; one listener destroys a card
  // before its turn, which is then neither destroyed again nor let go of by its container.
  auto other = std::make_shared<CardsLayer>();
  auto c = Make(3), a = Make(1), d = Make(4), b = Make(2);
  // Attaching moves a card out of the first container, which is left with cards 3 and 1.
  other->Attach(d);
  other->Attach(b);
  std::vector<int32_t> order;
  // These listeners are added first, so card 1 is noted before its second listener destroys card
  // 4.
  for (const auto& card : {a, b, c, d}) {
    const int32_t id = card->Model()->id;
    card->Destroyed.Add([&order, id] { order.push_back(id); });
  }
  a->Destroyed.Add([&] {
    // Mid-teardown the registry still answers, and the container still holds the others.
    EXPECT_EQ(storage.GetCardByCardID(3), c);
    // Both of its cards are still attached, including the one whose listener is running: the
    // containers are emptied only after the listeners are done.
    EXPECT_EQ(layer->Children().size(), 2u);
    d->Destroy();
  });
  storage.PopCards({c, a, d, b}, P::FIELD);
  storage.Destroy();
  // Card 4 comes early because card 1's listener destroys it; the rest follow by id, although the
  // pile held them as 3 1 4 2.
  EXPECT_EQ(order, (std::vector<int32_t>{1, 4, 2, 3}));
  EXPECT_TRUE(layer->Children().empty());
  // The card destroyed by the listener was no longer the registry's to let go of, so it keeps its
  // parent and its place in the container.
  ASSERT_EQ(other->Children().size(), 1u);
  EXPECT_EQ(other->Children()[0], d);
  for (const auto& card : {a, b, c}) EXPECT_EQ(card->Parent(), nullptr);
  EXPECT_EQ(d->Parent(), other);
}

}  // namespace
}  // namespace Tillbrook::Game
