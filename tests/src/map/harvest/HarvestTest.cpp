// The harvest: the record's state over a manual clock, the clock's repairs, the manager's
// collection (once per ripening, with the buff and the advertisement), its steps and flights, an
// interrupted collection, and the map button's states.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "../MapTestSupport.h"
#include "core/ActionManager.h"
#include "economy/AccountantManager.h"
#include "map/harvest/AnimalDecoration.h"
#include "map/harvest/GUIHarvestButton.h"
#include "map/harvest/HarvestAction.h"
#include "map/harvest/HarvestAnimations.h"
#include "map/harvest/HarvestClock.h"
#include "map/harvest/HarvestSectors.h"
#include "map/harvest/RadevoHarvestManager.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "services/AnalyticsEvent.h"
#include "services/NotificationManager.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/views/FXAction.h"

namespace {

using namespace Tillbrook::Game;
using MapTest::CatalogMap;
using MapTest::MapWorld;
using Platform::SceneObject;

std::shared_ptr<UserHarvestData> Timer(double begin, double end, int64_t period) {
  auto h = std::make_shared<UserHarvestData>();
  h->beginTime = begin;
  h->endTime = end;
  h->growPeriod = period;
  return h;
}

// A restart as the data module does it: the records read back, the profile linked to its catalog.
void Restart(MapWorld& world) {
  world.Load();
  world.Profile()->InjectData(std::make_shared<ProfileData>());
}

// ---- the record ----

TEST(HarvestRecord, TheStateFollowsTheClockByTheRemainingTimeAndTheStoredPeriod) {
  struct Case {
    double end;
    int64_t now;
    HARVEST_PROGRESS state;
    int64_t remains;
    int64_t after;
  };
  const Case cases[] = {
      {4600, 4000, HARVEST_PROGRESS::GROW_START, 600, 0},
      {4600, 1000, HARVEST_PROGRESS::GROW_START, 3600, 0},
      {4600, 4599, HARVEST_PROGRESS::GROW_START, 1, 0},
      {4600, 4600, HARVEST_PROGRESS::GROW_COMPLETE, 0, 0},
      {4600, 4700, HARVEST_PROGRESS::GROW_COMPLETE, 0, 100},
      // An end more than a period away (a clock set back) shows one period, still growing.
      {10000 + 9000, 10000, HARVEST_PROGRESS::GROW_START, 3600, 0},
      {10000 + 86400, 10000, HARVEST_PROGRESS::GROW_START, 3600, 0},
      {0, 10000, HARVEST_PROGRESS::NONE, 0, 0},
      {-5, 10000, HARVEST_PROGRESS::NONE, 0, 0},
  };
  for (const auto& c : cases) {
    const auto h = Timer(1000, c.end, 3600);
    EXPECT_EQ(h->StateAt(c.now), c.state) << "end " << c.end << " now " << c.now;
    EXPECT_EQ(h->GetTimeRemains(c.now), c.remains) << "end " << c.end << " now " << c.now;
    EXPECT_EQ(h->GetTimeAfter(c.now), c.after) << "end " << c.end << " now " << c.now;
    EXPECT_EQ(h->UpdateProgress(c.now, true), c.remains);
    EXPECT_EQ(h->HarvestProgress(), c.state);
  }
}

TEST(HarvestRecord, ACollectionStartsTheNextPeriodShortenedOnlyByARunningSpeedUpAboveOne) {
  struct Case {
    HarvestSpeedModifier modifier;
    double end;
    int64_t period;
  };
  const Case cases[] = {
      {{6000, 3}, 6200, 1200},  // running factor 3
      {{5000, 3}, 8600, 3600},  // ended at the collection second
      {{6000, 0}, 8600, 3600},  // a factor of 0 never gives an instant harvest
      {{6000, 1}, 8600, 3600},
  };
  for (const auto& c : cases) {
    auto h = Timer(1000, 4600, 3600);
    h->speedModifier = c.modifier;
    std::vector<std::pair<HARVEST_PROGRESS, std::string>> events;
    h->OnProgressChanged.Add([&](HARVEST_PROGRESS p, const std::string& ctx) { events.emplace_back(p, ctx); });
    EXPECT_EQ(h->GetGrowPeriod(5000), c.period);
    h->SetCollected(5000);
    EXPECT_EQ(h->BeginTime(), 5000);
    EXPECT_EQ(h->EndTime(), c.end);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, HARVEST_PROGRESS::HARVEST_COLLECT);
    EXPECT_EQ(events[0].second, "");
  }
}

TEST(HarvestRecord, StateEventsComeOnAChangeOrAnInitialCheckAndTheGuideOpensWithoutOne) {
  auto h = Timer(1000, 4600, 3600);
  std::vector<std::pair<HARVEST_PROGRESS, std::string>> events;
  h->OnProgressChanged.Add([&](HARVEST_PROGRESS p, const std::string& ctx) { events.emplace_back(p, ctx); });
  h->UpdateProgress(4000, true);
  h->UpdateProgress(4100, false);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], std::make_pair(HARVEST_PROGRESS::GROW_START, std::string("Timer")));
  h->UpdateProgress(4600, false);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].first, HARVEST_PROGRESS::GROW_COMPLETE);

  auto g = Timer(1000, 4600, 3600);
  int guideEvents = 0;
  g->OnProgressChanged.Add([&](HARVEST_PROGRESS, const std::string&) { ++guideEvents; });
  g->OpenForTutorial(2000);
  EXPECT_EQ(guideEvents, 0);
  EXPECT_EQ(g->GetTimeRemains(2000), 0);

  // The wheel's speed-up: ready now, and afterwards the factor reads 1.
  g->ApplySpeedUpModifier({3000, 0}, 3000);
  EXPECT_EQ(g->StateAt(3000), HARVEST_PROGRESS::GROW_COMPLETE);
  EXPECT_EQ(g->SpeedModifier().GetValue(3000), 1);
}

