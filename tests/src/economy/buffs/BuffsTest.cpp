// Buffs over time on a clock the test moves: a purchase starts one for its length, buying again runs
// it on, an event that stops or is not running keeps it off, its end comes at the first check after
// its time, and a clock set back between two runs leaves its end where it was.
#include <gtest/gtest.h>

#include "data/UserProfileData.h"
#include "economy/buffs/BuffViews.h"
#include "economy/buffs/BuffsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/TextLabel.h"
#include "services/BaseAnalyticsManager.h"

namespace {
using namespace Tillbrook::Game;

// Milliseconds, the unit of the clock, of stored end times and of the remaining time. The
// configuration and the view data count in minutes.
constexpr int64_t kMinute = 60'000;
constexpr int64_t kNoon = 1'767'268'800'000;  // a Unix ms reading to start at

// Stands in for the event a buff depends on. The flags are public so that a test can set them
// before a run without anyone being told; Set is for a change while a run is listening.
class TestEvent : public BuffEventState {
 public:
  bool IsRunning() const override { return runs; }
  bool HasPremium() const override { return premium; }
  // The flag is changed before the event fires, so a listener that asks IsRunning from its handler
  // gets the new state.
  void Set(bool r) {
    runs = r;
    StartedOrStopped.Invoke();
  }
  bool runs = true;
  bool premium = true;
};

// One run of the game's buffs over a profile that outlives it.
struct GameRun {
  // Builds the manager in the order it needs: services, then the behaviour, then Init, which
  // already reads the profile's record and the clock. The clock is taken by reference so that the
  // test can move it during the run, and the profile is shared so that the next run finds what
  // this one stored.
  GameRun(std::shared_ptr<UserProfileData> p, int64_t& clock, std::shared_ptr<TestEvent> e, int32_t session = 1)
      : profile(std::move(p)), now(clock), event(std::move(e)) {
    config = std::make_shared<BuffsConfig>();
    config->dialogShowsLimitMinutes = 240;
    BuffConfig harvest;
    harvest.buffType = BuffType::BattlePassHarvest;
    // Two products start the same buff with different lengths, 60 and 180 minutes; the tests buy
    // by these product ids.
    harvest.powerConfigs = {BuffPowerConfig{60, {"fun_pack"}}, BuffPowerConfig{180, {"big_pack"}}};
    config->configsList = {harvest};
    root = Platform::SceneObject::Create("App");
    analytics = root->AddComponent<Corvanta::Analytics::BaseAnalyticsManager>();
    buffs = root->AddComponent<BuffsManager>();
    BuffsManager::Services s;
    // The services capture this and look the values up when called. A GameRun must therefore stay
    // where it was built: in a copy they would still point at the first one.
    s.record = [this] { return profile->Buffs; };
    s.config = [this] { return config; };
    s.nowMs = [this] { return now; };
    s.sessionIndex = [session] { return session; };
    s.sendAnalytics = [this](const Corvanta::Analytics::HACustomEvent& e) { analytics->Send(e); };
    buffs->SetServices(std::move(s));
    buffs->AddBehaviour(std::make_shared<BattlePassHarvestBuffBehaviour>(event));
    buffs->StartRoutine(buffs->Init());
  }
  // Ends the run like closing the game. The destructor's body runs before the members are
  // released, so the services can still reach them while the scene is taken down.
  ~GameRun() { Platform::SceneObject::Destroy(root.get()); }
  size_t Activations() const {
    size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& e : analytics->SentEvents()) n += e.name() == "buffActivated";
    return n;
  }

  std::shared_ptr<UserProfileData> profile;
  // A reference to the fixture's clock, so moving that clock between two runs needs no call here.
  int64_t& now;
  std::shared_ptr<TestEvent> event;
  std::shared_ptr<BuffsConfig> config;
  std::shared_ptr<Platform::SceneObject> root;
  Corvanta::Analytics::BaseAnalyticsManager* analytics = nullptr;
  BuffsManager* buffs = nullptr;
};

