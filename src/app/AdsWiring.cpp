#include "app/AdsWiring.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "ads/ANRDetectorManager.h"
#include "ads/AdsButtonPressedAnalyticEvent.h"
#include "ads/AdsManager.h"
#include "ads/RewardedAdPlacement.h"
#include "app/AppContext.h"
#include "app/OutsideServicesWiring.h"
#include "core/GameConfig.h"
#include "core/Preferences.h"
#include "core/TimeManager.h"
#include "data/UserProfileData.h"
#include "economy/market/PurchaseDialogs.h"
#include "economy/purchases/MarketManager.h"
#include "game/progress/RadevoLevelProgressManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/AdMediation.h"
#include "platform/services/AdScreen.h"
#include "resources/BaseResourceManager.h"
#include "resources/DataManager.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"
#include "round/start/GameStarter.h"
#include "services/BaseLogHandler.h"
#include "services/Consent.h"
#include "services/OutsideAdapters.h"
#include "services/SessionTracker.h"
#include "services/analytics/BaseAnalyticsManager.h"
#include "ui/framework/ScreenManager.h"

namespace Tillbrook::Game {
namespace {
namespace RM = Corvanta::Core::ResourceManagement;
using Corvanta::Ads::AdsManager;

struct Held {
  std::unique_ptr<Platform::Ads::WindowAdScreen> screen;
  std::shared_ptr<PurchaseDialogMediator> unavailable;
  Platform::Handle<AdsManager> ads;
};
// Every feature placement made in this process (weak: a feature that is gone leaves nothing
// behind); each ads module binds those alive when it is made, as a placement may outlive a run.
std::vector<std::weak_ptr<BaseAdMediator>>& Known() {
  static std::vector<std::weak_ptr<BaseAdMediator>> known;
  return known;
}
Held& H() {
  static Held h;
  return h;
}

}  // namespace

// The install's attribution as the attribution service delivered it (kept by its adapter).
Corvanta::Ads::AdsAttribution AttributionOf() {
  Corvanta::Ads::AdsAttribution a;
  const std::string text = Preferences::GetString(Corvanta::Analytics::AppsFlyerConversionCallback::kPreference, "");
  if (text.empty()) return a;
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return a;
  auto str = [&](const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  a.campaign = str("campaign");
  a.mediaSource = str("media_source");
  a.status = str("af_status");
  return a;
}

AdsManager* AddAdsModules(const AppContext& c, AdsWiring w) {
  RM::RegisterConfigClass<AdsSettingsConfigContainer>();
  RM::RegisterConfigClass<Corvanta::Ads::ANRDConfig>();
  GameResourceManager* game = c.game;
  DataManager* data = c.data;

  auto* anr = c.root->AddComponent<Corvanta::Ads::ANRDetectorManager>();
  anr->SetDependencies({game});
  Corvanta::Ads::ANRDetectorManager::Services as;
  as.dataDir = c.dataDir;
  as.config = [game]() -> std::shared_ptr<const Corvanta::Ads::ANRDConfig> {
    return game && game->gameConfigsFactory ? game->gameConfigsFactory->GetConfig<Corvanta::Ads::ANRDConfig>() : nullptr;
  };
  as.send = w.send;
  anr->Configure(std::move(as));

  auto* ads = c.root->AddComponent<AdsManager>();
  ads->SetDependencies({c.analytics, data, game, anr, w.consent});
  AdsManager::Services s;
  s.sdk = CurrentOutsideServices().ads;
  s.anr = anr;
  s.profile = [data] { return data->Profile(); };
  s.sessionIndex = [session = c.session] { return session ? session->Index() : 0; };
  s.now = [] { return TimeManager::Now(); };
  s.dayOfMonth = [] { return TimeManager::NowDateTime().Day(); };
  s.send = w.send;
  s.container = [game]() -> std::shared_ptr<const AdsSettingsConfigContainer> {
    return game && game->gameConfigsFactory ? game->gameConfigsFactory->GetConfig<AdsSettingsConfigContainer>() : nullptr;
  };
  s.attribution = AttributionOf;
  s.earlyAccessDevice = [] { return false; };
  s.packAvailable = [resources = w.resources] { return resources && resources->IsAvailableResourcePack("advertisements"); };
  s.consentGiven = [consent = w.consent] { return consent && consent->HasAgreed(); };
  s.appKey = Corvanta::Core::Build::ReadDeploymentSetting("adsAppKey", "TILLBROOK_ADS_APP_KEY");
  s.showUnavailable = [] {
    H().unavailable = std::make_shared<PurchaseDialogMediator>(PurchaseDialog::kConnectionTemplate);
    H().unavailable->ShowDialog();
  };
  s.appStateJson = [state = Platform::SceneObject::HandleOf(w.state)]() -> std::string {
    const auto* tracker = state.get();
    return tracker ? Corvanta::Core::Logs::ToJson(tracker->State()).dump() : std::string();
  };
  s.playedLevelsInSession = []() -> std::int32_t {
    const auto& progress = GameStarter::Services().levelProgress;
    return progress ? progress->PlayedLevelsInCurrentSession() : 0;
  };
  ads->Configure(std::move(s));
  auto handle = Platform::SceneObject::HandleOf(ads);
  if (w.consent)
    w.consent->OnAgreed.Add([handle] {
      if (AdsManager* a = handle.get()) a->OnConsentGiven();
    });
  if (c.market)
    c.market->OnPaymentSuccessCallback.Add([handle](const auto&) {
      if (AdsManager* a = handle.get()) a->OnPaymentChanged();
    });
  if (w.screens)
    w.screens->OnScreenChanged.Add([handle] {
      if (AdsManager* a = handle.get()) a->TrySendAdsActiveAnalytics();
    });
  Corvanta::Ads::AdsButtonPressedAnalyticEvent::SetReporter(w.send, [] { return TimeManager::Now() / 1000; });
  for (const auto& p : w.placements) ads->RegisterPlacement(p);
  auto& known = Known();
  known.erase(std::remove_if(known.begin(), known.end(), [](const auto& w) { return w.expired(); }), known.end());
  for (const auto& weak : known)
    if (auto p = weak.lock()) ads->RegisterPlacement(p);
  H().ads = Platform::SceneObject::HandleOf(ads);
  if (w.window && CurrentOutsideServices().ads) {
    H().screen = std::make_unique<Platform::Ads::WindowAdScreen>(c.root, CurrentOutsideServices().ads);
    H().screen->Attach();
  }
  return ads;
}

void UnwireAds() {
  H() = Held{};
  Corvanta::Ads::AdsButtonPressedAnalyticEvent::SetReporter({}, {});
}

void RegisterAdPlacement(const std::shared_ptr<BaseAdMediator>& placement) {
  if (!placement) return;
  Known().push_back(placement);
  if (AdsManager* ads = H().ads.get()) ads->RegisterPlacement(placement);
}

Platform::Ads::WindowAdScreen* CurrentAdScreen() { return H().screen.get(); }

}  // namespace Tillbrook::Game
