/*
 * Connects the contest events to the rest of the game. The functions that take a service bag fill
 * a structure with callbacks and config readers and put it into the bag, from which the events
 * take it. The callbacks look up modules when they are called and fall back to a neutral value
 * when one is absent, so wiring can run before those modules exist. WireTournaments has to run
 * first, since the endless levels, the master league and the duels copy the profile, bots, ranks
 * and player callbacks it provided. The remaining functions work on the live-ops managers
 * directly: they hand stars to a running event, build map features or supply the duels' deal.
 */
#include "app/TournamentWiring.h"

#include <string>

#include "accounts/PlayerAvatarView.h"
#include "accounts/SyncUserProgressManager.h"
#include "app/AppContext.h"
#include "app/AppManager.h"
#include "app/CosmeticsWiring.h"
#include "app/OfferWallWiring.h"
#include "app/PvpWiring.h"
#include "app/SalesWiring.h"
#include "app/ServerWiring.h"
#include "core/ServiceBag.h"
#include "data/Knowledge.h"
#include "data/MapRecords.h"
#include "data/UserProfileData.h"
#include "economy/ShowMarket.h"
#include "economy/buffs/BuffsManager.h"
#include "economy/prices/CoinPricesRewardsManager.h"
#include "events/dice/DicesManager.h"
#include "events/dice/DicesViewConfig.h"
#include "events/dice/TournamentViews.h"
#include "events/endless/EndlessLevelsDialog.h"
#include "events/endless/EndlessLevelsManager.h"
#include "events/endless/EndlessLevelsMap.h"
#include "events/gemhunt/GemHuntManager.h"
#include "events/masterleague/MasterLeagueManager.h"
#include "events/masterleague/MasterLeagueViews.h"
#include "events/pvp/PvpBagManager.h"
#include "events/pvp/PvpCompetitionDialogMediator.h"
#include "events/pvp/PvpCompetitionManager.h"
#include "events/pvp/PvpDialogTemplates.h"
#include "events/pvp/PvpRibbonBalancer.h"
#include "game/balance/strategies/RadevoEconomicManager.h"
#include "game/cosmetics/CosmeticManager.h"
#include "game/status/PlayerStatusManager.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/kits/leaderboards/Leagues.h"
#include "liveops/kits/leaderboards/LeaguesDialogs.h"
#include "liveops/kits/tournaments/TournamentBoardScreen.h"
#include "map/LevelStartManager.h"
#include "map/MapScreenFeature.h"
#include "map/cosmetics/CustomizationDialog.h"
#include "platform/engine/SceneObject.h"
#include "resources/BaseResourceManager.h"
#include "resources/DataManager.h"
#include "resources/GameResourceManager.h"
#include "round/start/GameStarter.h"
#include "server/BackendConnection.h"
#include "services/BaseAnalyticsManager.h"
#include "services/SessionTracker.h"
#include "tutorial/LearningActions.h"
#include "tutorial/Tips.h"
#include "ui/framework/PickController.h"
#include "ui/framework/UiServices.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {
template <class T>
std::function<std::shared_ptr<const T>()> ConfigOf(GameResourceManager* game) {
  // The handle is resolved and the config fetched on each call, so a reader made before the
  // configs are there begins to answer once they are. A null manager or a missing configs factory
  // gives a null config, which callers must test for.
  return [handle = Platform::SceneObject::HandleOf(game)]() -> std::shared_ptr<const T> {
    GameResourceManager* g = handle.get();
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<T>() : nullptr;
  };
}

// Takes the first module of the type; null when there is none, so each caller has its own
// fallback.
PlayerStatusManager* Status() {
  const auto modules = AppManager::GetInheritorsOf<PlayerStatusManager>();
  return modules.empty() ? nullptr : modules.front();
}

// The league change of the last contests, shown by the map's start of screen in its place of the
// order of popups.
class LeaguesMapFeature final : public MapScreenFeature {
 public:
  explicit LeaguesMapFeature(std::shared_ptr<LeaguesPresenter> presenter) : presenter_(std::move(presenter)) {}
  std::vector<std::shared_ptr<IStartViewPresenter>> PlacedPresenters() override { return {presenter_}; }
  void Destroy() override { presenter_->Destroy(); }

