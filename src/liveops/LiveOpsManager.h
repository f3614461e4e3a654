#pragma once
// The live-ops module: one manager of every registered event type (liveops/LiveOpsEvent.h), made
// when the module starts, and the queries of the running events that the round and the map ask
// through the capability interfaces (liveops/LiveOpsInterfaces.h). The composition root builds it
// and hands it to the parts that ask; with no event type registered every query answers an empty
// list.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/BaseAppModule.h"
#include "liveops/LiveOpsEvent.h"
#include "liveops/LiveOpsInterfaces.h"

namespace Tillbrook::Game {

class LiveOpsManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  // Wiring: what every event manager is made with (the module puts itself in).
  void SetContext(LiveOpsEventContext context) { context_ = std::move(context); }
  // The modules the events read when they are made (the data module).
  void SetDependencies(std::vector<Corvanta::Core::Structure::IAppModule*> modules) { dependencies_ = std::move(modules); }
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override { return dependencies_; }
  // Makes the managers of the registered event types, once.
  Platform::Routine Init() override;
  std::string ClassName() const override { return "LiveOpsManager"; }

  // Makes one manager of every registered event type not made yet, in the types' order.
  void MakeRegisteredEvents();
  // Adds a manager made elsewhere (tools, tests).
  void Register(std::shared_ptr<LiveopsEventManager> manager);
  void Clear();
  const std::vector<std::shared_ptr<LiveopsEventManager>>& GetActiveManagers() const { return managers_; }
  // The manager of a registered event type, or none.
  std::shared_ptr<LiveopsEventManager> ManagerOfType(std::string_view type) const;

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
  LiveOpsEventContext context_;
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies_;
  std::vector<std::shared_ptr<LiveopsEventManager>> managers_;
  // The registered types made so far, with their managers.
  std::vector<std::pair<std::string, std::shared_ptr<LiveopsEventManager>>> made_;
};

}  // namespace Tillbrook::Game
