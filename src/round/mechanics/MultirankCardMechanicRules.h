#pragma once
// The multirank card's rules in a round. A face-up multirank card still on the field moves its
// rank one step with every move of the player (a regular drop, a draw, a pulled magnet, a keylock
// opening): up, ace after king, or down, king after ace, as its arrows show; its suit stays. The
// step is taken when the move is detected, before the cards the move opens or draws are dealt.
// Undo takes the step back, for the same cards the step moved.
//
// The face shows each step with a flip: the face keeps its rank while the step is taken, the flip
// starts once the move is logged, and the new rank shows when the flip has played; an undo shows
// the rank at once and plays the flip backwards.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/mechanics/MechanicModels.h"
#include "game/table/BaseCard.h"
#include "round/mechanics/MechanicsRoundContext.h"

namespace Tillbrook::Game {

class CardModel;

class MultirankCardMechanicRules : public MultirankCardMechanicModel {
 public:
  static constexpr const char* kAnalyticsName = "multirank_card";

  void Init(const MechanicsRoundContext& context) override;
  void ProcessAction(const std::shared_ptr<BaseAction>& action) override;
  void CheckUndoTrigger(const std::shared_ptr<BaseAction>& action) override;
  void Destroy() override;

  // The rank one step along the card's direction (backwards when `undo`); a card with neither
  // direction, or without a rank, keeps its value.
  static void ChangeValue(BaseCard& card, bool undo);
  // The flip from the value one step back to the card's value (from the value the undo took back,
  // on undo); nothing before the card's first step or while its object is inactive.
  static void ChangeView(BaseCard& card, bool undo);
  static const char* DirectionName(const CardModel& card);

 private:
  void OnDetectAction(const std::shared_ptr<BaseAction>& action);
  // The cards a move steps: face up, on the field, not the open deck's top, held by no mechanic.
  bool Steps(const CardPtr& card) const;

  bool bound_ = false;
  MechanicsRoundContext context_;
  Platform::HandlerId fieldHandler_ = 0;
  Platform::HandlerId deckHandler_ = 0;
  // Per move stepped, the cards it moved, so that its undo moves exactly those back; a move
  // detected twice (a basket's drop) steps once.
  std::vector<std::pair<std::weak_ptr<BaseAction>, std::vector<int32_t>>> stepped_;
};

}  // namespace Tillbrook::Game
