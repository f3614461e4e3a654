// The bee: its flight clips by direction, its patience, its moves between bee cards and its
// departure with the reward (paid once a round), its undo (its own record, so a basket's mark on
// the same move loses nothing; a move detected twice counts once), its view, and the starter
// levels won by a bot that knows the values.
#include <gtest/gtest.h>

#include "economy/Currency.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/BeeMechanic.h"
#include "game/mechanics/FeatureActionInfo.h"
#include "platform/engine/Engine.h"
#include "round/mechanics/BasketMechanicRules.h"
#include "round/mechanics/BeeMechanicRules.h"
#include "round/mechanics/BeeMechanicsView.h"
#include "src/round/mechanics/MechanicRoundSupport.h"

namespace Tillbrook::Game {
namespace {

using namespace MechanicRoundTesting;

TEST(BeeViews, TheFlightClipFollowsTheDirectionWithHalvesRoundedToEven) {
  const std::pair<float, const char*> angles[] = {
      {0, "move_N"},      {4, "move_N"},       {5, "move_N"},     {-5, "move_N"},   {15, "move_N"},   {22.5f, "move_N"},
      {30, "move_NW"},    {45, "move_NW"},     {67.5f, "move_W"}, {85, "move_W"},   {90, "move_W"},   {95, "move_W"},
      {112.5f, "move_W"}, {135, "move_SW"},    {175, "move_S"},   {180, "move_S"},  {-180, "move_S"}, {-176, "move_S"},
      {-135, "move_SE"},  {-112.5f, "move_E"}, {-90, "move_E"},   {-60, "move_NE"}, {-45, "move_NE"}, {-22.5f, "move_N"},
  };
  for (const auto& [angle, clip] : angles) EXPECT_EQ(BeeView::ClipForAngle(angle), clip) << angle;
  using V = Platform::Vector3;
  EXPECT_EQ(BeeView::GetClipByFlyDirection(V(0, 0, 0), V(-3, 0, 0)), "move_W") << "straight left";
  EXPECT_EQ(BeeView::GetClipByFlyDirection(V(0, 0, 0), V(-0.5f, 0.866f, 0)), "move_NW") << "30 degrees left of up";
  EXPECT_EQ(BeeView::GetClipByFlyDirection(V(1, 1, 0), V(1.07f, 0, 0)), "move_S") << "4 degrees right of down";
  EXPECT_EQ(BeeView::GetClipByFlyDirection(V(0, 0, 0), V(2, -2, 0)), "move_SE");
}

TEST(Bee, PatienceCountsADropOneADrawThreeAndASecondDrawTheRest) {
  const std::string drop = CardActionTypes::DROP_CARD_FROM_FIELD, draw = CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK;
  struct Case {
    std::string type, previous;
    int32_t counter, limit, step;
  };
  const Case cases[] = {{drop, "", 0, 5, 1},   {draw, "", 0, 5, 3},   {draw, drop, 2, 9, 3},   {drop, draw, 3, 9, 1},
                        {draw, draw, 3, 9, 6}, {draw, draw, 0, 4, 4}, {"OTHER", drop, 1, 5, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(BeeMechanicRules::CalculateCounterStep(c.type, c.previous, c.counter, c.limit), c.step)
        << c.type << " after " << c.previous;
}

std::shared_ptr<BeeMechanicRules> BeeOf(EndRoundTesting::Round& round) {
  return ModelOf<BeeMechanicRules>(round, Mechanics::BEE);
}

struct BeeSnapshot {
  BeeStatesKey state;
  CardPtr target;
  int32_t counter, limit;
  bool operator==(const BeeSnapshot&) const = default;
};
BeeSnapshot Of(const BeeMechanicRules& bee) { return {bee.BeeState(), bee.TargetCard(), bee.Counter(), bee.CounterMax()}; }

// The starter levels with the bee: each passes the level check and is won by the bot; every step
// is undone once and played again, the table and the bee after each undo being as before the step.
TEST(Bee, EachStarterLevelIsWonWithAnUndoOfEveryStep) {
  Platform::Engine engine;
  for (const std::string name : {"bee_1", "bee_2", "bee_basket"}) {
    for (uint32_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(name + " seed " + std::to_string(seed));
      EndRoundTesting::World world(100000);
      EndRoundTesting::RoundOptions options;
      options.seed = seed;
      const auto started = StartStarterLevel(world, name, options);
      ASSERT_NE(started, nullptr);
      EndRoundTesting::Round& round = *started;
      auto bee = BeeOf(round);
      ASSERT_TRUE(bee);
      int steps = 0;
      while (!round.driver->Table().Cleared() && steps < 40) {
        const std::string before = Snapshot(*round.driver);
        const BeeSnapshot beeBefore = Of(*bee);
        ASSERT_TRUE(KnowingStep(round)) << "stuck at " << before;
        ++steps;
        if (round.driver->Table().Cleared()) break;
        round.Undo();
        EXPECT_EQ(Snapshot(*round.driver), before) << "step " << steps << " undone";
        EXPECT_TRUE(Of(*bee) == beeBefore) << "step " << steps << ": the bee is back in " << BeeStateName(beeBefore.state)
                                           << " with " << beeBefore.counter << "/" << beeBefore.limit << ", has "
                                           << BeeStateName(bee->BeeState()) << " " << bee->Counter() << "/" << bee->CounterMax();
        ASSERT_TRUE(KnowingStep(round));
      }
      round.Finish();
      EXPECT_TRUE(round.driver->Table().Cleared()) << round.driver->DescribeTable();
      EXPECT_EQ(bee->BeeState(), BeeStatesKey::Complete);
      EXPECT_TRUE(bee->RewardPaid());
      size_t flights = 0;
      for (const auto& a : round.driver->actionManager().GetAllActions<CurrencyAction>())
        flights += a->type == CurrencyAction::FLYING_COINS && a->GetCurrency().NewValue == 20;
      EXPECT_EQ(flights, 1u) << "the reward flies once";
    }
  }
}

// The bee's reward is the tenth of the level's price, paid once: undoing the move that completed it
// and completing it again flies the bee away again but books no more coins.
TEST(Bee, TheRewardIsPaidOnceARoundWhateverTheUndos) {
  Platform::Engine engine;
  EndRoundTesting::World world(100000);
  EndRoundTesting::Round round(world, ReadMechanicLevel("bee_2"));
  ASSERT_TRUE(round.started);
  auto bee = BeeOf(round);
  int32_t paid = 0;
  world.accountant->OnCoinsWereChanged.Add([&paid](int32_t amount, const std::string& source) {
    if (source == BeeMechanicRules::kCoinsSource) paid += amount;
  });
  ASSERT_TRUE(round.Tap(1).delivered());  // the bee lands on the one bee card
  EXPECT_EQ(bee->BeeState(), BeeStatesKey::OnCard);
  ASSERT_TRUE(bee->TargetCard());
  EXPECT_EQ(bee->TargetCard()->Model()->id, 4);
  EXPECT_FALSE(round.driver->Table().field.back().playable) << "the bee's card cannot be played";
  ASSERT_TRUE(round.Tap(2).delivered());  // no other bee card: it leaves with its reward
  EXPECT_EQ(bee->BeeState(), BeeStatesKey::Complete);
  EXPECT_FALSE(bee->TargetCard());
  EXPECT_EQ(paid, 20) << "a tenth of the price 200";
  for (int i = 0; i < 3; ++i) {
    round.Undo();
    EXPECT_EQ(bee->BeeState(), BeeStatesKey::OnCard);
    ASSERT_TRUE(bee->TargetCard());
    ASSERT_TRUE(round.Tap(2).delivered());
    EXPECT_EQ(bee->BeeState(), BeeStatesKey::Complete);
  }
  EXPECT_EQ(paid, 20) << "no coins for a completion undone and played again";
  EXPECT_EQ(Logged(*round.driver, MechanicActionTypes::BEE_FLY_AWAY_ANIMATION).size(), 4u);
}

// With a basket: the drop of the apple that opens the basket is detected twice (the basket opens its
// card within the drop) and counts once; the basket rewrites the drop's mark, and the bee's undo
// still restores its counter from its own record.
TEST(Bee, ABasketsOpeningDropCountsOnceAndItsUndoRestoresTheCounter) {
  Platform::Engine engine;
  EndRoundTesting::World world(100000);
  const auto level = [] {
    auto l = ReadMechanicLevel("bee_basket");
    l["mechanics"][0]["PatienceRange"] = {{"Min", 20}, {"Max", 21}};  // patient: it stays put
    return l;
  }();
  EndRoundTesting::Round round(world, level);
  ASSERT_TRUE(round.started);
  auto bee = BeeOf(round);
  auto baskets = ModelOf<BasketMechanicRules>(round, Mechanics::BASKET);
  ASSERT_TRUE(bee && baskets);
  for (int32_t id : {1, 2, 3}) ASSERT_TRUE(round.Tap(id).delivered());
  ASSERT_EQ(bee->BeeState(), BeeStatesKey::OnCard);
  const int32_t counter = bee->Counter();
  ASSERT_TRUE(round.Tap(4).delivered());  // the second apple: the basket opens
  EXPECT_TRUE(baskets->baskets.front()->Unlocked());
  EXPECT_EQ(bee->Counter(), counter + 1) << "one move, one step";
  std::shared_ptr<CardAction> drop;
  for (const auto& a : round.driver->actionManager().GetAllActions<CardAction>())
    if (a->type == CardActionTypes::DROP_CARD_FROM_FIELD) drop = a;
  ASSERT_TRUE(drop && drop->featureActionInfo);
  EXPECT_EQ(drop->featureActionInfo->MechanicsType, Mechanics::BASKET) << "the basket's mark on the move";
  round.Undo();
  EXPECT_FALSE(baskets->baskets.front()->Unlocked());
  EXPECT_EQ(bee->Counter(), counter);
  EXPECT_EQ(bee->BeeState(), BeeStatesKey::OnCard);
}

// The patience runs out, the bee gets ready; the next move sends it to the other bee card, which
// it locks while the one it left is free again; undo brings it back to its old card, ready.
TEST(Bee, ReadyAfterItsPatienceItMovesOnTheNextMoveAndUndoBringsItBack) {
  Platform::Engine engine;
  EndRoundTesting::World world(100000);
  auto level = ReadMechanicLevel("bee_1");
  level["mechanics"][0]["PatienceRange"] = {{"Min", 2}, {"Max", 3}};
  EndRoundTesting::Round round(world, level);
  ASSERT_TRUE(round.started);
  auto bee = BeeOf(round);
  ASSERT_TRUE(round.Tap(1).delivered());  // the bee lands
  ASSERT_EQ(bee->BeeState(), BeeStatesKey::OnCard);
  EXPECT_EQ(bee->CounterMax(), 2);
  const CardPtr first = bee->TargetCard();
  ASSERT_TRUE(round.Tap(2).delivered());
  EXPECT_EQ(bee->Counter(), 1);
  ASSERT_TRUE(round.Tap(3).delivered());
  EXPECT_EQ(bee->BeeState(), BeeStatesKey::ReadyToFly) << "the move that makes it ready does not move it";
  EXPECT_EQ(bee->TargetCard(), first);
  ASSERT_TRUE(round.Tap(4).delivered());
  EXPECT_EQ(bee->BeeState(), BeeStatesKey::OnCard);
  EXPECT_NE(bee->TargetCard(), first);
  EXPECT_FALSE(first->Model()->features.IsLockedBy(Mechanics::BEE)) << "the card it left is free";
  EXPECT_TRUE(bee->TargetCard()->Model()->features.IsLockedBy(Mechanics::BEE));
  EXPECT_EQ(bee->Counter(), 0);
  const CardPtr second = bee->TargetCard();
  round.Undo();
  EXPECT_EQ(bee->BeeState(), BeeStatesKey::ReadyToFly);
  EXPECT_EQ(bee->TargetCard(), first);
  EXPECT_TRUE(first->Model()->features.IsLockedBy(Mechanics::BEE));
  EXPECT_FALSE(second->Model()->features.IsLockedBy(Mechanics::BEE));
  round.Undo();
  EXPECT_EQ(bee->BeeState(), BeeStatesKey::OnCard);
  EXPECT_EQ(bee->Counter(), 1);
}

// The flight onto a new card is posted a frame late; a round closed in between posts nothing and
// touches no bee that is gone.
TEST(Bee, AFlightPostedAFrameLateDiesWithTheRound) {
  Platform::Engine engine;
  EndRoundTesting::World world(100000);
  EndRoundTesting::Round round(world, ReadMechanicLevel("bee_1"));
  ASSERT_TRUE(round.started);
  std::weak_ptr<BeeMechanicRules> weak = BeeOf(round);
  ASSERT_FALSE(weak.expired());
  const size_t flights = Logged(*round.driver, MechanicActionTypes::BEE_FLY_ON_CARD_ANIMATION).size();
  weak.lock()->TryChangeTargetCard(nullptr);
  ASSERT_TRUE(weak.lock()->TargetCard()) << "the bee chose a card; its flight waits for the next frame";
  round.screen()->mechanicsManager()->Destroy();
  EXPECT_TRUE(weak.expired()) << "the round's models are gone: a late flight would reach freed memory";
  round.driver->StepFrames(3);
  EXPECT_EQ(Logged(*round.driver, MechanicActionTypes::BEE_FLY_ON_CARD_ANIMATION).size(), flights);
}

// In the window: the bee lands on its card at the level start, idles there, taps when its card is
// touched, and flies away to its start point when it completes; the tap never drops its card.
TEST(BeeViews, TheBeeLandsTapsWhenItsCardIsTouchedAndFliesAway) {
  Platform::Engine engine;
  ViewRound round(ReadMechanicLevel("bee_2"));
  ASSERT_TRUE(round.started);
  ASSERT_TRUE(round.driver->Settle());
  round.driver->StepFrames(30);
  auto* view = round.View<BeeMechanicsView>(Mechanics::BEE);
  ASSERT_NE(view, nullptr);
  BeeView* beeView = view->beeView();
  auto bee = round.Model<BeeMechanicRules>(Mechanics::BEE);
  ASSERT_TRUE(bee->TargetCard()) << "the bee chose its card once the cards were placed";
  EXPECT_TRUE(beeView->gameObject().activeInHierarchy());
  const auto at = beeView->gameObject().transform().position();
  const auto card = bee->TargetCard()->Model()->GetDefaultPosition();
  EXPECT_NEAR(at.x, card.x, 1e-3f);
  EXPECT_NEAR(at.y, card.y, 1e-3f);
  EXPECT_EQ(beeView->TrackAnimation(), "idle");

  const auto tap = round.driver->TapCard(4);
  EXPECT_TRUE(tap.Logged(MechanicActionTypes::BEE_CARD_TOUCH_ANIMATION));
  EXPECT_FALSE(tap.Logged(CardActionTypes::DROP_CARD_FROM_FIELD));
  EXPECT_TRUE(round.storage().HasCardID(4, TypesOfCardPlaces::FIELD));

  ASSERT_TRUE(round.driver->TapCard(1).delivered());  // no other bee card: it leaves
  round.driver->StepFrames(40);
  const auto gone = beeView->gameObject().transform().position();
  EXPECT_NEAR(gone.x, view->StartPointPosition().x, 1e-3f);
  EXPECT_NEAR(gone.y, view->StartPointPosition().y, 1e-3f);
  for (int32_t id : {2, 3, 4}) ASSERT_TRUE(round.driver->TapCard(id).delivered()) << id;
  ASSERT_TRUE(round.driver->Settle());
  EXPECT_TRUE(round.driver->Table().Cleared());
}

}  // namespace
}  // namespace Tillbrook::Game
