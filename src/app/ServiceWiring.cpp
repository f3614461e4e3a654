#include "app/ServiceWiring.h"
#include "app/CosmeticsWiring.h"
#include "app/MissionsWiring.h"
#include "app/PvpWiring.h"
#include "app/WheelWiring.h"

#include <utility>

#include "ads/AdsManager.h"
#include "ads/RewardedAdPlacement.h"
#include "app/AdsWiring.h"
#include "app/AppManager.h"
#include "app/SalesWiring.h"
#include "app/ServerWiring.h"
#include "app/TournamentWiring.h"
#include "core/ActionManager.h"
#include "core/SceneLockManager.h"
#include "core/TimeManager.h"
#include "economy/AccountantManager.h"
#include "economy/prices/CoinPricesRewardsManager.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "game/balance/strategies/BalanceDataBoxes.h"
#include "game/balance/strategies/EconomicManager.h"
#include "game/balance/strategies/GladesBalanceConfig.h"
#include "game/boosters/BetManager.h"
#include "game/boosters/GameBoostersManager.h"
#include "game/learning/LearningRules.h"
#include "game/progress/RadevoLevelProgressManager.h"
#include "game/table/CardsFactory.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsManager.h"
#include "map/progress/RouletteManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "resources/BaseResourceManager.h"
#include "resources/DataManager.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"
#include "round/endround/EndGameHandlers.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/GameHudFactory.h"
#include "round/hud/RadevoGameHUDManager.h"
#include "round/hud/RoundEndDialogs.h"
#include "round/mechanics/MechanicsFactory.h"
#include "round/mechanics/RewardCardMechanicRules.h"
#include "round/start/GameStartServices.h"
#include "round/start/GameStarter.h"
#include "round/tutorial/RoundLearningMaker.h"
#include "services/BaseAnalyticsManager.h"
#include "services/Consent.h"
#include "services/SessionTracker.h"
#include "tutorial/Tips.h"
#include "ui/backgrounds/BackgroundTemplates.h"
#include "ui/backgrounds/GameBackgrounds.h"
#include "ui/framework/DialogShadow.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/PickController.h"
#include "ui/framework/ScreenManager.h"

