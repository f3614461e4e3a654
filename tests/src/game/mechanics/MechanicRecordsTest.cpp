/*
 * Checks the small records and models behind the mechanics directly, with no round or engine
 * running. Feature marks, name tables, editor text and value ranges are tested as plain values,
 * while the models are also driven through their events and card links. Models of different kinds
 * draw item numbers from one static counter in MechanicUtils, so a test that expects exact numbers
 * has to reset it first.
 */
#include <gtest/gtest.h>

#include "core/BaseAction.h"
#include "game/mechanics/BeeMechanic.h"
#include "game/mechanics/FeatureActionInfo.h"
#include "game/mechanics/Features.h"
#include "game/mechanics/MechanicAction.h"
#include "game/mechanics/MechanicModels.h"
#include "game/mechanics/MechanicUtils.h"

namespace Tillbrook::Game {
namespace {

TEST(Features, LockUnlockAndTouch) {
  Features f;
  EXPECT_FALSE(f.TouchDisable());
  f.Lock(Mechanics::LOCK);
  // Locks form a set and are not counted: the second Lock by the same mechanic adds nothing, and
  // the single Unlock below frees the card.
  f.Lock(Mechanics::LOCK);
  EXPECT_EQ(f.lockedByFeatures.size(), 1u);
  EXPECT_TRUE(f.TouchDisable());
  f.Unlock(Mechanics::BEE);  // not there: nothing
  EXPECT_EQ(f.lockedByFeatures.size(), 1u);
  f.Unlock(Mechanics::LOCK);
  EXPECT_FALSE(f.TouchDisable());
  // The flag blocks touches by itself, even with the list of locks empty.
  f.closedByFeatureState = true;
  EXPECT_TRUE(f.TouchDisable());
}

TEST(Features, CloneSharesNothing) {
  Features f;
  f.lockedByFeatures = {Mechanics::NET_CARD};
  f.UsedByFeature.Id = 4;
  Features c = f.Clone();
  // The copy is changed and the source is read afterwards: a shared list would show two locks in
  // f, and a shared record the Id 9.
  c.lockedByFeatures.push_back(Mechanics::LOCK);
  c.UsedByFeature.Id = 9;
  EXPECT_EQ(f.lockedByFeatures.size(), 1u);
  EXPECT_EQ(f.UsedByFeature.Id, 4);
  EXPECT_EQ(c.LockedByFeature, FeatureInfo{});
}

TEST(MechanicUtils, Names) {
  // The name cannot be turned back into a kind, since several kinds answer "none",
  // VERTICAL_MOVING_PATTERN among them. Nor is it always the enum's spelling in lower case: DOOR
  // gives "doorAndKey".
  const std::pair<Mechanics, const char*> names[] = {{Mechanics::NONE, "none"},
                                                     {Mechanics::LOCK, "lock"},
                                                     {Mechanics::BASKET, "basket"},
                                                     {Mechanics::DOOR, "doorAndKey"},
                                                     {Mechanics::MULTIRANK_CARD, "multirank_card"},
                                                     {Mechanics::MAGNET_CARD, "magnet_card"},
                                                     {Mechanics::BEE, "bee"},
                                                     {Mechanics::BONUS_CARD, "none"},
                                                     {Mechanics::BOMB_CARD, "bomb_card"},
                                                     {Mechanics::KEYLOCK_CARD, "keylock_card"},
                                                     {Mechanics::ONLYSUIT_CARD, "onlysuit_card"},
                                                     {Mechanics::NET_CARD, "net_card"},
                                                     {Mechanics::FIREWORKS, "none"},
                                                     {Mechanics::GEMHUNT_TIMER, "gemhunt_timer"},
                                                     {Mechanics::WILD_CARD, "wild_card"},
                                                     {Mechanics::CURTAINS, "curtains"},
                                                     {Mechanics::MOVING_PATTERN, "moving_pattern"},
                                                     {Mechanics::CURTAINS_RANDOM, "curtains_random"},
                                                     {Mechanics::REWARD_CARD, "reward_card"},
                                                     {Mechanics::VERTICAL_MOVING_PATTERN, "none"}};
  for (const auto& [kind, name] : names) EXPECT_EQ(MechanicUtils::GetNameOfMechanic(kind), name);
  // GetValueName gives the enum's own spelling, unlike the lower-case name checked above.
  EXPECT_EQ(MechanicUtils::GetValueName(Mechanics::LOCK), "LOCK");
}

TEST(MechanicUtils, KindByCardType) {
  using T = CARD_TYPE;
  // BEE_CARD gives NONE although a BEE mechanic exists, so a bee cannot be recognised through its
  // card type here. Boosters and phantom cards have no mechanic either.
  const std::pair<T, Mechanics> table[] = {
      {T::REGULAR_CARD, Mechanics::NONE},       {T::BONUS_CARD, Mechanics::BONUS_CARD},
      {T::WILD_CARD, Mechanics::WILD_CARD},     {T::MULTIRANK_CARD, Mechanics::MULTIRANK_CARD},
      {T::MAGNET_CARD, Mechanics::MAGNET_CARD}, {T::BEE_CARD, Mechanics::NONE},
      {T::PHANTOM_CARD, Mechanics::NONE},       {T::ONLY_SUIT_CARD, Mechanics::ONLYSUIT_CARD},
      {T::BOMB_CARD, Mechanics::BOMB_CARD},     {T::KEYLOCK_CARD, Mechanics::KEYLOCK_CARD},
      {T::NET_CARD, Mechanics::NET_CARD},       {T::BOOSTER_TORNADO, Mechanics::NONE},
      {T::BOOSTER_DICE, Mechanics::NONE},       {T::REWARD_CARD, Mechanics::REWARD_CARD}};
  for (const auto& [type, kind] : table) EXPECT_EQ(MechanicUtils::GetMechanicByCardType(type), kind) << static_cast<int>(type);
}

TEST(BaseMechanicsModel, ItemNumbersRunAcrossModels) {
  MechanicUtils::ResetCounters();
  LockMechanicsModel lock;
  DoorMechanicsModel door;
  // 0 means that the card is not linked. Numbers start at 1, so no linked card can be mistaken for
  // one without a link.
  EXPECT_EQ(lock.GetMechanicItemId(5), 0);
  lock.LinkMechanicItem(5);
  // The counter goes on across models: card 5 of the lock gets 1, card 1 of the door gets 2 and
  // card 6 of the lock gets 3.
  door.LinkMechanicItem(1);
  lock.LinkMechanicItem(6);
  EXPECT_EQ(lock.GetMechanicItemId(5), 1);
  EXPECT_EQ(door.GetMechanicItemId(1), 2);
  EXPECT_EQ(lock.GetMechanicItemId(6), 3);
  lock.LinkMechanicItem(5);  // linked again: the newer number
  EXPECT_EQ(lock.GetMechanicItemId(5), 4);
  // The counter is static and outlives the test, so it is put back to zero for whatever runs next
  // in this process.
  MechanicUtils::ResetCounters();
  EXPECT_EQ(MechanicUtils::mechanicIdCounter, 0);
}

TEST(BaseMechanicsModel, StateChangesTriggersAndMarks) {
  BasketMechanicsModel basket;
  basket.ChangeState(true, 3);  // nobody listens: nothing happens
  std::vector<std::tuple<bool, Mechanics, int32_t>> seen;
  // The listener gets the new state, the model's own kind and the id passed in, so one handler can
  // serve several models.
  basket.OnStateChange.Add([&](bool s, Mechanics m, int32_t id) { seen.emplace_back(s, m, id); });
  basket.ChangeState(false, 7);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], std::make_tuple(false, Mechanics::BASKET, 7));
  int removed = 0;
  basket.OnRemove.Add([&] { ++removed; });
  basket.Remove();
  EXPECT_EQ(removed, 1);
  // Destroy drops the listeners of both events. The handlers here hold references to locals of
  // this test, so they must not be called once those are gone.
  basket.Destroy();
  basket.Destroy();  // twice is harmless
  EXPECT_TRUE(basket.OnStateChange.Empty());
  EXPECT_TRUE(basket.OnRemove.Empty());

