// Taps as a player gives them on the round's table, in the game as it ships: a finger rests 60 to
// 120 ms on the glass and the next tap comes while the last card still flies. Every tap on a
// playable card, on the deck and on Undo takes effect: a card that is still turning face up, or a
// deck whose row still slides, takes the tap once it rests; and quick undos leave the table at rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>

#include "core/ActionManager.h"
#include "data/UserProfileData.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/Layers.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Display.h"
#include "platform/ui/RectTransform.h"
#include "round/animation/CardStepTools.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/GUIHudViews.h"
#include "round/hud/RadevoGameHUDManager.h"
#include "src/app/AssembledGame.h"
#include "ui/framework/BaseDialog.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

GameHUDManager* TapsHudOf(GamePlayer& player) {
  RadevoGameScreen* round = player.Round();
  auto hud = round ? std::dynamic_pointer_cast<RoundHud>(round->hud()) : nullptr;
  return hud ? hud->manager() : nullptr;
}

// In its place to a hair: a card that flew back by an undo lands there through the field's
// transform, off by a rounding.
bool AtItsPlace(const BaseCard& card) {
  constexpr float kHair = 1e-4f;
  return card.Model() && std::fabs(card.LocalPosition().x - card.Model()->x) < kHair &&
         std::fabs(card.LocalPosition().y - card.Model()->y) < kHair;
}

// Where the deck's pile lies on the screen: a player taps the pile, not the card flying onto it.
Platform::Vector2 DeckOnScreen(const RadevoGameScreen& round) {
  const Platform::Vector3 deck = Platform::Camera::main()->WorldToScreenPoint(round.layers()->deck->origin);
  return Platform::Vector2(deck.x, deck.y);
}

// A press, the finger resting `holdFrames` frames, and the lift, through the window's own events.
void Press(AssembledGame& game, Platform::Vector2 at, int holdFrames) {
  Platform::PressPointer(game.display(), true, at);
  game.player().Step(holdFrames);
  Platform::PressPointer(game.display(), false, at);
  game.player().Step();
}

// A new player's first table, at rest and waiting for the player, with `undos` free undos (a refused
// undo opens the market, which is another story).
::testing::AssertionResult AtTheFirstTable(AssembledGame& game, bool windowed, int32_t undos) {
  game.SetWindowed(windowed);
  if (!game.Start(1)) return ::testing::AssertionFailure() << "no start: " << game.windowProblem();
  GamePlayer& player = game.player();
  if (!player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30))
    return ::testing::AssertionFailure() << "the first round never waited for the player";
  if (undos > 0) game.Profile()->FreeHelpers->freeUndo.value = undos;
  return ::testing::AssertionSuccess();
}