 private:
  // Shared with the list handed out by PlacedPresenters, while the feature keeps its own reference
  // to destroy it.
  std::shared_ptr<LeaguesPresenter> presenter_;
};

// Null when there is no live-ops module, and also when the manager found under this name is
// missing or of another type, because the cast turns both into null.
std::shared_ptr<PvpCompetitionManager> Duels() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.empty() ? nullptr
                         : std::dynamic_pointer_cast<PvpCompetitionManager>(modules.front()->ManagerOfType("PvpCompetition"));
}

// What the duel dialog shows of the player and reaches of the game beside the duel event.
PvpDialogServices MakePvpDialogServices(const AppContext& c) {
  PvpDialogServices d;
  // The callbacks below copy this handle and do not capture the context, which is only a reference
  // here and may be gone when they run.
  const auto data = Platform::SceneObject::HandleOf(c.data);
  // The card is put together piece by piece from several modules; a missing module leaves its
  // fields at their defaults and the others are still filled.
  d.playerCard = [data] {
    PlayerAvatarData card;
    const auto cosmetics = AppManager::GetInheritorsOf<CosmeticManager>();
    if (!cosmetics.empty()) {
      card.UserName = cosmetics.front()->GetUserName();
      card.AvatarLink = cosmetics.front()->GetUserAvatarLink();
    }
    DataManager* d = data.get();
    const auto profile = d ? d->Profile() : nullptr;
    const auto accounts = AppManager::GetInheritorsOf<SyncUserProgressManager>();
    if (profile) {
      card.CountryCode = profile->countryCode;
      // The social id is shown only for a logged-in account, although the profile may hold one
      // without a login.
      if (!accounts.empty() && accounts.front()->IsLoggedIn()) card.SocialId = profile->SocialId();
    }
    // The rank is derived from the current level and not read from the profile.
    if (PlayerStatusManager* status = Status()) card.Rank = status->RankByLevel(status->CurrentLevel());
    return card;
  };
  // The duels are played on the device: only a game server that is named and lost stops them.
  d.isOnline = [] {
    // The cast is null for no connection and for any other kind of server, and both count as
    // online; only an HTTP server is asked for its state.
    auto* server = dynamic_cast<HttpBackendServer*>(Corvanta::Core::Structure::BaseAppManager::connection());
    return !server || server->IsOnline();
  };
  d.freeLevels = [data] {
    DataManager* d = data.get();
    const auto profile = d ? d->Profile() : nullptr;
    // Zero when either the profile or its helper store is missing, so the dialog offers no free
    // levels then.
    return profile && profile->FreeHelpers ? profile->FreeHelpers->GetCountByType(RewardTypes::freeLevels) : 0;
  };
  d.completedLevels = [data] {
    DataManager* d = data.get();
    const auto profile = d ? d->Profile() : nullptr;
    return profile ? profile->CompleteLevelsAmount() : 0;
  };
  // Each call makes a new mediator with services made for it, so no state carries over between two
  // openings of the editor.
  d.profileEditor = []() -> std::shared_ptr<IBaseDialogMediator> {
    return std::make_shared<CustomizationDialogMediator>(MakeCustomizationServices());
  };
  d.onSocialLinked = [](std::function<void()> linked) -> Platform::Subscription {
    const auto accounts = AppManager::GetInheritorsOf<SyncUserProgressManager>();
    // Without an accounts module the subscription is empty and "linked" is not called; nothing
    // tries again when such a module appears later.
    return accounts.empty() ? Platform::Subscription{} : accounts.front()->OnSocialNetworkHasLinked.Subscribe(std::move(linked));
  };
  return d;
}

