/*
 * Binds the vertical scrolling rule to the opponent's field by giving it the opponent's table, a
 * builder for its move actions and its own way to read a card out of an action. Init has to run
 * before the edges are used, since both are measured from the resting height it records.
 */
#include "events/pvp/round/OpponentMovingPattern.h"

#include "core/ActionManager.h"
#include "events/pvp/round/PvPAction.h"
#include "game/table/Layers.h"
#include "round/animation/FieldAnimations.h"

namespace Tillbrook::Game {

OpponentVerticalMovingPatternMechanicsModel::OpponentVerticalMovingPatternMechanicsModel(float leftBorder, float fieldSize) {
  nearEdge = leftBorder;
  farEdge = RIGHT_BORDER;
  FieldSize = fieldSize;
}

const std::vector<std::string>& OpponentVerticalMovingPatternMechanicsModel::ActionTypesTriggers() const {
  static const std::vector<std::string> kTriggers = {PvPActionTypes::DROP_OPPONENT_CARD_FROM_FIELD,
                                                     PvPActionTypes::DROP_BONUS_CARD_FROM_OPPONENT_FIELD};
  return kTriggers;
}

void OpponentVerticalMovingPatternMechanicsModel::Init(std::shared_ptr<CardStorage> cardStorage, ActionManager* actionManager,
                                                       std::shared_ptr<GameBalanceManager> gameBalanceManager,
                                                       std::shared_ptr<Layers> field) {
  // Taken before `field` is moved away below, and kept as a plain number so the edges stay put
  // while the container scrolls. Without a field container the height is 0.
  restingY_ = field && field->field ? field->field->origin.y : 0.0f;
  MechanicsRoundContext context;
  context.cardStorage = std::move(cardStorage);
  context.actionManager = actionManager;
  context.gameBalanceManager = std::move(gameBalanceManager);
  context.layers = std::move(field);
  const float fieldSize = FieldSize;
  // The size is captured by value rather than through `this`, so the builder does not depend on
  // this object's lifetime.
  context.makeMoveField = [fieldSize](const MoveFieldRequest& r) -> std::shared_ptr<BaseAction> {
    MovingPatternAnimationData data;
    data.Vector = MovingPatternAnimationData::MovingVector::Vertical;
    data.MoveFrom = r.moveFrom;
    data.MoveTo = r.moveTo;
    data.UnlockedCards = r.unlockedCards;
    data.FieldSize = fieldSize;
    return std::make_shared<PvPAction>(std::any(std::move(data)), PvPActionTypes::MOVE_OPPONENT_FIELD, Priority::MINOR);
  };
  VerticalMovingPatternMechanicRules::Init(context);
}

float OpponentVerticalMovingPatternMechanicsModel::EndGameEdgeWorld() const {
  // Half a layout unit short of the border: with a resting height of 0 and a scale of 1 the edge
  // is at 3.5.
  return EdgesOrigin() + (RIGHT_BORDER - 0.5f) * FieldScale();
}

// An action of another class gives a null card, which HandleCard's presence test then turns away.
CardPtr OpponentVerticalMovingPatternMechanicsModel::GetCardFromAction(const std::shared_ptr<BaseAction>& action) const {
  const auto* pvp = dynamic_cast<const PvPAction*>(action.get());
  return pvp ? pvp->Card() : nullptr;
}

void OpponentVerticalMovingPatternMechanicsModel::HandleCard(const CardPtr& card) {
  if (BaseCard::IsPresent(card)) MoveField(card);
}

}  // namespace Tillbrook::Game
