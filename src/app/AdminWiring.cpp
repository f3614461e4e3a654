/*
 * Hands the developer panel a set of closures that read and drive the running game.
 * WireDeveloperPanel fills one options object with the core services, layouts and autopilot
 * switches, lets WireDeveloperModules and then WireFeaturePages add their pages, and moves the
 * finished object into an AdminTools kept by a component on the application's root. The closures
 * run later, on a press or a redraw, so they look modules up at that moment or go through handles,
 * and mostly answer null, false or empty when something is absent. The autopilot is bound last,
 * because its input asks the panel whether touches are taken.
 */
#include "app/AdminWiring.h"

#ifdef TILLBROOK_DEV_TOOLS
#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "accounts/BackstageScreen.h"
#include "accounts/SyncUserProgressManager.h"
#include "admin/AdminTools.h"
#include "ads/ANRDetectorManager.h"
#include "ads/AdsManager.h"
#include "ads/InterstitialAdMediator.h"
#include "ads/OfferWallManager.h"
#include "app/AdminEventPages.h"
#include "app/AppContext.h"
#include "app/AppManager.h"
#include "app/DailyGiftWiring.h"
#include "app/TournamentWiring.h"
#include "core/ActionManager.h"
#include "core/BaseAppManager.h"
#include "core/Constants.h"
#include "core/GameConfig.h"
#include "core/SceneLockManager.h"
#include "core/TimeManager.h"
#include "core/TimeTools.h"
#include "data/GameResult.h"
#include "data/ProfileSubRecords.h"
#include "data/PvpCompetitionData.h"
#include "data/StoredJson.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/buffs/BuffsConfig.h"
#include "economy/buffs/BuffsManager.h"
#include "economy/prices/CoinPricesRewardsManager.h"
#include "economy/purchases/MarketManager.h"
#include "economy/sales/SaleList.h"
#include "economy/sales/SaleManagers.h"
#include "economy/sales/views/SaleViews.h"
#include "events/battlepass/AdventureBoxManager.h"
#include "events/cascade/CascadeOffer.h"
#include "events/endless/EndlessLevelsDialog.h"
#include "events/endless/EndlessLevelsManager.h"
#include "events/endless/EndlessLevelsMap.h"
#include "events/masterleague/MasterLeagueManager.h"
#include "events/missions/Missions.h"
#include "events/missions/MissionsConfig.h"
#include "events/missions/SimpleMissionManager.h"
#include "events/pvp/PvpCompetitionConfig.h"
#include "events/pvp/PvpCompetitionManager.h"
#include "events/pvp/PvpLeaderboard.h"
#include "events/racing/RacingManager.h"
#include "game/balance/GameBalancersName.h"
#include "game/balance/PredictedResultGameBalanceManager.h"
#include "game/balance/strategies/HardLevelsConfig.h"
#include "game/balance/strategies/RadevoEconomicManager.h"
#include "game/boosters/GameBoostersManager.h"
#include "game/boosters/GameBoostersUtils.h"
#include "game/progress/RadevoLevelProgressManager.h"
#include "game/table/LevelsFactory.h"
#include "liveops/AdminModuleLiveopsEvent.h"
#include "liveops/EventTypeNames.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/LiveopsEventManager.h"
#include "map/GladeViews.h"
#include "map/LevelStartManager.h"
#include "map/RadevoLevelMap.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/WheelDialogs.h"
#include "map/progress/RouletteManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Display.h"
#include "resources/DataManager.h"
#include "resources/GameResourceManager.h"
#include "round/autopilot/AutopilotSwitch.h"
#include "round/endround/CardCoinsManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/start/GameStarter.h"
#include "round/table/GameScreen.h"
#include "server/BackendConnection.h"
#include "server/BackendServer.h"
#include "services/NotificationManager.h"
#include "services/StatsRenderer.h"
#include "services/localization/LocalizationManager.h"
#include "tutorial/Narrative.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/ScreenManager.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

namespace {

// The autopilot's waits and passes are drawn from a sequence of their own, the same in every run.
constexpr uint32_t kAutopilotSeed = 20140;

// Keeps the panel for as long as the application object lives.
class DeveloperPanelHost : public Platform::Component {
 public:
  // Empty from the moment the component is added until the panel is constructed, and again after
  // OnDestroy, so readers test it before use.
  std::unique_ptr<AdminTools> tools;
  std::string ClassName() const override { return "DeveloperPanelHost"; }

 protected:
  // The panel goes when the component is destroyed, without waiting for the destructor of the
  // component itself.
  void OnDestroy() override { tools.reset(); }
};

// Null both without data and when the progress manager is of another kind; the cast passes a null
// pointer through. The pointer is borrowed, so callers ask again on each use instead of keeping
// it.
RadevoLevelProgressManager* ProgressOf(DataManager* data) {
  return data ? dynamic_cast<RadevoLevelProgressManager*>(data->LevelProgressManager().get()) : nullptr;
}

// Turns a level file's name into its layout. HasLevel is asked before LoadLevel, so an unknown
// name ends in null and never reaches the loader. An empty name counts as no level, which lets
// callers pass on a failed lookup as an empty string.
std::shared_ptr<LevelModel> LoadLayout(DataManager* data, const std::string& file) {
  RadevoLevelProgressManager* progress = ProgressOf(data);
  if (file.empty() || !progress || !progress->levelsFactory() || !progress->levelsFactory()->HasLevel(file)) return nullptr;
  return progress->levelsFactory()->LoadLevel(file).level;
}

// The missions event of the live-ops module (none while it has none).
SimpleMissionManager* Missions() {
  // The manager list is local and goes at return, so the raw pointer holds only while the live-ops
  // module itself keeps the manager. Callers use it at once and do not store it.
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  if (modules.empty()) return nullptr;
  const auto managers = modules.front()->GetManagersOfType<SimpleMissionManager>(true);
  return managers.empty() ? nullptr : managers.front().get();
}

// Finds an event manager by its type name and casts it to T. The name and T must belong together:
// a mismatch gives null, just as a missing event does. The shared pointer keeps the manager alive
// while the caller works with it.
template <class T>
std::shared_ptr<T> ContestOfType(const char* type) {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.empty() ? nullptr : std::dynamic_pointer_cast<T>(modules.front()->ManagerOfType(type));
}

// The star contests' dialog while it is the dialog on top.
EndlessLevelsDialog* OpenContestDialog() {
  // Null when there is no dialogs manager, no dialog, or a dialog of another class on top, so the
  // contest buttons built on this answer false in those cases.
  DialogsManager* dialogs = AppManager::dialogsManager.get();
  return dialogs ? dynamic_cast<EndlessLevelsDialog*>(dialogs->GetCurrentDialog()) : nullptr;
}

// Finishes the running league at a place: the run stopped as its calendar entry stops, and the
// player's stars set to those of the row at that place (the run's start stars when none holds it),
// so that the league's end shows that place.
bool FinishMasterLeagueAt(int32_t place, const std::shared_ptr<UserProfileData>& profile) {
  // Nothing is changed until the league, its record and the profile are all there and the event is
  // running; a second call after the stop is therefore refused as long as the event counts as
  // inactive.
  auto league = ContestOfType<MasterLeagueManager>("MasterLeague");
  MasterLeagueUserData* record = league ? league->Record() : nullptr;
  if (!record || !profile || !league->IsCurrentMetaGameEventActive()) return false;
  league->StopEvent();
  // The board is brought up to the player's present stars before it is read below, so the points
  // taken from its rows are current ones.
  if (TournamentLeaderboardManager* tick = league->TickManager()) tick->Refresh(league->CurrentStarsAmount(), false);
  const auto board = league->GetLeaderboardData();
  // Rivals without points are left out, and the player's row is added once from its own field
  // whatever its points, so the player's own place can be asked for too.
  std::vector<TournamentPlayerData> rows;
  for (const auto& row : board.players)
    if (row.points > 0 && !row.isUser) rows.push_back(row);
  rows.push_back(board.userPlayer);
  // Rows are ordered by place and then by name, which makes the choice repeatable: when two rows
  // share a place, the search below takes the one whose name sorts first.
  std::sort(rows.begin(), rows.end(), [](const TournamentPlayerData& a, const TournamentPlayerData& b) {
    return a.place != b.place ? a.place < b.place : a.name < b.name;
  });
  const auto at = std::find_if(rows.begin(), rows.end(), [place](const TournamentPlayerData& r) { return r.place == place; });
  // A row's points count from the start of the run while the profile holds the total, so the two
  // are added. With 120 stars at the start and 45 points at the place asked for, the profile gets
  // 165; with no row at that place it gets 120.
  profile->SetStars(record->starsAtStart + (at != rows.end() ? at->points : 0));
  profile->NotifyAboutUpdating();
  // The board takes the new stars too, or the player's row keeps the old ones and another place.
  league->GotPendingStars();
  // The stop comes after the stars have reached both the profile and the board, so that the board
  // closes on the new result and not on the former one.
  if (TournamentLeaderboardManager* tick = league->TickManager()) tick->OnTournamentStop();
  return true;
}

// The first live-ops module, or null while none is registered. It is looked up on each call, so a
// module that has started again is found without any wiring being redone.
LiveOpsManager* LiveOps() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.empty() ? nullptr : modules.front();
}