Corvanta::Core::Sessions::SessionTracker* Sessions() {
  const auto modules = AppManager::GetInheritorsOf<Corvanta::Core::Sessions::SessionTracker>();
  return modules.empty() ? nullptr : modules.front();
}
// The gem hunt as the double-gems buff reads it: its run and the run's start on the calendar; it
// tells the buff of each start and stop of a run once the gem hunt is made.
class GemHuntBuffEvent final : public BuffEventState {
 public:
  // False until Attach has been given a gem hunt, and again after that hunt is gone.
  bool IsRunning() const override {
    const auto hunt = manager_.lock();
    return hunt && hunt->IsCurrentMetaGameEventActive();
  }
  int64_t StartTimeMs() const override {
    const auto hunt = manager_.lock();
    const auto liveOps = AppManager::GetInheritorsOf<LiveOpsManager>();
    // Zero stands for no known start: there is no hunt, or no live-ops module whose calendar could
    // be asked.
    if (!hunt || liveOps.empty()) return 0;
    return liveOps.front()->Calendar().GetEventStartTimestamp(hunt->Model().currentEventId);
  }
  void Attach(const std::shared_ptr<GemHuntManager>& hunt) {
    // The old subscriptions go first, so attaching a second hunt does not leave the buff listening
    // to both. Passing null only detaches.
    subscriptions_.clear();
    manager_ = hunt;
    if (!hunt) return;
    // Start and stop raise the same event without saying which it was, so a listener has to ask
    // IsRunning() afterwards. The callbacks capture this object, hence the subscriptions are kept
    // as its members.
    subscriptions_.push_back(
        hunt->OnStartedNewMetaGameEvent.Subscribe([this](const std::string&) { StartedOrStopped.Invoke(); }));
    subscriptions_.push_back(hunt->OnEventWasStopped.Subscribe([this](const std::string&) { StartedOrStopped.Invoke(); }));
  }

 private:
  // Weak, so that the buff's view of the hunt does not keep the hunt alive.
  std::weak_ptr<GemHuntManager> manager_;
  std::vector<Platform::Subscription> subscriptions_;
};

BuffsManager* Buffs() {
  const auto buffs = AppManager::GetInheritorsOf<BuffsManager>();
  return buffs.empty() ? nullptr : buffs.front();
}
}  // namespace

// The result is meant for two places: the buff that reads it and WireTournaments, which attaches
// the gem hunt to it. Both must get the same object, or the buff would not hear of the runs.
std::shared_ptr<BuffEventState> GemHuntBuffState() { return std::make_shared<GemHuntBuffEvent>(); }

