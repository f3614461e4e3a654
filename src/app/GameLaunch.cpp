/*
 * Prepares the game's own screens, dialog templates and resource factories, then hands over to
 * StartGame. Most of the code fills two records of functions, one for the map screen and one for
 * the harvest on it; those functions find their modules through AppManager when they are called,
 * so they can be made before the modules exist. On each visit of the map, makeFeatures builds a
 * fresh list of features from these records, while the state that must last between visits sits in
 * the function's captures. LaunchGame has to register everything before StartGame, as the start
 * loads bundles whose content goes to the factories added here.
 */
#include "app/GameLaunch.h"
#include "app/ConsentWiring.h"
#include "app/CosmeticsWiring.h"
#include "core/LocalizedText.h"

#include "ads/RewardedAdPlacement.h"
#include "app/AccountsWiring.h"
#include "app/AdsWiring.h"
#include "app/AlbumsWiring.h"
#include "app/AppManager.h"
#include "app/DailyGiftWiring.h"
#include "app/DecorWiring.h"
#include "app/LevelGamesWiring.h"
#include "app/MapExtras.h"
#include "app/NotificationWiring.h"
#include "app/PiggyBankWiring.h"
#include "app/PlayerStatusWiring.h"
#include "app/PostcardsWiring.h"
#include "app/PvpWiring.h"
#include "app/SalesWiring.h"
#include "app/ServiceWiring.h"
#include "app/TournamentWiring.h"
#include "app/TrustedClock.h"
#include "app/ViralWiring.h"
#include "core/SceneLockManager.h"
#include "core/TimeManager.h"
#include "data/MapRecords.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/buffs/BuffsManager.h"
#include "economy/prices/CoinPricesRewardsManager.h"
#include "game/balance/strategies/GladesBalanceConfig.h"
#include "game/boosters/GameBoostersManager.h"
#include "game/progress/RadevoLevelProgressManager.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsManager.h"
#include "map/BoosterBadge.h"
#include "map/ExchangeDialogs.h"
#include "map/GladeCompleteDialog.h"
#include "map/LevelMapConfig.h"
#include "map/LevelStartManager.h"
#include "map/MapHUD.h"
#include "map/MapViewAnimations.h"
#include "map/RadevoLevelMap.h"
#include "map/RadevoLevelMapActionManager.h"
#include "map/RadevoLevelMapLoader.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/WheelDialogs.h"
#include "map/WheelMapSteps.h"
#include "map/harvest/HarvestAnimations.h"
#include "map/harvest/HarvestClock.h"
#include "map/harvest/HarvestMapFeature.h"
#include "map/progress/GladeCompleteEvent.h"
#include "map/progress/RadevoConvertManager.h"
#include "map/progress/RouletteManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Canvas.h"
#include "resources/DataManager.h"
#include "resources/ExtensibleResourceManager.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/start/GameStarter.h"
#include "round/table/CardView.h"
#include "services/AppRater.h"
#include "services/BaseAnalyticsManager.h"
#include "services/NotificationManager.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/PickController.h"

