// Baskets: items go to the nearest basket still waiting, a full basket frees and opens its card in
// the same drop, undo takes the item back and closes the basket again; the basket's view and the
// item's flight; the starter levels won by a bot that knows the values.
#include <gtest/gtest.h>

#include "game/cards/CardActionTypes.h"
#include "game/mechanics/FeatureActionInfo.h"
#include "game/table/CardModel.h"
#include "platform/engine/Engine.h"
#include "round/mechanics/BasketMechanicRules.h"
#include "round/mechanics/BasketMechanicsView.h"
#include "src/round/mechanics/MechanicRoundSupport.h"

namespace Tillbrook::Game {
namespace {

using namespace MechanicRoundTesting;

// Nearest closed basket, the earlier of equal distances, none when all are open.
TEST(Baskets, AnItemGoesToTheNearestBasketStillClosed) {
  BasketMechanicRules rules;
  auto basket = [&](int32_t id, float x, float y, bool open) {
    auto b = std::make_shared<BasketModel>();
    b->cardId = id;
    b->size = 2;
    b->x = x;
    b->y = y;
    b->unlocked_ = open;
    rules.baskets.push_back(b);
  };
  basket(1, -4, 0, false);
  basket(2, 4, 0, false);
  basket(3, 0, 0, true);   // nearest to the middle, but open
  basket(4, 4, 0, false);  // as near as basket 2, later in the list
  struct Case {
    float x, y;
    int32_t expected;
  };
  const Case cases[] = {{-3, 0, 1}, {3, 1, 2}, {0.5f, 0, 2}, {-0.5f, 0, 1}, {0, 0, 1}};
  for (const auto& c : cases) {
    CardModel card;
    card.x = c.x;
    card.y = c.y;
    auto found = rules.GetClosestBasketForCard(card);
    ASSERT_TRUE(found) << c.x;
    EXPECT_EQ(found->cardId, c.expected) << c.x << "," << c.y;
  }
  for (const auto& b : rules.baskets) b->unlocked_ = true;
  CardModel card;
  EXPECT_FALSE(rules.GetClosestBasketForCard(card)) << "every basket open: the item goes nowhere";
}

TEST(Baskets, ABasketCountsItsItemsOpensAtItsSizeAndCloseAgainOnUndo) {
  BasketModel basket;
  basket.cardId = 9;
  basket.size = 3;
  std::vector<std::pair<int32_t, bool>> changes;
  int32_t unlocks = 0;
  const auto onState = [&](BasketModel& b, bool open) { changes.emplace_back(b.cardId, open); };
  const auto onUnlock = [&](BasketModel&) { ++unlocks; };
  BasketMechanicRules::AddItemToBasket(basket, 1, onUnlock, onState);
  BasketMechanicRules::AddItemToBasket(basket, 2, onUnlock, onState);
  EXPECT_FALSE(basket.Unlocked());
  EXPECT_EQ(basket.Remains(), 1);
  BasketMechanicRules::AddItemToBasket(basket, 3, onUnlock, onState);
  EXPECT_TRUE(basket.Unlocked());
  EXPECT_EQ(basket.UnlockedByCardId, 3);
  EXPECT_EQ(unlocks, 1);
  BasketMechanicRules::AddItemToBasket(basket, 4, onUnlock, onState);
  EXPECT_EQ(basket.Amount(), 3) << "an open basket takes nothing";
  EXPECT_FALSE(BasketMechanicRules::CheckUndo(basket, 4, onState)) << "it never caught card 4";
  EXPECT_TRUE(BasketMechanicRules::CheckUndo(basket, 3, onState));
  EXPECT_FALSE(basket.Unlocked());
  EXPECT_EQ(basket.Amount(), 2);
  const std::vector<std::pair<int32_t, bool>> expected{{9, true}, {9, false}};
  EXPECT_EQ(changes, expected);
}

// The baskets are put on the table's scale once, however often the round or a view is set up.
TEST(Baskets, ThePlacesAreScaledOnce) {
  Platform::Engine engine;
  auto rules = std::make_shared<BasketMechanicRules>();
  auto b = std::make_shared<BasketModel>();
  b->x = 2;
  b->y = -1;
  rules->baskets.push_back(b);
  rules->ScalePositions(0.5f);
  rules->ScalePositions(0.5f);
  EXPECT_FLOAT_EQ(b->x, 1.0f);
  EXPECT_FLOAT_EQ(b->y, -0.5f);
  // A view made for the model, twice, leaves the places as they are.
  auto root = Platform::SceneObject::Create("Table");
  auto object = BasketMechanicsView::Create(root.get());
  auto* view = object->GetComponent<BasketMechanicsView>();
  view->SetModel(rules);
  view->SetModel(rules);
  EXPECT_FLOAT_EQ(b->x, 1.0f);
  ASSERT_EQ(view->Baskets().size(), 1u);
  view->Destroy();
  Platform::SceneObject::Destroy(root.get());
}

// The starter levels: each passes the level check and is won by the bot; every step is undone
// once and played again, the table after each undo being the table before it.
TEST(Baskets, EachStarterLevelIsWonWithAnUndoOfEveryStep) {
  Platform::Engine engine;
  for (const std::string name : {"basket_1", "basket_2"}) {
    SCOPED_TRACE(name);
    EndRoundTesting::World world(100000);
    const auto started = StartStarterLevel(world, name);
    ASSERT_NE(started, nullptr);
    EndRoundTesting::Round& round = *started;
    auto baskets = ModelOf<BasketMechanicRules>(round, Mechanics::BASKET);
    ASSERT_TRUE(baskets);
    int steps = 0;
    while (!round.driver->Table().Cleared() && steps < 40) {
      const std::string before = Snapshot(*round.driver);
      std::vector<int32_t> amounts;
      for (const auto& b : baskets->baskets) amounts.push_back(b->Amount());
      ASSERT_TRUE(KnowingStep(round)) << "stuck at " << before;
      ++steps;
      if (round.driver->Table().Cleared()) break;
      round.Undo();
      EXPECT_EQ(Snapshot(*round.driver), before) << "step " << steps << " undone";
      for (size_t i = 0; i < amounts.size(); ++i) EXPECT_EQ(baskets->baskets[i]->Amount(), amounts[i]);
      ASSERT_TRUE(KnowingStep(round));
    }
    round.Finish();
    EXPECT_TRUE(round.driver->Table().Cleared()) << round.driver->DescribeTable();
    for (const auto& b : baskets->baskets) EXPECT_TRUE(b->Unlocked()) << b->cardId;
  }
}

// The basket of size 2 in basket_1: the second apple opens it and the held card opens within that
// drop; the drop carries the basket's mark; undo closes the basket and holds the card again.
TEST(Baskets, TheLastItemOpensTheHeldCardInItsDropAndUndoHoldsItAgain) {
  Platform::Engine engine;
  EndRoundTesting::World world(100000);
  EndRoundTesting::Round round(world, ReadMechanicLevel("basket_1"));
  ASSERT_TRUE(round.started);
  auto baskets = ModelOf<BasketMechanicRules>(round, Mechanics::BASKET);
  const auto& basket = baskets->baskets.front();
  const auto held = round.storage().GetCardByCardID(9);
  const auto free = [&] { return held->Unlocked() && held->IsOpen(); };
  EXPECT_FALSE(free());
  for (int32_t id : {1, 2, 3}) ASSERT_TRUE(round.Tap(id).delivered());
  EXPECT_EQ(basket->Remains(), 1);
  EXPECT_FALSE(free());
  ASSERT_TRUE(round.Tap(4).delivered());
  EXPECT_TRUE(basket->Unlocked());
  EXPECT_TRUE(free()) << "the held card opened with the drop";
  const auto drop = round.driver->actionManager().GetLastAction<CardAction>();
  std::shared_ptr<CardAction> lastDrop;
  for (const auto& a : round.driver->actionManager().GetAllActions<CardAction>())
    if (a->type == CardActionTypes::DROP_CARD_FROM_FIELD) lastDrop = a;
  ASSERT_TRUE(lastDrop && lastDrop->featureActionInfo);
  EXPECT_EQ(lastDrop->featureActionInfo->MechanicsType, Mechanics::BASKET);
  EXPECT_EQ(lastDrop->featureActionInfo->MechanicsItemId, 9);
  bool openedInDrop = false;
  for (const auto& sub : lastDrop->GetSubActionsByType(CardActionTypes::OPEN_CARDS))
    if (auto* open = dynamic_cast<CardAction*>(sub.get()); open && open->cards())
      for (const auto& c : *open->cards()) openedInDrop = openedInDrop || c == held;
  EXPECT_TRUE(openedInDrop);
  round.Undo();
  EXPECT_FALSE(basket->Unlocked());
  EXPECT_EQ(basket->Amount(), 1);
  EXPECT_FALSE(free()) << "held and closed again";
  EXPECT_TRUE(held->Model()->features.IsLockedBy(Mechanics::BASKET));
  // A plain card's drop changes nothing.
  const int32_t before = basket->Amount();
  ASSERT_TRUE(round.Tap(4).delivered());
  EXPECT_EQ(basket->Amount(), before + 1);
}

// In the window: the baskets appear (one entrance callback), their counters show the size half a
// second later, an apple flies into the basket and the counter counts down; the full basket leaves
// its card; undo brings it back with its counter.
TEST(BasketViews, TheBasketCountsItsApplesLeavesWhenFullAndComesBackOnUndo) {
  Platform::Engine engine;
  ViewRound round(ReadMechanicLevel("basket_2"));
  ASSERT_TRUE(round.started);
  ASSERT_TRUE(round.driver->Settle());
  round.driver->StepFrames(20);
  auto* view = round.View<BasketMechanicsView>(Mechanics::BASKET);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->Baskets().size(), 2u);
  BasketView* left = view->BasketOf(10);
  BasketView* right = view->BasketOf(11);
  ASSERT_TRUE(left && right);
  EXPECT_EQ(left->CounterText(), "2");
  EXPECT_EQ(right->CounterText(), "1");
  EXPECT_EQ(view->ShownItemMarks(), 3);
  // Over the card it holds, on the table's scale.
  EXPECT_NEAR(left->gameObject().transform().position().x, round.storage().GetCardByCardID(10)->WorldPosition().x, 1e-3f);
  EXPECT_NEAR(left->gameObject().transform().position().y, round.storage().GetCardByCardID(10)->WorldPosition().y, 1e-3f);

  ASSERT_TRUE(round.driver->TapCard(1).delivered());
  round.driver->StepFrames(20);
  EXPECT_EQ(left->CounterText(), "1");
  EXPECT_EQ(left->Catches(), 1);
  EXPECT_FLOAT_EQ(left->Fill(), 1.0f) << "full one apple before it opens";
  EXPECT_EQ(view->ShownItemMarks(), 2);
  ASSERT_TRUE(round.driver->TapCard(2).delivered());
  round.driver->StepFrames(20);
  EXPECT_TRUE(left->ShowsOpen());
  EXPECT_EQ(left->CounterText(), "1") << "the opening apple changes no counter";
  round.Undo();
  round.driver->StepFrames(20);
  EXPECT_FALSE(left->ShowsOpen()) << "undo closed the basket: it is back on its card";
  EXPECT_EQ(left->CounterText(), "1");
  EXPECT_EQ(view->ShownItemMarks(), 2);
}

}  // namespace
}  // namespace Tillbrook::Game