// Provides the shared tournament services, the dice configs and the gem hunt's. The context is
// read only during this call; what the callbacks need later they hold as handles.
void WireTournaments(const AppContext& c, std::function<int32_t(std::string_view)> cohorts, ServiceBag& events,
                     std::shared_ptr<BuffEventState> gemHuntBuffs) {
  TournamentServices s;
  s.profile = [data = Platform::SceneObject::HandleOf(c.data)]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = data.get();
    return d ? d->Profile() : nullptr;
  };
  // An empty function would throw when called, so the default cohorts take its place before it is
  // wrapped.
  if (!cohorts) cohorts = SummaryCohorts();
  s.cohort = [cohorts = std::move(cohorts)](const std::string& name) { return cohorts(name); };
  s.bots = ConfigOf<BotsConfig>(c.game);
  s.ranks = ConfigOf<BotsRankConfig>(c.game);
  s.playerRank = [] {
    PlayerStatusManager* status = Status();
    return status ? status->CurrentRank() : 0;
  };
  // The fallback is 1 and not 0, so that the fallback rank of 0 still lies below the last rank.
  s.lastRank = [] {
    PlayerStatusManager* status = Status();
    return status ? status->LastRankIndex() : 1;
  };
  s.userName = [] {
    const auto cosmetics = AppManager::GetInheritorsOf<CosmeticManager>();
    return cosmetics.empty() ? std::string() : cosmetics.front()->GetUserName();
  };
  s.userAvatarLink = [] {
    const auto cosmetics = AppManager::GetInheritorsOf<CosmeticManager>();
    return cosmetics.empty() ? std::string() : cosmetics.front()->GetUserAvatarLink();
  };
  // Copies the profile reader set above, so it must stay after that assignment; copied earlier it
  // would be empty and no id would ever be found.
  s.userSocialId = [profile = s.profile] {
    const auto cosmetics = AppManager::GetInheritorsOf<CosmeticManager>();
    const auto p = profile ? profile() : nullptr;
    // Three conditions must hold for an id: a cosmetics module, a login and a profile. Otherwise
    // the text is empty.
    return !cosmetics.empty() && cosmetics.front()->IsLoggedIn() && p ? p->SocialId() : std::string();
  };
  s.sessionIndex = [] {
    auto* sessions = Sessions();
    return sessions ? sessions->Index() : 0;
  };
  s.msSinceLastSessionEnd = []() -> int64_t {
    // Only this kind of tracker can tell the time since the last session. Another kind, or no
    // tracker at all, makes the cast null and gives 0.
    auto* tracker = dynamic_cast<Corvanta::Core::Sessions::LMSessionTracker*>(Sessions());
    return tracker ? tracker->GetTimeOutFromLastSessionEnd() : 0;
  };
  // The competitors' pictures: the run's avatar queue and cache, without a client: a picture in
  // the cache is shown (the player's own is fetched by the map's plate), every other competitor
  // keeps the portrait the row draws.
  s.avatars = [] {
    // A local copy, so clearing the client below leaves the context of other users as it is.
    AvatarLoader::Context context = PlayerAvatar::DefaultContext();
    context.http = nullptr;
    return context;
  };
  // The structure is moved away here, so nothing below may read it; later wiring takes its copy
  // from the bag.
  events.Provide(std::move(s));
  TournamentViewTemplates::Register();
  LeaguesDialogTemplates::Register();
  events.Provide(DicesTournamentConfigs{ConfigOf<DicesTournamentConfig>(c.game), ConfigOf<DicesLeaderboardConfig>(c.game),
                                        ConfigOf<DicesViewConfig>(c.game), ConfigOf<DicesGameplayTimerConfig>(c.game)});
  GemHuntConfigs gems;
  gems.config = ConfigOf<GemHuntConfig>(c.game);
  gems.leaderboard = ConfigOf<GemHuntLeaderboardConfig>(c.game);
  gems.timer = ConfigOf<GemHuntGameplayTimerConfig>(c.game);
  gems.view = ConfigOf<GemHuntViewConfig>(c.game);
  gems.doubleGemsFactor = [] {
    BuffsManager* buffs = Buffs();
    // A factor of 1 leaves the gems as they are when there is no buffs module.
    return buffs ? buffs->ActiveMultiplier(BuffType::DoubleGems) : 1.0f;
  };
  // Looks for the buffs module once, at the time of the call: if it is absent, the caller gets an
  // empty subscription and hears nothing later either.
  gems.listenDoubleGems = [](std::function<void(bool)> heard) {
    BuffsManager* buffs = Buffs();
    if (!buffs) return Platform::Subscription();
    return buffs->BuffStateChangedEvent.Subscribe([heard = std::move(heard)](BuffType type, bool active) {
      // The event reports every type of buff, so the others are filtered out before the gem hunt
      // hears of it.
      if (type == BuffType::DoubleGems) heard(active);
    });
  };
  gems.doubleGemsOffered = [] {
    BuffsManager* buffs = Buffs();
    // Offered only while the buff is allowed and not already active, so the player is not offered
    // what is running.
    return buffs && buffs->IsBuffAllowed(BuffType::DoubleGems) && !buffs->IsBuffActive(BuffType::DoubleGems);
  };
  // Goes through the root object's handle at each call, since the component may not exist yet at
  // wiring time. A context without a root gives an empty handle, and the result is then null.
  auto levelStart = [root = c.root ? c.root->handle() : Platform::Handle<Platform::SceneObject>{}]() -> LevelStartManager* {
    Platform::SceneObject* r = root.get();
    return r ? r->GetComponent<LevelStartManager>() : nullptr;
  };
  gems.openLevelStartMarket = [levelStart] {
    if (LevelStartManager* m = levelStart()) m->ShowMarket(false);
  };
  gems.openMarket = [](const std::string& from) {
    ActionManager* queue = AppManager::mainActionManager.get();
    // Without the main queue the request is dropped, not kept for later.
    if (!queue) return;
    ShowMarket::Data market;
    market.autoShow = true;
    market.from = from;
    // The market data travels inside a std::any, so whoever handles SHOW_MARKET must cast it to
    // exactly ShowMarket::Data.
    queue->AddAction(std::make_shared<FXAction>(std::any(std::move(market)), ShowMarket::SHOW_MARKET, Priority::MAJOR));
  };
  // Brings back the concrete type behind GemHuntBuffState(). With null or another implementation
  // the cast is null, and the hunt below is simply not attached.
  auto state = std::dynamic_pointer_cast<GemHuntBuffEvent>(std::move(gemHuntBuffs));
  // Runs once the gem hunt is made. The callback shares ownership of the buff state, so the state
  // lives at least as long as these services.
  gems.ready = [state](const std::shared_ptr<GemHuntManager>& hunt) {
    if (state) state->Attach(hunt);
  };
  events.Provide(std::move(gems));
}