TEST(AssembledWindowTaps, EveryTapAtAPlayersSpeedTakesEffectEvenWhileCardsFly) {
  AssembledGame game;
  ASSERT_TRUE(AtTheFirstTable(game, true, 1000));
  GamePlayer& player = game.player();
  RadevoGameScreen* round = player.Round();
  const auto storage = round->cardStorage();
  std::mt19937 rng(5);
  std::ostringstream lost;
  int taps = 0, duringFlights = 0, undos = 0, undosToGo = 0;
  bool ended = false;
  for (int i = 0; i < 400 && !ended && player.Round() == round; ++i) {
    GameHUDManager* hud = TapsHudOf(player);
    ASSERT_NE(hud, nullptr);
    // Now and then three quick undos; else a playable card at its place, else the deck, else the
    // end-round button.
    if (undosToGo == 0 && rng() % 8 == 0) undosToGo = 3;
    GUIUndoButton* undo = hud->guiUndoManager.get();
    std::string kind;
    CardPtr card;
    Platform::Vector2 at;
    if (undosToGo > 0 && undo && undo->visible() && storage->CountCards(TypesOfCardPlaces::OPEN_DECK) > 1) {
      kind = "undo";
      at = GamePlayer::ScreenPointOf(*undo->button.get()->gameObject().GetComponent<Platform::RectTransform>());
      --undosToGo;
    } else {
      undosToGo = 0;
      for (const auto& c : round->unlockedCardManager()->GetAvailableNeighborCardsForHand())
        if (c && c->IsActive() && AtItsPlace(*c)) {
          card = c;
          break;
        }
      if (card) {
        kind = "card";
        at = *player.ScreenPointOf(*card);
      } else if (storage->HasAnyCards(TypesOfCardPlaces::DECK)) {
        kind = "deck";
        at = DeckOnScreen(*round);
      } else if (GUIEndGameButton* end = hud->guiEndGameManager.get(); end && end->visible()) {
        kind = "end round";
        at = GamePlayer::ScreenPointOf(*end->button.get()->gameObject().GetComponent<Platform::RectTransform>());
      } else if (!storage->HasAnyCards(TypesOfCardPlaces::FIELD)) {
        break;  // won
      }
    }
    if (kind.empty()) {
      player.Step();
      continue;
    }
    const int field = storage->CountCards(TypesOfCardPlaces::FIELD);
    const int deck = storage->CountCards(TypesOfCardPlaces::DECK);
    const int open = storage->CountCards(TypesOfCardPlaces::OPEN_DECK);
    if (round->IsAnimating()) ++duringFlights;
    Press(game, at, 4 + static_cast<int>(rng() % 4));
    ++taps;
    // The player sees the tap's effect (a card leaves, or one comes back) before tapping on.
    auto tookEffect = [&] {
      if (kind == "card") return storage->CountCards(TypesOfCardPlaces::FIELD) < field;
      if (kind == "deck") return storage->CountCards(TypesOfCardPlaces::DECK) < deck;
      if (kind == "undo") return storage->CountCards(TypesOfCardPlaces::OPEN_DECK) < open;
      return player.TopDialog() != nullptr || player.Round() != round;
    };
    if (!player.StepUntil(tookEffect, 60)) lost << kind << " tap " << taps << "; ";
    if (kind == "undo") ++undos;
    ended = kind == "end round";
    // The next tap comes 50 to 300 ms later, often while the last card still flies.
    player.Step(3 + static_cast<int>(rng() % 15));
  }
  EXPECT_EQ(lost.str(), "") << "taps that did nothing, of " << taps;
  EXPECT_GE(taps, 60);
  EXPECT_GE(duringFlights, 20) << "taps while cards were still moving";
  EXPECT_GE(undos, 6);
  EXPECT_TRUE(ended || !storage->HasAnyCards(TypesOfCardPlaces::FIELD)) << "the round was played to its end";
}

// The undo of a card that had opened another, while that other card is still on its way back to the
// field from its own undo: both return, and the table comes to rest with every card taking taps.
constexpr float kLeftOfTheWay = 0.3f;

TEST(AssembledTaps, AnUndoWhileTheCardItOpenedStillFliesBackLeavesTheTableAtRest) {
  AssembledGame game;
  ASSERT_TRUE(AtTheFirstTable(game, false, 10));
  GamePlayer& player = game.player();
  RadevoGameScreen* round = player.Round();
  const auto storage = round->cardStorage();
  auto rests = [&] { return player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 3); };

  // Play on (drawing when nothing fits) until a played card opens one that can be played next.
  CardPtr first, second;
  for (int i = 0; i < 80 && !second; ++i) {
    const CardList playable = round->unlockedCardManager()->GetAvailableNeighborCardsForHand();
    if (playable.empty()) {
      ASSERT_TRUE(player.TapCard(storage->GetLastCard(TypesOfCardPlaces::DECK)));
      ASSERT_TRUE(rests());
      continue;
    }
    ASSERT_TRUE(player.TapCard(playable.front()));
    ASSERT_TRUE(rests());
    const auto drop = round->actionManager()->GetLastAction<CardAction>();
    ASSERT_TRUE(drop && drop->type == CardActionTypes::DROP_CARD_FROM_FIELD);
    const CardList now = round->unlockedCardManager()->GetAvailableNeighborCardsForHand();
    for (const auto& opened : CardStepTools::SubActionCards(*drop, CardActionTypes::OPEN_CARDS))
      if (std::find(now.begin(), now.end(), opened) != now.end()) {
        first = playable.front();
        second = opened;
        break;
      }
  }
  ASSERT_TRUE(second) << "no card opened a playable one";
  ASSERT_TRUE(player.TapCard(second));
  ASSERT_TRUE(rests());

  // Undo the second card, and the first while the second still flies back.
  Platform::Button* undo = TapsHudOf(player)->guiUndoManager.get()->button.get();
  ASSERT_TRUE(player.TapButton(*undo));
  const auto layer = round->layers()->GetCardsLayer(second->Model()->layerId);
  ASSERT_NE(layer, nullptr);
  const Platform::Vector3 home = layer->ToWorld(Platform::Vector3(second->Model()->x, second->Model()->y, 0));
  auto left = [&] {
    const Platform::Vector3 d = second->WorldPosition() - home;
    return std::sqrt(d.x * d.x + d.y * d.y);
  };
  const float way = left();
  ASSERT_GT(way, 0) << "the second card is on its way back";
  // The first undo lands while the second card is close to home: it turns that card face down as
  // the card arrives.
  ASSERT_TRUE(player.StepUntil([&] { return left() < way * kLeftOfTheWay; }, 60));
  ASSERT_GT(left(), 0) << "not home yet";
  ASSERT_TRUE(player.TapButton(*undo));
  ASSERT_TRUE(rests()) << "the table comes to rest";

  const CardList& field = storage->GetCards(TypesOfCardPlaces::FIELD);
  EXPECT_NE(std::find(field.begin(), field.end(), first), field.end()) << "both cards are back on the field";
  EXPECT_NE(std::find(field.begin(), field.end(), second), field.end());
  EXPECT_TRUE(AtItsPlace(*first));
  EXPECT_TRUE(AtItsPlace(*second));
  EXPECT_FALSE(second->IsOpen()) << "the card the first one covers is face down again";
  EXPECT_TRUE(first->IsOpen());
  EXPECT_TRUE(first->IsTouchEnabled());
  // And the first card plays again.
  ASSERT_TRUE(player.TapCard(first));
  EXPECT_TRUE(rests());
  EXPECT_EQ(storage->GetLastCard(TypesOfCardPlaces::OPEN_DECK), first);
}

}  // namespace

