// The round's bought helpers in the game as it ships, pressed on the HUD: the first round's deck is
// drawn empty, "+5 cards" buys five cards for the price it shows, then the wild card jumps onto the
// open deck for its price and a field card that fits nothing else is played on it. The HUD with
// both purchases is drawn offscreen (saved beside the test binary); the coins paid are read back
// from the stored profile after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "app/AppManager.h"
#include "core/StringUtils.h"
#include "data/UserProfileData.h"
#include "game/boosters/GameBoostersManager.h"
#include "game/table/CardStorage.h"
#include "game/table/FieldScale.h"
#include "game/table/Layers.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "round/boosters/BoosterAnimations.h"
#include "round/boosters/DiceBoosterView.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/GUIHelperButtons.h"
#include "round/hud/RadevoGameHUDManager.h"
#include "src/app/AssembledGame.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

GameHUDManager* HelpersHudOf(GamePlayer& player) {
  RadevoGameScreen* round = player.Round();
  auto hud = round ? std::dynamic_pointer_cast<RoundHud>(round->hud()) : nullptr;
  return hud ? hud->manager() : nullptr;
}

void Draw(Platform::Engine& engine, const std::string& name) { TillbrookTest::SaveFrame(engine, "helpers_" + name + ".png"); }

// One piece of each booster in stock (the level start takes along only what the player holds), selected.
void StockEveryBooster() {
  auto* boosters = AppManager::GetInheritorsOf<GameBoostersManager>().front();
  for (BoosterType b : {BoosterType::BoosterTornado, BoosterType::BoosterWildCards, BoosterType::BoosterExtraCards}) {
    GameBoosterProfile piece;
    piece.BoosterType = b;
    piece.Amount = 1;
    boosters->AddBooster(piece, false);
    boosters->SetBoosterStatus(b, BoosterGameStatus::InUse);
  }
}

// What the player pays for a price text: nothing while it reads "free N".
// A price in coins shows its coin, left of the number and clear of it; a count of free uses none.
::testing::AssertionResult CoinBesideThePrice(const GUIButtonWithPrice& button) {
  const Platform::TextLabel* label = button.priceLabel_.get();
  const Platform::SceneObject* coin = button.priceCoin_.get();
  if (!label || !coin) return ::testing::AssertionFailure() << "the price has no label or no coin";
  const bool free = label->text().rfind("free", 0) == 0;
  if (coin->activeInHierarchy() == free)
    return ::testing::AssertionFailure() << "the coin is " << (free ? "shown" : "missing") << " beside \"" << label->text()
                                         << "\"";
  if (free) return ::testing::AssertionSuccess();
  const auto* rect = coin->GetComponent<Platform::RectTransform>();
  const float coinRight = rect->anchoredPosition().x + rect->sizeDelta().x * 0.5f;
  const float textLeft = -label->PreferredSize().x * 0.5f;
  if (coinRight > textLeft)
    return ::testing::AssertionFailure() << "the coin (right edge " << coinRight << ") runs over \"" << label->text()
                                         << "\" (left edge " << textLeft << ")";
  return ::testing::AssertionSuccess();
}

int32_t Paid(const std::string& priceText) {
  if (priceText.rfind("free", 0) == 0) return 0;
  std::string digits;
  for (char c : priceText)
    if (c >= '0' && c <= '9') digits += c;
  return digits.empty() ? -1 : std::stoi(digits);
}

