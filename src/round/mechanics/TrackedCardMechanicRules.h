#pragma once
// What the wild-card and the only-suit-card mechanics do in a round: nothing to the table (their
// cards follow the table's own fitting rules); they report to analytics when such a card becomes
// free (at the level start, when a pattern appears, when a drop uncovers it), when it is played,
// and that it is free again when undo takes the play back. Their items are never numbered, so the
// events carry index 0.
#include <memory>
#include <string_view>

#include "game/cards/CardEnums.h"
#include "round/mechanics/MechanicsRoundContext.h"

namespace Tillbrook::Game {

class BaseAction;
class CardStorage;

class TrackedCardAnalytics {
 public:
  TrackedCardAnalytics(CARD_TYPE tracked, std::string_view name) : tracked_(tracked), name_(name) {}

  void Bind(std::shared_ptr<CardStorage> storage) { storage_ = std::move(storage); }
  void Unbind() { storage_.reset(); }
  void ProcessAction(const std::shared_ptr<BaseAction>& action) const;
  void CheckUndoTrigger(const std::shared_ptr<BaseAction>& action) const;

 private:
  CARD_TYPE tracked_;
  std::string_view name_;
  std::shared_ptr<CardStorage> storage_;
};

}  // namespace Tillbrook::Game
