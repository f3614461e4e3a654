// The round as tillbrook plays it, with its cards moving for real: the level deals in (cards are
// seen on their way, face down), the player draws and plays cards that fly, an undo flies the card
// back, and the round ends; frames drawn offscreen show the flying cards, the deck pile and the
// open card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/AppManager.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/Layers.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "round/animation/CardAnimationConfigs.h"
#include "round/animation/CardPileKeepers.h"
#include "round/endround/GUIUndoManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"
#include "ui/looks/CardLooks.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

constexpr uint32_t kCardMovesWinningSeed = 1;

bool CardMovesAtItsPlace(const BaseCard& card) {
  const auto p = card.LocalPosition();
  return card.Model() && p.x == card.Model()->x && p.y == card.Model()->y && p.z == 0;
}

// One frame of the running game, drawn offscreen at the engine's screen size.
struct CardMovesFrame {
  std::unique_ptr<Platform::OffscreenRenderer> renderer;
  int height = 0;
  explicit CardMovesFrame(Platform::Engine& engine) {
    renderer = Platform::OffscreenRenderer::Create(engine.screenWidth(), engine.screenHeight());
    height = engine.screenHeight();
    if (renderer) renderer->RenderFrame(engine);
  }
  // A screen point (pixels, origin lower-left).
  Platform::Color At(Platform::Vector2 p) const {
    return renderer->PixelAt(static_cast<int>(std::lround(p.x)), height - 1 - static_cast<int>(std::lround(p.y)));
  }
};

// Whether the card's colour shows around the card's centre on screen (its pips and pattern
// cover parts of it, so a few points around the centre are looked at).
template <class Pred>
bool ShowsAround(const CardMovesFrame& frame, const GamePlayer& player, const BaseCard& card, Pred&& is) {
  const auto centre = player.ScreenPointOf(card);
  if (!centre) return false;
  for (int dx = -24; dx <= 24; dx += 8)
    for (int dy = -24; dy <= 24; dy += 8)
      if (is(frame.At(Platform::Vector2(centre->x + static_cast<float>(dx), centre->y + static_cast<float>(dy))))) return true;
  return false;
}

// How high on the screen the table reaches: the highest resting place of the field's cards. The
// HUD's panels lie above it and are drawn over the table, so a card flying in is seen whole only
// once it has come down below this line; which frame that is depends on how long the level took to
// load, the card's own way down does not.
std::optional<float> TableTop(const RadevoGameScreen& round, const CardStorage& storage) {
  const Platform::Camera* camera = AppManager::mainCamera ? AppManager::mainCamera.get() : Platform::Camera::main();
  const auto layers = round.layers();
  if (!camera || !layers) return std::nullopt;
  std::optional<float> top;
  for (const auto& c : storage.GetCards(TypesOfCardPlaces::FIELD)) {
    const auto layer = c->Model() ? layers->GetCardsLayer(c->Model()->layerId) : nullptr;
    if (!layer) return std::nullopt;
    const float y = camera->WorldToScreenPoint(layer->ToWorld(Platform::Vector3(c->Model()->x, c->Model()->y, 0))).y;
    top = top ? std::max(*top, y) : y;
  }
  return top;
}

bool IsBack(Platform::Color c) {
  const CardLookStyle s;
  return std::fabs(c.r - s.backBody.r) < 0.06f && std::fabs(c.g - s.backBody.g) < 0.06f && std::fabs(c.b - s.backBody.b) < 0.06f;
}
bool IsFace(Platform::Color c) {
  const CardLookStyle s;
  return std::fabs(c.r - s.body.r) < 0.06f && std::fabs(c.g - s.body.g) < 0.06f && std::fabs(c.b - s.body.b) < 0.06f;
}

