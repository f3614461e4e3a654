/*
 * Puts the advertising modules on the application object and connects them to the rest of the
 * game. AddAdsModules gives the ads manager callbacks to read the profile, clock, configs and
 * consent, subscribes it to consent, market and screen events, then registers the placements.
 * Shared state sits in two function-local statics: H() holds what belongs to the current wiring,
 * and Known() remembers feature placements across wirings. RegisterAdPlacement may therefore be
 * called before or after the modules are made. UnwireAds drops the current wiring and leaves
 * Known() as it is, so the next AddAdsModules can bind the placements that are still alive.
 */
#include "app/AdsWiring.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "ads/ANRDetectorManager.h"
#include "ads/AdsButtonPressedAnalyticEvent.h"
#include "ads/AdsManager.h"
#include "ads/NoAdsManager.h"
#include "ads/RewardedAdPlacement.h"
#include "app/AppContext.h"
#include "app/AppManager.h"
#include "app/MarketWiring.h"
#include "app/OutsideServicesWiring.h"
#include "core/GameConfig.h"
#include "core/Preferences.h"
#include "core/StringUtils.h"
#include "core/TimeManager.h"
#include "data/UserProfileData.h"
#include "economy/market/MarketAdCard.h"
#include "economy/market/MarketServices.h"
#include "economy/market/PurchaseDialogs.h"
#include "economy/purchases/MarketManager.h"
#include "economy/rewards/SimpleRewardManager.h"
#include "economy/rewards/views/ChestRewardDialog.h"
#include "economy/views/CoinCounters.h"
#include "game/progress/RadevoLevelProgressManager.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/harvest/RadevoHarvestManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/AdMediation.h"
#include "platform/services/AdScreen.h"
#include "platform/services/AppPlatform.h"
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
#include "ui/framework/BasePresenterWithAutoshow.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/DialogFactory.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/StartViewManager.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {
namespace RM = Corvanta::Core::ResourceManagement;
using Corvanta::Ads::AdsManager;

// The chest a lootbox for an ad comes in.
constexpr int32_t kLootboxChestType = 6;

// The lootbox's rewards, granted as drawn when the player collects the chest.
class AdLootboxRewardManager final : public SimpleRewardManager {
 public:
  AdLootboxRewardManager(std::vector<RewardData> rewards)
      : SimpleRewardManager(RewardServices::Default(), std::move(rewards), "AdLootbox") {}
  std::string RewardDialogName() const override { return "RewardDialog"; }
};

// The market's card reads the lootbox placement through this.
class LootboxOffer final : public IMarketAdOffer {
 public:
  // Shares ownership of the placement, so a market card holding this offer can go on calling it
  // after H() has let its own pointer go.
  explicit LootboxOffer(std::shared_ptr<LootboxForAdMediator> placement) : placement_(std::move(placement)) {}
  bool IsAvailable() const override { return placement_->IsAvailable(); }
  std::int32_t ViewsLeft() const override { return placement_->GetCounterValue(); }
  bool IsTimerVisible() const override { return placement_->IsTimerVisible(); }
  std::int64_t SecondsToNextPeriod() const override { return placement_->GetNextPeriodStartSeconds(); }
  void TryWatch(std::function<void()> onWatched) override { placement_->TryWatch(std::move(onWatched)); }
  void ShowReward() override { placement_->ShowReward(); }

 private:
  std::shared_ptr<LootboxForAdMediator> placement_;
};

// The no-ads offer's presenter among the map's start-of-screen presenters: the offer is off, so it
// never asks to be shown (and, asked anyway, completes at once).
class NoAdsPresenter final : public BasePresenterWithAutoshow {
 public:
  // Autoshow is permitted from the start, which leaves the decision to NeedToAutoshow. That asks
  // the module through its handle on every call and answers false once the module is gone.
  explicit NoAdsPresenter(Platform::Handle<NoAdsManager> module) : module_(module) { SetCanAutoshow(true); }
  bool NeedToAutoshow() override {
    NoAdsManager* m = module_.get();
    return m && m->NeedsToShowOffer();
  }
  void RequestToShow(std::function<void()>) override {}
  void Show() override { Complete(); }
  void Destroy() override {}
  std::string ClassName() const override { return "NoAdsPresenter"; }

