#pragma once
// New card values made many at one allocation, for a caller that gives most cards of a table a
// value of its own at once (a layout made again over a spent one, a table's copy): made and freed
// one by one, those values cost an allocation each.
#include <algorithm>
#include <cstddef>
#include <memory>

#include "game/table/CardValueModel.h"

namespace Tillbrook::Game {

class CardValueBlock {
 public:
  // `room`: the values a block holds, as many as the caller expects to make.
  explicit CardValueBlock(size_t room = 1) : room_(std::max<size_t>(room, 1)) {}
  void SetRoom(size_t room) { room_ = std::max<size_t>(room, 1); }

  // A new value equal to `value`, no one else's: an object of a block, which it keeps alive as a
  // dealt value keeps its pack (see CardValueManager::AddDeck). The block goes with the last of
  // its values anyone holds.
  CardValuePtr Make(const CardValueModel& value) {
    if (used_ == size_) NewBlock();
    CardValueModel& made = block_[used_++];
    made = value;
    return CardValuePtr(block_, &made);
  }

 private:
  [[gnu::noinline]] void NewBlock() {
    block_ = std::make_shared<CardValueModel[]>(room_);
    size_ = room_;
    used_ = 0;
  }

  std::shared_ptr<CardValueModel[]> block_;
  size_t room_;
  size_t size_ = 0;  // the values of block_
  size_t used_ = 0;
};

}  // namespace Tillbrook::Game
