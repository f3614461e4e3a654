// The round's bought helpers over headless rounds played by script, through the HUD's buttons:
// five cards into the empty deck (the price or a free helper, the fitting card of early levels,
// the purchase that undo never takes back, the deficit route to the market) and the wild card onto
// the open deck (played on by any rank, one at a time, never taken back).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "economy/ShowMarket.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/CardAction.h"
#include "game/table/GameRules.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "round/boosters/AddCardsManager.h"
#include "round/endround/GUIHelperManagers.h"
#include "round/hud/GUIHelperButtons.h"
#include "round/hud/GameHudFactory.h"
#include "round/hud/RadevoGameHUDManager.h"
#include "src/round/endround/EndRoundTestSupport.h"
#include "src/round/hud/HudTestSupport.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {

using EndRoundTesting::EventLog;
using EndRoundTesting::Param;
using EndRoundTesting::Round;
using EndRoundTesting::RoundOptions;
using EndRoundTesting::RowLevel;
using EndRoundTesting::World;

constexpr int kSuitH = 2, kSuitS = 1, kSuitD = 3;

using HudTesting::HudOf;
using HudTesting::Text;
using HudTesting::WithHud;

void Press(Round& round, GUIButton& button) {
  ASSERT_TRUE(button.button.get());
  button.button->onClick.Invoke();
  round.driver->Settle();
}

// Effect types logged on the round's queue while it lives.
struct EffectLog {
  explicit EffectLog(ActionManager& queue) : queue_(queue) {
    id_ = queue.AddListenerOfAdding<FXAction>([this](const BaseAction::ActionPtr& a) { types.push_back(a->type); });
  }
  ~EffectLog() { queue_.RemoveListenerOfAdding(typeid(FXAction), id_); }
  bool Has(const std::string& type) const { return std::find(types.begin(), types.end(), type) != types.end(); }
  std::vector<std::string> types;

 private:
  ActionManager& queue_;
  uint64_t id_ = 0;
};

bool FitsAnOpenFieldCard(Round& round, const CardPtr& card) {
  if (!card || !card->Model() || !card->Model()->HasValue()) return false;
  for (const auto& field : round.storage().GetCards(TypesOfCardPlaces::FIELD))
    if (field && field->Model() && field->Unlocked() && GameRules::AreNeighbors(*field->Model(), *card->Model())) return true;
  return false;
}

// A field that cannot be cleared from the deck's two cards: 1H opens, 12D is the last deck card.
nlohmann::json SmallDeckLevel() {
  return RowLevel({{2, kSuitH}, {3, kSuitH}, {4, kSuitH}, {9, kSuitS}}, {{12, kSuitD}, {1, kSuitH}});
}

class HelpersTest : public ::testing::Test {
 protected:
  Platform::Engine engine;
};

// The add-cards button as the player meets it: hidden while the deck holds cards, shown with its
// price when the last card was drawn; a tap pays 150 coins for five cards under the deck, the
// lowest of them (the fifth to be drawn) fits an open field card, and the button goes again.
TEST_F(HelpersTest, AddCardsButtonBuysFiveCardsIntoTheEmptyDeck) {
  World world(1000);
  EventLog events;
  Round round(world, SmallDeckLevel(), WithHud());
  ASSERT_TRUE(round.started);
  GUIAddCardsButton* add = HudOf(round).guiAddCardsManager.get();
  ASSERT_NE(add, nullptr);
  EXPECT_FALSE(add->visible());
  round.Draw();  // 12D, the deck is empty now
  ASSERT_EQ(round.storage().CountCards(TypesOfCardPlaces::DECK), 0);
  EXPECT_TRUE(add->visible());
  EXPECT_EQ(Text(add->priceLabel_), "150");
  const int32_t step = round.coins().counterOfAddCards->Index;

  Press(round, *add);
  const CardList deck = round.storage().CopyCards(TypesOfCardPlaces::DECK);
  ASSERT_EQ(deck.size(), 5u);
  EXPECT_EQ(world.profile->coins, 850);
  EXPECT_FALSE(add->visible());
  EXPECT_TRUE(FitsAnOpenFieldCard(round, deck.front())) << "the fifth card to be drawn fits the field on level 12";
  const auto taps = events.Named("tapAddCards");
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_TRUE(Param<bool>(*taps[0], "success"));
  EXPECT_EQ(Param<int64_t>(*taps[0], "price"), 150);
  EXPECT_EQ(Param<int64_t>(*taps[0], "index"), step);
  // The next purchase of the round costs the next step.
  for (int i = 0; i < 5; ++i) round.Draw();
  ASSERT_TRUE(add->visible());
  EXPECT_EQ(Text(add->priceLabel_), "200");
}

