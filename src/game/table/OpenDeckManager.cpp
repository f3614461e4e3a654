#include "game/table/OpenDeckManager.h"

#include "game/table/CardStorage.h"
#include "game/table/Cards.h"

namespace Tillbrook::Game {

OpenDeckManager::OpenDeckManager(std::shared_ptr<CardStorage> cardStorage) : _cardStorage(std::move(cardStorage)) {
  if (_cardStorage && !_cardStorage->IsPlaceRegistered(TypesOfCardPlaces::OPEN_DECK))
    _cardStorage->RegisterCardPlace(TypesOfCardPlaces::OPEN_DECK);
}

CardModelPtr OpenDeckManager::GetLastOpenCardModel() const {
  CardPtr card;
  if (_cardStorage && _cardStorage->TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, card) && card && card->Model())
    return card->Model();
  return std::make_shared<CardModel>(0);
}

CardPtr OpenDeckManager::GetLastOpenedCard() const {
  CardPtr card;
  if (_cardStorage && _cardStorage->TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, card) && card) return card;
  return std::make_shared<DummyBaseCard>();
}

CardPtr OpenDeckManager::GetPreviousOpenedCard() const {
  CardPtr card;
  if (_cardStorage && _cardStorage->TryGetPreviousCard(TypesOfCardPlaces::OPEN_DECK, card) && card) return card;
  return GetLastOpenedCard();
}

void OpenDeckManager::Destroy() { _cardStorage.reset(); }

}  // namespace Tillbrook::Game