// The knowledges of an event's first-time flow (none: it has none).
std::vector<Knowledge> FtueOf(const LiveopsEventManager& manager) {
  if (dynamic_cast<const PvpCompetitionManager*>(&manager)) return PvpCompetitionManager::AllFtueKnowledge();
  if (dynamic_cast<const AdventureBoxManager*>(&manager)) return AdventureBoxManager::AllFtueKnowledge();
  if (dynamic_cast<const RacingManager*>(&manager)) return RacingManager::AllFtueKnowledge();
  return {};
}

// The first duel manager of the live-ops module, or null. The duel closures below go through this
// and test the result, and those that need the configuration test that as well, since it can be
// missing while the manager exists.
PvpCompetitionManager* Duel() {
  LiveOpsManager* liveOps = LiveOps();
  if (!liveOps) return nullptr;
  const auto duels = liveOps->GetManagersOfType<PvpCompetitionManager>(false);
  return duels.empty() ? nullptr : duels.front().get();
}

// Goes through the same encoder as stored records, so T needs an encoding known to StoredJson. The
// argument to dump sets an indent of two, which spreads the text over lines for reading.
template <class T>
std::string DumpJson(const T& value) {
  return StoredJson::Encode(value).dump(2);
}

// The first registered module of type T, or null. The pointer is not owned and is meant for use
// within one call; the closures ask again each time because modules can be started again, as the
// records reload does.
template <class T>
T* FirstOf() {
  const auto modules = AppManager::GetInheritorsOf<T>();
  return modules.empty() ? nullptr : modules.front();
}

// A dialog the panel opened, kept until the next one replaces it.
struct PanelDialogs {
  // Each kind of dialog has its own slot, so opening the paid wheel does not release the regular
  // wheel's mediator, and an offer releases neither.
  std::shared_ptr<WheelOfFortuneDialogMediator> wheel;
  std::shared_ptr<PaidWheelOfFortuneDialogMediator> paidWheel;
  std::shared_ptr<IOfferDialogMediator> offer;
};

