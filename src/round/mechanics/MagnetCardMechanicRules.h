#pragma once
// The magnet card's rules in a round. When the player plays a magnet, every other magnet lying
// free on the field (face up, uncovered, held by no mechanic) follows it onto the open deck, one
// at a time and nearest to the open deck first, whatever its rank; magnets those drops uncover
// join the pull. Touches stay locked from the player's drop until the pull ends (0.6 s before the
// first pulled magnet, then 0.12 s before each, in real time). One undo takes the whole pull back:
// while the open deck still shows a magnet after an undone magnet drop, one more step is undone on
// the next frame.
#include <memory>

#include "game/mechanics/MechanicModels.h"
#include "game/table/BaseCard.h"
#include "platform/engine/Routine.h"
#include "round/mechanics/MechanicsRoundContext.h"

namespace Tillbrook::Game {

class MagnetCardMechanicRules : public MagnetCardMechanicModel {
 public:
  static constexpr const char* kAnalyticsName = "magnet_card";
  static constexpr float AWAITING_FOR_LENDING = 0.6f;
  static constexpr float INTERVAL_BETWEEN_CARDS = 0.12f;

  void Init(const MechanicsRoundContext& context) override;
  void ProcessAction(const std::shared_ptr<BaseAction>& action) override;
  void CheckUndoTrigger(const std::shared_ptr<BaseAction>& action) override;
  void Destroy() override;

  // The free magnets of the field, nearest to the open deck first.
  CardList GetOpenedMagnetCards() const;
  bool Pulling() const { return pulling_; }

 private:
  void DropNextCard(float delay);
  void DropSecondMagnet(const CardPtr& magnet);
  void Complete();
  void StopRoutine();

  bool bound_ = false;
  bool pulling_ = false;
  MechanicsRoundContext context_;
  CardList currentOpenedCardsChain_;
  CardPtr firstInChain_;
  Platform::RoutineHandle routine_;
};

}  // namespace Tillbrook::Game
