#include "liveops/LiveOpsManager.h"

#include <algorithm>
#include <numeric>

#include "platform/engine/Log.h"

namespace Tillbrook::Game {

Platform::Routine LiveOpsManager::Init() {
  MakeRegisteredEvents();
  SetIsInitialized(true);
  return {};
}

void LiveOpsManager::MakeRegisteredEvents() {
  LiveOpsEventContext context = context_;
  context.liveOps = this;
  for (const std::string& type : LiveOpsEventTypes::Types()) {
    const bool made = std::any_of(made_.begin(), made_.end(), [&](const auto& m) { return m.first == type; });
    if (made) continue;
    const LiveOpsEventMaker* maker = LiveOpsEventTypes::Find(type);
    std::shared_ptr<LiveopsEventManager> manager = maker && *maker ? (*maker)(context) : nullptr;
    if (!manager) {
      Platform::Log::Error("LiveOpsManager", "the event type " + type + " made no manager; it does not run");
      continue;
    }
    made_.emplace_back(type, manager);
    managers_.push_back(std::move(manager));
  }
}

void LiveOpsManager::Register(std::shared_ptr<LiveopsEventManager> manager) {
  if (manager) managers_.push_back(std::move(manager));
}

void LiveOpsManager::Clear() {
  managers_.clear();
  made_.clear();
}

std::shared_ptr<LiveopsEventManager> LiveOpsManager::ManagerOfType(std::string_view type) const {
  for (const auto& [name, manager] : made_)
    if (name == type) return manager;
  return nullptr;
}

std::vector<std::shared_ptr<LiveOpsGameManager>> LiveOpsManager::GetActiveGameManager() const {
  std::vector<std::shared_ptr<LiveOpsGameManager>> out;
  for (const auto& holder : GetManagersOfType<IHasGameManager>(true)) {
    auto part = holder->GameManager();
    if (part && part->IsAvailable()) out.push_back(std::move(part));
  }
  return out;
}

std::vector<int32_t> LiveOpsManager::ShareOutItemCards(const std::vector<int32_t>& wanted, int32_t freeCards) {
  std::vector<int32_t> capacities;
  if (wanted.empty()) return capacities;
  const int64_t total = std::accumulate(wanted.begin(), wanted.end(), int64_t{0});
  if (freeCards < total) {
    const int32_t n = static_cast<int32_t>(wanted.size());
    const int32_t free = freeCards < 0 ? 0 : freeCards;
    capacities.assign(wanted.size(), free / n);
    capacities[0] += free % n;
  } else {
    capacities = wanted;
  }
  return capacities;
}

}  // namespace Tillbrook::Game