// Fills the features part of the options. The closures copy the handle and the data and prefs
// pointers, so data and prefs must outlive the panel, while screens may go earlier and are then
// seen as null.
void WireFeaturePages(AdminModuleServices& m, const AppContext& context, Platform::Handle<ScreenManager> screensHandle,
                      Platform::Prefs* prefs) {
  DataManager* data = context.data;
  AdminFeatureServices& f = m.features;
  // Shared by the wheel and offer closures below and kept alive by them. The mediators have to
  // outlast the call that opened them, which a local variable would not give.
  auto dialogs = std::make_shared<PanelDialogs>();

  // The wheel, through its module: the prizes each wheel can land on, and a spin shown on one.
  f.wheelRewards = [](bool paid) {
    std::vector<int32_t> rewards;
    RouletteManager* wheel = FirstOf<RouletteManager>();
    if (!wheel) return rewards;
    // The rewards are calculated before the tables are read, so the list does not depend on
    // whether a wheel has been opened before.
    wheel->CalculateRewards();
    for (RouletteRewardType type : (paid ? wheel->PaidRewards() : wheel->RegularRewards()).Keys())
      rewards.push_back(static_cast<int32_t>(type));
    return rewards;
  };
  f.wheelRewardName = [](int32_t r) { return std::string(RouletteRewardTypeName(static_cast<RouletteRewardType>(r))); };
  f.showWheel = [dialogs](bool paid, int32_t reward, int32_t stopFx) {
    RouletteManager* wheel = FirstOf<RouletteManager>();
    if (!wheel) return false;
    // The number is the enum's own value, as wheelRewards lists it. It is cast without a check, so
    // callers should pass only numbers taken from that list.
    const auto type = static_cast<RouletteRewardType>(reward);
    IBaseDialogMediator* shown = nullptr;
    if (!paid) {
      // The mediator is put in its slot before ShowDialog runs, so it is already owned while the
      // dialog opens. Replacing the slot releases this panel's hold on the wheel mediator opened
      // before.
      dialogs->wheel = std::make_shared<WheelOfFortuneDialogMediator>(wheel, nullptr, type, false, stopFx);
      shown = dialogs->wheel.get();
    } else {
      dialogs->paidWheel = std::make_shared<PaidWheelOfFortuneDialogMediator>(wheel, AppManager::mainActionManager.get(), type,
                                                                              false, nullptr, nullptr, stopFx, std::string());
      shown = dialogs->paidWheel.get();
    }
    shown->ShowDialog();
    // Success is judged by the dialog being there after the call, since a mediator can exist
    // without having got its dialog.
    return shown->GetDialog() != nullptr;
  };
  // False when the wheel module or its record is missing; the reward number is the same unchecked
  // enum value that showWheel takes.
  f.setPendingWheelReward = [](int32_t reward) {
    RouletteManager* wheel = FirstOf<RouletteManager>();
    const auto record = wheel ? wheel->RouletteData() : nullptr;
    if (!record) return false;
    record->SetPendingReward(static_cast<RouletteRewardType>(reward));
    return true;
  };

  // The store: the grid the next start prepares the products for, and the test store's switch.
  auto market = Platform::SceneObject::HandleOf(context.market);
  f.priceGrid = [prefs] { return prefs ? prefs->GetString(MarketManager::kCohortKey, "") : std::string(); };
  // Without a prefs store the call does nothing, and a failed write is only logged. The caller
  // gets no result, so it has to read priceGrid again to learn what is stored.
  f.setPriceGrid = [prefs](const std::string& grid) {
    if (prefs && !prefs->SetString(MarketManager::kCohortKey, grid).ok())
      Platform::Log::Error("AdminPanel", "the price grid could not be stored");
  };
  f.isPriceGrid = [market](const std::string& grid) {
    MarketManager* mm = market.get();
    // With no market there is nothing to check a grid against, so any name is accepted; otherwise
    // the market decides.
    return !mm || mm->IsPriceGrid(grid);
  };
  f.testStoreSucceeds = [market] {
    MarketManager* mm = market.get();
    return mm && mm->IsSucessInAdmin();
  };
  f.setTestStoreSucceeds = [market](bool on) {
    // The switch is passed on only to a market that sells for test. Against any other store the
    // call has no effect, so a page should read testStoreSucceeds back instead of assuming the
    // change.
    if (MarketManager* mm = market.get(); mm && mm->SellsForTest()) mm->SetSuccessInAdmin(on);
  };
  f.sellsForTest = [market] {
    MarketManager* mm = market.get();
    return mm && mm->SellsForTest();
  };

  // Notifications: the table's texts in the player's language, sent through the device's service.
  f.notifications = [] {
    std::vector<AdminFeatureServices::Notification> list;
    auto* n = FirstOf<Corvanta::Notifications::NotificationManager>();
    if (!n) return list;
    for (const auto& [key, info] : n->Config().notificationMap) {
      // One entry for the notification itself: the two text ids on separate lines, then header and
      // text in the player's language. The entries of its schedules follow it directly.
      list.push_back({info.header.id + "\n" + info.text.id, n->TextOf(info.header), n->TextOf(info.text)});
      for (const auto& schedule : info.schedules) {
        // Header and text fall back separately, so a schedule may replace just one of them. With
        // base ids h1 and t1 and a schedule overriding only the text with t2, the entry is
        // labelled h1 and t2, set in by two spaces under its notification.
        const auto& header = schedule.OverrideHeader.id.empty() ? info.header : schedule.OverrideHeader;
        const auto& text = schedule.OverrideText.id.empty() ? info.text : schedule.OverrideText;
        list.push_back({"  " + header.id + "\n  " + text.id, n->TextOf(header), n->TextOf(text)});
      }
    }
    return list;
  };
  f.sendNotification = [](const std::string& header, const std::string& text) {
    auto* n = FirstOf<Corvanta::Notifications::NotificationManager>();
    return n && n->SendTestNotification(header, text);
  };

  // Story points: the glades' stories and the map's middle point of a glade.
  f.gladesWithStory = []() -> int32_t {
    GameResourceManager* game = AppManager::gameResourceManager.get();
    const auto config = game && game->gameConfigsFactory ? game->gameConfigsFactory->GetConfig<NarrativeGladesConfig>() : nullptr;
    // Minus one says that the configuration is not loaded, which keeps it apart from 0, a loaded
    // configuration without any end stories.
    return config ? static_cast<int32_t>(config->EndNarratives.size()) : -1;
  };
  // Needs the level map as the active screen, because the glades are read from the map itself.
  // Away from the map, or for an unknown glade, the answer is empty and not 0, which could be read
  // as a real star count.
  f.middleStoryPoint = [screensHandle](int32_t gladeId) -> std::optional<int32_t> {
    ScreenManager* sm = screensHandle.get();
    auto* map = sm ? dynamic_cast<RadevoLevelMapScreen*>(sm->ActiveScreen()) : nullptr;
    Glade* glade = map && map->map() ? map->map()->GladeById(gladeId) : nullptr;
    return glade ? std::optional<int32_t>(glade->MiddleNarrativePointStarsAmount()) : std::nullopt;
  };

  // Offers: the sale list's kind started now in its manager, then its own dialog over it.
  f.startOffer = [dialogs, screensHandle](const AdminFeatureServices::OfferStart& offer, std::string& why) {
    CommonSaleManager* sales = FirstOf<CommonSaleManager>();
    const auto list = sales ? sales->GetSaleList() : nullptr;
    if (!sales || !list) {
      why = "no sales in this game";
      return false;
    }
    // An offer that belongs to an event starts only while that event runs; an empty name means
    // that the offer depends on none.
    if (!offer.needsEvent.empty()) {
      LiveOpsManager* liveOps = LiveOps();
      const auto event = liveOps ? liveOps->ManagerOfType(offer.needsEvent) : nullptr;
      if (!event || !event->IsCurrentMetaGameEventActive()) {
        why = offer.needsEvent + " does not run";
        return false;
      }
    }
    const auto category = static_cast<SaleCategories>(offer.category);
    BaseSaleManager* manager = sales->Manager(category);
    const auto& all = list->GetAllSales();
    // The first sale of the wanted kind is taken. The category comes from the offer and not from
    // the sale found, and a category without a manager is refused with the same message as an
    // unlisted kind.
    const auto it = std::find_if(all.begin(), all.end(), [&](const BaseSale& s) { return s.kind == offer.kind; });
    if (!manager || it == all.end()) {
      why = "the sale list has no " + offer.kind;
      return false;
    }
    // A copy, so that the discount set below applies to this start and leaves the sale list as it
    // was loaded.
    BaseSale sale = *it;
    if (offer.dynamicPercent > 0) {
      // The discount is cleared as a whole first, so nothing of the listed one is mixed with the
      // dynamic bonus. A percent of 0 or less skips this block and keeps the sale's own discount.
      sale.discountData = DiscountData{};
      sale.discountData.discountType = DiscountType::DynamicBonus;
      sale.discountData.discountPercent = static_cast<uint32_t>(offer.dynamicPercent);
    }
    // The run first, so that the dialog sells the sale that now runs.
    manager->TestSale(sale);
    ScreenManager* sm = screensHandle.get();
    // The active scene may be absent, for instance between screens; the mediator then gets an
    // empty name as the place the offer was opened from.
    const std::string from = sm && sm->ActiveScene() ? *sm->ActiveScene() : std::string();
    SaleAccess access{Platform::SceneObject::HandleOf(sales), category};
    dialogs->offer = MakeOfferMediator(access, false, from);
    // By now the sale is already running, and it stays so: false here means only that no dialog
    // can be shown for it, as the message says.
    if (!dialogs->offer) {
      why = "started, but its dialog could not be made";
      return false;
    }
    dialogs->offer->ShowDialog();
    return true;
  };
  f.deficitThreshold = [data]() -> int64_t {
    const auto profile = data->Profile();
    CommonSaleManager* sales = FirstOf<CommonSaleManager>();
    const auto list = sales ? sales->GetSaleList() : nullptr;
    // A player without a payment record counts as having a trigger of 0, so the result is then the
    // list's step alone. With a trigger of 3000 and a step of 500 the threshold is 3500.
    const int64_t trigger = profile && profile->PaymentHistory ? profile->PaymentHistory->offerThresholdCoinsTrigger : 0;
    return trigger + (list ? list->offerThresholdCoinsStep : 0);
  };
  f.lastNonPayerFlashOfferPrice = [data] {
    const auto profile = data->Profile();
    return profile && profile->PaymentHistory ? profile->PaymentHistory->lastNonPayerFlashOfferPrice : 0.0f;
  };

  // The offer wall, through its module.
  f.offerWall = []() -> std::optional<AdminFeatureServices::OfferWallState> {
    // An empty result means that there is no offer wall module at all; a module whose wall is not
    // available still returns a full state, with `available` false.
    OfferWallManager* ow = FirstOf<OfferWallManager>();
    if (!ow) return std::nullopt;
    AdminFeatureServices::OfferWallState state;
    state.available = ow->CheckOfferWallAvailable();
    state.rewardPending = ow->IsRewardPending();
    state.segment = ow->UserSegment().segmentName;
    state.placement = ow->UserSegment().placementId;
    for (const auto& condition : ow->SegmentConditions()) {
      if (!condition) continue;
      // Taken as a reference to the base class so that typeid names the condition's real class and
      // not the type the list is declared with.
      const auto& c = *condition;
      int status = 0;
      // The demangler allocates its result with malloc, hence the free below, which also accepts
      // the null returned on failure. On failure the raw type name is shown in its place.
      char* demangled = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
      std::string name = status == 0 && demangled ? demangled : typeid(c).name();
      std::free(demangled);
      // Cuts the name after its last scope mark: for A::B::Foo the mark is found at 4, and the
      // text from 6 on is Foo. A name without scopes stays whole. Template arguments holding a
      // scope would be cut at that scope as well.
      if (const size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
      state.conditions.emplace_back(name, c.Check());
    }
    return state;
  };
  f.requestOfferWall = [] {
    if (OfferWallManager* ow = FirstOf<OfferWallManager>()) ow->RequestOfferWall();
  };
  f.requestVirtualCurrency = [] {
    if (OfferWallManager* ow = FirstOf<OfferWallManager>()) ow->RequestVirtualCurrency();
  };
  f.showOfferWall = [] {
    if (OfferWallManager* ow = FirstOf<OfferWallManager>()) ow->ShowOfferWall(OfferWallSource::Debug);
  };
  f.resetOfferWallFtue = [] {
    if (OfferWallManager* ow = FirstOf<OfferWallManager>()) ow->ResetFtue();
  };
  f.setFakeOfferWallReward = [data](int32_t coins) {
    const auto profile = data->Profile();
    OfferWallData* record = profile ? profile->OfferWallData.get() : nullptr;
    // A reward below one coin is refused, and so is a player without an offer wall record, before
    // anything is written.
    if (!record || coins < 1) return false;
    record->StoredReward = coins;
    // The id is made from the current time in milliseconds, so rewards set at different moments
    // carry different ids, and the prefix tells them from ids that come from the wall.
    record->StoredTransactionId = "admin_" + std::to_string(TimeManager::Now());
    record->Notify();
    // The event is raised after the record is written and has told its observers, so a listener
    // that reads the record finds the new reward. Without the module the reward is still stored
    // and the answer is still true.
    if (OfferWallManager* ow = FirstOf<OfferWallManager>()) ow->RewardPendingEvent.Invoke();
    return true;
  };
  // The state of a small number generator, started from the clock. It is shared by pointer so that
  // copies of the closure continue one sequence; its unsigned arithmetic wraps at 32 bits by
  // definition.
  auto draws = std::make_shared<uint32_t>(static_cast<uint32_t>(TimeManager::Now()));
  f.randomCoins = [draws] {
    *draws = *draws * 1664525u + 1013904223u;
    // Gives 700 to 1199 coins. The low eight bits are dropped because in a generator of this kind
    // they repeat after few steps. A state of 76800 shifts to 300 and so gives 1000.
    return 700 + static_cast<int32_t>((*draws >> 8) % 500);
  };

  // The prediction of the round that runs.
  f.roundPrediction = [screensHandle]() -> std::optional<AdminFeatureServices::RoundPrediction> {
    const auto session = GameStarter::Sessions().GetActiveGameSessionModel();
    if (!session) return std::nullopt;
    // The names stand in the order of the locker's enum values, which index them directly, so a
    // change to that enum has to be repeated here. Value 3 reads LockVictoryIfPossible, and a
    // value past the end, such as 7, is shown as its number.
    static constexpr const char* kLocks[] = {"None", "LockVictory", "LockDefeat", "LockVictoryIfPossible",
                                             "LockDefeatIfPossible"};
    const auto lock = static_cast<size_t>(session->PredictionLocker);
    AdminFeatureServices::RoundPrediction p;
    p.basePrediction = std::string(GameBalancersName(session->TypeOfBalancer));
    p.locker = lock < std::size(kLocks) ? kLocks[lock] : std::to_string(lock);
    // The deal of the round on screen, when it deals toward a predicted outcome: what it steers to now.
    ScreenManager* sm = screensHandle.get();
    // The current prediction stays at its default unless the active screen is a round and its
    // balance manager is the predicting kind. The session's own prediction and lock are reported
    // either way.
    auto* round = sm ? dynamic_cast<GameScreen*>(sm->ActiveScreen()) : nullptr;
    const auto deal = round ? std::dynamic_pointer_cast<PredictedResultGameBalanceManager>(round->gameBalanceManager()) : nullptr;
    if (deal && deal->gameBehavior())
      p.currentPrediction = std::string(GameBalancersName(deal->gameBehavior()->GetPredictionType()));
    return p;
  };
  f.isPositive = [](int32_t b) { return GameResult::IsPositivePrediction(static_cast<GameBalancers>(b)); };
  f.isNegative = [](int32_t b) { return GameResult::IsNegativePrediction(static_cast<GameBalancers>(b)); };

  // The records loaded anew: only from the map, behind the backstage scene, which has the modules
  // that hold records start again and brings the map back over them. A cloud copy waiting to be
  // chosen would be taken by that road, so the reload waits for the player's choice.
  f.reloadRecords = [screensHandle](std::string& why) {
    ScreenManager* sm = screensHandle.get();
    auto* accounts = FirstOf<SyncUserProgressManager>();
    // The scene is compared as an optional, so having no active scene also differs from the map's
    // name and the reload is refused.
    if (!sm || sm->ActiveScene() != Constants::Scenes::GetActualLevelMapSceneName()) {
      why = "reload from the map only (a round or a dialog screen would lose what it shows)";
      return false;
    }
    if (!accounts) {
      why = "no accounts module to run the reload";
      return false;
    }
    if (accounts->HasDifferentUserProgress()) {
      why = "a cloud copy waits for the player's choice";
      return false;
    }
    // The reload itself is the backstage scene's work. True tells the caller that the switch was
    // asked for, not that the records have been loaded.
    sm->SwitchActiveScene(BackstageScreen::kSceneName, false, Platform::LoadSceneMode::Additive,
                          ScreenManager::SceneCoverType::TUTOR);
    return true;
  };
}

// Fills the module pages and the piggy bank service, then calls WireFeaturePages for the rest. The
// options are moved into the panel later, so no closure made here may hold a reference to `o` or
// `m`; they capture handles, plain pointers and small helpers by value.
void WireDeveloperModules(AdminToolsOptions& o, const AppContext& context, Platform::Handle<ScreenManager> screensHandle,
                          Platform::Prefs* prefs) {
  DataManager* data = context.data;
  AdminModuleServices& m = o.modules;
  m.dataDir = context.dataDir;

  // The live-ops page: every event type the live-ops module made, in reverse order of type as the
  // developer list has always run, the endless levels and the viral event left out.
  m.liveOps.events = [] {
    std::vector<AdminLiveopsEvent> events;
    LiveOpsManager* liveOps = LiveOps();
    if (!liveOps) return events;
    std::vector<std::shared_ptr<LiveopsEventManager>> managers;
    for (const auto& manager : liveOps->GetManagers()) {
      if (!manager) continue;
      const LiveOpsEventType type = manager->EventType();
      if (type == LiveOpsEventType::None || type == LiveOpsEventType::EndlessLevels || type == LiveOpsEventType::Viral) continue;
      managers.push_back(manager);
    }
    // Sorted from the highest type value down. The sort is stable, so several managers of one type
    // keep the order in which the module lists them.
    std::stable_sort(managers.begin(), managers.end(), [](const auto& a, const auto& b) {
      return static_cast<int32_t>(a->EventType()) > static_cast<int32_t>(b->EventType());
    });
    for (const auto& manager : managers) {
      // The row holds its manager weakly, so the panel does not keep an event alive. Once the
      // manager has gone, the row reports neither running nor stopped, and its buttons do nothing.
      std::weak_ptr<LiveopsEventManager> weak = manager;
      auto admin = [weak]() -> std::optional<AdminModuleLiveopsEvent> {
        auto mgr = weak.lock();
        if (!mgr) return std::nullopt;
        return AdminModuleLiveopsEvent(*mgr, FtueOf(*mgr));
      };
      AdminLiveopsEvent e;
      e.type = LiveOpsEventTypeName(manager->EventType());
      e.isRunning = [weak] {
        auto mgr = weak.lock();
        return mgr && mgr->IsCurrentMetaGameEventActive();
      };
      e.isStopped = [weak] {
        auto mgr = weak.lock();
        return mgr && mgr->StoppedByAdminButton();
      };
      e.start = [admin] {
        if (auto a = admin()) a->AdminStartEvent();
      };
      e.stop = [admin] {
        if (auto a = admin()) a->AdminStopEvent();
      };
      // Both actions stay empty functions for an event without a first-time flow, so the page has
      // to test them before it calls or draws them.
      if (!FtueOf(*manager).empty()) {
        e.resetFtue = [admin] {
          if (auto a = admin()) a->AdminResetFtue();
        };
        e.skipFtue = [admin] {
          if (auto a = admin()) a->AdminSkipFtue();
        };
      }
      events.push_back(std::move(e));
    }
    return events;
  };
  // Running events come first, in the module's order and marked active; the calendar's entries
  // follow by start time and keep `active` at its default.
  m.liveOps.status = [] {
    std::vector<AdminEventStatus> lines;
    LiveOpsManager* liveOps = LiveOps();
    if (!liveOps) return lines;
    for (const auto& manager : liveOps->GetManagers()) {
      if (!manager || !manager->IsCurrentMetaGameEventActive()) continue;
      const EventModel& model = manager->Model();
      AdminEventStatus line;
      // A running run's entry holds real time; a run without one (a developer run whose record lost
      // it) is shown as one made now.
      line.entry = model.Entry ? *model.Entry : AdminModuleLiveopsEvent(*manager, {}).GetAdminCalendarEntry();
      // An entry made for the occasion takes its skin from the running model, so the line shows
      // the skin the player sees. A real entry keeps its own.
      if (!model.Entry) line.entry.Skin = model.skinId;
      // The id is set in both cases, since the model's id names the run that is going on.
      line.entry.ID = model.currentEventId;
      line.typeName = LiveOpsEventTypeName(manager->EventType());
      line.active = true;
      lines.push_back(std::move(line));
    }
    const LiveOpsCalendar& calendar = liveOps->Calendar();
    // The current time is moved onto the calendar's own time line by taking off the shift, then a
    // day of 86,400,000 ms is taken off, so recent entries are listed as well. With now at
    // 1,000,000,000 and a shift of 3,600,000 the lookup starts at 910,000,000.
    const int64_t dayAgo = calendar.Now() - calendar.Shift() - 86'400'000;
    std::vector<EventCalendarEntry> scheduled;
    for (const std::string& id : calendar.GetEntriesFromTime(dayAgo, {})) {
      auto entry = calendar.GetEventEntry(id);
      if (!entry) continue;
      // Both ends are turned back into real time, so these lines can be read beside the running
      // ones, whose entries already hold real time.
      entry->StartTimestamp = Corvanta::Core::Utils::TimeTools::ToRealTime(entry->StartTimestamp, calendar.Shift());
      entry->EndTimestamp = Corvanta::Core::Utils::TimeTools::ToRealTime(entry->EndTimestamp, calendar.Shift());
      scheduled.push_back(*entry);
    }
    std::stable_sort(scheduled.begin(), scheduled.end(),
                     [](const auto& a, const auto& b) { return a.StartTimestamp < b.StartTimestamp; });
    for (auto& entry : scheduled) {
      AdminEventStatus line;
      // The type is read before the entry is moved into the line; after the move `entry` can no
      // longer be relied on.
      line.typeName = LiveOpsEventTypeName(entry.Type);
      line.entry = std::move(entry);
      lines.push_back(std::move(line));
    }
    return lines;
  };

  // The ads page: the interstitial's schedule from the settings the ads module uses.
  m.ads.interstitialSchedule = []() -> std::optional<std::pair<int32_t, int32_t>> {
    const auto ads = AppManager::GetInheritorsOf<Corvanta::Ads::AdsManager>();
    const auto config = ads.empty() ? nullptr : ads.front()->Config();
    if (!config) return std::nullopt;
    // The first setting for the interstitial's placement decides. The pair is the minimum level
    // first and the number of levels between ads second; missing settings and a missing placement
    // both give an empty result.
    for (const auto& s : config->settingsInterstitials)
      if (s.PlacementId == InterstitialAdMediator::kPlacementId)
        return std::pair<int32_t, int32_t>{s.MinLevelAndZeroAttemptPurchaseThreshold, s.LevelsBetweenAd};
    return std::nullopt;
  };

  // The boosters page, through the boosters module.
  auto boosters = Platform::SceneObject::HandleOf(context.boosters);
  m.boosters.add = [boosters](BoosterType booster, bool time) {
    GameBoostersManager* b = boosters.get();
    if (!b) return;
    // The booster is given as a reward of one through the module's own path, not by writing to the
    // stock. The `time` flag takes part only in choosing the reward type.
    RewardData reward;
    reward.RewardType = GameBoostersUtils::GetRewardTypeByBoosterType(booster, time);
    reward.Count = 1;
    b->AddBoosterFromReward(reward, "AdminPanel", true);
  };
  m.boosters.toggleUse = [boosters](BoosterType booster) {
    if (GameBoostersManager* b = boosters.get()) b->ToggleBoosterUse(booster, true);
  };
  m.boosters.isSelected = [boosters](BoosterType booster) {
    GameBoostersManager* b = boosters.get();
    if (!b) return false;
    for (const auto& [type, status] : b->BoostersInUse())
      if (type == booster) return true;
    return false;
  };
  m.boosters.stockChanged = [boosters] {
    GameBoostersManager* b = boosters.get();
    if (!b) return;
    // A booster selected for the next level without stock left is taken out of the selection.
    std::vector<BoosterType> gone;
    // The empty boosters are collected first and changed in a second loop, because setting a
    // status may alter the very collection being walked.
    for (const auto& [type, status] : b->BoostersInUse())
      if (b->GetBoosterProfileStatus(type) == BoosterProfileStatus::Empty) gone.push_back(type);
    for (BoosterType type : gone) b->SetBoosterStatus(type, BoosterGameStatus::NotInUse);
  };
  m.boosters.nowSeconds = [] { return TimeManager::Now() / 1000; };

  // The duel page.
  m.pvp.record = [data]() -> PvpCompetitionData* {
    const auto profile = data->Profile();
    return profile ? profile->PvpCompetition.get() : nullptr;
  };
  m.pvp.defeatTimerSeconds = []() -> int64_t {
    // Zero stands for no duel and for no loaded configuration alike, so the page cannot tell those
    // apart from a timer set to 0.
    PvpCompetitionManager* duel = Duel();
    return duel && duel->Config() ? duel->Config()->DefeatTimerInSeconds : 0;
  };
  m.pvp.pointsStreakTarget = []() -> int32_t {
    PvpCompetitionManager* duel = Duel();
    return duel && duel->Config() ? duel->Config()->PointsStreakTarget : 0;
  };
  m.pvp.setTutorialPace = [](bool fast, float pace) {
    PvpCompetitionManager* duel = Duel();
    if (!duel || !duel->Config()) return false;
    // The wanted pace is turned into delays with the help of the configuration's own coefficient.
    // A pace that yields no delays is refused here, before the configuration is touched.
    const auto delays = TutorialOpponentDelays(pace, duel->Config()->TakeCardPaceCoef);
    if (!delays) return false;
    // The panel's changes to the configuration live for the run only.
    auto& config = const_cast<PvpCompetitionConfig&>(*duel->Config());
    auto& opponent = fast ? config.TutorialFastOpponentData : config.TutorialRegularOpponentData;
    // An opponent missing from the configuration is created with default values, so the two delays
    // have a place to go and its other fields stay at their defaults. An existing opponent keeps
    // everything but the delays.
    if (!opponent) opponent = FakeOpponentData{};
    opponent->DropCardDelay = {delays->drop.first, delays->drop.second};
    opponent->TakeCardDelay = {delays->take.first, delays->take.second};
    return true;
  };
  m.pvp.tutorialPaces = []() -> std::string {
    PvpCompetitionManager* duel = Duel();
    if (!duel || !duel->Config()) return "No duel configuration";
    auto line = [](const char* title, const std::optional<FakeOpponentData>& o) {
      if (!o) return std::string(title) + " none\n";
      char text[160];
      // The output is bounded by the buffer's size, so an overlong line would be cut and not
      // overrun it. A drop delay from 1 to 2.5 is printed as "drop cards: 1 : 2.5".
      std::snprintf(text, sizeof text, "%s\n  drop cards: %g : %g\n  take card: %g : %g\n", title, o->DropCardDelay.x,
                    o->DropCardDelay.y, o->TakeCardDelay.x, o->TakeCardDelay.y);
      return std::string(text);
    };
    return line("Fast bot:", duel->Config()->TutorialFastOpponentData) +
           line("Regular bot:", duel->Config()->TutorialRegularOpponentData);
  };
  m.pvp.boardPoints = [](int32_t points, bool add) {
    PvpCompetitionManager* duel = Duel();
    ILeaderboardManager* board = duel ? duel->LeaderboardManager() : nullptr;
    if (!board) return;
    add ? board->AddPlayerPoints(points) : board->SetPlayerPoints(points);
  };
  m.pvp.calculateStreakRewards = [] {
    PvpCompetitionManager* duel = Duel();
    if (PvpPointsStreakRewardManager* streak = duel ? duel->StreakRewards() : nullptr) streak->CalculateRewards();
  };
  m.pvp.nowMs = [] { return TimeManager::Now(); };

  // The capture page: the four languages, the dialog on top.
  m.languages = {"en", "de", "fr", "ru"};
  m.language = []() -> size_t {
    const auto managers = AppManager::GetInheritorsOf<LocalizationManager>();
    return managers.empty() ? 0 : static_cast<size_t>(managers.front()->CurrentLang());
  };
  // The index is cast straight to Locale, and `language` casts back, so the list of names must
  // keep that enum's order: index 2, shown as fr, selects the Locale of value 2. The bound is the
  // number of locales, not the length of the list.
  m.setLanguage = [](size_t index) {
    const auto managers = AppManager::GetInheritorsOf<LocalizationManager>();
    if (!managers.empty() && index < static_cast<size_t>(kLocaleCount)) managers.front()->SetLang(static_cast<Locale>(index));
  };
  // The type name is asked for only while a dialog is on top; otherwise the capture gets an empty
  // name.
  m.dialogName = [] {
    DialogsManager* dialogs = AppManager::dialogsManager.get();
    return dialogs && dialogs->GetCurrentDialog() ? dialogs->CurrentDialogType() : std::string();
  };

  // The configuration types the dump knows.
  m.configs.Add("AdsSettings", [] {
    const auto ads = AppManager::GetInheritorsOf<Corvanta::Ads::AdsManager>();
    const auto config = ads.empty() ? nullptr : ads.front()->Config();
    return config ? DumpJson(*config) : std::string("no ads settings loaded");
  });
  // The text is made when the dump is asked for, so bot delays changed through setTutorialPace
  // show up in it.
  m.configs.Add("PvpCompetition", [] {
    PvpCompetitionManager* duel = Duel();
    return duel && duel->Config() ? DumpJson(*duel->Config()) : std::string("no duel configuration loaded");
  });

  // The action log, the deal page and the offers page.
  m.mainQueue = [] { return AppManager::mainActionManager.get(); };
  m.balancerName = [](int32_t b) { return std::string(GameBalancersName(static_cast<GameBalancers>(b))); };
  m.hardLevelsSchedule = [] {
    const auto economics = AppManager::GetInheritorsOf<RadevoEconomicManager>();
    const auto config = economics.empty() ? nullptr : economics.front()->hardLevelsConfig();
    // The two lists are copied into the pair, so the result does not depend on the configuration
    // staying loaded. Without one, both lists are empty.
    return config ? std::make_pair(config->StartPointsMode, config->StartPointModeGaps)
                  : std::pair<std::vector<int32_t>, std::vector<int32_t>>{};
  };
  m.cascadeProducts = []() -> int32_t {
    LiveOpsManager* liveOps = LiveOps();
    const auto cascades =
        liveOps ? liveOps->GetManagersOfType<CascadeOfferManager>(false) : std::vector<std::shared_ptr<CascadeOfferManager>>{};
    // Both outcomes of the choice make a temporary, whose life this constant reference extends to
    // the end of the closure.
    const auto& config = cascades.empty() ? nullptr : cascades.front()->Config();
    return config ? static_cast<int32_t>(config->Products.size()) : 0;
  };
  m.refreshSales = [] {
    const auto sales = AppManager::GetInheritorsOf<CommonSaleManager>();
    if (!sales.empty()) sales.front()->Refresh();
  };

  // The buffs, through the buffs module.
  m.buffs = {"DoubleGems", "BattlePassHarvest", "FreeSpins"};
  // A row's index plus one is the buff's enum value, so the names above must follow the enum's
  // order from value 1: index 2, FreeSpins, becomes 3. A buff added to the list has to keep that
  // order.
  auto buffType = [](size_t i) { return static_cast<BuffType>(static_cast<int32_t>(i) + 1); };
  auto buffsModule = []() -> BuffsManager* {
    const auto modules = AppManager::GetInheritorsOf<BuffsManager>();
    return modules.empty() ? nullptr : modules.front();
  };
  m.startBuff = [buffType, buffsModule](size_t i) {
    BuffPowerConfig power;
    // Only the length is set, which makes for a short test run of two minutes; the other settings
    // of the power keep their defaults.
    power.lengthInMinutes = 2;
    if (BuffsManager* b = buffsModule()) b->ActivateBuff(buffType(i), power);
  };
  m.stopBuff = [buffType, buffsModule](size_t i) {
    if (BuffsManager* b = buffsModule()) b->DeactivateBuff(buffType(i));
  };
  m.buffState = [buffType, buffsModule](size_t i) {
    AdminModuleServices::BuffState state;
    if (BuffsManager* b = buffsModule()) {
      state.allowed = b->IsBuffAllowed(buffType(i));
      state.active = b->IsBuffActive(buffType(i));
      // A buff with no time to report shows 0 milliseconds left. Without the buffs module the
      // whole state stays at its defaults.
      state.leftMs = b->TryGetRemainTime(buffType(i)).value_or(0);
    }
    return state;
  };

  // The piggy bank's maximum for the player now.
  auto prices = Platform::SceneObject::HandleOf(context.prices);
  o.services.piggyBankMaximum = [prices, data]() -> std::optional<int32_t> {
    CoinPricesRewardsManager* p = prices.get();
    const auto profile = data->Profile();
    // The price module is asked only for a player who has a piggy bank record; otherwise the page
    // gets an empty result and no number that might be taken for a maximum.
    if (!p || !profile || !profile->PiggyBank) return std::nullopt;
    return p->GetPiggyBankValues().maxCoinAmount;
  };
  WireFeaturePages(m, context, screensHandle, prefs);
}

}  // namespace

