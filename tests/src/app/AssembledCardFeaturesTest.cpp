// What the shipped round's cards show besides their faces: the coins a few covered cards carry are
// drawn on them (an offscreen frame shows the coin's gold where the icon is), the icon shrinks away
// over several frames when the player taps the card and its coins are collected, and every resting
// card casts its shadow while a card in flight casts one that moves off and fades.
#include <gtest/gtest.h>

#include <cmath>

#include "app/AppManager.h"
#include "core/ActionManager.h"
#include "economy/Currency.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/Layers.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "round/animation/FlyingPoints.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/endround/RadevoStreakManager.h"
#include "round/endround/StreakAction.h"
#include "round/hud/GUIHudViews.h"
#include "round/hud/GUIStarViews.h"
#include "round/hud/GUIStreakMeterView.h"
#include "round/hud/HudTexts.h"
#include "round/hud/RadevoGameHUDManager.h"
#include "round/table/CardView.h"
#include "src/app/AssembledGame.h"
#include "ui/looks/CardLooks.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

// The bot plays the round's moves until `done` holds (checked after each), the round ends or its
// screen goes; whether `done` held.
template <class Done>
bool BotPlaysUntil(GamePlayer& player, RadevoGameScreen* round, Done&& done) {
  for (int steps = 0; steps < 4000; ++steps) {
    if (done()) return true;
    if (player.Round() != round || round->gameSessionModel()->WasFinished()) return false;
    player.PlayStep();
  }
  return done();
}

CardList CoinCards(CardStorage& storage) {
  CardList out;
  for (const auto& c : storage.GetCards(TypesOfCardPlaces::FIELD))
    if (c && c->Model() && c->Model()->coins > 0) out.push_back(c);
  return out;
}

Platform::Vector2 CardFeaturesScreenOf(Platform::Vector3 world) {
  const Platform::Camera* camera = AppManager::mainCamera ? AppManager::mainCamera.get() : Platform::Camera::main();
  if (!camera) return Platform::Vector2(world.x, world.y);
  const Platform::Vector3 s = camera->WorldToScreenPoint(world);
  return Platform::Vector2(s.x, s.y);
}

bool IsCoinGold(Platform::Color c) {
  const Platform::Color g = CardLooks::kCoinColor;
  return std::fabs(c.r - g.r) < 0.08f && std::fabs(c.g - g.g) < 0.08f && std::fabs(c.b - g.b) < 0.08f;
}