void WireEndlessLevels(const AppContext& c, std::function<int32_t(std::string_view)> cohorts, ServiceBag& events) {
  // A copy taken now: tournament services provided after this call would not reach the endless
  // levels.
  const TournamentServices t = events.Or<TournamentServices>();
  EndlessLevelsServices s;
  s.profile = t.profile;
  if (!cohorts) cohorts = SummaryCohorts();
  s.cohort = [cohorts = std::move(cohorts)](const std::string& name) { return cohorts(name); };
  // Zero while the map's records are not there, which a caller cannot tell from a map without
  // glades.
  s.gladeCount = [data = Platform::SceneObject::HandleOf(c.data)]() -> int32_t {
    DataManager* d = data.get();
    return d && d->Glades() ? static_cast<int32_t>(d->Glades()->Count()) : 0;
  };
  s.dropGladeStars = [data = Platform::SceneObject::HandleOf(c.data)](int32_t gladeId) {
    DataManager* d = data.get();
    if (!d || !d->Glades()) return;
    // A glade without a record is left alone; for one that has it, the star progress starts again
    // from zero.
    if (const auto glade = d->Glades()->Get(gladeId, false)) glade->SetStarsProgress(0);
  };
  s.balance = ConfigOf<EndlessLevelsBalanceConfig>(c.game);
  s.config = ConfigOf<EndlessLevelsConfig>(c.game);
  s.leaderboard = ConfigOf<EndlessLevelsLeaderboardConfig>(c.game);
  s.bots = t.bots;
  s.ranks = t.ranks;
  s.playerRank = t.playerRank;
  s.lastRank = t.lastRank;
  s.userName = t.userName;
  s.sessionIndex = t.sessionIndex;
  s.msSinceLastSessionEnd = t.msSinceLastSessionEnd;
  // The introduction at the badge and the new glades' tip at the glade's bar, closed by a touch.
  s.hint = [](EndlessLevelsHints::Kind kind, EndlessLevelsHints::Target target, std::function<void(bool)> done) {
    // Everything that is not the introduction takes the second branch, so a new kind of hint would
    // show the new glades' tip until it gets a branch of its own. Only the introduction names a
    // knowledge; the other passes NONE.
    if (kind == EndlessLevelsHints::Kind::Ftue)
      QueueHint(LearningActionTypes::SHOW_ENDLESS_LEVELS_FTUE, Knowledge::ENDLESS_LEVELS_BADGE,
                TipTemplates::kEndlessLevelsFtueHint, "endless_levels_ftue_hint", std::move(target), std::move(done));
    else
      QueueHint(LearningActionTypes::SHOW_ENDLESS_LEVELS_NEW_GLADES_HINT, Knowledge::NONE,
                TipTemplates::kEndlessLevelsNewGladesHint, "endless_levels_new_glades_hint", std::move(target), std::move(done));
  };
  // The level start is a module of the application object, made after the events.
  auto levelStart = [root = c.root ? c.root->handle() : Platform::Handle<Platform::SceneObject>{}]() -> LevelStartManager* {
    Platform::SceneObject* r = root.get();
    return r ? r->GetComponent<LevelStartManager>() : nullptr;
  };
  s.levelStartByDialog = [levelStart] {
    LevelStartManager* m = levelStart();
    // Answers false while the level start does not exist, so the caller takes the way without a
    // dialog.
    return m && m->IsLevelStartByDialog();
  };
  s.openLevelStart = [levelStart](const std::string& origin) {
    if (LevelStartManager* m = levelStart()) m->ShowLevelStartDialog(origin, /*autoOpen=*/false);
  };
  events.Provide(std::move(s));
  EndlessLevelsViewTemplates::Register();
}

