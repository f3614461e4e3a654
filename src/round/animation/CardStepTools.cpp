#include "round/animation/CardStepTools.h"

#include "game/cards/CardActionTypes.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/Cards.h"
#include "game/table/CardsOrderInLayerManager.h"
#include "game/table/Layers.h"
#include "round/animation/CardAnimationFactory.h"
#include "round/animation/CardMoveAnimations.h"

namespace Tillbrook::Game::CardStepTools {

using CardMoves::Alive;

CardList SubActionCards(const CardAction& action, const char* type) {
  CardList out;
  for (const auto& sub : action.GetSubActionsByType(type)) {
    // A sub-action of another class casts to null and is passed over; the later ones are still
    // read.
    auto* card = dynamic_cast<CardAction*>(sub.get());
    if (card && card->cards())
      for (const auto& c : *card->cards())
        if (c) out.push_back(c);
  }
  return out;
}

CardList FirstSubActionCards(const CardAction& action, const char* type) {
  // Only the first sub-action counts: if it carries no cards the result is empty, even when a
  // later one of the type has some.
  auto* card = dynamic_cast<CardAction*>(action.GetSubActionByType(type).get());
  if (!card || !card->cards()) return {};
  CardList out;
  for (const auto& c : *card->cards())
    if (c) out.push_back(c);
  return out;
}

CardList Join(CardList a, const CardList& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void OpenCards(const CardList& cards) {
  for (const auto& c : cards) {
    if (!Alive(c)) continue;
    c->Show();
    c->Open();
    // Touch is only switched on here; a card that is still covered keeps the touch state it had.
    if (c->Unlocked()) c->TouchEnable();
  }
}

void CloseCards(const CardList& cards) {
  for (const auto& c : cards) {
    if (!Alive(c)) continue;
    c->Close();
    if (c->Unlocked()) c->TouchEnable();
  }
}

void PutOnLayer(const CardPtr& card, const std::weak_ptr<Layers>& weakLayers) {
  // Without a model there is no layerId to look up, so such a card is left untouched, not even
  // shown.
  if (!Alive(card) || !card->Model()) return;
  card->Show();
  card->PutInPlace();
  if (auto layers = weakLayers.lock())
    if (auto layer = layers->GetCardsLayer(card->Model()->layerId); layer && layer->model())
      card->SetOrderIndex(layer->model()->CardsSortingOrder());
}

std::shared_ptr<NextFrameAnimation> Placing(CardList cards, NextFrameAnimation::Effects e, const CardStepParts& parts) {
  std::weak_ptr<CardStorage> weakStorage = parts.cardStorage;
  std::weak_ptr<Layers> weakLayers = parts.layers;
  auto place = [weakStorage, weakLayers] {
    auto s = weakStorage.lock();
    auto l = weakLayers.lock();
    if (s && l && !s->IsDestroyed()) CardAnimationFactory::PlaceCards(*s, *l);
  };
  // Runs the step's own effect first and the placing after it, so the placing has the last word on
  // where cards lie. The check is needed because calling an empty std::function throws.
  auto then = [place](std::function<void()> first) {
    return [first = std::move(first), place] {
      if (first) first();
      place();
    };
  };
  e.onEnd = then(std::move(e.onEnd));
  e.onUndoEnd = then(std::move(e.onUndoEnd));
  return std::make_shared<NextFrameAnimation>(std::move(cards), std::move(e), parts.routines);
}

std::shared_ptr<BaseAnimation> DropAndOpen(const CardStepParts& parts, const std::shared_ptr<CardAction>& action) {
  const CardPtr card = action->GetFirstCard();
  const CardList opened = SubActionCards(*action, CardActionTypes::OPEN_CARDS);
  std::weak_ptr<CardStorage> storage = parts.cardStorage;
  std::weak_ptr<Layers> layers = parts.layers;
  NextFrameAnimation::Effects e;
  e.onStart = [card] {
    if (!Alive(card)) return;
    card->TouchDisable();
    // The order is taken when the drop starts, not when the step is built, so drops queued
    // together are numbered in the order they play.
    card->SetOrderIndex(CardsOrderInLayerManager::Instance().GetNextOrderInOpenDeckLayer());
    CardMoves::HideIconOnDrop(card);
  };
  e.onEnd = [card, opened, storage] {
    if (Alive(card)) card->Show();
    if (auto s = storage.lock()) CardAnimationFactory::SettleOpenDeck(*s);
    OpenCards(opened);
  };
  // Undoes the start and the end: the start took the card's touch away, so it is given back here,
  // but only if nothing covers the card.
  e.onUndoEnd = [card, opened, storage, layers] {
    PutOnLayer(card, layers);
    CardMoves::ShowIconOnUndo(card);
    if (Alive(card) && card->Unlocked()) card->TouchEnable();
    CloseCards(opened);
    if (auto s = storage.lock()) CardAnimationFactory::SettleOpenDeck(*s);
  };
  CardList animated = opened;
  // The dropped card leads the list: card A uncovering B and C gives A, B, C.
  if (card) animated.insert(animated.begin(), card);
  return Placing(animated, std::move(e), parts);
}

std::shared_ptr<BaseAnimation> Shake(const CardStepParts& parts, const std::shared_ptr<CardAction>& action) {
  CardList cards;
  if (action->cards())
    for (const auto& c : *action->cards())
      if (c) cards.push_back(c);
  return Placing(cards, NextFrameAnimation::Effects{}, parts);
}

}  // namespace Tillbrook::Game::CardStepTools
