#include "app/OfferWallWiring.h"

#include <memory>

#include "ads/AdsManager.h"
#include "ads/OfferWallManager.h"
#include "app/AdsWiring.h"
#include "app/AppContext.h"
#include "app/AppManager.h"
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
#include "ui/components/Badges.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/ScreenManager.h"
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
  std::vector<RewardData> GetRewards() override { return {RewardData{RewardTypes::coins, coins_, {}}}; }

 protected:
  void HandleReward(const RewardData& reward, const IRewardDropContainer* container, const std::string& source) override {
    if (reward.RewardType != RewardTypes::coins) return BaseRewardManager::HandleReward(reward, container, source);
    OfferWallManager* m = module_.get();
    if (!m || !m->ClaimReward()) return;
    if (container) ShowFlyingCoins(reward.Count, source, container->CoinsRewardPosition(), nullptr);
  }
  void OnApplyRewardsComplete(const std::vector<RewardData>&, const IRewardDropContainer*) override {}

 private:
  Platform::Handle<OfferWallManager> module_;
  int32_t coins_;
};

// The market's tile reads the module through this.
class MarketOfferWall final : public IMarketOfferWall {
 public:
  explicit MarketOfferWall(Platform::Handle<OfferWallManager> module) : module_(module) {}
  bool CanBeShownInMarket() const override {
    const OfferWallManager* m = module_.get();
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
  Platform::Event<bool>& ConnectionStatusChanged() override {
    OfferWallManager* m = module_.get();
    return m ? m->ConnectionStatusChangeEvent : none_;
  }

 private:
  Platform::Handle<OfferWallManager> module_;
  Platform::Event<bool> none_;
};

struct Held {
  std::unique_ptr<Platform::OfferWall::LocalOfferWall> service;
  std::shared_ptr<IBaseDialogMediator> dialog;
  std::shared_ptr<PurchaseDialogMediator> noConnection;
  std::shared_ptr<MetaGameEventBadgeFactory> badges;
};
Held& H() {
  static Held h;
  return h;
}

}  // namespace

OfferWallManager* AddOfferWallModule(const AppContext& c, RM::BaseResourceManager* resources, ScreenManager* screens,
                                     std::function<void(const Corvanta::Analytics::HACustomEvent&)> send) {
  RM::RegisterConfigClass<OfferWallConfig>();
  H().service = std::make_unique<Platform::OfferWall::LocalOfferWall>();
  H().badges = std::make_shared<MetaGameEventBadgeFactory>();
  H().badges->Register(OfferWallManager::kBadgeTemplateName,
                       [](Platform::SceneObject* parent) { return OfferWallBadge::Build(parent); });
  GUILevelMapHUD::DeclareBadgeSlot<OfferWallBadgeContainer>(OfferWallBadgeContainer::kSlotName);
  auto* module = c.root->AddComponent<OfferWallManager>();
  std::vector<Corvanta::Core::Structure::IAppModule*> deps;
  for (Corvanta::Core::Structure::IAppModule* m :
       std::initializer_list<Corvanta::Core::Structure::IAppModule*>{c.game, c.data, c.ledger, c.market, c.analytics})
    if (m) deps.push_back(m);
  module->SetDependencies(std::move(deps));
  auto handle = Platform::SceneObject::HandleOf(module);
  OfferWallManager::Services s;
  s.service = H().service.get();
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
    return std::pair<std::string, std::string>(a.campaign, a.mediaSource);
  };
  // The service's ids and token are the deployment's, never the content's (nor the log's).
  s.appId = Corvanta::Core::Build::ReadDeploymentSetting("offerWallAppId", "TILLBROOK_OFFERWALL_APP_ID");
  s.securityToken = Corvanta::Core::Build::ReadDeploymentSetting("offerWallSecurityToken", "TILLBROOK_OFFERWALL_TOKEN");
  s.grantCoins = [ledger = Platform::SceneObject::HandleOf(c.ledger)](int32_t coins, const std::string& source) {
    AccountantManager* l = ledger.get();
    if (!l || !l->profile()) return false;
    l->ChangeAmountCoins(coins, source, true);
    return true;
  };
  s.showReward = [handle](int32_t coins, std::function<void()> closed) {
    ActionManager* queue = AppManager::mainActionManager.get();
    if (!queue) {
      if (closed) closed();
      return;
    }
    auto granter = std::make_shared<OfferWallRewardManager>(RewardServices::Default(), handle, coins);
    auto mediator = std::make_shared<ChestRewardDialogMediator>(
        granter, std::string(ChestRewardDialog::kClassName), std::string(OfferWallManager::kRewardSource), kChestType, false,
        Corvanta::Core::Utils::CStringUtils::Localize("standard_text_congratulations"),
        Corvanta::Core::Utils::CStringUtils::Localize("standard_text_your_gift"));
    H().dialog = mediator;
    ShowDialogAnimation::Data dialog;
    dialog.mediator = mediator;
    dialog.onDisappearCallback = std::move(closed);
    dialog.debugFrom = "OfferWallManager";
    queue->AddAction(std::make_shared<FXAction>(dialog, FXAction::SHOW_DIALOG, Priority::MAJOR));
  };
  s.send = std::move(send);
  s.nowMs = [] { return TimeManager::Now(); };
  s.showNoConnection = [] {
    H().noConnection = std::make_shared<PurchaseDialogMediator>(PurchaseDialog::kConnectionTemplate);
    H().noConnection->ShowDialog();
  };
  module->Configure(std::move(s));
  MarketServices::offerWall = [wall = std::make_shared<MarketOfferWall>(handle)]() -> std::shared_ptr<IMarketOfferWall> {
    return wall;
  };
  if (screens)
    screens->OnScreenChanged.Add([handle, screens = Platform::SceneObject::HandleOf(screens)] {
      OfferWallManager* m = handle.get();
      ScreenManager* sc = screens.get();
      if (!m || !sc || !sc->ActiveScene() || *sc->ActiveScene() != RadevoLevelMapScreen::kSceneName) return;
      // The badge first: the map entry may introduce it.
      auto* map = dynamic_cast<RadevoLevelMapScreen*>(sc->ActiveScreen());
      RadevoLevelMapHUD* hud = map ? map->hud() : nullptr;
      auto* slot = GUILevelMapHUD::BadgeSlot<OfferWallBadgeContainer>(hud, OfferWallBadgeContainer::kSlotName);
      if (slot) slot->Init(AppManager::timeManager.get(), H().badges.get(), m);
      m->OnEnterLevelMap();
    });
  return module;
}

void UnwireOfferWall() {
  H() = Held{};
  MarketServices::offerWall = nullptr;
}

Platform::OfferWall::LocalOfferWall* CurrentOfferWallService() { return H().service.get(); }

}  // namespace Tillbrook::Game
