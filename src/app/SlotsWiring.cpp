/*
 * Connects the slot tournament and its machine to the application's modules. WireSlots puts
 * configuration getters and hooks into the event bag, SlotsTournament finds the running tournament
 * for the hooks and the screen, and SlotMachineServicesOfGame gathers what a machine uses. The
 * lookups sit inside the callbacks, so wiring can run before the live-ops module has made its
 * managers.
 */
#include "app/SlotsWiring.h"

#include "app/AppContext.h"
#include "app/AppManager.h"
#include "core/ActionManager.h"
#include "core/Constants.h"
#include "core/ServiceBag.h"
#include "economy/prices/CoinPricesRewardsManager.h"
#include "economy/sales/SaleManagers.h"
#include "events/slots/IntroducingSlotsDialog.h"
#include "events/slots/SlotMachine.h"
#include "events/slots/SlotsManager.h"
#include "game/status/PlayerStatusManager.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "resources/GameResourceManager.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/UiServices.h"

namespace Tillbrook::Game {
namespace {

// Returns a getter, not a configuration: the factory is asked at each call, so one set after
// wiring is still found. The getter gives null while the module or its factory is missing.
template <class T>
std::function<std::shared_ptr<const T>()> SlotsWiringConfigOf(GameResourceManager* game) {
  return [handle = Platform::SceneObject::HandleOf(game)]() -> std::shared_ptr<const T> {
    GameResourceManager* g = handle.get();
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<T>() : nullptr;
  };
}

}  // namespace

// The cast also turns a manager of another class into null, so one null check covers no module, no
// slots event and a wrong type.
std::shared_ptr<SlotsManager> SlotsTournament() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.empty() ? nullptr : std::dynamic_pointer_cast<SlotsManager>(modules.front()->ManagerOfType("Slots"));
}

void WireSlots(const AppContext& c, ServiceBag& events) {
  // Known from the process's start already; again with each app, as every event's dialogs are, so
  // that an app started after the templates were cleared (a process of many apps) still makes it.
  IntroducingSlotsDialogTemplates::Register();
  events.Provide(SlotsConfigs{SlotsWiringConfigOf<SlotsConfig>(c.game), SlotsWiringConfigOf<SlotsLeaderboardConfig>(c.game),
                              SlotsWiringConfigOf<SlotsViewConfig>(c.game),
                              SlotsWiringConfigOf<SlotsGameplayTimerConfig>(c.game)});
  SlotsHooks hooks;
  hooks.actions = [] { return AppManager::mainActionManager.get(); };
  // False means that nothing was opened: no tournament, an inactive event, no screen manager or an
  // unregistered scene. True means only that the switch was called; its outcome is not checked
  // here.
  hooks.openMachine = [] {
    const auto event = SlotsTournament();
    ScreenManager* screens = UiServices::screenManager.get();
    if (!event || !event->IsCurrentMetaGameEventActive() || !screens) return false;
    // The machine's screen comes with its scene; a build without it has nothing to open.
    if (!Platform::Engine::Current().Scenes().IsRegistered(Constants::Scenes::SlotsScene)) return false;
    Platform::Log::Info("Slots:", "the slot machine's screen opens");
    screens->SwitchActiveScene(Constants::Scenes::SlotsScene, false, Platform::LoadSceneMode::Additive,
                               ScreenManager::SceneCoverType::TUTOR);
    return true;
  };
  events.Provide(std::move(hooks));
}

SlotMachineServices SlotMachineServicesOfGame(const AppContext& c) {
  // What lasts for the process: the machine's visits and the first refusal's offer.
  static SlotMachineSession session;
  SlotMachineServices s;
  // A price of 0 also stands for a missing price module.
  s.levelPrice = [prices = Platform::SceneObject::HandleOf(c.prices)] {
    CoinPricesRewardsManager* p = prices.get();
    return p ? p->GetLevelPrice() : 0;
  };
  // An entry point that arrives before the sales module is initialised is dropped, not queued for
  // later.
  s.sale = [](EntryPoints point) {
    const auto sales = AppManager::GetInheritorsOf<CommonSaleManager>();
    if (!sales.empty() && sales.front() && sales.front()->IsInitialized()) sales.front()->Trigger({point});
  };
  // Without a status module the XP is dropped, and the machine is not told.
  s.addPendingXp = [](const std::string& key, int32_t multiplier) {
    const auto status = AppManager::GetInheritorsOf<PlayerStatusManager>();
    if (!status.empty() && status.front()) status.front()->AddPendingXp(key, multiplier);
  };
  // Points at the static above, so every machine shares one session that outlives the application
  // object; the receiver must not delete it.
  s.session = &session;
  return s;
}

}  // namespace Tillbrook::Game
