/*
 * Sorts incoming configurations into ready objects, keyed by their exact class, and texts whose
 * class is still unknown, keyed by class name. A waiting text moves to the ready side when its
 * class is asked for and known by then; order_ remembers the order in which classes first arrived.
 */
#include "resources/GameConfigsFactory.h"

#include <algorithm>

namespace Tillbrook::Game {

using Corvanta::Core::ResourceManagement::AssetLink;
using Corvanta::Core::ResourceManagement::IsConfigClassKnown;
using Corvanta::Core::ResourceManagement::UnresolvedConfigAsset;

void GameConfigsFactory::AddAsset(const std::string&, const AssetLink<BaseConfigAsset>& assetLink) {
  auto config = assetLink.Get();
  if (!config) return;
  if (auto pending = std::dynamic_pointer_cast<UnresolvedConfigAsset>(config)) {
    // A later text for the same class replaces the one already waiting.
    pending_[pending->className] = pending;
    return;
  }
  Store(config);
}

void GameConfigsFactory::Store(const std::shared_ptr<BaseConfigAsset>& config) {
  // typeid of the object gives its real class, not the base class of the pointer.
  const std::type_index type(typeid(*config));
  // Drops a text still waiting for this class, which would otherwise replace the newer object when
  // resolved.
  pending_.erase(config->ClassName());
  if (configs_.find(type) == configs_.end()) order_.push_back(type);
  configs_[type] = config;
}

void GameConfigsFactory::ResolvePending(const std::string& className) {
  auto it = pending_.find(className);
  if (it == pending_.end() || !IsConfigClassKnown(className)) return;
  auto resolved = it->second->Resolve();
  // The text is dropped even when resolving gives nothing, so it is tried only once.
  pending_.erase(it);
  if (resolved) Store(resolved);
}

std::shared_ptr<GameConfigsFactory::BaseConfigAsset> GameConfigsFactory::GetConfig(std::type_index type) const {
  auto it = configs_.find(type);
  return it == configs_.end() ? nullptr : it->second;
}

std::shared_ptr<GameConfigsFactory::BaseConfigAsset> GameConfigsFactory::GetConfigByName(const std::string& className) {
  ResolvePending(className);
  for (const auto& type : order_) {
    const auto& c = configs_.at(type);
    if (className == c->ClassName()) return c;
  }
  return nullptr;
}

std::vector<std::shared_ptr<GameConfigsFactory::BaseConfigAsset>> GameConfigsFactory::All() const {
  std::vector<std::shared_ptr<BaseConfigAsset>> out;
  for (const auto& type : order_) out.push_back(configs_.at(type));
  return out;
}

std::vector<std::string> GameConfigsFactory::PendingClassNames() const {
  std::vector<std::string> out;
  for (const auto& [name, _] : pending_) out.push_back(name);
  // The hash map has no defined order; sorting makes the answer repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

void GameConfigsFactory::Clear() {
  configs_.clear();
  order_.clear();
  pending_.clear();
}

}  // namespace Tillbrook::Game