TEST(HarvestRecord, AClockSetBackAndReturnedGainsNothingAndANewTimerStartsReady) {
  MapWorld world({CatalogMap(1, {2})});
  auto harvest = world.Profile()->Harvest;
  ASSERT_NE(harvest, nullptr);
  // A new player: ready at once, and saved so.
  harvest->growPeriod = 3600;
  harvest->SolveTimeIssues(50000);
  harvest->UpdateProgress(50000, true);
  EXPECT_EQ(harvest->HarvestProgress(), HARVEST_PROGRESS::GROW_COMPLETE);
  EXPECT_EQ(harvest->BeginTime(), 1);
  EXPECT_EQ(harvest->EndTime(), 1);

  // Collected at 50000, seen by a map visit at 53000 with 600 s left; then the clock is set back
  // and returned, each reading seen by a map visit after a restart. The end stays where it was:
  // what a set-back shows is capped at the period, and the return finds the 600 s again.
  harvest->SetCollected(50000);
  harvest->UpdateProgress(53000, true);
  const struct {
    const char* what;
    int64_t now;
    int64_t left;
  } visits[] = {
      {"an hour back", 49400, 3600}, {"returned", 53000, 600},   {"a day back", 53000 - 86400, 3600},
      {"returned", 53000, 600},      {"ripe on time", 53600, 0},
  };
  for (const auto& v : visits) {
    SCOPED_TRACE(v.what);
    Restart(world);
    harvest = world.Profile()->Harvest;
    harvest->SolveTimeIssues(v.now);
    harvest->UpdateProgress(v.now, true);
    EXPECT_EQ(harvest->GetTimeRemains(v.now), v.left);
    EXPECT_EQ(harvest->StateAt(v.now), v.left > 0 ? HARVEST_PROGRESS::GROW_START : HARVEST_PROGRESS::GROW_COMPLETE);
    EXPECT_EQ(harvest->EndTime(), 53600);
  }

  // An end no play gives (beyond one period after the begin, up to the far future a damaged save
  // holds) ends one period after the begin; a clock that moved on normally is left alone.
  for (const double end : {4601.0, 9.3e11, 1e300}) {
    auto far = Timer(1000, end, 3600);
    far->SolveTimeIssues(2000);
    EXPECT_EQ(far->EndTime(), 4600) << end;
    EXPECT_EQ(far->GetTimeRemains(2000), 2600) << end;
  }
  auto normal = Timer(1000, 4600, 3600);
  normal->SolveTimeIssues(2000);
  EXPECT_EQ(normal->EndTime(), 4600);
}

TEST(HarvestRecord, ASaveWithoutAPeriodTakesTheCatalogs) {
  auto catalog = std::make_shared<HarvestData>();
  catalog->growPeriod = 14400;
  auto h = Timer(0, 0, 0);
  h->InjectData(catalog);
  EXPECT_EQ(h->GrowPeriod(), 14400);
  auto kept = Timer(0, 0, 600);
  kept->InjectData(catalog);
  EXPECT_EQ(kept->GrowPeriod(), 600);
}

// ---- the clock ----

TEST(HarvestClock, TheDeviceClockIsReadOnceARunAndTheServersIsPreferred) {
  int64_t device = 1000000;
  int64_t server = 0;
  double real = 10;
  HarvestClock clock({[&] { return device; }, [&] { return server; }, [&] { return real; }});
  EXPECT_EQ(clock.NowInSeconds(), 1000000);
  real += 65.5;
  device += 65;
  EXPECT_EQ(clock.NowInSeconds(), 1000065);
  // The player moves the device's clock a day on, then a day back: the harvest's clock runs on.
  device += 86400;
  EXPECT_EQ(clock.NowInSeconds(), 1000065);
  device -= 2 * 86400;
  real += 5;
  EXPECT_EQ(clock.NowInSeconds(), 1000070);
  // Back in the foreground: the device's clock is read again.
  clock.Reanchor();
  EXPECT_EQ(clock.NowInSeconds(), device);
  // Once the server's time is known it is the clock.
  server = 2000000;
  EXPECT_EQ(clock.NowInSeconds(), 2000000);
}

// ---- the manager ----

struct HarvestWorld {
  Platform::Engine engine;
  MapWorld world;
  std::shared_ptr<SceneObject> root = SceneObject::Create("App");
  AccountantManager* ledger = root->AddComponent<AccountantManager>();
  // What the harvest asks of the notifications, in order ("+key delay" and "-key").
  struct Notifications : Corvanta::Notifications::INotificationManager {
    std::vector<std::string> asked;
    void CreateBasicNotification(const std::string& key, int64_t delaySeconds) override {
      asked.push_back("+" + key + " " + std::to_string(delaySeconds));
    }
    void CreateEventNotification(const Corvanta::Notifications::PushNotificationData& data) override {
      asked.push_back("+" + data.key + " @" + std::to_string(data.startTimestamp));
    }
    void CancelNotification(const std::string& key) override { asked.push_back("-" + key); }
  };
  std::unique_ptr<Notifications> notifications = std::make_unique<Notifications>();
  ActionManager queue;
  int64_t now = 100000;
  int32_t baseCoins = 101;
  float buff = 1;
  std::vector<std::pair<std::string, std::map<std::string, Corvanta::Analytics::AnalyticsValue>>> events;
  std::vector<std::pair<std::string, int32_t>> bookings;  // source, amount
  std::vector<std::string> posted;                        // harvest steps, in queue order
  DoubleHarvestForAdMediator::Network ad;
  HarvestCollectAnimation::Parts parts;  // the flights' containers (none: nothing flies)
  std::unique_ptr<HarvestAnimationManager> flights;
  std::unique_ptr<RadevoHarvestManager> manager;