namespace Tillbrook::Game {
namespace {

// Null before the data module exists or while it has no profile, so callers have to test the
// result on every use.
std::shared_ptr<UserProfileData> Profile() {
  const auto data = AppManager::GetInheritorsOf<DataManager>();
  return data.empty() ? nullptr : data.front()->Profile();
}

// Builds the harvest's access to the rest of the game once per launch; makeFeatures passes the
// same record to the harvest feature of each map visit. Every function has an answer for a missing
// module (null, 0, an empty list), so the harvest can run with parts of the game absent.
HarvestMapFeature::Services HarvestServices(std::shared_ptr<HarvestClock> clock, std::shared_ptr<CropsAssetFactory> crops) {
  HarvestMapFeature::Services services;
  services.saveProgressOnCloud = SaveProgressOnCloudIfLinked;
  services.crops = std::move(crops);
  services.harvest = []() -> std::shared_ptr<UserHarvestData> {
    const auto profile = Profile();
    return profile ? profile->Harvest : nullptr;
  };
  // The clock is captured by shared pointer, so this record keeps it alive and all map visits read
  // the same one.
  services.now = [clock] { return clock->NowInSeconds(); };
  services.baseCoins = [] {
    const auto prices = AppManager::GetInheritorsOf<CoinPricesRewardsManager>();
    return prices.empty() ? 0 : prices.front()->GetHarvestCoinsAmount();
  };
  // The harvest buff's multiplier while it runs (1 otherwise).
  services.buffs = []() -> BuffsManager* {
    const auto buffs = AppManager::GetInheritorsOf<BuffsManager>();
    return buffs.empty() ? nullptr : buffs.front();
  };
  // Takes a copy of the buffs function, so services.buffs has to be assigned before this line; an
  // earlier copy would be empty and fail when called. Without a buffs module the factor is 1 and
  // the harvest stays as it is.
  services.buffMultiplier = [buffs = services.buffs] {
    BuffsManager* b = buffs();
    return b ? b->ActiveMultiplier(BuffType::BattlePassHarvest) : 1.0f;
  };
  services.ledger = []() -> AccountantManager* {
    const auto ledgers = AppManager::GetInheritorsOf<AccountantManager>();
    return ledgers.empty() ? nullptr : ledgers.front();
  };
  services.lastPlayedLevel = [] {
    const auto profile = Profile();
    return profile ? profile->LastPlayedLevelIndex() : 0;
  };
  services.sendAnalytics = [](const Corvanta::Analytics::HACustomEvent& e) {
    if (auto* analytics = AppManager::analyticsManager.get()) analytics->Send(e);
  };
  services.notifications = []() -> Corvanta::Notifications::INotificationManager* {
    const auto n = AppManager::GetInheritorsOf<Corvanta::Notifications::NotificationManager>();
    return n.empty() ? nullptr : n.front();
  };
  services.levelMaps = [] {
    const auto data = AppManager::GetInheritorsOf<DataManager>();
    return data.empty() ? std::vector<std::shared_ptr<UserLevelMapData>>{} : data.front()->GetAllMapData();
  };
  services.finalRewards = [](int32_t gladeId) {
    GameResourceManager* game = AppManager::gameResourceManager.get();
    const auto balance = game && game->gameConfigsFactory ? game->gameConfigsFactory->GetConfig<GladesBalanceConfig>() : nullptr;
    // The rewards are returned by value, so the caller does not depend on the configuration
    // staying loaded. Without the configuration the glade has none.
    return balance ? balance->GetFinalRewardsByGlade(gladeId).rewards : std::vector<RewardData>{};
  };
  services.currentMapId = [] {
    const auto profile = Profile();
    // Map 1 stands in while there is no profile.
    return profile ? profile->CurrentMapId() : 1;
  };
  // The doubled harvest for a watched ad: one placement for every map screen of the process, bound
  // by the ads module; the reward is paid once, on a view watched to its end.
  static const std::shared_ptr<DoubleHarvestAdPlacement> harvestAd = [] {
    auto p = std::make_shared<DoubleHarvestAdPlacement>();
    RegisterAdPlacement(p);
    return p;
  }();
  // The functions below hold the placement weakly; the static pointer above is its owner on this
  // side.
  std::weak_ptr<DoubleHarvestAdPlacement> ad = harvestAd;
  services.adNetwork.isAvailable = [ad] {
    const auto p = ad.lock();
    return p && p->IsAvailable();
  };
  services.adNetwork.show = [ad](std::function<void(bool)> done) {
    // done gets true from the placement's callback; this function itself never calls it with
    // false, so a caller should not wait for a refusal.
    if (const auto p = ad.lock()) p->TryWatch([done] { done(true); });
  };
  services.adNetwork.multiplier = [ad] {
    const auto p = ad.lock();
    return p ? p->Multiplier() : DoubleHarvestAdPlacement::kDefaultMultiplier;
  };
  return services;
}

// The star wheel on the map: its badge, steps and presenter, with the conversion's results first.
class WheelMapFeature : public MapScreenFeature {
 public:
  WheelMapFeature(RadevoLevelMapScreen& screen, Platform::SceneObject& canvas) {
    WheelMapPart* part = canvas.GetComponent<WheelMapPart>();
    // A part already on the canvas is used again, so the canvas does not get a second one.
    if (!part) part = canvas.AddComponent<WheelMapPart>();
    part_ = Platform::SceneObject::HandleOf(part);
    const auto wheels = AppManager::GetInheritorsOf<RouletteManager>();
    RouletteManager* wheel = wheels.empty() ? nullptr : wheels.front();
    wheel_ = Platform::SceneObject::HandleOf(wheel);
    // Called by the map part with its badge, this makes the solver that plays the results of the
    // star conversion. Its services are functions and handles where the target may change or go,
    // and a plain copy for the chest rewards.
    auto exchange = [wheel, &screen](Platform::Handle<RouletteBadge> badge) {
      RadevoConvertAnimationsSolveManager::Services s;
      s.profile = [] { return Profile(); };
      s.currentMap = []() -> std::shared_ptr<UserLevelMapData> {
        const auto data = AppManager::GetInheritorsOf<DataManager>();
        return data.empty() ? nullptr : data.front()->CurrentLevelMap();
      };
      s.actionQueue = [] { return AppManager::mainActionManager.get(); };
      s.roulette = Platform::SceneObject::HandleOf(wheel);
      s.badge = std::move(badge);
      // The converted stars fly from the HUD's drop point to the first glade with stars to show
      // (the current glade when none has), through the map's own star flight.
      s.showStars = [map = Platform::SceneObject::HandleOf(&screen)](int32_t stars) {
        RadevoLevelMapScreen* m = map.get();
        RadevoLevelMap* view = m ? m->map() : nullptr;
        // The flight needs the map view, its action manager and the HUD the stars start from; if
        // one is missing, no stars fly.
        if (!view || !m->mapActionManager() || !m->hud()) return;
        Glade* glade = nullptr;
        for (const auto& g : view->Glades)
          if (Glade* candidate = g.get(); candidate && candidate->record() && candidate->record()->ProgressDiffToShow > 0) {
            // The first match in the map's order wins. With 0, 3 and 5 stars to show on three
            // glades, the second glade is the target and the third is not looked at.
            glade = candidate;
            break;
          }
        if (!glade)
          if (const auto profile = Profile()) glade = view->GladeById(profile->CurrentGladeId());
        m->mapActionManager()->ShowGladeProgressAnimation(glade, false, stars, m->hud()->StarsDropPositionTransform());
      };
      // Both the resource manager and the table may be absent; the chest rewards then keep their
      // initial value.
      if (GameResourceManager* game = AppManager::gameResourceManager.get(); game && game->gameConfigsFactory)
        if (const auto table = game->gameConfigsFactory->GetConfig<LevelMapsRadevoConvertInformation>())
          s.chestRewards = table->rewards;
      return std::make_shared<RadevoConvertAnimationsSolveManager>(std::move(s));
    };
    part->SetUp(
        wheel, [this](WheelMapPart::StepCreator steps) { steps_ = std::move(steps); }, exchange);
  }
  // Null when the step maker is not set, which is the case before the part delivers it and again
  // after Destroy.
  AnimationPtr CreateAnimation(const BaseAction::ActionPtr& action) override { return steps_ ? steps_(action) : nullptr; }
  void OnEntryPass(MapEntryPoint point, const MapEntryPass&) override {
    // The other entry points belong to other features; the badge's numbers are refreshed only at
    // the wheel's own point in the pass.
    if (point != MapEntryPoint::WheelProgress) return;
    WheelMapPart* part = part_.get();
    RouletteManager* wheel = wheel_.get();
    RouletteBadge* badge = part ? part->badge() : nullptr;
    if (!wheel || !badge) return;
    const auto record = wheel->RouletteData();
    // Shows the wheel's last stars against the number its record asks for, or against 0 when there
    // is no record.
    badge->SetProgress(wheel->LastStars(), record ? record->StarsToComplete() : 0);
  }
  void OnLanguageChanged() override {
    if (WheelMapPart* part = part_.get())
      if (RouletteBadge* badge = part->badge()) badge->RefreshTexts();
  }
  // Letting go of the step maker also releases whatever it captured, and later calls of
  // CreateAnimation return null.
  void Destroy() override { steps_ = nullptr; }

