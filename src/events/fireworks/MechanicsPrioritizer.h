#pragma once
// The fixed order in which the third firework looks for a special card: the kinds that hurt the
// player most first. A kind missing from the table (one with no card a firework can take) sorts
// after every listed kind, among such kinds by its value, so that an ordered set of kinds stays a
// strict weak order and never folds a listed kind into an unlisted one.
#include <cstdint>
#include <map>
#include <set>

#include "game/mechanics/Mechanics.h"

namespace Tillbrook::Game {

class MechanicsPrioritizer {
 public:
  MechanicsPrioritizer();
  // Negative when x comes first, 0 for the same kind, positive when y comes first.
  int32_t Compare(Mechanics x, Mechanics y) const;
  // The ordered set's "less": x comes before y.
  bool operator()(Mechanics x, Mechanics y) const { return Compare(x, y) < 0; }
  // The kind's place in the table, or none.
  bool IsKnown(Mechanics kind) const { return _priorities.count(kind) > 0; }

 private:
  std::map<Mechanics, int32_t> _priorities;
  // The unlisted kinds already reported, each once.
  mutable std::set<Mechanics> logged_;
};

}  // namespace Tillbrook::Game
