#pragma once
// The round's view of the live-ops module: the event managers, their in-level parts and the
// capabilities they offer. Until the event framework registers its managers here no event runs,
// and every query answers an empty list.
#include <memory>
#include <vector>

#include "liveops/LiveOpsInterfaces.h"

namespace Tillbrook::Game {

class LiveOpsManager {
 public:
  // The application's live-ops module.
  static LiveOpsManager& Instance();

  void Register(std::shared_ptr<LiveopsEventManager> manager);
  void Clear() { managers_.clear(); }
  const std::vector<std::shared_ptr<LiveopsEventManager>>& GetActiveManagers() const { return managers_; }

  // The event managers that are T (only those whose event runs, with onlyActive).
  template <class T>
  std::vector<std::shared_ptr<T>> GetManagersOfType(bool onlyActive) const {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& m : managers_) {
      if (!m || (onlyActive && !m->IsCurrentMetaGameEventActive())) continue;
      if (auto t = std::dynamic_pointer_cast<T>(m)) out.push_back(std::move(t));
    }
    return out;
  }

  // The existing, available in-level parts of the event managers, in their order.
  std::vector<std::shared_ptr<LiveOpsGameManager>> GetActiveGameManager() const;

  // The in-level parts that are T, keeping only existing and available ones.
  template <class T>
  std::vector<std::shared_ptr<T>> GetGameManagersOfType(bool onlyActive) const {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& holder : GetManagersOfType<IHasGameManager>(onlyActive)) {
      auto part = holder->GameManager();
      if (!part || !part->IsAvailable()) continue;
      if (auto t = std::dynamic_pointer_cast<T>(part)) out.push_back(std::move(t));
    }
    return out;
  }

  // How many cards each event that places items on cards may mark: each its own count when the
  // free cards suffice, else the free cards shared out evenly, the remainder to the first.
  static std::vector<int32_t> ShareOutItemCards(const std::vector<int32_t>& wanted, int32_t freeCards);

 private:
  std::vector<std::shared_ptr<LiveopsEventManager>> managers_;
};

}  // namespace Tillbrook::Game
