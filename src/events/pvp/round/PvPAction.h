#pragma once
// The action class of everything that happens on the duel opponent's table, logged on the round's
// one action queue beside the player's card actions and played by the opponent's own animation
// queue. The opponent never takes a step back: the round's undo walks past these actions, whose
// types may be the player's own ("PREPARE_LOCATION_CARDS"), without taking them back.
//
// The vocabulary (type, data, sub-actions):
//   "PREPARE_LOCATION_CARDS"  MAJOR  the opponent's field cards (CardList)  -
//   "PREPARE_OPENED_CARDS"    MAJOR  the opponent's open cards (CardList)   -
//   "DROP_OPPONENT_CARD_FROM_FIELD"        MINOR  the dropped card (CardPtr)  "OPEN_CARDS" when any
//   "DROP_BONUS_CARD_FROM_OPPONENT_FIELD"  MINOR  the bonus card (CardPtr)    "OPEN_CARDS", "ADD_CARDS_TO_DECK"
//   "OPEN_CARDS", "ADD_CARDS_TO_DECK"      MINOR  cards (CardList)            only as sub-actions
//   "MOVE_OPPONENT_FIELD"     MINOR  MovingPatternAnimationData
//   "TIME_INTERVAL"           any    seconds (float)
//   "TIME_INTERVAL_CALLBACK"  any    TimeIntervalCallbackAnimation::Data
#include <any>
#include <string>

#include "core/BaseAction.h"
#include "game/table/BaseCard.h"

namespace Tillbrook::Game {

namespace PvPActionTypes {
inline constexpr const char* PREPARE_LOCATION_CARDS = "PREPARE_LOCATION_CARDS";
inline constexpr const char* PREPARE_OPENED_CARDS = "PREPARE_OPENED_CARDS";
inline constexpr const char* DROP_OPPONENT_CARD_FROM_FIELD = "DROP_OPPONENT_CARD_FROM_FIELD";
inline constexpr const char* DROP_BONUS_CARD_FROM_OPPONENT_FIELD = "DROP_BONUS_CARD_FROM_OPPONENT_FIELD";
inline constexpr const char* OPEN_CARDS = "OPEN_CARDS";
inline constexpr const char* ADD_CARDS_TO_DECK = "ADD_CARDS_TO_DECK";
inline constexpr const char* MOVE_OPPONENT_FIELD = "MOVE_OPPONENT_FIELD";
inline constexpr const char* TIME_INTERVAL = "TIME_INTERVAL";
inline constexpr const char* TIME_INTERVAL_CALLBACK = "TIME_INTERVAL_CALLBACK";
}  // namespace PvPActionTypes

class PvPAction : public BaseAction {
 public:
  PvPAction(std::any data, std::string type, Priority priority) : BaseAction(std::move(type), priority, std::move(data)) {}

  bool TakesPartInUndo() const override { return false; }

  // The card a drop carries, or none.
  CardPtr Card() const;
  // The cards a list action carries (a copy), or none.
  CardList Cards() const;
  // The cards of every sub-action of the type, joined in order.
  CardList SubActionCards(const char* subType) const;
};

}  // namespace Tillbrook::Game