  EXPECT_TRUE(basket.CheckActionType("DROP_CARD_FROM_FIELD"));
  EXPECT_FALSE(basket.CheckActionType("OPEN_CARDS"));
  MechanicAction action(7, MechanicActionTypes::BEE_HIDDEN, Priority::MINOR);
  // An action without feature info matches no mechanic: the null pointer gives false and is not
  // read. Once the info is set, the kind alone decides.
  EXPECT_FALSE(basket.ActionHasSameFeatureInfo(action));
  action.featureActionInfo = std::make_shared<FeatureActionInfo>();
  action.featureActionInfo->MechanicsType = Mechanics::BASKET;
  EXPECT_TRUE(basket.ActionHasSameFeatureInfo(action));
  // DataAs is tested before it is dereferenced; the ASSERT ends the test if the action does not
  // hold an int.
  ASSERT_TRUE(action.DataAs<int>());
  EXPECT_EQ(*action.DataAs<int>(), 7);
}

TEST(MechanicModels, KindsTriggersAndValidity) {
  EXPECT_EQ(CurtainsRandomMechanicsModel().MechanicsType(), Mechanics::CURTAINS_RANDOM);
  EXPECT_STREQ(CurtainsRandomMechanicsModel().ObjectTemplateName(), "CurtainsRandom");
  EXPECT_EQ(VerticalMovingPatternMechanicsModel().MechanicsType(), Mechanics::VERTICAL_MOVING_PATTERN);
  EXPECT_EQ(BombCardMechanicModel().ActionTypesTriggers(),
            (std::vector<std::string>{"DROP_CARD_FROM_FIELD", "MOVE_CARD_FROM_DECK_TO_OPEN_DECK", "PREPARING_IS_COMPLETED"}));
  EXPECT_FALSE(LockMechanicsModel().IsActive());

  BasketMechanicsModel basket;
  EXPECT_FALSE(basket.IsValid());
  basket.baskets.push_back(std::make_shared<BasketModel>());
  // A basket alone is not enough: the model is valid only once it has card ids too. Curtains need
  // just one model, and a net is valid as created.
  EXPECT_FALSE(basket.IsValid());
  basket.CardsIds = {4};
  EXPECT_TRUE(basket.IsValid());
  CurtainsMechanicsModel curtains;
  EXPECT_FALSE(curtains.IsValid());
  curtains.Models.push_back(std::make_shared<CurtainModel>());
  EXPECT_TRUE(curtains.IsValid());
  EXPECT_TRUE(NetCardMechanicsModel().IsValid());
}

