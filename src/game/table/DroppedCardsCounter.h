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
      ++counter_;
      chain_.push_back(counter_);
    } else if (action.type == kDraw) {
      counter_ = 0;
      if (!chain_.empty()) chain_.push_back(0);
    }
  }
  void UndoAction(const BaseAction& action) {
    if (IsDrop(action.type)) {
      counter_ = counter_ > 0 ? counter_ - 1 : 0;
    } else if (action.type == kDraw) {
      counter_ = 0;
    } else {
      return;
    }
    if (!chain_.empty()) chain_.pop_back();
  }
  int32_t GetChainLength() const { return chain_.empty() ? 0 : chain_.back(); }
  void Destroy() {}

 private:
  static constexpr const char* kDraw = CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK;
  static bool IsDrop(const std::string& type) {
    return type == CardActionTypes::DROP_CARD_FROM_FIELD || type == CardActionTypes::DROP_BONUS_CARD_FROM_FIELD;
  }
  std::vector<int32_t> chain_;
  int32_t counter_ = 0;
};

}  // namespace Tillbrook::Game
