/*
 * Holds two tables keyed by mechanic kind: the registered mechanics and the makers of their round
 * rules. Registration objects fill both and empty them again, and the level reader looks kinds up
 * in the first. The tables keep plain pointers, so a mechanic must outlive its entry.
 */
#include "game/mechanics/Mechanic.h"

#include <map>
#include <string>

#include "platform/engine/Log.h"

namespace Tillbrook::Game {

namespace {
// A function static, because registrations in other source files may run before this file's own
// globals would be built.
std::map<Mechanics, const Mechanic*>& Table() {
  static std::map<Mechanics, const Mechanic*> table;
  return table;
}
std::map<Mechanics, Mechanic::RulesMaker>& Rules() {
  static std::map<Mechanics, Mechanic::RulesMaker> rules;
  return rules;
}
}  // namespace

Mechanic::RulesMaker Mechanic::RulesOf(Mechanics kind) {
  const auto it = Rules().find(kind);
  return it == Rules().end() ? nullptr : it->second;
}

void Mechanic::SetRules(Mechanics kind, RulesMaker make) {
  if (make)
    Rules()[kind] = make;
  else
    Rules().erase(kind);
}

const Mechanic* Mechanic::Find(Mechanics kind) {
  const auto it = Table().find(kind);
  return it == Table().end() ? nullptr : it->second;
}

std::vector<const Mechanic*> Mechanic::All() {
  std::vector<const Mechanic*> out;
  for (const auto& [kind, mechanic] : Table()) out.push_back(mechanic);
  return out;
}

bool Mechanic::Register(const Mechanic& mechanic) {
  auto [it, added] = Table().emplace(mechanic.Kind(), &mechanic);
  // emplace leaves an existing entry alone, so the first mechanic stays; registering the same
  // object again is no error.
  if (!added && it->second != &mechanic) {
    Platform::Log::Error("Mechanics:", "mechanic kind " + std::to_string(static_cast<int32_t>(mechanic.Kind())) +
                                           " is registered twice; the second is refused");
    return false;
  }
  return true;
}

void Mechanic::Unregister(const Mechanic& mechanic) {
  const auto it = Table().find(mechanic.Kind());
  // The address is compared so that a refused second mechanic, when its registration ends, does
  // not remove the first.
  if (it != Table().end() && it->second == &mechanic) Table().erase(it);
}

}  // namespace Tillbrook::Game