TEST(DoorPatternModel, ReadsTheEditorText) {
  // Commas, semicolons and spaces all separate ids, alone or together. A separator at the end adds
  // no id, and in "x,3" the unreadable start leaves the list empty, so the 3 after it is not read.
  const std::pair<const char*, std::vector<int32_t>> cases[] = {
      {"3,7;12", {3, 7, 12}},   {"3, 7", {3, 7}}, {"", {}},    {"5", {5}},
      {"3, 7; 12", {3, 7, 12}}, {"8 9", {8, 9}},  {"x,3", {}}, {"4,", {4}}};
  for (const auto& [text, ids] : cases) {
    DoorPatternModel door;
    // The list starts with an id that no case expects: SaveCardsIds has to replace the old ids,
    // not add to them, even when the text is empty.
    door.KeyCardsIds = {99};
    door.cardsIdsRawString = text;
    door.SaveCardsIds();
    EXPECT_EQ(door.KeyCardsIds, ids) << text;
  }
  DoorPatternModel d;
  d.targetCountOfKey = 3;
  d.keysAmount_ = 1;
  // Keys still to collect: a target of 3 less the 1 already held leaves 2.
  EXPECT_EQ(d.Remains(), 2);
}

TEST(ValueRange, Progress) {
  // Progress is the distance from the start over the length: for 4 it is (4 - 3) / (6 - 3), a
  // third. A value below the start, such as 2, gives 0 and not a negative number.
  ValueRange r{3, 6};
  EXPECT_FLOAT_EQ(r.GetProgressInRange(2), 0.0f);
  EXPECT_FLOAT_EQ(r.GetProgressInRange(3), 0.0f);
  EXPECT_FLOAT_EQ(r.GetProgressInRange(4), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(r.GetProgressInRange(6), 1.0f);
  EXPECT_FLOAT_EQ(ValueRange{}.GetProgressInRange(0), 0.0f);  // an empty range never divides
}

}  // namespace
}  // namespace Tillbrook::Game