// Undo never takes a purchase back: drawing from the bought cards and undoing twice returns the
// drawn cards to the deck, but the five bought cards stay in play and their coins stay paid.
TEST_F(HelpersTest, UndoNeverTakesBackBoughtCards) {
  World world(1000);
  Round round(world, SmallDeckLevel(), WithHud());
  ASSERT_TRUE(round.started);
  round.Draw();
  ASSERT_TRUE(round.screen()->addCardsButton()->OnClick());
  round.driver->Settle();
  const CardList bought = round.storage().CopyCards(TypesOfCardPlaces::DECK);
  ASSERT_EQ(bought.size(), 5u);
  round.Draw();
  const int32_t coinsBeforeUndo = world.profile->coins;
  round.Undo();
  round.Undo();
  for (const auto& card : bought) {
    TypesOfCardPlaces place{};
    ASSERT_TRUE(round.storage().TryGetPlaceOfCard(card->Model()->id, place));
    EXPECT_EQ(place, TypesOfCardPlaces::DECK) << "card " << card->Model()->id;
  }
  EXPECT_LE(world.profile->coins, coinsBeforeUndo) << "no coins of the purchase come back";
  EXPECT_FALSE(round.screen()->addCardsButton()->IsVisible()) << "the deck is not empty";
}

// Undoing the draw of the last deck card fills the deck again: the button goes.
TEST_F(HelpersTest, UndoingTheLastDrawHidesTheAddCardsButton) {
  World world(1000);
  Round round(world, SmallDeckLevel(), WithHud());
  ASSERT_TRUE(round.started);
  GUIAddCardsButton* add = HudOf(round).guiAddCardsManager.get();
  round.Draw();
  ASSERT_TRUE(add->visible());
  round.Undo();
  EXPECT_EQ(round.storage().CountCards(TypesOfCardPlaces::DECK), 1);
  EXPECT_FALSE(add->visible());
}

// Early levels make the lowest bought card fit the field; from level 30 on no card is dealt early.
TEST_F(HelpersTest, OnlyLevelsUpTo29DealTheFittingCard) {
  struct Case {
    int32_t level;
    bool dealt;
  };
  for (const Case c : {Case{1, true}, Case{29, true}, Case{30, false}, Case{120, false}}) {
    World world(1000);
    Round round(world, SmallDeckLevel(), WithHud());
    ASSERT_TRUE(round.started);
    round.Draw();
    round.screen()->gameSessionModel()->globalLevelId = c.level;
    const CardList added = round.screen()->addCardsManager()->AddCards();
    ASSERT_EQ(added.size(), 5u);
    EXPECT_EQ(round.storage().GetCards(TypesOfCardPlaces::DECK).front(), added.front()) << "the first made lies lowest";
    EXPECT_EQ(added.front()->Model()->HasValue(), c.dealt) << "level " << c.level;
    if (c.dealt) {
      EXPECT_TRUE(FitsAnOpenFieldCard(round, added.front())) << "level " << c.level;
    }
    for (size_t i = 1; i < added.size(); ++i) EXPECT_FALSE(added[i]->Model()->HasValue()) << "level " << c.level << " card " << i;
  }
}

// Without the coins the tap adds nothing: it records the deficit and opens the market. A free
// added-cards helper pays instead, at a price of 0, also with no coins at all.
TEST_F(HelpersTest, AddCardsDeficitGoesToTheMarketAndAFreeHelperPays) {
  {
    World world(100);
    EventLog events;
    Round round(world, SmallDeckLevel(), WithHud());
    ASSERT_TRUE(round.started);
    round.Draw();
    const int32_t deficitsBefore = world.profile->deficitCounter;
    EffectLog effects(round.driver->actionManager());
    EXPECT_FALSE(round.screen()->addCardsButton()->OnClick());
    round.driver->Settle();
    EXPECT_EQ(round.storage().CountCards(TypesOfCardPlaces::DECK), 0);
    EXPECT_EQ(world.profile->coins, 100);
    EXPECT_TRUE(effects.Has(ShowMarket::SHOW_MARKET));
    const auto taps = events.Named("tapAddCards");
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_FALSE(Param<bool>(*taps[0], "success"));
    EXPECT_EQ(world.profile->deficitCounter, deficitsBefore + 1) << "the deficit is recorded";
  }
  {
    World world(0);
    world.profile->FreeHelpers->freeAdditionalCard.value = 1;
    EventLog events;
    Round round(world, SmallDeckLevel(), WithHud());
    ASSERT_TRUE(round.started);
    GUIAddCardsButton* add = HudOf(round).guiAddCardsManager.get();
    round.Draw();
    EXPECT_EQ(Text(add->priceLabel_), "free 1");
    Press(round, *add);
    EXPECT_EQ(round.storage().CountCards(TypesOfCardPlaces::DECK), 5);
    EXPECT_EQ(world.profile->coins, 0);
    EXPECT_EQ(world.profile->FreeHelpers->freeAdditionalCard.value, 0);
    const auto taps = events.Named("tapAddCards");
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_TRUE(Param<bool>(*taps[0], "success"));
    EXPECT_EQ(Param<int64_t>(*taps[0], "price"), 0);
  }
}