  explicit HarvestWorld(std::vector<std::shared_ptr<LevelMapData>> maps = {CatalogMap(1, {2, 2}), CatalogMap(2, {2}, 3, 5)})
      : world(std::move(maps)) {
    ledger->SetProfile(world.Profile());
    ledger->OnCoinsWereChanged.Add([this](int32_t amount, const std::string& source) { bookings.emplace_back(source, amount); });
    queue.AddListenerOfAdding<HarvestAction>([this](const BaseAction::ActionPtr& a) { posted.push_back(a->type); });
    world.Profile()->Harvest->growPeriod = 3600;
  }
  RadevoHarvestManager& Make() {
    RadevoHarvestManager::Services s;
    s.harvest = world.Profile()->Harvest;
    s.actionManager = &queue;
    s.now = [this] { return now; };
    s.baseCoins = [this] { return baseCoins; };
    s.buffMultiplier = [this] { return buff; };
    s.ledger = ledger;
    s.sendAnalytics = [this](const Corvanta::Analytics::HACustomEvent& e) {
      std::map<std::string, Corvanta::Analytics::AnalyticsValue> params(e.map().begin(), e.map().end());
      events.emplace_back(e.name(), params);
    };
    s.notifications = notifications.get();
    s.levelMaps = [this] { return world.Maps(); };
    s.adMediator = std::make_shared<DoubleHarvestForAdMediator>(ad);
    s.routineHost = HostOf(ledger);
    if (manager) manager->Destroy();
    if (flights) flights->Destroy();
    flights =
        std::make_unique<HarvestAnimationManager>(nullptr, std::make_shared<HarvestAnimationFactory>(HostOf(ledger), parts));
    flights->Init(queue);
    flights->Start();
    manager = std::make_unique<RadevoHarvestManager>(std::move(s));
    return *manager;
  }
  void Frames(int n = 3, float dt = 1 / 60.f) {
    for (int i = 0; i < n; ++i) {
      queue.Update();
      engine.Step(dt);
    }
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& e : events) n += e.first == name;
    return n;
  }
  int32_t Booked(const std::string& source) const {
    int32_t sum = 0;
    for (const auto& [s, a] : bookings)
      if (s == source) sum += a;
    return sum;
  }
};

TEST(HarvestManager, AReadyHarvestIsCollectedOncePerRipeningAndRipensAgainAfterItsPeriod) {
  HarvestWorld w;
  const int32_t coins = w.world.Profile()->coins;
  auto& m = w.Make();
  // A new player's harvest is ready when the map opens, and says so once.
  EXPECT_EQ(m.HarvestProgress.Value(), HARVEST_PROGRESS::GROW_COMPLETE);
  EXPECT_EQ(w.Count("harvestReady"), 1);
  EXPECT_EQ(std::get<std::string>(w.events[0].second["from"]), "Timer");
  m.ShowHarvestProgress(true, "Timer");  // the entry pass shows it again
  EXPECT_EQ(w.Count("harvestReady"), 1);

  int early = 0;
  m.OnButtonClickedEarlyer.Add([&] { ++early; });
  m.TryCollectHarvest();
  m.TryCollectHarvest();  // growing again: too early
  w.queue.Update();
  EXPECT_EQ(w.Booked("Harvest"), 101);
  EXPECT_EQ(w.world.Profile()->coins, coins + 101);
  EXPECT_EQ(early, 1);
  EXPECT_EQ(w.Booked("AdvertisementHarvest"), 0);
  EXPECT_EQ(w.posted, (std::vector<std::string>{"SHOW_HARVEST_PROGRESS", "SHOW_HARVEST_PROGRESS", "SHOW_HARVEST_PROGRESS",
                                                "SHOW_COLLECT_HARVEST", "TIME_INTERVAL_CALLBACK", "SHOW_HARVEST_PROGRESS",
                                                "HARVEST_ANIMATION_COMPLETED"}));
  // "time": collected in the second it became ready; "timeToNext": 3600 s in minutes.
  const auto& get = w.events.back();
  ASSERT_EQ(get.first, "getHarvest");
  EXPECT_EQ(std::get<int64_t>(get.second.at("coins")), 101);
  EXPECT_EQ(std::get<int64_t>(get.second.at("timeToNext")), 60);
  // Collecting starts the next growing: its reminder at the growing time, the waiting reminder gone.
  // (A ripe harvest asked for the waiting reminder before; asking again replaces it.)
  ASSERT_GE(w.notifications->asked.size(), 3u);
  EXPECT_EQ(w.notifications->asked.front(), "+HarvestRemained 0");
  EXPECT_EQ(std::vector<std::string>(w.notifications->asked.end() - 2, w.notifications->asked.end()),
            (std::vector<std::string>{"+HarvestComplete 3600", "-HarvestRemained"}));

  // The re-check waits in real time for the end second.
  w.now += 3599;
  w.Frames(2, 1799.5f);
  EXPECT_NE(m.HarvestProgress.Value(), HARVEST_PROGRESS::GROW_COMPLETE);
  w.now += 1;
  w.Frames(2, 1.0f);
  EXPECT_EQ(m.HarvestProgress.Value(), HARVEST_PROGRESS::GROW_COMPLETE);
  EXPECT_EQ(w.Count("harvestReady"), 2);
  // Ripe and not yet gathered: the waiting reminder, at its own delay.
  EXPECT_EQ(w.notifications->asked.back(), "+HarvestRemained 0");
  m.TryCollectHarvest();
  EXPECT_EQ(w.Booked("Harvest"), 202);
}