// Stars count only while the event runs: with no live-ops module, no endless levels manager or no
// active event they are dropped without a trace.
void AddEndlessPendingStars(int32_t stars) {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  if (modules.empty()) return;
  auto endless = std::dynamic_pointer_cast<EndlessLevelsManager>(modules.front()->ManagerOfType("EndlessLevels"));
  if (endless && endless->IsCurrentMetaGameEventActive()) endless->AddPendingStars(stars);
}

void WireMasterLeague(const AppContext& c, ServiceBag& events) {
  // Same order as for the endless levels: the tournament services must already be in the bag, as
  // the shared callbacks are copied from them here.
  const TournamentServices t = events.Or<TournamentServices>();
  MasterLeagueServices s;
  s.profile = t.profile;
  s.cohort = t.cohort;
  s.bots = t.bots;
  s.ranks = t.ranks;
  s.playerRank = t.playerRank;
  s.lastRank = t.lastRank;
  s.userName = t.userName;
  s.sessionIndex = t.sessionIndex;
  s.msSinceLastSessionEnd = t.msSinceLastSessionEnd;
  // The league ends where the endless levels begin: on their glade.
  s.endlessGlade = [endless = ConfigOf<EndlessLevelsBalanceConfig>(c.game)] {
    const auto balance = endless();
    return balance ? balance->currentEndlessLevelsGladeIndex : 0;
  };
  s.config = ConfigOf<MasterLeagueConfig>(c.game);
  s.balance = ConfigOf<MasterLeagueBalanceConfig>(c.game);
  s.leaderboard = ConfigOf<MasterLeagueLeaderboardConfig>(c.game);
  s.gladeCount = [data = Platform::SceneObject::HandleOf(c.data)]() -> int32_t {
    DataManager* d = data.get();
    return d && d->Glades() ? static_cast<int32_t>(d->Glades()->Count()) : 0;
  };
  // The start hint: a tip at the badge, closed by a touch.
  s.startHint = [](MasterLeagueServices::HintTarget target, std::function<void(bool)> done) {
    QueueHint(LearningActionTypes::SHOW_MASTER_LEAGUE_BADGE_HINT, Knowledge::MASTER_LEAGUE_BADGE,
              TipTemplates::kMasterLeagueFtueHint, "master_league_hint", std::move(target), std::move(done));
  };
  // The final score at every run's end: its knowledge is forgotten first, so that it shows each
  // time; the words and the look follow the place.
  s.finalScoreHint = [profile = t.profile](Platform::Handle<Platform::SceneObject> anchor, int32_t place,
                                           std::function<void()> done) {
    // Has to come before the hint is queued, as the hint is tied to this same knowledge.
    if (const auto p = profile ? profile() : nullptr; p && p->learningProgressData)
      p->learningProgressData->Drop(Knowledge::MASTER_LEAGUE_FINAL_SCORE_INTRODUCING);
    // Place 1 has its own text, 2 and 3 share one, 4 to 10 another, and all else the last: place 3
    // almost won, place 10 gets the consolation text, place 11 the one for efforts. A place of 0
    // or less also ends at the last.
    const char* text = place == 1                  ? "master_league_final_score_hint_1"
                       : place == 2 || place == 3  ? "standard_text_almost_won"
                       : place >= 4 && place <= 10 ? "standard_text_consolation_prize"
                                                   : "standard_text_present_for_efforts";
    // The look changes between places 3 and 4, as the text does: 1 to 3 use the top template. The
    // lower bound keeps a place of 0 or less out of it.
    QueueHint(
        LearningActionTypes::MASTER_LEAGUE_FINAL_SCORE_INTRODUCING, Knowledge::MASTER_LEAGUE_FINAL_SCORE_INTRODUCING,
        place >= 1 && place < 4 ? TipTemplates::kMasterLeagueFinalScoreTopHint : TipTemplates::kMasterLeagueFinalScoreHint, text,
        [anchor] { return anchor; },
        [done = std::move(done)](bool) {
          // Called whichever value the tip reports, because the dialog waiting for it must go on
          // in both cases.
          if (done) done();
        },
        // The league's end dialog waits for this tip while the map's queue waits for the dialog.
        /*atOnce=*/true);
  };
  events.Provide(std::move(s));
}

