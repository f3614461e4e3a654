/*
 * Checks what an action on the card table carries: a list of cards, an optional payload of any
 * type, and sub-actions that are found again by type. The constructors fill these in different
 * combinations, and the payload is read back only by its own type. That payload also decides
 * whether a dropped card counts as a regular drop, so the tests pair drops with matching, foreign
 * and absent data. The card list is shared with whoever made it and not copied.
 */
#include "game/table/CardAction.h"

#include <gtest/gtest.h>

#include "game/mechanics/FeatureActionInfo.h"
#include "game/table/Cards.h"

namespace Tillbrook::Game {
namespace {

// The card gets a model of its own; the tests compare the handles, so the id only tells the cards
// apart for a reader.
CardPtr CardActionCard(int32_t id) {
  auto c = std::make_shared<RegularCard>();
  c->SetModel(std::make_shared<CardModel>(id));
  return c;
}

// A payload type that the game code does not know, used to show what happens when data of another
// type is asked for.
struct DropData {
  Platform::Vector3 position;
};

TEST(CardAction, Constructors) {
  const auto card = CardActionCard(1);
  CardAction one(card, CardActionTypes::DROP_CARD_FROM_FIELD, Priority::MINOR);
  EXPECT_EQ(one.Type(), "DROP_CARD_FROM_FIELD");
  EXPECT_EQ(one.GetPriority(), Priority::MINOR);
  ASSERT_EQ(one.cards()->size(), 1u);
  EXPECT_EQ(one.GetFirstCard(), card);
  EXPECT_FALSE(one.HasData());
  EXPECT_EQ(one.Id, 0);

  // A null handle still picks the one-card constructor. The size of the list therefore does not
  // prove that there is a card, and GetFirstCard has to be checked.
  CardAction noCard(CardPtr(), CardActionTypes::SHAKE_CARD_ON_FIELD, Priority::MINOR);
  EXPECT_EQ(noCard.cards()->size(), 1u);  // one element that is no card
  EXPECT_FALSE(noCard.GetFirstCard());

  CardAction empty(CardActionTypes::APPEAR_CARDS_PATTERN_ANIMATION_COMPLETE, Priority::MINOR);
  EXPECT_TRUE(empty.cards()->empty());
  EXPECT_FALSE(empty.GetFirstCard());

  // The type is given here by its name, and the result is a shared action with an empty card list.
  const auto withData = CardAction::WithData(DropData{{1, 2, 0}}, "APPEAR_CARDS_PATTERN_ANIMATION", Priority::MINOR);
  EXPECT_TRUE(withData->cards()->empty());
  ASSERT_TRUE(withData->DataAs<DropData>());
  EXPECT_EQ(withData->DataAs<DropData>()->position, Platform::Vector3(1, 2, 0));
  EXPECT_FALSE(withData->DataAs<CardActionData>());  // another type: empty

  CardAction cardAndData(card, DropData{}, CardActionTypes::DROP_BONUS_CARD_FROM_FIELD, Priority::MINOR);
  EXPECT_EQ(cardAndData.GetFirstCard(), card);
  EXPECT_TRUE(cardAndData.DataAs<DropData>());
}

TEST(CardAction, KeepsTheListItWasGiven) {
  auto list = std::make_shared<CardList>();
  // The action is made while the list is still empty. Cards added later show up in it, because
  // both hold the same list.
  CardAction open(list, CardActionTypes::OPEN_CARDS, Priority::MINOR);
  list->push_back(CardActionCard(4));
  list->push_back(CardActionCard(5));
  EXPECT_EQ(open.cards()->size(), 2u);
  EXPECT_EQ(open.cards(), list);
}

TEST(CardAction, IsRegularCardDrop) {
  const auto card = CardActionCard(1);
  CardAction plain(card, CardActionTypes::DROP_CARD_FROM_FIELD, Priority::MINOR);
  // This payload is no CardActionData, so it gives no reason for the drop, and the action counts
  // as regular just like one without data.
  CardAction drawData(card, DropData{}, CardActionTypes::DROP_CARD_FROM_FIELD, Priority::MINOR);
  CardAction regular(card, CardActionData{DropCardReason::Regular, TypesOfCardPlaces::OPEN_DECK},
                     CardActionTypes::DROP_CARD_FROM_FIELD, Priority::MINOR);
  // Only a CardActionData with another reason than Regular makes the answer false.
  CardAction tornado(card, CardActionData{DropCardReason::Tornado, TypesOfCardPlaces::CLOUD},
                     CardActionTypes::DROP_CARD_FROM_FIELD, Priority::MINOR);
  CardAction firework(card, CardActionData{DropCardReason::Firework, TypesOfCardPlaces::CLOUD},
                      CardActionTypes::DROP_CARD_FROM_FIELD, Priority::MINOR);
  EXPECT_TRUE(CardAction::IsRegularCardDrop(plain));
  EXPECT_TRUE(CardAction::IsRegularCardDrop(drawData));
  EXPECT_TRUE(CardAction::IsRegularCardDrop(regular));
  EXPECT_FALSE(CardAction::IsRegularCardDrop(tornado));
  EXPECT_FALSE(CardAction::IsRegularCardDrop(firework));
}

TEST(CardAction, SubActionsByType) {
  auto drop = std::make_shared<CardAction>(CardActionCard(1), CardActionTypes::DROP_BONUS_CARD_FROM_FIELD, Priority::MINOR);
  auto open = std::make_shared<CardAction>(std::make_shared<CardList>(), CardActionTypes::OPEN_CARDS, Priority::MINOR);
  auto add = std::make_shared<CardAction>(CardActionTypes::ADD_CARDS_TO_DECK, Priority::MINOR);
  auto open2 = std::make_shared<CardAction>(CardActionTypes::OPEN_CARDS, Priority::MINOR);
  drop->AddSubAction(open);
  drop->AddSubAction(add);
  drop->AddSubAction(open2);
  // A null sub-action is ignored, so four calls leave three entries.
  drop->AddSubAction(nullptr);
  EXPECT_EQ(drop->GetActions().size(), 3u);
  // Two sub-actions have this type. The single lookup gives the one added first, and the list
  // keeps the order of adding.
  EXPECT_EQ(drop->GetSubActionByType("OPEN_CARDS"), open);
  ASSERT_EQ(drop->GetSubActionsByType("OPEN_CARDS").size(), 2u);
  EXPECT_EQ(drop->GetSubActionsByType("OPEN_CARDS")[1], open2);
  EXPECT_FALSE(drop->GetSubActionByType("SHAKE_CARD_ON_FIELD"));
  EXPECT_TRUE(drop->GetSubActionsByType("SHAKE_CARD_ON_FIELD").empty());
  // A mechanic's mark travels on the action.
  drop->featureActionInfo = std::make_shared<FeatureActionInfo>();
  drop->featureActionInfo->MechanicsType = Mechanics::LOCK;
  // Setting the mechanic leaves the item id at its default of -1.
  EXPECT_EQ(drop->featureActionInfo->MechanicsItemId, -1);
}

TEST(CardState, HoldsTheLookToReturnTo) {
  // The two angles come first, Y before Z. Both are plain numbers, so swapping them would compile
  // without a word.
  CardState s(180, 15, Platform::Vector3(1, 2, 3), 0.9f, false);
  EXPECT_FLOAT_EQ(s.rotationOfY, 180);
  EXPECT_FLOAT_EQ(s.rotationOfZ, 15);
  EXPECT_FLOAT_EQ(s.scale, 0.9f);
  EXPECT_FALSE(s.isOpen);
  EXPECT_EQ(s.position, Platform::Vector3(1, 2, 3));
}

}  // namespace
}  // namespace Tillbrook::Game
