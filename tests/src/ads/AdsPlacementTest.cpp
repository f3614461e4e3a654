// The rewarded placement over the provider, the handlers and the stand-in service that answers from
// its own thread: a view is counted once and pays once, limits hold, failures pay nothing.
#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "ads/AdsButtonPressedAnalyticEvent.h"
#include "ads/PlayForAdMediator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"

namespace {
using AdsTest::World;
using Tillbrook::Game::PlayForAdMediator;

std::shared_ptr<PlayForAdMediator> Bound(World& w) {
  auto p = std::make_shared<PlayForAdMediator>();
  p->SetAdsModule(&w);
  p->Init();
  return p;
}

TEST(AdsPlacement, AWatchedAdPaysOnceAndCountsOnceForTwoBoundObjects) {
  World w;
  auto first = Bound(w);
  auto second = Bound(w);
  ASSERT_TRUE(w.PumpUntil([&] { return first->IsAvailable(); }));
  int paidFirst = 0, paidSecond = 0;
  // The second object once had a step of its own stored: it must not run for the first one's view.
  first->TryWatch([&] { ++paidFirst; });
  EXPECT_FALSE(second->IsAvailable()) << "a show of the placement is in progress";
  second->TryWatch([&] { ++paidSecond; });
  EXPECT_EQ(w.unavailable, 1);
  ASSERT_TRUE(w.PumpUntil([&] { return paidFirst > 0 && !first->InProgress(); }));
  // Every step the service sent is handed over.
  w.PumpUntil([&] { return w.queue.Pending() == 0; });
  EXPECT_EQ(paidFirst, 1);
  EXPECT_EQ(paidSecond, 0);
  const auto record = w.profile->GetRewardedAdData("FreeGame");
  EXPECT_EQ(record->showCountTotal, 1);
  EXPECT_EQ(record->showCountPerPeriod, 1);
  EXPECT_EQ(record->showCountInSession, 1);
  // The run of views began at 00:00 UTC of the view's day.
  EXPECT_EQ(record->lastCounterStartTimeUnixSeconds, 1'798'416'000);
  EXPECT_EQ(w.watchEvents, (std::vector<std::string>{"FreeGame StartWatch", "FreeGame Reward"}));
}

TEST(AdsPlacement, TheLimitOfThePeriodHidesTheAdUntilTheNextUtcDay) {
  World w;
  auto p = Bound(w);
  int paid = 0;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(w.PumpUntil([&] { return p->IsAvailable(); })) << "view " << i;
    p->TryWatch([&] { ++paid; });
    ASSERT_TRUE(w.PumpUntil([&] { return paid == i + 1; }));
  }
  // The placement hears of the next loaded ad only once the hand-over has run on this thread; the
  // service's own flag turns before that step is even queued.
  auto* handler = w.provider->TryGetHandler("FreeGame");
  ASSERT_TRUE(w.PumpUntil([&] { return handler->IsAvailable().Value() && w.queue.Pending() == 0; }));
  EXPECT_FALSE(p->IsAvailable());
  w.nowMs = 1'798'502'399'000;  // 23:59:59 UTC
  EXPECT_FALSE(p->IsAvailable());
  w.nowMs = 1'798'502'400'000;  // the next day's 00:00 UTC
  EXPECT_TRUE(p->IsAvailable());
}

// A payment confirmed late binds every placement again: a placement that the settings in force no
// longer limit is offered at once, with the settings the module now gives.
TEST(AdsPlacement, ALateConfirmedPaymentBindsThePlacementAgainWithTheSettingsInForce) {
  World w;
  w.config = std::make_shared<Tillbrook::Game::AdsSettingsConfig>(AdsTest::FreeGameSettings(1));
  auto p = Bound(w);
  int paid = 0;
  ASSERT_TRUE(w.PumpUntil([&] { return p->IsAvailable(); }));
  p->TryWatch([&] { ++paid; });
  ASSERT_TRUE(w.PumpUntil([&] { return paid == 1 && !p->InProgress(); }));
  auto* handler = w.provider->TryGetHandler("FreeGame");
  ASSERT_TRUE(w.PumpUntil([&] { return handler->IsAvailable().Value() && w.queue.Pending() == 0; }));
  EXPECT_FALSE(p->IsAvailable()) << "one view a period";
  // The payment's group allows three a period.
  w.config = std::make_shared<Tillbrook::Game::AdsSettingsConfig>(AdsTest::FreeGameSettings(3));
  EXPECT_FALSE(p->IsAvailable()) << "the bound placement keeps the settings it was bound with";
  std::vector<bool> told;
  auto state = p->StateChanged.Subscribe([&](bool available) { told.push_back(available); });
  w.OnLatePaymentSuccess.Invoke();
  EXPECT_TRUE(p->IsAvailable());
  EXPECT_EQ(told.back(), true) << "its listeners are told";
}

TEST(AdsPlacement, AFailedShowPaysNothingAndSendsTheErrorOnTheMainThread) {
  auto script = World::Quick();
  script.showFailCode = 509;
  World w(script);
  auto p = Bound(w);
  ASSERT_TRUE(w.PumpUntil([&] { return p->IsAvailable(); }));
  int paid = 0;
  p->TryWatch([&] { ++paid; });
  ASSERT_TRUE(w.PumpUntil([&] { return !p->InProgress(); }));
  w.PumpUntil([&] { return w.queue.Pending() == 0; });
  EXPECT_EQ(paid, 0);
  ASSERT_EQ(w.errors.size(), 1u);
  EXPECT_EQ(w.errors[0].rfind("509Show Fail", 0), 0u) << w.errors[0];
  EXPECT_EQ(w.profile->GetRewardedAdData("FreeGame")->showCountTotal, 0);
}

TEST(AdsPlacement, NoFillNeverOffersAnAd) {
  auto script = World::Quick();
  script.noFill = true;
  World w(script);
  auto p = Bound(w);
  w.PumpUntil([&] { return w.frames > 50; });
  EXPECT_FALSE(p->IsAvailable());
  p->TryWatch([] { FAIL() << "no ad was shown"; });
  EXPECT_EQ(w.unavailable, 1);
}

TEST(AdsPlacement, AnInactiveModuleLeavesThePlacementUnbound) {
  World w;
  w.active = false;
  auto p = Bound(w);
  EXPECT_FALSE(p->IsBound());
  EXPECT_FALSE(p->IsAvailable());
}

TEST(AdsPlacement, AfterClearNoAnswerReachesThePlacement) {
  World w;
  auto p = Bound(w);
  ASSERT_TRUE(w.PumpUntil([&] { return p->IsAvailable(); }));
  int paid = 0;
  p->TryWatch([&] { ++paid; });
  p->Clear();
  w.PumpUntil([&] { return w.frames > 200 && w.queue.Pending() == 0; });
  EXPECT_EQ(paid, 0);
}

TEST(HandOver, TheServiceAnswersOnItsOwnThreadAndOneStepRunsAFrame) {
  World w;
  auto* handler = w.provider->TryGetHandler("FreeGame");
  ASSERT_NE(handler, nullptr);
  std::vector<std::string> order;
  auto r = handler->SubscribeOnReward([&](const std::string& p) { order.push_back("reward " + p); });
  auto c = handler->SubscribeOnClosed([&] { order.push_back("closed"); });
  ASSERT_TRUE(w.PumpUntil([&] { return handler->IsAvailable().Value(); }));
  ASSERT_TRUE(handler->TryToWatchAd("FreeGame"));
  // A second show while the first awaits its answer is refused.
  EXPECT_FALSE(handler->TryToWatchAd("FreeGame"));
  // Wait, without dispatching, until the service has sent reward and closed.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (w.queue.Pending() < 4 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_GE(w.queue.Pending(), 4u);
  while (order.size() < 2) {
    const size_t before = order.size();
    ASSERT_TRUE(w.queue.DispatchOne());
    EXPECT_LE(order.size(), before + 1) << "one step a frame";
  }
  EXPECT_EQ(order, (std::vector<std::string>{"reward FreeGame", "closed"}));
}

TEST(BackOff, AFailedLoadIsTriedAgainAfterADoublingPause) {
  Corvanta::Ads::LoadBackOff b;
  std::vector<float> delays;
  for (int i = 0; i < 9; ++i) delays.push_back(b.NextDelaySeconds());
  EXPECT_EQ(delays, (std::vector<float>{1, 2, 4, 8, 16, 32, 64, 64, 64}));
  b.Reset();
  EXPECT_EQ(b.NextDelaySeconds(), 1);
}

}  // namespace

