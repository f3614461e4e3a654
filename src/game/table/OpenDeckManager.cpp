/*
 * Answers what lies on the OPEN_DECK list of the card storage; no card is kept here, so each
 * answer follows the list as it stands. The record questions go through TopRecord and the card
 * questions ask the storage themselves. After Destroy drops the storage, they all give their
 * empty-pile answers.
 */
#include "game/table/OpenDeckManager.h"

#include "game/table/CardStorage.h"
#include "game/table/Cards.h"

namespace Tillbrook::Game {

OpenDeckManager::OpenDeckManager(std::shared_ptr<CardStorage> cardStorage) : cardStorage_(std::move(cardStorage)) {
  if (cardStorage_ && !cardStorage_->IsPlaceRegistered(TypesOfCardPlaces::OPEN_DECK))
    cardStorage_->RegisterCardPlace(TypesOfCardPlaces::OPEN_DECK);
}

const CardModelPtr* OpenDeckManager::TopRecord() const {
  if (!cardStorage_) return nullptr;
  const CardList& open = cardStorage_->GetCards(TypesOfCardPlaces::OPEN_DECK);
  if (open.empty() || !open.back() || !open.back()->Model()) return nullptr;
  return &open.back()->Model();
}

CardModelPtr OpenDeckManager::GetLastOpenCardModel() const {
  const CardModelPtr* top = TopRecord();
  // A new record at each call, so a caller that changes it does not touch the shared one of
  // LastOpenCardModel.
  return top ? *top : std::make_shared<CardModel>(0);
}

const CardModel& OpenDeckManager::LastOpenCardModel() const {
  if (const CardModelPtr* top = TopRecord()) return **top;
  // Made at the first empty pile: a pile with a card, as at nearly every tap, passes no guard.
  static const CardModel kNone(0);
  return kNone;
}

CardPtr OpenDeckManager::GetLastOpenedCard() const {
  CardPtr card;
  if (cardStorage_ && cardStorage_->TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, card) && card) return card;
  return std::make_shared<DummyBaseCard>();
}

const BaseCard* OpenDeckManager::PeekLastOpenedCard() const {
  if (!cardStorage_) return nullptr;
  const CardList& open = cardStorage_->GetCards(TypesOfCardPlaces::OPEN_DECK);
  // A top card without a record is still answered here, while TopRecord counts it as none.
  return open.empty() ? nullptr : open.back().get();
}

CardPtr OpenDeckManager::GetPreviousOpenedCard() const {
  CardPtr card;
  // The fallback itself ends in a placeholder, so the result is never null.
  if (cardStorage_ && cardStorage_->TryGetPreviousCard(TypesOfCardPlaces::OPEN_DECK, card) && card) return card;
  return GetLastOpenedCard();
}

void OpenDeckManager::Destroy() { cardStorage_.reset(); }

}  // namespace Tillbrook::Game