TEST(HarvestManager, TheBuffAndTheAdvertisementMultiplyAndAnAnsweredOfferBooksOnce) {
  HarvestWorld w;
  w.buff = 1.5f;
  bool adAvailable = true;
  std::function<void(bool)> pendingAd;
  w.ad.isAvailable = [&] { return adAvailable; };
  w.ad.show = [&](std::function<void(bool)> done) { pendingAd = std::move(done); };
  std::vector<std::shared_ptr<BaseAction>> dialogs;
  w.queue.AddListenerOfAdding<FXAction>([&](const BaseAction::ActionPtr& a) {
    if (a->type == FXAction::SHOW_DIALOG) dialogs.push_back(a);
  });
  auto& m = w.Make();
  EXPECT_EQ(m.GetHarvestCoinsAmount(), 152);
  m.TryCollectHarvest();
  w.Frames(1);
  ASSERT_EQ(dialogs.size(), 1u);
  const auto* data = dialogs[0]->DataAs<ShowDialogAnimation::Data>();
  ASSERT_NE(data, nullptr);
  auto mediator = std::dynamic_pointer_cast<HarvestDialogMediator>(data->mediator);
  ASSERT_NE(mediator, nullptr);
  EXPECT_EQ(mediator->data().Value, 152);
  EXPECT_EQ(mediator->data().ValueWithAd, 304);
  m.TryCollectHarvest();  // the offer is open: a second request is ignored
  w.Frames(1);
  EXPECT_EQ(dialogs.size(), 1u);

  // Closed without an answer: nothing booked, and the harvest can be collected again.
  data->onDisappearCallback();
  EXPECT_TRUE(w.bookings.empty());
  EXPECT_FALSE(m.IsCollecting());
  m.TryCollectHarvest();
  w.Frames(1);
  ASSERT_EQ(dialogs.size(), 2u);
  auto second = std::dynamic_pointer_cast<HarvestDialogMediator>(dialogs[1]->DataAs<ShowDialogAnimation::Data>()->mediator);
  second->ActionHandler("APPLY");
  ASSERT_TRUE(pendingAd);
  pendingAd(true);
  pendingAd(true);  // a network that reports twice books nothing more
  EXPECT_EQ(w.Booked("Harvest"), 152);
  EXPECT_EQ(w.Booked("AdvertisementHarvest"), 152);
  EXPECT_EQ(m.HarvestRewards.front()->Coins, 304);
  // The offer answered once more after the booking: the harvest grows again and pays nothing.
  second->ActionHandler("YES");
  w.Frames(1);
  EXPECT_EQ(w.Booked("Harvest"), 152);

  // The network's report of that one view, told again once the next harvest has ripened (a late
  // duplicate): the view was paid, so the new harvest is neither collected nor doubled by it.
  w.now += 3600 + 1;
  w.Frames(1);
  ASSERT_EQ(m.GetTimeRemains(), 0) << "ripe again";
  pendingAd(true);
  w.Frames(1);
  EXPECT_EQ(w.Booked("Harvest"), 152);
  EXPECT_EQ(w.Booked("AdvertisementHarvest"), 152);
  EXPECT_EQ(m.GetTimeRemains(), 0) << "the ripe harvest waits for the player";
}

TEST(HarvestManager, TheRewardListHoldsTheCoinsThenTheCropsOfTheCompleteGladesInMapOrder) {
  HarvestWorld w;
  for (int32_t id : {2, 1, 3})
    for (const auto& map : w.world.Maps())
      for (const auto& g : map->Glades)
        if (g && g->Id == id) g->SetIsComplete(true);
  // Glade 3's crop is named by its catalog harvest.
  for (const auto& g : w.world.Map(2)->Glades)
    if (g->Id == 3) g->Data->Harvest = std::make_shared<HarvestReward>(7, "Pumpkins", 0);
  auto& m = w.Make();
  ASSERT_EQ(m.HarvestRewards.size(), 4u);
  EXPECT_EQ(m.HarvestRewards[0]->Coins, 101);
  std::vector<int32_t> crops;
  for (size_t i = 1; i < m.HarvestRewards.size(); ++i) {
    crops.push_back(m.HarvestRewards[i]->Id);
    EXPECT_EQ(m.HarvestRewards[i]->Coins, 0);
  }
  EXPECT_EQ(crops, (std::vector<int32_t>{1, 2, 7}));
}

// ---- flights ----

struct FlightStage {
  std::unique_ptr<Platform::Engine> engine;
  std::shared_ptr<SceneObject> root = SceneObject::Create("HUD");
  std::shared_ptr<SceneObject> counter = SceneObject::Create("Counter", root.get());
  AccountantManager* ledger = root->AddComponent<AccountantManager>();
  HarvestExtraFlyingRewardsContainer* left =
      SceneObject::Create("Left", root.get())->AddComponent<HarvestExtraFlyingRewardsContainer>();
  HarvestExtraFlyingRewardsContainer* right =
      SceneObject::Create("Right", root.get())->AddComponent<HarvestExtraFlyingRewardsContainer>();
  int counterUpdates = 0;

