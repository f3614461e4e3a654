/*
 * Builds the offer-wall module and joins it to the game through closures that look up the profile,
 * config, ledger and queue when they are called. AddOfferWallModule makes the service, fills the
 * module's Services, then hooks two screen events: one makes a reward presenter and a badge-hint
 * presenter for each map visit, the other fills the map's badge slot and tells the module that the
 * map was entered. The market and the presenters reach the module through a handle, so they still
 * answer when it is gone. Objects that must outlast a call sit in one static Held, which
 * UnwireOfferWall empties.
 */
#include "app/OfferWallWiring.h"

#include <memory>

#include "ads/AdsManager.h"
#include "ads/OfferWallManager.h"
#include "app/AdsWiring.h"
#include "app/AppContext.h"
#include "app/AppManager.h"
#include "app/MarketWiring.h"
#include "core/ActionManager.h"
#include "core/Constants.h"
#include "core/GameConfig.h"
#include "core/StringUtils.h"
#include "core/TimeManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/market/MarketAdCard.h"
#include "economy/market/MarketServices.h"
#include "economy/market/PurchaseDialogs.h"
#include "economy/purchases/MarketManager.h"
#include "economy/rewards/BaseRewardManager.h"
#include "economy/rewards/views/ChestRewardDialog.h"
#include "map/MapHUD.h"
#include "map/OfferWallBadge.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/services/OfferWall.h"
#include "resources/BaseResourceManager.h"
#include "resources/DataManager.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"
#include "server/BackendServer.h"
#include "server/BackendServerStarter.h"
#include "services/BaseAnalyticsManager.h"
#include "tutorial/LearningActions.h"
#include "tutorial/Tips.h"
#include "ui/components/Badges.h"
#include "ui/framework/BasePresenterWithAutoshow.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/StartViewManager.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {
namespace RM = Corvanta::Core::ResourceManagement;

// The chest the offer wall's coins come in.
constexpr int32_t kChestType = 9;

// The offer wall's coins, booked exactly as the service paid them (not scaled to the price level)
// by the module's claim, which marks the transaction in the same write.
class OfferWallRewardManager final : public BaseRewardManager {
 public:
  OfferWallRewardManager(RewardServices services, Platform::Handle<OfferWallManager> module, int32_t coins)
      : BaseRewardManager(std::move(services)), module_(module), coins_(coins) {}
  std::string RewardDialogName() const override { return "RewardDialog"; }
  std::string AnalyticsRewardFrom() const override { return OfferWallManager::kRewardSource; }
  // A payment of 50 becomes one coins entry with Count 50. HandleReward uses that count only for
  // the animation, since ClaimReward takes no amount and books what the module itself has pending.
  std::vector<RewardData> GetRewards() override { return {RewardData{RewardTypes::coins, coins_, {}}}; }

 protected:
  // Coins must not reach the base class, which is left to handle the other reward types; they go
  // through the module's claim instead.
  void HandleReward(const RewardData& reward, const IRewardDropContainer* container, const std::string& source) override {
    if (reward.RewardType != RewardTypes::coins) return BaseRewardManager::HandleReward(reward, container, source);
    OfferWallManager* m = module_.get();
    // The claim comes before the animation. If the module is gone or the claim is refused, the
    // method ends here, so no coins fly that were not booked.
    if (!m || !m->ClaimReward()) return;
    // Without a container there is no place to fly to, but the claim above already stands; only
    // the animation is skipped.
    if (container) ShowFlyingCoins(reward.Count, source, container->CoinsRewardPosition(), nullptr);
  }
  void OnApplyRewardsComplete(const std::vector<RewardData>&, const IRewardDropContainer*) override {}

 private:
  Platform::Handle<OfferWallManager> module_;
  int32_t coins_;
};