 private:
  Platform::Handle<NoAdsManager> module_;
};

// What the current wiring must keep alive between calls: the dialog mediators, the lootbox
// placement, the map presenter and the ad screen. The ads manager itself is a component of the
// application object, so it is held here only as a handle and tested for null before use.
struct AdsWiringHeld {
  std::unique_ptr<Platform::Ads::WindowAdScreen> screen;
  std::shared_ptr<PurchaseDialogMediator> unavailable;
  Platform::Handle<AdsManager> ads;
  std::shared_ptr<LootboxForAdMediator> lootbox;
  std::shared_ptr<IBaseDialogMediator> lootboxChest;
  std::shared_ptr<NoAdsPresenter> noAdsPresenter;
};
// Every feature placement made in this process (weak: a feature that is gone leaves nothing
// behind); each ads module binds those alive when it is made, as a placement may outlive a run.
std::vector<std::weak_ptr<BaseAdMediator>>& Known() {
  // Built on the first call, so a feature may register a placement before any ads module has been
  // made.
  static std::vector<std::weak_ptr<BaseAdMediator>> known;
  return known;
}
AdsWiringHeld& H() {
  static AdsWiringHeld h;
  return h;
}

}  // namespace

// The install's attribution as the attribution service delivered it (kept by its adapter).
Corvanta::Ads::AdsAttribution AttributionOf() {
  Corvanta::Ads::AdsAttribution a;
  const std::string text = Preferences::GetString(Corvanta::Analytics::AppsFlyerConversionCallback::kPreference, "");
  if (text.empty()) return a;
  // Parsing with exceptions switched off turns malformed text into a discarded value. The object
  // test below rejects that just as it rejects an array or a bare number, and the caller gets an
  // empty attribution.
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return a;
  // A key that is missing or not a string reads as empty and leaves the other fields alone:
  // {"campaign":"spring","af_status":5} gives campaign "spring" with mediaSource and status empty.
  auto str = [&](const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  a.campaign = str("campaign");
  a.mediaSource = str("media_source");
  a.status = str("af_status");
  return a;
}

// Needs the outside services in place beforehand, because the ad SDK is read from them while this
// runs. The root and the data manager must not be null; the market, consent, screens, resources
// and session may be, and their part is then skipped or answered with a default.
AdsManager* AddAdsModules(const AppContext& c, AdsWiring w) {
  // The config classes are registered before the modules that ask the factory for them are made.
  RM::RegisterConfigClass<AdsSettingsConfigContainer>();
  RM::RegisterConfigClass<Corvanta::Ads::ANRDConfig>();
  GameResourceManager* game = c.game;
  DataManager* data = c.data;

  // Made ahead of the ads manager, which takes it both as a dependency and as a service.
  auto* anr = c.root->AddComponent<Corvanta::Ads::ANRDetectorManager>();
  anr->SetDependencies({game});
  Corvanta::Ads::ANRDetectorManager::Services as;
  as.dataDir = c.dataDir;
  as.config = [game]() -> std::shared_ptr<const Corvanta::Ads::ANRDConfig> {
    return game && game->gameConfigsFactory ? game->gameConfigsFactory->GetConfig<Corvanta::Ads::ANRDConfig>() : nullptr;
  };
  // The sender is copied, not moved, because the ads manager and the button reporter below need it
  // too.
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
  s.harvestDialogAvailable = [] {
    const DialogsManager* dialogs = AppManager::dialogsManager.get();
    return dialogs && dialogs->factory && dialogs->factory->IsAvailableDialog(HarvestDialogMediator::kDialogName);
  };
  // The platform service is looked up at each event, unlike the SDK above, which is read once;
  // with no platform service the event is dropped.
  s.logOutsideEvent = [](const std::string& name, const Platform::Services::ParamMap& parameters) {
    if (const auto& platform = CurrentOutsideServices().platform) platform->LogEvent(name, parameters);
  };
  s.consentGiven = [consent = w.consent] { return consent && consent->HasAgreed(); };
  s.appKey = Corvanta::Core::Build::ReadDeploymentSetting("adsAppKey", "TILLBROOK_ADS_APP_KEY");
  // The mediator is stored in H() so that it outlives this call; showing the dialog again replaces
  // the earlier one.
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
  // The event handlers below stay subscribed with no removal here, so they capture a handle
  // instead of the raw pointer and do nothing once the manager is gone.
  auto handle = Platform::SceneObject::HandleOf(ads);
  if (w.consent)
    w.consent->OnAgreed.Add([handle] {
      if (AdsManager* a = handle.get()) a->OnConsentGiven();
    });
  if (c.market) {
    c.market->OnPaymentSuccessCallback.Add([handle](const auto&) {
      if (AdsManager* a = handle.get()) a->OnPaymentChanged();
    });
    c.market->OnLatePaymentSuccessCallback.Add([handle](const auto&) {
      if (AdsManager* a = handle.get()) a->OnLatePaymentSuccess();
    });
    c.market->OnUpdated.Add([handle] {
      if (AdsManager* a = handle.get()) a->OnMarketUpdated();
    });
  }
  if (w.screens)
    w.screens->OnScreenChanged.Add([handle] {
      if (AdsManager* a = handle.get()) a->TrySendAdsActiveAnalytics();
    });
  // The reporter gets the clock divided by 1000, so 5000 becomes 5, while the manager's own clock
  // above is passed undivided.
  Corvanta::Ads::AdsButtonPressedAnalyticEvent::SetReporter(w.send, [] { return TimeManager::Now() / 1000; });
  for (const auto& p : w.placements) ads->RegisterPlacement(p);
  // The market's lootbox for an ad: its card draws the reward after a watched ad and shows it in a
  // chest, whose collect grants it.
  H().lootbox = std::make_shared<LootboxForAdMediator>();
  H().lootbox->SetRewardPresenter([](std::vector<RewardData> rewards) {
    auto mediator = std::make_shared<ChestRewardDialogMediator>(
        std::make_shared<AdLootboxRewardManager>(std::move(rewards)), std::string(ChestRewardDialog::kClassName),
        std::string(LootboxForAdMediator::kRewardSource), kLootboxChestType, false,
        Corvanta::Core::Utils::CStringUtils::Localize("reward_for_ad_dialog_header"),
        Corvanta::Core::Utils::CStringUtils::Localize("reward_for_ad_dialog_sub_header"));
    // Held in H() because the local pointer ends with this callback while the chest is still to be
    // collected.
    H().lootboxChest = mediator;
    // Over the market, which stays open under it (a queued dialog would wait for the market to go).
    mediator->ShowForcedDialog();
  });
  ads->RegisterPlacement(H().lootbox);
  // The HUDs' coin counters mark a video's reward waiting in the market.
  AdRewardMarkSource mark;
  // Both callbacks hold the lootbox weakly, so the counters don't prolong its life. Once it is
  // gone the mark reads as unavailable and a subscriber receives an empty subscription.
  mark.isAvailable = [lootbox = std::weak_ptr<LootboxForAdMediator>(H().lootbox)] {
    const auto l = lootbox.lock();
    return l && l->IsAvailableIcon();
  };
  mark.subscribe = [lootbox = std::weak_ptr<LootboxForAdMediator>(H().lootbox)](std::function<void(bool)> changed) {
    const auto l = lootbox.lock();
    return l ? l->MarketIconStateChanged.Subscribe(std::move(changed)) : Platform::Subscription();
  };
  GUICoinsCounterManager::SetAdRewardMarkSource(std::move(mark));
  // The offer is created once, here, and every call returns that same object; it keeps the lootbox
  // alive until adOffer is cleared or replaced.
  MarketServices::adOffer = [offer = std::make_shared<LootboxOffer>(H().lootbox)]() -> std::shared_ptr<IMarketAdOffer> {
    return offer;
  };
  auto& known = Known();
  // Drops the entries whose feature has gone, keeping the order of the rest: A, an expired one and
  // C become A and C.
  known.erase(std::remove_if(known.begin(), known.end(), [](const auto& w) { return w.expired(); }), known.end());
  for (const auto& weak : known)
    if (auto p = weak.lock()) ads->RegisterPlacement(p);
  // Set after the loop above: until this line RegisterAdPlacement can't reach the new manager and
  // only records a placement, and from here on it also registers it at once.
  H().ads = Platform::SceneObject::HandleOf(ads);
  // The no-ads offer takes part in the start with its record, and answers that it is off.
  RM::RegisterConfigClass<NoAdsConfig>();
  auto* noAds = c.root->AddComponent<NoAdsManager>();
  std::vector<Corvanta::Core::Structure::IAppModule*> noAdsDeps;
  // Null modules are left out of the dependency list, so a missing one isn't passed on as an
  // entry.
  for (Corvanta::Core::Structure::IAppModule* m : std::initializer_list<Corvanta::Core::Structure::IAppModule*>{game, data, ads})
    if (m) noAdsDeps.push_back(m);
  if (w.resources) noAdsDeps.push_back(w.resources);
  noAds->SetDependencies(std::move(noAdsDeps));
  noAds->SetProfileSource([data = Platform::SceneObject::HandleOf(data)]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = data.get();
    return d ? d->Profile() : nullptr;
  });
  // Runs with the name of a scene and first takes away the previous presenter, whatever the scene
  // is. Going from map to map therefore replaces it instead of adding a second, and leaving the
  // map removes it. The presenter is removed from the manager before the reset, since the removal
  // needs its pointer.
  AddScreenHook([module = Platform::SceneObject::HandleOf(noAds)](const std::string& scene) {
    StartViewManager* presenters = AppManager::mainStartViewManager.get();
    if (H().noAdsPresenter) {
      H().noAdsPresenter->Destroy();
      if (presenters) presenters->RemoveViewPresenter(H().noAdsPresenter.get());
      H().noAdsPresenter.reset();
    }
    if (scene != RadevoLevelMapScreen::kSceneName || !presenters || !module.get()) return;
    H().noAdsPresenter = std::make_shared<NoAdsPresenter>(module);
    presenters->AddViewPresenter(H().noAdsPresenter);
  });
  // The ad screen exists only with both a window and an ad SDK; otherwise CurrentAdScreen returns
  // null.
  if (w.window && CurrentOutsideServices().ads) {
    H().screen = std::make_unique<Platform::Ads::WindowAdScreen>(c.root, CurrentOutsideServices().ads);
    H().screen->Attach();
  }
  return ads;
}

// The lootbox is unbound first, while H() still points to it, because the market's offer shares it
// and clearing H() alone would not end it. The callbacks given to the market, the counters and the
// button reporter are then emptied, so they no longer lead back to this wiring.
void UnwireAds() {
  if (H().lootbox) H().lootbox->Unbind();
  H() = AdsWiringHeld{};
  MarketServices::adOffer = nullptr;
  GUICoinsCounterManager::SetAdRewardMarkSource({});
  Corvanta::Ads::AdsButtonPressedAnalyticEvent::SetReporter({}, {});
}

// Null is ignored. The list holds the placement weakly, so the caller must own it. Call this once
// per placement: each call adds an entry, and the next ads manager registers every entry still
// alive.
void RegisterAdPlacement(const std::shared_ptr<BaseAdMediator>& placement) {
  if (!placement) return;
  Known().push_back(placement);
  if (AdsManager* ads = H().ads.get()) ads->RegisterPlacement(placement);
}

// A borrowed pointer, null when no screen was made; it is valid until UnwireAds or until another
// AddAdsModules replaces the screen.
Platform::Ads::WindowAdScreen* CurrentAdScreen() { return H().screen.get(); }

}  // namespace Tillbrook::Game
