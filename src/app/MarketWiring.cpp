/*
 * Fills the market's services with small callables, so the screens ask for a module at the moment
 * they need it. WireMapEffects turns a change of screen into calls of the hooks gathered by
 * AddScreenHook, and WireMarket adds one of its own that renews the purchase presenter at a visit
 * of the map. The subscription and the hooks live in one static object, and UnwireMarket empties
 * both together with the services.
 */
#include "app/MarketWiring.h"
#include "app/AppContext.h"

#include <memory>

#include "app/AppManager.h"
#include "core/ActionManager.h"
#include "core/Constants.h"
#include "core/RoutineManager.h"
#include "core/SceneLockManager.h"
#include "economy/AccountantManager.h"
#include "economy/market/MarketManagerPresenter.h"
#include "economy/market/MarketServices.h"
#include "economy/market/MarketTemplates.h"
#include "economy/purchases/MarketManager.h"
#include "economy/purchases/Products.h"
#include "map/RadevoLevelMapScreen.h"
#include "resources/DataManager.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"
#include "server/BackendServerStarter.h"
#include "services/BaseAnalyticsManager.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/StartViewManager.h"

namespace Tillbrook::Game {
namespace {

using namespace Corvanta::Core::Payments;

// The map plays the main queue's effects with its own factory, which asks the registered creators
// ("SHOW_MARKET" among them); a second player of the same queue would play every effect twice.
struct MapEffects {
  Platform::Subscription screenChanged;
  std::vector<std::function<void(const std::string&)>> hooks;
};

// Built on first use, so a hook can be added before WireMapEffects has subscribed to the screens.
MapEffects& Effects() {
  static MapEffects effects;
  return effects;
}

// Null when the game resources or their configuration factory are gone, so callers must check the
// result.
template <class T>
std::shared_ptr<T> MarketWiringConfig(const Platform::Handle<GameResourceManager>& game) {
  GameResourceManager* g = game.get();
  auto* factory = g ? g->gameConfigsFactory.get() : nullptr;
  return factory ? factory->GetConfig<T>() : nullptr;
}

}  // namespace

// Each handle is resolved inside its callable and not here. A module that has ended therefore
// reads as null instead of leaving a dangling pointer in the services.
void WireMarket(const AppContext& w) {
  MarketTemplates::Register();
  MarketServices::market = [h = Platform::SceneObject::HandleOf(w.market)] { return h.get(); };
  MarketServices::locks = [h = Platform::SceneObject::HandleOf(w.locks)] { return h.get(); };
  MarketServices::server = [h = Platform::SceneObject::HandleOf(w.starter)]() -> BackendServer* {
    BackendServerStarter* s = h.get();
    return s ? s->backendServer() : nullptr;
  };
  MarketServices::analytics = [] { return AppManager::analyticsManager.get(); };
  MarketServices::profile = [h = Platform::SceneObject::HandleOf(w.data)]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = h.get();
    return d ? d->Profile() : nullptr;
  };
  MarketServices::mainQueue = [] { return AppManager::mainActionManager.get(); };
  MarketServices::ledger = [h = Platform::SceneObject::HandleOf(w.ledger)] { return h.get(); };
  // Without a routine host the routine is dropped unrun, and the caller gets an empty handle.
  MarketServices::startOnHost = [](Platform::Routine routine) -> Platform::RoutineHandle {
    RoutineManager* host = AppManager::routineManager.get();
    return host ? host->StartRoutineOnHost(std::move(routine)) : Platform::RoutineHandle();
  };
  const auto game = Platform::SceneObject::HandleOf(w.game);
  MarketServices::marketConfig = [game] { return MarketWiringConfig<MarketConfig>(game); };
  MarketServices::orderConfig = [game] { return MarketWiringConfig<ProductOrderConfig>(game); };
  MarketServices::badgesConfig = [game] { return MarketWiringConfig<ProductBadgesConfig>(game); };
  MarketServices::activeScene = [] {
    ScreenManager* screens = AppManager::ScreenManager.get();
    return screens ? screens->ActiveScene().value_or(std::string()) : std::string();
  };
  // Purchases that completed while the game was away are shown at a visit of the map; the
  // presenter belongs to the visit (left in the shared queue it would show over a round).
  auto presenter = std::make_shared<std::shared_ptr<MarketManagerPresenter>>();
  // The outer shared pointer is a slot that every copy of the hook shares, so the presenter made
  // at one change of screen is found again at the next.
  AddScreenHook([presenter](const std::string& scene) {
    StartViewManager* presenters = AppManager::mainStartViewManager.get();
    // Leaving comes before entering. From the map to a round, the old presenter is destroyed,
    // removed and the slot emptied, then the scene test returns; back on the map, the slot gets a
    // new presenter. Destroy runs even when the start view manager is already gone.
    if (*presenter) {
      (*presenter)->Destroy();
      if (presenters) presenters->RemoveViewPresenter(presenter->get());
      presenter->reset();
    }
    if (scene != RadevoLevelMapScreen::kSceneName || !presenters) return;
    *presenter = std::make_shared<MarketManagerPresenter>();
    presenters->AddViewPresenter(*presenter);
    presenters->Show();
  });
}

void WireMapEffects(ScreenManager& screens) {
  MapEffects& effects = Effects();
  // The callback keeps a reference to the screen module, so that module must stay alive until the
  // subscription is dropped.
  effects.screenChanged = screens.OnScreenChanged.Subscribe([&screens] {
    const std::string scene = screens.ActiveScene().value_or(std::string());
    // Hooks run in the order they were added. A hook must not add another one from here, since
    // growing the vector would invalidate this loop.
    for (const auto& hook : Effects().hooks) hook(scene);
  });
}

void AddScreenHook(std::function<void(const std::string& scene)> hook) {
  // An empty function is left out because calling it would throw at the next change of screen.
  if (hook) Effects().hooks.push_back(std::move(hook));
}

// The hooks go too, or wiring again would add a second presenter hook beside the first.
void UnwireMarket() {
  MapEffects& effects = Effects();
  effects.screenChanged = {};
  effects.hooks.clear();
  MarketServices::Reset();
}

}  // namespace Tillbrook::Game