struct BuffsTest : ::testing::Test {
  BuffsTest() {
    profile = std::make_shared<UserProfileData>();
    profile->InitDefaultValuesOnCreate();
  }
  // Real time and the clock move on together, a second a step.
  void Pass(int64_t seconds) {
    // The clock moves before the engine steps, so a check made in that step sees the new time.
    // Whole-second steps let the manager's checks run on the way; a test that adds to now directly
    // skips them, as when the game is closed.
    for (int64_t i = 0; i < seconds; ++i) {
      now += 1000;
      engine.Step(1.0f);
    }
  }
  // Declared first and so destroyed last among the members. A run is local to the test's body and
  // is gone before the fixture.
  Platform::Engine engine;
  std::shared_ptr<UserProfileData> profile;
  int64_t now = kNoon;
  std::shared_ptr<TestEvent> event = std::make_shared<TestEvent>();
};

TEST_F(BuffsTest, ABoughtBuffRunsItsLengthAndEndsAtTheCheckTheSecondAfter) {
  GameRun run(profile, now, event);
  std::vector<std::pair<BuffType, bool>> changes;
  run.buffs->BuffStateChangedEvent.Add([&](BuffType t, bool on) { changes.emplace_back(t, on); });
  // Without a buff the multiplier is 1, so callers can multiply without asking first whether one
  // is active.
  EXPECT_FLOAT_EQ(run.buffs->ActiveMultiplier(BuffType::BattlePassHarvest), 1.0f);
  run.buffs->OnPurchased("fun_pack");
  ASSERT_TRUE(run.buffs->IsBuffActive(BuffType::BattlePassHarvest));
  EXPECT_FLOAT_EQ(run.buffs->ActiveMultiplier(BuffType::BattlePassHarvest), 1.05f);
  EXPECT_EQ(run.buffs->TryGetRemainTime(BuffType::BattlePassHarvest), 60 * kMinute);
  ASSERT_EQ(run.Activations(), 1u);
  const auto& sent = run.analytics->SentEvents().back();
  EXPECT_EQ(std::get<std::string>(*sent.Find("id")), "BattlePassHarvest");
  // The event reports the length in milliseconds, 3,600,000 for the hour, and not in minutes as
  // configured.
  EXPECT_EQ(std::get<int64_t>(*sent.Find("amount")), 60 * kMinute);
  const auto& stored = profile->Buffs->Model()->buffModels;
  ASSERT_EQ(stored.size(), 1u);
  // What is stored is the moment of the end and not the time left, which is why time spent with
  // the game closed counts.
  EXPECT_EQ(stored[0].endTime, kNoon + 60 * kMinute);
  // At 13:00 the buff still counts (its end is not looked at); the check a second later ends it.
  Pass(3600);
  EXPECT_TRUE(run.buffs->IsBuffActive(BuffType::BattlePassHarvest));
  // No time left and not active are two states: 0 here, no value at all once the buff has been
  // ended.
  EXPECT_EQ(run.buffs->TryGetRemainTime(BuffType::BattlePassHarvest), 0);
  // Two seconds and not one, so the test does not hang on where in the second the check falls.
  Pass(2);
  EXPECT_FALSE(run.buffs->IsBuffActive(BuffType::BattlePassHarvest));
  EXPECT_FALSE(run.buffs->TryGetRemainTime(BuffType::BattlePassHarvest).has_value());
  EXPECT_TRUE(profile->Buffs->Model()->buffModels.empty());
  // The whole list is compared, so a start or an end announced twice would fail too.
  EXPECT_EQ(changes,
            (std::vector<std::pair<BuffType, bool>>{{BuffType::BattlePassHarvest, true}, {BuffType::BattlePassHarvest, false}}));
}