// Leaving the round stops the purchases: a tap after it adds nothing and the button is gone.
TEST_F(HelpersTest, NoCardsAreAddedAfterTheRoundWasLeft) {
  World world(1000);
  Round round(world, SmallDeckLevel(), WithHud());
  ASSERT_TRUE(round.started);
  round.Draw();
  ASSERT_TRUE(HudOf(round).guiAddCardsManager->visible());
  round.screen()->hud()->DisableAddingCards();
  EXPECT_FALSE(HudOf(round).guiAddCardsManager->visible());
  EXPECT_FALSE(round.screen()->addCardsButton()->OnClick());
  EXPECT_EQ(round.storage().CountCards(TypesOfCardPlaces::DECK), 0);
  EXPECT_EQ(world.profile->coins, 1000);
}

// The wild card: bought for its price onto the open deck, where any field card plays on it; a
// second tap while it lies there buys nothing and points at it; undo takes back neither the wild
// card nor anything before it.
TEST_F(HelpersTest, WildCardGoesOntoTheOpenDeckAndAnyRankPlaysOnIt) {
  World world(1000);
  EventLog events;
  Round round(world, SmallDeckLevel(), WithHud());
  ASSERT_TRUE(round.started);
  GUIWildCardButton* wild = HudOf(round).guiUseWildCardManager.get();
  ASSERT_NE(wild, nullptr);
  EXPECT_TRUE(wild->visible());
  EXPECT_EQ(Text(wild->priceLabel_), "100");
  ASSERT_TRUE(round.Tap(1).delivered());  // 2H on 1H
  Press(round, *wild);
  const CardPtr top = round.storage().GetLastCard(TypesOfCardPlaces::OPEN_DECK);
  ASSERT_TRUE(top && top->Model());
  EXPECT_EQ(top->Model()->cardType, CARD_TYPE::WILD_CARD);
  EXPECT_TRUE(top->IsActive() && top->IsOpen()) << "the wild card lands face up";
  EXPECT_EQ(world.profile->coins, 900);
  EXPECT_EQ(Text(wild->priceLabel_), "150");
  const auto taps = events.Named("tapWildCard");
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_TRUE(Param<bool>(*taps[0], "success"));
  EXPECT_EQ(Param<int64_t>(*taps[0], "price"), 100);

  // A second tap while it lies there.
  {
    EffectLog effects(round.driver->actionManager());
    Press(round, *wild);
    EXPECT_TRUE(effects.Has(FXAction::NOTIFY_ABOUT_AVAILABLE_WILD_CARD));
    EXPECT_EQ(world.profile->coins, 900);
    EXPECT_EQ(round.storage().GetCards(CARD_TYPE::WILD_CARD).size(), 1u);
    const auto again = events.Named("tapWildCard");
    ASSERT_EQ(again.size(), 2u);
    EXPECT_FALSE(Param<bool>(*again[1], "success"));
  }
  // Undo stops at the wild card: the 2H stays dropped.
  round.Undo();
  EXPECT_EQ(round.storage().GetLastCard(TypesOfCardPlaces::OPEN_DECK), top);
  EXPECT_FALSE(round.storage().HasCardID(1, TypesOfCardPlaces::FIELD));
  // 9S fits no rank next to 2H, but it plays on the wild card.
  ASSERT_TRUE(round.Tap(4).delivered());
  EXPECT_FALSE(round.storage().HasCardID(4, TypesOfCardPlaces::FIELD));
}

