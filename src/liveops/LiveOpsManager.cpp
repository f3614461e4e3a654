#include "liveops/LiveOpsManager.h"

#include <numeric>

namespace Tillbrook::Game {

LiveOpsManager& LiveOpsManager::Instance() {
  static LiveOpsManager instance;
  return instance;
}

void LiveOpsManager::Register(std::shared_ptr<LiveopsEventManager> manager) {
  if (manager) managers_.push_back(std::move(manager));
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
