// The round's table in the game as it ships: every container of cards is a scene object, and a
// card's object sits under the one of the container its card is in. A tip's phantom cards hang in
// the phantom overlay; a played card flies in the overlay and is drawn above every card of the
// field; when the round has ended nothing of its table is left in the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <map>
#include <vector>

#include "app/AppManager.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/Layers.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/render/SceneCollector.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/table/CardView.h"
#include "round/tutorial/RoundLearning.h"
#include "round/tutorial/RoundTipAnimations.h"
#include "src/app/AssembledGame.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

// The card an object draws a part of: the nearest card object at or above it.
const BaseCard* CardOf(const Platform::SceneObject* o) {
  for (; o; o = o->parent())
    if (const auto* card = o->GetComponent<CardObject>()) return card->card().get();
  return nullptr;
}

// Where each card's drawn parts come in the frame's drawing order: the first and the last.
struct Span {
  size_t first = std::numeric_limits<size_t>::max();
  size_t last = 0;
};
std::map<const BaseCard*, Span> DrawnCards(Platform::Engine& engine) {
  Platform::DrawList list;
  Platform::CollectOptions options;
  options.keep = false;
  Platform::SceneCollector::Collect(engine, engine.screenWidth(), engine.screenHeight(), list, options);
  std::map<const BaseCard*, Span> out;
  for (size_t i = 0; i < list.items.size(); ++i) {
    const Platform::DrawItem& item = list.items[i];
    if (item.kind != Platform::DrawItemKind::Graphic) continue;
    if (const BaseCard* card = CardOf(item.object)) {
      Span& s = out[card];
      s.first = std::min(s.first, i);
      s.last = std::max(s.last, i);
    }
  }
  return out;
}