namespace {

// A card undone flies back to its place; the player taps it there again before it lands, where
// nothing is under the finger yet: the tap waits for the card and plays it once it is home.
TEST(AssembledTaps, ATapOnTheCardsPlaceWhileItFliesBackFromAnUndoPlaysItOnceItLands) {
  AssembledGame game;
  ASSERT_TRUE(AtTheFirstTable(game, true, 10));
  GamePlayer& player = game.player();
  RadevoGameScreen* round = player.Round();
  const auto storage = round->cardStorage();
  const CardList playable = round->unlockedCardManager()->GetAvailableNeighborCardsForHand();
  ASSERT_FALSE(playable.empty());
  const CardPtr card = playable.front();
  const Platform::Vector2 home = *player.ScreenPointOf(*card);
  ASSERT_TRUE(player.TapCard(card));
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 3));
  ASSERT_EQ(storage->GetLastCard(TypesOfCardPlaces::OPEN_DECK), card);

  Platform::Button* undo = TapsHudOf(player)->guiUndoManager.get()->button.get();
  ASSERT_TRUE(player.TapButton(*undo));
  const int field = storage->CountCards(TypesOfCardPlaces::FIELD);
  auto away = [&] {
    const Platform::Vector2 now = *player.ScreenPointOf(*card);
    return std::hypot(now.x - home.x, now.y - home.y);
  };
  // Well on its way, but far enough from home that no part of it is under the finger yet.
  ASSERT_GT(away(), 100.0f) << "the card flies back from the open deck";
  Press(game, home, 4);
  EXPECT_GT(away(), 0.0f) << "the card had not landed when the finger lifted";
  EXPECT_TRUE(player.StepUntil([&] { return storage->CountCards(TypesOfCardPlaces::FIELD) < field; }, 60))
      << "the tap played the card once it was home";
  EXPECT_EQ(storage->GetLastCard(TypesOfCardPlaces::OPEN_DECK).get(), card.get());
}