// Expects a root object and a data manager, both used without a test, while the ledger, prefs and
// display may be null. It is meant to run once: each call would add another host, autopilot and
// stats overlay to the root. Data, ledger, prefs and display are kept as plain pointers and must
// outlive the panel.
void WireDeveloperPanel(const AppContext& context, ScreenManager& screens, Platform::Prefs* prefs, Platform::Display* display) {
  DataManager* data = context.data;
  AccountantManager* ledger = context.ledger;
  auto screensHandle = Platform::SceneObject::HandleOf(&screens);
  // Held by value because the closures that compare against it run long after this function has
  // returned.
  const std::string mapScene = Constants::Scenes::GetActualLevelMapSceneName();

  AdminToolsOptions o;
  o.live = Corvanta::Core::Build::GameConfig::buildConfig().adminPanel;
  // A reference into `o`, good for filling the services only until the options are moved into the
  // panel below. Closures must not capture it.
  AdminGameServices& s = o.services;
  s.profile = [data] { return data->Profile(); };
  s.progress = [data] { return ProgressOf(data); };
  s.maps = [data] { return data->GetAllMapData(); };
  s.levelStep = [data](int32_t level) -> std::shared_ptr<UserLevelStepData> {
    return data->Levels() ? data->Levels()->Get(level, true) : nullptr;
  };
  s.changeCoins = [ledger](int32_t amount) {
    if (ledger) ledger->ChangeAmountCoins(amount, "", true);
  };
  s.isOnMap = [screensHandle, mapScene] {
    ScreenManager* sm = screensHandle.get();
    return sm && sm->ActiveScene() == mapScene;
  };
  // Used by the panel's own pages and, as a copy, by the event pages, so both go to the map by the
  // same kind of switch.
  s.showMap = [screensHandle, mapScene] {
    if (ScreenManager* sm = screensHandle.get())
      sm->SwitchActiveScene(mapScene, false, Platform::LoadSceneMode::Additive, ScreenManager::SceneCoverType::TUTOR);
  };
  s.isOnGameScene = [screensHandle] {
    ScreenManager* sm = screensHandle.get();
    // The scene is tested for being there before it is read, since there may be none active.
    return sm && sm->ActiveScene() && Constants::Scenes::IsGameScene(*sm->ActiveScene());
  };
  s.forceCompleteRound = [screensHandle](bool instant, bool isGoNext) {
    ScreenManager* sm = screensHandle.get();
    auto* round = sm ? dynamic_cast<RadevoGameScreen*>(sm->ActiveScreen()) : nullptr;
    // Acts only when the active screen is this game's round screen and has its end-of-game
    // manager; on another screen the button does nothing.
    if (round && round->endGameManager()) round->endGameManager()->TestEndGame(instant, isGoNext);
  };
  s.saveBackup = [data] { return data->SaveBackup(); };
  s.restoreFromBackup = [data](std::function<void()> done) { data->RestoreFromBackup(std::move(done)); };
  // Deletes everything in the prefs store, the chosen price grid included, because setPriceGrid
  // writes to the same store. False means that there is no store or that the deletion failed.
  s.clearUserData = [prefs] { return prefs && prefs->DeleteAll().ok(); };
  s.quit = [] { Platform::Engine::Current().Quit(); };
  s.isOnline = [] {
    BackendServer* server = Corvanta::Core::Structure::BaseAppManager::connection();
    return server && server->IsOnline();
  };
  s.canFakeConnection = [] {
    // Faking is offered only when the connection in use is the HTTP one; a null connection passes
    // through the cast and gives false.
    return dynamic_cast<HttpBackendServer*>(Corvanta::Core::Structure::BaseAppManager::connection()) != nullptr;
  };
  s.setFakeConnection = [](bool isFake) {
    if (BackendServer* server = Corvanta::Core::Structure::BaseAppManager::connection()) server->SetDebugConnection(isFake);
  };
  s.setFakeOnlineStatus = [](bool isOnline) {
    if (BackendServer* server = Corvanta::Core::Structure::BaseAppManager::connection()) server->SetDebugOnlineStatus(isOnline);
  };
  {
    using Corvanta::Ads::TrackingState;
    // Makes one closure for each tracking state, so that both ad services share the lookup of the
    // detector. The state is fixed at wiring, and the detector is found when the closure is
    // called.
    auto mark = [](TrackingState state) {
      return [state](bool isStart) {
        const auto guards = AppManager::GetInheritorsOf<Corvanta::Ads::ANRDetectorManager>();
        if (!guards.empty()) guards.front()->SetTrackingState(state, isStart);
      };
    };
    s.markAdsInitialising = mark(TrackingState::INITIALISING_ADS);
    s.markInterstitial = mark(TrackingState::INTERSTITIAL);
  }
  s.missionTask = [](GameEvent& task) {
    SimpleMissionManager* missions = Missions();
    const IBaseMission* mission = missions ? missions->ActiveMission() : nullptr;
    const MissionTaskData* current = mission ? mission->CurrentTaskData() : nullptr;
    if (!current) return false;
    // The out parameter is written only when the answer is true. The event carries the task's full
    // target, so a task that asks for 10 comes out as an event of 10, which can be handed to
    // postMissionResult as it is.
    task = GameEvent{current->MissionEventType, current->TargetValue};
    return true;
  };
  s.postMissionResult = [](const GameEvent& result) {
    if (SimpleMissionManager* missions = Missions()) missions->OnGameEvent(result);
  };
  s.missionKindName = [](MissionEventType kind) { return std::string(MissionEventTypeName(kind)); };
  s.showDailyGiftDay = ShowTestDailyGiftDialog;
  s.dailyGiftSuppressed = DailyGiftSuppressed;
  s.suppressDailyGift = SuppressDailyGift;
  s.missionRecord = []() -> std::shared_ptr<UserSimpleMissionData> {
    SimpleMissionManager* missions = Missions();
    return missions ? missions->Record() : nullptr;
  };
  s.missionStageCount = []() -> int32_t {
    SimpleMissionManager* missions = Missions();
    // Stages exist only for a mission of the EventMission kind; any other active mission, or none,
    // counts 0.
    const auto* staged = missions ? dynamic_cast<const EventMission*>(missions->ActiveMission()) : nullptr;
    return staged ? staged->StageCount() : 0;
  };

  // The stars are offered to both contests on each call, without a check here for which of them is
  // running.
  s.contestStarsWon = [](int32_t stars) {
    AddEndlessPendingStars(stars);
    AddMasterLeaguePendingStars(stars);
  };
  s.finishMasterLeagueAt = [data](int32_t place) { return FinishMasterLeagueAt(place, data->Profile()); };
  s.endlessShownPlace = []() -> std::optional<int32_t> {
    auto endless = ContestOfType<EndlessLevelsManager>("EndlessLevels");
    const EndlessLevelsUserData* record = endless ? endless->Record() : nullptr;
    return record ? std::optional<int32_t>(record->lastShownLBPlace) : std::nullopt;
  };
  s.setEndlessShownPlace = [](int32_t place) {
    auto endless = ContestOfType<EndlessLevelsManager>("EndlessLevels");
    EndlessLevelsUserData* record = endless ? endless->Record() : nullptr;
    if (!record) return false;
    // The place is written before Notify, so observers of the record see the new value.
    record->lastShownLBPlace = place;
    record->Notify();
    return true;
  };
  s.endEndlessRound = [] {
    auto endless = ContestOfType<EndlessLevelsManager>("EndlessLevels");
    EndlessLevelsUserData* record = endless ? endless->Record() : nullptr;
    if (!record) return false;
    // Nothing is closed here: the end time is set to 0 and the record's observers are told, and
    // ending the round is left to the code that reads that time.
    record->endTimestamp = 0;
    record->Notify();
    return true;
  };
  s.showEndlessFtue = [] {
    auto endless = ContestOfType<EndlessLevelsManager>("EndlessLevels");
    auto* badge = endless ? dynamic_cast<EndlessLevelsBadge*>(endless->Badge()) : nullptr;
    const auto hint = endless ? endless->services().hint : EndlessLevelsHints::Hint{};
    // Both the badge to point at and the hint service are needed. The service is a function that
    // may be empty, and calling an empty one would throw.
    if (!badge || !hint) return false;
    // The target is given as a function and resolved when the hint asks for it. It holds a handle
    // to the badge, so a badge destroyed in the meantime yields an empty handle and not a dangling
    // pointer. The hint's result is ignored.
    hint(
        EndlessLevelsHints::Kind::Ftue,
        [h = Platform::SceneObject::HandleOf(badge)]() -> Platform::Handle<Platform::SceneObject> {
          EndlessLevelsBadge* b = h.get();
          return b ? b->gameObject().handle() : Platform::Handle<Platform::SceneObject>{};
        },
        [](bool) {});
    return true;
  };
  s.showEndlessNewGladesHint = [screensHandle] {
    ScreenManager* sm = screensHandle.get();
    auto* map = sm ? dynamic_cast<RadevoLevelMapScreen*>(sm->ActiveScreen()) : nullptr;
    auto endless = ContestOfType<EndlessLevelsManager>("EndlessLevels");
    const auto hint = endless ? endless->services().hint : EndlessLevelsHints::Hint{};
    if (!map || !hint) return false;
    // The wait for the UI is put into the main queue before the hint is asked for. Without a queue
    // the hint is still requested, just with no wait ahead of it.
    if (ActionManager* queue = AppManager::mainActionManager.get())
      queue->AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
    hint(
        EndlessLevelsHints::Kind::NewGlades,
        [h = Platform::SceneObject::HandleOf(map)]() -> Platform::Handle<Platform::SceneObject> {
          // Followed link by link when the hint asks: the map, the glade in focus, its state
          // container and the progress bar in it. If one of them is missing the target is an empty
          // handle.
          RadevoLevelMapScreen* m = h.get();
          Glade* glade = m ? m->GetGladeToFocus() : nullptr;
          GladeStateContainer* state = glade ? glade->StateContainer() : nullptr;
          GladeProgressState* bar = state ? state->progressState.get() : nullptr;
          return bar ? bar->gameObject().handle() : Platform::Handle<Platform::SceneObject>{};
        },
        [](bool) {});
    return true;
  };
  s.changeTwoRandomPlaces = [] {
    EndlessLevelsDialog* dialog = OpenContestDialog();
    if (!dialog) return false;
    dialog->AdminChangeTwoRandomPlaces();
    return true;
  };
  s.chainChangingTwoRandomPlaces = [](bool start) {
    EndlessLevelsDialog* dialog = OpenContestDialog();
    if (!dialog) return false;
    dialog->AdminChainChangingTwoRandomPlaces(start);
    return true;
  };

  // Goes from the level's number to its file name and from there to the layout. A number without a
  // file becomes an empty name, which LoadLayout answers with null.
  o.layouts.regular = [data](int32_t id) -> std::shared_ptr<LevelModel> {
    RadevoLevelProgressManager* progress = ProgressOf(data);
    if (!progress || !progress->levelContentManager()) return nullptr;
    return LoadLayout(data, progress->levelContentManager()->GetRegularLevel(id).value_or(std::string()));
  };
  o.layouts.pvp = [data](int32_t id) -> std::shared_ptr<LevelModel> {
    RadevoLevelProgressManager* progress = ProgressOf(data);
    // The pvp pack is checked for before a level is asked of it, so null also covers a game whose
    // pvp pack is not there.
    if (!progress || !progress->levelContentManager() || !progress->levelContentManager()->HasPack(LevelContentTypes::Pvp))
      return nullptr;
    return LoadLayout(data, progress->levelContentManager()->GetNotCycledPvpLevel(id));
  };
  o.layouts.isException = [data](GameType type, int32_t id) {
    RadevoLevelProgressManager* progress = ProgressOf(data);
    // A missing progress manager or exceptions configuration answers false, the same as a level
    // that is no exception.
    return progress && progress->levelExceptionsConfig() && progress->levelExceptionsConfig()->CheckException(type, id);
  };
  // The level-start manager has to be on the root before this runs. If it is not, these four
  // functions stay empty for the life of the panel, since the lookup is not repeated.
  if (auto* levelStart = context.root->GetComponent<LevelStartManager>()) {
    auto handle = Platform::SceneObject::HandleOf(levelStart);
    o.levelStart.style = [handle] {
      LevelStartManager* m = handle.get();
      return m ? static_cast<int32_t>(m->GetLevelStartStyle()) : 0;
    };
    o.levelStart.setStyle = [handle](int32_t style) {
      if (LevelStartManager* m = handle.get()) m->SetLevelStartStyle(static_cast<LevelStartStyle>(style));
    };
    o.levelStart.resetFtue = [handle] {
      if (LevelStartManager* m = handle.get()) m->ResetFtue();
    };
    o.levelStart.setForcedMechanics = [handle](Mechanics a, Mechanics b) {
      if (LevelStartManager* m = handle.get()) m->SetForcedMechanics(a, b);
    };
  }
  // The level test's players are dealt by the game's own balance configurations and stand on the
  // player's glade; both are only read.
  o.botTest.balance = [data] {
    // Gathered anew for each request, so a test uses the configurations loaded at that time. A
    // part whose module or configuration is missing keeps its default, and the others are still
    // filled.
    LevelsTestRunSources sources;
    const auto economics = AppManager::GetInheritorsOf<RadevoEconomicManager>();
    if (!economics.empty()) {
      sources.glades = economics.front()->gladesConfig();
      sources.ribbon = economics.front()->ribbonStrategyConfig();
      sources.hard = economics.front()->hardLevelsConfig();
    }
    if (const auto profile = data->Profile()) sources.gladeId = profile->CurrentGladeId();
    // The coins on the cards as the game's own rounds put them.
    if (GameResourceManager* game = AppManager::gameResourceManager.get(); game && game->gameConfigsFactory)
      sources.cardCoins = game->gameConfigsFactory->GetConfig<CardCoinsBalance>();
    return sources;
  };
  o.botTest.nextLevel = [data] {
    const auto profile = data->Profile();
    // The level after the last completed one: 41 completed gives 42. Without a profile the test
    // starts at level 1.
    return profile ? profile->CompleteLevelsAmount() + 1 : 1;
  };
  // The window is set only for a windowed display drawn by the SDL renderer; with another renderer
  // the cast gives null.
  if (display && display->windowed()) o.window = dynamic_cast<Platform::SdlRenderer*>(&display->renderer());

  // The autopilot, switched from the panel's level-start page.
  auto* autopilot = context.root->AddComponent<AutopilotSwitch>();
  // The panel's switches hold a handle, so they fall back to doing nothing or to "off" if the
  // component goes before the panel does.
  auto autopilotHandle = Platform::SceneObject::HandleOf(autopilot);
  s.setAutopilot = [autopilotHandle](bool on) {
    if (AutopilotSwitch* a = autopilotHandle.get()) on ? a->TurnOn() : a->TurnOff();
  };
  s.autopilotOn = [autopilotHandle] {
    AutopilotSwitch* a = autopilotHandle.get();
    return a && a->IsOn();
  };
  s.autopilotState = [autopilotHandle] {
    AutopilotSwitch* a = autopilotHandle.get();
    return a ? a->Describe() : std::string("off");
  };

  // The stats overlay, drawn by the panel's immediate-mode pass; its sections as the developer left them.
  auto* stats = context.root->AddComponent<Corvanta::Core::Stats::StatsRenderer>();
  context.root->AddComponent<Corvanta::Core::Stats::StatsRenderingPrefs>()->Bind(stats);

  // Has to come before the options are moved into the panel; pages filled after that would not
  // reach it.
  WireDeveloperModules(o, context, screensHandle, prefs);
  // The first function finds the panel when it is called, through the root's handle, because the
  // panel does not exist yet at this point. The second is a copy of showMap, taken while the
  // services are still in `o`.
  o.eventPages = MakeEventPages(
      [root = context.root->handle()] {
        Platform::SceneObject* r = root.get();
        if (AdminTools* tools = r ? FindDeveloperPanel(*r) : nullptr) tools->panel().HideAdminPanel();
      },
      s.showMap);

  auto* host = context.root->AddComponent<DeveloperPanelHost>();
  // The finished options are moved in here, after which `o` and the reference `s` are not to be
  // used. The host component owns the panel from now on.
  host->tools = std::make_unique<AdminTools>(Platform::Engine::Current(), *context.root, std::move(o));

  // Its fingers are a player's: the window's own mouse events (or the touch input headless), held
  // back while the panel or the scene lock takes the touches.
  AutopilotInput input;
  input.press = [display](bool down, Platform::Vector2 screen) { Platform::PressPointer(display, down, screen); };
  auto hostHandle = Platform::SceneObject::HandleOf(host);
  input.touchesHeld = [hostHandle] {
    DeveloperPanelHost* h = hostHandle.get();
    // The panel pointer is tested as well as the host, because the host drops the panel when it is
    // destroyed. An open panel is enough to hold touches; the scene lock is asked only when the
    // panel does not take them.
    if (h && h->tools && h->tools->panel().CapturesInput()) return true;
    SceneLockManager* lock = AppManager::sceneLockManager.get();
    return lock && lock->IsLockedTouch();
  };
  // Comes last because the input above needs the host's handle. The round screen is looked up on
  // each request and is null outside a round, and the fixed seed gives the autopilot the same
  // sequence in each run.
  autopilot->Bind(
      std::move(input),
      [screensHandle]() -> RadevoGameScreen* {
        ScreenManager* sm = screensHandle.get();
        return sm ? dynamic_cast<RadevoGameScreen*>(sm->ActiveScreen()) : nullptr;
      },
      kAutopilotSeed);
}

// Null before the panel has been wired and after its host has dropped it. The host keeps
// ownership, so callers use the pointer at once, as the event pages do to hide the panel.
AdminTools* FindDeveloperPanel(Platform::SceneObject& root) {
  auto* host = root.GetComponent<DeveloperPanelHost>();
  return host ? host->tools.get() : nullptr;
}

}  // namespace Tillbrook::Game
#endif