TEST(AssembledGame, CoinCardsShowTheirCoinsUntilPlayedAndTheIconShrinksAwayWithTheDrop) {
  AssembledGame game;
  game.SetLooksShown(true);
  ASSERT_TRUE(game.Start(1));
  GamePlayer& player = game.player();
  RadevoGameScreen* round = player.Round();
  ASSERT_NE(round, nullptr);
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  std::shared_ptr<CardStorage> storage = round->cardStorage();
  CardViewLayer* views = round->cardViewLayer();
  ASSERT_TRUE(storage && views);

  const CardList coins = CoinCards(*storage);
  ASSERT_FALSE(coins.empty()) << "the shipped balance puts coins on a few covered cards";
  int goldSeen = 0;
  {
    Platform::Engine& engine = Platform::Engine::Current();
    auto renderer = Platform::OffscreenRenderer::Create(engine.screenWidth(), engine.screenHeight());
    ASSERT_TRUE(renderer);
    renderer->RenderFrame(engine);
    for (const auto& card : coins) {
      EXPECT_EQ(card->extraFeature().Icon(), FeatureIconKind::Coins);
      Platform::SceneObject* icon = views->IconOf(*card);
      ASSERT_NE(icon, nullptr) << "card " << card->Model()->id << " carries coins but draws no icon";
      EXPECT_TRUE(icon->activeInHierarchy());
      // The coin's rim is drawn lighter than its body: a few points off the centre are the body's gold.
      const Platform::Vector2 at = CardFeaturesScreenOf(icon->transform().position());
      for (int dx : {-9, 9})
        if (IsCoinGold(renderer->PixelAt(static_cast<int>(std::lround(at.x)) + dx,
                                         engine.screenHeight() - 1 - static_cast<int>(std::lround(at.y)))))
          ++goldSeen;
    }
    // Every card on the table casts a shadow.
    for (const auto& c : storage->GetCards(TypesOfCardPlaces::FIELD)) {
      Platform::SceneObject* shadow = views->ShadowOf(*c);
      ASSERT_NE(shadow, nullptr);
      EXPECT_TRUE(shadow->activeInHierarchy());
    }
  }
  EXPECT_GT(goldSeen, 0) << "no coin icon was seen gold on the screen";

  // The bot plays until a coin card can be played; the player taps it.
  CardPtr coinCard;
  BotPlaysUntil(player, round, [&] {
    if (player.RoundWaitsForPlayer())
      for (const auto& c : round->unlockedCardManager()->GetAvailableNeighborCardsForHand())
        if (c && c->Model() && c->Model()->coins > 0 && c->IsTouchEnabled()) coinCard = c;
    return coinCard != nullptr;
  });
  ASSERT_NE(coinCard, nullptr) << "no coin card became playable";
  Platform::SceneObject* icon = views->IconOf(*coinCard);
  ASSERT_NE(icon, nullptr);
  const Platform::Vector3 iconAt = icon->transform().position();
  ASSERT_TRUE(player.TapCard(coinCard));

  // The icon shrinks over several frames while its card flies, then goes.
  int shrinking = 0;
  bool gone = false;
  float highestShadowAlphaDrop = 0;
  for (int frame = 0; frame < 120 && !gone; ++frame) {
    Platform::Engine::Current().Step(1.0f / 60.0f);
    const float scale = icon->transform().localScale().x;
    if (icon->activeSelf() && scale > 0.01f && scale < 0.99f) ++shrinking;
    if (!icon->activeSelf()) gone = true;
    if (coinCard->AnimatedShadowShown())
      if (Platform::SceneObject* shadow = views->ShadowOf(*coinCard)) {
        const Platform::Vector3 s = shadow->transform().position();
        const Platform::Vector3 c = coinCard->WorldPosition();
        highestShadowAlphaDrop = std::max(highestShadowAlphaDrop, std::fabs(c.z));
        if (std::fabs(c.z) > 0.05f) {
          EXPECT_NE(s.x, c.x) << "a lifted card's shadow moves off";
        }
      }
  }
  EXPECT_GE(shrinking, 3) << "the coins' icon is seen shrinking over several frames";
  EXPECT_TRUE(gone) << "the icon goes once it has shrunk";
  EXPECT_FALSE(coinCard->extraFeature().IconShown());
  EXPECT_EQ(coinCard->Model()->coins, 0) << "the card's coins were collected";
  // The coins' flight leaves from where the icon showed them.
  std::shared_ptr<CurrencyAction> flight;
  for (const auto& a : round->actionManager()->GetAllActions<CurrencyAction>())
    if (a && a->type == CurrencyAction::CARD_FLYING_COINS) flight = a;
  ASSERT_NE(flight, nullptr);
  const auto* data = flight->DataAs<CurrencyFlightData>();
  ASSERT_NE(data, nullptr);
  EXPECT_NEAR(data->dropPosition.x, iconAt.x, 0.05f);
  EXPECT_NEAR(data->dropPosition.y, iconAt.y, 0.05f);
  EXPECT_GT(highestShadowAlphaDrop, 0.05f) << "the played card rose over the table and cast its moving shadow";
}