TEST_F(BuffsTest, BuyingAgainWhileItRunsAddsThePaidTimeAndAProductOfNoBuffChangesNothing) {
  GameRun run(profile, now, event);
  run.buffs->OnPurchased("fun_pack");
  Pass(600);
  run.buffs->OnPurchased("big_pack");
  // Ten of the 60 minutes are used up, and the 180 are added to the 50 left: 230 minutes. The
  // record is extended and not doubled, though the purchase is reported as an activation of its
  // own.
  EXPECT_EQ(run.buffs->TryGetRemainTime(BuffType::BattlePassHarvest), (50 + 180) * kMinute);
  EXPECT_EQ(run.Activations(), 2u);
  EXPECT_EQ(profile->Buffs->Model()->buffModels.size(), 1u);
  run.buffs->OnPurchased("coin_pack_xs");
  // An empty id has to match no product, just like an unknown one.
  run.buffs->OnPurchased("");
  EXPECT_EQ(run.buffs->TryGetRemainTime(BuffType::BattlePassHarvest), (50 + 180) * kMinute);
  EXPECT_EQ(run.Activations(), 2u);
}

TEST_F(BuffsTest, ABuffThatCannotStartIsNeitherMarkedNorStartedAndItsEventsStopEndsIt) {
  struct Case {
    bool runs, premium;
    bool marked;
  };
  for (const Case c : {Case{false, true, false}, Case{true, false, false}, Case{false, false, false}, Case{true, true, true}}) {
    auto p = std::make_shared<UserProfileData>();
    p->InitDefaultValuesOnCreate();
    auto e = std::make_shared<TestEvent>();
    // The flags are set directly and before the run is built, so the buff is refused by the state
    // it finds and not by a notification.
    e->runs = c.runs;
    e->premium = c.premium;
    GameRun run(p, now, e);
    const auto marks = run.buffs->GetViewDataByProductId("big_pack");
    // The list begins with an empty entry even when nothing is marked, so a real mark is found at
    // the second place. Code that treats a non-empty list as a mark would go wrong.
    std::vector<BuffViewData> expected{BuffViewData{}};
    if (c.marked) expected.push_back(BuffViewData{BuffType::BattlePassHarvest, 180});
    EXPECT_EQ(marks, expected) << c.runs << c.premium;
    EXPECT_EQ(run.buffs->GetViewDataByProductId("coin_pack_xs"), std::vector<BuffViewData>{BuffViewData{}});
    // The purchase goes through the same conditions as the mark: where no mark was shown, nothing
    // starts, nothing is stored and nothing is reported.
    run.buffs->OnPurchased("big_pack");
    EXPECT_EQ(run.buffs->IsBuffActive(BuffType::BattlePassHarvest), c.marked);
    EXPECT_EQ(p->Buffs->Model()->buffModels.size(), c.marked ? 1u : 0u);
    EXPECT_EQ(run.Activations(), c.marked ? 1u : 0u);
  }
  // The battle pass stops while the buff runs: the buff ends and its record goes.
  GameRun run(profile, now, event);
  run.buffs->OnPurchased("fun_pack");
  // No time passes between the stop and the checks below, so the buff has to end inside the
  // notification and not at the next timed check.
  event->Set(false);
  EXPECT_FALSE(run.buffs->IsBuffActive(BuffType::BattlePassHarvest));
  EXPECT_TRUE(profile->Buffs->Model()->buffModels.empty());
  EXPECT_FLOAT_EQ(run.buffs->ActiveMultiplier(BuffType::BattlePassHarvest), 1.0f);
}

