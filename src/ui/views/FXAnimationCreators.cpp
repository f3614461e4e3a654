/*
 * Keeps one process-wide map from a string key to a creator function. Registrars fill it during
 * static initialisation, and Create or CreateAs later look a creator up and call it with the
 * action.
 */
#include "ui/views/FXAnimationCreators.h"

#include <map>

#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {
std::map<std::string, FXAnimationCreators::Creator>& Table() {
  // Built on first use, so a registrar in another unit can run before this unit's own statics
  // exist.
  static std::map<std::string, FXAnimationCreators::Creator> table;
  return table;
}
}  // namespace

void FXAnimationCreators::Register(const std::string& type, Creator creator) {
  auto& table = Table();
  if (table.count(type)) Platform::Log::Warning("FXAnimationCreators:", "the creator of " + type + " is replaced");
  table[type] = std::move(creator);
}

void FXAnimationCreators::Override(const std::string& type, Creator creator) { Table()[type] = std::move(creator); }

std::shared_ptr<BaseAnimation> FXAnimationCreators::Create(const BaseAction::ActionPtr& action) {
  if (!action) return nullptr;
  auto& table = Table();
  auto it = table.find(action->type);
  // An empty creator counts as none, because calling an empty std::function would throw.
  return it == table.end() || !it->second ? nullptr : it->second(action);
}

// Only the lookup key differs from Create: the creator still receives the action with its own
// type.
std::shared_ptr<BaseAnimation> FXAnimationCreators::CreateAs(const std::string& key, const BaseAction::ActionPtr& action) {
  if (!action) return nullptr;
  auto& table = Table();
  auto it = table.find(key);
  return it == table.end() || !it->second ? nullptr : it->second(action);
}

bool FXAnimationCreators::Has(const std::string& type) { return Table().count(type) != 0; }

}  // namespace Tillbrook::Game
