#pragma once
// The round action that carries cards and the data of drops made by boosters and events. The
// card action types are in CardActionTypes.h.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseAction.h"
#include "game/cards/CardActionTypes.h"
#include "game/cards/CardEnums.h"
#include "game/table/BaseCard.h"
#include "platform/engine/Math.h"

namespace Tillbrook::Game {

using CardListPtr = std::shared_ptr<CardList>;

class CardAction : public BaseAction {
 public:
  // A list holding `card` (also when `card` is none: a one-element list with no card).
  CardAction(CardPtr card, std::string type, Priority priority);
  CardAction(CardPtr card, std::any data, std::string type, Priority priority);
  // An empty list.
  CardAction(std::string type, Priority priority);
  // An empty list and the data.
  static std::shared_ptr<CardAction> WithData(std::any data, std::string type, Priority priority);
  // That very list: cards added to it later belong to the action.
  CardAction(CardListPtr cards, std::string type, Priority priority);

  const CardListPtr& cards() const { return cards_; }
  // The first card, or none when the list is empty.
  CardPtr GetFirstCard() const;

  // False only for a drop whose data is a CardActionData with a reason other than Regular.
  static bool IsRegularCardDrop(const CardAction& action);

 private:
  CardListPtr cards_;
};

enum class DropCardReason : int32_t { Regular = 0, Firework = 1, Tornado = 2 };

// Why and where a card left the field when a booster or an event took it.
struct CardActionData {
  ::Tillbrook::Game::DropCardReason DropCardReason = ::Tillbrook::Game::DropCardReason::Regular;
  TypesOfCardPlaces TargetPlace = TypesOfCardPlaces::NONE;
};

// The look an undo animation brings a card back to.
struct CardState {
  CardState(float rotationOfY, float rotationOfZ, Platform::Vector3 position, float scale, bool isOpen)
      : isOpen(isOpen), rotationOfZ(rotationOfZ), rotationOfY(rotationOfY), scale(scale), position(position) {}
  const bool isOpen;
  const float rotationOfZ;
  const float rotationOfY;
  float scale;
  Platform::Vector3 position;
};

}  // namespace Tillbrook::Game