  // Over another test world's engine when there is one.
  explicit FlightStage(int32_t crops = 24, bool ownEngine = true)
      : engine(ownEngine ? std::make_unique<Platform::Engine>() : nullptr) {
    auto factory = std::make_shared<CropsAssetFactory>(crops);
    left->Inject(counter->handle(), factory);
    right->Inject(counter->handle(), factory);
    counter->transform().SetPosition({500, 900, 0});
    ledger->OnNeedUpdateCoinsView.Add([this](const Currency*) { ++counterUpdates; });
  }
  std::shared_ptr<HarvestCollectAnimation> Collect(std::vector<int32_t> ids, bool& completed, int& callbacks) {
    HarvestCollectAnimation::Parts parts;
    parts.left = SceneObject::HandleOf(left);
    parts.right = SceneObject::HandleOf(right);
    parts.ledger = ledger;
    parts.completedGladeIds = [ids] { return ids; };
    HarvestCollectAnimationData data;
    data.RewardCoins = 100;
    data.OnCompleteCallback = [&callbacks] { ++callbacks; };
    auto a = std::make_shared<HarvestCollectAnimation>(data, parts);
    a->OnCompletedCallback.Add([&completed](BaseAnimation*) { completed = true; });
    return a;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step(1 / 30.f);
  }
};

TEST(HarvestFlights, CropsUpToTheHighestGladeInViewFlyLeftTheRestRightAndOnlyWhatExists) {
  FlightStage s(4);  // the coin and crops 1 to 4
  s.left->SetLeftExtraHarvest({1, 2, 3, 4, 5}, 4);
  s.right->SetRightExtraHarvest({1, 2, 3, 4, 5}, 3);
  EXPECT_EQ(s.left->Sprites.size(), 3u);
  EXPECT_EQ(s.right->Sprites.size(), 1u);  // crop 5 has no picture
  s.right->SetRightExtraHarvest({0}, 1);
  EXPECT_FALSE(s.right->ShowRewards());
}

TEST(HarvestFlights, ACollectionFliesUntilTheLastPictureLandsAndMovesTheCounterOnce) {
  struct Case {
    std::vector<int32_t> completed;
    int32_t crops;
    bool flies;
  };
  // No map: the highest glade in view counts as 1.
  const Case cases[] = {
      {{}, 24, true},         // no complete glade: the coin alone, from the left
      {{1, 4, 5}, 24, true},  // glade 1 from the left, 4 and 5 from the right
      {{4, 5}, 24, true},     // nothing on the left: the right one's landing ends it
      {{3}, 2, false},        // no picture at all: over at once
  };
  for (const auto& c : cases) {
    FlightStage s(c.crops);
    bool completed = false;
    int callbacks = 0;
    auto a = s.Collect(c.completed, completed, callbacks);
    a->Start();
    EXPECT_EQ(completed, !c.flies);
    s.Frames(120);
    EXPECT_TRUE(completed);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(s.counterUpdates, 1);
    EXPECT_FALSE(s.left->IsPlaying());
    EXPECT_FALSE(s.right->IsPlaying());
    a->Destroy();
  }
}

TEST(HarvestFlights, AStepOfAnotherTypeIsLoggedAndPasses) {
  Platform::Engine engine;
  HarvestAnimationFactory factory({}, {});
  auto a = factory.CreateAnimationByAction(
      std::make_shared<HarvestAction>(HarvestAction::HARVEST_ANIMATION_COMPLETED, Priority::MINOR));
  bool done = false;
  a->OnCompletedCallback.Add([&](BaseAnimation*) { done = true; });
  a->Start();
  EXPECT_TRUE(done);
  HarvestProgressAnimationData idle;
  int called = 0;
  idle.OnCompleteCallback = [&] { ++called; };
  auto p = factory.CreateAnimationByAction(
      std::make_shared<HarvestAction>(HarvestAction::SHOW_HARVEST_PROGRESS, Priority::MAJOR, idle));
  p->Start();
  EXPECT_TRUE(p->Completed());
  EXPECT_EQ(called, 0);
}

TEST(HarvestFlights, AScreenClosedMidFlightKeepsTheHarvestBookedOnce) {
  HarvestWorld w;
  FlightStage s(24, false);
  const int32_t coins = w.world.Profile()->coins;
  w.parts.left = SceneObject::HandleOf(s.left);
  w.parts.right = SceneObject::HandleOf(s.right);
  w.parts.ledger = w.ledger;
  auto& m = w.Make();
  m.TryCollectHarvest();
  w.Frames(3);
  EXPECT_TRUE(s.left->IsPlaying());
  // The map is left while the coin flies.
  w.flights->Destroy();
  m.Destroy();
  EXPECT_FALSE(s.left->IsPlaying());
  w.Frames(3);
  EXPECT_EQ(w.Booked("Harvest"), 101);
  // The next visit finds the harvest growing: nothing is paid again.
  Restart(w.world);
  w.ledger->SetProfile(w.world.Profile());
  EXPECT_EQ(w.world.Profile()->coins, coins + 101);
  auto& next = w.Make();
  EXPECT_EQ(next.HarvestProgress.Value(), HARVEST_PROGRESS::GROW_START);
  next.TryCollectHarvest();
  EXPECT_EQ(w.Booked("Harvest"), 101);
}

// ---- the glade's crops ----

// Brings the glade to `stars`, starts the sector on it as the map does and plays its growth for
// `frames` frames of 1/30 s.
void GrowTo(Platform::Engine& engine, BaseHarvestSector& sector, const std::shared_ptr<UserGladeData>& glade, int32_t stars,
            int frames) {
  glade->SetStarsProgress(stars);
  sector.SetData(glade);
  sector.OnStart(sector.PercentOfDoneOfGlade());
  Platform::RoutineHost host;
  host.Start(sector.ShowAppearAnimation(sector.PercentOfDoneOfGlade()));
  for (int i = 0; i < frames; ++i) engine.Step(1 / 30.f);
}

