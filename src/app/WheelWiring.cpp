/*
 * Creates the wheel module and the progress converter under the scene's root, gives each its
 * services, and gathers the badges for the win dialog. The services are mostly callbacks that
 * resolve a handle at each call and fall back to null, zero or an empty list when the manager has
 * gone. AddWheelModule also stores an adapter around the wheel in WheelBadgeProvider, and
 * LevelEndBadgeProviders reads it from there when a round's badges are collected. The service
 * bundles are moved into their modules, so they must be complete before SetServices and SetGrants.
 */
#include "app/WheelWiring.h"
#include "app/DecorWiring.h"

#include "app/AdsWiring.h"
#include "app/AppContext.h"

#include "ads/RewardedAdPlacement.h"
#include "app/AccountsWiring.h"
#include "app/AppManager.h"
#include "app/OutsideServicesWiring.h"
#include "core/RoutineManager.h"
#include "core/TimeManager.h"
#include "data/HarvestRecords.h"
#include "data/MapRecords.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/purchases/MarketManager.h"
#include "economy/rewards/AlbumPacks.h"
#include "economy/rewards/BaseRewardManager.h"
#include "game/balance/strategies/GladesBalanceConfig.h"
#include "game/boosters/GameBoostersManager.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsManager.h"
#include "map/WheelDialogs.h"
#include "map/WheelLevelEndBadge.h"
#include "map/progress/RadevoConvertManager.h"
#include "map/progress/RouletteManager.h"
#include "map/progress/RouletteRewardModels.h"
#include "platform/engine/Log.h"
#include "resources/DataManager.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"
#include "round/hud/LevelEndDialogs.h"
#include "services/BaseAnalyticsManager.h"

namespace Tillbrook::Game {
namespace {

// Both parameters are taken by value because the routine may suspend: they then live in its own
// frame, while references could dangle by the time the load ends.
Platform::Routine LoadThen(std::string bundle, std::function<void()> loaded) {
  Platform::Routine reload = AppManager::ReloadResource(bundle);
  // An invalid routine means there is nothing to wait for; the callback still runs, so the
  // caller's next step is not lost.
  if (reload.Valid()) co_await reload;
  if (loaded) loaded();
}

}  // namespace

namespace {

// The wheel's badge in the win dialog: the stars before the round and after it, and the wheel's
// info dialog on a tap.
class WheelLevelEndBadge : public IHasLevelEndBadge {
 public:
  explicit WheelLevelEndBadge(RouletteManager* wheel) : wheel_(Platform::SceneObject::HandleOf(wheel)) {}
  int32_t BadgePriority() const override { return RouletteManager::BadgePriority; }
  std::string ProviderName() const override { return "RouletteManager"; }
  // Passes the round's stars to the wheel and copies its answer into a dialog record. When the
  // wheel has gone no record is added, and the dialog has no wheel badge.
  void AddBadgeToWinDialog(const GameSessionModel&, RadevoLevelEndDialogData& data) override {
    RouletteManager* wheel = wheel_.get();
    if (!wheel) return;
    const RouletteLevelEndBadgeData badge = wheel->AddBadgeToWinDialog(data.stars);
    EventBadgeInDialogData record;
    record.templateName = badge.badgeName;
    record.prevMultiplier = badge.prevMultiplier;
    record.newMultiplier = badge.newMultiplier;
    record.additionalData = badge.additionalData;
    // The same name is given to the badge template in AddWheelModule; keep the two equal.
    record.provider = ProviderName();
    data.LevelEndBadgeDatas.push_back(std::move(record));
  }
  std::shared_ptr<IBaseDialogMediator> GameLevelEndInfoDialogMediator() override {
    RouletteManager* wheel = wheel_.get();
    return wheel ? std::make_shared<WheelOfFortuneInfoDialogMediator>(wheel, false) : nullptr;
  }

