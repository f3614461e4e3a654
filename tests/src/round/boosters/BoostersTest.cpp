// The pre-level boosters inside scripted headless rounds: the room each makes in the deck and the
// cards each puts in, their order, the tornado's sweep of the field when its card is drawn, the
// dice's extra cards, and the undo edges they leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "game/boosters/BoosterActionTypes.h"
#include "game/table/CardAction.h"
#include "round/boosters/BoosterAnimations.h"
#include "round/boosters/BoostersGameplayManager.h"
#include "round/endround/GUIHelperManagers.h"
#include "src/round/endround/EndRoundTestSupport.h"

namespace Tillbrook::Game {
namespace {

using EndRoundTesting::Round;
using EndRoundTesting::RoundOptions;
using EndRoundTesting::RowLevel;
using EndRoundTesting::V;
using EndRoundTesting::World;

constexpr int H = 2, S = 1, D = 3, C = 4;

// Card actions logged on the queue while it lives, in log order.
struct CardActionLog {
  explicit CardActionLog(ActionManager& queue) : queue_(queue) {
    id_ = queue.AddListenerOfAdding<CardAction>([this](const BaseAction::ActionPtr& a) { types.push_back(a->type); });
  }
  ~CardActionLog() { queue_.RemoveListenerOfAdding(typeid(CardAction), id_); }
  int Count(const std::string& type) const { return int(std::count(types.begin(), types.end(), type)); }
  std::vector<std::string> types;