// The sector `make` builds on a stage of that name, started on a glade that was complete before it
// was ever shown.
template <class Sector>
struct FirstShownComplete {
  std::shared_ptr<UserGladeData> glade;
  std::shared_ptr<SceneObject> stage;
  Sector* sector = nullptr;
};

template <class Make>
auto StartOnACompleteGlade(int32_t stars, const char* name, Make make) {
  FirstShownComplete<std::remove_pointer_t<decltype(make(std::declval<SceneObject&>()))>> out;
  out.glade = std::make_shared<UserGladeData>();
  out.glade->SetStarsToComplete(stars);
  out.glade->SetStarsProgress(stars);
  out.stage = SceneObject::Create(name);
  out.sector = make(*out.stage);
  out.sector->SetData(out.glade);
  out.sector->OnStart(1);
  return out;
}

TEST(HarvestSectors, WavesSproutThenGrowAsTheGladeFillsAndACompleteGladeRipensOnce) {
  Platform::Engine engine;
  MapWorld world({CatalogMap(1, {3})});
  const auto glade = world.Map(1)->Glades.front();
  glade->SetStarsToComplete(10);
  auto stage = SceneObject::Create("Glade");
  auto* sector = HarvestPlants::Create(*stage, 3, 2, {0.9f, 0.3f, 0.2f, 1});
  ASSERT_EQ(sector->Stages(), 6);
  const auto grow = [&](int32_t stars) { GrowTo(engine, *sector, glade, stars, 120); };
  using V = std::vector<std::string>;
  EXPECT_EQ(sector->Clips(), V(6, ""));
  // Half full: stage 3 of 6, waves 1 to 3 sprouted; the stage is kept in the glade record.
  grow(5);
  EXPECT_EQ(sector->Clips(), V(6, "Progress0"));
  EXPECT_EQ(glade->BuildingStageCompleted(), 3);
  sector->OnStart(sector->PercentOfDoneOfGlade());
  EXPECT_EQ(sector->Clips(), V(6, "Progress0_Idle"));
  // Two thirds: wave 1 grown, the others still sprouts.
  grow(7);
  sector->OnStart(sector->PercentOfDoneOfGlade());
  EXPECT_EQ(sector->Clips(),
            (V{"Progress1_Idle", "Progress1_Idle", "Progress0_Idle", "Progress0_Idle", "Progress0_Idle", "Progress0_Idle"}));
  // Full: ripe, and stage 6 kept.
  grow(10);
  EXPECT_EQ(sector->Clips(), V(6, "Progress2_Idle"));
  EXPECT_EQ(glade->BuildingStageCompleted(), 6);

  // A glade complete before its crops were ever shown is ripe at once, without a growth.
  const auto ripe = StartOnACompleteGlade(10, "Other", [](SceneObject& at) {
    return HarvestPlants::Create(at, 3, 2, {0.9f, 0.3f, 0.2f, 1});
  });
  EXPECT_EQ(ripe.sector->Clips(), V(6, "Progress2_Idle"));
  EXPECT_EQ(ripe.glade->BuildingStageCompleted(), 6);
}

// Trees with two tree waves and two blossom waves: stages 1-2 grow the trees, 3-4 blossom; a complete
// glade bears fruit; one complete before it was ever shown bears fruit at once.
TEST(HarvestSectors, TreesGrowThenBlossomAndACompleteGladeBearsFruit) {
  Platform::Engine engine;
  MapWorld world({CatalogMap(1, {3})});
  const auto glade = world.Map(1)->Glades.front();
  glade->SetStarsToComplete(8);
  auto stage = SceneObject::Create("Glade");
  auto* trees = HarvestTrees::Create(*stage, 2, 1, {0.9f, 0.3f, 0.2f, 1});
  ASSERT_EQ(trees->Stages(), 4);
  EXPECT_EQ(trees->treeFlowersWaveAnimation_[0].Wave, 3) << "the blossoms' numbers run on from the trees";
  const auto grow = [&](int32_t stars) { GrowTo(engine, *trees, glade, stars, 60); };
  using V = std::vector<std::string>;
  // Order: tree 1, tree 2, blossom 1, blossom 2, fruit 1, fruit 2.
  grow(2);
  EXPECT_EQ(trees->Clips(), (V{"Progress0", "", "", "", "", ""}));
  grow(4);
  EXPECT_EQ(trees->Clips(), (V{"Progress0_Idle", "Progress0", "", "", "", ""}));
  EXPECT_EQ(glade->BuildingStageCompleted(), 2);
  grow(6);
  EXPECT_EQ(trees->Clips(), (V{"Progress0_Idle", "Progress0_Idle", "Progress1", "", "", ""}));
  grow(8);
  EXPECT_EQ(trees->Clips(),
            (V{"Progress0_Idle", "Progress0_Idle", "Progress2", "Progress2", "Progress2_Idle", "Progress2_Idle"}));
  EXPECT_EQ(glade->BuildingStageCompleted(), 4);
  trees->OnStart(1);
  EXPECT_EQ(trees->Clips(), V(6, "Progress2_Idle"));

  const auto ripe = StartOnACompleteGlade(8, "Glade2", [](SceneObject& at) {
    return HarvestTrees::Create(at, 2, 1, {0.9f, 0.3f, 0.2f, 1});
  });
  EXPECT_EQ(ripe.sector->Clips(), V(6, "Progress2_Idle"));
  EXPECT_EQ(ripe.glade->BuildingStageCompleted(), 4);
}

