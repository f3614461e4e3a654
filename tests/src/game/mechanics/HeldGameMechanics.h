// A test binary that checks levels without linking the mechanics' rules, which the game links all
// of. While a test holds this, the kinds the game plays count as built, as they do in the game (the
// bundle packer checks the same levels against the real classes at every build).
#pragma once

#include <memory>
#include <vector>

#include "game/mechanics/MechanicClasses.h"
#include "game/mechanics/MechanicModels.h"

namespace TillbrookTest {

struct HeldGameMechanics {
  HeldGameMechanics() {
    using M = Tillbrook::Game::Mechanics;
    for (M m : {M::LOCK, M::BASKET, M::DOOR, M::MULTIRANK_CARD, M::MAGNET_CARD, M::BEE, M::BOMB_CARD, M::KEYLOCK_CARD,
                M::ONLYSUIT_CARD, M::NET_CARD, M::CURTAINS, M::MOVING_PATTERN, M::CURTAINS_RANDOM, M::VERTICAL_MOVING_PATTERN})
      held.push_back(std::make_unique<Tillbrook::Game::MechanicClasses::Registration>(m));
  }
  std::vector<std::unique_ptr<Tillbrook::Game::MechanicClasses::Registration>> held;
};

}  // namespace TillbrookTest
