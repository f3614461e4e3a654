/*
 * Collects what the invite event needs from the game into one ViralServices value and puts it in
 * the events' bag, then builds the event's map presenters for a visit. Most services are callbacks
 * that hold a handle and look their manager up at each call, so a manager that has gone gives null
 * or does nothing. The map part finds the event through the live-ops module, so it returns null
 * until that module has made a ViralManager.
 */
#include "app/ViralWiring.h"

#include "app/AppContext.h"
#include "app/AppManager.h"
#include "app/OutsideServicesWiring.h"
#include "core/ActionManager.h"
#include "core/Preferences.h"
#include "core/ServiceBag.h"
#include "core/TimeManager.h"
#include "events/viral/InviteManagers.h"
#include "events/viral/ViralDialogs.h"
#include "events/viral/ViralEvent.h"
#include "liveops/LiveOpsManager.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/ShareSheet.h"
#include "resources/DataManager.h"
#include "resources/GameResourceManager.h"
#include "server/BackendServerStarter.h"
#include "services/OutsideAdapters.h"
#include "services/analytics/BaseAnalyticsManager.h"
#include "services/summary/BundlesSummaryManager.h"

namespace Tillbrook::Game {

void WireViral(const AppContext& c, Corvanta::Core::Summary::BundlesSummaryManager* summary, ServiceBag& events) {
  ViralServices s;
  s.summary = Platform::SceneObject::HandleOf(summary);
  // The server is asked of the starter at each call, so the event gets the one the starter holds
  // at that moment.
  s.server = [starter = Platform::SceneObject::HandleOf(c.starter)]() -> BackendServer* {
    BackendServerStarter* st = starter.get();
    return st ? st->backendServer() : nullptr;
  };
  s.profile = [data = Platform::SceneObject::HandleOf(c.data)]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = data.get();
    return d ? d->Profile() : nullptr;
  };
  s.share = std::make_shared<Platform::Share::ShareSheetStandIn>();
  // The event shares the callback's life: it may outlive the outside services' wiring.
  if (const auto& conversion = CurrentOutsideServices().conversion)
    s.conversion = std::shared_ptr<Platform::Event<const std::string&>>(conversion, &conversion->OnReceivedConversionData);
  s.storedConversion = [] { return Preferences::GetString(Corvanta::Analytics::AppsFlyerConversionCallback::kPreference, ""); };
  s.config = [game = Platform::SceneObject::HandleOf(c.game)]() -> std::shared_ptr<const ViralConfig> {
    GameResourceManager* g = game.get();
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<ViralConfig>() : nullptr;
  };
  s.rewards = RewardServices::Default();
  // Without analytics, send stays unset.
  if (c.analytics)
    s.send = [analytics = Platform::SceneObject::HandleOf(c.analytics)](const Corvanta::Analytics::HACustomEvent& e) {
      if (auto* a = analytics.get()) a->Send(e);
    };
  // The bundle is moved into the bag here, so each field has to be filled before this line.
  events.Provide(std::move(s));
  ViralDialogTemplates::Register();
}

std::shared_ptr<MapScreenFeature> MakeViralMapFeatureOfTheGame(RadevoLevelMapScreen& screen) {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  if (modules.empty()) return nullptr;
  const auto events = modules.front()->GetManagersOfType<ViralManager>(false);
  if (events.empty()) return nullptr;
  // A HUD without this slot gives null: the badge is then not initialised, but the feature is
  // still made and receives the null slot.
  auto* slot = GUILevelMapHUD::BadgeSlot<ViralBadgeContainer>(screen.hud(), ViralBadgeContainer::kSlotName);
  if (slot) slot->Init(events.front(), AppManager::timeManager.get());
  return MakeViralMapFeature(
      events.front(), [] { return AppManager::mainActionManager.get(); }, slot);
}

}  // namespace Tillbrook::Game