// The map's start-of-screen presenter of the wall's coins: a reward that waits when the map comes up
// (paid while the player was away, or left unclaimed in an earlier run) is shown in its chest in
// the queue's turn; the presenter completes when the chest has gone.
class OfferWallRewardPresenter final : public BasePresenterWithAutoshow {
 public:
  explicit OfferWallRewardPresenter(Platform::Handle<OfferWallManager> module) : module_(module) { SetCanAutoshow(true); }
  // The callback given to ShowRewardDialog can run after the screen hook has dropped this
  // presenter. It holds its own share of the flag, so it can read false there and leave the dead
  // presenter untouched.
  ~OfferWallRewardPresenter() override { *alive_ = false; }
  // Asked again for each map visit, so a reward claimed in the meantime no longer brings up the
  // chest.
  bool NeedToAutoshow() override {
    const OfferWallManager* m = module_.get();
    return m && m->IsRewardPending();
  }
  void RequestToShow(std::function<void()>) override {}
  void Show() override {
    OfferWallManager* m = module_.get();
    // With the module gone there is no dialog whose closing could complete this presenter, so it
    // completes itself at once.
    if (!m) return Complete();
    m->ShowRewardDialog([this, alive = alive_] {
      if (*alive) Complete();
    });
  }
  void Destroy() override {}
  std::string ClassName() const override { return kClassName; }
  static constexpr const char* kClassName = "OfferWallRewardPresenter";

 private:
  Platform::Handle<OfferWallManager> module_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The badge's introduction in the map's start-of-screen queue: in its turn the badge is on the
// map with nothing over it; the presenter completes when the hint is over.
class OfferWallBadgeHintPresenter final : public BasePresenterWithAutoshow {
 public:
  explicit OfferWallBadgeHintPresenter(Platform::Handle<OfferWallManager> module) : module_(module) { SetCanAutoshow(true); }
  ~OfferWallBadgeHintPresenter() override { *alive_ = false; }
  bool NeedToAutoshow() override {
    const OfferWallManager* m = module_.get();
    return m && m->NeedsBadgeIntroduction();
  }
  void RequestToShow(std::function<void()>) override {}
  void Show() override {
    OfferWallManager* m = module_.get();
    if (!m) return Complete();
    // The outcome of the hint does not matter here: the presenter completes whenever the module
    // reports the end, provided it still exists, which the shared flag tells as in the reward
    // presenter.
    m->ShowFtueBadge([this, alive = alive_] {
      if (*alive) Complete();
    });
  }
  void Destroy() override {}
  std::string ClassName() const override { return "OfferWallBadgeHintPresenter"; }

 private:
  Platform::Handle<OfferWallManager> module_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The market's tile reads the module through this.
class MarketOfferWall final : public IMarketOfferWall {
 public:
  explicit MarketOfferWall(Platform::Handle<OfferWallManager> module) : module_(module) {}
  bool CanBeShownInMarket() const override {
    const OfferWallManager* m = module_.get();
    // The tile needs both answers: the module must be active and must also allow the market.
    // Either one alone, or a module that is gone, keeps the tile out.
    return m && m->IsActive() && m->CanBeShownInMarket();
  }
  bool CanOpenNow() const override {
    const OfferWallManager* m = module_.get();
    return m && m->CanOpenNow();
  }
  void Open() override {
    if (OfferWallManager* m = module_.get()) m->ShowOfferWall(OfferWallSource::Shop);
  }
  void ShowNoConnection() override {
    if (OfferWallManager* m = module_.get()) m->ShowDialogNoConnection();
  }
  void OnListed() override {
    if (OfferWallManager* m = module_.get()) m->OnShownInMarket();
  }
  void IntroduceInMarket(Platform::Handle<Platform::SceneObject> anchor, bool isSmall) override {
    if (OfferWallManager* m = module_.get()) m->ShowFtueMarket(std::move(anchor), isSmall);
  }
  Platform::Event<bool>& ConnectionStatusChanged() override {
    OfferWallManager* m = module_.get();
    // The result is a reference, so it needs an object even without a module. The own event none_
    // stands in then; nothing in this class raises it.
    return m ? m->ConnectionStatusChangeEvent : none_;
  }