TEST_F(BuffsTest, TheTimeLeftSurvivesARestartAndAClockSetBackAndReturnedGainsNothing) {
  {
    GameRun run(profile, now, event);
    run.buffs->OnPurchased("fun_pack");
    Pass(600);  // 50 minutes left
  }
  // Closed, the device clock set back a day: the buff keeps its end, and what it shows is capped at
  // its hour.
  now -= 24 * 60 * kMinute;
  {
    GameRun run(profile, now, event);
    EXPECT_TRUE(run.buffs->IsBuffActive(BuffType::BattlePassHarvest));
    // The end is still 13:00 while the clock says 12:10 the day before, 1490 minutes away. The cap
    // applies only to the value handed out.
    EXPECT_EQ(run.buffs->TryGetRemainTime(BuffType::BattlePassHarvest), 60 * kMinute);
  }
  // The clock returned: the 50 minutes again, no more.
  now += 24 * 60 * kMinute;
  {
    GameRun run(profile, now, event);
    // This is only 50 if the run with the early clock did not write its capped hour back to the
    // record.
    EXPECT_EQ(run.buffs->TryGetRemainTime(BuffType::BattlePassHarvest), 50 * kMinute);
    Pass(60);
  }
  // Closed for half an hour (a clock that moved on): 19 minutes left.
  now += 30 * kMinute;
  {
    GameRun run(profile, now, event);
    // Of the 50 minutes one passed in the last run and 30 while closed: 50 - 31 = 19.
    EXPECT_EQ(run.buffs->TryGetRemainTime(BuffType::BattlePassHarvest), 19 * kMinute);
  }
  // Closed past its end: the first check at start-up removes it.
  now += 20 * kMinute;
  // The clock now stands a minute past the end. No Pass follows, so the record has to be removed
  // during the start-up in the constructor.
  GameRun run(profile, now, event);
  EXPECT_FALSE(run.buffs->IsBuffActive(BuffType::BattlePassHarvest));
  EXPECT_TRUE(profile->Buffs->Model()->buffModels.empty());
}

TEST_F(BuffsTest, TheDialogShowsOncePerSessionAndNotAgainWithinTheLimit) {
  {
    GameRun run(profile, now, event, 7);
    EXPECT_FALSE(run.buffs->CanShowBuffDialog(BuffType::BattlePassHarvest)) << "no buff held";
    run.buffs->OnPurchased("big_pack");
    // 180 + 180 = 360 minutes. The buff has to be still running at the last check, 241 minutes in,
    // or the dialog would be refused for want of a buff and not because of the limit.
    run.buffs->OnPurchased("big_pack");  // six hours: it outlasts the limit
    EXPECT_TRUE(run.buffs->CanShowBuffDialog(BuffType::BattlePassHarvest));
    // Asking does not use up the showing; only this call records it, with the session and the
    // time.
    run.buffs->MarkDialogAsShown(BuffType::BattlePassHarvest);
    EXPECT_FALSE(run.buffs->CanShowBuffDialog(BuffType::BattlePassHarvest));
  }
  now += 60 * kMinute;
  {
    GameRun run(profile, now, event, 8);
    // The session is new, so only the limit can refuse here: 60 minutes have passed of 240.
    EXPECT_FALSE(run.buffs->CanShowBuffDialog(BuffType::BattlePassHarvest)) << "within the limit";
  }
  // 60 + 181 = 241 minutes since the dialog was shown, one past the limit. Session 8 can be used
  // again because its earlier run was refused and marked nothing.
  now += 181 * kMinute;
  GameRun run(profile, now, event, 8);
  EXPECT_TRUE(run.buffs->CanShowBuffDialog(BuffType::BattlePassHarvest));
}

