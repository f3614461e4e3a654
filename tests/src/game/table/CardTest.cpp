/*
 * Builds cards with the headless factory from a CardModel record, drives them through their public
 * methods, and reads the result back from the card or from that record. Locks, features and values
 * live in the record, so most card tests keep hold of it through card->Model(). Container tests
 * pass a parent at creation, which makes the new card a child of that parent. The last test puts
 * the pieces together in a Layers object and follows it from adding layers to Destroy, which ends
 * the cards in its containers.
 */
#include <gtest/gtest.h>

#include "game/table/CardStorage.h"
#include "game/table/Cards.h"
#include "game/table/CardsFactory.h"
#include "game/table/Layers.h"

namespace Tillbrook::Game {
namespace {

using T = CARD_TYPE;

// Makes a card of the given type from a fresh record. The record is flagged open on purpose, so a
// test can see that a new card starts closed all the same. The factory is a local and is gone on
// return, so the card must not need it later. The result is empty for a type the factory does not
// know. Every record gets the same constructor argument, so tests tell cards apart by pointer.
CardPtr NewCard(T type, std::shared_ptr<CardContainer> parent = nullptr) {
  auto m = std::make_shared<CardModel>(5);
  m->cardType = type;
  m->open = true;
  HeadlessCardsFactory factory;
  return factory.CreateCard(m, parent);
}

// Checks each type by two routes, the card the factory makes and the name looked up without a
// card, so the two cannot drift apart. The loop sees only the rows of the table: a new type needs
// its own row to be covered.
TEST(CardsFactory, EveryTypeHasItsClassAndStartsFaceDown) {
  const std::pair<T, const char*> table[] = {{T::REGULAR_CARD, "RegularCard"}, {T::BONUS_CARD, "BonusCard"},
                                             {T::WILD_CARD, "WildCard"},       {T::MULTIRANK_CARD, "MultirankCard"},
                                             {T::MAGNET_CARD, "MagnetCard"},   {T::BEE_CARD, "BeeCard"},
                                             {T::PHANTOM_CARD, "PhantomCard"}, {T::ONLY_SUIT_CARD, "OnlySuitCard"},
                                             {T::BOMB_CARD, "BombCard"},       {T::KEYLOCK_CARD, "KeylockCard"},
                                             {T::NET_CARD, "NetCard"},         {T::BOOSTER_TORNADO, "TornadoCard"},
                                             {T::BOOSTER_DICE, "DiceCard"},    {T::REWARD_CARD, "RewardCard"}};
  for (const auto& [type, name] : table) {
    SCOPED_TRACE(name);
    const auto card = NewCard(type);
    // Ends the test here when no card was made, since the next lines dereference it.
    ASSERT_TRUE(card);
    EXPECT_EQ(card->ClassName(), name);
    EXPECT_EQ(CardTypeClasses::ClassName(type), name);
    EXPECT_FALSE(card->IsOpen());  // face down, although the record is flagged open
    EXPECT_TRUE(card->Model()->open);
  }
  // The number 14 belongs to no type: the factory answers with an empty pointer and the name
  // lookup with an empty string.
  EXPECT_FALSE(NewCard(static_cast<T>(14)));
  EXPECT_TRUE(CardTypeClasses::ClassName(static_cast<T>(14)).empty());
}

TEST(Card, RegularCardTurnsItsFlipPart) {
  const auto card = NewCard(T::REGULAR_CARD);
  EXPECT_FLOAT_EQ(card->FlipRotationY(), BaseCard::ROTATION_OF_CLOSED_STATE);
  card->Open();
  EXPECT_TRUE(card->IsOpen());
  EXPECT_FLOAT_EQ(card->FlipRotationY(), BaseCard::ROTATION_OF_OPENED_STATE);
  card->Close();
  EXPECT_FALSE(card->IsOpen());
  // Uses the plain number where the lines above use constants, so a changed
  // ROTATION_OF_CLOSED_STATE fails here and does not pass by comparing the constant with itself.
  EXPECT_FLOAT_EQ(card->FlipRotationY(), 180.0f);
}

TEST(Card, RemoveLock) {
  const auto card = NewCard(T::REGULAR_CARD);
  auto& m = *card->Model();
  // The card is covered by 1 and 2, and removals are noted in removedLocks. Once 1 is removed, 2
  // still holds the card; only when both are noted does Unlocked() turn true.
  m.lockedBy = {1, 2};
  card->RemoveLock(9, Mechanics::NONE);  // not covering it
  EXPECT_TRUE(m.removedLocks.empty());
  card->RemoveLock(1, Mechanics::NONE);
  card->RemoveLock(1, Mechanics::NONE);  // recorded once
  EXPECT_EQ(m.removedLocks, (std::vector<int32_t>{1}));
  EXPECT_FALSE(card->Unlocked());
  card->RemoveLock(2, Mechanics::NONE);
  EXPECT_TRUE(card->Unlocked());
}

// The lock number is -1 throughout, which covers nothing, so whatever changes here is due to the
// mechanic alone. LOCK matches LockedByFeature and leaves the list of two with CURTAINS only.
// CURTAINS is in that list as well but does not match the locking item, so its call changes
// nothing. BASKET matches ClosedByFeature and clears the closed flag.
TEST(Card, RemoveLockByMechanicChangesOnlyTheFlags) {
  const auto card = NewCard(T::REGULAR_CARD);
  auto& m = *card->Model();
  m.lockedBy = {1};
  m.features.LockedByFeature.MechanicsType = Mechanics::LOCK;
  m.features.lockedByFeatures = {Mechanics::LOCK, Mechanics::CURTAINS};
  m.features.ClosedByFeature.MechanicsType = Mechanics::BASKET;
  m.features.closedByFeatureState = true;

  card->RemoveLock(-1, Mechanics::CURTAINS);  // not the locking item's kind
  EXPECT_EQ(m.features.lockedByFeatures.size(), 2u);
  card->RemoveLock(-1, Mechanics::LOCK);
  EXPECT_EQ(m.features.lockedByFeatures, (std::vector<Mechanics>{Mechanics::CURTAINS}));
  EXPECT_TRUE(m.features.closedByFeatureState);
  EXPECT_TRUE(m.removedLocks.empty());
  card->RemoveLock(-1, Mechanics::BASKET);
  EXPECT_FALSE(m.features.closedByFeatureState);
}

TEST(Card, RemoveLockLeavesACardWithoutALockingItemClosed) {
  const auto card = NewCard(T::REGULAR_CARD);
  auto& m = *card->Model();
  m.features.ClosedByFeature.MechanicsType = Mechanics::BASKET;
  m.features.closedByFeatureState = true;
  // The same call clears the flag in the test above; the difference is that no LockedByFeature was
  // set here.
  card->RemoveLock(-1, Mechanics::BASKET);
  EXPECT_TRUE(m.features.closedByFeatureState) << "no locking item: the closed flag is the closing item's to clear";
}

TEST(Card, ExtraLocksAndUndo) {
  const auto card = NewCard(T::REGULAR_CARD);
  auto& m = *card->Model();
  m.lockedBy = {3};
  m.extraLockedBy = {3, 4};
  // Neither -1 nor 7 is in extraLockedBy, so neither is recorded.
  card->RemoveExtraLock(-1);
  card->RemoveExtraLock(7);
  EXPECT_TRUE(m.removedExtraLocks.empty());
  card->RemoveExtraLock(3);
  card->RemoveExtraLock(3);
  card->RemoveLock(3, Mechanics::NONE);
  EXPECT_EQ(m.removedExtraLocks, (std::vector<int32_t>{3}));
  // Number 3 was removed both as a lock and as an extra lock. One undo takes it out of both lists,
  // so undoing needs no second call for the extra lock.
  card->UndoRemoveLock(3);
  EXPECT_TRUE(m.removedLocks.empty());
  EXPECT_TRUE(m.removedExtraLocks.empty());
  card->UndoRemoveLock(3);  // nothing left to undo
  EXPECT_TRUE(m.removedLocks.empty());
}

TEST(Card, SetCardValueKeepsTheVeryObject) {
  const auto card = NewCard(T::REGULAR_CARD);
  auto value = std::make_shared<CardValueModel>(CARD_SUIT::HEARTS, CARD_RANK::NINE);
  card->SetCardValue(value);
  // Compares pointers, so a copy with the same suit and rank would fail. The identity matters
  // because the shoe, CardValueManager, finds the values it removes by pointer.
  EXPECT_EQ(card->Model()->cardValue, value);
  EXPECT_TRUE(card->Model()->HasValue());
}

TEST(Card, OnlySuitCardNeverKeepsARank) {
  const auto card = NewCard(T::ONLY_SUIT_CARD);
  EXPECT_TRUE(card->Model()->cardValue->IsOnlySuitRule());
  auto value = std::make_shared<CardValueModel>(CARD_SUIT::CLUBS, CARD_RANK::QUEEN);
  // The card strips the rank from the caller's own object, not from a copy: the QUEEN passed in
  // reads NONE afterwards. Code that still needs the rank must read it before this call. With the
  // only-suit rule in place the suit alone makes the value complete.
  card->SetCardValue(value);
  EXPECT_EQ(card->Model()->cardValue, value);
  EXPECT_EQ(value->rank, CARD_RANK::NONE);
  EXPECT_TRUE(value->IsOnlySuitRule());
  EXPECT_TRUE(card->Model()->HasValue());
  EXPECT_FALSE(value->NeededToAddRank());
}

TEST(Card, KeylockCardIgnoresValuesAndTakesFeatureTaps) {
  const auto card = NewCard(T::KEYLOCK_CARD);
  EXPECT_TRUE(card->Model()->features.UsedByFeature.hasNotNeighborActionOverride);
  card->SetCardValue(std::make_shared<CardValueModel>(CARD_SUIT::CLUBS, CARD_RANK::QUEEN));
  // The record has a value object from the start, so its suit and rank can be read even though the
  // card ignored the value it was given.
  EXPECT_EQ(card->Model()->cardValue->suit, CARD_SUIT::NONE);
  EXPECT_EQ(card->Model()->cardValue->rank, CARD_RANK::NONE);
}

TEST(Card, NetCardIsNettedWhenItGetsAValue) {
  const auto card = NewCard(T::NET_CARD);
  EXPECT_FALSE(card->Model()->features.TouchDisable());
  card->SetCardValue(std::make_shared<CardValueModel>(CARD_SUIT::CLUBS, CARD_RANK::TWO));
  // A reference into the record, not a copy, so the last check sees the state after the second
  // value.
  const auto& f = card->Model()->features;
  EXPECT_EQ(f.lockedByFeatures, (std::vector<Mechanics>{Mechanics::NET_CARD}));
  EXPECT_EQ(f.LockedByFeature.MechanicsType, Mechanics::NET_CARD);
  EXPECT_TRUE(f.TouchDisable());
  // A second value must not net the card again: a repeated entry in lockedByFeatures would need a
  // repeated removal.
  card->SetCardValue(std::make_shared<CardValueModel>(CARD_SUIT::CLUBS, CARD_RANK::THREE));
  EXPECT_EQ(f.lockedByFeatures.size(), 1u);
}

TEST(Card, TouchOrderPlaceAndVisibility) {
  auto parent = std::make_shared<CardsLayer>();
  parent->origin = Platform::Vector3(10, 20, 0);
  parent->scale = 0.5f;
  const auto card = NewCard(T::REGULAR_CARD, parent);
  card->Model()->x = 2;
  card->Model()->y = -4;
  card->Model()->rotation = 30;
  // Without an argument the place and rotation come from the record; with one, the given position
  // is used as it is, its z included.
  card->PutInPlace();
  EXPECT_EQ(card->LocalPosition(), Platform::Vector3(2, -4, 0));
  EXPECT_FLOAT_EQ(card->RotationZ(), 30.0f);
  // World place is the parent's origin plus the local place times the parent's scale: 10 + 0.5 * 2
  // = 11 and 20 + 0.5 * -4 = 18.
  EXPECT_EQ(card->WorldPosition(), Platform::Vector3(11, 18, 0));
  card->PutInPlace(Platform::Vector3(1, 1, 1));
  EXPECT_EQ(card->LocalPosition(), Platform::Vector3(1, 1, 1));

  EXPECT_TRUE(card->IsTouchEnabled());
  card->TouchDisable();
  EXPECT_FALSE(card->IsTouchEnabled());
  // Touch is already off at this point, so a TouchEnable that overlooked the missing collider
  // would show up as true below.
  card->SetHasTouchCollider(false);
  card->TouchEnable();  // no collider: nothing to switch
  EXPECT_FALSE(card->IsTouchEnabled());

  card->SetOrderIndex(7);
  EXPECT_EQ(card->GetOrderIndex(), 7);
  card->Hide();
  EXPECT_FALSE(card->IsActive());
  card->Show();
  EXPECT_TRUE(card->IsActive());
  EXPECT_EQ(card->GetSiblingIndex(), 0);
}

TEST(Card, TouchAndDestroyEvents) {
  const auto card = NewCard(T::BEE_CARD);
  int touches = 0, destroyed = 0;
  card->OnTouch();  // nobody listens: nothing happens
  card->OnTouchEvent.Add([&] { ++touches; });
  card->Destroyed.Add([&] { ++destroyed; });
  card->OnTouch();
  EXPECT_EQ(touches, 1);
  // Listeners are called before they are dropped, which is why the count reaches 1 while both
  // events end up empty. The record is released too, so Model() is null from here on and callers
  // must check it.
  card->Destroy();
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(card->IsAlive());
  EXPECT_FALSE(card->Model());
  EXPECT_TRUE(card->OnTouchEvent.Empty());
  EXPECT_TRUE(card->Destroyed.Empty());
  EXPECT_FALSE(card->Unlocked());  // no record: safely false
}

TEST(Card, DummyIsNeverThere) {
  DummyBaseCard dummy;
  EXPECT_FALSE(dummy.IsPresent());
  EXPECT_FALSE(dummy.Unlocked());
  EXPECT_FALSE(dummy.IsOpen());
  // The dummy carries a record of its own, so code that reads Model() needs no special case for
  // it.
  ASSERT_TRUE(dummy.Model());
  EXPECT_EQ(dummy.Model()->id, 0);
  EXPECT_FALSE(dummy.Model()->HasValue());
}

TEST(CardContainer, KeepsSiblingOrderAndMovesCardsBetweenContainers) {
  auto a = std::make_shared<CardsLayer>(), b = std::make_shared<CardsLayer>();
  const auto c1 = NewCard(T::REGULAR_CARD, a), c2 = NewCard(T::REGULAR_CARD, a), c3 = NewCard(T::REGULAR_CARD, a);
  EXPECT_EQ(c3->GetSiblingIndex(), 2);
  // The cards stand in the order they were created, c1, c2, c3; moving the last to index 0 gives
  // c3, c1, c2.
  a->SetSiblingIndex(*c3, 0);
  EXPECT_EQ(a->Children().front(), c3);
  // Attaching to b also takes the card out of a, so a card is never a child of both. That is why
  // c1 outlives the destruction of a, while c2 goes with it.
  b->Attach(c1);
  EXPECT_EQ(c1->Parent(), b);
  EXPECT_EQ(a->Children().size(), 2u);
  a->Destroy();
  EXPECT_FALSE(c2->IsAlive());
  EXPECT_TRUE(a->Children().empty());
  EXPECT_TRUE(c1->IsAlive());
}

TEST(CardsLayer, ShadowsDrawJustBelowTheLayersCards) {
  CardsLayer layer;
  auto model = std::make_shared<CardsLayerModel>();
  model->id = 3;
  layer.SetModel(model);
  // SetModel works out the shadow order from the id: with id 3 the cards draw at 2 * 3 = 6 and
  // their shadows at 5.
  EXPECT_EQ(layer.shadowSortingOrder, 5);
  EXPECT_EQ(model->CardsSortingOrder(), 6);
  model->AddCard(4);
  model->AddCard(7);
  model->AddCard(4);
  model->RemoveCard(4);
  model->RemoveCard(99);
  // Ids may repeat, and a removal drops the first match only: 4, 7, 4 becomes 7, 4. The unknown id
  // 99 is ignored.
  EXPECT_EQ(model->cardIds, (std::vector<int32_t>{7, 4}));
  const auto copy = model->Clone();
  copy->AddCard(1);
  EXPECT_EQ(model->cardIds.size(), 2u);
  EXPECT_EQ(copy->id, 3);
}

TEST(Layers, KeepTheFieldsLayersByIdAndLeaveNoCardBehindAtTheRoundsEnd) {
  Layers layers;
  auto layerOf = [](int32_t id) {
    auto layer = std::make_shared<CardsLayer>();
    auto model = std::make_shared<CardsLayerModel>();
    model->id = id;
    layer->SetModel(model);
    return layer;
  };
  const auto first = layerOf(1), second = layerOf(2), again = layerOf(1);
  layers.AddCardLayer(1, first);
  layers.AddCardLayer(2, second);
  // Takes over id 1 from the first layer. The lookup then holds two layers while the list of
  // records holds three, so the two sizes must not be taken for each other.
  layers.AddCardLayer(1, again);
  EXPECT_EQ(layers.GetCardsLayer(1), again) << "a layer under a taken id replaces the one there";
  EXPECT_EQ(layers.GetCardsLayer(3), nullptr);
  EXPECT_EQ(layers.CardLayersCount(), 2);
  EXPECT_EQ(layers.CardsLayerModels().size(), 3u) << "every record, in the order added";

  // A card in every container the round's cards can be in.
  const auto onField = NewCard(T::REGULAR_CARD, again), inDeck = NewCard(T::REGULAR_CARD, layers.deck),
             open = NewCard(T::REGULAR_CARD, layers.openDeck), outOfPlay = NewCard(T::REGULAR_CARD, layers.cloud),
             flying = NewCard(T::REGULAR_CARD, layers.overlay), phantom = NewCard(T::PHANTOM_CARD, layers.phantomOverlay);
  // Takes the deck's place, the open deck's place and the field's scale. The z of 1 in both
  // anchors is dropped, as the checks below show.
  layers.Init(Platform::Vector3(2, -3, 1), Platform::Vector3(-2, -3, 1), 0.75f);
  EXPECT_EQ(layers.deck->origin, Platform::Vector3(2, -3, 0)) << "on the anchor's x and y, its own z";
  EXPECT_EQ(layers.openDeck->origin, Platform::Vector3(-2, -3, 0));
  EXPECT_FLOAT_EQ(layers.deck->scale, 0.75f);
  EXPECT_EQ(layers.overlay->origin, Platform::Vector3()) << "what flies keeps its world place";
  EXPECT_FLOAT_EQ(layers.overlay->scale, 1.0f);

  // The test's own pointers keep the card objects in memory, so IsAlive() can still be asked. The
  // containers stay too, only emptied.
  layers.Destroy();
  for (const auto& card : {onField, inDeck, open, outOfPlay, flying, phantom}) EXPECT_FALSE(card->IsAlive());
  EXPECT_EQ(layers.CardLayersCount(), 0);
  EXPECT_TRUE(layers.CardsLayerModels().empty());
  for (const std::shared_ptr<CardContainer>& container : std::initializer_list<std::shared_ptr<CardContainer>>{
           layers.deck, layers.openDeck, layers.cloud, layers.overlay, layers.phantomOverlay, layers.field})
    EXPECT_TRUE(container->Children().empty());
}

}  // namespace
}  // namespace Tillbrook::Game
