#pragma once
// The open deck: the pile every field card is compared with. Its top card is the registry's last
// card of OPEN_DECK; with an empty pile it answers a placeholder, which only a wild card fits.
#include <memory>

#include "game/table/BaseCard.h"
#include "game/table/CardModel.h"

namespace Tillbrook::Game {

class CardStorage;

class OpenDeckManager {
 public:
  // Registers OPEN_DECK.
  explicit OpenDeckManager(std::shared_ptr<CardStorage> cardStorage);

  // The top card's record; a new empty record (regular, no value) when the pile is empty.
  CardModelPtr GetLastOpenCardModel() const;
  // The same record read in place, for the questions asked at every tap: the top card's record,
  // or one shared empty record when the pile is empty. It holds until the pile changes.
  const CardModel& LastOpenCardModel() const;
  // The top card; a new placeholder card when the pile is empty.
  CardPtr GetLastOpenedCard() const;
  // The card GetLastOpenedCard() answers when the pile has one, read in place (valid until the
  // pile changes); null where it would answer a placeholder.
  const BaseCard* PeekLastOpenedCard() const;
  // The card below the top; the top itself when the pile holds fewer than two.
  CardPtr GetPreviousOpenedCard() const;
  void Destroy();

 private:
  // The top card's record, or none.
  const CardModelPtr* TopRecord() const;

  std::shared_ptr<CardStorage> cardStorage_;
};

}  // namespace Tillbrook::Game