TEST_F(BuffsTest, TheViewsShowTheRunningBuffAndTheTimerKeepsItsLastTextAfterTheEnd) {
  GameRun run(profile, now, event);
  run.buffs->OnPurchased("fun_pack");
  // The badge hangs under the run's root, so it is taken down together with the manager it is
  // bound to.
  auto view = Platform::SceneObject::Create("Badge", run.root.get());
  auto active = Platform::SceneObject::Create("On", view.get());
  auto inactive = Platform::SceneObject::Create("Off", view.get());
  auto* label = view->AddComponent<Platform::TextLabel>();
  view->AddComponent<BuffSimpleIndicatorView>()->Bind(run.buffs, BuffType::BattlePassHarvest, active->handle(),
                                                      inactive->handle());
  // Bind has to read the present state: the buff began before the view existed, so no change event
  // will come to set it.
  EXPECT_TRUE(active->activeSelf()) << "placed while the buff runs";
  EXPECT_FALSE(inactive->activeSelf());
  view->AddComponent<BuffTimerRemainView>()->Bind(run.buffs, BuffType::BattlePassHarvest, Platform::SceneObject::HandleOf(label));
  // The label is written during an engine step. This one does not move the clock, so the full hour
  // is still left.
  engine.Step(0.1f);
  EXPECT_EQ(label->text(), "01:00") << "an hour: the zero minutes are left out";
  Pass(600);
  // The label may be up to a second behind the clock, so both readings are accepted.
  EXPECT_TRUE(label->text() == "50:00" || label->text() == "50:01") << label->text();
  // 600 + 2999 = 3599 s, the last second of the hour. Only the length of the text is checked,
  // again because of the possible lag.
  Pass(2999);
  EXPECT_EQ(label->text().size(), 2u) << "seconds only: " << label->text();
  // Two seconds past the end, which leaves room for the check that ends the buff; the indicator
  // then swaps its two objects.
  Pass(3);
  EXPECT_FALSE(active->activeSelf());
  EXPECT_TRUE(inactive->activeSelf());
  const std::string last = label->text();
  Pass(5);
  EXPECT_EQ(label->text(), last) << "the last text stays";
}

// The mark of a product that starts a buff: the kind's view and its length; with the no-ads mark as
// well the two take turns every 3 s, a single mark stays.
TEST_F(BuffsTest, AProductsMarkShowsItsKindAndLengthAndTakesTurnsWithTheNoAdsMark) {
  auto card = Platform::SceneObject::Create("Card");
  auto markObject = Platform::SceneObject::Create("BuffMark", card.get());
  // Kept inactive while the views are assigned, so that the mark does not show itself with half of
  // its fields set.
  markObject->SetActive(false);
  auto* mark = markObject->AddComponent<BuffMarkView>();
  auto harvest = Platform::SceneObject::Create("Harvest", markObject.get());
  auto gems = Platform::SceneObject::Create("Gems", markObject.get());
  auto noAds = Platform::SceneObject::Create("NoAds", markObject.get());
  auto timer = Platform::SceneObject::Create("Timer", markObject.get());
  auto* label = timer->AddComponent<Platform::TextLabel>();
  mark->harvestBuffView = harvest->handle();
  mark->doubleGemsBuffView = gems->handle();
  mark->noAdsView_ = noAds->handle();
  mark->timer = Platform::SceneObject::HandleOf(label);
  // The buff is given before the object is switched on, and the activation alone is enough to
  // display it; no Show is called here.
  mark->SetBuff(BuffViewData{BuffType::BattlePassHarvest, 60}, false);
  markObject->SetActive(true);
  EXPECT_TRUE(harvest->activeSelf());
  EXPECT_FALSE(gems->activeSelf());
  EXPECT_FALSE(label->text().empty());
  ASSERT_EQ(mark->views().size(), 1u);
  // Longer than a turn of 3 s, so a mark that wrongly took turns with nothing would have vanished
  // by now.
  Pass(4);
  EXPECT_TRUE(harvest->activeSelf()) << "a single mark stays";
  mark->SetBuff(BuffViewData{BuffType::BattlePassHarvest, 60}, true);
  // The object is already active, so the changed mark is put on display by calling Show. It begins
  // again with the buff's view.
  mark->Show();
  ASSERT_EQ(mark->views().size(), 2u);
  EXPECT_TRUE(harvest->activeSelf());
  EXPECT_FALSE(noAds->activeSelf()) << "the second waits for its turn";
  Pass(3);
  EXPECT_FALSE(harvest->activeSelf());
  EXPECT_TRUE(noAds->activeSelf());
  Pass(3);
  EXPECT_TRUE(harvest->activeSelf());
  // After two turns the cursor has gone from 0 to 1 and wrapped back to 0, so the turns go on
  // without running off the list.
  EXPECT_EQ(mark->cursor(), 0u);
}

}  // namespace