// A streak purpose that pays cards, completed by the bot in the game as tillbrook starts it, then
// taken back with the HUD's undo button: the reward cards leave the deck row, fly back up to the
// meter and are gone from the deck (hidden, in the cloud).
TEST(AssembledGame, UndoingAPurposeThatPaidCardsFliesTheRewardCardsBackToTheMeter) {
  AssembledGame game;
  ASSERT_TRUE(game.Start(1));
  GamePlayer& player = game.player();
  RadevoGameScreen* round = player.Round();
  ASSERT_NE(round, nullptr);
  ActionManager* log = round->actionManager();
  std::shared_ptr<CardStorage> storage = round->cardStorage();
  const Platform::Vector3 deck = round->layers()->deck->origin;

  auto rewardAction = [&]() -> std::shared_ptr<CardAction> {
    for (const auto& a : log->GetAllActions<StreakAction>())
      if (a && a->type == StreakActionTypes::TAKE_CARDS_AND_CHANGE_PURPOSE)
        if (auto reward = std::dynamic_pointer_cast<CardAction>(a->GetSubActionByType(CardActionTypes::STREAK_CARD_REWARD)))
          return reward;
    return nullptr;
  };
  std::shared_ptr<CardAction> reward;
  BotPlaysUntil(player, round, [&] { return (reward = rewardAction()) != nullptr; });
  if (!reward) GTEST_SKIP() << "the bot finished no purpose paying cards with this deal";
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  ASSERT_TRUE(reward->cards() && !reward->cards()->empty());
  const CardList cards = *reward->cards();
  for (const auto& c : cards) ASSERT_TRUE(storage->HasCardID(c->Model()->id, TypesOfCardPlaces::DECK));

  auto round_hud = std::dynamic_pointer_cast<RoundHud>(round->hud());
  ASSERT_TRUE(round_hud && round_hud->manager());
  GUIUndoButton* undo = round_hud->manager()->guiUndoManager.get();
  ASSERT_TRUE(undo && undo->visible());
  ASSERT_TRUE(player.TapButton(*undo->button.get()));

  float highest = deck.y;
  for (int frame = 0; frame < 60 * 5; ++frame) {
    game.engine().Step(1.0f / 60.0f);
    for (const auto& c : cards)
      if (c->IsActive()) highest = std::max(highest, c->WorldPosition().y);
    if (player.RoundWaitsForPlayer() && frame > 30) break;
  }
  EXPECT_GT(highest, deck.y + 3.0f) << "the reward cards fly back up to the meter";
  for (const auto& c : cards) {
    EXPECT_FALSE(c->IsActive()) << "card " << c->Model()->id << " is hidden once back";
    EXPECT_TRUE(storage->HasCardID(c->Model()->id, TypesOfCardPlaces::CLOUD));
    EXPECT_FALSE(c->IsOpen());
  }
  EXPECT_EQ(rewardAction(), nullptr) << "the purpose change left the log with its undo";
}

// A moving pattern in the game as tillbrook starts it: when the bot's play lets the field slide
// ("MOVE_FIELD"), the field is seen between its two places over several frames, not jumping.
TEST(AssembledGame, AMovingPatternsFieldSlidesOverSeveralFrames) {
  AssembledGame game;
  game.SetAssetsDir(TillbrookTest::AssetsWithFirstLevel(
      game.assetsDir(), std::filesystem::path(TB_BINARY_DIR) / "cardfx_moving_assets", "moving_1"));
  ASSERT_TRUE(game.Start(1));
  GamePlayer& player = game.player();
  RadevoGameScreen* round = player.Round();
  ASSERT_NE(round, nullptr);
  ActionManager* log = round->actionManager();
  auto slides = [&] {
    int n = 0;
    for (const auto& a : log->GetAllActions<CardAction>())
      if (a && a->type == CardActionTypes::MOVE_FIELD) ++n;
    return n;
  };
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  const float start = round->layers()->field->origin.x;
  int between = 0;
  float last = start;
  for (int frames = 0; frames < 60 * 600 && slides() == 0; ++frames) {
    if (player.Round() != round || round->gameSessionModel()->WasFinished()) break;
    if (player.RoundWaitsForPlayer())
      player.PlayStep();
    else
      game.engine().Step(1.0f / 60.0f);
  }
  ASSERT_GE(slides(), 1) << "the field never slid";
  for (int frame = 0; frame < 90; ++frame) {
    game.engine().Step(1.0f / 60.0f);
    const float x = round->layers()->field->origin.x;
    if (x != last) ++between;
    last = x;
  }
  EXPECT_GE(between, 5) << "the field moved over several frames";
  EXPECT_NE(round->layers()->field->origin.x, start);
}

