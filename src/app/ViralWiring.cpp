#include "app/ViralWiring.h"

#include "app/AppContext.h"
#include "app/OutsideServicesWiring.h"
#include "core/Preferences.h"
#include "events/viral/InviteManagers.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/ShareSheet.h"
#include "resources/DataManager.h"
#include "resources/GameResourceManager.h"
#include "server/BackendServerStarter.h"
#include "services/OutsideAdapters.h"
#include "services/analytics/BaseAnalyticsManager.h"
#include "services/summary/BundlesSummaryManager.h"

namespace Tillbrook::Game {

void WireViral(const AppContext& c, Corvanta::Core::Summary::BundlesSummaryManager* summary) {
  ViralServices s;
  s.summary = summary;
  s.server = [starter = Platform::SceneObject::HandleOf(c.starter)]() -> BackendServer* {
    BackendServerStarter* st = starter.get();
    return st ? st->backendServer() : nullptr;
  };
  s.profile = [data = Platform::SceneObject::HandleOf(c.data)]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = data.get();
    return d ? d->Profile() : nullptr;
  };
  s.share = std::make_shared<Platform::Share::ShareSheetStandIn>();
  if (const auto& conversion = CurrentOutsideServices().conversion) s.conversion = &conversion->OnReceivedConversionData;
  s.storedConversion = [] { return Preferences::GetString(Corvanta::Analytics::AppsFlyerConversionCallback::kPreference, ""); };
  s.config = [game = Platform::SceneObject::HandleOf(c.game)]() -> std::shared_ptr<const ViralConfig> {
    GameResourceManager* g = game.get();
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<ViralConfig>() : nullptr;
  };
  s.rewards = RewardServices::Default();
  if (c.analytics)
    s.send = [analytics = Platform::SceneObject::HandleOf(c.analytics)](const Corvanta::Analytics::HACustomEvent& e) {
      if (auto* a = analytics.get()) a->Send(e);
    };
  ViralServices::SetDefault(std::move(s));
}

}  // namespace Tillbrook::Game