 private:
  Platform::Handle<RouletteManager> wheel_;
};

// One slot for the whole program, empty until AddWheelModule fills it. The adapter in it holds the
// wheel by handle, so it may outlive the wheel.
std::shared_ptr<IHasLevelEndBadge>& WheelBadgeProvider() {
  static std::shared_ptr<IHasLevelEndBadge> provider;
  return provider;
}

}  // namespace

// The list is built anew at each call, so it follows the events running at that moment. Its order
// is the wheel, the decor, then the live-ops events.
std::vector<std::shared_ptr<IHasLevelEndBadge>> LevelEndBadgeProviders() {
  std::vector<std::shared_ptr<IHasLevelEndBadge>> providers;
  if (WheelBadgeProvider()) providers.push_back(WheelBadgeProvider());
  if (auto decor = DecorLevelEndBadgeProvider()) providers.push_back(std::move(decor));
  // The running events with a badge of their own in the win dialog.
  for (LiveOpsManager* liveOps : AppManager::GetInheritorsOf<LiveOpsManager>())
    for (auto& event : liveOps->GetManagersOfType<IHasLevelEndBadge>(true)) providers.push_back(std::move(event));
  return providers;
}

RouletteManager* AddWheelModule(const AppContext& w) {
  auto* wheel = w.root->AddComponent<RouletteManager>();
  // Adding the module a second time replaces the adapter, so the win dialog talks to the newest
  // wheel.
  WheelBadgeProvider() = std::make_shared<WheelLevelEndBadge>(wheel);
  LevelEndBadgeTemplates::Register(WheelOfFortuneLevelEndBadge::kTemplateName, [](Platform::SceneObject* parent) {
    return WheelOfFortuneLevelEndBadge::Build(parent, "RouletteManager");
  });
  auto data = Platform::SceneObject::HandleOf(w.data);
  // Shared by several callbacks below. It fetches the profile at each call instead of keeping a
  // pointer, so a profile that is replaced later is picked up.
  auto profile = [data]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = data.get();
    return d ? d->Profile() : nullptr;
  };
  RouletteManager::Services s;
  s.profile = profile;
  // The ad that doubles a free spin's prize, bound by the ads module.
  s.adPlacement = std::make_shared<WheelOfFortuneForAdMediator>();
  // The wheel and the ads registration share this one object, so what the ads module binds to it
  // reaches the wheel. It must happen before s is moved away.
  RegisterAdPlacement(s.adPlacement);
  s.config = [game = Platform::SceneObject::HandleOf(w.game)]() -> std::shared_ptr<RouletteConfig> {
    GameResourceManager* g = game.get();
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<RouletteConfig>() : nullptr;
  };
  s.actionQueue = [] { return AppManager::mainActionManager.get(); };
  if (w.analytics)
    s.sendAnalytics = [analytics = Platform::SceneObject::HandleOf(w.analytics)](const Corvanta::Analytics::HACustomEvent& e) {
      if (auto* a = analytics.get()) a->Send(e);
    };
  // The wheel offers packs while the album takes them.
  s.albumEventRuns = [albums = RewardServices::Default().albumPacks] {
    // The holder was captured at wiring time, but its album is asked for at each call, so an album
    // that starts or ends later is noticed.
    const auto album = albums ? albums->Get() : nullptr;
    return album && album->TakesPacks();
  };
  // The harvest prize is drawn while the player's harvest runs without a speed-up.
  s.harvestSpeedUpFactor = [profile] {
    const auto p = profile();
    return HarvestRouletteRewardModel::SpeedUpFactor(p ? p->Harvest.get() : nullptr, TimeManager::NowInSeconds());
  };
  s.loadBundle = [](const std::string& bundle, std::function<void()> loaded) {
    // Without a routine manager nothing is loaded, but the callback runs at once, so whoever waits
    // for the bundle still goes on.
    RoutineManager* routines = AppManager::routineManager.get();
    if (!routines) {
      if (loaded) loaded();
      return;
    }
    routines->StartRoutineOnHost(LoadThen(bundle, std::move(loaded)));
  };
  s.unloadBundle = [](const std::string& bundle) { AppManager::UnloadResource(bundle); };
  // Without a market this callback stays unset; with one that has since gone, the spin counts as
  // not on sale.
  if (w.market)
    s.paidSpinOnSale = [market = Platform::SceneObject::HandleOf(w.market)] {
      const MarketManager* m = market.get();
      return m && m->CanSell(RouletteConfig::ProductId);
    };
  // Modules absent from the context are skipped, so the dependency list holds no null entries.
  for (Corvanta::Core::Structure::IAppModule* m :
       std::initializer_list<Corvanta::Core::Structure::IAppModule*>{w.data, w.game, w.ledger, w.boosters})
    if (m) s.dependencies.push_back(m);
  s.askRater = AskTheAppRater;
  s.saveProgressOnCloud = SaveProgressOnCloudIfLinked;
  wheel->SetServices(std::move(s));