namespace {

TEST(AdButton, AShowIsReportedOnceASecondAndEveryTapIsReported) {
  Platform::Engine engine;
  std::vector<std::string> sent;
  std::int64_t now = 1000;
  Corvanta::Ads::AdsButtonPressedAnalyticEvent::SetReporter(
      [&](const Corvanta::Analytics::HACustomEvent& e) {
        const auto* m = e.Find("message");
        sent.push_back(e.name() + ": " + (m ? std::get<std::string>(*m) : ""));
      },
      [&] { return now; });
  auto object = Platform::SceneObject::Create("WatchAd");
  object->AddComponent<Platform::Button>();
  auto* report = object->AddComponent<Corvanta::Ads::AdsButtonPressedAnalyticEvent>();
  report->SetPlacementId("FreeGame");
  report->ReportShown();
  report->ReportShown();
  now += 1;
  report->ReportShown();
  now += 1;
  report->ReportShown();
  object->GetComponent<Platform::Button>()->onClick.Invoke();
  EXPECT_EQ(sent, (std::vector<std::string>{"adsShowEvent: FreeGame is shown", "adsShowEvent: FreeGame is shown",
                                            "adsButtonTapEvent: FreeGame"}));
  Corvanta::Ads::AdsButtonPressedAnalyticEvent::SetReporter({}, {});
}

}  // namespace

namespace {

// A placement destroyed while its show is still unanswered leaves no show in progress behind.
TEST(AdsPlacement, APlacementGoneMidShowDoesNotHoldItsPlacementBack) {
  std::vector<std::function<void(bool)>> waiting;
  {
    Tillbrook::Game::AdditionalRewardForAdMediator first;
    first.SetAdPlayer([&](std::function<void(bool)> done) { waiting.push_back(std::move(done)); });
    first.TryWatch([] {});
    ASSERT_TRUE(first.InProgress());
  }
  Tillbrook::Game::AdditionalRewardForAdMediator second;
  second.SetAdPlayer([](std::function<void(bool)> done) { done(true); });
  EXPECT_TRUE(second.IsAvailable());
  int paid = 0;
  second.TryWatch([&] { ++paid; });
  EXPECT_EQ(paid, 1);
}

}  // namespace
