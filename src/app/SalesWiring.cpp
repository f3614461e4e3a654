#include "app/SalesWiring.h"

#include <map>
#include <memory>
#include <vector>

#include "app/AppContext.h"
#include "app/AppManager.h"
#include "app/CascadeOfferWiring.h"
#include "app/MarketWiring.h"
#include "app/OutsideServicesWiring.h"
#include "core/Constants.h"
#include "core/TimeManager.h"
#include "data/DataItem.h"
#include "data/UserProfileData.h"
#include "economy/market/MarketServices.h"
#include "economy/prices/CoinPricesRewardsManager.h"
#include "economy/purchases/MarketManager.h"
#include "economy/rewards/SimpleRewardManager.h"
#include "economy/sales/BigSale.h"
#include "economy/sales/MarketGift.h"
#include "economy/sales/SaleManagers.h"
#include "economy/sales/views/BigSaleViews.h"
#include "economy/sales/views/MarketGiftViews.h"
#include "economy/sales/views/OfferPresenters.h"
#include "economy/sales/views/SaleViews.h"
#include "economy/sales/views/TournamentOfferViews.h"
#include "game/boosters/BetManager.h"
#include "game/table/GameSessionModel.h"
#include "liveops/EventTypeNames.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/kits/tournaments/TournamentEvent.h"
#include "liveops/kits/tournaments/TournamentViewConfig.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/progress/RadevoConvertManager.h"
#include "platform/ui/RectTransform.h"
#include "resources/DataManager.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"
#include "round/start/GameStarter.h"
#include "services/RemoteConfig.h"
#include "ui/framework/DialogFactory.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/IStartViewPresenter.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/StartViewManager.h"
#include "ui/localization/LocSync.h"
#include "ui/views/FXAnimationCreators.h"

namespace Tillbrook::Game {

namespace {
// The kinds whose offer dialog this build has.
const std::vector<std::string> kOfferKinds = {"DiscountEvent",
                                              "FirstTimeOffer2Price",
                                              "BasedOnFirstTimeOffer",
                                              "FarmersPack",
                                              "BasedOnFarmersPack",
                                              "MiniOffer",
                                              "SlotsOffer",
                                              "DiceOffer",
                                              "DynamicOffer"};

// The badge slots of the map's HUD, one per category with a badge; the offers' own order decides
// which presenter shows first.
struct MapSale {
  SaleCategories category;
  const char* slot;
};
const MapSale kBadgeSlots[] = {{SaleCategories::PersonalOffer, "personalOfferBadgeContainer"},
                               {SaleCategories::PersonalPackOffer, "packOfferBadgeContainer"},
                               {SaleCategories::MainSale, "saleBadgeContainer"},
                               {SaleCategories::MiniOffer, "miniOfferBadgeContainer"},
                               {SaleCategories::DynamicOffer, "dynamicOfferBadgeContainer"}};
// The presenters of one visit of the map, and what makes them.
struct Visit {
  Platform::Handle<CommonSaleManager> module;
  std::shared_ptr<MetaGameEventBadgeFactory> badges;
  std::function<std::shared_ptr<UserProfileData>()> profile;
  Platform::Handle<CoinPricesRewardsManager> prices;
  std::unique_ptr<OffersOrderManager> offers;
  std::vector<std::shared_ptr<IStartViewPresenter>> presenters;
  std::string lastScene;
  // The map's set-up made this visit's offers; the screen change that follows keeps them.
  bool offersMadeForMap = false;

  void Drop() {
    StartViewManager* queue = AppManager::mainStartViewManager.get();
    for (auto& p : presenters) {
      p->Destroy();
      if (queue) queue->RemoveViewPresenter(p.get());
    }
    presenters.clear();
    offers.reset();
  }
};

// The screen hook keeps the visit; it goes when the hooks are cleared with the game.
std::weak_ptr<Visit>& CurrentVisit() {
  static std::weak_ptr<Visit> visit;
  return visit;
}

// The big sale on the map: its HUD slot bound to the module, and its presenter in its place among
// the map's popups (it never shows by itself; its badge's tap shows the dialog).
class BigSaleMapFeature : public MapScreenFeature {
 public:
  explicit BigSaleMapFeature(RadevoLevelMapScreen& map) {
    const auto modules = AppManager::GetInheritorsOf<BigSaleManager>();
    BigSaleManager* sale = modules.empty() ? nullptr : modules.front();
    auto* slot = GUILevelMapHUD::BadgeSlot<BigSaleBadgeContainer>(map.hud(), BigSaleBadgeContainer::kSlotName);
    // The sales' badge factory, kept with the sales' visit of the map.
    const std::shared_ptr<Visit> visit = CurrentVisit().lock();
    if (slot && sale) slot->Bind(sale, visit ? visit->badges.get() : nullptr, AppManager::timeManager.get());
    slot_ = Platform::SceneObject::HandleOf(slot);
    presenter_ = std::make_shared<BigSalePresenter>(Platform::SceneObject::HandleOf(sale), slot);
  }
  std::vector<std::shared_ptr<IStartViewPresenter>> PlacedPresenters() override { return {presenter_}; }
  void Destroy() override {
    if (presenter_) presenter_->Destroy();
    if (BigSaleBadgeContainer* slot = slot_.get()) slot->Destroy();
  }

