#pragma once
// The lock mechanic's rules in a round. Each area holds the field cards that name it until every
// lock of the area is open; a lock opens when a card dropped from the field carries its colour,
// suit or rank (as the area asks). A drop opens at most one lock: the nearest matching closed lock
// over all areas. Near the end the rules rewrite freshly opened cards so that the locks still
// closed stay openable. Undo re-closes the lock the undone drop opened.
#include <memory>
#include <string>
#include <vector>

#include "game/mechanics/MechanicModels.h"
#include "game/table/BaseCard.h"
#include "round/mechanics/MechanicsRoundContext.h"

namespace Tillbrook::Game {

class CardAction;
class CardModel;

class LockMechanicRules : public LockMechanicsModel {
 public:
  static constexpr const char* kAnalyticsName = "lock";

  void Init(const MechanicsRoundContext& context) override;
  void ProcessAction(const std::shared_ptr<BaseAction>& action) override;
  void CheckUndoTrigger(const std::shared_ptr<BaseAction>& action) override;
  void Destroy() override;

  // The card's value name for an area kind ("color", "suit", "rank"): "RED", "SPADES", "ACE";
  // "NONE" when the card has no such value, empty for another kind.
  static std::string ValueNameFor(const CardModel& card, const std::string& areaCondition);
  // The nearest closed lock of the area that the card opens, or none. Sorts the area's locks by
  // their distance to the card's place.
  static std::shared_ptr<LockModel> GetLockForCard(LockedAreaModel& area, const CardModel& card);
  // Resolves "random" areas and "NONE" locks by a draw; then each lock's position is its (x, y).
  static void SetUpArea(LockedAreaModel& area);
  // The number of locks still closed over every area.
  int32_t ClosedLocks() const;

 private:
  void SetAreaUnlocked(LockedAreaModel& area);
  void TrySetOpenedCardsValues(CardAction& action);

  bool bound_ = false;
  MechanicsRoundContext context_;
};

}  // namespace Tillbrook::Game
