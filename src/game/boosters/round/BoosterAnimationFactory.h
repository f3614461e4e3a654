#pragma once
// The card animations of the round's boosters and helpers, asked by the round's card animation
// factory before its own rows: the bought wild card's jump, the booster cards flying into the
// deck, the tornado's sweep and the dice with its extra cards. It answers none for any other
// action.
#include <memory>

#include "game/animation/IAnimationFactory.h"
#include "game/boosters/round/WildCardAnimation.h"

namespace Tillbrook::Game {

class CardStorage;
class Layers;

class BoosterAnimationFactory : public IAnimationFactory {
 public:
  BoosterAnimationFactory(std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<Layers> layers,
                          bool fastWildCard = false);
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override;

 private:
  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<Layers> layers_;
  bool fastWildCard_;
};

}  // namespace Tillbrook::Game