TEST(AssembledHelpers, CardsAndAWildCardAreBoughtOnTheHudAndPaidOnce) {
  AssembledGame game;
  game.SetLooksShown(true);
  ASSERT_TRUE(game.Start());
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  GameHUDManager* hud = HelpersHudOf(player);
  ASSERT_NE(hud, nullptr);
  GUIAddCardsButton* add = hud->guiAddCardsManager.get();
  GUIWildCardButton* wild = hud->guiUseWildCardManager.get();
  ASSERT_TRUE(add && wild);
  EXPECT_FALSE(add->visible()) << "the deck still holds cards";
  ASSERT_TRUE(wild->visible()) << "the wild card is offered from the first round";
  const auto profile = game.Profile();
  const auto storage = player.Round()->cardStorage();

  // The deck drawn empty.
  for (int i = 0; i < 200 && storage->HasAnyCards(TypesOfCardPlaces::DECK); ++i) {
    ASSERT_TRUE(player.TapCard(storage->GetLastCard(TypesOfCardPlaces::DECK)));
    ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 600));
  }
  ASSERT_FALSE(storage->HasAnyCards(TypesOfCardPlaces::DECK));
  ASSERT_TRUE(add->visible()) << "the empty deck offers cards";
  Draw(game.engine(), "empty_deck");

  // Five cards bought.
  const std::string addPrice = add->priceLabel_->text();
  EXPECT_TRUE(CoinBesideThePrice(*add));
  const int32_t addPaid = Paid(addPrice);
  ASSERT_GE(addPaid, 0) << addPrice;
  const int32_t coinsBefore = profile->Coins();
  ASSERT_TRUE(player.TapButton(*add->button.get()));
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 600));
  EXPECT_EQ(storage->CountCards(TypesOfCardPlaces::DECK), 5);
  EXPECT_EQ(coinsBefore - profile->Coins(), addPaid) << "the price shown is the price paid";
  EXPECT_FALSE(add->visible());
  Draw(game.engine(), "cards_bought");
  for (const auto& card : storage->GetCards(TypesOfCardPlaces::DECK))
    EXPECT_TRUE(card->IsActive()) << "the bought cards are shown";

  // The wild card bought and landed on the open deck.
  EXPECT_TRUE(CoinBesideThePrice(*wild));
  const int32_t wildPaid = Paid(wild->priceLabel_->text());
  ASSERT_GE(wildPaid, 0);
  const int32_t coinsBeforeWild = profile->Coins();
  ASSERT_TRUE(player.TapButton(*wild->button.get()));
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 600));
  const CardPtr top = storage->GetLastCard(TypesOfCardPlaces::OPEN_DECK);
  ASSERT_TRUE(top && top->Model());
  ASSERT_EQ(top->Model()->cardType, CARD_TYPE::WILD_CARD);
  EXPECT_TRUE(top->IsActive() && top->IsOpen());
  const Platform::Vector3 openDeck = player.Round()->layers()->openDeck->origin;
  EXPECT_NEAR(top->WorldPosition().x, openDeck.x, 0.01f) << "it landed on the open deck";
  EXPECT_NEAR(top->WorldPosition().y, openDeck.y, 0.01f);
  EXPECT_EQ(coinsBeforeWild - profile->Coins(), wildPaid);
  Draw(game.engine(), "round");

  // Any open field card plays on it.
  CardPtr playable;
  for (const auto& card : storage->GetCards(TypesOfCardPlaces::FIELD))
    if (card && card->Unlocked() && card->IsTouchEnabled()) playable = card;
  ASSERT_NE(playable, nullptr);
  const int32_t id = playable->Model()->id;
  ASSERT_TRUE(player.TapCard(playable));
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 600));
  EXPECT_FALSE(storage->HasCardID(id, TypesOfCardPlaces::FIELD)) << "played on the wild card";
  const int32_t coinsAfter = profile->Coins();

  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->Coins(), coinsAfter) << "both purchases are stored, paid once";
}

}  // namespace