// A purpose completed by the bot's play: the stars it wins fly from the streak meter over the HUD
// (a flying-stars view shows under the HUD's overlay) and the star counter counts only once they
// land, ending at the streak's total.
TEST(AssembledGame, TheStarsAPurposeWinsFlyIntoTheStarCounter) {
  AssembledGame game;
  ASSERT_TRUE(game.Start(1));
  GamePlayer& player = game.player();
  RadevoGameScreen* round = player.Round();
  ASSERT_NE(round, nullptr);
  auto hud = std::dynamic_pointer_cast<RoundHud>(round->hud());
  ASSERT_TRUE(hud && hud->manager());
  GUIStarStorageManager* counter = hud->manager()->guiStarStorageManager.get();
  Platform::SceneObject* overlay = hud->manager()->Overlay.get();
  ASSERT_TRUE(counter && overlay);
  ActionManager* log = round->actionManager();
  auto changes = [&] {
    int n = 0;
    for (const auto& a : log->GetAllActions<StreakAction>())
      if (a && (a->type == StreakActionTypes::TAKE_CARDS_AND_CHANGE_PURPOSE ||
                a->type == StreakActionTypes::TAKE_COINS_AND_CHANGE_PURPOSE))
        ++n;
    return n;
  };
  const int32_t before = counter->targetValue();
  if (!BotPlaysUntil(player, round, [&] { return changes() > 0; })) GTEST_SKIP() << "the bot completed no purpose with this deal";
  const int32_t total = round->streakManager()->Stars();
  ASSERT_GT(total, before) << "a completed purpose wins stars";

  bool flightSeen = false;
  int framesBeforeCounting = 0;
  for (int frame = 0; frame < 60 * 6 && counter->shownValue() != total; ++frame) {
    game.engine().Step(1.0f / 60.0f);
    for (auto* view : overlay->GetComponentsInChildren<BaseFlyingPoints>())
      if (view->gameObject().activeInHierarchy()) flightSeen = true;
    if (counter->targetValue() == before) ++framesBeforeCounting;
  }
  EXPECT_TRUE(flightSeen) << "the won stars fly over the HUD";
  EXPECT_GT(framesBeforeCounting, 3) << "the counter waits for the stars to land";
  EXPECT_EQ(counter->shownValue(), total) << "it ends at the streak's total";
}

bool IsTooltipPlate(Platform::Color c) {
  return std::fabs(c.r - 0.08f) < 0.05f && std::fabs(c.g - 0.06f) < 0.05f && std::fabs(c.b - 0.04f) < 0.05f;
}