TEST(AssembledGame, TheRoundDealsInAndEveryCardMoveFliesUndoIncludedUntilTheRoundEnds) {
  AssembledGame game;
  game.SetLooksShown(true);
  ASSERT_TRUE(game.Start(kCardMovesWinningSeed));
  GamePlayer& player = game.player();
  RadevoGameScreen* round = player.Round();
  ASSERT_NE(round, nullptr);
  EXPECT_TRUE(CardAnimationConfigs::IsReal()) << "the shipped round moves its cards for real";
  Platform::Engine& engine = Platform::Engine::Current();

  // Mid deal-in: a field card on its way, come down onto the table and away from every field
  // card's place, is drawn face down.
  std::shared_ptr<CardStorage> storage;
  CardPtr flying;
  ASSERT_TRUE(player.StepUntil(
      [&] {
        storage = round->cardStorage();
        if (!storage) return false;
        const auto tableTop = TableTop(*round, *storage);
        if (!tableTop) return false;
        for (const auto& c : storage->GetCards(TypesOfCardPlaces::FIELD)) {
          if (!c->IsActive() || CardMovesAtItsPlace(*c)) continue;
          const auto at = player.ScreenPointOf(*c);
          if (!at || at->x < 20 || at->y < 20 || at->x > engine.screenWidth() - 20 || at->y > engine.screenHeight() - 20)
            continue;
          if (at->y > *tableTop) continue;  // still up under the HUD
          bool clear = true;
          for (const auto& other : storage->GetCards(TypesOfCardPlaces::FIELD)) {
            if (other == c || !other->IsActive()) continue;
            const auto o = player.ScreenPointOf(*other);
            if (o && std::fabs(o->x - at->x) < 120 && std::fabs(o->y - at->y) < 160) clear = false;
          }
          if (clear) {
            flying = c;
            return true;
          }
        }
        return false;
      },
      60 * 10))
      << "no card was seen on its way during the deal-in";
  EXPECT_FALSE(player.RoundWaitsForPlayer()) << "the deal-in holds the player";
  {
    CardMovesFrame frame(engine);
    ASSERT_TRUE(frame.renderer);
    EXPECT_TRUE(ShowsAround(frame, player, *flying, IsBack)) << "the dealt card flies face down where it is";
  }

  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  EXPECT_TRUE(CardMovesAtItsPlace(*flying)) << "the dealt card lands on its place";
  CardPtr deckTop;
  ASSERT_TRUE(storage->TryGetLastCard(TypesOfCardPlaces::DECK, deckTop));
  {
    CardMovesFrame frame(engine);
    EXPECT_TRUE(ShowsAround(frame, player, *deckTop, IsBack)) << "the deck pile is drawn";
  }

  // A drop: the played card flies over several frames and lands face up on the open deck.
  CardPtr played;
  for (const auto& c : round->unlockedCardManager()->GetAvailableNeighborCardsForHand())
    if (c && c->IsTouchEnabled() && c->IsActive()) {
      played = c;
      break;
    }
  if (!played) {
    // Nothing fits the open card: a draw first, which flies too.
    ASSERT_TRUE(player.TapCard(deckTop));
    int drawFrames = 0;
    while (!player.RoundWaitsForPlayer() && drawFrames < 600) {
      player.Step();
      ++drawFrames;
    }
    EXPECT_GT(drawFrames, 5) << "the draw takes its clip's time";
    for (const auto& c : round->unlockedCardManager()->GetAvailableNeighborCardsForHand())
      if (c && c->IsTouchEnabled() && c->IsActive()) played = c;
  }
  ASSERT_NE(played, nullptr) << "the bot's seed offers a card to play";
  const Platform::Vector3 from = played->WorldPosition();
  ASSERT_TRUE(player.TapCard(played));
  int frames = 0;
  bool seenBetween = false;
  const Platform::Vector3 to = round->layers()->openDeck->origin;
  while (!player.RoundWaitsForPlayer() && frames < 600) {
    const auto p = played->WorldPosition();
    if (std::fabs(p.x - from.x) + std::fabs(p.y - from.y) > 0.05f && std::fabs(p.x - to.x) + std::fabs(p.y - to.y) > 0.05f)
      seenBetween = true;
    player.Step();
    ++frames;
  }
  EXPECT_TRUE(seenBetween) << "the drop is seen on its way";
  EXPECT_NEAR(played->WorldPosition().x, to.x, 1e-4f);
  EXPECT_NEAR(played->WorldPosition().y, to.y, 1e-4f);
  EXPECT_TRUE(played->IsOpen());
  EXPECT_EQ(CardsInOpenDeckAnimationManager::Instance().LastActiveCard(), played);
  {
    CardMovesFrame frame(engine);
    EXPECT_TRUE(ShowsAround(frame, player, *played, IsFace)) << "the played card shows its face on the open deck";
  }

  // Undo flies it back to its place, face up and touchable.
  ASSERT_NE(round->undoButton(), nullptr);
  ASSERT_TRUE(round->undoButton()->OnClick());
  frames = 0;
  seenBetween = false;
  while (!player.RoundWaitsForPlayer() && frames < 600) {
    const auto p = played->WorldPosition();
    if (std::fabs(p.x - from.x) + std::fabs(p.y - from.y) > 0.05f && std::fabs(p.x - to.x) + std::fabs(p.y - to.y) > 0.05f)
      seenBetween = true;
    player.Step();
    ++frames;
  }
  EXPECT_TRUE(seenBetween) << "the undo is seen on its way back";
  EXPECT_NEAR(played->WorldPosition().x, from.x, 1e-4f);
  EXPECT_NEAR(played->WorldPosition().y, from.y, 1e-4f);
  EXPECT_TRUE(played->IsOpen() && played->IsTouchEnabled());

  // The rest of the round, every move animated, to its end.
  const std::shared_ptr<GameSessionModel> session = round->gameSessionModel();
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  EXPECT_TRUE(session->WasFinished()) << "the round has an outcome";
}

}  // namespace
