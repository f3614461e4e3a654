/*
 * Connects the live-ops module to the rest of the game through callbacks: profile, bundles,
 * analytics, session index, configurations and notifications flow in, while played days and bought
 * event currency flow out to the running events. The optional parts of the context are tested one
 * by one, and an absent one leaves its callback unset. The callbacks that reach back into the
 * module hold a handle to it, so they do nothing once it is destroyed. The level start's badges
 * are gathered here too, and developer builds can shift the clock.
 */
#include "app/LiveOpsWiring.h"

#include <algorithm>

#include "admin/AdminPanel.h"
#include "app/AppContext.h"
#include "app/AppManager.h"
#include "core/ClockShift.h"
#include "core/Preferences.h"
#include "core/TimeManager.h"
#include "economy/purchases/MarketManager.h"
#include "liveops/EventBrowser.h"
#include "liveops/EventCalendar.h"
#include "liveops/EventRequirements.h"
#include "liveops/LiveOpsInterfaces.h"
#include "liveops/LiveOpsManager.h"
#include "map/LevelStartDialog.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "resources/BaseResourceManager.h"
#include "resources/DataManager.h"
#include "resources/ExtensibleResourceManager.h"
#include "resources/GameResourceManager.h"
#include "services/NotificationManager.h"
#include "services/SessionTracker.h"
#include "services/analytics/BaseAnalyticsManager.h"
#include "ui/framework/ResourceLoaders.h"

