#include "app/MarketWiring.h"

#include <memory>

#include "app/AppManager.h"
#include "core/ActionManager.h"
#include "core/Constants.h"
#include "core/RoutineManager.h"
#include "core/SceneLockManager.h"
#include "economy/market/MarketServices.h"
#include "economy/market/MarketTemplates.h"
#include "economy/purchases/MarketManager.h"
#include "economy/purchases/Products.h"
#include "game/animation/RoundAnimationFactories.h"
#include "game/animation/RoundAnimationManagers.h"
#include "map/RadevoLevelMapScreen.h"
#include "resources/DataManager.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"
#include "server/BackendServerStarter.h"
#include "services/BaseAnalyticsManager.h"
#include "ui/framework/ScreenManager.h"

namespace Tillbrook::Game {
namespace {

using namespace Corvanta::Core::Payments;

// The map's effects queue: it plays the main queue's effects from the moment the map is shown, and
// none of the effects the round left in the log.
class MapEffectsQueue : public FXAnimationManager {
 public:
  MapEffectsQueue(ActionManager& queue, RoutineHostHandle host)
      : FXAnimationManager(nullptr, std::make_shared<FXAnimationFactory>(std::move(host))) {
    Init(queue);
    log_ = &queue;
    actionIndex = static_cast<int32_t>(queue.GetActionsCount()) - 1;
    Start();
  }
  // Once a frame: the round that left the screen may drop the queue's listeners and history after
  // the map came up, so the map's queue looks for effects not yet shown itself.
  void Tick() {
    if (!log_) return;
    if (actionIndex >= log_->GetActionsCount()) actionIndex = -1;
    ShowNextAnimation();
  }

 private:
  ActionManager* log_ = nullptr;
};

struct MapEffects {
  std::unique_ptr<MapEffectsQueue> queue;
  Platform::RoutineHandle ticking;
  Platform::Subscription screenChanged;
  std::vector<std::function<void(const std::string&)>> hooks;
};


MapEffects& Effects() {
  static MapEffects effects;
  return effects;
}

template <class T>
std::shared_ptr<T> Config(const Platform::Handle<GameResourceManager>& game) {
  GameResourceManager* g = game.get();
  auto* factory = g ? g->gameConfigsFactory.get() : nullptr;
  return factory ? factory->GetConfig<T>() : nullptr;
}

Platform::Routine Tick() {
  while (true) {
    co_await Platform::NextFrame{};
    if (MapEffectsQueue* q = Effects().queue.get()) q->Tick();
  }
}

}  // namespace

void WireMarket(const MarketWiring& w) {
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
  MarketServices::startOnHost = [](Platform::Routine routine) -> Platform::RoutineHandle {
    RoutineManager* host = AppManager::routineManager.get();
    return host ? host->StartRoutineOnHost(std::move(routine)) : Platform::RoutineHandle();
  };
  const auto game = Platform::SceneObject::HandleOf(w.game);
  MarketServices::marketConfig = [game] { return Config<MarketConfig>(game); };
  MarketServices::orderConfig = [game] { return Config<ProductOrderConfig>(game); };
  MarketServices::badgesConfig = [game] { return Config<ProductBadgesConfig>(game); };
  MarketServices::activeScene = [] {
    ScreenManager* screens = AppManager::ScreenManager.get();
    return screens ? screens->ActiveScene().value_or(std::string()) : std::string();
  };
}

void WireMapEffects(ScreenManager& screens) {
  MapEffects& effects = Effects();
  effects.screenChanged = screens.OnScreenChanged.Subscribe([&screens] {
    MapEffects& e = Effects();
    const std::string scene = screens.ActiveScene().value_or(std::string());
    const bool onMap = scene == RadevoLevelMapScreen::kSceneName;
    ActionManager* queue = AppManager::mainActionManager.get();
    // The screen's hooks first (the piggy bank listens to a round on the screen).
    for (const auto& hook : e.hooks) hook(scene);
    if (!onMap || !queue) {
      e.ticking.Stop();
      e.queue.reset();
      return;
    }
    RoutineManager* host = AppManager::routineManager.get();
    e.queue = std::make_unique<MapEffectsQueue>(*queue, host ? HostOf(host) : RoutineHostHandle());
    e.ticking.Stop();
    if (host) e.ticking = host->StartRoutineOnHost(Tick());
  });
}

void AddScreenHook(std::function<void(const std::string& scene)> hook) {
  if (hook) Effects().hooks.push_back(std::move(hook));
}

void UnwireMarket() {
  MapEffects& effects = Effects();
  effects.screenChanged = {};
  effects.ticking.Stop();
  effects.queue.reset();
  effects.hooks.clear();
  MarketServices::Reset();
}

}  // namespace Tillbrook::Game
