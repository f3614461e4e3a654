// The outside analytics adapters against our stand-ins of their services: what each service
// receives under which names and types, the attribution's conversion, and the consent gate (a
// service that hears anything before the player agreed fails the test).
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/services/AppPlatform.h"
#include "platform/services/Attribution.h"
#include "platform/services/EngineAnalytics.h"
#include "platform/services/SocialAppEvents.h"
#include "services/Consent.h"
#include "services/OutsideAdapters.h"
#include "services/analytics/AnalyticsConfig.h"
#include "src/core/AppTestSupport.h"

namespace {

using namespace Corvanta::Analytics;
using Platform::Services::ParamMap;
using Platform::Services::ParamValue;

// The tests flip agreed in the middle of a run. Adapters hold a pointer to this object, so the
// change counts from their next question on.
struct Consent final : Corvanta::Privacy::IConsentQuery {
  bool agreed = false;
  bool HasAgreed() const override { return agreed; }
};

// The table's share of one service, from a table of our own.
HalvernAnalyticsAdapterConfig TableFor(const std::string& id, const std::string& csv) {
  // The id has to match the prefix of the table's columns, as "af" does for af_name, af_fields and
  // af_values. The share is returned by value, so it does not depend on this local config.
  HalvernAnalyticsConfig config;
  HalvernAnalyticsCsvParser::Parse(csv, config, false);
  return config.map[id];
}

// Tests declare this ahead of the adapter, so that it is destroyed after it: the adapter keeps a
// pointer to consent, and the guard's callback keeps a pointer to this object, which therefore
// must not be moved or copied once in use.
struct AdapterWorld {
  AppTest::World world;
  Platform::RoutineHost host;
  Consent consent;
  // Fails the test on any call the service hears before the player agreed.
  void GuardBeforeConsent(Platform::Services::StandInService& service) {
    // The flag is read at the moment of each call, so the guard goes quiet by itself once the test
    // sets agreed. ADD_FAILURE records the failure and lets the call carry on, so one run can
    // report several early calls.
    service.onCall = [this](const std::string& call) {
      if (!consent.agreed) ADD_FAILURE() << "the service heard \"" << call << "\" before the player agreed";
    };
  }
  // Consent is handed over before the init routine starts, so the routine cannot run without it.
  // The routine is started through the host, and the world is stepped twice before the test goes
  // on.
  void Init(OutsideHAAdapter& adapter, const HalvernAnalyticsAdapterConfig& config) {
    adapter.SetConsent(&consent);
    host.Start(adapter.Init(config, nullptr), "adapter");
    world.Step(2);
  }
};

// The tests spell out int64_t and std::string because the type held in an AnalyticsValue decides
// what a service receives: further down, an int32_t 7 arrives as int64_t 7 and a bool true as the
// text True.
HACustomEvent Event(const std::string& name, std::vector<std::pair<std::string, AnalyticsValue>> parameters) {
  HACustomEvent e(name);
  for (auto& [key, value] : parameters) e.AddParams(key, value);
  return e;
}

// A row with its first two cells empty adds a field to the event above it. The last column names
// the parameter to read when it differs from the field, so revenue is filled from usdPrice; left
// empty, the field's own name is read. A name of > keeps the event's own name.
const char* kAfTable =
    "eventType,eventName,af_name,af_fields,af_values\n"
    "purchase,transactionComplete,purchase,productId,\n"
    ",,,revenue,usdPrice\n"
    ",,,transactionId,\n"
    "level,levelStart,>,level,\n";

TEST(AttributionAdapter, NothingReachesTheServiceBeforeConsentAndThenEventsGoUnderItsOwnNames) {
  AdapterWorld w;
  auto sdk = std::make_shared<Platform::Attribution::LocalAttribution>();
  w.GuardBeforeConsent(*sdk);
  AppsFlyerAnalyticsAdapter adapter(sdk, {"id000000001", "test-dev-key", "invite.tillbrook.example"}, nullptr);
  w.Init(adapter, TableFor("af", kAfTable));
  adapter.SetUserId("player-42");
  // Dropped, not queued: after the start, sent() holds just the two events sent later, and this
  // one is not among them.
  adapter.Send(Event("levelStart", {{"level", int64_t{3}}}));
  EXPECT_EQ(adapter.GetAppsflyerId(), "");
  EXPECT_FALSE(adapter.InitTracking()) << "the tracking ask waits for the agreement too";
  // Work put off to a later step would show up here, so the check for silence comes after these
  // steps.
  w.world.Step(5);
  EXPECT_TRUE(sdk->calls().empty());

  w.consent.agreed = true;
  ASSERT_TRUE(adapter.TryStart());
  EXPECT_TRUE(sdk->started());
  EXPECT_EQ(sdk->domains(), std::vector<std::string>{"invite.tillbrook.example"});
  EXPECT_EQ(sdk->customerUserId(), "player-42") << "the id given before the start is handed over at it";
  // The four parameters become three values: productId turns into af_content_id, usdPrice into
  // af_revenue as the text 4.99, and transactionId into af_receipt_id. The table does not list
  // inLevel, so it is left out.
  adapter.Send(Event(
      "transactionComplete",
      {{"productId", std::string("coins_1")}, {"usdPrice", 4.99}, {"transactionId", std::string("t-1")}, {"inLevel", true}}));
  adapter.Send(Event("levelStart", {{"level", int64_t{3}}}));
  ASSERT_EQ(sdk->sent().size(), 2u);
  EXPECT_EQ(sdk->sent()[0].name, "af_purchase") << "a purchase goes out under the service's own name";
  EXPECT_EQ(sdk->sent()[0].values,
            (std::map<std::string, std::string>{{"af_content_id", "coins_1"}, {"af_revenue", "4.99"}, {"af_receipt_id", "t-1"}}));
  EXPECT_EQ(sdk->sent()[1].name, "levelStart");
  // The event keeps its name, but the field is still renamed to the service's own af_level, and
  // the number 3 arrives as text.
  EXPECT_EQ(sdk->sent()[1].values, (std::map<std::string, std::string>{{"af_level", "3"}}));
  EXPECT_FALSE(adapter.GetAppsflyerId().empty());
  EXPECT_TRUE(adapter.InitTracking());
  // One request after two InitTracking calls: the one made before the agreement did not reach the
  // service.
  EXPECT_EQ(sdk->trackingRequests(), 1);
}

TEST(AttributionAdapter, WithoutItsKeysTheServiceRefusesToStartAndNothingIsSent) {
  AdapterWorld w;
  auto sdk = std::make_shared<Platform::Attribution::LocalAttribution>();
  AppsFlyerAnalyticsAdapter adapter(sdk, {"", "", ""}, nullptr);
  w.Init(adapter, TableFor("af", kAfTable));
  w.consent.agreed = true;
  // This test does not call TryStart. Consent has only just been given, so the refusal counted
  // below comes from this single Send.
  adapter.Send(Event("levelStart", {{"level", int64_t{3}}}));
  EXPECT_FALSE(sdk->started());
  EXPECT_TRUE(sdk->sent().empty());
  EXPECT_EQ(sdk->refused(), 1);
}

// The conversion arrives from the service's thread on the main thread, after its delay: it is
// stored and announced once per delivery; a second delivery replaces the first.
TEST(AttributionConversion, IsStoredAndAnnouncedOncePerDeliveryOnTheMainThread) {
  // Each round builds its own world, service and callback, so a conversion stored or announced in
  // the first round cannot satisfy the second.
  for (int times : {1, 2}) {
    AdapterWorld w;
    Platform::Attribution::ConversionScript script;
    script.kind = Platform::Attribution::ConversionScript::Kind::NonOrganic;
    script.delayMs = 20;
    script.times = times;
    script.invite = "inviter-7";
    auto sdk = std::make_shared<Platform::Attribution::LocalAttribution>(script);
    auto callback = std::make_shared<AppsFlyerConversionCallback>();
    std::vector<std::string> told;
    callback->OnReceivedConversionData.Add([&](const std::string& json) { told.push_back(json); });
    AppsFlyerAnalyticsAdapter adapter(sdk, {"id000000001", "test-dev-key", ""}, callback);
    w.Init(adapter, TableFor("af", kAfTable));
    w.consent.agreed = true;
    ASSERT_TRUE(adapter.TryStart());
    EXPECT_TRUE(told.empty()) << "the answer is not there at once";
    // The delay runs in real time on the service's thread, hence the sleep; the step lets the main
    // thread pick up what has arrived. With 200 rounds of 5 ms the wait gives up after about a
    // second or somewhat more, and the count check below then fails.
    for (int i = 0; i < 200 && told.size() < static_cast<size_t>(times); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      w.world.Step();
    }
    // The loop stops at the expected count, so these further steps are what would bring out an
    // announcement too many.
    w.world.Step(10);
    ASSERT_EQ(told.size(), static_cast<size_t>(times)) << times;
    EXPECT_EQ(told.back(), script.Json());
    EXPECT_NE(told.back().find("\"af_invite\":\"inviter-7\""), std::string::npos);
    EXPECT_EQ(w.world.prefs->GetString(AppsFlyerConversionCallback::kPreference, ""), script.Json());
  }
}

TEST(SocialAdapter, TheGameVariantSendsActivationAndPurchaseOnlyOnceTheServiceIsUp) {
  AdapterWorld w;
  auto sdk = std::make_shared<Platform::Social::LocalAppEvents>();
  // The delay opens a gap between TryStart and the service being up, which the test needs for the
  // purchase sent too early.
  sdk->initDelayMs = 10;
  w.GuardBeforeConsent(*sdk);
  LMFacebookAnalyticsAdapter adapter(sdk);
  w.Init(adapter, TableFor("fb",
                           "eventType,eventName,fb_name,fb_fields,fb_values\n"
                           "session,sessionStart,fb_mobile_activate_app,device,\n"
                           "purchase,transactionComplete,fb_mobile_purchase,productId,\n"
                           ",,,localPrice,\n"
                           ",,,currency,\n"
                           "level,levelEnd,>,level,\n"));
  adapter.Send(Event("sessionStart", {{"device", std::string("x")}}));
  EXPECT_TRUE(sdk->calls().empty());

  w.consent.agreed = true;
  ASSERT_TRUE(adapter.TryStart());
  // Not up yet: the special events are dropped, others reach the service (which refuses them).
  adapter.Send(Event("transactionComplete", {{"productId", std::string("coins_1")}, {"localPrice", 2.5}}));
  // The early purchase left no call behind, and it is not sent again later either: logged() ends
  // with three entries, just one of them a purchase.
  EXPECT_EQ(sdk->calls(), (std::vector<std::string>{"Init"}));
  // A bounded wait as in the conversion test. Running out of rounds does not fail by itself; the
  // ASSERT after the loop does that.
  for (int i = 0; i < 200 && !sdk->IsInitialized(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    w.world.Step();
  }
  ASSERT_TRUE(sdk->IsInitialized());
  EXPECT_EQ(sdk->activations(), 0) << "the game's variant logs no activation of its own";
  EXPECT_FALSE(sdk->autoLogging().has_value());
  adapter.Send(Event("sessionStart", {{"device", std::string("x")}}));
  adapter.Send(Event("transactionComplete",
                     {{"productId", std::string("coins_1")}, {"localPrice", 2.5}, {"currency", std::string("EUR")}}));
  adapter.Send(Event("levelEnd", {{"level", int64_t{4}}}));
  ASSERT_EQ(sdk->logged().size(), 3u);
  EXPECT_EQ(sdk->logged()[0].name, "fb_mobile_activate_app");
  // The table lists device for sessionStart, yet the activation goes out without it.
  EXPECT_TRUE(sdk->logged()[0].parameters.empty());
  EXPECT_EQ(sdk->logged()[1].name, "fb_mobile_purchase");
  // localPrice 2.5 becomes the purchase's value and currency its currency, which leaves productId,
  // under the service's own name, as the one parameter.
  EXPECT_FLOAT_EQ(*sdk->logged()[1].value, 2.5f);
  EXPECT_EQ(sdk->logged()[1].currency, "EUR");
  EXPECT_EQ(sdk->logged()[1].parameters, (ParamMap{{"fb_iap_product_id", std::string("coins_1")}}))
      << "price and currency are taken out";
  EXPECT_EQ(sdk->logged()[2].name, "levelEnd");
  // An event without special treatment keeps its name, its parameter name and the int64_t type,
  // where the attribution adapter would send text.
  EXPECT_EQ(sdk->logged()[2].parameters, (ParamMap{{"level", int64_t{4}}}));
}

TEST(EngineAnalyticsAdapter, EventsGoAsCustomEventsAndThePurchaseAsATransactionOnceThePlayerAgreed) {
  AdapterWorld w;
  auto sdk = std::make_shared<Platform::EngineAnalytics::LocalEngineAnalytics>();
  w.GuardBeforeConsent(*sdk);
  NativeAnalyticsAdapter adapter(sdk);
  // A leading minus in the values column marks a fixed text instead of a parameter to read:
  // -market makes every transaction's context "market", though no event carries a context.
  w.Init(adapter, TableFor("Enginestat",
                           "eventType,eventName,Enginestat_name,Enginestat_fields,Enginestat_values\n"
                           "level,levelStart,>,level,\n"
                           "purchase,transactionComplete,purchase,productId,\n"
                           ",,,price,usdPrice\n"
                           ",,,transactionId,\n"
                           ",,,context,-market\n"
                           ",,,currency,\n"));
  const auto purchase = [](std::optional<AnalyticsValue> price) {
    std::vector<std::pair<std::string, AnalyticsValue>> p{
        {"productId", std::string("coins_1")}, {"transactionId", std::string("t-1")}, {"currency", std::string("EUR")}};
    // Without a price the parameter is missing altogether, which is the case the adapter has to
    // notice.
    if (price) p.emplace_back("usdPrice", *price);
    return Event("transactionComplete", p);
  };
  adapter.Send(Event("levelStart", {{"level", int64_t{3}}}));
  adapter.Send(purchase(AnalyticsValue(4.99)));
  EXPECT_TRUE(sdk->calls().empty());

  w.consent.agreed = true;
  Platform::LogCapture log;
  // The table has no field called unlisted, so the event checked at the end carries level alone.
  adapter.Send(Event("levelStart", {{"level", int64_t{3}}, {"unlisted", true}}));
  struct Case {
    const char* what;
    std::optional<AnalyticsValue> price;
    std::optional<float> reported;
  } cases[] = {
      {"a real price", AnalyticsValue(4.99), 4.99f},
      {"a whole price", AnalyticsValue(int64_t{5}), 5.0f},
      {"no price", std::nullopt, std::nullopt},
  };
  // The running count of expected transactions. It goes to 1 and 2 with the two priced cases; the
  // one without a price leaves it alone, so that case proves nothing was added to the 2 already
  // there.
  size_t transactions = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    adapter.Send(purchase(c.price));
    if (!c.reported) {
      EXPECT_EQ(sdk->transactions().size(), transactions);
      EXPECT_TRUE(log.Contains("Enginestat: a purchase without a price is not reported"));
      continue;
    }
    // The increment comes before the comparison, so it must stay behind the continue above.
    ASSERT_EQ(sdk->transactions().size(), ++transactions);
    const auto& t = sdk->transactions().back();
    EXPECT_FLOAT_EQ(t.price, *c.reported);
    EXPECT_EQ(t.context, "market");
    EXPECT_EQ(t.itemId, "coins_1");
    EXPECT_EQ(t.transactionId, "t-1");
    EXPECT_EQ(t.itemType, "");
    // Product, transaction id, price and context have places of their own in the transaction.
    // Currency has none, so it stays among the parameters.
    EXPECT_EQ(t.parameters, (ParamMap{{"currency", std::string("EUR")}})) << "the purchase's own keys are taken out";
  }
  ASSERT_EQ(sdk->events().size(), 1u) << "the purchase is no custom event";
  EXPECT_EQ(sdk->events()[0].name, "levelStart");
  EXPECT_EQ(sdk->events()[0].parameters, (ParamMap{{"level", int64_t{3}}}));
}

// The callbacks given to the adapter capture this, so a test can change available, now or player
// after construction and the adapter sees it at its next call. The object must stay where it is
// for that reason. The adapter is declared last, so it is destroyed before the members its
// callbacks read.
struct PlatformAdapter {
  AdapterWorld w;
  std::shared_ptr<Platform::AppServices::LocalAppPlatform> sdk =
      std::make_shared<Platform::AppServices::LocalAppPlatform>(Platform::AppServices::PlatformScript{}, "", nullptr);
  // Empty while the platform's check is still running, and a plain yes or no once it has ended.
  std::optional<bool> available;
  Corvanta::Analytics::PlayerProperties player;
  int layersTaken = 0;
  int64_t now = 1'000'000;
  std::unique_ptr<LmFirebaseAnalyticsManager> adapter;