bool IsUnder(const Platform::SceneObject* o, const Platform::SceneObject* ancestor) {
  for (o = o ? o->parent() : nullptr; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

ShowRadevoNextCardTipAnimation* PointingTip(RadevoGameScreen& round) {
  auto* learning = dynamic_cast<RadevoGameLearningManager*>(round.learning().get());
  if (!learning || !learning->animationManager()) return nullptr;
  for (const auto& [action, animation] : learning->animationManager()->GetMapOfCurrentActionsAndAnimations())
    if (auto* tip = dynamic_cast<ShowRadevoNextCardTipAnimation*>(animation.get())) return tip;
  return nullptr;
}

TEST(AssembledTableLayers, PhantomsHangInThePhantomOverlayAPlayedCardFliesAboveTheFieldAndNothingOfTheTableOutlivesTheRound) {
  AssembledGame game;
  game.SetLooksShown(true);
  ASSERT_TRUE(game.Start());
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.Round() && player.RoundWaitsForPlayer(); }, 60 * 60));
  RadevoGameScreen* round = player.Round();
  const std::shared_ptr<Layers> layers = round->layers();
  ASSERT_NE(layers, nullptr);
  CardViewLayer* views = round->cardViewLayer();
  ASSERT_NE(views, nullptr);

  // Every container of the table has its object; the field's card layers hang under the field's.
  Platform::SceneObject* field = layers->field->sceneObject.get();
  Platform::SceneObject* overlay = layers->overlay->sceneObject.get();
  Platform::SceneObject* phantomOverlay = layers->phantomOverlay->sceneObject.get();
  ASSERT_TRUE(field && overlay && phantomOverlay);
  ASSERT_TRUE(layers->deck->sceneObject.get() && layers->openDeck->sceneObject.get() && layers->cloud->sceneObject.get());
  EXPECT_TRUE(layers->topOverlay.get() && layers->lockLayer.get());
  const auto cardLayers = layers->GetCardsLayers();
  ASSERT_FALSE(cardLayers.empty());
  for (const auto& layer : cardLayers) {
    ASSERT_NE(layer->sceneObject.get(), nullptr);
    EXPECT_EQ(layer->sceneObject->parent(), field);
    ASSERT_NE(layer->shadowLayer.get(), nullptr) << "the layer's shadow group";
    const auto* group = layer->shadowLayer->GetComponent<Platform::SortingGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->sortingOrder(), 2 * layer->model()->id - 1);
  }
  const CardList onField = round->cardStorage()->GetCards(TypesOfCardPlaces::FIELD);
  ASSERT_FALSE(onField.empty());
  for (const auto& card : onField) {
    const auto layer = layers->GetCardsLayer(card->Model()->layerId);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(card->Parent(), layer);
    EXPECT_EQ(views->ObjectOf(*card)->parent(), layer->sceneObject.get());
  }

  // The first tip's phantoms are cards of the phantom overlay, drawn inside it.
  ASSERT_TRUE(player.StepUntil([&] { return PointingTip(*round) && !PointingTip(*round)->Phantoms().empty(); }, 60 * 5));
  for (const auto& phantom : PointingTip(*round)->Phantoms()) {
    ASSERT_NE(phantom, nullptr);
    EXPECT_EQ(phantom->Parent(), layers->phantomOverlay);
    EXPECT_TRUE(IsUnder(views->ObjectOf(*phantom), phantomOverlay));
  }

  // A played card flies in the overlay, drawn after every part of every field card.
  const CardList fits = round->unlockedCardManager()->GetAvailableNeighborCardsForHand();
  ASSERT_FALSE(fits.empty());
  const CardPtr played = fits.front();
  ASSERT_TRUE(player.TapCard(played));
  ASSERT_TRUE(player.StepUntil([&] { return played->Parent() == layers->overlay; }, 30)) << "it flies in the overlay";
  player.Step(2);
  ASSERT_EQ(played->Parent(), layers->overlay);
  EXPECT_EQ(views->ObjectOf(*played)->parent(), overlay);
  const auto drawn = DrawnCards(game.engine());
  ASSERT_TRUE(drawn.count(played.get())) << "the flying card is drawn";
  size_t fieldLast = 0;
  int fieldDrawn = 0;
  for (const auto& card : round->cardStorage()->GetCards(TypesOfCardPlaces::FIELD)) {
    const auto it = drawn.find(card.get());
    if (it == drawn.end()) continue;
    ++fieldDrawn;
    fieldLast = std::max(fieldLast, it->second.last);
  }
  ASSERT_GT(fieldDrawn, 0);
  EXPECT_GT(drawn.at(played.get()).first, fieldLast) << "above the field";
  // Once it has landed the open deck holds it.
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 5));
  EXPECT_EQ(played->Parent(), layers->openDeck);
  EXPECT_EQ(views->ObjectOf(*played)->parent(), layers->openDeck->sceneObject.get());

  // The round ends: its table's objects, its cards' among them, are all gone.
  std::vector<Platform::Handle<Platform::SceneObject>> tableObjects = {layers->field->sceneObject, layers->overlay->sceneObject,
                                                                       layers->phantomOverlay->sceneObject,
                                                                       layers->deck->sceneObject, layers->lockLayer};
  for (const auto& layer : cardLayers) tableObjects.push_back(layer->sceneObject);
  for (const auto& card : onField) tableObjects.push_back(views->ObjectOf(*card)->handle());
  const auto first = round->gameSessionModel();
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilANewRoundWaits(first));
  game.player().Step(2);
  for (const auto& object : tableObjects) EXPECT_EQ(object.get(), nullptr) << "left over from the round before";
  // The next round's table starts empty of what flew in the last one.
  RadevoGameScreen* next = game.player().Round();
  ASSERT_NE(next, nullptr);
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 10));
  EXPECT_TRUE(next->layers()->overlay->Children().empty()) << "nothing flies while the round waits";
  EXPECT_EQ(next->layers()->CardLayersCount(), static_cast<int32_t>(next->gameSessionModel()->LevelModel->layers.size()));
  ASSERT_NE(next->layers()->field->sceneObject.get(), nullptr);
  EXPECT_EQ(next->layers()->field->sceneObject->children().size(), next->layers()->GetCardsLayers().size());
}

}  // namespace