 private:
  Platform::Handle<BigSaleBadgeContainer> slot_;
  std::shared_ptr<BigSalePresenter> presenter_;
};
}  // namespace

RadevoLevelMapScreen::Services::Offers MakeMapOffers(RadevoLevelMapScreen& map) {
  RadevoLevelMapScreen::Services::Offers out;
  const std::shared_ptr<Visit> visit = CurrentVisit().lock();
  if (!visit) return out;
  visit->Drop();
  CommonSaleManager* m = visit->module.get();
  if (!m || !m->IsInitialized()) return out;
  visit->offersMadeForMap = true;
  m->Refresh();
  // A gift revealed and not collected before the game closed is offered again first.
  auto pending = std::make_shared<MarketGiftPendingRewardPresenter>(visit->module);
  visit->presenters.push_back(pending);
  out.queued.push_back(pending);
  // The map reports its situations in one report, so the offers made for this visit see them all:
  // a round just played that left too few coins for the next level, and the map opening.
  std::vector<EntryPoints> situations;
  const auto p = visit->profile ? visit->profile() : nullptr;
  CoinPricesRewardsManager* levelPrices = visit->prices.get();
  if (Constants::Scenes::IsGameScene(visit->lastScene) && p && levelPrices &&
      BetManager::CannotPayNextLevel(*p, levelPrices->GetLevelPrice()))
    situations.push_back(EntryPoints::StartGameDialogWasClosedAndNotEnoughMoney);
  situations.push_back(EntryPoints::OpenLevelMap);
  m->Trigger(situations);
  RadevoLevelMapHUD* hud = map.hud();
  std::map<SaleCategories, SaleBadgeContainer*> slots;
  for (const MapSale& sale : kBadgeSlots) {
    auto* slot = GUILevelMapHUD::BadgeSlot<SaleBadgeContainer>(hud, sale.slot);
    if (slot) slot->Bind(SaleAccess{visit->module, sale.category}, visit->badges.get(), AppManager::timeManager.get());
    slots[sale.category] = slot;
  }
  // The chain's presenter that shows it by itself is the cascade offer among the offers; its
  // badge's tap goes in the queue as it comes.
  std::vector<std::shared_ptr<IStartViewPresenter>> cascade;
  const auto makeCascadeOffer = [&cascade, &map]() -> std::shared_ptr<IStartViewPresenter> {
    cascade = MakeMapCascadeOfferPresenters(map);
    return cascade.empty() ? nullptr : cascade.front();
  };
  visit->offers = std::make_unique<OffersOrderManager>(
      visit->module,
      [&slots](SaleCategories c) -> BaseBadgeContainer* {
        auto it = slots.find(c);
        return it == slots.end() ? nullptr : it->second;
      },
      makeCascadeOffer);
  for (const auto& presenter : visit->offers->GetPresentersInOrder()) {
    visit->presenters.push_back(presenter);
    out.offers.push_back(presenter);
  }
  for (size_t i = 1; i < cascade.size(); ++i) {
    visit->presenters.push_back(cascade[i]);
    out.queued.push_back(cascade[i]);
  }
  return out;
}

std::vector<std::shared_ptr<IStartViewPresenter>> MakeTournamentBoardOffers() {
  const std::shared_ptr<Visit> visit = CurrentVisit().lock();
  if (!visit) return {};
  // The map's screen is gone, but its offers wait in the queue (and follow the situations reported)
  // until the switch completes: the board's own take their place now.
  visit->Drop();
  CommonSaleManager* m = visit->module.get();
  if (!m || !m->IsInitialized()) return {};
  if (BaseSaleManager* tournament = m->Manager(SaleCategories::TournamentOffer)) tournament->RefreshSaleList();
  m->Refresh();
  auto offer =
      std::make_shared<TournamentPackOfferPresenter>(SaleAccess{visit->module, SaleCategories::TournamentOffer}, nullptr);
  auto lastChance =
      std::make_shared<TournamentPackOfferLastChancePresenter>(SaleAccess{visit->module, SaleCategories::TournamentOffer});
  offer->SetCanAutoshow(true);
  lastChance->SetCanAutoshow(true);
  return {offer, lastChance};
}

std::shared_ptr<MapScreenFeature> MakeBigSaleMapFeature(RadevoLevelMapScreen& map) {
  return std::make_shared<BigSaleMapFeature>(map);
}

void WireSalesUpdates(CommonSaleManager& sales, MarketManager* market) {
  auto* remote = CurrentOutsideServices().remoteConfig;
  sales.SetUpdateSources(remote ? &remote->OnUpdate : nullptr, market ? &market->OnUpdated : nullptr);
}

CommonSaleManager* WireSales(const AppContext& w) {
  if (!w.root) return nullptr;
  RegisterSaleTemplates(kOfferKinds);
  RegisterMarketGiftTemplates();
  auto badges = std::make_shared<MetaGameEventBadgeFactory>();
  std::vector<std::string> badgeKinds = kOfferKinds;
  badgeKinds.push_back(OfferKind::MarketGift);
  RegisterSaleBadges(badgeKinds, *badges, [](Platform::TextLabel& label, const std::string& key) { BindText(label, key); });
  for (const MapSale& sale : kBadgeSlots) GUILevelMapHUD::DeclareBadgeSlot<SaleBadgeContainer>(sale.slot);
  // The big sale: a module of its own with its record, configuration, dialog, badge and market source.
  Corvanta::Core::ResourceManagement::RegisterConfigClass<BigSaleConfig>();
  BigSaleTemplates::Register(badges.get());
  GUILevelMapHUD::DeclareBadgeSlot<BigSaleBadgeContainer>(BigSaleBadgeContainer::kSlotName);
  auto* sales = w.root->AddComponent<CommonSaleManager>();
  const auto data = Platform::SceneObject::HandleOf(w.data);
  const auto profile = [data]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = data.get();
    return d ? d->Profile() : nullptr;
  };
  SaleFacts facts;
  facts.nowMs = [] { return TimeManager::Now(); };
  facts.history = [profile] {
    auto p = profile();
    return p ? p->PaymentHistory : nullptr;
  };
  facts.completedLevels = [profile] {
    auto p = profile();
    return p ? p->CompleteLevelsAmount() : 0;
  };
  facts.coins = [profile] {
    auto p = profile();
    return p ? p->coins : 0;
  };
  facts.installTimeMs = [profile]() -> int64_t {
    auto p = profile();
    return p ? p->InstallTime() : 0;
  };
  // A kind is offered only while its dialog's bundle is loaded.
  facts.dialogAvailable = [](const std::string& name) {
    DialogsManager* dialogs = AppManager::dialogsManager.get();
    return dialogs && dialogs->factory && dialogs->factory->IsAvailableDialog(name);
  };
  // A market-gift sale runs while the player's live-ops calendar has a market-gift run now.
  facts.marketGiftEventRuns = [] {
    const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
    std::string run;
    return !modules.empty() && modules.front()->IsInitialized() &&
           modules.front()->Calendar().CheckSuitableEvent(LiveOpsEventType::MarketGift, run);
  };
  facts.saleList = [game = Platform::SceneObject::HandleOf(w.game)]() -> std::shared_ptr<SaleList> {
    GameResourceManager* g = game.get();
    auto* factory = g ? g->gameConfigsFactory.get() : nullptr;
    return factory ? factory->GetConfig<SaleList>() : nullptr;
  };
  // A product as the offers price it. The catalogue's authored prices are in US dollars: they stand
  // as the default prices the dynamic offers are chosen by.
  facts.product = [](const std::string& id) -> std::optional<SaleProductFacts> {
    MarketManager* market = MarketServices::Market();
    auto product = market ? market->GetProduct(id) : nullptr;
    if (!product) return std::nullopt;
    SaleProductFacts out;
    out.storeId = product->store_id();
    out.price = static_cast<float>(product->price.value());
    if (product->price.currencyString == "USD") out.defaultUsdPrice = out.price;
    return out;
  };
  facts.levelPrice = [profile] {
    auto p = profile();
    return p ? p->PriceOfLastOpenedLevel() : 0;
  };
  facts.activeScene = [] { return MarketServices::activeScene ? MarketServices::activeScene() : std::string(); };
  // The tournaments as the tournament offers see them: a new tournament offer is picked only on its
  // tournament's own screen (the scene its view configuration names).
  const auto runOf = [](const LiveopsEventManager& m) {
    TournamentRunFacts run;
    run.eventType = LiveOpsEventTypeName(m.EventType());
    run.active = m.IsCurrentMetaGameEventActive() && m.Model().isActive;
    run.secondsLeft = m.GetCurrentMetaGameEventTimer();
    if (const auto* tournament = dynamic_cast<const TournamentEventManager*>(&m))
      if (const auto view = tournament->ViewConfig()) run.targetScene = view->TARGET_TOURNAMENT_SCENE;
    const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
    run.endMs = modules.empty() ? 0 : modules.front()->Calendar().GetEventEndTimestamp(m.Model().currentEventId);
    return run;
  };
  facts.runningTournaments = [runOf] {
    std::vector<TournamentRunFacts> out;
    const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
    if (modules.empty()) return out;
    for (const auto& m : modules.front()->GetActiveManagers())
      if (std::dynamic_pointer_cast<TournamentEventManager>(m)) out.push_back(runOf(*m));
    return out;
  };
  facts.tournament = [runOf](const std::string& name) -> std::optional<TournamentRunFacts> {
    const auto type = LiveOpsEventTypeFromName(name);
    const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
    if (!type || modules.empty()) return std::nullopt;
    const auto m = modules.front()->GetManagerByType(*type);
    if (!m) return std::nullopt;
    return runOf(*m);
  };
  facts.roundActive = [] { return GameStarter::Sessions().GetActiveGameSessionModel() != nullptr; };
  facts.tournamentRecord = [profile]() -> std::shared_ptr<UserTournamentData> {
    auto p = profile();
    return p ? p->Tournament : nullptr;
  };
  sales->SetFacts(std::move(facts));
  sales->SetConversionDue([] {
    const auto converts = AppManager::GetInheritorsOf<RadevoConvertManager>();
    return !converts.empty() && converts.front()->NeedExchange();
  });
  std::vector<Corvanta::Core::Structure::IAppModule*> deps;
  for (Corvanta::Core::Structure::IAppModule* m : std::initializer_list<Corvanta::Core::Structure::IAppModule*>{w.data, w.game})
    if (m) deps.push_back(m);
  sales->SetDependencies(std::move(deps));

