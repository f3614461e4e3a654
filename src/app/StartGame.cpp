#include "app/StartGame.h"

#include "core/ServiceBag.h"
#include "platform/services/SystemShell.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>
#include "ads/AdsManager.h"
#include "ads/PlayForAdMediator.h"
#include "app/AccountsWiring.h"
#include "app/AdminWiring.h"
#include "app/AdsWiring.h"
#include "app/AlbumsWiring.h"
#include "app/AnalyticsWiring.h"
#include "app/AppManager.h"
#include "app/AppStateTracker.h"
#include "app/BattlePassWiring.h"
#include "app/BuffsWiring.h"
#include "app/CascadeOfferWiring.h"
#include "app/ConsentWiring.h"
#include "app/CosmeticsWiring.h"
#include "app/DailyGiftWiring.h"
#include "app/DecorWiring.h"
#include "app/DeviceWiring.h"
#include "app/DiceWiring.h"
#include "app/LevelGamesWiring.h"
#include "app/LiveOpsWiring.h"
#include "app/MapDataServices.h"
#include "app/MarketWiring.h"
#include "app/MissionsWiring.h"
#include "app/NotificationWiring.h"
#include "app/OfferWallWiring.h"
#include "app/OutsideServicesWiring.h"
#include "app/PackagedPages.h"
#include "app/PiggyBankWiring.h"
#include "app/PlayerStatusWiring.h"
#include "app/PreloadManager.h"
#include "app/PurchaseWiring.h"
#include "app/RacingWiring.h"
#include "app/SalesWiring.h"
#include "app/ServerWiring.h"
#include "app/SlotsForGoldWiring.h"
#include "app/SlotsScreenWiring.h"
#include "app/SlotsWiring.h"
#include "app/StartScenesLoader.h"
#include "app/TableObjectsFactory.h"
#include "app/TournamentWiring.h"
#include "app/ViralWiring.h"
#include "app/WarmUpModule.h"
#include "app/WheelWiring.h"
#include "core/ActionManager.h"
#include "core/BaseAppManager.h"
#include "core/Constants.h"
#include "core/GameConfig.h"
#include "core/IAppModule.h"
#include "core/PlatformPreferencesStore.h"
#include "core/Preferences.h"
#include "core/RoutineManager.h"
#include "core/SceneLockManager.h"
#include "core/SkeletonOpacityController.h"
#include "core/TimeManager.h"
#include "data/DataEnvironment.h"
#include "data/PersistenceManager.h"
#include "economy/AccountantManager.h"
#include "economy/prices/CoinPricesRewardsManager.h"
#include "economy/purchases/MarketManager.h"
#include "economy/rewards/AlbumPacks.h"
#include "economy/rewards/BaseRewardManager.h"
#include "economy/rewards/views/RewardDialog.h"
#include "economy/rewards/views/RewardFlights.h"
#include "economy/sales/SaleManagers.h"
#include "events/pvp/PvpLoadingCovers.h"
#include "events/pvp/round/PvpGameScreen.h"
#include "events/slotsforgold/SlotsForGoldMap.h"
#include "game/balance/strategies/GladesBalanceConfig.h"
#include "game/balance/strategies/HardLevelsConfig.h"
#include "game/balance/strategies/HardLevelsModeManager.h"
#include "game/balance/strategies/RadevoEconomicManager.h"
#include "game/boosters/BetManager.h"
#include "game/boosters/GameBoostersConfig.h"
#include "game/boosters/GameBoostersManager.h"
#include "game/boosters/IBetEffects.h"
#include "liveops/LiveOpsManager.h"
#include "map/LevelStartDialog.h"
#include "map/LevelStartManager.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/harvest/RadevoHarvestManager.h"
#include "map/progress/RadevoConvertManager.h"
#include "map/progress/RouletteManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/storage/Files.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Display.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"
#include "resources/BundleArchive.h"
#include "resources/DataManager.h"
#include "resources/ExtensibleResourceManager.h"
#include "resources/GameResourceManager.h"
#include "round/start/FirstGameStarter.h"
#include "round/start/HardLevelStartGameManager.h"
#include "round/start/LevelStartSetup.h"
#include "round/start/RadevoStartGameManager.h"
#include "server/BackendServerStarter.h"
#include "services/BaseAnalyticsManager.h"
#include "services/BugTracker.h"
#include "services/Consent.h"
#include "services/DeviceInfo.h"
#include "services/LoadingTracker.h"
#include "services/NotificationManager.h"
#include "services/SessionTracker.h"
#include "services/Stats.h"
#include "services/SystemLogTrackers.h"
#include "services/summary/StartGates.h"
#include "ui/components/GUIBaseButton.h"
#include "ui/framework/BundlesLoadingManager.h"
#include "ui/framework/DialogAnalyticsEvents.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/EmptyScreen.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/LoadingScreenCover.h"
#include "ui/framework/PaymentLocker.h"
#include "ui/framework/PickController.h"
#include "ui/framework/Preloader.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/UiServices.h"
#include "ui/views/AuxiliaryAnimation.h"

namespace Tillbrook::Game {
namespace {

// The mechanics the live-ops module's events keep out of the levels now (the chest's door-and-key
// levels while a chest is out), each event asked at every call.
class EventsMechanicExceptions : public ISkippableLevelMechanics {
 public:
  explicit EventsMechanicExceptions(Platform::Handle<LiveOpsManager> module) : module_(std::move(module)) {}
  std::vector<Mechanics> GetMechanicExceptions() const override {
    std::vector<Mechanics> out;
    if (const LiveOpsManager* module = module_.get())
      for (const auto& event : module->GetManagersOfType<ISkippableLevelMechanics>(false)) {
        const auto kinds = event->GetMechanicExceptions();
        out.insert(out.end(), kinds.begin(), kinds.end());
      }
    return out;
  }