  RouletteGrants grants;
  grants.ledger = Platform::SceneObject::HandleOf(w.ledger);
  grants.boosters = Platform::SceneObject::HandleOf(w.boosters);
  grants.albumPacks = RewardServices::Default().albumPacks;
  // With no profile the level price is 0.
  grants.levelPrice = [profile] {
    const auto p = profile();
    return p ? p->PriceOfLastOpenedLevel() : 0;
  };
  grants.nowInSeconds = [] { return TimeManager::NowInSeconds(); };
  // Uses the same harvest record and the same device time as harvestSpeedUpFactor above, so the
  // offer and the grant judge the harvest alike.
  grants.speedUpHarvest = [profile] {
    const auto p = profile();
    return HarvestRouletteRewardModel::SpeedUp(p ? p->Harvest.get() : nullptr, TimeManager::NowInSeconds());
  };
  wheel->SetGrants(std::move(grants));

  // The paid spin's entitlement is recorded where the market confirms the purchase, so that a
  // confirmation arriving after the dialog closed, or after a restart, still gives the spin.
  if (w.market) {
    // The market keeps this callback after the wheel has gone; the handle makes a late
    // confirmation harmless to a destroyed module.
    auto handle = Platform::SceneObject::HandleOf(wheel);
    w.market->PrePaymentSuccessCallback.Add([handle](const MarketManager::Transaction& t) {
      // The market reports its other products here too, and those must not give a spin.
      if (t.productGameId != RouletteConfig::ProductId) return;
      if (RouletteManager* m = handle.get()) m->OnPaidSpinPurchased();
    });
  }
  return wheel;
}

// Wires the converter the same way as the wheel, but with read access to the maps and a callback
// that can create missing records.
RadevoConvertManager* AddConvertModule(const AppContext& w) {
  auto* convert = w.root->AddComponent<RadevoConvertManager>();
  auto data = Platform::SceneObject::HandleOf(w.data);
  auto game = Platform::SceneObject::HandleOf(w.game);
  RadevoConvertManager::Services s;
  s.profile = [data]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = data.get();
    return d ? d->Profile() : nullptr;
  };
  s.table = [game]() -> std::shared_ptr<LevelMapsRadevoConvertInformation> {
    GameResourceManager* g = game.get();
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<LevelMapsRadevoConvertInformation>() : nullptr;
  };
  // A missing resource manager, factory or balance gives 0 stars.
  s.starsForGlade = [game](int32_t glade) {
    GameResourceManager* g = game.get();
    const auto balance = g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<GladesBalanceConfig>() : nullptr;
    return balance ? balance->GetStarsForGlade(glade) : 0;
  };
  s.maps = [data] {
    DataManager* d = data.get();
    return d ? d->GetAllMapData() : std::vector<std::shared_ptr<UserLevelMapData>>{};
  };
  // A missing map record: made for a map of the catalog, with a record for each of its glades.
  s.restoreMap = [data](int32_t mapId, const std::vector<int32_t>& gladeIds) -> std::shared_ptr<UserLevelMapData> {
    DataManager* d = data.get();
    // These checks come before the first write, so a refusal leaves the player's records
    // untouched.
    if (!d || !d->RadevoLevelMaps() || !d->Glades() || !d->radevoLevelMapsDataCatalog()) return nullptr;
    const auto catalog = d->radevoLevelMapsDataCatalog()->Items().find(mapId);
    if (!catalog) return nullptr;
    // Glades that already have a record keep it, and with it their progress. For ids 4 and 5 with
    // a record for 4, only 5 is created.
    for (int32_t glade : gladeIds)
      if (!d->Glades()->Items().find(glade)) {
        auto record = std::make_shared<UserGladeData>();
        record->Id = glade;
        d->Glades()->Set(record, glade, true);
      }
    auto map = std::make_shared<UserLevelMapData>();
    map->Id = mapId;
    // The catalog entry is injected before the map is stored, so nobody can find the map in the
    // collection without it.
    map->InjectData(catalog);
    d->RadevoLevelMaps()->Set(map, mapId, true);
    return map;
  };
  // The maps' bundles are packaged with the game: a map is never missing at start-up here.
  s.ledger = Platform::SceneObject::HandleOf(w.ledger);
  for (Corvanta::Core::Structure::IAppModule* m :
       std::initializer_list<Corvanta::Core::Structure::IAppModule*>{w.data, w.game, w.ledger})
    if (m) s.dependencies.push_back(m);
  convert->SetServices(std::move(s));
  return convert;
}

}  // namespace Tillbrook::Game