namespace Tillbrook::Game {

namespace {

// The events' loader: it only queues the background downloads, which report their own analytics.
class LiveOpsBundlesLoader final : public BaseEventResourceLoader {
 public:
  using BaseEventResourceLoader::BaseEventResourceLoader;
  // The base loader asks its subclass for this event; name, result and time pass through
  // unchanged.
  Corvanta::Analytics::HACustomEvent GetDownloadSuccessEvent(const std::string& name, bool success, float time) override {
    return DownloadBundleCompleteEvent(name, success, time);
  }
};

}  // namespace

// `resources` and `notifications` may be null; the parts that depend on them are then skipped. The
// services are shared with the module through the event context.
void WireLiveOps(LiveOpsManager& liveOps, const AppContext& context,
                 Corvanta::Core::ResourceManagement::BaseResourceManager* resources,
                 Corvanta::Notifications::NotificationManager* notifications, std::shared_ptr<const ServiceBag> services) {
  LiveOpsEventContext events;
  events.services = std::move(services);
  events.actions = [] { return AppManager::mainActionManager.get(); };
  DataManager* data = context.data;
  events.profile = [data] { return data->Profile(); };
  if (resources)
    events.isBundlePresent = [resources](const std::string& bundle) { return resources->IsAvailableResourcePack(bundle); };
  // Missing bundles are queued on the background downloader, which asks the server's bundle list.
  if (auto* extensible = dynamic_cast<Corvanta::Core::ResourceManagement::ExtensibleResourceManager*>(resources))
    events.loadBundles = [extensible](const std::vector<std::string>& bundles, LiveOpsEventContext::BundleArrival arrival) {
      // The loader is a temporary that ends with this statement, so nothing that outlasts TryLoad
      // may lean on it.
      LiveOpsBundlesLoader(extensible, bundles).TryLoad(std::move(arrival));
    };
  if (auto* analytics = context.analytics)
    events.send = [analytics](const Corvanta::Analytics::HACustomEvent& e) { analytics->Send(e); };
  if (auto* session = context.session)
    events.sessionIndex = [handle = Platform::SceneObject::HandleOf(session)]() -> int64_t {
      const auto* s = handle.get();
      return s ? s->Index() : 0;
    };
  // The context is moved away here, so each of its callbacks has to be set above this line.
  liveOps.SetContext(std::move(events));
  // The first level of each play session tells the running events that count played days.
  if (data)
    data->SetLastPlayedDayListener([handle = Platform::SceneObject::HandleOf(&liveOps)](int64_t ticks) {
      // The handle is resolved when a level is played; the same tick value goes to each counting
      // event the module returns.
      if (LiveOpsManager* m = handle.get())
        for (const auto& counter : m->GetManagersOfType<IHasCounterLastPlayedDays>(true)) counter->SetLastPlayedDay(ticks);
    });
  // A purchase's slot coins or dice tickets go to the first running event that takes market currency,
  // when that currency is its own.
  if (MarketManager* market = context.market) {
    // Finds the event that a purchased currency belongs to. The first active event that takes
    // market currency settles the matter: if it uses slot coins and dice tickets were bought, the
    // result is null even when a later event uses dice tickets. The type none is refused first, so
    // it can't match an event whose currency is none.
    const auto taker = [handle =
                            Platform::SceneObject::HandleOf(&liveOps)](RewardTypes type) -> std::shared_ptr<LiveopsEventManager> {
      LiveOpsManager* m = handle.get();
      if (!m || type == RewardTypes::none) return nullptr;
      for (const auto& event : m->GetActiveManagers())
        if (event->IsCurrencyAvailableForMarket()) return event->EventRewardCurrency() == type ? event : nullptr;
      return nullptr;
    };
    // Both callbacks run the same lookup afresh. If the event ends between the question and the
    // payment, `add` finds no taker and changes nothing.
    market->SetEventCurrency({.takes = [taker](RewardTypes type) { return taker(type) != nullptr; },
                              .add =
                                  [taker](RewardTypes type, int32_t count) {
                                    if (const auto event = taker(type)) event->ChangeCurrency(count);
                                  }});
  }
  GameResourceManager* game = context.game;
  // The module calls this to get its configurations, and the set is built anew for each call.
  // Without a configurations factory it comes back unfilled, so its reader has to allow for
  // missing entries.
  liveOps.SetConfigs([game] {
    LiveOpsConfigs c;
    if (!game || !game->gameConfigsFactory) return c;
    GameConfigsFactory& f = *game->gameConfigsFactory;
    c.calendar = f.GetConfig<EventsCalendarConfig>();
    c.cycleCalendar = f.GetConfig<EventsCalendarConfigCycled>();
    c.starting = f.GetConfig<StartingLiveopsOrderConfig>();
    c.requirements = f.GetConfig<EventsRequirementsConfig>();
    c.browse = f.GetConfig<EventBrowseConfig>();
    return c;
  });
  // Every loaded bundle feeds the module its skin configurations.
  Corvanta::Core::ResourceManagement::BaseResourceManager::AddFactory(liveOps.SkinConfigsShared());
  if (notifications) {
    // Both callbacks go through handles, so after the manager is destroyed the first gives null
    // and the second a timestamp of 0.
    liveOps.SetNotifications([handle = Platform::SceneObject::HandleOf(
                                  notifications)]() -> Corvanta::Notifications::INotificationManager* { return handle.get(); },
                             [handle = Platform::SceneObject::HandleOf(notifications)]() -> int64_t {
                               const auto* n = handle.get();
                               return n ? n->PushNotificationFarthestTimestamp() : 0;
                             });
  }
}

#ifdef TILLBROOK_DEV_TOOLS
// The hours are an absolute shift that replaces the stored one: 5 and then 3 leaves 3, not 8. The
// shift is set before TimeManager is told, so that whatever it recomputes already uses the new
// hours.
void SetDeveloperClockShift(int hours) {
  Preferences::SetInt(AdminPanel::kHoursShiftKey, hours);
  Preferences::Save();
  ClockShift::SetHours(hours);
  TimeManager::OnHoursShiftChanged();
  Platform::Log::Info("LiveOps", "the game's clock is moved by " + std::to_string(hours) + " hours");
}
#endif

// Works on a null module too and then returns an empty list, so the dialog can ask before live-ops
// exists.
std::vector<LevelStartEventBadge> LevelStartEventBadges(const LiveOpsManager* liveOps) {
  std::vector<LevelStartEventBadge> badges;
  if (!liveOps) return badges;
  for (const auto& event : liveOps->GetManagersOfType<IHasLevelStartBadge>(true)) {
    LevelStartBadgeData data;
    // A false result means the event has nothing to show now; it gets no badge, not even one with
    // a zero.
    if (!event->TryCreateBadgeDataForLevelStart(data)) continue;
    LevelStartEventBadge badge;
    badge.name = event->BadgeLevelStartName();
    badge.value = data.newValue;
    badge.showsZero = data.showsZero;
    badge.priority = event->LevelStartBadgePriority();
    // The badge holds its event weakly, so an open dialog does not keep a finished event alive. A
    // tap after the event is gone gets a null mediator.
    badge.infoDialog = [weak = std::weak_ptr<IHasLevelStartBadge>(event)]() -> std::shared_ptr<IBaseDialogMediator> {
      auto held = weak.lock();
      return held ? held->BadgeStartLevelInfoDialogMediator() : nullptr;
    };
    badges.push_back(std::move(badge));
  }
  // The sort is stable, so events of equal priority keep the module's order: priorities 2, 1, 1
  // become 1, 1, 2 with the two ones as they were.
  std::stable_sort(badges.begin(), badges.end(), [](const auto& a, const auto& b) { return a.priority < b.priority; });
  return badges;
}

}  // namespace Tillbrook::Game