// The animal idles, hops after its start delay, idles for its continue delay, hops again; a tap
// while it idles hops at once, a tap while it hops only reports; every tap reports "tapAnimal".
TEST(HarvestSectors, TheAnimalHopsOnItsOwnAndWhenTappedWhileIdle) {
  Platform::Engine engine;
  auto glade = SceneObject::Create("Glade");
  int taps = 0;
  auto* animal = IdleToActiveAnim::Create(*glade, {0, 0},
                                          [&](const Corvanta::Analytics::HACustomEvent& e) { taps += e.name() == "tapAnimal"; });
  const auto pass = [&](float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 20 + 0.5f); i < n; ++i) engine.Step(0.05f);
  };
  EXPECT_EQ(animal->Current(), "");
  EXPECT_TRUE(animal->TapActs());
  pass(2.1f);
  EXPECT_EQ(animal->Current(), "Active") << "after the start delay";
  EXPECT_FALSE(animal->TapActs());
  animal->OnClick();
  EXPECT_EQ(taps, 1);
  pass(0.9f);
  EXPECT_EQ(animal->Current(), "Idle") << "after the active animation's length";
  pass(4.0f);
  EXPECT_EQ(animal->Current(), "Idle");
  animal->OnClick();
  EXPECT_EQ(animal->Current(), "Active") << "a tap while idle hops at once";
  EXPECT_EQ(taps, 2);
  pass(0.9f);
  EXPECT_EQ(animal->Current(), "Idle");
  pass(5.1f);
  EXPECT_EQ(animal->Current(), "Active") << "the continue delay over, it hops again";
  EXPECT_NEAR(engine.SecondsUntilNeeded(), 1.0 / 30, 1e-6) << "a hop steps the body thirty times a second";
  pass(0.9f);
  EXPECT_EQ(animal->Current(), "Idle");
  EXPECT_GT(engine.SecondsUntilNeeded(), 0) << "an idle animal leaves a window at rest";
  // Out of view, the idle rounds pass without a hop; a tap still hops, and back in view the next
  // idle round ends in a hop again.
  bool inView = false;
  animal->inView = [&] { return inView; };
  pass(5.1f);
  EXPECT_EQ(animal->Current(), "Idle") << "no hop out of view";
  pass(6.0f);
  EXPECT_EQ(animal->Current(), "Idle");
  EXPECT_GT(engine.SecondsUntilNeeded(), 1.0 / 30) << "out of view, the map rests";
  inView = true;
  pass(4.2f);  // the third idle round out of view ends now
  EXPECT_EQ(animal->Current(), "Active") << "back in view, its next idle round ends in a hop";
}

// A barn of three stages: each stage's part is made when first reached (never twice), a stage
// reached but not shown grown stands as a scaffold until its growth plays; every growth is reported.
TEST(HarvestSectors, TheBuildingGoesUpAStageAtATimeAndReportsEachGrowth) {
  Platform::Engine engine;
  MapWorld world({CatalogMap(1, {3})});
  const auto glade = world.Map(1)->Glades.front();
  glade->SetStarsToComplete(9);
  auto stage = SceneObject::Create("Glade");
  std::vector<int64_t> reported;
  auto* barn = HarvestBuilding::Create(
      *stage, "barn", 3,
      [&](const Corvanta::Analytics::HACustomEvent& e) {
        if (e.name() == "building") reported.push_back(std::get<int64_t>(*e.Find("progress")));
      },
      [] { return 7; });
  ASSERT_EQ(barn->Stages(), 3);
  const auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) engine.Step(1 / 30.f);
  };
  glade->SetStarsProgress(3);  // a third: stage 1
  barn->SetData(glade);
  barn->OnStart(barn->PercentOfDoneOfGlade());
  frames(2);
  ASSERT_TRUE(barn->Prepared());
  EXPECT_EQ(barn->Clip(), "Prebuilding1_Idle") << "reached, not yet shown grown";
  ASSERT_NE(barn->Part(1), nullptr);
  SceneObject* part = barn->Part(1);
  Platform::RoutineHost host;
  host.Start(barn->ShowAppearAnimation(barn->PercentOfDoneOfGlade()));
  frames(40);
  EXPECT_EQ(barn->Clip(), "Building1_Idle");
  EXPECT_EQ(glade->BuildingStageCompleted(), 1);
  EXPECT_EQ(barn->Part(1), part) << "the part was not made again";
  EXPECT_EQ(reported, std::vector<int64_t>{1});
  // Full: stage 3, the glade's ripe look after the growth.
  glade->SetStarsProgress(9);
  host.Start(barn->ShowAppearAnimation(barn->PercentOfDoneOfGlade()));
  frames(60);
  EXPECT_EQ(barn->Clip(), "Building3_Idle");
  EXPECT_EQ(barn->GladeClip(), "Progress2_Idle");
  EXPECT_TRUE(barn->Part(3)->activeSelf());
  EXPECT_FALSE(barn->Part(1)->activeSelf()) << "one stage's part shows at a time";
  EXPECT_EQ(reported, (std::vector<int64_t>{1, 3}));
  // A complete glade's barn first shown stands finished, without a growth.
  const auto built = StartOnACompleteGlade(
      9, "Glade2", [](SceneObject& at) { return HarvestBuilding::Create(at, "barn", 3, nullptr, nullptr); });
  frames(2);
  EXPECT_EQ(built.sector->Clip(), "Building3_Idle");
  EXPECT_EQ(built.glade->BuildingStageCompleted(), 3);
}