namespace {

// A level started with all three boosters selected on the map: the tornado, two wild cards and
// the dice lie in the round's deck; drawn, the tornado sweeps the field and the dice adds cards.
TEST(AssembledHelpers, ALevelStartedWithEveryBoosterGetsTheirCardsAndTheTornadoSweeps) {
  AssembledGame game;
  game.SetLooksShown(true);
  ASSERT_TRUE(game.Start());
  GamePlayer& player = game.player();
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  StockEveryBooster();
  ASSERT_TRUE(player.StepUntil(
      [&] {
        if (!player.Round()) player.PlayStep();
        return player.Round() && player.RoundWaitsForPlayer();
      },
      60 * 60));
  const auto storage = player.Round()->cardStorage();
  auto count = [&](TypesOfCardPlaces place, CARD_TYPE type) {
    int n = 0;
    for (const auto& c : storage->GetCards(place))
      if (c && c->Model() && c->Model()->cardType == type) ++n;
    return n;
  };
  EXPECT_EQ(count(TypesOfCardPlaces::DECK, CARD_TYPE::BOOSTER_TORNADO), 1);
  EXPECT_EQ(count(TypesOfCardPlaces::DECK, CARD_TYPE::WILD_CARD), 2);
  EXPECT_EQ(count(TypesOfCardPlaces::DECK, CARD_TYPE::BOOSTER_DICE), 1);
  Draw(game.engine(), "boosters_start");

  const size_t fieldBefore = storage->GetCards(TypesOfCardPlaces::FIELD).size();
  bool swept = false;
  // The drawn tornado card's own clip, frame by frame: it swings out to the field's left edge and
  // blows across to the right, spinning, and is gone when the round waits again.
  float leftmost = 1e9f, rightmost = -1e9f, spin = 0;
  CardPtr tornado;
  const auto watchTornado = [&] {
    if (!player.Round()) return;
    for (const auto& c : storage->GetCards(TypesOfCardPlaces::CLOUD))
      if (c && c->Model() && c->Model()->cardType == CARD_TYPE::BOOSTER_TORNADO) tornado = c;
    if (!tornado || !tornado->IsActive()) return;
    leftmost = std::min(leftmost, tornado->WorldPosition().x);
    rightmost = std::max(rightmost, tornado->WorldPosition().x);
    spin = std::max(spin, std::fabs(tornado->RotationZ()));
  };
  for (int i = 0; i < 80 && !swept && storage->HasAnyCards(TypesOfCardPlaces::DECK); ++i) {
    const CardPtr top = storage->GetLastCard(TypesOfCardPlaces::OPEN_DECK);
    CardPtr target = storage->GetLastCard(TypesOfCardPlaces::DECK);
    if (top && top->Model() && top->Model()->cardType == CARD_TYPE::WILD_CARD)
      for (const auto& c : storage->GetCards(TypesOfCardPlaces::FIELD))
        if (c && c->Unlocked() && c->IsTouchEnabled()) target = c;
    ASSERT_TRUE(player.TapCard(target));
    ASSERT_TRUE(player.StepUntil(
        [&] {
          watchTornado();
          return player.RoundWaitsForPlayer() || !player.Round();
        },
        60 * 20));
    if (!player.Round()) break;
    swept = count(TypesOfCardPlaces::CLOUD, CARD_TYPE::BOOSTER_TORNADO) == 1;
  }
  ASSERT_TRUE(swept) << "the tornado card was drawn and blew away";
  const float edge = TornadoCardsRemoveAnimation::kLeftEdge * FieldScale::SCALE_FACTOR;
  EXPECT_LT(leftmost, edge + 0.5f) << "the tornado card swung out to the field's left edge";
  EXPECT_GT(rightmost, -edge - 0.5f) << "and blew across to its right edge";
  EXPECT_GT(spin, 90.0f) << "spinning";
  ASSERT_NE(tornado, nullptr);
  EXPECT_FALSE(tornado->IsActive()) << "and is gone";
  if (player.Round()) {
    EXPECT_LT(storage->GetCards(TypesOfCardPlaces::FIELD).size(), fieldBefore - 1) << "the sweep took field cards";
    Draw(game.engine(), "after_tornado");
  }
}

// The booster cards fly from the field into the deck at the level start (frame by frame: a booster
// card is seen high above the deck row on its way, turning), and the drawn dice turns into a die
// that rolls, settles on the number of cards it brings, and goes while they fly in one by one.
TEST(AssembledHelpers, BoosterCardsFlyIntoTheDeckAndTheDiceRollsTheCardsItBrings) {
  AssembledGame game;
  game.SetLooksShown(true);
  ASSERT_TRUE(game.Start());
  GamePlayer& player = game.player();
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  StockEveryBooster();
  const auto isBooster = [](const CardPtr& c) {
    const CARD_TYPE t = c && c->Model() ? c->Model()->cardType : CARD_TYPE::REGULAR_CARD;
    return t == CARD_TYPE::BOOSTER_TORNADO || t == CARD_TYPE::WILD_CARD || t == CARD_TYPE::BOOSTER_DICE;
  };
  float highest = -1e9f, deckY = 0;
  bool turned = false, drawnInFlight = false;
  ASSERT_TRUE(player.StepUntil(
      [&] {
        if (!player.Round()) player.PlayStep();
        RadevoGameScreen* round = player.Round();
        if (round && round->cardStorage() && round->layers() && round->layers()->deck) {
          deckY = round->layers()->deck->origin.y;
          for (const auto& c : round->cardStorage()->GetCards(TypesOfCardPlaces::DECK)) {
            if (!isBooster(c) || !c->IsActive()) continue;
            const float y = c->WorldPosition().y;
            if (y > highest) highest = y;
            const float turn = std::fmod(std::fabs(c->RotationZ()), 360.0f);
            turned = turned || (turn > 20 && turn < 340);
            if (y > deckY + 1.0f && !drawnInFlight) {
              drawnInFlight = true;
              Draw(game.engine(), "booster_card_flying");
            }
          }
        }
        return round && player.RoundWaitsForPlayer();
      },
      60 * 60));
  EXPECT_GT(highest, deckY + 1.0f) << "a booster card passed high over the deck row on its way in";
  EXPECT_TRUE(turned) << "and turned on the way";
  const auto storage = player.Round()->cardStorage();
  for (const auto& c : storage->GetCards(TypesOfCardPlaces::DECK))
    EXPECT_NEAR(c->WorldPosition().y, deckY, 0.01f) << "every card landed in the deck row";

  // Draw until the dice is drawn, frame by frame once it is.
  // The die's object goes with its animation: it is held by a handle that reads empty then.
  Platform::Handle<DicesBooster> die;
  bool seen = false, rolled = false;
  int settledOn = 0, broughtCards = -1, flyingAfterSettle = 0;
  float diceCardHighest = -1e9f;
  const float openDeckY = player.Round()->layers()->openDeck->origin.y;
  const auto deckIds = [&] {
    std::set<int32_t> ids;
    for (const auto& c : storage->GetCards(TypesOfCardPlaces::DECK))
      if (c && c->Model()) ids.insert(c->Model()->id);
    return ids;
  };
  for (int i = 0; i < 80 && !seen && storage->HasAnyCards(TypesOfCardPlaces::DECK); ++i) {
    const std::set<int32_t> before = deckIds();
    // A wild card on the open deck is played on first (the deck waits for it).
    CardPtr target = storage->GetLastCard(TypesOfCardPlaces::DECK);
    const CardPtr top = storage->GetLastCard(TypesOfCardPlaces::OPEN_DECK);
    if (top && top->Model() && top->Model()->cardType == CARD_TYPE::WILD_CARD)
      for (const auto& c : storage->GetCards(TypesOfCardPlaces::FIELD))
        if (c && c->Unlocked() && c->IsTouchEnabled()) target = c;
    ASSERT_TRUE(player.TapCard(target));
    for (int f = 0; f < 60 * 20; ++f) {
      player.Step(1);
      if (!player.Round()) break;
      for (const auto& c : storage->GetCards(TypesOfCardPlaces::CLOUD))
        if (c && c->Model() && c->Model()->cardType == CARD_TYPE::BOOSTER_DICE && c->IsActive())
          diceCardHighest = std::max(diceCardHighest, c->WorldPosition().y);
      const auto dice = player.Round()->gameObject().GetComponentsInChildren<DicesBooster>(true);
      if (!dice.empty() && !die.get()) {
        die = Platform::SceneObject::HandleOf(dice.front());
        seen = true;
      }
      if (DicesBooster* d = die.get(); d && d->gameObject().activeInHierarchy()) {
        if (d->Rolling()) rolled = true;
        if (!d->Rolling() && rolled && settledOn == 0) {
          settledOn = d->Face();
          broughtCards = 0;
          for (int32_t id : deckIds()) broughtCards += before.count(id) == 0;
          Draw(game.engine(), "dice_settled");
        }
        if (settledOn > 0)
          for (const auto& c : storage->GetCards(TypesOfCardPlaces::DECK))
            if (c->IsActive() && c->WorldPosition().y > deckY + 0.5f) ++flyingAfterSettle;
      }
      if (f > 30 && player.RoundWaitsForPlayer() && (!die.get() || !die.get()->gameObject().activeInHierarchy())) break;
    }
    if (!player.Round()) break;
  }
  int diceGone = 0;
  for (const auto& c : storage->GetCards(TypesOfCardPlaces::CLOUD))
    diceGone += c && c->Model() && c->Model()->cardType == CARD_TYPE::BOOSTER_DICE;
  ASSERT_TRUE(seen) << "the dice was drawn and rolled a die (round " << (player.Round() != nullptr) << ", dice drawn " << diceGone
                    << ", deck " << storage->GetCards(TypesOfCardPlaces::DECK).size() << ")";
  EXPECT_GT(diceCardHighest, openDeckY + 1.0f) << "the drawn dice card flew up off the open deck into its die";
  EXPECT_TRUE(rolled) << "the die tumbled first";
  ASSERT_GE(settledOn, 1);
  ASSERT_LE(settledOn, 5);
  EXPECT_GT(flyingAfterSettle, 0) << "its cards flew in after it had settled";
  EXPECT_TRUE(!die.get() || !die.get()->gameObject().activeInHierarchy()) << "the die is gone";
  EXPECT_EQ(settledOn, broughtCards) << "the die shows the number of cards it brought";
}

}  // namespace