 private:
  Platform::Handle<OfferWallManager> module_;
  Platform::Event<bool> none_;
};

// The offer wall's badge on the map screen shown now, if it shows one.
OfferWallBadgeContainer* MapBadgeSlot(ScreenManager* screens) {
  // Each step can end in null: no screen manager, an active screen that is not the map, or a map
  // without its HUD. The null HUD is passed on to BadgeSlot, and callers test the slot they get.
  auto* map = screens ? dynamic_cast<RadevoLevelMapScreen*>(screens->ActiveScreen()) : nullptr;
  RadevoLevelMapHUD* hud = map ? map->hud() : nullptr;
  return GUILevelMapHUD::BadgeSlot<OfferWallBadgeContainer>(hud, OfferWallBadgeContainer::kSlotName);
}

// What must stay alive between calls. The module receives the service as a plain pointer, so this
// is its owner; the two presenters are kept so that the screen hook can later remove exactly the
// ones it added.
struct Held {
  std::unique_ptr<Platform::OfferWall::LocalOfferWall> service;
  std::shared_ptr<IBaseDialogMediator> dialog;
  std::shared_ptr<PurchaseDialogMediator> noConnection;
  std::shared_ptr<MetaGameEventBadgeFactory> badges;
  std::shared_ptr<OfferWallRewardPresenter> presenter;
  std::shared_ptr<OfferWallBadgeHintPresenter> badgeHint;
};
// The one instance is made on first use and lives until the program ends, so the closures can
// reach it without capturing anything.
Held& OfferWallHeld() {
  static Held h;
  return h;
}

}  // namespace

// Queues a first-time hint at `anchor` on the main queue; `done` runs once, with whether
// the player saw it.
// `anchor` is asked when the tip's turn comes (a badge is made after the map's entry asked for it);
// without one then, no tip shows.
void QueueHint(const char* type, Knowledge knowledge, const char* templateName, const char* text,
               std::function<Platform::Handle<Platform::SceneObject>()> anchor, std::function<void(bool)> done, bool atOnce) {
  ActionManager* queue = AppManager::mainActionManager.get();
  if (!queue) return done(false);
  // The callback is shared because both tip endings below need it, and the first one to fire must
  // disarm the other.
  auto once = std::make_shared<std::function<void(bool)>>(std::move(done));
  auto finish = [once](bool seen) {
    if (!*once) return;
    // The stored callback is taken out and cleared before it runs. If it leads back into finish,
    // the second call finds nothing and returns. A seen tip thus reports true once, and a later
    // EndedCallback with false is ignored.
    auto callback = std::move(*once);
    *once = nullptr;
    callback(seen);
  };
  ShowTipToTargetData tip;
  tip.tipByKnowledge = knowledge;
  // Only the pointers templateName and text are captured, not their characters, so callers must
  // pass strings that live until the tip's turn comes.
  tip.GetHintData = [anchor = std::move(anchor), templateName, text](const std::string&) {
    const Platform::Handle<Platform::SceneObject> at = anchor();
    return at.get() ? HintData{templateName, at, text} : HintData{};
  };
  tip.callback = [finish](Knowledge) { finish(true); };
  // Reached without a prior callback, for example when the tip ends unseen, this reports false, so
  // the caller still gets its answer.
  tip.EndedCallback = [finish] { finish(false); };
  queue->AddAction(std::make_shared<LearningActions>(std::move(tip), knowledge, type, Priority::MAJOR), atOnce);
}

// Call this once the members of the context exist, since the handles are taken from them here. The
// resources pointer is captured as it is and must outlive the module; UnwireOfferWall is the
// counterpart.
OfferWallManager* AddOfferWallModule(const AppContext& c, RM::BaseResourceManager* resources, ScreenManager* screens,
                                     std::function<void(const Corvanta::Analytics::HACustomEvent&)> send) {
  RM::RegisterConfigClass<OfferWallConfig>();
  // The service must exist before the Services below take its plain pointer. A second call would
  // replace it and destroy the one before.
  OfferWallHeld().service = std::make_unique<Platform::OfferWall::LocalOfferWall>();
  OfferWallHeld().badges = std::make_shared<MetaGameEventBadgeFactory>();
  OfferWallHeld().badges->Register(OfferWallManager::kBadgeTemplateName,
                                   [](Platform::SceneObject* parent) { return OfferWallBadge::Build(parent); });
  GUILevelMapHUD::DeclareBadgeSlot<OfferWallBadgeContainer>(OfferWallBadgeContainer::kSlotName);
  auto* module = c.root->AddComponent<OfferWallManager>();
  std::vector<Corvanta::Core::Structure::IAppModule*> deps;
  // Members the context leaves null are dropped, so the module depends only on what this game
  // really has.
  for (Corvanta::Core::Structure::IAppModule* m :
       std::initializer_list<Corvanta::Core::Structure::IAppModule*>{c.game, c.data, c.ledger, c.market, c.analytics})
    if (m) deps.push_back(m);
  module->SetDependencies(std::move(deps));
  auto handle = Platform::SceneObject::HandleOf(module);
  OfferWallManager::Services s;
  s.service = OfferWallHeld().service.get();
  // Like the closures after it, this asks its handle anew on each call, so the module sees the
  // current profile, or null once the data manager is gone.
  s.profile = [data = Platform::SceneObject::HandleOf(c.data)]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = data.get();
    return d ? d->Profile() : nullptr;
  };
  s.packAvailable = [resources] { return resources && resources->IsAvailableResourcePack(Constants::BundleIds::OfferWall); };
  s.online = [starter = Platform::SceneObject::HandleOf(c.starter)] {
    auto* st = starter.get();
    return st && st->backendServer() && st->backendServer()->IsOnline();
  };
  s.isMapScene = [screens = Platform::SceneObject::HandleOf(screens)] {
    ScreenManager* sc = screens.get();
    return sc && sc->ActiveScene() && *sc->ActiveScene() == RadevoLevelMapScreen::kSceneName;
  };
  s.config = [game = Platform::SceneObject::HandleOf(c.game)]() -> std::shared_ptr<const OfferWallConfig> {
    GameResourceManager* g = game.get();
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<OfferWallConfig>() : nullptr;
  };
  s.attribution = [] {
    const Corvanta::Ads::AdsAttribution a = AttributionOf();
    // The order matters because both halves are strings: campaign first, media source second.
    return std::pair<std::string, std::string>(a.campaign, a.mediaSource);
  };
  // The service's ids and token are the deployment's, never the content's (nor the log's).
  s.appId = Corvanta::Core::Build::ReadDeploymentSetting("offerWallAppId", "TILLBROOK_OFFERWALL_APP_ID");
  s.securityToken = Corvanta::Core::Build::ReadDeploymentSetting("offerWallSecurityToken", "TILLBROOK_OFFERWALL_TOKEN");
  s.grantCoins = [ledger = Platform::SceneObject::HandleOf(c.ledger)](int32_t coins, const std::string& source) {
    AccountantManager* l = ledger.get();
    // False tells the module that nothing was booked; the balance is not touched without both a
    // ledger and a loaded profile.
    if (!l || !l->profile()) return false;
    l->ChangeAmountCoins(coins, source, true);
    return true;
  };
  s.showReward = [handle](int32_t coins, std::function<void()> closed) {
    ActionManager* queue = AppManager::mainActionManager.get();
    // With no queue the dialog can never appear or disappear, so the closing is reported right
    // away and the caller is not left waiting.
    if (!queue) {
      if (closed) closed();
      return;
    }
    auto granter = std::make_shared<OfferWallRewardManager>(RewardServices::Default(), handle, coins);
    auto mediator = std::make_shared<ChestRewardDialogMediator>(
        granter, std::string(ChestRewardDialog::kClassName), std::string(OfferWallManager::kRewardSource), kChestType, false,
        Corvanta::Core::Utils::CStringUtils::Localize("standard_text_congratulations"),
        Corvanta::Core::Utils::CStringUtils::Localize("standard_text_your_gift"));
    OfferWallHeld().dialog = mediator;
    ShowDialogAnimation::Data dialog;
    dialog.mediator = mediator;
    // The caller hears of the closing from the queue's show action, once the dialog has
    // disappeared.
    dialog.onDisappearCallback = std::move(closed);
    dialog.debugFrom = "OfferWallManager";
    queue->AddAction(std::make_shared<FXAction>(dialog, FXAction::SHOW_DIALOG, Priority::MAJOR));
  };
  s.send = std::move(send);
  s.nowMs = [] { return TimeManager::Now(); };
  // The badge's introduction: a tip at the badge once the map's HUD is up, closed by a touch.
  s.introduceBadge = [screens = Platform::SceneObject::HandleOf(screens)](std::function<void(bool)> done) {
    ActionManager* queue = AppManager::mainActionManager.get();
    if (!queue) return done(false);
    // The order in the queue is the point: first the wait for the UI, then a pause of 0.2, then
    // the tip. QueueHint leaves atOnce false here, as playing the tip at once would skip both
    // waits.
    queue->AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
    queue->AddAction(std::make_shared<FXAction>(std::any(0.2f), FXAction::TIME_INTERVAL, Priority::MAJOR));
    QueueHint(
        LearningActionTypes::OFFERWALL_INTRODUCE_BADGE, Knowledge::OFFERWALL_INTRODUCED_BADGE, TipTemplates::kOfferWallBadgeHint,
        "offerwall_badge_hint",
        [screens]() -> Platform::Handle<Platform::SceneObject> {
          OfferWallBadgeContainer* slot = MapBadgeSlot(screens.get());
          OfferWallBadge* badge = slot ? slot->offerWallBadge() : nullptr;
          // A badge that exists but is hidden counts as none, so the hint never points at
          // something the player cannot see.
          return badge && badge->gameObject().activeInHierarchy() ? badge->gameObject().handle()
                                                                  : Platform::Handle<Platform::SceneObject>();
        },
        std::move(done));
  };
  // The market tile's introduction: a tip at the tile's button over the market, closed by a touch.
  s.introduceMarket = [](Platform::Handle<Platform::SceneObject> anchor, bool isSmall, std::function<void(bool)> done) {
    // The tile already exists when it asks, so the anchor is simply captured. The tile's size
    // picks the template, while the text stays the same.
    QueueHint(
        LearningActionTypes::OFFERWALL_INTRODUCE_MARKET, Knowledge::OFFERWALL_INTRODUCED_MARKET,
        isSmall ? TipTemplates::kOfferWallMarketSmallHint : TipTemplates::kOfferWallMarketHint, "offerwall_market_hint",
        [anchor] { return anchor; }, std::move(done));
  };
  s.showNoConnection = [] {
    OfferWallHeld().noConnection = std::make_shared<PurchaseDialogMediator>(PurchaseDialog::kConnectionTemplate);
    OfferWallHeld().noConnection->ShowDialog();
  };
  module->Configure(std::move(s));
  // One MarketOfferWall is made here and handed out on each request, so a reference to its
  // fallback event stays valid as long as this closure is set.
  MarketServices::offerWall = [wall = std::make_shared<MarketOfferWall>(handle)]() -> std::shared_ptr<IMarketOfferWall> {
    return wall;
  };
  // The waiting reward's presenter belongs to one visit of the map.
  AddScreenHook([handle](const std::string& scene) {
    StartViewManager* presenters = AppManager::mainStartViewManager.get();
    // Clean-up runs before the scene is looked at, so leaving the map drops the presenters as well
    // as entering it anew. Removal takes a plain pointer, hence it comes before the reset that
    // gives up this share.
    if (OfferWallHeld().presenter) {
      if (presenters) presenters->RemoveViewPresenter(OfferWallHeld().presenter.get());
      OfferWallHeld().presenter.reset();
    }
    if (OfferWallHeld().badgeHint) {
      if (presenters) presenters->RemoveViewPresenter(OfferWallHeld().badgeHint.get());
      OfferWallHeld().badgeHint.reset();
    }
    if (scene != RadevoLevelMapScreen::kSceneName || !presenters || !handle.get()) return;
    // The reward presenter is added before the badge hint, and Show runs only when both are in.
    OfferWallHeld().presenter = std::make_shared<OfferWallRewardPresenter>(handle);
    presenters->AddViewPresenter(OfferWallHeld().presenter);
    OfferWallHeld().badgeHint = std::make_shared<OfferWallBadgeHintPresenter>(handle);
    presenters->AddViewPresenter(OfferWallHeld().badgeHint);
    presenters->Show();
  });
  if (screens)
    screens->OnScreenChanged.Add([handle, screens = Platform::SceneObject::HandleOf(screens)] {
      OfferWallManager* m = handle.get();
      ScreenManager* sc = screens.get();
      // ActiveScene may be null, so it is tested before it is read. Screens other than the map
      // leave the badge and the module alone.
      if (!m || !sc || !sc->ActiveScene() || *sc->ActiveScene() != RadevoLevelMapScreen::kSceneName) return;
      // The badge first: the map entry may introduce it.
      if (OfferWallBadgeContainer* slot = MapBadgeSlot(sc))
        slot->Init(AppManager::timeManager.get(), OfferWallHeld().badges.get(), m);
      m->OnEnterLevelMap();
    });
  return module;
}

void UnwireOfferWall() {
  // Assigning a fresh Held destroys the service, so pointers from CurrentOfferWallService must not
  // be used after this.
  OfferWallHeld() = Held{};
  MarketServices::offerWall = nullptr;
}

Platform::OfferWall::LocalOfferWall* CurrentOfferWallService() { return OfferWallHeld().service.get(); }

}  // namespace Tillbrook::Game