// Follows the same rule as the endless levels' stars: without an active league they are dropped,
// not stored for the next run.
void AddMasterLeaguePendingStars(int32_t stars) {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  if (modules.empty()) return;
  auto league = std::dynamic_pointer_cast<MasterLeagueManager>(modules.front()->ManagerOfType("MasterLeague"));
  if (league && league->IsCurrentMetaGameEventActive()) league->AddPendingStars(stars);
}

// Null tells the caller that there is no league to show on the map. The glade is read once, here,
// and is 0 without a profile, so the feature is given the glade of the moment the map was built.
std::shared_ptr<MapScreenFeature> MakeMasterLeagueMapFeature(RadevoLevelMapScreen& screen) {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  if (modules.empty()) return nullptr;
  auto league = std::dynamic_pointer_cast<MasterLeagueManager>(modules.front()->ManagerOfType("MasterLeague"));
  if (!league) return nullptr;
  const auto data = AppManager::GetInheritorsOf<DataManager>();
  const auto profile = data.empty() ? nullptr : data.front()->Profile();
  return std::make_shared<MasterLeagueMapFeature>(screen, std::move(league), profile ? profile->CurrentGladeId() : 0);
}

std::shared_ptr<MapScreenFeature> MakeEndlessLevelsMapFeature(RadevoLevelMapScreen& screen) {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  if (modules.empty()) return nullptr;
  auto endless = std::dynamic_pointer_cast<EndlessLevelsManager>(modules.front()->ManagerOfType("EndlessLevels"));
  if (!endless) return nullptr;
  // The queue is passed as it is at this moment and may be null, unlike in MakeLeaguesMapFeature,
  // which passes a function that asks for it later.
  return std::make_shared<EndlessLevelsMapFeature>(screen, std::move(endless), UiServices::mainActionManager.get());
}

// Builds on the tournament services like the two events above, so it too must run after
// WireTournaments.
void WirePvpCompetition(const AppContext& c, ServiceBag& events) {
  const TournamentServices t = events.Or<TournamentServices>();
  PvpCompetitionServices s;
  s.profile = t.profile;
  s.config = ConfigOf<PvpCompetitionConfig>(c.game);
  s.bots = t.bots;
  s.ranks = t.ranks;
  s.playerRank = t.playerRank;
  s.lastRank = t.lastRank;
  // The highest rank is the rank of the highest level; without a status module it is 1, the same
  // fallback as for the last rank.
  s.maxRank = [] {
    PlayerStatusManager* status = Status();
    return status ? status->RankByLevel(status->MaxLevel()) : 1;
  };
  s.userName = t.userName;
  s.sessionIndex = t.sessionIndex;
  s.msSinceLastSessionEnd = t.msSinceLastSessionEnd;
  // Holds a handle to the prices and asks at each call, so a changed price is seen; 0 when the
  // module is gone.
  s.levelPrice = [prices = Platform::SceneObject::HandleOf(c.prices)] {
    CoinPricesRewardsManager* p = prices.get();
    return p ? p->GetLevelPrice() : 0;
  };
  s.lastRound = [] { return GameStarter::Sessions().GetLastGame(); };
  // The duel's round starter, made anew for every map visit.
  s.makeStarter = [] { return MakeDuelStarter(); };
  PvpDialogTemplates::Register();
  // The duel dialog of the run (and of its end), over the duel event as the live-ops module holds it.
  s.mainDialog = [dialog = MakePvpDialogServices(c)](bool autoShow) -> std::shared_ptr<IBaseDialogMediator> {
    const auto duels = Duels();
    // Callers must accept null: without a duel manager there is no dialog to open.
    if (!duels) return nullptr;
    return std::make_shared<PvpCompetitionDialogMediator>(duels, dialog, autoShow, duels->NeedToShowEndingFlow());
  };
  s.showMarket = [](const std::string& source) {
    ActionManager* queue = AppManager::mainActionManager.get();
    if (!queue) return;
    ShowMarket::Data market;
    market.autoShow = true;
    // The gem hunt's market request leaves this field at its default; the duels set it.
    market.forced = true;
    market.from = source;
    queue->AddAction(std::make_shared<FXAction>(std::any(std::move(market)), ShowMarket::SHOW_MARKET, Priority::MAJOR));
  };
  events.Provide(std::move(s));
}