 private:
  Platform::Handle<LiveOpsManager> module_;
};

// The UI's event system as a component of the application object: switching the component off
// (the scene lock does) stops every button, dialog and UI touch of the engine; it comes back on
// with the component, and with the application object's end.
class UiEventSystem : public Platform::Component {
 public:
  std::string ClassName() const override { return "EventSystem"; }

 protected:
  void OnEnable() override { Set(true); }
  void OnDisable() override { Set(false); }
  void OnDestroy() override { Set(true); }

 private:
  static void Set(bool enabled) {
    if (Platform::Engine::HasCurrent()) Platform::EventSystem::Current().SetEnabled(enabled);
  }
};

constexpr const char* kArea = "StartGame:";
constexpr const char* kModulesLoadingConfigEntry = "GameConfigs/ModulesLoadingConfig.json";
using Corvanta::Core::Structure::BaseAppManager;
using Corvanta::Core::Structure::IAppModule;

double RealNow() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// What the first scene's builder needs to know.
struct Build {
  GameStartOptions options;
  std::shared_ptr<Platform::Prefs> prefs;
  AppManager* app = nullptr;
  Platform::Display* display = nullptr;
  DataManager* data = nullptr;
};

Build& Pending() {
  static Build b;
  return b;
}

LoadingScreenCover* MakeCover(const std::string& name, Platform::SceneObject* parent) {
  namespace RM = Corvanta::Core::ResourceManagement;
  std::shared_ptr<RM::ObjectTemplate> templ;
  if (GameResourceManager* game = AppManager::gameResourceManager.get())
    if (game->permanentHudFactory) templ = game->permanentHudFactory->GetHudElement(name);
  if (!templ) {
    // No bundle brought the cover's numbers: its builder makes it with its defaults.
    Platform::Log::Warning(kArea, "no template " + name + " in the loaded bundles; the cover is built with its defaults");
    templ = std::make_shared<RM::ObjectTemplate>();
    templ->name = name;
    templ->assetType = "PermanentHUD";
    templ->builder = name;
  }
  auto root = templ->Instantiate(parent);
  return root ? root->GetComponent<LoadingScreenCover>() : nullptr;
}

// The loading bar's shares of the modules come with the main bundle, packaged with the game. The
// tracker weighs the modules when start-up begins, before the resource module opens any bundle, so
// the composition root reads them from the packaged archive itself.
void ReadModulesLoadingConfig(const std::filesystem::path& assets,
                              Corvanta::Core::ResourceManagement::ModulesLoadingConfig& config) {
  if (assets.empty()) return;
  const std::filesystem::path bundle = assets / "Bundles" / "main";
  const auto fail = [&](const std::string& why) {
    Platform::Log::Warning(kArea, "the loading bar's shares were not read from " + bundle.string() + " (" + why +
                                      "); the bar fills only when start-up ends");
  };
  auto bytes = Platform::ReadFile(bundle);
  if (!bytes) return fail(bytes.error);
  auto archive = Corvanta::Core::ResourceManagement::BundleArchive::Open(std::move(*bytes), "main");
  if (!archive) return fail(archive.error);
  auto text = (*archive)->Read(kModulesLoadingConfigEntry);
  if (!text) return fail(text.error);
  const nlohmann::json asset = nlohmann::json::parse(*text, nullptr, false);
  if (asset.is_discarded()) return fail(std::string(kModulesLoadingConfigEntry) + " is not JSON");
  std::string error;
  if (!config.ReadJson(asset, error)) return fail(error);
}

// The scene lock's full-screen locker, from the permanent HUD templates (defaults when no bundle
// brought its numbers).
ISceneLocker* MakeLocker(Platform::SceneObject& parent) {
  namespace RM = Corvanta::Core::ResourceManagement;
  std::shared_ptr<RM::ObjectTemplate> templ;
  if (GameResourceManager* game = AppManager::gameResourceManager.get())
    if (game->permanentHudFactory) templ = game->permanentHudFactory->GetHudElement(PaymentLocker::kClassName);
  if (!templ) {
    templ = std::make_shared<RM::ObjectTemplate>();
    templ->name = PaymentLocker::kClassName;
    templ->assetType = "PermanentHUD";
    templ->builder = PaymentLocker::kClassName;
  }
  auto root = templ->Instantiate(&parent);
  return root ? root->GetComponent<PaymentLocker>() : nullptr;
}

// The application object and its modules. The tree order is the order of the modules' Prepare.
void BuildFirstScene(Platform::Scene& scene) {
  Build& b = Pending();
  const GameStartOptions& o = b.options;
  auto root = Platform::SceneObject::CreateInScene("AppManager", scene);

  auto* starter = root->AddComponent<BackendServerStarter>();
  auto* time = root->AddComponent<TimeManager>();
  time->SetServerStarter(starter);
  // The profile's own stamps (the install time first) read the game's clock, so that a shifted clock
  // moves them along with every other date: else a new player under a shift of a day or more stood
  // inside windows that open days after the install.
  DataEnvironment::SetClock([] { return TimeManager::Now(); });
  auto* events = root->AddComponent<EventSystemManager>();
  events->SetEventSystem(Platform::SceneObject::Create("EventSystem", root.get())->AddComponent<UiEventSystem>());
  auto* analytics = AddAnalyticsModule(*root);
  auto* tracker = root->AddComponent<Corvanta::Core::Trackers::LoadingTracker>();
  tracker->SetServerStarter(starter);
  // The system-log records wait in files beneath the data folder until the server has them.
  tracker->SetDataFolder(o.dataDir);
  tracker->SetDeviceId(Corvanta::Core::Device::DeviceId());
  ReadModulesLoadingConfig(o.assetsDir, tracker->modulesLoadingConfig);
  auto send = [analytics](const Corvanta::Analytics::HACustomEvent& e) { analytics->Send(e); };

  auto* resources = root->AddComponent<Corvanta::Core::ResourceManagement::ExtensibleResourceManager>();
  const std::filesystem::path assets = o.assetsDir;
  resources->SetFolders(assets, assets.empty() ? std::filesystem::path() : assets / "Resources", o.dataDir);
  resources->SetAnalytics(send);
  auto* game = root->AddComponent<GameResourceManager>();
  game->SetObjectsFactory(std::make_shared<TableObjectsFactory>());
  game->SetResourceManager(resources);
  // The play sessions: their records kept in the keyed saves, the server's connection, the touches
  // of the screen; the screens are given below, once the screen module exists.
  auto* session = root->AddComponent<Corvanta::Core::Sessions::LMSessionTracker>();
  session->SetServerStarter(starter);
  session->SetAnalytics(analytics);
  session->SetTouchSource([] { return Platform::Engine::HasCurrent() && Platform::Input::Current().touchCount() > 0; });
  // The saved play session's index, which the summary request counts on from (none: -1).
  std::function<int64_t()> savedSession = [] { return int64_t{-1}; };
  if (b.prefs) {
    auto saves = std::make_shared<Corvanta::Core::Persistence::PersistenceManager>(b.prefs, nullptr);
    session->SetStore({[saves](const std::string& key) { return saves->TryLoadJson(key); },
                       [saves](const std::string& key, const Json& value) { saves->SaveJson(value, key, true); },
                       [saves] { saves->FlushIfDirty(); }});
    savedSession = [saves]() -> int64_t {
      const auto record = saves->TryLoadJson(Corvanta::Core::Sessions::SessionTracker::kSessionKey);
      if (!record || !record->is_object()) return -1;
      auto it = record->find("index");
      return it != record->end() && it->is_number_integer() ? it->get<int64_t>() : -1;
    };
  }
  // The server's start-up summary (cohorts, actions) and the ban and forced-update gates over it.
  const ServerModules server = AddServerModules(*root, starter, savedSession, resources);
  auto* data = root->AddComponent<DataManager>();
  b.data = data;
  data->SetDependencies(starter, resources);
  data->SetSessionIndex([handle = Platform::SceneObject::HandleOf(session)]() -> int64_t {
    const auto* s = handle.get();
    return s ? s->Index() : 0;
  });
  data->SetPrefs(b.prefs);
  // A store without a file is the memory stand-in for one that could not be opened.
  data->SetSessionNotKept(!b.prefs || b.prefs->Path().empty());
  data->SetFolders(assets.empty() ? std::filesystem::path() : assets / "Resources", o.dataDir);
  data->SetAnalytics(send);
  data->SetServicesFactory(std::make_shared<MapDataServices>(*game));
  auto* locks = root->AddComponent<SceneLockManager>();
  locks->SetResourceModule(resources);
  locks->SetEventSystemManager(events);
  locks->SetLockerFactory(MakeLocker);
  // The round's touch input: the scene lock switches it off with the UI's event system.
  auto* pick = root->AddComponent<input::PickController>();
  locks->SetPickController(pick);
  auto* bundles = root->AddComponent<BundlesLoadingManager>();
  bundles->SetResourceManager(resources);
  auto* state = root->AddComponent<AppStateTracker>();
  state->SetDataManager(data, [data] { return data->Profile(); });
  state->SetSessionTracker(session);
  tracker->SetAppStateTracker(state);
  // Errors go to the server's system log with the lines logged before them.
  auto* bugs = root->AddComponent<Corvanta::Core::Logs::BugTracker>();
  bugs->SetServerStarter(starter);
  bugs->SetAppStateTracker(state);
  bugs->SetDataFolder(o.dataDir);
  bugs->SetDeviceId(Corvanta::Core::Device::DeviceId());
  // The frame rate and the memory, measured once for the frame-rate log, the "systemLog" event and
  // the developer overlay.
  root->AddComponent<Corvanta::Core::Stats::StatsCollector>();
  auto* fps = root->AddComponent<Corvanta::Core::Logs::FpsTracker>();
  fps->SetServerStarter(starter);
  fps->SetAppStateTracker(state);
  fps->SetDeviceId(Corvanta::Core::Device::DeviceId());
  // Its samples wait in files too: an offline run keeps them for the next start.
  fps->SetCacheFile("fps");
  fps->SetDataFolder(o.dataDir);
  root->AddComponent<Corvanta::Core::Logs::SystemLogsTracker>()->SetSend(send);
  auto* gate = root->AddComponent<LoaderAnimationSolveManager>();
  gate->SetDependencies({resources, starter});

  // The level start and what it books through: the ledger, the balance module, the coin prices,
  // the bet and the boosters.
  auto profileSource = [data] { return data->Profile(); };
  auto* accountant = root->AddComponent<AccountantManager>();
  accountant->SetProfileSource(profileSource);
  accountant->SetDataManager(data);
  accountant->SetAnalyticsManager(analytics);
  auto* economics = root->AddComponent<RadevoEconomicManager>();
  economics->SetDependencies(resources, data, game, nullptr);
  auto* prices = root->AddComponent<CoinPricesRewardsManager>();
  prices->SetGameResourceManager(game);
  prices->SetProfileSource(profileSource);
  auto* bet = root->AddComponent<BetManager>();
  bet->SetDataManager(data);
  bet->SetProfileSource(profileSource);
  {
    // A player short of coins is reported to the sales, which may offer a sale for it.
    BetOfferSources offers;
    offers.levelPrice = [prices] { return prices->GetLevelPrice(); };
    offers.trigger = [](const std::vector<EntryPoints>& points, int32_t completedLevels) {
      std::string names;
      for (EntryPoints p : points) names += (names.empty() ? "" : ", ") + EntryPointName(p);
      Platform::Log::Info("BetManager:",
                          "offer entry points " + names + " after " + std::to_string(completedLevels) + " completed levels");
      const auto sales = AppManager::GetInheritorsOf<CommonSaleManager>();
      if (!sales.empty() && sales.front()->IsInitialized()) sales.front()->Trigger(points);
    };
    bet->SetOfferSources(std::move(offers));
  }
  auto* boosters = root->AddComponent<GameBoostersManager>();
  boosters->SetDataManager(data);
  boosters->SetProfileSource(profileSource);
  boosters->SetAnalyticsManager(analytics);
  boosters->SetConfigSource([game]() -> std::shared_ptr<const GameBoostersConfig> {
    return game->gameConfigsFactory ? game->gameConfigsFactory->GetConfig<GameBoostersConfig>() : nullptr;
  });
  // The live-ops events: one manager of every event type the build registers (wired below, once
  // the notifications exist).
  auto* liveOps = root->AddComponent<LiveOpsManager>();
  // The start requirements count the play session (the duels ask for a second one): the events are
  // first checked once this launch's session has begun, or a running run would be stopped as if the
  // player were in no session at all, and started again over its record.
  liveOps->SetDependencies({data, game, session});
  // The way from the map into a round: the level-start dialog and its boosters, bet and price.
  auto* levelStart = root->AddComponent<LevelStartManager>();
  auto playForAd = std::make_shared<PlayForAdMediator>();
  levelStart->SetDependencies({data, game, accountant, prices, bet, boosters});
  {
    LevelStartManager::Services s;
    s.profile = profileSource;
    s.boosters = Platform::SceneObject::HandleOf(boosters);
    s.bet = Platform::SceneObject::HandleOf(bet);
    s.ledger = Platform::SceneObject::HandleOf(accountant);
    s.prices = Platform::SceneObject::HandleOf(prices);
    s.actionQueue = [] { return AppManager::mainActionManager.get(); };
    s.levelProgress = [] { return GameStarter::Services().levelProgress; };
    auto gladesConfig = [game]() -> std::shared_ptr<const GladesBalanceConfig> {
      return game->gameConfigsFactory ? game->gameConfigsFactory->GetConfig<GladesBalanceConfig>() : nullptr;
    };
    s.gladesConfig = gladesConfig;
    s.hardLevels = std::make_shared<HardLevelsModeManager>(profileSource);
    auto hardConfig = [game]() -> std::shared_ptr<const HardLevelsConfig> {
      return game->gameConfigsFactory ? game->gameConfigsFactory->GetConfig<HardLevelsConfig>() : nullptr;
    };
    s.hardLevelsConfig = hardConfig;
    s.makeStarter = [gladesConfig, hardConfig, liveOpsModule = Platform::SceneObject::HandleOf(liveOps)](
                        bool hardLevel) -> std::shared_ptr<RadevoStartGameManager> {
      // The mechanics the events keep out of the levels (the chest's door-and-key levels), asked at
      // each level's start: a starter is kept from level to level, and the events may come after it.
      std::vector<std::shared_ptr<ISkippableLevelMechanics>> exceptions{
          std::make_shared<EventsMechanicExceptions>(liveOpsModule)};
      if (hardLevel) {
        std::shared_ptr<const HardLevelsConfig> hard = hardConfig();
        if (!hard) hard = std::make_shared<HardLevelsConfig>();
        return std::make_shared<HardLevelStartGameManager>(AppManager::mainActionManager.get(), nullptr, gladesConfig(),
                                                           exceptions, liveOpsModule.get(), hard);
      }
      return std::make_shared<RadevoStartGameManager>(AppManager::mainActionManager.get(), nullptr, gladesConfig(), exceptions,
                                                      liveOpsModule.get());
    };
    s.configs = std::make_shared<LevelStartConfigFactory>();
    Corvanta::Core::ResourceManagement::BaseResourceManager::AddFactory(s.configs);
    s.activeSceneName = []() -> std::string {
      ScreenManager* screens = AppManager::ScreenManager.get();
      return screens && screens->ActiveScene() ? *screens->ActiveScene() : std::string();
    };
    // The free round for an ad: offered once the ads module binds it (below).
    s.playForAd = playForAd;
    s.eventBadges = [liveOpsModule = Platform::SceneObject::HandleOf(liveOps)] {
      return LevelStartEventBadges(liveOpsModule.get());
    };
    levelStart->SetServices(std::move(s));
  }
  // What every reward granter books through.
  RewardServices rewardServices;
  rewardServices.WithLedger(accountant).WithPrices(prices).WithBoosters(boosters);
  // The album event registers its pack granter here when the live-ops module makes it.
  rewardServices.WithAlbumPacks(std::make_shared<AlbumPackRegistry>());
  rewardServices.actionQueue = [] { return AppManager::mainActionManager.get(); };
  // Every grant is followed by a cloud save of the progress (the accounts module is made below).
  rewardServices.saveProgressOnCloud = SaveProgressOnCloudIfLinked;
  RewardServices::SetDefault(std::move(rewardServices));
  // The round's helper prices (undo, wild card, added cards) are the price module's.
  HelperProgressivePriceCounter::SetPriceSource(CoinPricesRewardsManager::HelperPricesOf(prices));
  // Purchases: the catalogue, the store and the server's confirmation.
  // One context for every feature wired below: the modules made so far.
  AppContext context;
  context.root = root.get();
  context.data = data;
  context.game = game;
  context.ledger = accountant;
  context.analytics = analytics;
  context.locks = locks;
  context.starter = starter;
  context.prices = prices;
  context.boosters = boosters;
  context.session = session;
  context.dataDir = o.dataDir;
  // The player's cosmetics and card backs, before the features whose rewards may hold card backs.
  WireCosmetics(context);
#ifdef TILLBROOK_DEV_TOOLS
  constexpr bool kAnalyticsDebugLog = true;
#else
  constexpr bool kAnalyticsDebugLog = false;
#endif
  WireAnalytics(*analytics, context, resources, server.summary, kAnalyticsDebugLog);
  MarketManager* market = AddPurchaseModule(context);
  context.market = market;
  // The events that take part in a purchase's grant (the battle pass's golden ticket) listen before
  // the market grants a purchase the store reports at the start.
  if (market) {
    auto marketDeps = market->dependencies();
    marketDeps.push_back(liveOps);
    market->SetDependencies(std::move(marketDeps));
  }
  // The star wheel: the rounds' stars, its prizes through the ledger, boosters and albums, its paid
  // spin through the market.
  RouletteManager* wheel = AddWheelModule(context);
  // An old-map player's progress is converted once, before the first screen.
  RadevoConvertManager* convert = AddConvertModule(context);
  // The market on screen: its dialogs, what they reach, the map's effects queue.
  WireMarket(context);
  WirePiggyBank(context);
  // Buffs started by purchases, on the trusted clock; the battle pass's harvest buff reads its run.
  const auto battlePassState = BattlePassBuffState();
  const auto gemHuntState = GemHuntBuffState();
  const auto coinSlotsState = SlotsForGoldBuffState();
  WireBuffs(context, battlePassState, liveOps, gemHuntState, coinSlotsState);
  // The player's status: XP, levels and ranks.
  PlayerStatusManager* status = WirePlayerStatus(context);
  // The progressive daily gift.
  WireDailyGift(context);
  // The sales: the sale module, its offers on the map and in the market.
  CommonSaleManager* sales = WireSales(context);
  // The social login, the cloud copy of the progress and the friends.
  SyncUserProgressManager* accounts = AddAccountsModule(context, server.summary, b.prefs.get());

  auto dialogsObject = Platform::SceneObject::Create("DialogsManager", root.get());
  auto* dialogs = dialogsObject->AddComponent<DialogsManager>();
  FrameworkTemplates::BuildDialogsLayer(*dialogs);
  // The reward dialogs, and the flights of granted rewards drawn over every dialog.
  RewardDialogTemplates::RegisterAll();
  LevelStartDialogTemplates::Register();
  auto flightsObject = Platform::SceneObject::Create("RewardFlights", root.get());
  FrameworkTemplates::MakeCanvas(*flightsObject, "Dialogs", 50);
  auto* flights = flightsObject->AddComponent<RewardFlights>();
  flights->ListenTo([] { return AppManager::mainActionManager.get(); });
  flights->MakeShared();

  auto screensObject = Platform::SceneObject::Create("ScreenManager", root.get());
  auto* screens = screensObject->AddComponent<ScreenManager>();
  liveOps->ListenToMapOpenings(screens->OnScreenChanged, [screens] {
    return screens->ActiveScene() && *screens->ActiveScene() == RadevoLevelMapScreen::kSceneName;
  });
  screens->SetResourceManager(resources);
  // What the loading cover shows of the player: the bet of the round it covers, the levels played.
  LoadingScreenCover::PlayerFacts facts;
  facts.playedLevels = [data] { return data->Profile() ? data->Profile()->PlayedLevelsAmount() : 0; };
  facts.bet = [data] {
    auto profile = data->Profile();
    const int32_t bet = profile ? profile->CurrentBet() : 1;
    return bet < 1 ? 1 : bet;
  };
  screens->SetCoverFactory([facts](const std::string& name, Platform::SceneObject* parent) {
    LoadingScreenCover* cover = MakeCover(name, parent);
    if (cover) {
      cover->SetPlayerFacts(facts);
      // The duel brings its own start and result panels; the start's portraits land on the duel's HUD.
      InstallDuelCovers(*cover, []() -> std::pair<Platform::SceneObject*, Platform::SceneObject*> {
        ScreenManager* screens = UiServices::screenManager.get();
        auto* duel = screens ? dynamic_cast<PvpGameScreen*>(screens->ActiveScreen()) : nullptr;
        if (!duel || !duel->IsDuel()) return {nullptr, nullptr};
        return duel->HudPlates();
      });
    }
    return cover;
  });
  FrameworkTemplates::BuildScreensLayer(*screens);
  WireMapEffects(*screens);
  WireAccountsScreens(*accounts, *screens);
  WirePlayerStatusScreens(status, *screens);
  // The bet's hint shows on the active screen, the map or the round.
  bet->SetEffects([h = Platform::SceneObject::HandleOf(screens)]() -> IBetEffects* {
    ScreenManager* s = h.get();
    return s ? dynamic_cast<IBetEffects*>(s->ActiveScreen()) : nullptr;
  });
  // Boosters unlock, and their periods are checked against the clock, at every screen change.
  screens->OnScreenChanged.Add([handle = Platform::SceneObject::HandleOf(boosters)] {
    if (GameBoostersManager* b = handle.get()) b->OnScreenChanged();
  });
  WireTextsAndSound(*root, o.assetsDir, o.headless, *data, *screens);
#ifdef TILLBROOK_DEV_TOOLS
  WireDeveloperPanel(context, *screens, b.prefs.get(), b.display);
#endif
  // The session counts its time by screen.
  session->SetScreens(&screens->OnScreenChanged, [screens] { return screens->ActiveScene().value_or(std::string()); });

  auto preloadObject = Platform::SceneObject::Create("PreloadManager", root.get());
  Preloader* regular = FrameworkTemplates::BuildPreloader(*preloadObject, false);
  Preloader* tutor = FrameworkTemplates::BuildPreloader(*preloadObject, true);
  regular->SetResourceManager(resources);
  tutor->SetResourceManager(resources);
  auto* preload = preloadObject->AddComponent<PreloadManager>();
  preload->SetLoadingTracker(tracker);
  preload->SetConsentAsked(true);
  preload->SetViews(regular, tutor);
  // Our own pages (the privacy policy, the store's page) open in the in-app page over the game.
  PackagedPages::Add(*root, o.assetsDir);
  // Nothing is agreed until the player answers the consent prompt, which holds the loading screen.
  auto* consent = AddConsentModule(*root, o.assetsDir, o.openDisplay && !o.headless, o.consentAnswer, send);
  consent->SetDependencies({preload});
  // The outside services, each waiting for that answer.
  WireOutsideServices(context, *consent, *analytics, send);
  WireSummarySources(*server.summary, market);
  if (sales) WireSalesUpdates(*sales, market);
  // The ads over the ad service, once the player agreed; the hang guard before them.
  AdsWiring adsWiring;
  adsWiring.consent = consent;
  adsWiring.resources = resources;
  adsWiring.screens = screens;
  adsWiring.state = state;
  adsWiring.send = send;
  adsWiring.placements = {playForAd};
  adsWiring.window = o.openDisplay && !o.headless;
  auto* ads = AddAdsModules(context, std::move(adsWiring));
  // The offer wall over its service's stand-in: it starts when its pack is there.
  AddOfferWallModule(context, resources, screens, send);

  auto startObject = Platform::SceneObject::Create("StartScenesLoader", root.get());
  auto* loader = startObject->AddComponent<StartScenesLoader>();
  loader->AddDependency(resources);
  loader->AddDependency(data);
  loader->SetScreenManager(screens);
  loader->AddDependency(analytics);
  // A ban or a forced update holds the loading screen: the loader waits for both gates.
  loader->AddDependency(server.ban);
  loader->AddDependency(server.forceUpdate);
  loader->SetPreloadManager(preload);
  loader->AddDependency(consent);
  loader->AddDependency(ads);
  // The first gift and the first game's coins are booked by the ledger.
  loader->SetAccountantManager(accountant);
  auto* notifications = AddNotificationModule(*root, o.assetsDir, o.dataDir, send);
  notifications->SetDependencies({analytics, resources});
  loader->AddDependency(notifications);
  loader->SetNotificationManager(notifications);
  // Each event type's services go to the live-ops module, which hands them to the managers it makes.
  auto eventServices = std::make_shared<ServiceBag>();
  WireViral(context, server.summary, *eventServices);
  WireMissions(context, *eventServices);
  WireTournaments(context, o.cohorts, *eventServices, gemHuntState);
  WireDice(context, *eventServices);
  WireSlots(context, *eventServices);
  WireSlotsScreen(context);
  WireEndlessLevels(context, o.cohorts, *eventServices);
  WireMasterLeague(context, *eventServices);
  WireRacing(context, *eventServices);
  WirePvpCompetition(context, *eventServices);
  WirePvpDeal(*economics);
  WireBattlePass(context, *eventServices, battlePassState);
  WireCascadeOffer(context, *eventServices);
  WireAlbums(context, *eventServices);
  WireDecor(context, *economics, *eventServices);
  WireSlotsForGold(context, *eventServices, coinSlotsState);
  WireLevelGames(context, *eventServices);
  WireLiveOps(*liveOps, context, resources, notifications, std::move(eventServices));
  if (sales) loader->AddDependency(sales);
  loader->SetProfileSource([data] { return data->Profile(); });
  loader->SetSaveVersion([data] { data->SaveVersion(); });
  // The ledger is already a dependency (it books the first gift).
  for (IAppModule* m : std::initializer_list<IAppModule*>{economics, prices, bet, boosters, levelStart, wheel, convert})
    loader->AddDependency(m);
  LevelStartSetup::Install(*data);
  StartScenesLoader::SetFirstGameStarter(&FirstGameStarter::StartFirstGame);
  auto* warmUp = startObject->AddComponent<WarmUpModule>();
  warmUp->SetStartScenesLoader(loader);

  // Auxiliary motions are applied late in every frame, after the clips.
  auto auxiliaryObject = Platform::SceneObject::Create("AuxiliaryAnimationManager", root.get());
  auxiliaryObject->AddComponent<AuxiliaryAnimationManager>();

  auto routinesObject = Platform::SceneObject::Create("RoutineManager", root.get());
  auto* routines = routinesObject->AddComponent<RoutineManager>();
  auto mainCameraObject = Platform::SceneObject::Create("MainCamera", root.get());
  mainCameraObject->SetTag("MainCamera");
  auto* mainCamera = mainCameraObject->AddComponent<Platform::Camera>();
  auto snapshotObject = Platform::SceneObject::Create("SnapshotCamera", root.get());
  auto* snapshotCamera = snapshotObject->AddComponent<Platform::Camera>();
  snapshotCamera->SetEnabled(false);

  // The modules' shares of the loading bar: equal for those that are there.
  tracker->modulesLoadingConfig.Init(root->GetComponentsInChildren<IAppModule>());

  // What the dialog events read of the player.
  UiServices::completedLevels = [data] { return data->Profile() ? data->Profile()->CompleteLevelsAmount() : 0; };

  // Every button of the kit clicks through the sound slot the dialogs play their sounds through.
  GUIBaseButton::SetClickSoundPlayer([] { DialogSounds::Play(SoundKey::Click); });

  // Last: adding the host runs its creation step over the tree assembled above.
  b.app = root->AddComponent<AppManager>(AppManager::Wiring{mainCamera, snapshotCamera, routines});
}

// The start changes the player's records in many small steps (each module's first values, the
// calendar's runs, the glades' stars and rewards, the first gift), and each change was a write of
// the whole record. Until the start-up is complete the profile's and the glades' changes of a frame
// are written once, at the frame's end; a held change (a purchase's grant and its mark) is
// still written when its hold goes.
void DeferRecordWritesDuringStartUp(Platform::Engine& engine, DataManager* data, std::function<bool()> complete,
                                    std::vector<Platform::Subscription>& subscriptions) {
  if (!data) return;
  struct Deferral {
    Platform::Handle<DataManager> data;
    std::vector<std::shared_ptr<DataItem>> records;  // deferred from this frame's input to its end
    bool over = false;
    void Begin() {
      End();
      const DataManager* manager = data.get();
      if (!manager) return;
      if (auto profile = manager->Profile()) records.push_back(std::move(profile));
      if (const auto& glades = manager->Glades())
        for (const auto& [id, glade] : glades->Items()) records.push_back(glade);
      for (const auto& record : records) record->DeferNotify();
    }
    void End() {
      // Every deferral goes, even when a write throws: a record left deferred would never be
      // written again.
      for (const auto& record : std::exchange(records, {})) {
        try {
          record->ReleaseDeferred();
        } catch (const std::exception& e) {
          Platform::Log::Exception(kArea, std::string("writing a record at the frame's end: ") + e.what());
        }
      }
    }
    ~Deferral() { End(); }
  };
  auto deferral = std::make_shared<Deferral>();
  deferral->data = Platform::SceneObject::HandleOf(data);
  subscriptions.push_back(engine.inputPhase.Subscribe([deferral, complete = std::move(complete)] {
    if (deferral->over) return;
    if (complete()) {
      deferral->over = true;
      deferral->End();
      return;
    }
    deferral->Begin();
  }));
  subscriptions.push_back(engine.stepEnded.Subscribe([deferral] { deferral->End(); }));
}

}  // namespace

double ProcessCpuSeconds() {
  timespec t{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void RegisterScreenScenes(Platform::Engine& engine) {
  auto& scenes = engine.Scenes();
  RadevoLevelMapScreen::RegisterScene();
  const std::string gameScene = Constants::Scenes::GetActualGameSceneName();
  if (!scenes.IsRegistered(gameScene))
    scenes.Register(gameScene, [gameScene](Platform::Scene&) { EmptyScreen::BuildScene<EmptyScreen>(gameScene, "Round"); });
}

GameSession::~GameSession() {
  subscriptions_.clear();
  // The map's effects queue and the piggy bank's round listener go while the queue still exists.
  UnwireMarket();
  if (engine_) engine_->Scenes().DestroyAll();
  UnwireTextsAndSound();
  UnwireAds();
  UnwireOfferWall();
  UnwireOutsideServices();
  Preferences::Use(nullptr);
  RewardServices::SetDefault({});
  HelperProgressivePriceCounter::SetPriceSource({});
  AppManager::ResetStatics();
}

AppManager* GameSession::app() const { return AppManager::Instance(); }

bool GameSession::IsFirstScreenActive() const { return firstScreenFrame_ != 0; }

bool GameSession::IsStartUpComplete() const {
  AppManager* a = app();
  return a && a->AfterStartDone() && IsFirstScreenActive();
}

std::string GameSession::StartUpHeldBy() const {
  if (!app()) return "";
  // Asked every frame of a headless start: one walk over the modules, a ban before an update.
  const Corvanta::Core::Summary::ForceUpdateManager* heldByUpdate = nullptr;
  for (const auto& module : AppManager::managers) {
    if (const auto* ban = dynamic_cast<const Corvanta::Core::Summary::BanManager*>(module.get())) {
      if (ban->Holding()) return ban->ClassName();
    } else if (const auto* update = dynamic_cast<const Corvanta::Core::Summary::ForceUpdateManager*>(module.get())) {
      if (!heldByUpdate && update->Holding()) heldByUpdate = update;
    }
  }
  return heldByUpdate ? heldByUpdate->ClassName() : "";
}

std::string GameSession::StartUpWaitingFor() const {
  if (IsStartUpComplete()) return "";
  AppManager* a = app();
  if (!a) return "the application to be built";
  if (!Corvanta::Core::Structure::BaseAppManager::IsInitialisingComplete()) {
    std::string names;
    for (const auto* module : Corvanta::Core::Structure::BaseAppManager::modules()) {
      if (!module || module->IsInitialized()) continue;
      if (!names.empty()) names += ", ";
      names += module->analyticsName();
    }
    return names.empty() ? std::string("the modules to start") : "the modules " + names + " to start";
  }
  if (!a->AfterStartDone()) return "the steps after start-up";
  return "the first screen";
}

HeadlessStartUp RunHeadlessStartUp(Platform::Engine& engine, const GameSession& game, double limitSeconds,
                                   const std::function<double()>& realSeconds) {
  const auto steady = [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
  const auto now = [&] { return realSeconds ? realSeconds() : steady(); };
  HeadlessStartUp run;
  const double started = now();
  const uint64_t firstFrame = engine.time().frameCount;
  engine.RunWhile([&] {
    run.frames = engine.time().frameCount - firstFrame;
    run.seconds = now() - started;
    if (game.StartUpFailed()) {
      run.failure = game.startUpFailure();
      return false;
    }
    if (game.IsStartUpComplete()) {
      run.complete = true;
      return false;
    }
    if (const std::string gate = game.StartUpHeldBy(); !gate.empty()) {
      run.held = true;
      run.failure = "the start is held on the loading screen by " + gate;
      return false;
    }
    if (run.seconds >= limitSeconds) {
      run.timedOut = true;
      run.failure = "waited " + std::to_string(static_cast<long long>(run.seconds)) + " s (" + std::to_string(run.frames) +
                    " frames) for " + game.StartUpWaitingFor();
      return false;
    }
    return true;
  });
  if (!run.complete && run.failure.empty() && game.StartUpFailed()) run.failure = game.startUpFailure();
  return run;
}

void GameSession::Print(const std::string& line) const {
  if (!options_.printStartUp) return;
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::unique_ptr<GameSession> StartGame(Platform::Engine& engine, const GameStartOptions& options) {
  std::unique_ptr<GameSession> session(new GameSession());
  session->engine_ = &engine;
  session->options_ = options;
  session->startRealTime_ = RealNow();

  // Folders and the player's preferences.
  if (!options.assetsDir.empty()) Corvanta::Core::Build::GameConfig::SetResourcesFolder(options.assetsDir + "/Resources");
  if (!options.dataDir.empty()) Constants::Path::SetPersistentDataPath(options.dataDir);
  Build& b = Pending();
  b.options = options;
  b.app = nullptr;
  if (options.prefs) {
    // Not owned: the caller keeps the store for the whole run.
    b.prefs = std::shared_ptr<Platform::Prefs>(std::shared_ptr<void>(), options.prefs);
    auto store = std::make_shared<PlatformPreferencesStore>(*options.prefs);
    Preferences::Use(store);
    session->preferencesStore_ = store;
  } else {
    b.prefs.reset();
  }

  // The window (or the null renderer) before anything is built, so the first frame is drawn.
  if (options.openDisplay) {
    Platform::DisplayOptions display;
    display.headless = options.headless;
    display.window = options.window;
    session->display_ = Platform::Display::Open(engine, display);
    // A window build copies to the desktop's clipboard and opens pages in the desktop's browser.
    if (session->display_ && session->display_->windowed())
      Platform::SystemShell::Use(std::make_shared<Platform::SdlSystemShell>());
    if (session->display_ && !session->display_->windowed() && !options.headless)
      session->Print("display: no window (" + session->display_->fallbackReason() + "), running headless");
  }

  b.display = session->display_.get();
  FrameworkTemplates::Register();
  HarvestDialogMediator::RegisterTemplate();
  SkeletonOpacityController::RegisterClipProperty();
  RegisterScreenScenes(engine);
  auto& scenes = engine.Scenes();
  if (!scenes.IsRegistered(Constants::Scenes::Start)) scenes.Register(Constants::Scenes::Start, BuildFirstScene);
  Platform::Scene* first = scenes.LoadScene(Constants::Scenes::Start);
  if (first) scenes.SetActiveScene(first);
  AppManager* app = b.app;
  if (!app) {
    Platform::Log::Error(kArea, "the first scene could not be built");
    return nullptr;
  }

  GameSession* s = session.get();
  DeferRecordWritesDuringStartUp(
      engine, b.data, [s] { return s->IsStartUpComplete(); }, s->subscriptions_);

  // Words for what a window shows.
  auto failed = [s](const std::string& reason) {
    if (!s->startUpFailure_.empty()) return;
    s->startUpFailure_ = reason;
    s->Print("start-up: failed: " + reason);
    if (s->display_ && s->display_->windowed()) {
      s->display_->ShowError("Tillbrook cannot start", "The game cannot start:\n\n" + reason);
      if (s->engine_) s->engine_->Quit();
    }
  };
  // A failure during the first scene's own frame was reported before anyone listened.
  if (app->StartUpFailed()) failed(app->startUpFailure());
  s->subscriptions_.push_back(app->startUpFailed.Subscribe(failed));
  s->Print("start-up: " + std::to_string(BaseAppManager::modules().size()) + " modules");
  s->subscriptions_.push_back(app->moduleStageChanged.Subscribe([s](IAppModule& m, BaseAppManager::ModuleStage stage) {
    if (stage == BaseAppManager::ModuleStage::Prepared) return;
    s->Print("start-up: " + m.analyticsName() + " " + BaseAppManager::StageName(stage) + " (frame " +
             std::to_string(Platform::Engine::Current().time().frameCount) + ")");
  }));
  if (auto* tracker = app->loadingTracker()) {
    s->subscriptions_.push_back(tracker->OnLoading.Subscribe([s](float progress) {
      const int percent = static_cast<int>(progress * 100.0f + 0.5f);
      if (percent == s->lastPercent_) return;
      s->lastPercent_ = percent;
      s->Print("loading: " + std::to_string(percent) + "%");
    }));
  }
  if (auto* preload = AppManager::preloadManager.get()) {
    s->Print(std::string("loading screen: ") + (preload->IsNewPlayerView() ? "new-player view" : "regular view") +
             " with its bar");
    s->subscriptions_.push_back(preload->OnHidden.Subscribe([s] { s->Print("loading screen: hidden"); }));
  }
  if (ScreenManager* screens = AppManager::ScreenManager.get()) {
    s->subscriptions_.push_back(screens->OnScreenChanged.Subscribe([s, screens] {
      const std::string name = screens->ActiveScene().value_or(std::string());
      if (s->firstScreenFrame_ == 0) {
        s->firstScreenFrame_ = Platform::Engine::Current().time().frameCount;
        s->firstScreenSeconds_ = RealNow() - s->startRealTime_;
        s->firstScreenCpuSeconds_ = ProcessCpuSeconds();
        s->firstScreenName_ = name;
      }
      s->Print("screen: " + name + " active");
    }));
  }
  if (DialogsManager* dialogs = AppManager::dialogsManager.get()) {
    s->subscriptions_.push_back(
        dialogs->DialogShownEvent.Subscribe([s](BaseDialog* d) { s->Print("dialog: " + d->ClassName() + " shown"); }));
  }
  if (auto* analytics = AppManager::analyticsManager.get()) {
    s->subscriptions_.push_back(analytics->eventLogged.Subscribe([s](const Corvanta::Analytics::HACustomEvent& e) {
      if (e.name() == "loadingComplete") s->Print("start-up: loadingComplete sent");
    }));
  }
  return session;
}

std::string PackagedDataProblem(const std::string& assetsDir) {
  namespace fs = std::filesystem;
  const fs::path folder = assetsDir;
  const std::string where = "the packaged data folder " + folder.string();
  const std::string hint = " (the build writes it as src/assets in its build folder; give that folder with --assets)";
  std::error_code ec;
  if (!fs::exists(folder, ec)) return where + " does not exist" + hint;
  if (!fs::is_directory(folder, ec)) return where + " is not a folder" + hint;
  std::vector<std::string> missing;
  if (!fs::is_regular_file(folder / "Bundles" / "description.json", ec))
    missing.push_back("Bundles/description.json (the bundle description)");
  if (!fs::is_directory(folder / "Resources", ec)) missing.push_back("Resources/ (the application's resources)");
  if (missing.empty()) return {};
  std::string text = where + " holds no ";
  for (size_t i = 0; i < missing.size(); ++i) text += (i ? " and no " : "") + missing[i];
  return text + hint;
}

}  // namespace Tillbrook::Game