  auto* bigSale = w.root->AddComponent<BigSaleManager>();
  std::vector<Corvanta::Core::Structure::IAppModule*> bigSaleDeps;
  for (Corvanta::Core::Structure::IAppModule* m : std::initializer_list<Corvanta::Core::Structure::IAppModule*>{w.game, w.data})
    if (m) bigSaleDeps.push_back(m);
  bigSale->SetDependencies(std::move(bigSaleDeps));
  BigSaleManager::Services bigSaleServices;
  bigSaleServices.record = [profile]() -> std::shared_ptr<BigSaleData> {
    auto p = profile();
    return p ? p->BigSaleData : nullptr;
  };
  bigSaleServices.nowMs = [] { return TimeManager::Now(); };
  bigSaleServices.showDialog = [handle = Platform::SceneObject::HandleOf(bigSale)](std::function<void()> onComplete,
                                                                                   std::function<void()> disappeared) {
    ActionManager* queue = AppManager::mainActionManager.get();
    BigSaleManager* sale = handle.get();
    if (!queue || !sale) {
      if (onComplete) onComplete();
      return;
    }
    QueueBigSaleDialog(*queue, *sale, std::move(onComplete), std::move(disappeared));
  };
  bigSale->Configure(std::move(bigSaleServices));

  const auto module = Platform::SceneObject::HandleOf(sales);
  // A drawn gift shows in its box dialog; collecting it books the gift and its record in one write.
  sales->SetMarketGiftDialog(
      [module, profile](const BaseSale& sale, const RewardData& gift, bool pending, std::function<void()> closed) {
        CommonSaleManager* m = module.get();
        if (!m) {
          if (closed) closed();
          return;
        }
        const auto grant = [](const std::vector<RewardData>& rewards) {
          SimpleRewardManager granter(RewardServices::Default(), rewards, "MarketGiftReward");
          granter.ApplyRewards(nullptr, std::string("MarketGiftReward"));
        };
        const auto inOneWrite = [profile](const std::function<void()>& body) {
          const auto p = profile();
          if (!p) {
            body();
            return;
          }
          DataItem::NotifyHold hold(*p);
          body();
        };
        ShowMarketGiftRewardDialog(m->marketGift(), sale, gift, pending, std::move(closed), grant, inOneWrite);
      });
  // Purchases of sale products are recorded by their categories.
  if (w.market)
    w.market->OnPaymentSuccessCallback.Add([module](const Corvanta::Core::Payments::Transaction& t) {
      if (CommonSaleManager* m = module.get(); m && m->IsInitialized()) m->OnPaymentSuccess(t);
    });
  // The categories are offer cards of the market, after its own sources.
  std::vector<std::shared_ptr<IOfferableProductSource>> sources;
  for (SaleCategories c :
       {SaleCategories::MainSale, SaleCategories::PersonalOffer, SaleCategories::TournamentOffer, SaleCategories::FlashOffer,
        SaleCategories::DynamicOffer, SaleCategories::PersonalPackOffer, SaleCategories::MiniOffer})
    sources.push_back(std::make_shared<SaleOfferSource>(SaleAccess{module, c}));
  // The big sale last.
  sources.push_back(std::make_shared<BigSaleOfferSource>(Platform::SceneObject::HandleOf(bigSale)));
  MarketServices::offerSources = [before = MarketServices::offerSources, sources] {
    auto all = before ? before() : std::vector<std::shared_ptr<IOfferableProductSource>>{};
    all.insert(all.end(), sources.begin(), sources.end());
    return all;
  };
  // The market opened from a screen offers the most fitting sale first.
  FXAnimationCreators::Override(ShowMarket::SHOW_MARKET, [module](const BaseAction::ActionPtr& action) {
    const auto* d = action ? action->DataAs<ShowMarket::Data>() : nullptr;
    return std::make_shared<ShowOfferAndMarket>(d ? *d : ShowMarket::Data{}, module);
  });
  // The duel screen's market starts no flash offer.
  FXAnimationCreators::Override(ShowMarket::PVP_SHOW_MARKET_CREATOR, [module](const BaseAction::ActionPtr& action) {
    const auto* d = action ? action->DataAs<ShowMarket::Data>() : nullptr;
    return std::make_shared<ShowPvpOfferAndMarket>(d ? *d : ShowMarket::Data{}, module);
  });
  // The market's line on the main sale's gifts, while a purchase can still open one.
  MarketServices::marketGift = [module]() -> std::optional<MarketGiftShown> {
    CommonSaleManager* m = module.get();
    if (!m || !m->IsInitialized()) return std::nullopt;
    BaseSaleManager& main = m->mainSaleManager();
    const BaseSale& sale = main.CurrentSale();
    if (!sale.marketGiftData || sale.marketGiftData->rewards.empty()) return std::nullopt;
    MarketGiftShown shown;
    shown.data = *sale.marketGiftData;
    shown.showGift = main.IsAllowed() && shown.data.GiftsLeft() > 0;
    shown.secondsLeft = [module]() -> int64_t {
      CommonSaleManager* m = module.get();
      return m && m->IsInitialized() ? m->mainSaleManager().GetCurrentMetaGameEventTimer() : 0;
    };
    return shown;
  };
  MarketServices::onClosedWithoutPurchase = [module] {
    if (CommonSaleManager* m = module.get(); m && m->IsInitialized())
      m->Trigger({EntryPoints::MarketWasClosedAndWithoutPurchase});
  };

