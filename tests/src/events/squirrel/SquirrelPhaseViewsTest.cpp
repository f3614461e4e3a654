// The squirrel market's phased bar: where the basket puts its items, the rewards' amounts under a
// multiplier, and a phase paying its reward into the basket and taking it back on an undo.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "events/squirrel/SquirrelInLevelViews.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace {

using namespace Tillbrook::Game;
using Platform::Vector2;

// Item numbers count from 1. A number outside a list, above it or below 1, takes the list's last
// entry.
TEST(SquirrelBasket, ItemsBeyondTheListsPileAtTheLastPlaceAndAnUnknownKindTakesTheFirstEntry) {
  Platform::Engine engine;
  auto root = Platform::SceneObject::Create("Basket");
  auto* basket = root->AddComponent<BasketContainer>();
  basket->_itemOrders = {3, 1, 2};
  // The orders are one list for all kinds, while rotations and places belong to a kind. The second
  // pear thus takes order 1 from the shared list but the pear's single rotation and place.
  basket->_itemProperties = {{"acorn", {10, 20, 30}, {{1, 1}, {2, 2}, {3, 3}}}, {"pear", {-5}, {{9, 9}}}};
  struct Case {
    std::string kind;
    int32_t n;
    int32_t order;
    float rotation;
    Vector2 position;
  };
  // A mushroom has no entry and uses the first kind's: number 2 gives the acorn's rotation 20 and
  // place (2, 2).
  const Case cases[] = {
      {"acorn", 1, 3, 10, {1, 1}},  {"acorn", 3, 2, 30, {3, 3}}, {"acorn", 7, 2, 30, {3, 3}},    {"acorn", 0, 2, 30, {3, 3}},
      {"acorn", -2, 2, 30, {3, 3}}, {"pear", 2, 1, -5, {9, 9}},  {"mushroom", 2, 1, 20, {2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind + " " + std::to_string(c.n));
    EXPECT_EQ(basket->GetItemSortingOrderIndexByNumber(c.n), c.order);
    EXPECT_FLOAT_EQ(basket->GetItemRotationByNumber(c.kind, c.n), c.rotation);
    EXPECT_FLOAT_EQ(basket->GetItemPositionByNumber(c.kind, c.n).x, c.position.x);
    EXPECT_FLOAT_EQ(basket->GetItemPositionByNumber(c.kind, c.n).y, c.position.y);
  }
  // The basket's own position is added to the scaled place: 5 + 2 / 100 = 5.02 and 6 + 2 / 100 =
  // 6.02.
  root->transform().SetPosition({5, 6, 0});
  const auto world = basket->GetItemWorldPositionByNumber("acorn", 2);
  EXPECT_FLOAT_EQ(world.x, 5.02f) << "the local place is in hundredths";
  EXPECT_FLOAT_EQ(world.y, 6.02f);
}

TEST(SquirrelPhaseView, TheRewardsAmountIsTheCountTimesTheMultiplierHalvesToTheEvenNeighbour) {
  Platform::Engine engine;
  auto root = Platform::SceneObject::Create("Bar");
  struct Case {
    int32_t count;
    float multiplier;
    const char* shown;
  };
  // 3 x 1.5 = 4.5 shows 4 and 5 x 1.5 = 7.5 shows 8, so halves go down or up to the even number; 1
  // x 2.5 = 2.5 shows 2.
  for (const Case& c : {Case{3, 1.5f, "4"}, Case{5, 1.5f, "8"}, Case{2, 1.0f, "2"}, Case{1, 2.5f, "2"}}) {
    PhaseData phase{1, "acorn", c.count, 2, 2};
    ProgressPhaseView* view = ProgressPhaseView::Build(*root, phase, 0, 0.6f, 0);
    view->Init(phase, nullptr, "acorn", c.multiplier);
    EXPECT_EQ(view->RewardItem()->AmountText(), c.shown) << c.count << " x " << c.multiplier;
    EXPECT_EQ(view->CostItemsCount(), 2u) << "one step per point of the phase's cost";
    // Steps are asked for by number from 1 but stored from 0, so number 2 is the entry at index 1.
    EXPECT_EQ(view->GetCostItemByNumber(2), view->_costItems[1].get());
    EXPECT_EQ(view->GetCostItemByNumber(0), view->_costItems[0].get()) << "outside the steps: the first";
    EXPECT_EQ(view->GetCostItemByNumber(3), view->_costItems[0].get());
  }
}

// A bar of phases costing 2, 3 and 4: the second step completes the first phase, whose two rewards
// fly into the basket; the undo of that step takes them back out and empties the step.
TEST(SquirrelPhaseView, ACompletedPhasePaysIntoTheBasketAndItsUndoTakesTheRewardsBack) {
  Platform::Engine engine;
  auto parent = Platform::SceneObject::Create("Views");
  // The last field is the running total of the costs: 2, then 2 + 3 = 5, then 5 + 4 = 9.
  const std::vector<PhaseData> phases = {{1, "acorn", 2, 2, 2}, {2, "acorn", 1, 3, 5}, {3, "acorn", 3, 4, 9}};
  SquirrelGameProgressView* bar = SquirrelGameProgressView::Create(parent.get(), phases, 1.0f, true, "acorn");
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->IsPro());
  // Runs the engine at 60 frames a second, so 90 frames are one and a half seconds. The flights
  // into the basket need these frames to move on.
  auto step = [&](int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(1 / 60.f);
  };
  bar->ShowPoints(1, 0);
  step(90);
  EXPECT_TRUE(bar->Phase(0)->GetCostItemByNumber(1)->IsFilled());
  EXPECT_EQ(bar->Basket()->ItemsCount(), 0) << "the phase is not complete yet";
  bar->ShowPoints(2, 1);
  // A quarter of a second is enough for the amount to vanish but is checked before the landing,
  // which the 120 frames below allow for.
  step(15);
  EXPECT_EQ(bar->Phase(0)->RewardItem()->AmountText(), "") << "a moment later the counter goes as the phase pays";
  step(120);
  EXPECT_EQ(bar->Basket()->ItemsCount(), 2) << "both rewards landed";
  EXPECT_EQ(bar->Phase(1)->GetCostItemByNumber(1)->IsFilled(), false);
  // The undo is the same call with a lower point count than the bar shows, 1 after 2. Step, amount
  // and basket are put back at once, before another frame runs; the basket's undo animation is
  // checked after more frames.
  bar->ShowPoints(1, 0);
  EXPECT_FALSE(bar->Phase(0)->GetCostItemByNumber(2)->IsFilled());
  EXPECT_EQ(bar->Phase(0)->RewardItem()->AmountText(), "2") << "the reward is back on the bar";
  EXPECT_EQ(bar->Basket()->ItemsCount(), 0);
  step(60);
  EXPECT_EQ(bar->Basket()->Played().back(), BasketContainer::UNDO);
  // An undo while the copies still fly stops them before taking them back.
  bar->ShowPoints(2, 1);
  // Stops a third of a second into the payment, while the copies are on their way.
  step(20);
  bar->ShowPoints(1, 0);
  // Runs on long enough for a copy that was not stopped to land, which would show as an item in
  // the basket or a copy left over.
  step(90);
  EXPECT_EQ(bar->Basket()->ItemsCount(), 0);
  EXPECT_EQ(bar->Phase(0)->RewardItem()->CopiesCount(), 0u);
}

}  // namespace
