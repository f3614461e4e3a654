/*
 * Builds the buffs module under the application object and gives it callbacks for what it reads at
 * run time. The record, the configuration and the analytics are reached through scene-object
 * handles at each call, so a module that has gone away yields null or sends nothing. Each kind of
 * buff is then added with the state of the event it belongs to, and an event the caller did not
 * pass is replaced by an AbsentBuffEvent. Last, the market's hook is pointed at this module, so
 * product views can ask it for their buff marks.
 */
#include "app/BuffsWiring.h"
#include "app/AppContext.h"

#include <memory>
#include <vector>

#include "app/AppManager.h"
#include "app/MarketWiring.h"
#include "app/TrustedClock.h"
#include "data/UserProfileData.h"
#include "economy/buffs/BuffsManager.h"
#include "economy/market/MarketServices.h"
#include "economy/purchases/MarketManager.h"
#include "map/harvest/HarvestClock.h"
#include "resources/DataManager.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"
#include "services/BaseAnalyticsManager.h"
#include "services/SessionTracker.h"

namespace Tillbrook::Game {

BuffsManager* WireBuffs(const AppContext& w, std::shared_ptr<BuffEventState> battlePass,
                        Corvanta::Core::Structure::IAppModule* liveOps, std::shared_ptr<BuffEventState> gemHunt,
                        std::shared_ptr<BuffEventState> coinSlots) {
  // Without a root nothing is created, and the market's hook keeps its former value.
  if (!w.root) return nullptr;
  auto* buffs = w.root->AddComponent<BuffsManager>();
  BuffsManager::Services s;
  s.record = [h = Platform::SceneObject::HandleOf(w.data)]() -> std::shared_ptr<BuffsData> {
    DataManager* d = h.get();
    const auto profile = d ? d->Profile() : nullptr;
    return profile ? profile->Buffs : nullptr;
  };
  s.config = [game = Platform::SceneObject::HandleOf(w.game)]() -> std::shared_ptr<BuffsConfig> {
    GameResourceManager* g = game.get();
    auto* factory = g ? g->gameConfigsFactory.get() : nullptr;
    return factory ? factory->GetConfig<BuffsConfig>() : nullptr;
  };
  // The clock counts in seconds and the buffs in milliseconds: 12 s is passed on as 12000.
  s.nowMs = [clock = MakeTrustedClock()] { return clock->NowInSeconds() * 1000; };
  s.sessionIndex = [] {
    // Zero stands for the session number when no tracker is registered.
    const auto sessions = AppManager::GetInheritorsOf<Corvanta::Core::Sessions::SessionTracker>();
    return sessions.empty() ? 0 : sessions.front()->Index();
  };
  s.sendAnalytics = [h = Platform::SceneObject::HandleOf(w.analytics)](const Corvanta::Analytics::HACustomEvent& e) {
    if (auto* analytics = h.get()) analytics->Send(e);
  };
  buffs->SetServices(std::move(s));
  buffs->SetMarket(w.market);
  // The kinds, each with the event it belongs to. The double-gems offer is the gem hunt's own
  // dialog, there whenever the gem hunt is.
  buffs->AddBehaviour(std::make_shared<BattlePassHarvestBuffBehaviour>(std::move(battlePass)));
  buffs->AddBehaviour(
      std::make_shared<FreeSpinBuffBehaviour>(coinSlots ? std::move(coinSlots) : std::make_shared<AbsentBuffEvent>()));
  // Taken before gemHunt is moved from below. The callback captures this flag by value, so it does
  // not depend on the pointer that was given away.
  const bool hunts = gemHunt != nullptr;
  buffs->AddBehaviour(std::make_shared<DoubleGemsBuffBehaviour>(hunts ? std::move(gemHunt) : std::make_shared<AbsentBuffEvent>(),
                                                                [hunts] { return hunts; }));
  std::vector<Corvanta::Core::Structure::IAppModule*> deps;
  for (Corvanta::Core::Structure::IAppModule* m :
       std::initializer_list<Corvanta::Core::Structure::IAppModule*>{w.data, w.game, w.market, liveOps})
    if (m) deps.push_back(m);
  // After the live-ops module: a held buff is judged against the battle pass's restored run.
  buffs->SetDependencies(std::move(deps));
  // The market marks the products that start a buff now.
  MarketServices::buffMarks = [h = Platform::SceneObject::HandleOf(buffs)](const std::string& id) {
    BuffsManager* b = h.get();
    // With the module gone the answer is one default entry, not an empty list.
    return b ? b->GetViewDataByProductId(id) : std::vector<BuffViewData>{BuffViewData{}};
  };
  return buffs;
}

}  // namespace Tillbrook::Game