  auto visit = std::make_shared<Visit>();
  visit->module = module;
  visit->badges = badges;
  visit->profile = profile;
  visit->prices = Platform::SceneObject::HandleOf(w.prices);
  CurrentVisit() = visit;
  AddScreenHook([visit](const std::string& scene) {
    const bool offersMade = visit->offersMadeForMap;
    visit->offersMadeForMap = false;
    visit->lastScene = scene;
    // The map made its visit's offers while it set itself up (MakeMapOffers): they stay.
    if (scene == RadevoLevelMapScreen::kSceneName && offersMade) return;
    visit->Drop();
    // Every other screen that offers sales refreshes the categories as it starts.
    if (CommonSaleManager* m = visit->module.get(); m && m->IsInitialized()) m->Refresh();
  });
  return sales;
}

std::function<void(CoinsManager&)> RoundPriceDiscounts() {
  return [](CoinsManager& coins) {
    const auto modules = AppManager::GetInheritorsOf<CommonSaleManager>();
    if (modules.empty() || !modules.front()->IsInitialized()) return;
    // The round's screen is set up before the screen change refreshes the categories: a round the
    // game goes on with at its start would find no main sale picked yet.
    modules.front()->Refresh();
    modules.front()->ApplyDiscounts(&coins);
  };
}

}  // namespace Tillbrook::Game
