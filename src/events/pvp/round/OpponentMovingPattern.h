#pragma once
// The vertical moving pattern on the duel opponent's small field: the round's vertical rule, bound
// to the opponent's table. It follows the opponent's drops, moves the field at once after every one
// (the player's rule waits until nothing crosses the near edge), holds the cards above the small
// field's border (layout y above 4) until a move brings them in, and announces each move as a
// PvPAction "MOVE_OPPONENT_FIELD". It is bound on every duel table, with or without a pattern in
// the level: without one its field size is 0 and the field's picture does not move.
#include <memory>
#include <string>
#include <vector>

#include "round/mechanics/MovingPatternMechanicRules.h"

namespace Tillbrook::Game {

class ActionManager;
class CardStorage;
class GameBalanceManager;
class Layers;

class OpponentVerticalMovingPatternMechanicsModel : public VerticalMovingPatternMechanicRules {
 public:
  static constexpr float RIGHT_BORDER = 4.0f;

  // The near edge (layout units) and the level's field size; the far edge is the border.
  OpponentVerticalMovingPatternMechanicsModel(float leftBorder, float fieldSize);

  const std::vector<std::string>& ActionTypesTriggers() const override;
  // Binds the rule to the opponent's table: its registry, the round's queue, its deal and its field
  // (the Layers' field container). The field's picture scrolls with the field's moves (the
  // opponent's animations have it).
  void Init(std::shared_ptr<CardStorage> cardStorage, ActionManager* actionManager,
            std::shared_ptr<GameBalanceManager> gameBalanceManager, std::shared_ptr<Layers> field);
  using VerticalMovingPatternMechanicRules::Init;

 protected:
  float EdgesOrigin() const override { return restingY_; }
  float EndGameEdgeWorld() const override;
  CardPtr GetCardFromAction(const std::shared_ptr<BaseAction>& action) const override;
  void HandleCard(const CardPtr& card) override;

 private:
  float restingY_ = 0;
};

}  // namespace Tillbrook::Game