// The HUD's tooltips: a tap on the star counter opens its explanation over the HUD (drawn, with its
// text), the player's next touch anywhere closes it; the streak meter's opens and closes the same way.
TEST(AssembledGame, TheStarCounterAndTheStreakMeterExplainThemselvesUntilTheNextTouch) {
  AssembledGame game;
  ASSERT_TRUE(game.Start(1));
  GamePlayer& player = game.player();
  RadevoGameScreen* round = player.Round();
  ASSERT_NE(round, nullptr);
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  auto hud = std::dynamic_pointer_cast<RoundHud>(round->hud());
  ASSERT_TRUE(hud && hud->manager());
  GUIStarStorageManager* stars = hud->manager()->guiStarStorageManager.get();
  GUIStreakMeterView* meter = hud->manager()->guiStreakMeterManager.get();
  ASSERT_TRUE(stars && meter);

  struct Owner {
    const char* button;
    Platform::SceneObject* root;
    Platform::SceneObject* tooltip;
    const char* textKey;
  };
  const Owner owners[] = {
      {"StarCounterButton", &stars->gameObject(), stars->tooltip_.get(), "hud_stars_tooltip"},
      {"StreakMeterButton", &meter->gameObject(), meter->tooltip_.get(), "hud_streak_tooltip"},
  };
  for (const Owner& o : owners) {
    SCOPED_TRACE(o.button);
    ASSERT_NE(o.tooltip, nullptr);
    EXPECT_FALSE(o.tooltip->activeSelf()) << "closed until asked";
    Platform::Button* button = nullptr;
    for (auto* b : o.root->GetComponentsInChildren<Platform::Button>())
      if (b->gameObject().name() == o.button) button = b;
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(player.TapButton(*button));
    for (int i = 0; i < 3; ++i) game.engine().Step(1.0f / 60.0f);
    ASSERT_TRUE(o.tooltip->activeInHierarchy()) << "the tap opens the explanation";
    auto* text = o.tooltip->GetComponentInChildren<Platform::TextLabel>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), HudTexts::Localize(o.textKey));
    {
      Platform::Engine& engine = game.engine();
      auto renderer = Platform::OffscreenRenderer::Create(engine.screenWidth(), engine.screenHeight());
      ASSERT_TRUE(renderer);
      renderer->RenderFrame(engine);
      const auto* rect = o.tooltip->GetComponent<Platform::RectTransform>();
      ASSERT_NE(rect, nullptr);
      const Platform::Vector2 c = GamePlayer::ScreenPointOf(*rect);
      // Near the plate's top edge, above the text.
      const Platform::Color at = renderer->PixelAt(static_cast<int>(c.x), engine.screenHeight() - 1 - static_cast<int>(c.y + 55));
      EXPECT_TRUE(IsTooltipPlate(at)) << "the tooltip is drawn over the HUD (" << at.r << ", " << at.g << ", " << at.b << ")";
    }
    // The next touch anywhere (an empty part of the table) closes it.
    player.TapAt(Platform::Vector2(540, 650));
    for (int i = 0; i < 3; ++i) game.engine().Step(1.0f / 60.0f);
    EXPECT_FALSE(o.tooltip->activeSelf()) << "the next touch closes it";
  }
}

// A round won by the bot: when the finale hides the table's parts, the open card shrinks away on its
// own clip over several frames and takes its shadows along, before the win dialog shows. Under some
// deals the move of the last card played is still opening the cards it uncovered when the finale
// starts, and its end must not bring the card's shadows back.
class AWonRoundsFinale : public ::testing::TestWithParam<uint32_t> {};

TEST_P(AWonRoundsFinale, ShrinksTheOpenCardAway) {
  AssembledGame game;
  game.SetLooksShown(true);
  ASSERT_TRUE(game.Start(GetParam()));
  GamePlayer& player = game.player();
  RadevoGameScreen* round = player.Round();
  ASSERT_NE(round, nullptr);
  const auto session = round->gameSessionModel();
  std::shared_ptr<CardStorage> storage = round->cardStorage();
  BotPlaysUntil(player, round, [&] { return session->WasFinished(); });
  ASSERT_TRUE(session->WasFinished());
  if (!session->IsVictory()) GTEST_SKIP() << "the bot lost this deal";
  CardPtr open;
  int shrinking = 0;
  float smallest = 1;
  bool shadowsGone = false;
  for (int frame = 0; frame < 60 * 10 && player.Round() == round && !player.TopDialog(); ++frame) {
    game.engine().Step(1.0f / 60.0f);
    if (!open) storage->TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, open);
    if (!open || !open->IsAlive()) continue;
    if (open->Scale() < 0.99f && open->Scale() > 0.01f) ++shrinking;
    smallest = std::min(smallest, open->Scale());
    if (open->ShadowsHidden()) shadowsGone = true;
  }
  ASSERT_NE(open, nullptr);
  EXPECT_GE(shrinking, 3) << "the open card shrinks over several frames";
  EXPECT_LT(smallest, 0.05f) << "and is gone before the dialog";
  EXPECT_TRUE(shadowsGone) << "its shadows go with it";
}

INSTANTIATE_TEST_SUITE_P(AssembledGame, AWonRoundsFinale, ::testing::Values(1u));

}  // namespace
