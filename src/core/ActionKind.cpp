/*
 * Keeps the program-wide table from an action's type to its descriptor, filled by registrars and
 * read through Find, Of and All. The table stores pointers and does not own the descriptors.
 */
#include "core/ActionKind.h"

#include <string>
#include <unordered_map>

#include "platform/engine/Log.h"

namespace Tillbrook::Game {

namespace {
// Built on first use, so registrars in other translation units can run in any order during static
// initialisation. The keys view the descriptors' own text.
std::unordered_map<std::string_view, const ActionKind*>& Table() {
  static std::unordered_map<std::string_view, const ActionKind*> table;
  return table;
}
}  // namespace

const ActionKind* ActionKinds::Find(std::string_view type) {
  const auto& table = Table();
  const auto it = table.find(type);
  return it == table.end() ? nullptr : it->second;
}

const ActionKind& ActionKinds::Of(std::string_view type) {
  static const ActionKind kPlain{};
  const ActionKind* kind = Find(type);
  return kind ? *kind : kPlain;
}

std::vector<const ActionKind*> ActionKinds::All() {
  std::vector<const ActionKind*> out;
  out.reserve(Table().size());
  for (const auto& [type, kind] : Table()) out.push_back(kind);
  return out;
}

bool ActionKinds::Register(const ActionKind& kind) {
  if (kind.type.empty()) {
    Platform::Log::Error("ActionKinds:", "a descriptor without a type is refused");
    return false;
  }
  // Emplace leaves an existing entry alone; registering the same object again succeeds.
  auto [it, added] = Table().emplace(kind.type, &kind);
  if (!added && it->second != &kind) {
    Platform::Log::Error("ActionKinds:", "the kind \"" + std::string(kind.type) + "\" is declared twice; the second is refused");
    return false;
  }
  return true;
}

void ActionKinds::Unregister(const ActionKind& kind) {
  auto& table = Table();
  const auto it = table.find(kind.type);
  // Comparing addresses keeps a refused duplicate from removing the registered descriptor.
  if (it != table.end() && it->second == &kind) table.erase(it);
}

}  // namespace Tillbrook::Game
