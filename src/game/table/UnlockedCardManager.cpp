#include "game/table/UnlockedCardManager.h"

#include "game/table/CardStorage.h"
#include "game/table/CardValues.h"
#include "game/table/GameRules.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/TapRules.h"

namespace Tillbrook::Game {

namespace {
const CardList kNoCards;

bool NoMechanicLock(const CardModel& m) { return m.features.lockedByFeatures.empty(); }
}  // namespace

UnlockedCardManager::UnlockedCardManager(std::shared_ptr<CardStorage> cardStorage,
                                         std::shared_ptr<OpenDeckManager> openDeckManager)
    : cardStorage_(std::move(cardStorage)), openDeckManager_(std::move(openDeckManager)) {}

const CardList& UnlockedCardManager::Field() const {
  if (!cardStorage_) return kNoCards;
  return cardStorage_->GetCards(TypesOfCardPlaces::FIELD);
}

CardList UnlockedCardManager::GetAllOpenedCard() const {
  CardList out;
  for (const auto& card : Field()) {
    if (!card || !card->Model()) continue;
    const CardModel& m = *card->Model();
    if (m.Unlocked() || (CardValues::IsPlayableCard(m.cardType) && m.open)) out.push_back(card);
  }
  return out;
}

CardList UnlockedCardManager::GetAvailableOpenedCard() const {
  CardList out;
  for (const auto& card : Field()) {
    if (!card || !card->Model()) continue;
    const CardModel& m = *card->Model();
    if (m.Unlocked() && NoMechanicLock(m) && m.HasValue()) out.push_back(card);
  }
  return out;
}

CardList UnlockedCardManager::GetAvailableUnlockedCards() const {
  CardList out;
  for (const auto& card : Field()) {
    if (!card || !card->Model()) continue;
    const CardModel& m = *card->Model();
    if (m.Unlocked() && m.HasValue()) out.push_back(card);
  }
  return out;
}

std::vector<CardModelPtr> UnlockedCardManager::GetLockedOpenedCardModels() const {
  std::vector<CardModelPtr> out;
  for (const auto& card : Field()) {
    if (!card || !card->Model()) continue;
    const CardModel& m = *card->Model();
    if (!m.features.lockedByFeatures.empty() || m.features.closedByFeatureState) out.push_back(card->Model());
  }
  return out;
}

CardList UnlockedCardManager::GetAvailableNeighborCards(const CardPtr& card) const {
  CardList out;
  if (!card || !card->Model()) return out;
  const CardModel& target = *card->Model();
  for (const auto& candidate : Field()) {
    if (!candidate || !candidate->Model()) continue;
    const CardModel& m = *candidate->Model();
    // The field tap's own rule, so that what the hints, the deal and the bots call playable is
    // what a tap plays.
    if (m.HasValue() && WouldDrop(m, target)) out.push_back(candidate);
  }
  CardList mechanic = GetAvailableMechanicCards(card);
  out.insert(out.end(), mechanic.begin(), mechanic.end());
  return out;
}

CardList UnlockedCardManager::GetAvailableMechanicCards(const CardPtr& card) const {
  CardList out;
  if (!card || !card->Model()) return out;
  const CardModel& target = *card->Model();
  bool lockKeylockOnField = false;
  for (const auto& candidate : Field()) {
    if (!candidate || !candidate->Model()) continue;
    const CardModel& m = *candidate->Model();
    if (m.cardType == CARD_TYPE::NET_CARD && m.Unlocked() && GameRules::AreNeighbors(m, target)) out.push_back(candidate);
    if (m.cardType == CARD_TYPE::KEYLOCK_CARD && m.Unlocked() && !m.features.keyOfKeylock && NoMechanicLock(m))
      lockKeylockOnField = true;
  }
  if (lockKeylockOnField) {
    for (const auto& candidate : Field()) {
      if (!candidate || !candidate->Model()) continue;
      const CardModel& m = *candidate->Model();
      if (m.cardType == CARD_TYPE::KEYLOCK_CARD && m.Unlocked() && m.features.keyOfKeylock && NoMechanicLock(m))
        out.push_back(candidate);
    }
  }
  return out;
}

CardList UnlockedCardManager::GetAvailableNeighborCardsForHand() const {
  if (!openDeckManager_) return {};
  return GetAvailableNeighborCards(openDeckManager_->GetLastOpenedCard());
}

CardList UnlockedCardManager::GetAvailableLockedCards() const {
  CardList out;
  for (const auto& card : Field()) {
    if (!card || !card->Model()) continue;
    const CardModel& m = *card->Model();
    if (m.features.hasExtraLock && m.LockedByItself()) out.push_back(card);
  }
  return out;
}

bool UnlockedCardManager::IsNoCardsOnField() const { return GetAvailableNeighborCardsForHand().empty(); }

bool UnlockedCardManager::IsNoAvailableCards() const {
  return IsNoCardsOnField() && (!cardStorage_ || !cardStorage_->HasAnyCards(TypesOfCardPlaces::DECK));
}

void UnlockedCardManager::Destroy() {
  cardStorage_.reset();
  openDeckManager_.reset();
}

}  // namespace Tillbrook::Game