// Nothing is looked up here: each callback searches when the board asks, so this can be called
// before the modules and factories exist.
TournamentBoardServices TournamentBoardServicesOfGame() {
  TournamentBoardServices s;
  s.tips = []() -> std::shared_ptr<TutorialFactory> {
    // Walks the registered factories in order and takes the first that makes tips; null if none
    // does.
    for (const auto& f : Corvanta::Core::ResourceManagement::BaseResourceManager::factories())
      if (auto tips = std::dynamic_pointer_cast<TutorialFactory>(f)) return tips;
    return nullptr;
  };
  s.touches = []() -> Platform::Event<Platform::SceneObject*, Platform::Vector3>* {
    const auto picks = AppManager::GetInheritorsOf<input::PickController>();
    // Points into the pick controller itself, so the pointer must not be kept beyond that module's
    // life.
    return picks.empty() || !picks.front() ? nullptr : &picks.front()->onTouchOrthographic;
  };
  s.offers = [] { return MakeTournamentBoardOffers(); };
  return s;
}

void WirePvpDeal(RadevoEconomicManager& economics) {
  // The duels' outcome bag, asked at every duel round from the running duel event.
  economics.SetStrategyMaker(RadevoEconomicManager::Strategy::PvpRibbon, [] {
    // The balancer gets a function and not a manager, so it follows the live-ops module's current
    // duel event and gets null while there is none.
    return std::make_shared<PvpRibbonBalancer>([]() -> PvpBagManager* {
      const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
      if (modules.empty()) return nullptr;
      auto duels = std::dynamic_pointer_cast<PvpCompetitionManager>(modules.front()->ManagerOfType("PvpCompetition"));
      // The shared pointer ends with this call, so the raw pointer returned does not keep the duel
      // event alive; use it at once and ask again next time.
      return duels ? duels->BagManager() : nullptr;
    });
  });
}

// Needs the data module at the time of the call and returns null without it; the profile may still
// come later, as it is read through the handle.
std::shared_ptr<MapScreenFeature> MakeLeaguesMapFeature(RadevoLevelMapScreen&) {
  const auto data = AppManager::GetInheritorsOf<DataManager>();
  if (data.empty()) return nullptr;
  auto leagues = std::make_shared<LeaguesManager>(
      [h = Platform::SceneObject::HandleOf(data.front())]() -> std::shared_ptr<UserLeagueData> {
        DataManager* d = h.get();
        const auto profile = d ? d->Profile() : nullptr;
        // Asked anew each time, so a profile that has been replaced is followed; null without a
        // profile.
        return profile ? profile->LeagueData : nullptr;
      },
      [](const Corvanta::Analytics::HACustomEvent& e) {
        // Without an analytics manager the event is dropped and the league change still goes on.
        if (auto* analytics = AppManager::analyticsManager.get()) analytics->Send(e);
      });
  return std::make_shared<LeaguesMapFeature>(
      std::make_shared<LeaguesPresenter>(std::move(leagues), [] { return UiServices::mainActionManager.get(); }));
}

}  // namespace Tillbrook::Game