 private:
  // Handles, because neither object belongs to the feature: the canvas owns the part and the
  // application owns the wheel module. Each use tests them first.
  Platform::Handle<WheelMapPart> part_;
  Platform::Handle<RouletteManager> wheel_;
  WheelMapPart::StepCreator steps_;
};

// The map: its play button leads through the level start (the level-start dialog) into a round.
RadevoLevelMapScreen::Services MapServices(std::shared_ptr<DailyGiftMapState> dailyGift,
                                           std::shared_ptr<LevelMapsFactory> mapsFactory,
                                           std::shared_ptr<CropsAssetFactory> crops) {
  RadevoLevelMapScreen::Services services;
  // The map's after-round steps save the progress to the cloud (not on a session's first pass).
  services.saveProgressOnCloud = SaveProgressOnCloudIfLinked;
  services.levelStart = []() -> LevelStartManager* {
    const auto modules = AppManager::GetInheritorsOf<LevelStartManager>();
    return modules.empty() ? nullptr : modules.front();
  };
  services.nextLevelNumber = [] {
    const auto profile = Profile();
    // The level after the completed ones: 41 completed levels give 42. Without a profile the
    // player is at level 1.
    return profile ? profile->CompleteLevelsAmount() + 1 : 1;
  };
  services.setUpProgress = []() -> std::shared_ptr<UserGladeData> {
    const auto progress = GameStarter::Services().levelProgress;
    const auto profile = Profile();
    // Leaving here changes nothing: no glade is tried and the pending stars stay.
    if (!progress || !profile) return nullptr;
    // Each glade completed now is reported once; the stars that ran past the last glade go.
    const auto completed = progress->TryCompleteGlade();
    if (completed)
      if (auto* analytics = AppManager::analyticsManager.get())
        analytics->Send(GladeCompleteEvent(profile->LevelsOnGlade(), completed->Id));
    // Cleared after the attempt to complete a glade, and also when none was completed, so the same
    // stars are not left over for the next call.
    profile->SetPendingStars(0);
    return completed;
  };
  services.progressText = []() -> std::string {
    const auto progress = GameStarter::Services().levelProgress;
    const auto glade = progress ? progress->GetCurrentGLade() : nullptr;
    if (!glade) return "The map has no glade to fill";
    using Corvanta::Core::Utils::CStringUtils;
    // The number of stars needed chooses the form of the text, and the list then fills its places
    // in order: glade, stars so far, stars needed. A glade with id 4 and 12 of 30 stars passes
    // "4", "12" and "30", with the form for 30.
    return CStringUtils::FormatTemplate(
        CStringUtils::LocalizeCount("map_glade_stars", glade->StarsToComplete()),
        {std::to_string(glade->Id), std::to_string(glade->StarsProgress()), std::to_string(glade->StarsToComplete())});
  };
  services.profile = [] { return Profile(); };
  services.levelMaps = [] {
    const auto data = AppManager::GetInheritorsOf<DataManager>();
    return data.empty() ? std::vector<std::shared_ptr<UserLevelMapData>>{} : data.front()->GetAllMapData();
  };
  services.currentLevelMap = []() -> std::shared_ptr<UserLevelMapData> {
    const auto data = AppManager::GetInheritorsOf<DataManager>();
    return data.empty() ? nullptr : data.front()->CurrentLevelMap();
  };
  services.ledger = []() -> AccountantManager* {
    const auto ledgers = AppManager::GetInheritorsOf<AccountantManager>();
    return ledgers.empty() ? nullptr : ledgers.front();
  };
  services.pickController = []() -> PickController* {
    const auto picks = AppManager::GetInheritorsOf<PickController>();
    return picks.empty() ? nullptr : picks.front();
  };
  services.mapsFactory = mapsFactory;
  // The map's features of one visit, in the order their steps are asked for: the star wheel, the
  // harvest, the menu with the tips and the stories, the running booster's badge.
  services.makeFeatures = [harvest = HarvestServices(MakeTrustedClock(), std::move(crops)), dailyGift = std::move(dailyGift),
                           postcardsFirstVisit = std::make_shared<bool>(true)](RadevoLevelMapScreen& screen) {
    std::vector<std::shared_ptr<MapScreenFeature>> features;
    // The wheel's part lives on the map canvas, so without a canvas the visit goes on without the
    // wheel.
    if (Platform::Canvas* canvas = screen.mapCanvas.get())
      features.push_back(std::make_shared<WheelMapFeature>(screen, canvas->gameObject()));
    features.push_back(std::make_shared<HarvestMapFeature>(screen, harvest));
    features.push_back(MakeMapMenuFeature(screen));
    features.push_back(MakeAccountsMapFeature(screen));
    features.push_back(MakePostcardsMapFeature(screen, postcardsFirstVisit));
    // Makers that may return null are tested, so the list gets no empty entry from them. Those
    // pushed without a test, such as the menu and the accounts, are expected to return a feature
    // every time. A new maker that can decline belongs in the tested form.
    if (auto viral = MakeViralMapFeatureOfTheGame(screen)) features.push_back(std::move(viral));
    if (auto status = MakePlayerStatusMapFeature(screen)) features.push_back(std::move(status));
    if (auto endless = MakeEndlessLevelsMapFeature(screen)) features.push_back(std::move(endless));
    if (auto league = MakeMasterLeagueMapFeature(screen)) features.push_back(std::move(league));
    if (auto leagues = MakeLeaguesMapFeature(screen)) features.push_back(std::move(leagues));
    if (auto albums = MakeAlbumsMapFeature(screen)) features.push_back(std::move(albums));
    if (auto decor = MakeDecorMapFeature(screen)) features.push_back(std::move(decor));
    if (auto chest = MakeChestMapFeatureOfTheGame(screen)) features.push_back(std::move(chest));
    // The gift's state is dereferenced here, so LaunchGame must always pass one, even when the
    // gift module itself is absent.
    if (auto gift = MakeDailyGiftMapFeature(screen, *dailyGift)) features.push_back(std::move(gift));
    if (auto cosmetics = MakeCosmeticsMapFeature(screen)) features.push_back(std::move(cosmetics));
    if (auto piggy = MakePiggyBankMapFeature(screen)) features.push_back(std::move(piggy));
    features.push_back(MakeBigSaleMapFeature(screen));
    // After the gift and the harvest, which lead to it.
    if (auto ask = MakeNotificationAskMapFeature(screen)) features.push_back(std::move(ask));
    features.push_back(MakeTrackingPromptMapFeature());
    if (RadevoLevelMapHUD* hud = screen.hud()) {
      const auto boosters = AppManager::GetInheritorsOf<GameBoostersManager>();
      // The feature needs the HUD but accepts a missing boosters manager as null, so it is added
      // whenever there is a HUD.
      features.push_back(std::make_shared<BoostersMapFeature>(*hud, boosters.empty() ? nullptr : boosters.front()));
    }
    return features;
  };
  services.session = [] { return GameStarter::Sessions().GetLastGame(); };
  services.showByVictoryChain = [](int32_t chain) {
    const auto raters = AppManager::GetInheritorsOf<Corvanta::Rater::AppRaterManager>();
    // Without a rater module the victory chain is simply not answered.
    if (!raters.empty()) raters.front()->ShowByVictoryChain(chain);
  };
  services.coveredByDialog = [] {
    const DialogsManager* dialogs = AppManager::dialogsManager.get();
    // No dialogs manager counts as no dialog, so the map is not treated as covered. screenLocked
    // below follows the same rule.
    return dialogs && dialogs->IsAnyActiveDialogAvailable();
  };
  services.screenLocked = [] {
    const DialogsManager* dialogs = AppManager::dialogsManager.get();
    return dialogs && dialogs->CheckLockScreenConditions();
  };
  services.makeLoader = [] {
    RadevoLevelMapLoader::Sources sources;
    sources.isAvailableResourcePack = [](const std::string& name) {
      auto* resources = AppManager::resourcesManager.get();
      // A pack counts as unavailable while there is no resource manager to ask.
      return resources && resources->IsAvailableResourcePack(name);
    };
    // This build has no start-up summary of the server: the catalog's map records count the maps.
    sources.mapRecordsCount = [] {
      const auto data = AppManager::GetInheritorsOf<DataManager>();
      return data.empty() ? 0 : static_cast<int32_t>(data.front()->GetAllMapData().size());
    };
    // The map catalog and every configuration of a map are read from the packaged resources, not from
    // the map's bundles: a map that comes later needs nothing reloaded (its template reaches the map
    // factory with its bundle).
    return std::make_shared<RadevoLevelMapLoader>(AppManager::resourcesManager.get(), std::move(sources));
  };
  services.animationsConfig = []() -> std::shared_ptr<const MapAnimationsConfig> {
    GameResourceManager* game = AppManager::gameResourceManager.get();
    return game && game->gameConfigsFactory ? game->gameConfigsFactory->GetConfig<MapAnimationsConfig>() : nullptr;
  };
  services.sceneLock = []() -> SceneLockManager* { return AppManager::sceneLockManager.get(); };
  services.backgrounds = GameBackgroundTemplates();
  services.liveOps = []() -> LiveOpsManager* {
    const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
    return modules.empty() ? nullptr : modules.front();
  };
  services.timeManager = []() -> TimeManager* { return AppManager::timeManager.get(); };
  services.makeOffers = [](RadevoLevelMapScreen& screen) { return MakeMapOffers(screen); };
  return services;
}

}  // namespace

// Order matters here. Scenes, templates and factories are registered first and StartGame comes
// last, because a factory added after the bundles have loaded would miss their assets. The
// factories are made here and shared, so that the resource manager fills the same objects the map
// later reads.
std::unique_ptr<GameSession> LaunchGame(Platform::Engine& engine, const GameLaunchOptions& options) {
  CardViewLayer::SetLooksShown(options.looksShown);
  // The game's own screens first: the start chain keeps a scene that is registered already.
  if (!engine.Scenes().IsRegistered(GameScreen::kSceneName)) RegisterRoundScene(engine.Scenes(), options.cohorts);
  // Clears what the map screen keeps for the length of a run, so a second launch in the same
  // process does not start with the state of the first.
  RadevoLevelMapScreen::ResetRunState();
  WheelDialogTemplates::Register();
  GladeDialogTemplates::Register();
  ExchangeDialogTemplates::Register();
  // The map templates come with the map bundles the resource module loads at start.
  auto mapsFactory = std::make_shared<LevelMapsFactory>();
  // The same pointer goes to MapServices below. A separate factory there would never receive the
  // templates that the bundles bring.
  Corvanta::Core::ResourceManagement::BaseResourceManager::AddFactory(mapsFactory);
  // The crop art comes with the map's crop bundles, kept loaded for the whole run.
  auto crops = std::make_shared<CropsAssetFactory>();
  // Held by the map's harvest services as well, which is how the art loaded from the bundles
  // reaches the harvest feature.
  Corvanta::Core::ResourceManagement::BaseResourceManager::AddFactory(crops);
  // The duel opponent's card art comes with the duels' bundle.
  AddDuelResources();
  WireSettings(engine);
  // The daily gift's puzzles come with their own bundle.
  auto dailyGift = MakeDailyGiftMapState();
  // Must come after the map and crop factories and the gift's state are made, as their pointers
  // are handed over here; the gift's state is moved and is empty in this function afterwards.
  RadevoLevelMapScreen::RegisterScene(MapServices(std::move(dailyGift), mapsFactory, crops));
  GameStartOptions start = options.start;
  // Cohorts given in the start options win, and those of the launch fill in only when the start
  // has none. The options are constant, so the change is made on a copy.
  if (!start.cohorts && options.cohorts) start.cohorts = options.cohorts;
  return StartGame(engine, start);
}

}  // namespace Tillbrook::Game
