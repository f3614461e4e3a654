#pragma once
// The number of cards played in a row since the last turn of the deck, which the drop animations
// grow with. The card animation queue feeds it every added and every undone card action.
#include <cstdint>
#include <string>
#include <vector>

#include "core/BaseAction.h"
#include "game/cards/CardActionTypes.h"

namespace Tillbrook::Game {

class DroppedCardsCounter {
 public:
  void AddedAction(const BaseAction& action) {
    if (IsDrop(action.type)) {
      ++_counter;
      _chain.push_back(_counter);
    } else if (action.type == kDraw) {
      _counter = 0;
      if (!_chain.empty()) _chain.push_back(0);
    }
  }
  void UndoAction(const BaseAction& action) {
    if (IsDrop(action.type)) {
      _counter = _counter > 0 ? _counter - 1 : 0;
    } else if (action.type == kDraw) {
      _counter = 0;
    } else {
      return;
    }
    if (!_chain.empty()) _chain.pop_back();
  }
  int32_t GetChainLength() const { return _chain.empty() ? 0 : _chain.back(); }
  void Destroy() {}

 private:
  static constexpr const char* kDraw = CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK;
  static bool IsDrop(const std::string& type) {
    return type == CardActionTypes::DROP_CARD_FROM_FIELD || type == CardActionTypes::DROP_BONUS_CARD_FROM_FIELD;
  }
  std::vector<int32_t> _chain;
  int32_t _counter = 0;
};

}  // namespace Tillbrook::Game