// Two quick taps on the deck while the card an undo took back still flies home: both wait for the
// pile to settle, and both draw, however fast the frames come once it has.
TEST(AssembledTaps, TwoDeckTapsHeldWhileAnUndoneDrawFliesBackBothDraw) {
  AssembledGame game;
  ASSERT_TRUE(AtTheFirstTable(game, true, 10));
  GamePlayer& player = game.player();
  RadevoGameScreen* round = player.Round();
  const auto storage = round->cardStorage();
  const Platform::Vector2 pile = DeckOnScreen(*round);
  ASSERT_TRUE(player.TapCard(storage->GetLastCard(TypesOfCardPlaces::DECK)));
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 3));
  Platform::Button* undo = TapsHudOf(player)->guiUndoManager.get()->button.get();
  ASSERT_TRUE(player.TapButton(*undo));
  const int deck = storage->CountCards(TypesOfCardPlaces::DECK);
  ASSERT_TRUE(round->IsAnimating()) << "the undone card flies back to the deck";
  Press(game, pile, 4);
  player.Step(8);
  ASSERT_TRUE(round->IsAnimating()) << "the second tap too comes while the card still flies";
  Press(game, pile, 4);
  EXPECT_TRUE(player.StepUntil([&] { return storage->CountCards(TypesOfCardPlaces::DECK) == deck - 2; }, 120))
      << "both taps drew: " << deck - storage->CountCards(TypesOfCardPlaces::DECK) << " of 2";
}

// A deck tap waits for the pile (an undone draw still flies back onto it) and an undo comes right
// after it: the undo takes back that draw, in the order the player tapped, not the card played
// before.
TEST(AssembledTaps, AnUndoTappedAfterAHeldDeckTapUndoesThatDraw) {
  AssembledGame game;
  ASSERT_TRUE(AtTheFirstTable(game, true, 10));
  GamePlayer& player = game.player();
  RadevoGameScreen* round = player.Round();
  const auto storage = round->cardStorage();
  auto rests = [&] { return player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 3); };
  const CardList playable = round->unlockedCardManager()->GetAvailableNeighborCardsForHand();
  ASSERT_FALSE(playable.empty());
  const CardPtr played = playable.front();
  ASSERT_TRUE(player.TapCard(played));
  ASSERT_TRUE(rests());
  const CardPtr drawn = storage->GetLastCard(TypesOfCardPlaces::DECK);
  ASSERT_TRUE(player.TapCard(drawn));
  ASSERT_TRUE(rests());
  Platform::Button* undo = TapsHudOf(player)->guiUndoManager.get()->button.get();
  ASSERT_TRUE(player.TapButton(*undo));
  ASSERT_TRUE(round->IsAnimating()) << "the undone card flies back to the deck";
  Press(game, DeckOnScreen(*round), 4);
  ASSERT_EQ(storage->GetLastCard(TypesOfCardPlaces::DECK), drawn) << "the deck tap waits for the pile";
  ASSERT_TRUE(player.TapButton(*undo));
  ASSERT_TRUE(rests());
  EXPECT_EQ(storage->GetLastCard(TypesOfCardPlaces::DECK).get(), drawn.get()) << "the draw was taken back";
  EXPECT_EQ(storage->GetLastCard(TypesOfCardPlaces::OPEN_DECK).get(), played.get()) << "the card played stays played";
}

// A tap on nothing while cards fly holds back no tap after it.
TEST(AssembledTaps, ATapOnNothingWhileCardsFlyHoldsNoTapBack) {
  AssembledGame game;
  ASSERT_TRUE(AtTheFirstTable(game, false, 0));
  GamePlayer& player = game.player();
  RadevoGameScreen* round = player.Round();
  const auto storage = round->cardStorage();
  // A draw sets the deck's row sliding and the drawn card flying.
  ASSERT_TRUE(player.TapCard(storage->GetLastCard(TypesOfCardPlaces::DECK)));
  ASSERT_TRUE(round->IsAnimating());
  // The open deck's pile takes no taps: a tap there is a tap on nothing.
  const Platform::Vector3 open = Platform::Camera::main()->WorldToScreenPoint(round->layers()->openDeck->origin);
  const Platform::Vector2 bare(open.x, open.y);
  player.TapAt(bare);
  CardPtr playable;
  for (const auto& c : round->unlockedCardManager()->GetAvailableNeighborCardsForHand())
    if (c && c->IsTouchEnabled() && AtItsPlace(*c)) playable = c;
  if (!playable) GTEST_SKIP() << "no card to play beside the draw under this seed";
  ASSERT_TRUE(round->IsAnimating()) << "the cards still fly";
  const int field = storage->CountCards(TypesOfCardPlaces::FIELD);
  Press(game, *player.ScreenPointOf(*playable), 1);
  EXPECT_LT(storage->CountCards(TypesOfCardPlaces::FIELD), field) << "the card is played at once";
}

}  // namespace