// The crop pictures: id 0 the gold coin, then crops of our own shapes and colours; an id at or beyond
// the list is none. A ripe plant takes its crop's shape.
TEST(HarvestSectors, TheCropPicturesTakeTurnsThroughShapesAndARipePlantTakesItsCropsShape) {
  Platform::Engine engine;
  const CropsAssetFactory crops(8);
  ASSERT_EQ(crops.Count(), 9u);
  EXPECT_EQ(crops.GetParticleCoin()->shape, Platform::SpriteShape::Ellipse);
  EXPECT_GT(crops.GetParticleCoin()->color.r, 0.9f);
  EXPECT_FALSE(crops.GetParticle(9).has_value());
  EXPECT_FALSE(crops.GetParticle(-1).has_value());
  std::set<int> shapes;
  for (int32_t id = 1; id <= 4; ++id) shapes.insert(static_cast<int>(crops.GetParticle(id)->shape));
  EXPECT_EQ(shapes.size(), 4u) << "four crops, four shapes";
  auto stage = SceneObject::Create("Glade");
  auto* sector = HarvestPlants::Create(*stage, 1, 1, crops.GetParticle(2)->color, crops.GetParticle(2)->shape);
  HarvestPlant* plant = sector->plantWaveAnimation_[0].Plants[0].get();
  plant->Play("Progress0_Idle");
  EXPECT_EQ(plant->image.get()->shape(), Platform::SpriteShape::Ellipse) << "a sprout";
  plant->Play("Progress2_Idle");
  EXPECT_EQ(plant->image.get()->shape(), crops.GetParticle(2)->shape) << "ripe";
}

// ---- the button ----

TEST(HarvestButton, CountdownReadyStateEarlyAndLockedTapsAndTheCollectionsMessage) {
  HarvestWorld w;
  auto stage = SceneObject::Create("HUD");
  auto* button = GUIRadevoHarvestButton::Create(*stage);
  bool locked = false;
  button->Locked = [&] { return locked; };
  // A harvest that grows: 90 s left.
  auto harvest = w.world.Profile()->Harvest;
  harvest->beginTime = static_cast<double>(w.now - 3510);
  harvest->endTime = static_cast<double>(w.now + 90);
  auto& m = w.Make();
  button->InjectInto(&m, nullptr, [&w] { return w.now; });
  w.Frames(1);
  EXPECT_EQ(button->CurrentState(), GUIRadevoHarvestButton::BUTTON_STATE::LOCKED);
  EXPECT_EQ(button->LastTransition(), "HarvestButtonTimerState");
  EXPECT_EQ(button->TimerText(), "01:30");
  // Too early: the tooltip, nothing collected; locked: nothing at all.
  button->button.get()->Click();
  EXPECT_TRUE(button->TooltipShown());
  locked = true;
  w.now += 200;  // past the end, never a negative countdown
  EXPECT_EQ(button->TimerText(), "00:00");
  button->button.get()->Click();
  EXPECT_TRUE(w.bookings.empty());
  // Ripe at the re-check: the ready look; a tap collects and floats the total.
  w.Frames(2, 100.0f);
  EXPECT_EQ(button->CurrentState(), GUIRadevoHarvestButton::BUTTON_STATE::UNLOCKED);
  EXPECT_EQ(button->LastTransition(), "HarvestButtonChangeStateToCompleteState");
  EXPECT_TRUE(button->ReadyLook());
  locked = false;
  button->button.get()->Click();
  EXPECT_EQ(w.Booked("Harvest"), 101);
  EXPECT_EQ(button->Messages(), (std::vector<std::string>{"+101"}));
  w.Frames(6, 0.1f);  // the re-check step after the collection
  w.queue.Update();
  EXPECT_EQ(button->CurrentState(), GUIRadevoHarvestButton::BUTTON_STATE::LOCKED);
  EXPECT_EQ(button->LastTransition(), "HarvestButtonChangeStateToTimerState");
  button->Destroy();
  EXPECT_EQ(button->CurrentState(), GUIRadevoHarvestButton::BUTTON_STATE::NONE);
}

}  // namespace

namespace {

TEST(HarvestButton, TheGeneralButtonHidesWithoutATimerAndFloatsOneMessagePerReward) {
  HarvestWorld w;
  auto object = SceneObject::Create("GeneralButton");
  auto* button = object->AddComponent<GUIHarvestButton>();
  auto messages = SceneObject::Create("Messages", object.get());
  button->rewardMessageContainer_ = messages->handle();
  // A record whose timer does not run (the repair is what starts it): hidden.
  auto& m = w.Make();
  w.world.Profile()->Harvest->endTime = 0;
  button->InjectInto(&m, nullptr, [&w] { return w.now; });
  EXPECT_FALSE(object->activeSelf());
  w.world.Profile()->Harvest->endTime = static_cast<double>(w.now);
  button->SetButtonState(HARVEST_PROGRESS::GROW_COMPLETE);
  EXPECT_TRUE(object->activeSelf());
  EXPECT_TRUE(button->ReadyLook());
  // The coins entry and three crops: four messages.
  std::vector<std::shared_ptr<HarvestReward>> rewards{
      std::make_shared<HarvestReward>(0, "Harvest", 101), std::make_shared<HarvestReward>(1, "Wheat", 0),
      std::make_shared<HarvestReward>(2, "Corn", 0), std::make_shared<HarvestReward>(3, "Pumpkins", 0)};
  button->ShowRewards(rewards);
  EXPECT_EQ(button->Messages(), (std::vector<std::string>{"Harvest: 101", "Wheat: 0", "Corn: 0", "Pumpkins: 0"}));
  button->Destroy();
}

}  // namespace