namespace Tillbrook::Game {
namespace {

template <class T>
T* FirstModule() {
  const auto found = AppManager::GetInheritorsOf<T>();
  return found.empty() ? nullptr : found.front();
}

template <class T>
Platform::Handle<T> FirstModuleHandle() {
  T* found = FirstModule<T>();
  return found ? Platform::SceneObject::HandleOf(found) : Platform::Handle<T>();
}

template <class T>
void Fill(Platform::Handle<T>& handle) {
  if (handle) return;
  if (T* found = FirstModule<T>()) handle = Platform::SceneObject::HandleOf(found);
}

void Wire(RadevoGameScreen& screen, const CohortSource& cohorts, const std::shared_ptr<AdditionalRewardForAdMediator>& bonusAd,
          const std::shared_ptr<ExtraCardsForAdMediator>& extraCardsAd) {
  GameConfigsFactory* configs = nullptr;
  if (GameResourceManager* game = AppManager::gameResourceManager.get()) configs = game->gameConfigsFactory.get();

  GameScreenServices services;
  services.actionManager = AppManager::mainActionManager.get();
  services.sceneLockManager = AppManager::sceneLockManager.get();
  // The round screen finds the record the level start set.
  GameStarter::Sessions();
  services.sessions = GameStarter::Services().sessions;
  services.analyticsManager = AppManager::analyticsManager.get();
  if (auto* time = AppManager::timeManager.get()) services.frameEvent = &time->OnUpdate;
  services.camera = AppManager::mainCamera.get();
  services.pickController = FirstModule<input::PickController>();
  services.liveOps = FirstModule<LiveOpsManager>();
  services.configs = configs;
  services.backgrounds = GameBackgroundTemplates();
  // The player's card back on every card of the round.
  services.cardLooks = CurrentCardLooks;
  if (GameResourceManager* game = AppManager::gameResourceManager.get())
    services.cardsFactory = game->ObjectsFactoryAs<ICardsFactory>();
  if (DataManager* data = FirstModule<DataManager>()) services.profile = data->Profile();
  services.deal.cohort = cohorts;
  if (services.profile && services.profile->BalanceData)
    services.deal.extraCardBoxes = std::make_shared<BalanceDataBoxes>(services.profile->BalanceData);
  // The views of the level's mechanics.
  auto mechanicsViews = MechanicsFactory::WithShippedViews();
  // The reward card's prize icons: a reward view item for each timed booster that the booster
  // module hands out as the prize of a prolonged session.
  RewardCardMechanicView::RewardViewItemMap prizeIcons;
  auto prizeIcon = [](Platform::SceneObject& parent, const RewardData& reward) -> Platform::SceneObject* {
    RewardViewItem* item = RewardViewLooks::Item(parent, {120, 150}, "RewardIcon");
    item->SetData(reward);
    if (auto sprite = RewardImageMapConfig::Placeholder()->TryGetSprite(reward)) item->SetSprite(*sprite, true);
    return &item->gameObject();
  };
  for (RewardTypes type :
       {RewardTypes::boosterTornadoTime, RewardTypes::boosterWildCardsTime, RewardTypes::boosterExtraCardsTime})
    prizeIcons[type] = prizeIcon;
  mechanicsViews->AddAsset(RewardCardMechanicView::kTemplateName, [prizeIcons](Platform::SceneObject* parent) {
    return RewardCardMechanicView::CreateWith(parent, prizeIcons);
  });
  services.mechanicsFactory = std::move(mechanicsViews);
  screen.SetServices(std::move(services));

  RadevoRoundServices round;
  round.end.accountantManager = FirstModule<AccountantManager>();
  round.end.economicManager = FirstModule<EconomicManager>();
  round.end.inactiveEndGameHandlers = [] { return AppManager::GetInheritorsOf<IHasInactiveEndGameHandler>(); };
  round.end.liveOps = FirstModule<LiveOpsManager>();
  round.end.reportMission = MissionReportsOfTheGame();
  // Between the round and the map, the ads module's interstitial; the way on runs in every case.
  auto interstitial = [ads = FirstModuleHandle<Corvanta::Ads::AdsManager>()](std::function<void()> then) {
    if (Corvanta::Ads::AdsManager* a = ads.get())
      a->TryShowInterstitial(std::move(then));
    else if (then)
      then();
  };
  round.end.tryShowInterstitial = interstitial;
  round.configs = configs;
  round.discountPrices = RoundPriceDiscounts();
  // The boosters the level started with, as the level start left them for the round.
  round.boosters = [] {
    auto* boosters = FirstModule<GameBoostersManager>();
    return boosters ? boosters->CachedBoostersForGameUse() : std::vector<BoosterType>{};
  };
  // The end of the round books a won level into the map's progress and starts the next one.
  const std::shared_ptr<RadevoLevelProgressManager> progress = GameStarter::Services().levelProgress;
  round.end.levelProgressManager = progress;
  if (configs) round.end.gladesConfig = configs->GetConfig<GladesBalanceConfig>();
  std::weak_ptr<RadevoLevelProgressManager> weak = progress;
  round.end.addProgress = [weak](const GameSessionModel& session) {
    if (auto p = weak.lock()) {
      p->AddProgress(session);
      // What the round taught is recorded as it is left, won or lost.
      if (const auto rules = p->learningRules()) rules->FinishStep();
    } else
      Platform::Log::Error("ServiceWiring:", "a round ended without the map's level progress; it is not booked");
  };
  // The round's stars fill the star wheel.
  round.end.leave.addStarsToRoulette = [wheel = FirstModuleHandle<RouletteManager>()](int32_t stars) {
    if (RouletteManager* w = wheel.get())
      w->AddStars(stars);
    else
      Platform::Log::Error("ServiceWiring:", "no star wheel; " + std::to_string(stars) + " stars do not reach it");
  };
  // The same stars count on the endless levels' leaderboard while they run.
  round.end.leave.addEndlessPendingStars = [](int32_t stars) { AddEndlessPendingStars(stars); };
  // And on the master league's, before the endless glade.
  round.end.leave.addMasterLeaguePendingStars = [](int32_t stars) { AddMasterLeaguePendingStars(stars); };
  // The player's id goes to outside analytics only with the player's consent.
  auto sharedUserId = [consent = FirstModuleHandle<Corvanta::Privacy::GDPRManager>(),
                       data = FirstModuleHandle<DataManager>()]() -> std::string {
    const Corvanta::Privacy::GDPRManager* c = consent.get();
    DataManager* d = data.get();
    return c && d ? c->SharedUserId(d->Profile()->UserId()) : std::string();
  };
  round.end.leave.userId = sharedUserId;
  round.isDialogBackdropVisible = [dialogs = Platform::Handle<DialogsManager>(AppManager::dialogsManager)] {
    const DialogsManager* d = dialogs.get();
    const DialogShadow* backdrop = d ? d->snapshot() : nullptr;
    return backdrop && backdrop->IsVisible();
  };

  // The HUD and the dialogs that decide what comes after the round.
  LevelEndServices levelEnd;
  levelEnd.cohort = cohorts;
  auto data = FirstModuleHandle<DataManager>();
  levelEnd.completedLevels = [data]() -> int32_t {
    DataManager* d = data.get();
    return d && d->Profile() ? d->Profile()->CompleteLevelsAmount() : 0;
  };
  levelEnd.playerCoins = [data]() -> int64_t {
    DataManager* d = data.get();
    return d && d->Profile() ? d->Profile()->Coins() : 0;
  };
  std::shared_ptr<const GladesBalanceConfig> glades = round.end.gladesConfig;
  // The glades are looked up by the stars the player will hold; the lookup answers an index, the
  // prices are kept by glade id (index + 1).
  levelEnd.nextLevelPrice = [glades, data](int32_t starsAfterRound) -> int32_t {
    if (!glades) return 0;
    DataManager* d = data.get();
    const int32_t stars = (d && d->Profile() ? d->Profile()->Stars() : 0) + starsAfterRound;
    return glades->GetPricesByGlade(glades->GetGladeIdByStars(stars) + 1).levelPrice;
  };
  auto bets = FirstModuleHandle<BetManager>();
  levelEnd.bet = [bets]() -> int32_t {
    BetManager* b = bets.get();
    return b ? b->GetBet() : 1;
  };
  levelEnd.dropBet = [bets] {
    if (BetManager* b = bets.get()) b->DropBet();
  };
  levelEnd.ledger = round.end.accountantManager;
  levelEnd.levelEndBadges = [] { return LevelEndBadgeProviders(); };
  levelEnd.somethingFullAfter = MissionFullAfterTheRound();
  levelEnd.ad = bonusAd;
  levelEnd.tryShowInterstitial = interstitial;
  round.makeHud = [levelEnd, extraCardsAd](RadevoGameScreen& s) -> std::shared_ptr<IRoundHudView> {
    auto hud = RoundHud::Create(s, GameHudFactory::Shared());
    if (hud && hud->manager()) hud->manager()->SetExtraCardsAd(extraCardsAd);
    if (hud && hud->dialogs()) {
      // The next-level offer counts the levels completed before this round: a won round is
      // already in the profile's count when its dialog asks.
      LevelEndServices services = levelEnd;
      services.completedLevels = [count = levelEnd.completedLevels, screen = Platform::SceneObject::HandleOf(&s)]() -> int32_t {
        const int32_t completed = count ? count() : 0;
        const RadevoGameScreen* round = screen.get();
        const GameSessionModel* session = round ? round->gameSessionModel().get() : nullptr;
        return session && session->IsVictory() && session->GameType != GameType::PvP ? completed - 1 : completed;
      };
      hud->dialogs()->SetServices(std::move(services));
    }
    return hud;
  };
  // The round's tutorial: tips over the HUD, taught by what the player has not learned yet.
  round.makeLearning = [cohorts, progress, data,
                        ledger = round.end.accountantManager](RadevoGameScreen& s) -> std::shared_ptr<IRoundLearning> {
    RoundLearningWiring w;
    w.rules = progress ? progress->learningRules() : nullptr;
    for (const auto& f : Corvanta::Core::ResourceManagement::BaseResourceManager::factories())
      if (auto tips = std::dynamic_pointer_cast<TutorialFactory>(f)) {
        w.tips = tips;
        break;
      }
    w.cohort = cohorts;
    w.send = [](const Corvanta::Analytics::HACustomEvent& e) {
      if (auto* analytics = AppManager::analyticsManager.get()) analytics->Send(e);
    };
    w.currentGladeId = [data]() -> int32_t {
      DataManager* d = data.get();
      return d && d->Profile() ? d->Profile()->CurrentGladeId() : 1;
    };
    w.completedLevels = [data]() -> int32_t {
      DataManager* d = data.get();
      return d && d->Profile() ? d->Profile()->CompleteLevelsAmount() : 0;
    };
    if (ledger) {
      auto handle = Platform::SceneObject::HandleOf(ledger);
      w.pendingCoins = [handle]() -> int32_t {
        AccountantManager* l = handle.get();
        return l ? l->PendingCoins() : 0;
      };
    }
    if (auto* pick = FirstModule<input::PickController>()) w.touches = &pick->onTouchOrthographic;
    w.screenPointOf = [](Platform::Vector3 world) -> std::optional<Platform::Vector2> {
      const Platform::Camera* camera = AppManager::mainCamera ? AppManager::mainCamera.get() : Platform::Camera::main();
      if (!camera) return std::nullopt;
      const Platform::Vector3 p = camera->WorldToScreenPoint(world);
      return Platform::Vector2(p.x, p.y);
    };
    return MakeRoundLearning(s, w);
  };
  screen.SetRoundServices(std::move(round));
}

}  // namespace

std::shared_ptr<BackgroundFactory> GameBackgroundTemplates() {
  static const std::shared_ptr<BackgroundFactory> factory = [] {
    auto f = std::make_shared<BackgroundFactory>();
    BackgroundTemplates::AddTo(*f);
    return f;
  }();
  return factory;
}

void RegisterRoundScene(Platform::SceneManager& scenes, CohortSource cohorts) {
  if (!cohorts) cohorts = SummaryCohorts();
  GameHudFactory::RegisterTemplates();
  RoundDialogTemplates::Register();
  // One bonus placement for every round of the run, bound by the ads module; the win dialog offers
  // its ad only while it is available.
  auto bonusAd = std::make_shared<AdditionalRewardForAdMediator>();
  RegisterAdPlacement(bonusAd);
  // Likewise the cards for an ad beside the empty deck: its views of a play session count across
  // the run's rounds.
  auto extraCardsAd = std::make_shared<ExtraCardsForAdMediator>();
  RegisterAdPlacement(extraCardsAd);
  RadevoGameScreen::RegisterScene(
      scenes, [cohorts, bonusAd, extraCardsAd](RadevoGameScreen& screen) { Wire(screen, cohorts, bonusAd, extraCardsAd); });
  // The duel's screen is a round's screen with the same services, and the duel's own.
  RegisterDuelScene(scenes, [cohorts = std::move(cohorts), bonusAd, extraCardsAd](RadevoGameScreen& screen) {
    Wire(screen, cohorts, bonusAd, extraCardsAd);
  });
}

void FillGameStartServices(GameStartServices& s) {
  // The one holder of the current round record in this application: the starts set it, the round
  // screens read it.
  if (!s.sessions) s.sessions = std::make_shared<GameSessionStorage>();
  Fill(s.accountant);
  Fill(s.economicManager);
  Fill(s.betManager);
  Fill(s.boostersManager);
  Fill(s.coinPrices);
  if (!s.profile) {
    if (DataManager* data = FirstModule<DataManager>()) {
      auto handle = Platform::SceneObject::HandleOf(data);
      s.profile = [handle]() -> std::shared_ptr<UserProfileData> {
        DataManager* d = handle.get();
        return d ? d->Profile() : nullptr;
      };
    }
  }
  if (!s.actionManager) s.actionManager = AppManager::mainActionManager.get();
  // The play session counts the rounds started in it, and its number marks the first round.
  if (!s.addSessionLevel)
    s.addSessionLevel = [](const std::string& levelName) {
      const auto sessions = AppManager::GetInheritorsOf<Corvanta::Core::Sessions::SessionTracker>();
      if (!sessions.empty())
        if (auto* record = sessions.front()->session()) record->AddLevel(levelName);
    };
  if (!s.sessionIndex)
    s.sessionIndex = []() -> int64_t {
      const auto sessions = AppManager::GetInheritorsOf<Corvanta::Core::Sessions::SessionTracker>();
      return sessions.empty() ? 0 : sessions.front()->Index();
    };
  if (!s.sendAnalytics)
    s.sendAnalytics = [](const Corvanta::Analytics::HACustomEvent& e) {
      if (auto* analytics = AppManager::analyticsManager.get()) analytics->Send(e);
    };
  if (!s.canSwitchScene)
    s.canSwitchScene = [](const std::string& scene, std::string& error) {
      if (!AppManager::ScreenManager.get()) {
        error = "no screen module";
        return false;
      }
      if (!Platform::Engine::Current().Scenes().IsRegistered(scene)) {
        error = "the scene " + scene + " is not registered";
        return false;
      }
      return true;
    };
  if (!s.switchScene)
    s.switchScene = [](const std::string& scene, std::string& error) {
      ScreenManager* screens = AppManager::ScreenManager.get();
      if (!screens) {
        error = "no screen module";
        return false;
      }
      screens->SwitchActiveScene(scene, false, Platform::LoadSceneMode::Additive, ScreenManager::SceneCoverType::TUTOR);
      return true;
    };
}

void ReleaseGameStartServices(GameStartServices& s) {
  if (s.actionManager && s.actionManager == AppManager::mainActionManager.get()) s.actionManager = nullptr;
  // The holder of the round record stays for the next session of this process, as the map's
  // return from a round reads it.
}

}  // namespace Tillbrook::Game
