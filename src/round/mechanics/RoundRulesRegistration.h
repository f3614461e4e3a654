#pragma once
// The registration block of a kind's round rules: its rules class and the kind itself, from the
// rules' own source file:
//   namespace { const RoundRulesRegistration<DoorMechanicRules> kRules(Mechanics::DOOR); }
#include <memory>

#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicClasses.h"

namespace Tillbrook::Game {

template <class Rules>
class RoundRulesRegistration {
 public:
  explicit RoundRulesRegistration(Mechanics kind)
      : rules_(kind, []() -> std::shared_ptr<BaseMechanicsModel> { return std::make_shared<Rules>(); }), runs_(kind) {}

 private:
  MechanicRulesRegistration rules_;
  MechanicClasses::Registration runs_;
};

}  // namespace Tillbrook::Game