// A player with a free wild card and no coins buys at a price of 0; a player who cannot pay is
// sent to the market even when a wild card already lies on the open deck.
TEST_F(HelpersTest, WildCardFreeUseAndDeficit) {
  World world(0);
  world.profile->FreeHelpers->freeWildCard.value = 1;
  EventLog events;
  Round round(world, SmallDeckLevel(), WithHud());
  ASSERT_TRUE(round.started);
  GUIWildCardButton* wild = HudOf(round).guiUseWildCardManager.get();
  EXPECT_EQ(Text(wild->priceLabel_), "free 1");
  Press(round, *wild);
  EXPECT_EQ(round.storage().GetLastCard(TypesOfCardPlaces::OPEN_DECK)->Model()->cardType, CARD_TYPE::WILD_CARD);
  EXPECT_EQ(world.profile->FreeHelpers->freeWildCard.value, 0);
  EXPECT_EQ(world.profile->coins, 0);
  EXPECT_EQ(Text(wild->priceLabel_), "100");
  const int32_t deficitsBefore = world.profile->deficitCounter;
  {
    EffectLog effects(round.driver->actionManager());
    Press(round, *wild);
    EXPECT_TRUE(effects.Has(ShowMarket::SHOW_MARKET));
    EXPECT_FALSE(effects.Has(FXAction::NOTIFY_ABOUT_AVAILABLE_WILD_CARD));
  }
  const auto taps = events.Named("tapWildCard");
  ASSERT_EQ(taps.size(), 2u);
  EXPECT_TRUE(Param<bool>(*taps[0], "success"));
  EXPECT_EQ(Param<int64_t>(*taps[0], "price"), 0);
  EXPECT_FALSE(Param<bool>(*taps[1], "success"));
  EXPECT_EQ(world.profile->deficitCounter, deficitsBefore + 1) << "the deficit is recorded";
}

// Cards paid by an ad: the placement's number of cards under the deck, logged for the ad; the first
// such addition of a player always deals one of them a fitting value and marks the profile.
TEST_F(HelpersTest, TheFirstAdPaidCardsAlwaysCarryAFittingCard) {
  World world(1000);
  ASSERT_FALSE(world.profile->ExtraCardsForAdsWereBought());
  Round round(world, SmallDeckLevel(), WithHud());
  ASSERT_TRUE(round.started);
  round.Draw();
  AddCardsManager& manager = *round.screen()->addCardsManager();
  EffectLog effects(round.driver->actionManager());
  std::vector<std::string> logged;
  const auto id = round.driver->actionManager().AddListenerOfAdding<CardAction>(
      [&](const BaseAction::ActionPtr& a) { logged.push_back(a->type); });
  const CardList added = manager.AddCardsForAd(3);
  round.driver->actionManager().RemoveListenerOfAdding(typeid(CardAction), id);
  ASSERT_EQ(added.size(), 3u);
  EXPECT_EQ(round.storage().CountCards(TypesOfCardPlaces::DECK), 3);
  EXPECT_EQ(std::count(logged.begin(), logged.end(), std::string(CardActionTypes::ADD_CARDS_TO_DECK_FOR_AD)), 1);
  EXPECT_EQ(std::count_if(added.begin(), added.end(), [&](const CardPtr& c) { return FitsAnOpenFieldCard(round, c); }), 1);
  EXPECT_TRUE(world.profile->ExtraCardsForAdsWereBought());
  EXPECT_EQ(manager.numberOfUsedExtraCardsForAds, 1);
  EXPECT_EQ(world.profile->coins, 1000) << "an ad costs no coins";
}

// Booster cards go where their adding style puts them in the deck of that moment.
TEST_F(HelpersTest, BoosterCardsGoWhereTheirStyleSays) {
  struct Case {
    CardsAddingStyle style;
    int32_t i, n, index;
  };
  for (const Case c : {Case{CardsAddingStyle::FifthFromStart, 0, 10, 6}, Case{CardsAddingStyle::FifthFromStart, 0, 4, 0},
                       Case{CardsAddingStyle::FifthFromStart, 0, 2, 0}, Case{CardsAddingStyle::MiddleWithGap, 0, 9, 4},
                       Case{CardsAddingStyle::MiddleWithGap, 1, 10, 3}, Case{CardsAddingStyle::MiddleWithGap, 2, 3, 0},
                       Case{CardsAddingStyle::End, 0, 7, 0}, Case{CardsAddingStyle::End, 3, 7, 3},
                       Case{CardsAddingStyle::Random, 0, 0, 0}, Case{CardsAddingStyle::Beginning, 0, 5, 5}})
    EXPECT_EQ(AddCardsManager::IndexFor(c.style, c.i, c.n), c.index) << "style " << int(c.style) << " i " << c.i << " n " << c.n;
  for (int k = 0; k < 50; ++k) {
    const int32_t at = AddCardsManager::IndexFor(CardsAddingStyle::Random, 0, 6);
    EXPECT_TRUE(at >= 0 && at < 6) << at;
  }
}

}  // namespace
}  // namespace Tillbrook::Game