 private:
  ActionManager& queue_;
  uint64_t id_ = 0;
};

std::vector<V> Deck(int n) {
  std::vector<V> deck;
  for (int i = 0; i < n; ++i) deck.push_back({1 + (i * 5) % 13, 1 + i % 4});
  return deck;
}

RoundOptions With(std::vector<BoosterType> boosters, GameBalancers balancer = GameBalancers::Default) {
  RoundOptions o;
  o.boosters = std::move(boosters);
  o.balancer = balancer;
  return o;
}

int IndexOfType(const CardList& deck, CARD_TYPE type) {
  for (size_t i = 0; i < deck.size(); ++i)
    if (deck[i] && deck[i]->Model() && deck[i]->Model()->cardType == type) return int(i);
  return -1;
}

int CountType(const CardList& cards, CARD_TYPE type) {
  return int(std::count_if(cards.begin(), cards.end(),
                           [type](const CardPtr& c) { return c && c->Model() && c->Model()->cardType == type; }));
}

class BoostersTest : public ::testing::Test {
 protected:
  Platform::Engine engine;
  World world{1000};
};

// Every booster: the order of behaviours, the room made at the bottom of the deck, the special
// cards in it after the level start, and their three actions in order.
TEST_F(BoostersTest, AllThreeBoostersMakeRoomAndAddTheirCardsInOrder) {
  const nlohmann::json level = RowLevel({{2, H}, {7, S}, {9, D}, {11, C}}, Deck(16));
  Round round(world, level, With({BoosterType::BoosterTornado, BoosterType::BoosterWildCards, BoosterType::BoosterExtraCards}));
  ASSERT_TRUE(round.started);
  const auto& runner = *round.screen()->boostersGameplayManager();
  ASSERT_EQ(runner.behaviours().size(), 3u);
  EXPECT_EQ(runner.behaviours()[0]->Type(), BoosterType::BoosterExtraCards);
  EXPECT_EQ(runner.behaviours()[1]->Type(), BoosterType::BoosterWildCards);
  EXPECT_EQ(runner.behaviours()[2]->Type(), BoosterType::BoosterTornado);
  EXPECT_TRUE(runner.Is3DObjectActive());
  const auto* extra = dynamic_cast<const BoosterBehaviourExtraCards*>(runner.behaviours()[0].get());
  ASSERT_NE(extra, nullptr);
  const int rolled = extra->cardCount();
  ASSERT_TRUE(rolled >= 1 && rolled <= 3) << rolled;
  EXPECT_EQ(extra->addingStyle(), CardsAddingStyle::MiddleWithGap);

  const CardList deck = round.storage().CopyCards(TypesOfCardPlaces::DECK);
  // 16 cards, the first turned at the start, the room (rolled + 2 + 1) gone, four cards in.
  EXPECT_EQ(int(deck.size()), 16 - 1 - (rolled + 2 + 1) + 4);
  EXPECT_EQ(CountType(deck, CARD_TYPE::BOOSTER_DICE), 1);
  EXPECT_EQ(CountType(deck, CARD_TYPE::WILD_CARD), 2);
  EXPECT_EQ(CountType(deck, CARD_TYPE::BOOSTER_TORNADO), 1);
  EXPECT_EQ(IndexOfType(deck, CARD_TYPE::BOOSTER_TORNADO), int(deck.size()) - 1 - 4) << "the fifth card to be drawn";
  EXPECT_EQ(CountType(round.storage().GetCards(TypesOfCardPlaces::CLOUD), CARD_TYPE::REGULAR_CARD), rolled + 3)
      << "the room made is out of play";
  for (const auto& card : deck) EXPECT_TRUE(card->IsActive()) << "every deck card is shown, the booster cards too";
}

// With a victory predicted the extra-cards booster takes two cards and puts the dice at the very
// bottom, and the dice, when drawn, adds five cards.
TEST_F(BoostersTest, ExtraCardsWithAVictoryPredictedAddFiveWhenTheDiceIsDrawn) {
  Round round(world, RowLevel({{2, H}, {7, S}, {9, D}, {11, C}}, Deck(8)),
              With({BoosterType::BoosterExtraCards}, GameBalancers::VictoryWith1Or2Cards));
  ASSERT_TRUE(round.started);
  const auto* extra =
      dynamic_cast<const BoosterBehaviourExtraCards*>(round.screen()->boostersGameplayManager()->behaviours()[0].get());
  ASSERT_NE(extra, nullptr);
  if (round.driver->session()->TypeOfBalancer != GameBalancers::VictoryWith1Or2Cards)
    GTEST_SKIP() << "the deal chose another outcome for this level";
  EXPECT_EQ(extra->cardCount(), 5);
  const CardList deck = round.storage().CopyCards(TypesOfCardPlaces::DECK);
  ASSERT_EQ(int(deck.size()), 8 - 1 - 2 + 1);
  EXPECT_EQ(IndexOfType(deck, CARD_TYPE::BOOSTER_DICE), 0) << "drawn last";
  CardActionLog log(round.driver->actionManager());
  for (int i = 0; i < 6; ++i) round.Draw();
  EXPECT_TRUE(round.storage().HasCardID(deck.front()->Model()->id, TypesOfCardPlaces::CLOUD)) << "the drawn dice left";
  EXPECT_EQ(log.Count(BoosterActionTypes::APPLY_BOOSTER_EXTRA_CARDS), 1);
  EXPECT_EQ(round.storage().CountCards(TypesOfCardPlaces::DECK), 5);
  for (const auto& card : round.storage().GetCards(TypesOfCardPlaces::DECK)) EXPECT_TRUE(card->IsActive());
}

// Any other prediction rolls 1 to 3: as many cards leave at the start as the dice later adds.
TEST_F(BoostersTest, ExtraCardsOtherwiseAddAsManyAsTheyTook) {
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    World w(1000);
    RoundOptions o = With({BoosterType::BoosterExtraCards});
    o.seed = seed;
    Round round(w, RowLevel({{2, H}, {7, S}, {9, D}, {11, C}}, Deck(9)), o);
    ASSERT_TRUE(round.started);
    const auto* extra =
        dynamic_cast<const BoosterBehaviourExtraCards*>(round.screen()->boostersGameplayManager()->behaviours()[0].get());
    ASSERT_NE(extra, nullptr);
    if (BoosterBehaviourExtraCards::IsPositivePrediction(*round.driver->session())) continue;
    const int rolled = extra->cardCount();
    ASSERT_TRUE(rolled >= 1 && rolled <= 3);
    const int before = round.storage().CountCards(TypesOfCardPlaces::DECK);
    EXPECT_EQ(before, 9 - 1 - rolled + 1) << "seed " << seed;
    const CardList deck = round.storage().CopyCards(TypesOfCardPlaces::DECK);
    const int dice = IndexOfType(deck, CARD_TYPE::BOOSTER_DICE);
    ASSERT_GE(dice, 0);
    const int draws = before - dice;  // the dice is drawn last of these
    for (int i = 0; i < draws; ++i) round.Draw();
    ASSERT_TRUE(round.storage().HasCardID(deck[size_t(dice)]->Model()->id, TypesOfCardPlaces::CLOUD)) << "seed " << seed;
    EXPECT_EQ(round.storage().CountCards(TypesOfCardPlaces::DECK), before - draws + rolled) << "seed " << seed;
  }
}

// The tornado card, drawn, sweeps every free field card that no mechanic locks, and the cards they
// covered open; undo never goes back over it.
TEST_F(BoostersTest, TheTornadoSweepsTheFreeFieldCardsWhenDrawn) {
  nlohmann::json level = EndRoundTesting::CoveredLevel({5, H}, {9, S}, Deck(7));
  level["cards"].push_back(
      {{"id", 3}, {"x", 3.0}, {"y", 0.0}, {"layerId", 1}, {"open", true}, {"cardValue", EndRoundTesting::Value({12, D})}});
  level["layers"][0]["cardIds"].push_back(3);
  Round round(world, EndRoundTesting::WithStartAnimation(level), With({BoosterType::BoosterTornado}));
  ASSERT_TRUE(round.started);
  const CardList deck = round.storage().CopyCards(TypesOfCardPlaces::DECK);
  // Seven cards, one turned, one taken for room, the tornado in: six, the tornado fifth from the top.
  ASSERT_EQ(deck.size(), 6u);
  EXPECT_EQ(IndexOfType(deck, CARD_TYPE::BOOSTER_TORNADO), 1);
  CardActionLog log(round.driver->actionManager());
  for (int i = 0; i < 5; ++i) round.Draw();
  EXPECT_EQ(log.Count(BoosterActionTypes::APPLY_BOOSTER_TORNADO), 1);
  // The free cards (the top card and the open one at x 3) are gone; the covered card is free now,
  // was opened by its cover's removal, and stays.
  EXPECT_FALSE(round.storage().HasCardID(1, TypesOfCardPlaces::FIELD));
  EXPECT_FALSE(round.storage().HasCardID(3, TypesOfCardPlaces::FIELD));
  EXPECT_TRUE(round.storage().HasCardID(1, TypesOfCardPlaces::CLOUD));
  ASSERT_TRUE(round.storage().HasCardID(2, TypesOfCardPlaces::FIELD));
  EXPECT_TRUE(round.storage().GetCardByCardID(2)->IsOpen());
  EXPECT_EQ(log.Count(CardActionTypes::DROP_CARD_FROM_FIELD), 2) << "the sweep logs each removal";
  EXPECT_NE(round.storage().GetLastCard(TypesOfCardPlaces::OPEN_DECK)->Model()->cardType, CARD_TYPE::BOOSTER_TORNADO)
      << "the tornado card left the open deck";
  round.Undo();
  EXPECT_FALSE(round.storage().HasCardID(1, TypesOfCardPlaces::FIELD)) << "undo does not bring back what the tornado took";
}

// A small deck gets the tornado at its bottom; the pause after each removal grows from the left.
TEST_F(BoostersTest, SmallDeckTornadoAndSweepPauses) {
  Round round(world, RowLevel({{2, H}, {7, S}}, Deck(4)), With({BoosterType::BoosterTornado}));
  ASSERT_TRUE(round.started);
  const CardList deck = round.storage().CopyCards(TypesOfCardPlaces::DECK);
  ASSERT_EQ(deck.size(), 3u);
  EXPECT_EQ(IndexOfType(deck, CARD_TYPE::BOOSTER_TORNADO), 0);
  EXPECT_FLOAT_EQ(TornadoCardsRemoveAnimation::PauseAfter(-7.0f), 0.0f);
  EXPECT_NEAR(TornadoCardsRemoveAnimation::PauseAfter(3.0f), 0.2f, 1e-5f);
  EXPECT_NEAR(TornadoCardsRemoveAnimation::PauseAfter(-2.0f), 0.1f, 1e-5f);
}

// Wild cards from the booster lie near the middle of the deck; with a dice on top of the open deck
// and the deck empty the add-cards button stays hidden.
TEST_F(BoostersTest, WildCardsGoNearTheMiddleAndTheDiceOnTopHidesAddCards) {
  {
    Round round(world, RowLevel({{2, H}, {7, S}}, Deck(11)), With({BoosterType::BoosterWildCards}));
    ASSERT_TRUE(round.started);
    const CardList deck = round.storage().CopyCards(TypesOfCardPlaces::DECK);
    ASSERT_EQ(deck.size(), 10u);  // 11, one turned, two taken, two in
    // Eight cards: the first at 8 / 2 = 4, then nine cards: 9 / 2 - 2 = 2.
    EXPECT_EQ(deck[2]->Model()->cardType, CARD_TYPE::WILD_CARD);
    EXPECT_EQ(deck[5]->Model()->cardType, CARD_TYPE::WILD_CARD);
  }
  {
    World w(1000);
    Round round(w, RowLevel({{2, H}, {7, S}}, Deck(2)));
    ASSERT_TRUE(round.started);
    GUIAddCardsManager& add = *round.screen()->addCardsButton();
    round.Draw();
    ASSERT_TRUE(add.IsVisible());
    // A dice drawn last: its cards are still to come, the button waits.
    CardPtr dice = round.storage().CreateCards(CARD_TYPE::BOOSTER_DICE, 1, nullptr).front();
    round.storage().PopCard(dice, TypesOfCardPlaces::OPEN_DECK);
    add.ChangeButtonVisibility();
    EXPECT_FALSE(add.IsVisible());
  }
}

// No boosters: the runner does nothing, and a booster value without a behaviour is left out.
TEST_F(BoostersTest, SortingKeepsTheOrderAndDropsUnknownBoosters) {
  std::vector<BoosterType> list{BoosterType::None,           BoosterType::BoosterTornado,   BoosterType::BoosterExtraCards,
                                static_cast<BoosterType>(7), BoosterType::BoosterWildCards, BoosterType::BoosterTornado};
  BoostersGameplayManager::SortBoosters(list);
  EXPECT_EQ(list, (std::vector<BoosterType>{BoosterType::BoosterExtraCards, BoosterType::BoosterWildCards,
                                            BoosterType::BoosterTornado}));
  Round round(world, RowLevel({{2, H}, {7, S}}, Deck(5)));
  ASSERT_TRUE(round.started);
  EXPECT_TRUE(round.screen()->boostersGameplayManager()->behaviours().empty());
  EXPECT_FALSE(round.screen()->boostersGameplayManager()->Is3DObjectActive());
  EXPECT_EQ(round.storage().CountCards(TypesOfCardPlaces::DECK), 4);
}

}  // namespace
}  // namespace Tillbrook::Game