  PlatformAdapter() {
    FirebaseAnalyticsAdapter::Services s;
    s.sdk = sdk;
    s.isAvailable = [this] { return available; };
    s.userId = [] { return std::string("player-42"); };
    player.ready = true;
    player.liveOpsTutorialLayers = [this] {
      // The adapter gets copies of player, but the callback in each copy still counts on this one
      // object.
      ++layersTaken;
      return std::map<std::string, bool>{{"harvest", true}, {"race", false}};
    };
    player.coins = 1234;
    adapter = std::make_unique<LmFirebaseAnalyticsManager>(
        std::move(s), [this] { return player; }, [this] { return now; });
    w.GuardBeforeConsent(*sdk);
  }
};

TEST(PlatformAnalyticsAdapter, StartsOnceConsentedAndTheCheckEndedAndSendsTypedParametersUnderItsNames) {
  PlatformAdapter p;
  p.w.Init(*p.adapter, TableFor("firebase",
                                "eventType,eventName,firebase_name,firebase_fields,firebase_values\n"
                                "level,levelStart,>,levelName,level\n"
                                ",,,ratio,\n"
                                ",,,won,\n"
                                ",,,count,\n"));
  p.w.consent.agreed = true;
  // Consent alone is not enough: the same call succeeds two lines on, with nothing changed but
  // available.
  EXPECT_FALSE(p.adapter->TryStart()) << "the platform's check has not ended";
  p.available = true;
  ASSERT_TRUE(p.adapter->TryStart());
  EXPECT_EQ(p.sdk->userId(), "player-42");
  EXPECT_EQ(p.sdk->userProperties().at("sign_up_method"), "Google");
  EXPECT_EQ(p.sdk->collectionEnabled(), false);
  p.adapter->Send(Event("levelStart", {{"level", std::string("level_3")}, {"ratio", 2.5}, {"won", true}, {"count", int32_t{7}}}));
  ASSERT_EQ(p.sdk->events().size(), 1u);
  // For this service a name of > is turned into snake case, where the other adapters send
  // levelStart or levelEnd unchanged.
  EXPECT_EQ(p.sdk->events()[0].name, "level_start");
  // Handlers were built while the platform's answer was not known: its own names wait for them.
  EXPECT_EQ(
      p.sdk->events()[0].parameters,
      (ParamMap{{"levelName", std::string("level_3")}, {"ratio", 2.5}, {"won", std::string("True")}, {"count", int64_t{7}}}));
  // User properties are texts made from the player's record. A layer marked true reads tutorial
  // and one marked false calendar; battle pass values the fixture leaves unset still go out, as
  // False, 0 and -1.
  EXPECT_EQ(p.sdk->userProperties().at("Coins"), "1234");
  EXPECT_EQ(p.sdk->userProperties().at("liveOpsLayer_harvest"), "tutorial");
  EXPECT_EQ(p.sdk->userProperties().at("liveOpsLayer_race"), "calendar");
  EXPECT_EQ(p.sdk->userProperties().at("HasBattlePassPremium"), "False");
  EXPECT_EQ(p.sdk->userProperties().at("BattlePassEndTimestamp"), "0");
  EXPECT_EQ(p.sdk->userProperties().at("CompletedBattlePassStages"), "-1");
  EXPECT_EQ(p.sdk->userProperties().count("WoFStarsTarget"), 0u) << "no wheel record";
}

TEST(PlatformAnalyticsAdapter, TheLiveOpsLayersAreTakenAgainOnlyAfterFiveMinutes) {
  PlatformAdapter p;
  p.available = true;
  p.w.Init(*p.adapter,
           TableFor("firebase", "eventType,eventName,firebase_name,firebase_fields,firebase_values\nlevel,levelEnd,>,level,\n"));
  p.w.consent.agreed = true;
  // Each pair is the milliseconds since the first event and the total number of takings expected
  // by then. At exactly 300000 the layers are still the old ones; one millisecond later they are
  // taken again. The last step, 600002, lies 300001 after that second taking, so the five minutes
  // count from the latest taking.
  const std::vector<std::pair<int64_t, int>> steps{{0, 1}, {240000, 1}, {300000, 1}, {300001, 2}, {300001 + 300001, 3}};
  const int64_t start = p.now;
  for (const auto& [after, taken] : steps) {
    p.now = start + after;
    // There is no TryStart in this test: sending the first event is enough to have the layers
    // taken once.
    p.adapter->Send(Event("levelEnd", {{"level", int64_t{1}}}));
    EXPECT_EQ(p.layersTaken, taken) << after << " ms after the first";
  }
}

}  // namespace
